#!/usr/bin/env bash
# The Debian package as a user gets it: unpacked into a scratch root, its programs run from there,
# its man pages read, its metadata and lintian's verdict checked.
#
#   tools/test_package.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: tools/test_package.sh BUILD_DIR}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/termflag_${version}_$(dpkg --print-architecture).deb"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    failed=$((failed + 1))
  fi
}

[ -f "$deb" ] || { echo "no package $deb (run make package)" >&2; exit 1; }
dpkg -x "$deb" "$root"

version_answer() {
  [ "$("$root/usr/bin/termflag" --version </dev/null)" = "termflag $version" ]
}
check "termflag --version from the unpacked package says $version" version_answer

# man -l formats the page as a user would read it; --warnings makes groff name anything it does not
# understand, so a broken page shows as output on standard error.
man_page() {
  local page=$1 name=$2 text warnings
  warnings=$(mktemp)
  text=$(MANPAGER=cat MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page" 2>"$warnings")
  if [ -s "$warnings" ]; then
    cat "$warnings"
    rm -f "$warnings"
    return 1
  fi
  rm -f "$warnings"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" "SEE ALSO"; do
    grep -q "^$section" <<<"$text" || { echo "$page has no $section"; return 1; }
  done
  grep -Eq "^ *$name +- " <<<"$text" && grep -q "termflag $version" <<<"$text"
}
check "man -l termflag.1.gz" man_page termflag.1.gz termflag
check "man -l termflag-replay.1.gz" man_page termflag-replay.1.gz termflag-replay

# Pass 2's frame: its header, then 60 rows of 100 characters and 60 rows of 200 hex digits.
replay_runs() {
  local dump
  dump=$("$root/usr/bin/termflag-replay" --frames 3 --dump last)
  [ "$(head -1 <<<"$dump")" = "frame 2" ] && [ "$(wc -l <<<"$dump")" -eq 121 ] &&
    grep -q "3D Graphics and physics engine rendered to text console." <<<"$dump"
}
check "termflag-replay --frames 3 --dump last from the unpacked package" replay_runs

depends_on_libraries() {
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  grep -q "libc6" <<<"$depends" && grep -q "libstdc++6" <<<"$depends"
}
check "dependencies computed by dpkg-shlibdeps" depends_on_libraries

documents() {
  local doc="$root/usr/share/doc/termflag"
  [ -f "$doc/copyright" ] && [ -f "$doc/changelog.gz" ] && [ -f "$doc/README.md" ]
}
check "copyright, changelog and README under /usr/share/doc/termflag" documents

lintian_clean() {
  # Errors fail; warnings and notes are shown.
  lintian --fail-on error --info "$deb"
}
check "lintian reports no errors" lintian_clean

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
