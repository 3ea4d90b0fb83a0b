#!/usr/bin/env bash
# Builds Swaylab, installing the Debian packages it needs first, then runs what is asked:
#   scripts/dev.sh run     build the programs, then start the window
#   scripts/dev.sh test    build, then run every test: the suite, the suite again under the
#                          address and undefined-behaviour sanitizers, the threaded run under
#                          the thread sanitizer, and each fuzz target for a bounded time
#   scripts/dev.sh bench   build, then run the benchmarks (the motion window's on Xvfb)
#   scripts/dev.sh package build, then make the Debian packages build/swaylab_<version>_amd64.deb,
#                          build/swaylab-mpi_<version>_amd64.deb and
#                          build/python3-swaylab_<version>_amd64.deb
# Each command installs only what it needs: `run` a compiler, CMake, Ninja, Qt and the fonts;
# the others add their own tools on top.
set -euo pipefail

command=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

# Building and running the programs.
run_packages=(g++ cmake ninja-build libsleef-dev qt6-base-dev qt6-qpa-plugins fonts-wine)
# The sweep's MPI module and mpirun.
mpi_packages=(libopenmpi-dev openmpi-bin)
# The Python module swaylab (python3-swaylab).
python_packages=(python3-dev pybind11-dev python3-numpy)
# The packages: manual pages, dpkg-shlibdeps (and `file`, which CPack uses to find programs).
package_packages=("${run_packages[@]}" "${mpi_packages[@]}" "${python_packages[@]}" help2man dpkg-dev file)
# The tests: GoogleTest, the benchmarks (built with the suite), the sanitizer and fuzzer builds
# by clang with the symbolizer that their runtime calls (llvm-14, which clang only recommends),
# the X server tests, the package's validators and the manual pages' renderer.
test_packages=("${package_packages[@]}" libgtest-dev libbenchmark-dev libboost-dev clang libclang-rt-14-dev llvm-14
               xvfb xdotool imagemagick openbox wmctrl desktop-file-utils appstream groff-base
               locales python3-pytest jupyter-nbconvert python3-ipykernel python3-matplotlib
               poppler-utils ccache)
# The motion window's cost is measured on a real X server with a window manager.
bench_packages=("${run_packages[@]}" "${mpi_packages[@]}" "${python_packages[@]}" libbenchmark-dev
                libboost-dev xvfb xdotool openbox wmctrl)

install_missing_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
}

# The tools' locale tests run under German conventions (a decimal comma).
ensure_test_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && return
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

# Compilers run through ccache where it is installed (the tests install it): the same sources
# built again, in any clone, are not compiled twice.
export CCACHE_BASEDIR="$root"
launcher_options() {
  command -v ccache >/dev/null || return 0
  echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
}

# Builds what a command needs: the tests and the benchmarks only where they run (their
# libraries are not installed otherwise). The same build folder serves every command; switching
# only configures it again.
build_all() {
  local tests=$1 benchmarks=$2
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSWAYLAB_BUILD_TESTS="$tests" -DSWAYLAB_BUILD_BENCHMARKS="$benchmarks" \
    -DPython_EXECUTABLE=/usr/bin/python3 $(launcher_options) >/dev/null
  cmake --build "$build"
}

# The whole suite once more, built by clang under AddressSanitizer and UndefinedBehaviorSanitizer;
# any finding stops the test that met it.
sanitizer_build="$root/build-sanitize"
run_sanitized_tests() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$sanitizer_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSWAYLAB_SANITIZE=address,undefined -DSWAYLAB_BUILD_BENCHMARKS=OFF \
    -DSWAYLAB_BUILD_FUZZERS=ON $(launcher_options) >/dev/null
  # The build runs the test programs too, to list their tests.
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
  cmake --build "$sanitizer_build"
  ctest --test-dir "$sanitizer_build" --output-on-failure -j "$(nproc)"
}

# The core's threads under ThreadSanitizer: the tests of the run's second thread and of the
# sweep's thread pool (Qt stays out, as its libraries are not built for the sanitizer).
thread_sanitizer_build="$root/build-tsan"
run_thread_sanitized_tests() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$thread_sanitizer_build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DSWAYLAB_SANITIZE=thread -DSWAYLAB_BUILD_WINDOW=OFF \
    -DSWAYLAB_BUILD_BENCHMARKS=OFF $(launcher_options) >/dev/null
  TSAN_OPTIONS=halt_on_error=1 cmake --build "$thread_sanitizer_build" --target swaylab_core_tests
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    "$thread_sanitizer_build/tests/swaylab_core_tests" --gtest_brief=1 \
    --gtest_filter='DriveThread*:DriveThreads/*:ThreadedSweep*:PendulumRun*'
}

# Each fuzz target for a bounded time, from the seed corpus in the repository (copied, so that
# what the fuzzer adds stays out of the tree).
fuzz_seconds=${SWAYLAB_FUZZ_SECONDS:-15}
run_fuzzers() {
  local corpus
  corpus=$(mktemp -d)
  for target in fuzz_str_to_float fuzz_str_to_int fuzz_float_to_str fuzz_run; do
    mkdir -p "$corpus/$target"
    cp "$root/fuzz/corpus/$target/"* "$corpus/$target/" 2>/dev/null || true
    echo "Fuzzing $target for ${fuzz_seconds} s"
    "$sanitizer_build/fuzz/$target" -max_total_time="$fuzz_seconds" -artifact_prefix="$corpus/" \
      "$corpus/$target" 2>"$corpus/$target.log" ||
      { tail -n 40 "$corpus/$target.log"; rm -rf "$corpus"; return 1; }
    tail -n 1 "$corpus/$target.log"
  done
  rm -rf "$corpus"
}

case "$command" in
  run | test | bench | package) ;;
  *)
    echo "usage: scripts/dev.sh run|test|bench|package" >&2
    exit 2
    ;;
esac

case "$command" in
  run)
    install_missing_packages "${run_packages[@]}"
    build_all OFF OFF
    exec "$build/app/swaylab" "${@:2}"
    ;;
  test)
    install_missing_packages "${test_packages[@]}"
    ensure_test_locale
    build_all ON ON
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    bash "$root/tests/package_check.sh" "$build"
    run_sanitized_tests
    run_thread_sanitized_tests
    run_fuzzers
    ;;
  package)
    install_missing_packages "${package_packages[@]}"
    build_all OFF OFF
    (cd "$build" && cpack -G DEB)
    ;;
  bench)
    install_missing_packages "${bench_packages[@]}"
    build_all OFF ON
    "$build/bench/swaylab_bench_run"
    QT_QPA_PLATFORM=offscreen "$build/bench/swaylab_bench_window"
    QT_QPA_PLATFORM=offscreen "$build/bench/swaylab_bench_motion"
    bash "$root/bench/motion_window_cpu.sh" "$build/app/swaylab"
    CHAOS=1 bash "$root/bench/motion_window_cpu.sh" "$build/app/swaylab"
    "$build/bench/swaylab_bench_bifurcation"
    "$build/bench/swaylab_bench_sweep"
    "$build/bench/swaylab_bench_group"
    bash "$root/bench/sweep_mpi_speedup.sh" "$build/tools/sweep/swaylab-sweep"
    QT_QPA_PLATFORM=offscreen "$build/bench/swaylab_bench_plane"
    PYTHONPATH="$build/python" /usr/bin/python3 "$root/bench/python_sweep_ratio.py" \
      "$build/tools/sweep/swaylab-sweep"
    ;;
esac
