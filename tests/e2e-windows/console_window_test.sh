#!/usr/bin/env bash
# termflag.exe in a real Wine console window: drags the Wind slider to its right end and the ball a
# few cells with the X mouse, checks screenshots against the console's cells before and after, and
# closes the window. Wine paints the window some time after the cells are written: each check is
# repeated, with a new screenshot and cell dump, until it holds or its deadline passes. Needs
# Wine, xdotool and ImageMagick, an X display (DISPLAY) that holds the console window, and the
# size of the console font's cells in pixels as TERMFLAG_CONSOLE_CELL (WIDTHxHEIGHT);
# tests/win32/run_under_wine.sh provides the display and a throw-away Wine prefix with that font.
#   console_window_test.sh TERMFLAG_EXE CONSOLE_CELLS_EXE
set -euo pipefail
termflag_exe=$1
cells_exe=$2
IFS=x read -r cell_w cell_h <<<"${TERMFLAG_CONSOLE_CELL:?WIDTHxHEIGHT, set by run_under_wine.sh}"
screen=$(xdotool getdisplaygeometry)
read -r screen_w screen_h <<<"$screen"
work=$(mktemp -d "${TMPDIR:-/tmp}/termflag-e2e.XXXXXX")
console_pid=
cleanup() {
  if [ -n "$console_pid" ] && kill -0 "$console_pid" 2>/dev/null; then
    kill "$console_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "(screenshots and cell dumps kept in ${keep_dir:=$(mktemp -d "${TMPDIR:-/tmp}/termflag-e2e-failed.XXXXXX")})" >&2
  cp "$work"/* "$keep_dir"/ 2>/dev/null || true
  exit 1
}

# Wine's console window leaves QuickEdit off (its own setting, which it takes from the registry
# only, not from the program's input mode): the unit tests check the mode the program sets.

wineconsole "$termflag_exe" >"$work/wineconsole.log" 2>&1 &
console_pid=$!

# cell_dump NAME: the console's cells now, as $work/NAME.txt (120 lines, then the mode line).
cell_dump() {
  wine "$cells_exe" "$work/$1.txt" </dev/null >/dev/null 2>&1
}
row() { sed -n "$(($2 + 1))p" "$work/$1.txt"; }

# eventually SECONDS WHAT CHECK [ARGS...]: runs CHECK until it succeeds. A CHECK that does not
# succeed leaves the reason in $why; when SECONDS have passed, the test fails with WHAT and that
# reason, keeping the last screenshot and cell dump.
why=
eventually() {
  local end=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "$what: $why"
    sleep 0.1
  done
}

sliders_shown() {
  cell_dump start || { why="the console's cells could not be read"; return 1; }
  row start 56 | grep -q "^  Wind: 26 " || { why="row 56 reads '$(row start 56 | cut -c1-30)'"; return 1; }
}
eventually 60 "termflag.exe did not show its sliders" sliders_shown

# The console window's place. Wine shows the window at its default size first and resizes it to
# 100 x 60 cells after the program has set the size.
window_found() {
  local window
  window=$(xdotool search --name 'termflag\.exe' 2>/dev/null | head -n1)
  [ -n "$window" ] || { why="no console window"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "$WIDTH" -eq $((100 * cell_w)) ] && [ "$HEIGHT" -eq $((60 * cell_h)) ] ||
    { why="a window of ${WIDTH}x${HEIGHT} pixels, not 100 x 60 cells of ${cell_w} x ${cell_h}"; return 1; }
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_w" ] &&
    [ $((Y + HEIGHT)) -le "$screen_h" ] ||
    { why="the cells at (${X}, ${Y}) reach past the ${screen_w}x${screen_h} screen"; return 1; }
  origin_x=$X
  origin_y=$Y
}

screenshot() { import -window root "$work/$1.png"; }
# ImageMagick's convert is the one beside its import: another program of that name may come first
# on PATH.
convert() { "$(dirname "$(command -v import)")/convert" "$@"; }

# cells NAME: per cell, the average colour of its pixels in screenshot NAME, as "col row r g b".
cells() {
  convert "$work/$1.png" -crop "$((cell_w * 100))x$((cell_h * 60))+$origin_x+$origin_y" +repage \
    -scale '100x60!' -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4 \5/p'
}

# The pole's cells ('o' in dark grey) above the sliders: their mean column and row, in tenths.
pole_in_dump() {
  awk 'NR <= 44 { for (i = 1; i <= 100; ++i) if (substr($0, i, 1) == "o") { c[NR - 1, i - 1] = 1 } }
       NR > 60 && NR <= 104 { for (i = 1; i <= 100; ++i) if (c[NR - 61, i - 1] && substr($0, 2 * i - 1, 2) == "08") { sx += i - 1; sy += NR - 61; n++ } }
       END { if (n) printf "%d %d %d\n", sx * 10 / n, sy * 10 / n, n; else print "none" }' "$work/$1.txt"
}
# Grey glyphs in the screenshot (the pole is the only grey below the instructions, row 6).
pole_in_screenshot() {
  cells "$1" | awk '$2 >= 8 && $2 < 44 && $3 > 8 && $3 == $4 && $4 == $5 { sx += $1; sy += $2; n++ }
                    END { if (n) printf "%d %d %d\n", sx * 10 / n, sy * 10 / n, n; else print "none" }'
}

# ink_matches NAME: where the still regions of the screen (texts, sliders) hold a character,
# screenshot NAME has ink, and where they hold a blank it has none.
ink_matches() {
  local name=$1 mismatches
  mismatches=$(cells "$name" | awk -v dump="$work/$name.txt" '
    BEGIN { for (r = 0; r < 60; ++r) { getline line < dump; text[r] = line } }
    ($2 <= 6 || ($2 >= 44 && $2 <= 58 && $1 <= 24) || ($2 == 57 && $1 >= 86)) {
      ch = substr(text[$2], $1 + 1, 1); ink = ($3 + $4 + $5) > 0
      # The frame counter changes between the dump and the screenshot; only its label is still.
      if ($2 == 57 && $1 >= 93) next
      if ((ch != " ") != ink) { printf "cell (%d, %d) holds \"%s\" but shows %s; ", $1, $2, ch, ink ? "ink" : "nothing"; bad++ }
    }
    END { if (bad) printf "%d cells differ", bad }')
  [ -z "$mismatches" ] || { why="screenshot '$name' does not match the console's cells: ${mismatches:0:300}"; return 1; }
}

# shown NAME: the window, a screenshot NAME and then the cells as $work/NAME.txt; the screenshot
# shows those cells.
shown() {
  window_found || return 1
  screenshot "$1"
  cell_dump "$1" || { why="the console's cells could not be read"; return 1; }
  ink_matches "$1"
}

# The window is painted: the screenshot shows the cells, the pole among them.
before_shown() {
  shown before || return 1
  read -r pole_x0 pole_y0 _ < <(pole_in_dump before)
  [ "$pole_x0" != none ] || { why="no pole in the cells"; return 1; }
  read -r shot_x0 _ _ < <(pole_in_screenshot before)
  [ "$shot_x0" != none ] || { why="no dark grey pole in the screenshot"; return 1; }
  # The caption "Wind: 26" ends at column 9; column 10 is blank until the value has three digits.
  cells before | awk '$1 == 10 && $2 == 56 { ink = ($3 + $4 + $5) > 0 } END { exit ink }' ||
    { why="column 10 of row 56 is not blank"; return 1; }
}
eventually 60 "the window did not show the console's cells" before_shown

cell_x() { echo $((origin_x + $1 * cell_w + cell_w / 2)); }
cell_y() { echo $((origin_y + $1 * cell_h + cell_h / 2)); }

# drag FROM_COL FROM_ROW TO_COL TO_ROW: left button pressed, moved a cell at a time, released.
# Each move waits until the X pointer stands where it was sent; the console turns the X events
# into input records in their order, and termflag handles every record, so no pause is needed.
drag() {
  local col=$1 r=$2
  xdotool mousemove --sync "$(cell_x "$col")" "$(cell_y "$r")"
  xdotool mousedown 1
  while [ "$col" -ne "$3" ] || [ "$r" -ne "$4" ]; do
    [ "$col" -lt "$3" ] && col=$((col + 1))
    [ "$col" -gt "$3" ] && col=$((col - 1))
    [ "$r" -lt "$4" ] && r=$((r + 1))
    [ "$r" -gt "$4" ] && r=$((r - 1))
    xdotool mousemove --sync "$(cell_x "$col")" "$(cell_y "$r")"
  done
  xdotool mouseup 1
}

# The Wind handle stands at column 8 of row 57; the track ends at column 22.
drag 8 57 30 57
wind_at_100() {
  cell_dump wind || { why="the console's cells could not be read"; return 1; }
  row wind 56 | grep -q "^  Wind: 100 " || { why="row 56 reads '$(row wind 56 | cut -c1-30)'"; return 1; }
}
eventually 60 "the Wind caption after the drag" wind_at_100

# The ball is centred 13 rows below the screen's centre (50, 30).
drag 50 43 58 40

glyph() { convert "$work/$1.png" -crop "${cell_w}x${cell_h}+$((origin_x + $2 * cell_w))+$((origin_y + $3 * cell_h))" +repage "$work/glyph-$2-$3.png"; echo "$work/glyph-$2-$3.png"; }
same_glyph() {
  local differing
  differing=$(compare -metric AE "$(glyph after "$1" "$2")" "$(glyph after "$3" "$4")" null: 2>&1 || true)
  [ "$differing" = 0 ] || { why="glyph at ($1, $2) differs from the one at ($3, $4) in $differing pixels"; return 1; }
}

# 1. The cells say what the drags did: Wind at 100, the others as they were, the pole moved.
# 2. The window shows those cells.
# 3. The caption's characters look like the same characters elsewhere on the screen: the "1" and
#    "0"s of "Wind: 100" like those of "Spring Constant: 148" (column 19, row 50) and "Drag: 10"
#    (column 9, row 47), all bright white.
# 4. The pole moved in the window as in the cells.
after_shown() {
  shown after || return 1
  row after 56 | grep -q "^  Wind: 100 " || { why="Wind caption: '$(row after 56 | cut -c1-30)'"; return 1; }
  row after 50 | grep -q "^  Spring Constant: 148 " || { why="Spring Constant caption: '$(row after 50 | cut -c1-30)'"; return 1; }
  row after 47 | grep -q "^  Drag: 10 " || { why="Drag caption: '$(row after 47 | cut -c1-30)'"; return 1; }
  read -r pole_x1 pole_y1 _ < <(pole_in_dump after)
  [ "$pole_x1" != none ] || { why="no pole in the cells"; return 1; }
  [ $((pole_x1 - pole_x0)) -ge 40 ] || { why="the pole in the cells moved from x ${pole_x0} to ${pole_x1} (tenths of a cell)"; return 1; }
  same_glyph 8 56 19 50 && same_glyph 9 56 9 47 && same_glyph 10 56 9 47 || return 1
  read -r shot_x1 _ _ < <(pole_in_screenshot after)
  [ "$shot_x1" != none ] || { why="no dark grey pole in the screenshot"; return 1; }
  [ $((shot_x1 - shot_x0)) -ge 40 ] || { why="the pole in the window moved from x ${shot_x0} to ${shot_x1}"; return 1; }
}
eventually 60 "after the drags" after_shown

# 5. The console follows the window as the user resizes it, smaller and back: the buffer takes the
#    window's size in cells, so that no scroll bar appears, and termflag lays its screen out for
#    it, the Wind slider where it was set.
console_sized() {
  cell_dump resized || { why="the console's cells could not be read"; return 1; }
  local expected="buffer $1 $2 window 0 0 $(($1 - 1)) $(($2 - 1))"
  tail -n1 "$work/resized.txt" | grep -q "$expected\$" ||
    { why="the console reads '$(tail -n1 "$work/resized.txt")', not '$expected'"; return 1; }
  grep -q "^  Wind: 100 " "$work/resized.txt" || { why="no 'Wind: 100' caption on the screen"; return 1; }
}
console_window=$(xdotool search --name 'termflag\.exe' | head -n1)
for size in "80 30" "100 60"; do
  read -r columns rows <<<"$size"
  xdotool windowsize "$console_window" $((columns * cell_w)) $((rows * cell_h))
  eventually 60 "the console in a window resized to $columns x $rows cells" console_sized "$columns" "$rows"
done

# 6. Closing the window ends the program.
wine "$cells_exe" "$work/end.txt" --close </dev/null >/dev/null 2>&1 || fail "closing the window did not end termflag.exe"
console_ended() { ! kill -0 "$console_pid" 2>/dev/null || { why="wineconsole still runs"; return 1; }; }
eventually 60 "the console window stayed open" console_ended
console_pid=
echo "windows console e2e: Wind 26 -> 100, pole x ${pole_x0} -> ${pole_x1} tenths; screenshot matches; followed 80 x 30 and back; window closed"
