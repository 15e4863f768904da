// Measures the page in headless Chromium: its frame rate over 20 s, the bytes a frame sends to
// xterm.js, the size of what a visitor downloads, and the time from a mouse press to the changed
// cell in the terminal's buffer and on screen. Prints a table; asserts nothing.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import {
  cellCentre,
  launchBrowser,
  openPage,
  readScreen,
  serveSite,
  siteDir,
  slider,
} from "../tests/page_harness.mjs";

const kRateSeconds = 20;
const kLatencyTrials = 40;
// The two handle positions the latency trials press on, counted from the Wind track's first: a
// press on the track moves the handle there at once.
const kTrackSteps = [2, 17];

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function printSizes() {
  console.log("file                 raw bytes   gzipped");
  for (const name of ["termflag.js", "termflag.wasm", "page.js", "index.html", "page.css",
    "xterm/xterm.js", "xterm/xterm.css"]) {
    const data = fs.readFileSync(path.join(siteDir, name));
    const gzipped = zlib.gzipSync(data, { level: 9 }).length;
    console.log(`${name.padEnd(20)} ${String(data.length).padStart(9)} ${String(gzipped).padStart(9)}`);
  }
}

async function measureRate(page) {
  const start = await page.evaluate(() => {
    const stats = window.termflagPage.stats;
    Object.assign(stats, { ticks: 0, frames: 0, bytes: 0, maxBytes: 0, renders: 0 });
    return performance.now();
  });
  await sleep(kRateSeconds * 1000);
  const { stats, end } = await page.evaluate(() => ({
    stats: { ...window.termflagPage.stats },
    end: performance.now(),
  }));
  const seconds = (end - start) / 1000;
  console.log(`over ${seconds.toFixed(2)} s: ${(stats.ticks / seconds).toFixed(2)} passes/s, ` +
    `${(stats.frames / seconds).toFixed(2)} frames sent/s, ` +
    `${(stats.renders / seconds).toFixed(2)} xterm.js renders/s`);
  console.log(`bytes a frame sent to xterm.js: mean ${(stats.bytes / stats.frames).toFixed(1)}, ` +
    `max ${stats.maxBytes} (the first, full frame is not in this window)`);
}

// One trial: a press on the track; the time from the press event to the first parse that leaves
// the handle at the pressed column in term.buffer, and to the first render after it.
async function measureLatency(page) {
  const wind = slider(await readScreen(page), "Wind");
  const trackRow = wind.trackRow;
  const trackColumns = kTrackSteps.map((step) => wind.first + step);
  await page.evaluate(([row]) => {
    const term = window.termflagPage.term;
    const probe = { column: -1, pressed: 0, inBuffer: 0, onScreen: 0 };
    window.latencyProbe = probe;
    const handleAt = () => term.buffer.active.getLine(row).translateToString().indexOf("H");
    document.addEventListener("mousedown", (event) => {
      probe.pressed = event.timeStamp;
    }, { capture: true });
    term.onWriteParsed(() => {
      if (probe.inBuffer === 0 && probe.pressed > 0 && handleAt() === probe.column) {
        probe.inBuffer = performance.now();
      }
    });
    term.onRender(() => {
      if (probe.onScreen === 0 && probe.inBuffer > 0) {
        probe.onScreen = performance.now();
      }
    });
  }, [trackRow]);
  const inBuffer = [];
  const onScreen = [];
  for (let trial = 0; trial < kLatencyTrials; ++trial) {
    const column = trackColumns[trial % 2];
    const point = await cellCentre(page, column, trackRow);
    await page.evaluate((column) => {
      Object.assign(window.latencyProbe, { column, pressed: 0, inBuffer: 0, onScreen: 0 });
    }, column);
    await page.mouse.move(point.x, point.y);
    await page.mouse.down();
    await page.waitForFunction(() => window.latencyProbe.onScreen > 0);
    await page.mouse.up();
    const probe = await page.evaluate(() => window.latencyProbe);
    inBuffer.push(probe.inBuffer - probe.pressed);
    onScreen.push(probe.onScreen - probe.pressed);
  }
  const line = (name, values) =>
    console.log(`${name}: min ${Math.min(...values).toFixed(1)} ms, median ` +
      `${median(values).toFixed(1)} ms, max ${Math.max(...values).toFixed(1)} ms`);
  console.log(`mouse press to changed cell, ${kLatencyTrials} trials:`);
  line("  in term.buffer", inBuffer);
  line("  rendered      ", onScreen);
}

const server = await serveSite();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await openPage(context, server.url);
  const grid = await page.evaluate(() => [window.termflagPage.term.cols, window.termflagPage.term.rows]);
  console.log(`Chromium ${browser.version()}, ${siteDir}; a window of 1280 x 900, a grid of ` +
    `${grid[0]} x ${grid[1]}`);
  printSizes();
  await measureRate(page);
  await measureLatency(page);
} finally {
  await browser.close();
  await server.close();
}
