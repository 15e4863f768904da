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
# Where there is no apt, it names the packages to install by hand and carries on. `make
# INSTALL_PACKAGES=: TARGET` runs a target without it, for a machine set up some other way.
#
# Two packages depend on the machine. The clang runtime with libFuzzer must be the one of the clang
# that builds the fuzzers, so it is chosen once clang is in: nothing where that clang finds its
# libFuzzer already (Ubuntu 22.04's clang 14 keeps it in libclang-common-14-dev, which clang
# needs), otherwise libclang-rt-N-dev for clang N. The browser of the page's tests is Debian's
# chromium; Ubuntu's archive has none (its chromium-browser package installs the Chromium snap,
# which needs snapd), so on Ubuntu and the distributions made from it that lack a chromium
# package it is chromium-browser. The distribution is read from TERMFLAG_OS_RELEASE, by default
# /etc/os-release.
#
# Written for bash 3.2 too (macOS): no associative arrays, and no array expanded while it may be
# empty (bash before 4.4 takes that, under set -u, for an unset variable).
set -euo pipefail

os_release=${TERMFLAG_OS_RELEASE:-/etc/os-release}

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
    # The tests built by clang as well.
    test-clang) echo "$(set_entries test) clang:clang" ;;
    # The benchmarks, the one side by side with ncurses included; valgrind counts instructions a
    # pass, tmux runs the program for the interactive measurements, python3 prints the summary.
    bench) echo "$(set_entries run) libbenchmark-dev libncurses-dev valgrind:valgrind tmux:tmux" \
      "python3:python3" ;;
    # The Debian package and its test: dpkg-shlibdeps, `file` (with which CPack finds the
    # binaries to give dpkg-shlibdeps), the man page reader and lintian.
    package) echo "$(set_entries run) dpkg-dev:dpkg-shlibdeps file:file man-db:man lintian:lintian" ;;
    # The libFuzzer targets: clang, then its sanitizer and libFuzzer runtimes (@clang-runtime:
    # chosen once clang is in).
    fuzz) echo "$(set_entries run) clang:clang @clang-runtime" ;;
    # The Windows build and its tests under Wine, in a console window on a virtual X screen. The
    # console's font is one of Wine's own, which Debian ships apart from Wine (fonts-wine). The
    # window test takes its screenshots with ImageMagick's import, and crops them with its convert;
    # a convert alone may be something else of the same name.
    windows) echo "$(set_entries test) g++-mingw-w64-x86-64-posix googletest wine:wine wine64" \
      "fonts-wine xvfb:Xvfb xdotool:xdotool imagemagick:import" ;;
    # The browser build and its tests.
    web) echo "$(set_entries run) emscripten:emcc $(browser_entry) node-acorn npm:npm" ;;
    # The animated recording in the README: svg-term-cli runs on Node.js.
    demo) echo "$(set_entries run) nodejs:node npm:npm" ;;
    ci) echo "$(set_entries test-clang) $(set_entries bench) $(set_entries package)" \
      "$(set_entries fuzz) $(set_entries windows) $(set_entries web)" ;;
    *) return 1 ;;
  esac
}
all_sets="run test test-clang bench package fuzz windows web demo ci"

# Whether apt knows a package of that name that can be installed (not only a name others provide).
apt_offers() {
  command -v apt-cache >/dev/null 2>&1 && apt-cache show "$1" >/dev/null 2>&1
}

# Whether os-release names Ubuntu as the distribution or the one it is made from.
is_ubuntu_like() {
  local key value
  [ -r "$os_release" ] || return 1
  while IFS='=' read -r key value || [ -n "$key" ]; do
    value=${value//\"/}
    case $key in
      ID | ID_LIKE)
        case " $value " in *" ubuntu "*) return 0 ;; esac
        ;;
    esac
  done <"$os_release"
  return 1
}

browser_entry() {
  if is_ubuntu_like && ! apt_offers chromium; then
    echo "chromium-browser:chromium-browser"
  else
    echo "chromium:chromium"
  fi
}

# The package that gives the clang on PATH its libFuzzer runtime, or nothing where it has it.
clang_runtime_package() {
  local directory library text major=
  local version='version ([0-9]+)[.]'
  if directory=$(clang --print-runtime-dir 2>/dev/null); then
    for library in "$directory"/libclang_rt.fuzzer*; do
      if [ -e "$library" ]; then
        return 0
      fi
    done
  fi
  if text=$(clang --version 2>/dev/null) && [[ $text =~ $version ]]; then
    major=${BASH_REMATCH[1]}
  fi
  # Without a clang to ask, Debian's name for the runtime of its default clang.
  echo "libclang-rt${major:+-$major}-dev"
}

# An entry that is chosen once the others are installed: its package, or nothing.
deferred_package() {
  case $1 in
    @clang-runtime) clang_runtime_package ;;
  esac
}

fail() {
  echo "install_packages.sh: $*" >&2
  exit 2
}

(($# > 0)) || fail "name one or more sets: $all_sets"
plain=()
deferred=
for name in "$@"; do
  words=$(set_entries "$name") || fail "no set '$name' (sets: $all_sets)"
  read -r -a named <<<"$words"
  for entry in "${named[@]}"; do
    case $entry in
      @*) deferred="$deferred $entry" ;;
      *) plain+=("$entry") ;;
    esac
  done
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

# Installs the packages of the entries that this machine lacks, each once, in the order first
# named; stops the script where it cannot.
updated=
install_missing() {
  local entry package missing=" " steps="apt-get install"
  local -a packages as_root
  for entry in "$@"; do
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
  ((${#packages[@]})) || return 0

  # Without apt the check above knows only the commands; the build says what else is missing.
  if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "$what: no apt here; install these (Debian's names) by hand if they are missing:" \
      "${packages[*]}" >&2
    return 0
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
  [ -n "$updated" ] || steps="apt-get update, then $steps"
  echo "$what: installing ${packages[*]} ($steps)"
  if [ -z "$updated" ]; then
    "${as_root[@]}" apt-get update
    updated=1
  fi
  "${as_root[@]}" DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${packages[@]}"
}

install_missing "${plain[@]}"
# The entries chosen once the others are in.
chosen=
for entry in $deferred; do
  chosen="$chosen $(deferred_package "$entry")"
done
read -r -a packages <<<"$chosen"
if ((${#packages[@]})); then
  install_missing "${packages[@]}"
fi
