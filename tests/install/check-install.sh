#!/usr/bin/env bash
# check-install.sh BUILD_DIR (install|deb): installs the game from the build
# tree into a scratch root (cmake --install, or the .deb unpacked), checks
# what a desktop needs is there, and plays the installed game headless.
set -euo pipefail
build=$1
how=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/numberpond-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
id=org.numberpond.Numberpond

fail() { echo "check-install ($how): $*" >&2; exit 1; }

if [ "$how" = install ]; then
    cmake --install "$build" --prefix "$root/usr" >/dev/null
else
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null
    deb=$(ls "$scratch"/deb/numberpond_*.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || fail "cpack made no numberpond_*.deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    for need in libsdl2 libcairo2 librsvg2 fonts-sil-andika; do
        case "$depends" in *"$need"*) ;; *) fail "Depends lacks $need: $depends" ;; esac
    done
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
    dpkg-deb -x "$deb" "$root"
fi

for f in usr/bin/numberpond usr/share/numberpond/assets/library.txt usr/share/numberpond/assets/deploy.json \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png \
         usr/share/icons/hicolor/256x256/apps/$id.png usr/share/man/man6/numberpond.6; do
    [ -e "$root/$f" ] || fail "missing $f"
done
grep -q "^Exec=numberpond$" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not start numberpond"
grep -q "^Icon=$id$" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry names another icon"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$scratch/as.log" 2>&1 ||
        { cat "$scratch/as.log" >&2; fail "appstreamcli does not accept the metainfo"; }
fi
if command -v man >/dev/null; then
    MANWIDTH=80 man -l "$root/usr/share/man/man6/numberpond.6" 2>&1 | grep -q -- "--headless" || fail "the man page does not read"
fi

"$root/usr/bin/numberpond" --version | grep -q "^numberpond " || fail "--version"
# Played from elsewhere, so the assets can only be the installed ones.
mkdir -p "$scratch/data" "$scratch/cwd"
(cd "$scratch/cwd" && env -u NUMBERPOND_ASSETS "$root/usr/bin/numberpond" --headless --script "$here/play.script" \
    --data-dir "$scratch/data" --today 2026-03-07 --seed 3) || fail "the installed game did not play its script"
[ -s "$scratch/data/test.json" ] || fail "no saved progress in the data folder"
echo "check-install ($how): ok"
