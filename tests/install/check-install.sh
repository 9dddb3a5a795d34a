#!/usr/bin/env bash
# check-install.sh BUILD_DIR (install|deb): installs the game from the build
# tree into a scratch root (cmake --install, or the two .debs unpacked),
# checks what a desktop needs is there, plays the installed game headless,
# and (install) that the uninstall target takes it all away again; (deb)
# that lintian, when installed, finds no error in either package.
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
    prefix=$root/usr
    # The build keeps one record of an install, which the uninstall reads:
    # another copy of the suite on this build waits for this one.
    exec 9>"$build/.check-install.lock"
    flock 9
    # The build's own record of an install (the family's, for make
    # uninstall) is put back as it was.
    manifest=$build/install_manifest.txt
    if [ -e "$manifest" ]; then
        cp -p "$manifest" "$scratch/manifest.saved"
        trap 'mv -f "$scratch/manifest.saved" "$manifest"; rm -rf "$scratch"' EXIT
    else
        trap 'rm -f "$manifest"; rm -rf "$scratch"' EXIT
    fi
    cmake --install "$build" --prefix "$prefix" >/dev/null
    bin=usr/bin/numberpond
else
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null
    deb=$(ls "$scratch"/deb/numberpond_*.deb 2>/dev/null | head -1)
    data=$(ls "$scratch"/deb/numberpond-data_*_all.deb 2>/dev/null | head -1)
    [ -n "$deb" ] || fail "cpack made no numberpond_*.deb"
    [ -n "$data" ] || fail "cpack made no architecture-independent numberpond-data_*_all.deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    for need in libsdl2 libcairo2 librsvg2 libvorbisfile3 fonts-sil-andika "numberpond-data (= "; do
        case "$depends" in *"$need"*) ;; *) fail "Depends lacks $need: $depends" ;; esac
    done
    for d in "$deb" "$data"; do
        [ "$(dpkg-deb -f "$d" Section)" = games ] || fail "$(basename "$d"): section is not games"
        [ -n "$(dpkg-deb -f "$d" Homepage)" ] || fail "$(basename "$d"): no home page"
    done
    [ "$(dpkg-deb -f "$data" Architecture)" = all ] || fail "numberpond-data is not Architecture: all"
    # Each package holds its own half: no binary among the assets, no asset beside the binary.
    dpkg-deb -c "$data" | grep -q '/usr/games/' && fail "numberpond-data holds the binary"
    dpkg-deb -c "$deb" | grep -q '/share/games/numberpond/' && fail "numberpond holds the assets"
    if command -v lintian >/dev/null; then
        # Errors and warnings, at lintian's default level; the output names each.
        if ! lintian --fail-on error,warning "$deb" "$data" >"$scratch/lintian.log" 2>&1; then
            cat "$scratch/lintian.log" >&2
            fail "lintian finds fault with the packages"
        fi
    fi
    # Installed by dpkg into the scratch root, with a database of its own
    # (the libraries it needs are this machine's, not the scratch root's).
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    : >"$root/var/lib/dpkg/status"
    dpkg=(dpkg --root="$root" --force-depends --force-not-root --log=/dev/null)
    "${dpkg[@]}" -i "$data" "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg does not install the packages"; }
    bin=usr/games/numberpond
fi

for f in "$bin" usr/share/games/numberpond/assets/library.txt usr/share/games/numberpond/assets/deploy.json \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png \
         usr/share/icons/hicolor/256x256/apps/$id.png usr/share/man/man6/numberpond.6.gz \
         usr/share/doc/numberpond/copyright usr/share/doc/numberpond/changelog.gz usr/share/doc/numberpond/README.md; do
    [ -e "$root/$f" ] || fail "missing $f"
