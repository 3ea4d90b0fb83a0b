#!/usr/bin/env bash
# Builds the Debian package and checks it: the desktop entry and the AppStream metadata pass
# their validators, the package holds what a desktop needs, and (as root, where installing is
# allowed) it installs with apt, runs from /usr/bin, starts its window, and is removed leaving
# nothing behind.
#   tests/package_check.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)

desktop-file-validate "$root/packaging/swaylab.desktop"
# The component's id is the plain program name: an id in reverse-DNS form would claim a domain,
# and the project has none. Everything else must pass as it stands.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$root/packaging/swaylab.metainfo.xml"

(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package="$build/swaylab_${version}_amd64.deb"
[ -f "$package" ] || { echo "no package $package"; exit 1; }
contents=$(dpkg-deb -c "$package")
for file in usr/bin/swaylab usr/bin/swaylab-section usr/bin/swaylab-sweep \
  usr/share/applications/swaylab.desktop usr/share/icons/hicolor/scalable/apps/swaylab.svg \
  usr/share/metainfo/swaylab.metainfo.xml usr/share/man/man1/swaylab-section.1.gz \
  usr/share/man/man1/swaylab-sweep.1.gz; do
  grep -q " \./$file\$" <<<"$contents" || { echo "the package lacks /$file"; exit 1; }
done
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libqt6gui6 qt6-qpa-plugins; do
  grep -q "$library" <<<"$depends" || { echo "the package does not depend on $library"; exit 1; }
done
grep -q fonts-wine <<<"$(dpkg-deb -f "$package" Recommends)" || { echo "no fonts-wine"; exit 1; }
echo "package $package: contents and dependencies as expected"

if [ "$(id -u)" -ne 0 ] || { [ "${CI:-}" != true ] && [ "${SWAYLAB_INSTALL_TEST:-}" != 1 ]; }; then
  echo "install test skipped (it runs as root in CI, or with SWAYLAB_INSTALL_TEST=1)"
  exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >/dev/null
installed=$(dpkg -L swaylab)
/usr/bin/swaylab-section --steps 1000 --skip 0 >"$build/installed-rows.csv"
[ "$(wc -l <"$build/installed-rows.csv")" -eq 22 ] ||
  { echo "the installed swaylab-section wrote other rows"; exit 1; }
# The window starts from /usr/bin in an X server.
source "$root/tests/x_server.sh"
x_server_start 1024x768x24
/usr/bin/swaylab >"$work/window.log" 2>&1 &
program_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Swaylab ' >/dev/null ||
  { cat "$work/window.log"; echo "the installed window did not start"; exit 1; }
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq swaylab >/dev/null
left=0
while read -r path; do
  [ -f "$path" ] || [ -L "$path" ] || continue
  echo "left behind: $path"
  left=1
done <<<"$installed"
[ "$left" -eq 0 ] || exit 1
echo "the package installs, runs from /usr/bin, starts its window and is removed cleanly"
