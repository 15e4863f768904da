#!/usr/bin/env bash
# The system packages that each command of the Makefile and CI needs, in one place, and their
# install.
#
#   tools/install_packages.sh SET...
#
# Installs what the named sets need and this machine lacks. A set is named after the make target
# that needs it (see the list below; `ci` is everything .ci/run runs). On Debian and Ubuntu a
# missing package is installed with apt-get: directly when run as root, through sudo when sudo
# works without asking for a password, and otherwise the script stops with the command to run.
# Where there is no apt, it names the packages to install by hand and carries on.
#
# Written for bash 3.2 too (macOS): no associative arrays.
set -euo pipefail

# The entries of one set. Each is a Debian package, or PACKAGE:COMMAND where a program of that name
# on PATH does as well as the package: a compiler or Node.js installed some other way, say (Debian's
# npm package would even conflict with Node.js from elsewhere).
set_entries() {
  case $1 in
    # Building termflag: the compiler, make and CMake.
    run) echo "g++:g++ make:make cmake:cmake" ;;
    # The tests: GoogleTest, tmux, the terminal in which the end-to-end tests run termflag, GNU
    # screen, which one of them runs inside tmux, and python3 for the check of the include layers.
    test) echo "$(set_entries run) libgtest-dev tmux:tmux screen:screen python3:python3" ;;
    # The benchmarks, the one side by side with ncurses included; valgrind counts instructions a
    # pass, tmux runs the program for the interactive measurements, python3 prints the summary.
    bench) echo "$(set_entries run) libbenchmark-dev libncurses-dev valgrind:valgrind tmux:tmux" \
      "python3:python3" ;;
    # The Debian package and its test: dpkg-shlibdeps, `file` (with which CPack finds the
    # binaries to give dpkg-shlibdeps), the man page reader and lintian.
    package) echo "$(set_entries run) dpkg-dev:dpkg-shlibdeps file:file man-db:man lintian:lintian" ;;
    # The libFuzzer targets: clang with its sanitizer and libFuzzer runtimes.
    fuzz) echo "$(set_entries run) clang:clang libclang-rt-14-dev" ;;
    # The Windows build and its tests under Wine, in a console window on a virtual X screen. The
    # window test takes its screenshots with ImageMagick's import, and crops them with its convert;
    # a convert alone may be something else of the same name.
    windows) echo "$(set_entries test) g++-mingw-w64-x86-64-posix googletest wine:wine wine64" \
      "xvfb:Xvfb xdotool:xdotool imagemagick:import" ;;
    # The browser build and its tests.
    web) echo "$(set_entries run) emscripten:emcc chromium:chromium node-acorn npm:npm" ;;
    # The animated recording in the README: svg-term-cli runs on Node.js.
    demo) echo "$(set_entries run) nodejs:node npm:npm" ;;
    ci) echo "$(set_entries test) $(set_entries bench) $(set_entries package)" \
      "$(set_entries fuzz) $(set_entries windows) $(set_entries web)" ;;
    *) return 1 ;;
  esac
}
all_sets="run test bench package fuzz windows web demo ci"

fail() {
  echo "install_packages.sh: $*" >&2
  exit 2
}

(($# > 0)) || fail "name one or more sets: $all_sets"
entries=()
for name in "$@"; do
  words=$(set_entries "$name") || fail "no set '$name' (sets: $all_sets)"
  read -r -a named <<<"$words"
  entries+=("${named[@]}")
done
if [ "$*" = ci ]; then
  what=.ci/run
else
  what="make $*"
fi

# Whether an entry's command stands in for its package.
command_found() {
  case $1 in
    *:*) command -v "${1#*:}" >/dev/null 2>&1 ;;
    *) return 1 ;;
  esac
}

# The packages of the entries that are missing, each once, in the order first named.
missing=" "
for entry in "${entries[@]}"; do
  package=${entry%%:*}
  case $missing in *" $package "*) continue ;; esac
  if command_found "$entry"; then
    continue
  fi
  if command -v dpkg-query >/dev/null 2>&1 &&
    [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ]; then
    continue
  fi
  missing="$missing$package "
done
read -r -a packages <<<"$missing"
((${#packages[@]})) || exit 0

# Without apt the check above knows only the commands; the build says what else is missing.
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "$what: no apt here; install these (Debian's names) by hand if they are missing:" \
    "${packages[*]}" >&2
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=(env)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n env)
else
  echo "$what needs ${packages[*]}: run  sudo apt-get update &&" \
    "sudo apt-get install ${packages[*]}" >&2
  exit 1
fi
echo "$what: installing ${packages[*]} (apt-get update, then apt-get install)"
"${as_root[@]}" apt-get update
"${as_root[@]}" DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${packages[@]}"
