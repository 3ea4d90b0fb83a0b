#!/usr/bin/env bash
# Builds the Debian packages, swaylab, (where the build has MPI) swaylab-mpi and (where it has
# the Python module) python3-swaylab, and checks
# them: the desktop entry and the AppStream metadata pass their validators; the packages hold
# what a desktop needs, with their descriptions as Debian reads them, a machine-readable
# copyright file, and no MPI in swaylab; and (as root, where installing is allowed) swaylab
# installs with apt, runs from /usr/bin, starts its window and refuses an MPI launcher,
# swaylab-mpi then shares a sweep under mpirun, and both are removed leaving nothing behind.
#   tests/package_check.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)

desktop-file-validate "$root/packaging/swaylab.desktop"
# The component's id is the plain program name: an id in reverse-DNS form would claim a domain,
# and the project has none. Everything else must pass as it stands.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$root/packaging/swaylab.metainfo.xml"

# The licence: MIT, in the AppStream metadata and in the copyright file of every package.
grep -q '<project_license>MIT</project_license>' "$root/packaging/swaylab.metainfo.xml" ||
  { echo "the metadata names no project licence"; exit 1; }

rm -f "$build"/swaylab_*_amd64.deb "$build"/swaylab-mpi_*_amd64.deb "$build"/python3-swaylab_*_amd64.deb
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
package="$build/swaylab_${version}_amd64.deb"
mpi_package="$build/swaylab-mpi_${version}_amd64.deb"
packages=("$package")
# The MPI package is made where the build found OpenMPI (scripts/dev.sh installs it).
with_mpi=false
[ -f "$build/tools/sweep/swaylab-mpi.so" ] && { with_mpi=true; packages+=("$mpi_package"); }
# The Python module's package is made where the build has the module (pybind11 installed).
python_package="$build/python3-swaylab_${version}_amd64.deb"
compgen -G "$build/python/swaylab.cpython-*.so" >/dev/null && packages+=("$python_package")
for deb in "${packages[@]}"; do [ -f "$deb" ] || { echo "no package $deb"; exit 1; }; done
if [ -f "$python_package" ]; then
  # The listing is read whole first: grep -q that stops at the first match would break
  # dpkg-deb's pipe, and pipefail would take that for a failure.
  grep -q ' \./usr/lib/python3/dist-packages/swaylab\.cpython-.*\.so$' <<<"$(dpkg-deb -c "$python_package")" ||
    { echo "python3-swaylab lacks the module in /usr/lib/python3/dist-packages"; exit 1; }
  grep -q python3-numpy <<<"$(dpkg-deb -f "$python_package" Depends)" ||
    { echo "python3-swaylab does not depend on python3-numpy"; exit 1; }
fi

# A description as Debian's policy has it: a synopsis line, then the extended description,
# every line of which starts with a blank, an empty one written " .".
check_description() {
  local deb=$1 description synopsis line
  description=$(dpkg-deb -f "$deb" Description)
  synopsis=$(head -n 1 <<<"$description")
  [[ "$synopsis" =~ ^[A-Za-z].{9,78}$ ]] && [[ "$synopsis" != *. ]] ||
    { echo "$deb: a bad synopsis: '$synopsis'"; exit 1; }
  [ "$(wc -l <<<"$description")" -ge 3 ] || { echo "$deb: no extended description"; exit 1; }
  while IFS= read -r line; do
    [[ "$line" =~ ^\ [^\ ] ]] || [ "$line" = " ." ] ||
      { echo "$deb: a description line that Debian does not read: '$line'"; exit 1; }
    # A description given to CPack as a CMake list shows its ";" at the start of the lines.
    [[ "$line" != " ;"* ]] || { echo "$deb: a description line starts with ';'"; exit 1; }
    [ "${#line}" -le 80 ] || { echo "$deb: a description line over 80 columns"; exit 1; }
  done < <(tail -n +2 <<<"$description")
}

