// The page shows the frames the Linux build's replay tool makes from the same input, cell for
// cell. The page runs in its test mode: the test feeds each pass's input and then runs the pass.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import {
  fitted,
  launchBrowser,
  openPage,
  readScreen,
  serveSite,
  windowForGrid,
} from "./page_harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const replayTool = process.env.TERMFLAG_REPLAY ?? path.join(here, "../../build/termflag-replay");

const kColumns = 100;
const kRows = 60;

// [pass, column, row, buttons]: a drag of the Wind handle, a move without a button, a drag of the
// ball, a drag that turns the view and one of the Gravity handle, each record waiting for the
// pass named.
const kDrags = [
  [3, 8, 57, 1],
  [4, 12, 57, 1],
  [5, 18, 57, 1],
  [6, 18, 57, 0],
  [8, 30, 30, 0],
  [10, 50, 43, 1],
  [11, 53, 41, 1],
  [11, 56, 40, 1],
  [12, 56, 40, 0],
  [20, 80, 20, 1],
  [21, 84, 22, 1],
  [22, 88, 25, 1],
  [23, 88, 25, 0],
  [40, 8, 54, 1],
  [41, 16, 54, 1],
  [41, 17, 54, 1],
  [42, 17, 54, 0],
];

// The Turbulence handle dragged to 0 first.
const kTurbulenceOff = [
  [1, 10, 45, 1],
  [2, 1, 45, 1],
  [2, 0, 45, 1],
  [2, 0, 45, 0],
];

// Turbulence turns each particle by the sine and cosine of a noise angle at every sub-step. The
// browser's sin and cos (musl's) differ from glibc's in the last bit for some arguments, and the
// cloth amplifies such a bit into a cell of its own some 50 passes into this input (the first cell
// that differed was in pass 60); with the turbulence off the two builds stay equal (measured for
// 600 passes).
const kCases = [
  { name: "with turbulence, for the first passes", records: kDrags, passes: 48 },
  { name: "without turbulence, for many passes", records: [...kTurbulenceOff, ...kDrags], passes: 300 },
];

function writeScript(file, records) {
  const lines = records.map(([pass, x, y, buttons]) => `@ ${pass}\nmouse ${x} ${y} ${buttons}`);
  fs.writeFileSync(file, `${lines.join("\n")}\n`);
}

// The replay tool's dump: per pass 60 rows of characters and 60 rows of attribute bytes in hex.
function readDump(file) {
  const lines = fs.readFileSync(file, "utf8").split("\n");
  const frames = [];
  for (let i = 0; i + 2 * kRows < lines.length; i += 1 + 2 * kRows) {
    assert.equal(lines[i], `frame ${frames.length}`);
    frames.push({
      text: lines.slice(i + 1, i + 1 + kRows),
      attributes: lines.slice(i + 1 + kRows, i + 1 + 2 * kRows),
    });
  }
  return frames;
}

// A mouse record as an xterm-like terminal reports it in SGR form: a press when the left button
// goes down, a release when it comes up, otherwise motion (32), with no button held (35) or the
// left one (32 + 0).
function sgrReport([, x, y, buttons], held) {
  const left = (buttons & 1) !== 0;
  const position = `${x + 1};${y + 1}`;
  if (left && !held) return `\x1b[<0;${position}M`;
  if (!left && held) return `\x1b[<0;${position}m`;
  return `\x1b[<${left ? 32 : 35};${position}M`;
}

// A console colour (bits blue 1, green 2, red 4, intensity 8) from a palette index in ANSI order
// (red 1, blue 4).
function consoleColour(palette) {
  return (palette & 0b1010) | ((palette & 1) << 2) | ((palette & 4) >> 2);
}

// The first cell where the screen differs from the dumped frame. A blank shows only its
// background, so its foreground is not compared.
function firstDifference(screen, frame) {
  for (let y = 0; y < kRows; ++y) {
    for (let x = 0; x < kColumns; ++x) {
      const code = screen.text[y].charCodeAt(x);
      const shown = code >= 32 && code <= 126 ? screen.text[y][x] : "?";
      const attribute = parseInt(frame.attributes[y].substr(2 * x, 2), 16);
      const foreground = screen.foreground[y][x];
      const background = screen.background[y][x];
      const colours =
        background >= 0 &&
        consoleColour(background) === attribute >> 4 &&
        (shown === " " || (foreground >= 0 && consoleColour(foreground) === (attribute & 15)));
      if (shown !== frame.text[y][x] || !colours) {
        return `cell (${x}, ${y}): shows '${shown}' in ${foreground}/${background}, ` +
          `the replay '${frame.text[y][x]}' in attribute ${attribute.toString(16)}`;
      }
    }
  }
  return null;
}

let server;
let browser;
let workDir;
// A window in which the page's grid is the replay tool's 100 x 60: where it is depends on the
// font's cells.
let window100x60;

before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), "termflag-web-"));
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  window100x60 = await windowForGrid(await openPage(context, `${server.url}?test`), kColumns, kRows);
  await context.close();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

for (const { name, records, passes } of kCases) {
  test(`the page shows the replay tool's frames for the same input, cell for cell, ${name}`, async () => {
    const script = path.join(workDir, "input.script");
    const dump = path.join(workDir, "frames.txt");
    writeScript(script, records);
    execFileSync(replayTool, ["--script", script, "--frames", String(passes), "--dump", "all",
      "--out", dump]);
    const frames = readDump(dump);
    assert.equal(frames.length, passes);

    const context = await browser.newContext({ viewport: window100x60 });
    const page = await openPage(context, `${server.url}?test`);
    const { columns, rows } = await fitted(page);
    assert.deepEqual([columns, rows], [kColumns, kRows]);
    let held = false;
    let next = 0;
    for (let pass = 0; pass < passes; ++pass) {
      let input = "";
      for (; next < records.length && records[next][0] === pass; ++next) {
        input += sgrReport(records[next], held);
        held = (records[next][3] & 1) !== 0;
      }
      // The pass runs, taking the input of the pass before it; then its own input waits for the
      // next pass, and the test reads the terminal once xterm.js has parsed the pass's bytes.
      await page.evaluate(
        (input) =>
          new Promise((resolve, reject) => {
            if (!window.termflagPage.tick()) {
              reject(new Error("the run ended"));
            }
            window.termflagPage.input(input);
            window.termflagPage.term.write("", resolve);
          }),
        input,
      );
      const difference = firstDifference(await readScreen(page), frames[pass]);
      assert.equal(difference, null, `pass ${pass}`);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}
