#!/usr/bin/env bash
# Runs a command (ctest, say) for the Windows build under Wine: a throw-away Wine prefix, and a
# virtual X screen for the console windows that Wine opens. Usage: run_under_wine.sh COMMAND...
set -euo pipefail

export WINEDEBUG=-all
# No .NET or HTML engine: Wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/termflag-wine.XXXXXX")
export WINEPREFIX

xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  # The server keeps its socket and lock in a directory of the temporary directory, whose name
  # the prefix records in its file "wineserver".
  local server_dir
  server_dir=$(cat "$WINEPREFIX/wineserver" 2>/dev/null || true)
  if [[ "$server_dir" =~ ^wine-[A-Za-z0-9]+$ ]]; then
    rm -rf "${TMPDIR:-/tmp}/$server_dir"
  fi
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# 1280 x 1024 holds the program's 100 x 60 console window (800 x 960 pixels in 8 x 16 cells).
display_file="$WINEPREFIX/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
# Xvfb writes its display number once it accepts clients.
deadline=$((SECONDS + 60))
until [ -s "$display_file" ]; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$display_file")"

wineboot -i >/dev/null 2>&1
wineserver -w
# A server that stays up between the test processes: otherwise each one waits for a new server.
wineserver -p
# The first program of a fresh server starts Wine's own services, which inherit its output: start
# them here, so that no test's output stays open after the test.
wine cmd /c exit </dev/null >/dev/null 2>&1
status=0
"$@" || status=$?
wineserver -k
exit "$status"