# The copyright file: Debian's machine-readable format 1.0, MIT, with the text of LICENSE.
check_copyright() {
  local deb=$1 name copyright
  name=$(dpkg-deb -f "$deb" Package)
  copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$name/copyright") ||
    { echo "$deb lacks /usr/share/doc/$name/copyright"; exit 1; }
  [ "$(head -n 1 <<<"$copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    { echo "$deb: the copyright file is not in the machine-readable format"; exit 1; }
  grep -qx 'Files: \*' <<<"$copyright" && grep -qx 'License: MIT' <<<"$copyright" &&
    grep -qx 'Copyright: 2026 The Swaylab developers' <<<"$copyright" ||
    { echo "$deb: the copyright file does not give the MIT licence to every file"; exit 1; }
  # The licence text, lines without their leading blank and " ." as an empty line.
  diff <(sed -n '/^ Permission/,$p' <<<"$copyright" | sed 's/^ \.$//; s/^ //') \
    <(sed -n '/^Permission/,$p' "$root/LICENSE") >/dev/null ||
    { echo "$deb: the copyright file's licence text is not that of LICENSE"; exit 1; }
}

contents=$(dpkg-deb -c "$package")
for file in usr/bin/swaylab usr/bin/swaylab-section usr/bin/swaylab-sweep usr/bin/swaylab-basins \
  usr/share/applications/swaylab.desktop usr/share/icons/hicolor/scalable/apps/swaylab.svg \
  usr/share/metainfo/swaylab.metainfo.xml usr/share/man/man1/swaylab.1.gz \
  usr/share/man/man1/swaylab-section.1.gz usr/share/man/man1/swaylab-sweep.1.gz \
  usr/share/man/man1/swaylab-basins.1.gz \
  usr/share/doc/swaylab/copyright; do
  grep -q " \./$file\$" <<<"$contents" || { echo "the package lacks /$file"; exit 1; }
done
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6widgets6 libqt6gui6 qt6-qpa-plugins; do
  grep -q "$library" <<<"$depends" || { echo "the package does not depend on $library"; exit 1; }
done
# A desktop needs no MPI: that is the other package's.
! grep -qi 'mpi' <<<"$depends" || { echo "swaylab depends on MPI: $depends"; exit 1; }
! grep -q 'swaylab-mpi' <<<"$contents" || { echo "swaylab holds the MPI module"; exit 1; }
grep -q fonts-wine <<<"$(dpkg-deb -f "$package" Recommends)" || { echo "no fonts-wine"; exit 1; }
if "$with_mpi"; then
  grep -q ' \./usr/lib/x86_64-linux-gnu/swaylab/swaylab-mpi\.so$' \
    <<<"$(dpkg-deb -c "$mpi_package")" || { echo "swaylab-mpi lacks its module"; exit 1; }
  # A module that only the tools load needs no ldconfig, nor the maintainer scripts that
  # would call it (and keep the package's record after its removal).
  ! dpkg-deb -I "$mpi_package" | grep -q 'post\(inst\|rm\)' ||
    { echo "swaylab-mpi has maintainer scripts"; exit 1; }
  mpi_depends=$(dpkg-deb -f "$mpi_package" Depends)
  for dependency in "swaylab (= $version)" libopenmpi3 openmpi-bin; do
    grep -qF "$dependency" <<<"$mpi_depends" ||
      { echo "swaylab-mpi does not depend on $dependency"; exit 1; }
  done
fi
for deb in "${packages[@]}"; do
  check_description "$deb"
  check_copyright "$deb"
done
echo "packages ${packages[*]##*/}: contents, descriptions, copyright and dependencies as expected"

if [ "$(id -u)" -ne 0 ] || { [ "${CI:-}" != true ] && [ "${SWAYLAB_INSTALL_TEST:-}" != 1 ]; }; then
  echo "install test skipped (it runs as root in CI, or with SWAYLAB_INSTALL_TEST=1)"
  exit 0
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >/dev/null
installed=$(dpkg -L swaylab)
/usr/bin/swaylab-section --steps 1000 --skip 0 >"$build/installed-rows.csv"
[ "$(wc -l <"$build/installed-rows.csv")" -eq 22 ] ||
  { echo "the installed swaylab-section wrote other rows"; exit 1; }
grep -q '^Usage: swaylab' <<<"$(/usr/bin/swaylab --help)" || { echo "no usage from swaylab --help"; exit 1; }
# hwloc, under mpirun, would connect to the X displays of tests running beside this one.
export HWLOC_COMPONENTS=-gl
# Without swaylab-mpi the sweep refuses an MPI launcher and says what to install.
sweep_args=(--vary quality --from 1 --to 2 --count 3 --steps 200000 --skip 0 --per-crossing)
/usr/bin/swaylab-sweep "${sweep_args[@]}" >"$build/installed-sweep.csv"
status=0
PMI_SIZE=1 /usr/bin/swaylab-sweep "${sweep_args[@]}" >/dev/null 2>"$build/installed-sweep.err" ||
  status=$?
[ "$status" -eq 2 ] && grep -q 'install the package swaylab-mpi' "$build/installed-sweep.err" ||
  { cat "$build/installed-sweep.err"; echo "no clear refusal without swaylab-mpi"; exit 1; }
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
if "$with_mpi"; then
  # With swaylab-mpi, the same sweep from two MPI processes gives the same bytes.
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$mpi_package" >/dev/null
  installed+=$'\n'$(dpkg -L swaylab-mpi)
  mpirun --allow-run-as-root --oversubscribe -np 2 /usr/bin/swaylab-sweep "${sweep_args[@]}" \
    --output "$build/installed-sweep-mpi.csv"
  cmp "$build/installed-sweep.csv" "$build/installed-sweep-mpi.csv" ||
    { echo "the installed sweep under mpirun wrote other rows"; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq swaylab-mpi >/dev/null
fi
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq swaylab >/dev/null
left=0
while read -r path; do
  [ -f "$path" ] || [ -L "$path" ] || continue
  echo "left behind: $path"
  left=1
done <<<"$installed"
[ "$left" -eq 0 ] || exit 1
for name in swaylab swaylab-mpi; do
  status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
  [ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] ||
    { echo "$name stays known to dpkg after its removal: $status"; exit 1; }
done
echo "the packages install, run from /usr/bin, start the window, share a sweep under mpirun" \
  "and are removed cleanly"
