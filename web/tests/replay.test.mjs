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
  ballCentre,
  fitted,
  launchBrowser,
  openPage,
  readScreen,
  resizeWindow,
  serveSite,
  slider,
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

// The input of each pass, for a case given as records: those of the pass named.
function recordsOf(records) {
  return (pass) => ({ records: records.filter((record) => record[0] === pass).map((r) => r.slice(1)) });
}

// A desktop window, and one as tall and narrow as a phone held upright.
const kDesktopWindow = { width: 1280, height: 900 };
const kNarrowWindow = { width: 390, height: 844 };

// The input of each pass across two resizes of the window, found on the screen the pass showed:
// the Turbulence handle dragged to 0 first, then the Wind handle to its right end and the ball a
// few cells; the window made narrow; a drag that turns the view, and the Wind handle dragged back
// on the new screen; the window made wide again, and the ball dragged once more.
function acrossResizes() {
  const press = ([x, y]) => [x, y, 1];
  const release = ([x, y]) => [x, y, 0];
  const by = ([x, y], dx, dy) => [x + dx, y + dy];
  // Moves along a track's row with the button held, then its release: a slider's handle goes to
  // where the pointer was at the move before the last.
  const dragOn = (columns, row) => [
    ...columns.map((column) => press([column, row])),
    release([columns[columns.length - 1], row]),
  ];
  let from = null;
  return (pass, screen) => {
    const turbulence = slider(screen, "Turbulence");
    const wind = slider(screen, "Wind");
    switch (pass) {
      case 0:
        from = [turbulence.handle, turbulence.trackRow];
        return { records: [press(from)] };
      case 1:
        return { records: dragOn([turbulence.first - 2, turbulence.first - 3], from[1]) };
      case 3:
        from = [wind.handle, wind.trackRow];
        return { records: [press(from)] };
      case 4:
        return { records: dragOn([wind.last + 3, wind.last + 4], from[1]) };
      case 8:
      case 40:
        assert.equal(turbulence.value, 0, "the turbulence is off");
        from = ballCentre(screen);
        return { records: [press(from), press(by(from, 3, -1))] };
      case 9:
      case 41:
        return { records: [press(by(from, 6, -3)), release(by(from, 6, -3))] };
      case 15:
        return { window: kNarrowWindow };
      case 20:
        from = [screen.text[0].length - 10, 3];
        return { records: [press(from)] };
      case 21:
        return { records: [press(by(from, 8, 2)), release(by(from, 8, 2))] };
      case 25:
        from = [wind.handle, wind.trackRow];
        return { records: [press(from)] };
      case 26:
        return { records: dragOn([wind.first + 3, wind.first + 2], from[1]) };
      case 35:
        return { window: kDesktopWindow };
      default:
        return {};
    }
  };
}

// Turbulence turns each particle by the sine and cosine of a noise angle at every sub-step. The
// browser's sin and cos (musl's) differ from glibc's in the last bit for some arguments, and the
// cloth amplifies such a bit into a cell of its own some 50 passes into this input (the first cell
// that differed was in pass 60); with the turbulence off the two builds stay equal (measured for
// 600 passes). A case without a window runs in the one where the page's grid is 100 x 60.
const kCases = [
  { name: "with turbulence, for the first passes", plan: recordsOf(kDrags), passes: 48 },
  {
    name: "without turbulence, for many passes",
    plan: recordsOf([...kTurbulenceOff, ...kDrags]),
    passes: 300,
  },
  {
    name: "on a desktop window's grid, with turbulence, for the first passes",
    window: kDesktopWindow,
    plan: recordsOf(kDrags),
    passes: 48,
  },
  {
    name: "across resizes of the window, without turbulence",
    window: kDesktopWindow,
    plan: acrossResizes(),
    passes: 120,
  },
];

