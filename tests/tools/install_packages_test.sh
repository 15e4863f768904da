#!/usr/bin/env bash
# The choices of tools/install_packages.sh that depend on the machine, made on a fake one: the
# script runs with a PATH of stand-ins for apt-get, apt-cache, dpkg-query, id and clang, and an
# os-release of the case's, and what it asked apt-get to do is compared with what it should have.
#
#   tests/tools/install_packages_test.sh tools/install_packages.sh
set -euo pipefail

script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/install-packages-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
bin=$work/bin
state=$work/state
mkdir -p "$bin"
ln -s "$(command -v env)" "$bin/env"

# The stand-ins: root, apt-get that records what it is asked and marks packages installed (clang
# among them puts a clang on PATH), apt-cache that knows the case's archive, dpkg-query that knows
# what is installed.
cat >"$bin/id" <<'STUB'
#!/bin/sh
echo 0
STUB
cat >"$bin/apt-get" <<'STUB'
#!/bin/bash
echo "$*" >>"$FAKE_STATE/log"
for word in "$@"; do
  case $word in
    -* | install | update) ;;
    clang) "$FAKE_STATE/install-clang" ;;
    *) echo "$word" >>"$FAKE_STATE/installed" ;;
  esac
done
STUB
cat >"$bin/apt-cache" <<'STUB'
#!/bin/bash
[ "$1" = show ] || exit 100
while read -r package; do
  [ "$package" = "$2" ] && exit 0
done <"$FAKE_STATE/archive"
exit 100
STUB
cat >"$bin/dpkg-query" <<'STUB'
#!/bin/bash
for package; do :; done
while read -r installed; do
  if [ "$installed" = "$package" ]; then
    printf 'install ok installed'
    exit 0
  fi
done <"$FAKE_STATE/installed"
exit 1
STUB
chmod +x "$bin"/*

# A clang of that major version on PATH, its runtime folder with libFuzzer in it or not.
put_clang() {
  local major=$1 fuzzer=$2
  mkdir -p "$state/runtime"
  if [ "$fuzzer" = with-libfuzzer ]; then
    : >"$state/runtime/libclang_rt.fuzzer-x86_64.a"
  fi
  cat >"$bin/clang" <<STUB
#!/bin/bash
case \$1 in
  --version) echo "clang version $major.0.6" ;;
  --print-runtime-dir) echo "$state/runtime" ;;
esac
STUB
  chmod +x "$bin/clang"
}

# A fresh machine: the packages every set needs but the ones under test installed, nothing in
# the archive but `archive` names, and os-release the lines given (none: no os-release).
machine() {
  rm -rf "$state" "$bin/clang"
  mkdir -p "$state"
  printf '%s\n' g++ make cmake emscripten node-acorn npm >"$state/installed"
  : >"$state/archive"
  : >"$state/log"
  if (($#)); then
    printf '%s\n' "$@" >"$state/os-release"
  fi
  # What apt-get's install of clang puts on PATH: clang 14, whose runtime comes apart.
  printf '#!/bin/bash\nPATH=%q bin=%q state=%q\n%s\nput_clang 14 without\n' \
    "$PATH" "$bin" "$state" "$(declare -f put_clang)" >"$state/install-clang"
  chmod +x "$state/install-clang"
}

archive() {
  printf '%s\n' "$@" >>"$state/archive"
}

failed=0
# Runs the script for the set and compares what apt-get was asked, one line a call.
expect() {
  local name=$1 set=$2 expected=$3 asked
  if ! FAKE_STATE=$state TERMFLAG_OS_RELEASE=$state/os-release PATH=$bin \
    "$BASH" "$script" "$set" >"$work/output" 2>&1; then
    echo "FAILED: $name: the script failed:"
    cat "$work/output"
    failed=1
    return
  fi
  asked=$(<"$state/log")
  if [ "$asked" = "$expected" ]; then
    echo "ok: $name"
  else
    printf 'FAILED: %s\n  apt-get was asked:\n%s\n  expected:\n%s\n' "$name" "$asked" "$expected"
    failed=1
  fi
}

install='install -y --no-install-recommends'

machine ID=debian 'VERSION_ID="12"'
archive chromium
expect "Debian: the browser is chromium" web "update
$install chromium"

machine ID=ubuntu ID_LIKE=debian 'VERSION_ID="24.04"'
archive chromium-browser
expect "Ubuntu: the browser is chromium-browser" web "update
$install chromium-browser"

machine ID=linuxmint 'ID_LIKE="ubuntu debian"'
archive chromium chromium-browser
expect "made from Ubuntu, with a chromium package: chromium" web "update
$install chromium"

machine ID=elementary 'ID_LIKE="ubuntu debian"'
archive chromium-browser
expect "made from Ubuntu, without one: chromium-browser" web "update
$install chromium-browser"

machine
expect "no os-release: chromium" web "update
$install chromium"

machine ID=debian
expect "no clang: clang, then the runtime of the clang it gave" fuzz "update
$install clang
$install libclang-rt-14-dev"

machine ID=ubuntu ID_LIKE=debian
put_clang 18 without
expect "clang 18 without libFuzzer: libclang-rt-18-dev" fuzz "update
$install libclang-rt-18-dev"

machine ID=ubuntu ID_LIKE=debian
put_clang 14 with-libfuzzer
expect "clang with its libFuzzer (Ubuntu 22.04's, in libclang-common-14-dev): nothing" fuzz ""

machine ID=debian
put_clang 14 without
echo libclang-rt-14-dev >>"$state/installed"
expect "the runtime installed already: nothing" fuzz ""

exit "$failed"
