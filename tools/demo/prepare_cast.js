// Prepares termflag-replay's asciicast recording for svg-term:
//
//   node prepare_cast.js N < in.cast > out.cast
//
// - Keeps every Nth frame (and the first and the last). The output of the frames in between is
//   joined to the next one kept, so each kept frame shows exactly the screen of the full recording
//   at that moment: the recording keeps its pace at a lower frame rate, in a smaller file.
// - Writes termflag's black background (SGR 40) as the default one (SGR 49). svg-term keeps every
//   blank that has a background colour of its own inside its text, and its optimizer then
//   collapses those runs of blanks, which moves what follows them to the left; blanks on the
//   default background become gaps between separate texts, which it places right. It draws both
//   backgrounds alike.
'use strict';

const fs = require('fs');

const every = Number(process.argv[2]);
if (!Number.isInteger(every) || every < 1) {
  console.error('usage: node prepare_cast.js N < in.cast > out.cast (N a whole number from 1)');
  process.exit(2);
}

// Each parameter 40 of a Select Graphic Rendition sequence (ESC [ ... m) becomes 49.
function defaultBackground(text) {
  return text.replace(/\x1b\[([0-9;]*)m/g, (sequence, parameters) => {
    const changed = parameters.split(';').map((p) => (p === '40' ? '49' : p));
    return `\x1b[${changed.join(';')}m`;
  });
}

const lines = fs.readFileSync(0, 'utf8').split('\n').filter((line) => line !== '');
const out = [lines[0]];
const events = lines.slice(1).map((line) => JSON.parse(line));
let pending = '';
events.forEach(([time, kind, data], i) => {
  if (kind !== 'o') {
    throw new Error(`event ${i + 1} is not output but '${kind}'`);
  }
  pending += data;
  if (i % every === 0 || i === events.length - 1) {
    out.push(JSON.stringify([time, 'o', defaultBackground(pending)]));
    pending = '';
  }
});
process.stdout.write(out.join('\n') + '\n');