// The replay tool's dump: per pass a line "frame n", then the frame's rows of characters and as
// many rows of attribute bytes in hex.
function readDump(file) {
  const lines = fs.readFileSync(file, "utf8").split("\n");
  const frames = [];
  for (let i = 0; i < lines.length && lines[i] !== ""; ) {
    assert.equal(lines[i], `frame ${frames.length}`);
    let end = i + 1;
    while (end < lines.length && lines[end] !== "" && !lines[end].startsWith("frame ")) {
      ++end;
    }
    const rows = (end - i - 1) / 2;
    frames.push({
      text: lines.slice(i + 1, i + 1 + rows),
      attributes: lines.slice(i + 1 + rows, end),
    });
    i = end;
  }
  return frames;
}

// A mouse record as an xterm-like terminal reports it in SGR form: a press when the left button
// goes down, a release when it comes up, otherwise motion (32), with no button held (35) or the
// left one (32 + 0).
function sgrReport([x, y, buttons], held) {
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
  const size = (rows) => `${rows[0]?.length ?? 0} x ${rows.length}`;
  if (size(screen.text) !== size(frame.text)) {
    return `the page shows ${size(screen.text)} cells, the replay ${size(frame.text)}`;
  }
  for (let y = 0; y < frame.text.length; ++y) {
    for (let x = 0; x < frame.text[y].length; ++x) {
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

// Runs the page's passes one by one; after each, plan(pass, screen) gives the input that waits for
// the next pass: mouse records [column, row, buttons], and a window to resize the page to after
// them. Returns the screen after each pass and the replay tool's script of the same input.
async function runPage(page, passes, plan) {
  const screens = [];
  const script = [];
  let held = false;
  for (let pass = 0; pass < passes; ++pass) {
    // The pass runs, taking the input of the pass before it; the test reads the terminal once
    // xterm.js has parsed the pass's bytes.
    await page.evaluate(
      () =>
        new Promise((resolve, reject) => {
          if (!window.termflagPage.tick()) {
            reject(new Error("the run ended"));
          }
          window.termflagPage.term.write("", resolve);
        }),
    );
    const screen = await readScreen(page);
    screens.push(screen);
    const { records = [], window: resizeTo } = plan(pass, screen);
    if (records.length > 0 || resizeTo) {
      script.push(`@ ${pass}`);
    }
    let input = "";
    for (const record of records) {
      input += sgrReport(record, held);
      held = (record[2] & 1) !== 0;
      script.push(`mouse ${record.join(" ")}`);
    }
    await page.evaluate((input) => window.termflagPage.input(input), input);
    if (resizeTo) {
      const { columns, rows } = await resizeWindow(page, resizeTo.width, resizeTo.height);
      script.push(`resize ${columns} ${rows}`);
    }
  }
  return { screens, script: `${script.join("\n")}\n` };
}

for (const { name, window: startWindow, plan, passes } of kCases) {
  test(`the page shows the replay tool's frames for the same input, cell for cell, ${name}`, async () => {
    const context = await browser.newContext({ viewport: startWindow ?? window100x60 });
    const page = await openPage(context, `${server.url}?test`);
    const { columns, rows } = await fitted(page);
    if (!startWindow) {
      assert.deepEqual([columns, rows], [kColumns, kRows]);
    }
    const { screens, script } = await runPage(page, passes, plan);
    assert.deepEqual(page.errors, []);
    await context.close();

    const scriptFile = path.join(workDir, "input.script");
    const dump = path.join(workDir, "frames.txt");
    fs.writeFileSync(scriptFile, script);
    execFileSync(replayTool, ["--script", scriptFile, "--size", `${columns}x${rows}`, "--frames",
      String(passes), "--dump", "all", "--out", dump]);
    const frames = readDump(dump);
    assert.equal(frames.length, passes);
    for (let pass = 0; pass < passes; ++pass) {
      assert.equal(firstDifference(screens[pass], frames[pass]), null, `pass ${pass}`);
    }
  });
}
