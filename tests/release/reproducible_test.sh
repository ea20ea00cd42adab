#!/usr/bin/env bash
# Packages the release twice, from two copies of the sources in different folders, one
# after the other, with different time zones, file times and umasks, and checks that the
# two zips are the same byte for byte. Prints both SHA-256 sums.
#   reproducible_test.sh SOURCE-ROOT
# Builds only the product, with two jobs, in folders of its own that it removes.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The sources without build output, version control or earlier releases.
copy_sources() {
  mkdir -p "$1"
  tar -C "$root" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$1" -xf -
}

package() {
  local sources=$1 zone=$2 mask=$3
  (
    umask "$mask"
    TZ=$zone CMAKE_BUILD_PARALLEL_LEVEL=2 QUORVEL_PACKAGE_BUILD=$sources/out \
      "$sources/scripts/package" "$sources/release-dist" >"$sources.log" 2>&1
  ) || { cat "$sources.log" >&2; fail "scripts/package failed in $sources"; }
}

first=$work/a/quorvel
second=$work/second-checkout/somewhere/else/src
copy_sources "$first"
copy_sources "$second"
# The second copy's files carry other times: a day older.
find "$second" -exec touch -d '1 day ago' {} +

package "$first" UTC 022
package "$second" Asia/Tokyo 077

zips=("$first"/release-dist/quorvel-*-win32.zip)
[ -e "${zips[0]}" ] || fail "no zip in $first/release-dist"
name=$(basename "${zips[0]}")
[ -e "$second/release-dist/$name" ] || fail "no $name in $second/release-dist"
sha256sum "$first/release-dist/$name" "$second/release-dist/$name"
cmp "$first/release-dist/$name" "$second/release-dist/$name" || fail "the two zips differ"
cmp "$first/release-dist/$name.sha256" "$second/release-dist/$name.sha256" ||
  fail "the two SHA-256 files differ"
(cd "$first/release-dist" && sha256sum --quiet -c "$name.sha256") || fail "the SHA-256 file is wrong"
echo "PASS: $name is the same from both folders"
