#!/usr/bin/env bash
# Checks a built marlowen .deb without installing it: its files and its dependencies.
set -euo pipefail
package="$1"
contents=$(dpkg-deb --contents "$package")
depends=$(dpkg-deb --field "$package" Depends)
status=0

for file in ./usr/bin/marlowen ./usr/lib/marlowen/marlowen-printing.so \
  ./usr/share/applications/marlowen.desktop \
  ./usr/share/icons/hicolor/scalable/apps/marlowen.svg \
  ./usr/share/icons/hicolor/16x16/apps/marlowen.png \
  ./usr/share/icons/hicolor/48x48/apps/marlowen.png \
  ./usr/share/icons/hicolor/256x256/apps/marlowen.png \
  ./usr/share/doc/marlowen/README.md; do
  if ! grep -q " $file\$" <<<"$contents"; then
    echo "package lacks $file" >&2
    status=1
  fi
done

for dependency in libqt6widgets6 libqt6printsupport6 libqt6sql6 libqt6sql6-sqlite \
  qt6-qpa-plugins libsodium23 libnettle8 zlib1g fonts-wqy-microhei; do
  if ! grep -q "$dependency" <<<"$depends"; then
    echo "package does not depend on $dependency (Depends: $depends)" >&2
    status=1
  fi
done

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
dpkg-deb --extract "$package" "$workdir"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$workdir/usr/share/applications/marlowen.desktop" || status=1
fi
exit $status
