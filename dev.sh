#!/usr/bin/env bash
# Developer entry point.
#   ./dev.sh main   build, then run the main job on the virtual controller
#   ./dev.sh test   build and run every test
# Both install what they need on a fresh Debian machine first.
set -euo pipefail
cd "$(dirname "$0")"

# What the main job needs: the build tools, Qt, libftdi1, libedit, and for
# the dialog demo's screenshot Xvfb, xdotool, a CJK font and ImageMagick.
MAIN_PACKAGES=(cmake ninja-build make g++ pkg-config ccache libftdi1-dev libedit-dev
               qt6-base-dev qt6-translations-l10n
               xvfb xauth x11-utils xdotool fonts-wqy-zenhei imagemagick)
# What the tests add: GoogleTest and Google Benchmark, clang for the fuzz
# targets, the Windows cross builds and Wine at both widths, the emulated USB bridges, the
# package checks (debhelper builds, lintian, the desktop and AppStream
# validators), a decimal-comma locale, the API reference and pytest.
TEST_PACKAGES=(clang clang-format libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
               mingw-w64 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 wine64 wine32:i386
               umockdev libumockdev-dev help2man dpkg-dev file locales doxygen python3 python3-pytest
               debhelper dh-python lintian appstream desktop-file-utils git)

install_deps() {  # install_deps PACKAGE...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  # wine32 runs the 32-bit Windows tests: its packages are i386's.
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
}

# VELMO_JOBS caps the build jobs, for machines shared by several builds.
jobs() { echo "${VELMO_JOBS:-$(nproc)}"; }

build() {  # build PRESET [targets...]
  local preset=$1; shift
  cmake --preset "$preset" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "$(jobs)" --target "$@"
  else
    cmake --build --preset "$preset" -j "$(jobs)"
  fi
}

main_job() {
  # Without the tests and benchmarks, which need the test job's packages.
  cmake --preset default -DVELMO_TESTS=OFF -DVELMO_BENCH=OFF >/dev/null
  cmake --build --preset default -j "$(jobs)"
  exec bash tools/tour.sh build/default
}

check_format() {
  git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror
}

test_job() {
  check_format
  # Windows at both widths first, each tree's tests under Wine of its width
  # (wine64, wine32: the build's CTest emulator, in a prefix of its own); the
  # default build's windows.dll_exports reads both trees' tables statically.
  # Wine itself now and then fails a program as it starts, or crashes it at
  # exit after its test passed (seen on a loaded machine, mostly at 32 bits,
  # also in programs of none of our code): such a test gets up to two more
  # tries, each shown in the output; one that fails three times fails the run.
  build mingw
  ctest --preset mingw --repeat until-pass:3
  build mingw32
  ctest --preset mingw32 --repeat until-pass:3
  cmake --preset default -DVELMO_WINDOWS_DLLS="build/mingw/bin/velmodll.dll;build/mingw32/bin/velmodll.dll" >/dev/null
  build default
  # Every test, the Debian packages too (package.debs: dpkg-buildpackage
  # from debian/ in a copy of the tree, dpkg-deb -c, dpkg -x into a scratch
  # root, consumers built and run against it; package.lintian).
  ctest --preset default
  # The Unix Makefiles generator builds the tree as well as Ninja does.
  cmake -S . -B build/make -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMO_BENCH=OFF >/dev/null
  cmake --build build/make -j "$(jobs)"
  # ThreadSanitizer build of the tests that run several threads.
  build tsan d2xx_threads_test dlgdemo_run_thread_test link_threads_test
  ctest --preset tsan
  # AddressSanitizer build of the tests over emulated USB bridges.
  build asan usb_emu_tests usb_emu_controller
  ctest --preset asan -L usb_emu
  # libFuzzer targets, a short fixed run each.
  build fuzz
  ctest --preset fuzz
}

case "${1:-}" in
  main) install_deps "${MAIN_PACKAGES[@]}"; main_job ;;
  test) install_deps "${MAIN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"; test_job ;;
  *) echo "usage: $0 main|test" >&2; exit 2 ;;
esac
