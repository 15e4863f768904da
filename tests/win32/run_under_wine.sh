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

# The font of the prefix's console windows: Fixedsys, Wine's own bitmap font of one size, whose
# cells are 8 x 15 pixels. Left to choose, Wine takes the first fixed-pitch TrueType font the
# machine has, with cells as large as that font makes them. Wine's fonts lie in share/wine/fonts
# beside the bin directory of its wine command (Debian ships them as fonts-wine); Debian's Wine 8
# does not look there, but every Wine loads the fonts of the prefix's own Fonts directory.
console_font=Fixedsys
console_font_file=vgafix.fon
cell_width=8
cell_height=15
export TERMFLAG_CONSOLE_CELL="${cell_width}x${cell_height}"
wine_fonts=$(dirname "$(readlink -f "$(command -v wine)")")/../share/wine/fonts
if [ ! -f "$wine_fonts/$console_font_file" ]; then
  echo "Wine's own font $console_font_file is not in $wine_fonts (Debian: fonts-wine)" >&2
  exit 1
fi

# The screen holds the program's 100 x 60 console window and no larger one. Wine, with no window
# manager, draws no frame but puts the cells where its own frame would leave room: a border at the
# left, less than a cell wide, and a border and the title bar above, less than two cells high. One
# pixel short of another column, and of another row besides the title bar, the screen holds the
# cells and nothing more: the largest console window Wine offers on it is the grid.
grid_width=100
grid_height=60
screen_width=$(((grid_width + 1) * cell_width - 1))
screen_height=$(((grid_height + 2) * cell_height - 1))
display_file="$WINEPREFIX/display"
Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp \
  3>"$display_file" 2>/dev/null &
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
cp "$wine_fonts/$console_font_file" "$WINEPREFIX/drive_c/windows/Fonts/"
# A server that stays up between the test processes: otherwise each one waits for a new server.
wineserver -p
# The first program of a fresh server starts Wine's own services, which inherit its output: start
# them here, so that no test's output stays open after the test.
wine cmd /c exit </dev/null >/dev/null 2>&1
# The console font, as the defaults of every console of the prefix: FontSize holds the cell's
# height in its high word and its width in the low one; 400 is the normal weight.
cat >"$WINEPREFIX/drive_c/console_font.reg" <<EOF
REGEDIT4

[HKEY_CURRENT_USER\Console]
"FaceName"="$console_font"
"FontSize"=dword:$(printf %08x $(((cell_height << 16) | cell_width)))
"FontWeight"=dword:$(printf %08x 400)
EOF
wine reg import 'C:\console_font.reg' </dev/null >/dev/null 2>&1 || {
  echo "the console font could not be set in the Wine prefix" >&2
  exit 1
}
status=0
"$@" || status=$?
wineserver -k
exit "$status"
