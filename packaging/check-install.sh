#!/usr/bin/env bash
# Installs the game the way a player gets it and makes the installed copy play a level.
#   check-install.sh tree    BUILD WORK APP_ID   cmake --install into WORK/root/usr
#   check-install.sh package BUILD WORK APP_ID   cpack's .deb unpacked into WORK/root
# The install is made read-only and must be left as it was; the data come from its own prefix.
set -euo pipefail
mode=$1 build=$2 work=$3 id=$4
root=$work/root
prefix=$root/usr

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -d $root ]] && chmod -R u+w "$root"
rm -rf "$work"
mkdir -p "$work"

case $mode in
  tree)
    # Stripped, as a package is.
    cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" ;;
  package)
    (cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log" >&2; fail "cpack"; }
    deb=$(ls "$work"/out/*.deb)
    dpkg-deb -x "$deb" "$root"
    depends=$(dpkg-deb -f "$deb" Depends)
    # Kept beside the package for ./test to show.
    { echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
      echo "Depends: $depends"; } | tee "$work/summary.txt"
    # dpkg-shlibdeps must have found the libraries the binary links.
    for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libcurl4 libc6 fonts-dejavu-core; do
      [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib"
    done
    [[ $depends == *libgtest* || $depends == *libcairo* ]] && fail "Depends holds a build-time library: $depends"
    # Opened when first needed, so that a start loads neither (engine/net/http.cpp, engine/audio/sound.cpp).
    needed=$(readelf -d "$root/usr/bin/lantern-hollow" | grep NEEDED || true)
    [[ $needed == *libcurl* || $needed == *SDL2_mixer* ]] && fail "the binary links libcurl or SDL_mixer: $needed" ;;
  *) fail "unknown mode $mode" ;;
esac

for f in bin/lantern-hollow share/lantern-hollow/gameconfig.json share/lantern-hollow/atlas/atlas.txt \
         share/lantern-hollow/levels/001.txt share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/man/man6/lantern-hollow.6.gz; do
  [[ -e $prefix/$f ]] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -s $icon ]] || fail "missing icon $icon"
  # PNG width and height are big-endian words at bytes 16 and 20.
  [[ $(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //') == "0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ]] ||
    fail "icon $icon is not ${size}x${size}"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
man_page=$(gzip -dc "$prefix/share/man/man6/lantern-hollow.6.gz")
grep -q '^\.TH LANTERN\\-HOLLOW 6' <<<"$man_page" || fail "man page header"
grep -q 'data\\-dir' <<<"$man_page" || fail "man page lacks the options"

# Read-only, and compared afterwards: root may write through the mode bits, so the listing decides.
chmod -R a-w "$root"
listing() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | sort); }
listing >"$work/before.txt"
unset LANTERN_HOLLOW_RESOURCE_DIR
mkdir -p "$work/data"
printf '%s\n' '{"cmd":"seed","value":11}' '{"cmd":"set-level","level":1}' '{"cmd":"load","scene":"level"}' \
  '{"cmd":"autoplay"}' '{"cmd":"log"}' | (cd "$work" && "$prefix/bin/lantern-hollow" --headless --data-dir "$work/data") \
  >"$work/driver.out" || fail "the installed game exited with $?"
# The installed game has no raw twins of its pictures: the first start decodes them and keeps their
# twins in the user's cache, the next one maps those and draws the same frame.
export XDG_CACHE_HOME=$work/cache
for start in 1 2; do
  mkdir -p "$work/shot$start"
  (cd "$work" && "$prefix/bin/lantern-hollow" --data-dir "$work/shot$start" --seed 11 --level 1 --advance 2 \
     --screenshot "$work/shot$start.png") >/dev/null 2>&1 || fail "the installed game's screenshot run $start exited with $?"
done
ls "$XDG_CACHE_HOME"/lantern-hollow/pictures/page0-*.px >/dev/null 2>&1 || fail "no raw twins in the cache after a start"
grep -q "decoding the picture" "$work/shot1/lantern-hollow.log" || fail "the first start did not decode the pictures"
grep -q "decoding the picture" "$work/shot2/lantern-hollow.log" && fail "the second start decoded pictures again"
cmp -s "$work/shot1.png" "$work/shot2.png" || fail "the frame drawn from the cached twins differs"
unset XDG_CACHE_HOME
listing >"$work/after.txt"
chmod -R u+w "$root"
cmp -s "$work/before.txt" "$work/after.txt" || { diff "$work/before.txt" "$work/after.txt" >&2; fail "the game wrote into its install"; }
grep -q '"result":"completed"' "$work/driver.out" || { cat "$work/driver.out" >&2; fail "the installed game did not complete level 1"; }
[[ -s $work/data/save.sav ]] || fail "no save in the data folder"
# Nothing in the binary may point back at the build or source tree. A sanitizer build is never
# shipped, and its reports name the sources by path on purpose.
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if ! grep -q -F __asan_init "$prefix/bin/lantern-hollow"; then
  for tree in "$(cd "$build" && pwd)" "$source_dir"; do
    grep -q -F "$tree" "$prefix/bin/lantern-hollow" && fail "the installed binary names $tree"
  done
fi
echo "ok: $mode installed under $prefix plays level 1"
