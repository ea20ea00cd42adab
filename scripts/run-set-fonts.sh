# Sourced: quorvel_run_set_fonts FOLDER writes into FOLDER a fontconfig configuration that
# sees only the font files of the packages `scripts/setup run` installs, and exports
# FONTCONFIG_FILE naming it. Programs started afterwards, Wine included, are offered the
# fonts of a machine that has only the run set, whatever else this machine holds.
# Wine records the host fonts it was offered in its prefix's registry and loads them again
# in later runs, whatever fontconfig then says: use a prefix of its own that only ever runs
# under such configurations, in folders that are removed afterwards.

quorvel_run_set_fonts() {
  local folder=$1
  local setup
  setup=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup
  mkdir -p "$folder/fonts" "$folder/cache"
  local package file count=0
  for package in $("$setup" --list run); do
    while IFS= read -r file; do
      [ -f "$file" ] || continue
      count=$((count + 1))
      ln -sf "$file" "$folder/fonts/$count-${file##*/}"
    done < <(dpkg -L "$package" 2>/dev/null | grep -E '\.(ttf|ttc|otf|fon|pfb|pcf(\.gz)?)$' || true)
  done
  cat >"$folder/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$folder/fonts</dir>
  <cachedir>$folder/cache</cachedir>
</fontconfig>
CONF
  export FONTCONFIG_FILE=$folder/fonts.conf
}
