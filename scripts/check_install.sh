#!/usr/bin/env bash
# Installs a build into a temporary prefix, validates the desktop entry and the software-centre
# entry, checks that every file they name is there, then builds the Debian package and checks
# its contents and its dependencies. Usage: check_install.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
app=de.karomat.Karomat
desktop="$root/share/applications/$app.desktop"
metainfo="$root/share/metainfo/$app.metainfo.xml"

desktop-file-validate "$desktop" || fail "desktop entry"
appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null || appstreamcli validate --no-net "$metainfo" || fail "metainfo"

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root/bin/$exec_name" ] || fail "Exec=$exec_name is not installed"
for size in 16 32 48 64 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/$icon.png" | grep -q "$size x $size" \
    || fail "icon $icon at $size pixels"
done
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$root/share/applications/$launchable" ] || fail "launchable $launchable"
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
[ -x "$root/bin/$binary" ] || fail "binary $binary"
grep -q '<release version="1.2"' "$metainfo" || fail "release 1.2"
[ -f "$root/share/doc/karomat/anleitung.html" ] || fail "player guide"
grep -o 'src="[^"]*"' "$root/share/doc/karomat/anleitung.html" | sed 's/src="//; s/"$//' | while read -r picture; do
  [ -f "$root/share/doc/karomat/$picture" ] || fail "the guide's picture $picture"
done
# Debian's machine-readable copyright file, with the license text in full.
copyright="$root/share/doc/karomat/copyright"
[ -f "$copyright" ] || fail "copyright file"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright file is not in the machine-readable format"
grep -qx 'Files: \*' "$copyright" || fail "copyright file names no files"
license=$(sed -n 's/^License: //p' "$copyright" | sort -u)
[ "$license" = Expat ] || fail "copyright file's license: $license"
grep -qx ' THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR' "$copyright" \
  || fail "copyright file lacks the license text"
echo "installed files and entries are valid"

# The package: its contents, and dependencies found from the libraries it links.
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/karomat_1.2-1_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/Karomat ./usr/share/applications/$app.desktop ./usr/share/metainfo/$app.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/$app.png ./usr/share/doc/karomat/anleitung.html \
         ./usr/share/doc/karomat/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins fonts-liberation; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'xdg-utils' <<<"$recommends" || fail "Recommends lacks xdg-utils (help opens the guide with it): $recommends"
echo "package $(basename "$deb") depends on: $depends; recommends: $recommends"
