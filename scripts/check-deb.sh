#!/usr/bin/env bash
# Builds the .deb from the release build, unpacks it with dpkg-deb -x into an empty folder, checks that
# each file is where its desktop or shell looks, and runs the menus' own check against the unpacked
# program: a menu command, run as the file manager runs it, converts three files beside them and ends
# with one notification on a private session bus.
# usage: scripts/check-deb.sh   (after cmake --preset release && cmake --build --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
[ -x "$build/cli/vellumin" ] || { echo "build the release preset first" >&2; exit 1; }
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/vellumin_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
echo "unpacked $(basename "$deb"): $(find "$root" -type f | wc -l) files"
missing=0
for path in usr/bin/vellumin usr/bin/zerazoz usr/lib/vellumin/libvellumin-window.so \
            usr/share/applications/vellumin.desktop usr/share/applications/zerazoz.desktop \
            usr/share/icons/hicolor/scalable/apps/vellumin.svg usr/share/metainfo/com.vellumin.app.metainfo.xml \
            usr/share/kio/servicemenus/vellumin-convert-mp3.desktop usr/share/kio/servicemenus/vellumin-open.desktop \
            usr/share/nemo/actions/vellumin-convert-mp3.nemo_action usr/share/nemo/actions/vellumin-open.nemo_action \
            usr/share/nautilus-python/extensions/vellumin_menu.py \
            usr/share/bash-completion/completions/vellumin usr/share/zsh/vendor-completions/_vellumin \
            usr/share/fish/vendor_completions.d/vellumin.fish \
            usr/share/man/man1/vellumin.1 usr/share/man/man1/zerazoz.1; do
    if [ ! -e "$root/$path" ] && [ ! -e "$root/$path.gz" ]; then
        echo "missing: /$path" >&2
        missing=1
    fi
done
[ "$missing" = 0 ] || exit 1
echo "every file is where its desktop or shell looks"
/usr/bin/python3 tests/docs/check-menus.py "$root/usr/share" "$root/usr/bin/vellumin"
