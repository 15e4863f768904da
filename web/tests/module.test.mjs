// The WebAssembly module on its own, in Node.js: what its functions hand the page and take from it.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { test } from "node:test";

import { siteDir } from "./page_harness.mjs";

const require = createRequire(import.meta.url);
const kScreenModes = ["\x1b[?25l", "\x1b[?7l", "\x1b[?1002h", "\x1b[?1006h"];
// What a frame that repaints the whole terminal begins with, after the colours' reset.
const kEraseScreen = "\x1b[2J";

// Starts the program on a screen of the page's grid, columns x rows, or with none given (0 x 0)
// on the one it asks for.
async function startProgram(columns = 0, rows = 0) {
  const createTermflag = require(path.join(siteDir, "termflag.js"));
  // Node.js's fetch cannot load a file path: the module is handed its code.
  const program = await createTermflag({
    wasmBinary: fs.readFileSync(path.join(siteDir, "termflag.wasm")),
  });
  assert.equal(program._termflag_start(columns, rows), 0);
  return program;
}

function takeOutput(program) {
  const count = program._termflag_take_output();
  const start = program._termflag_output();
  return Buffer.from(program.HEAPU8.slice(start, start + count)).toString("latin1");
}

function feed(program, text) {
  const bytes = Buffer.from(text, "latin1");
  assert.ok(bytes.length <= program._termflag_inbox_room());
  program.HEAPU8.set(bytes, program._termflag_inbox());
  program._termflag_feed(bytes.length);
}

test("the screen modes go out once, at the start; each pass is one synchronized update", async () => {
  const program = await startProgram();
  assert.deepEqual([program._termflag_columns(), program._termflag_rows()], [100, 60]);
  const start = takeOutput(program);
  for (const mode of kScreenModes) {
    assert.ok(start.includes(mode), JSON.stringify(mode));
  }
  assert.ok(!start.includes("\x1b[?2026h"), "no frame before the first pass");
  for (let pass = 0; pass < 3; ++pass) {
    assert.equal(program._termflag_tick(), 0);
    const frame = takeOutput(program);
    assert.ok(frame.startsWith("\x1b[?2026h") && frame.endsWith("\x1b[?2026l"), JSON.stringify(frame));
    assert.ok(kScreenModes.every((mode) => !frame.includes(mode)));
  }
  assert.equal(takeOutput(program), "", "taken bytes are not handed over twice");
  assert.equal(program.UTF8ToString(program._termflag_report()), "");
});

test("the inbox holds at most 64 KiB, until the next pass takes it", async () => {
  const program = await startProgram();
  // The first pass runs before any input: it is the input after a pass that the next one reads.
  assert.equal(program._termflag_tick(), 0);
  const capacity = program._termflag_inbox_room();
  assert.equal(capacity, 64 * 1024);
  feed(program, "\x1b[<0;23;58M" + "x".repeat(capacity - 11));
  assert.equal(program._termflag_inbox_room(), 0);
  // A count beyond the room is cut to it.
  program._termflag_feed(10);
  assert.equal(program._termflag_inbox_room(), 0);
  assert.equal(program._termflag_tick(), 0);
  assert.equal(program._termflag_inbox_room(), capacity);
  assert.equal(program._termflag_tick(), 0);
});

test("the key q ends the run at the next pass, with a sentence saying so", async () => {
  const program = await startProgram();
  assert.equal(program._termflag_tick(), 0);
  feed(program, "xq");
  assert.equal(program._termflag_tick(), 1);
  assert.match(program.UTF8ToString(program._termflag_report()), /^termflag has ended: q was pressed/);
  assert.equal(program._termflag_tick(), 1, "an ended run stays ended");
});

test("the screen is the page's grid from the start, and a new grid is repainted whole at the next pass", async () => {
  const program = await startProgram(183, 61);
  assert.deepEqual([program._termflag_columns(), program._termflag_rows()], [183, 61]);
  for (let pass = 0; pass < 3; ++pass) {
    takeOutput(program);
    assert.equal(program._termflag_tick(), 0);
  }
  assert.ok(!takeOutput(program).includes(kEraseScreen), "a pass like the one before repaints less");
  // Back where it was before the next pass, the terminal has still lost what it showed.
  for (const [columns, rows] of [[90, 30], [80, 87], [183, 61]]) {
    program._termflag_resize(columns, rows);
    assert.deepEqual([program._termflag_columns(), program._termflag_rows()], [columns, rows]);
  }
  assert.equal(program._termflag_tick(), 0);
  assert.ok(takeOutput(program).includes(kEraseScreen), "the pass after a resize repaints all");
  assert.equal(program._termflag_tick(), 0);
  assert.ok(!takeOutput(program).includes(kEraseScreen));
});