done
# The assets never lie in the child's record's folder (share/numberpond).
[ -e "$root/usr/share/numberpond" ] && fail "something is installed in share/numberpond, the record's folder"
desktop=$root/usr/share/applications/$id.desktop
grep -q "^Exec=numberpond$" "$desktop" || fail "the desktop entry does not start numberpond"
grep -q "^Icon=$id$" "$desktop" || fail "the desktop entry names another icon"
grep -q "^StartupWMClass=$id$" "$desktop" || fail "the desktop entry's StartupWMClass is not the window's class"
# One main category (a desktop lists the game once).
main=$(grep '^Categories=' "$desktop" | tr ';=' '\n\n' | grep -cxE 'AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|Settings|System|Utility' || true)
[ "$main" = 1 ] || fail "the desktop entry has $main main categories"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate does not accept the desktop entry"
fi
meta=$root/usr/share/metainfo/$id.metainfo.xml
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$meta" >"$scratch/as.log" 2>&1 ||
        { cat "$scratch/as.log" >&2; fail "appstreamcli does not accept the metainfo"; }
fi
for need in '<binary>numberpond</binary>' 'content_rating type="oars-1.1"' '<control>touch</control>' \
            '<control>keyboard</control>' '<control>gamepad</control>' '<url type="homepage">' '<screenshot type="default">'; do
    grep -qF "$need" "$meta" || fail "the metainfo lacks $need"
done
# The listing's screenshots are the ones the game's own script takes.
shots=$(grep -o 'screenshots/[a-z0-9-]*\.png' "$meta" | sed 's|screenshots/||')
[ -n "$shots" ] || fail "the metainfo names no screenshot"
for shot in $shots; do
    grep -q "^screenshot $shot$" "$here/../../packaging/screenshots.script" ||
        fail "the metainfo's screenshot $shot is not taken by packaging/screenshots.script"
done
if command -v man >/dev/null; then
    page=$(MANWIDTH=80 man -l "$root/usr/share/man/man6/numberpond.6.gz" 2>&1)
    # Every option the game takes, and the variable it reads.
    for opt in --help --version --headless --script --monkey --exit-after-first-frame --size --seed --today \
               --fullscreen --windowed --mute --no-music --kiosk --hide-cursor --allow-screensaver --assets --data-dir \
               NUMBERPOND_ASSETS; do
        grep -q -- "$opt" <<<"$page" || fail "the man page does not list $opt"
    done
    grep -q "README" <<<"$page" && ! grep -q "/usr/share/doc/numberpond/README" <<<"$page" &&
        fail "the man page points at a README it does not place"
    true
fi

"$root/$bin" --version | grep -q "^numberpond " || fail "--version"
# Played from elsewhere, so the assets can only be the installed ones.
mkdir -p "$scratch/data" "$scratch/cwd"
(cd "$scratch/cwd" && env -u NUMBERPOND_ASSETS "$root/$bin" --headless --script "$here/play.script" \
    --data-dir "$scratch/data" --today 2026-03-07 --seed 3) || fail "the installed game did not play its script"
[ -s "$scratch/data/test.json" ] || fail "no saved progress in the data folder"

if [ "$how" = deb ]; then
    "${dpkg[@]}" --purge numberpond numberpond-data >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg does not purge the packages"; }
    left=$(find "$root" -path "$root/var" -prune -o -type f -print | sed "s|^$root/||")
    [ -z "$left" ] || fail "purging left: $left"
    [ -s "$scratch/data/test.json" ] || fail "purging took the child's record"
fi
if [ "$how" = install ]; then
    # What install laid down, uninstall takes away: nothing of the game is left.
    cmake --build "$build" --target uninstall >"$scratch/uninstall.log" 2>&1 ||
        { cat "$scratch/uninstall.log" >&2; fail "the uninstall target failed"; }
    left=$(find "$root" -type f | sed "s|^$root/||")
    [ -z "$left" ] || fail "uninstall left: $left"
    [ -e "$prefix/share/games/numberpond" ] && fail "uninstall left the assets' folder"
    [ -e "$prefix/share/doc/numberpond" ] && fail "uninstall left the docs' folder"
fi
echo "check-install ($how): ok"
