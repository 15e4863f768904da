// The page in Chromium, paced by its own timer: it starts and runs, it fits the window, and mouse
// and touch drags do what they do in a terminal.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, afterEach, before, beforeEach, describe, test } from "node:test";

import {
  artifactsDir,
  cellsOf,
  launchBrowser,
  mouseDrag,
  openPage,
  readScreen,
  serveSite,
  touchDrag,
  waitFor,
} from "./page_harness.mjs";

// Where the program draws what the tests look at (0-based cells).
const kWindCaptionRow = 56;
const kWindTrackRow = 57;
const kWindHandleColumn = 8;
const kWindTrackEnd = 22;
const kBallCentre = [50, 43];
// Neither on the ball nor on a slider.
const kOpenCell = [80, 20];
const kCounterRow = 57;
// The pole is drawn in 'o' cells, dark grey: bright black in the terminal's palette.
const kPoleForeground = 8;

// The ball's wire is '.' cells in dark red.
const kBallForeground = 1;

function poleCells(screen) {
  return cellsOf(screen, "o", kPoleForeground);
}

function ballCells(screen) {
  return cellsOf(screen, ".", kBallForeground);
}

const kDesktop = { viewport: { width: 1280, height: 900 } };
const kPhone = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

let server;
let browser;

before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

function frameNumber(screen) {
  const match = /Frame: (\d+)/.exec(screen.text[kCounterRow]);
  return match ? Number(match[1]) : undefined;
}

// Waits until the counter passes `frames` more than it shows now, and returns that screen.
async function waitForFrames(page, frames) {
  const first = await waitFor("the frame counter", async () => frameNumber(await readScreen(page)));
  return waitFor(
    `frame ${first + frames}`,
    () => readScreen(page),
    (screen) => frameNumber(screen) >= first + frames,
  );
}

// Where the whole terminal is, and the space the window has for it.
function terminalBox(page) {
  return page.evaluate(() => {
    const rect = window.termflagPage.term.element
      .querySelector(".xterm-screen")
      .getBoundingClientRect();
    return {
      left: rect.left,
      top: rect.top,
      right: rect.right,
      bottom: rect.bottom,
      windowWidth: document.documentElement.clientWidth,
      windowHeight: window.innerHeight,
    };
  });
}

describe("the page", () => {
  let context;
  afterEach(async () => {
    await context?.close();
  });

  test("shows the banner and a frame counter that counts up, with the whole grid in view", async () => {
    for (const options of [kDesktop, kPhone]) {
      context = await browser.newContext(options);
      const page = await openPage(context, server.url);
      // Long enough for the flag to fly, for the screenshot.
      const screen = await waitForFrames(page, 60);
      assert.equal(
        screen.text[0].trimEnd(),
        "3D Graphics and physics engine rendered to text console.",
      );
      const box = await terminalBox(page);
      assert.ok(box.left >= 0 && box.top >= 0, JSON.stringify(box));
      assert.ok(box.right <= box.windowWidth && box.bottom <= box.windowHeight, JSON.stringify(box));
      fs.mkdirSync(artifactsDir, { recursive: true });
      const name = options === kDesktop ? "page.png" : "page-phone.png";
      await page.screenshot({ path: path.join(artifactsDir, name) });
      assert.deepEqual(page.errors, []);
      await context.close();
    }
    context = null;
  });

  test("keeps running through a megabyte of typed input", async () => {
    context = await browser.newContext(kDesktop);
    const page = await openPage(context, server.url);
    await page.evaluate(() => {
      window.termflagPage.input("x".repeat(1 << 20));
      window.termflagPage.input("\x1b[<0;9;58M".repeat(1 << 16));
    });
    await waitForFrames(page, 40);
    assert.equal(await page.evaluate(() => window.termflagPage.running()), true);
    assert.deepEqual(page.errors, []);
  });
});

const kInputs = [
  { name: "mouse", options: kDesktop, drag: mouseDrag },
  { name: "touch", options: kPhone, drag: touchDrag },
];

for (const input of kInputs) {
  describe(`a ${input.name} drag`, () => {
    let context;
    let page;

    beforeEach(async () => {
      context = await browser.newContext(input.options);
      page = await openPage(context, server.url);
      await waitForFrames(page, 2);
    });

    afterEach(async () => {
      // Neither a scroll nor a zoom of the page came of it.
      const view = await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport.scale]);
      assert.deepEqual(view, [0, 0, 1]);
      assert.deepEqual(page.errors, []);
      await context.close();
    });

    test("of the Wind handle to the right end sets the wind to 100", async () => {
      const before = await readScreen(page);
      assert.match(before.text[kWindCaptionRow], /^ {2}Wind: \d+ /);
      assert.equal(before.text[kWindTrackRow][kWindHandleColumn], "H");
      // Past the end: the handle stops there.
      await input.drag(page, [kWindHandleColumn, kWindTrackRow], [kWindTrackEnd + 4, kWindTrackRow]);
      const after = await waitFor(
        "Wind: 100",
        () => readScreen(page),
        (screen) => screen.text[kWindCaptionRow].startsWith("  Wind: 100 "),
      );
      assert.equal(after.text[kWindTrackRow].indexOf("H"), kWindTrackEnd);
    });

    test("on the ball moves the pole by as many cells", async () => {
      // The pole stands on the ball's top; wait until the swinging cloth covers neither.
      const standing = (screen) => {
        const pole = poleCells(screen);
        const ball = ballCells(screen);
        return {
          columns: [...new Set(pole.map(([x]) => x))],
          foot: Math.max(...pole.map(([, y]) => y)),
          ballTop: Math.min(...ball.map(([, y]) => y)),
        };
      };
      const before = await waitFor(
        "the pole upright on the ball",
        async () => standing(await readScreen(page)),
        (pole) => pole.columns.length === 1 && pole.foot === pole.ballTop,
      );
      const [dx, dy] = [9, -4];
      await input.drag(page, kBallCentre, [kBallCentre[0] + dx, kBallCentre[1] + dy]);
      const moved = {
        columns: [before.columns[0] + dx],
        foot: before.foot + dy,
        ballTop: before.ballTop + dy,
      };
      await waitFor(
        `the pole at ${JSON.stringify(moved)}, from ${JSON.stringify(before)}`,
        async () => standing(await readScreen(page)),
        (pole) => JSON.stringify(pole) === JSON.stringify(moved),
      );
    });

    test("elsewhere turns the view", async () => {
      await input.drag(page, kOpenCell, [kOpenCell[0] + 10, kOpenCell[1]]);
      // Turned about the axis that points at the viewer, the pole leans across several columns.
      await waitFor(
        "the pole to lean",
        async () => poleCells(await readScreen(page)),
        (pole) => new Set(pole.map(([column]) => column)).size >= 5,
      );
    });
  });
}
