#!/usr/bin/env bash
# make demo-recording: the README's animated SVG of a scripted session.
#
#   tools/demo/record.sh TERMFLAG_REPLAY OUT.svg
#
# termflag-replay runs the session of session.txt and records it as an asciicast; prepare_cast.js
# keeps every third frame (ten a second, which keeps the file to a few hundred KB); svg-term-cli, at
# the version package-lock.json pins and installed here by npm ci, draws it as an animated SVG.
set -euo pipefail

replay=${1:?usage: tools/demo/record.sh TERMFLAG_REPLAY OUT.svg}
out=${2:?usage: tools/demo/record.sh TERMFLAG_REPLAY OUT.svg}
here=$(cd "$(dirname "$0")" && pwd)
passes=135
every=3

npm ci --prefix "$here" --no-audit --no-fund --loglevel=error
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$replay" --script "$here/session.txt" --frames "$passes" --out /dev/null \
  --asciicast "$work/session.cast"
node "$here/prepare_cast.js" "$every" <"$work/session.cast" >"$work/prepared.cast"
"$here/node_modules/.bin/svg-term" --in "$work/prepared.cast" --out "$out" \
  --width 100 --height 60 --no-cursor
echo "$out: $(wc -c <"$out") bytes, one frame in $every of $passes passes"
