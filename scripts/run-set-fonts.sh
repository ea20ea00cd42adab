# Sourced: quorvel_run_set_fonts FOLDER writes into FOLDER a fontconfig configuration that
# offers the font files that fontconfig offers here and that belong to the packages
# `scripts/setup run` installs, and exports FONTCONFIG_FILE naming it. Programs started
# afterwards, Wine included, are offered the fonts of a machine that has only the run set,
# whatever else this machine holds. (Wine's own fonts are not among them: fontconfig does
# not look in their folder, which the Wine prefix names instead; see wine-env.sh.)
# Wine records the host fonts it was offered in its prefix's registry and loads them again
# in later runs, whatever fontconfig then says: use a prefix of its own that only ever runs
# under such configurations, in folders that are removed afterwards.

quorvel_run_set_fonts() {
  local folder=$1
  local setup
  setup=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/setup
  mkdir -p "$folder/fonts" "$folder/cache"
  env -u FONTCONFIG_FILE fc-list --format '%{file}\n' | LC_ALL=C sort -u >"$folder/offered"
  local file count=0
  while IFS= read -r file; do
    count=$((count + 1))
    ln -sf "$file" "$folder/fonts/$count-${file##*/}"
  done < <(for package in $("$setup" --list run); do dpkg -L "$package" 2>/dev/null; done |
    LC_ALL=C sort -u | LC_ALL=C comm -12 - "$folder/offered")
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
