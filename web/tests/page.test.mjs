// The page in Chromium, paced by its own timer: it starts and runs, it fits the window, and mouse
// and touch drags do what they do in a terminal.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, afterEach, before, beforeEach, describe, test } from "node:test";

import {
  artifactsDir,
  ballCells,
  ballCentre,
  cellSize,
  cellsOf,
  fitted,
  launchBrowser,
  mouseDrag,
  openPage,
  readScreen,
  resizeWindow,
  serveSite,
  slider,
  touchDrag,
  waitFor,
} from "./page_harness.mjs";

// The pole is drawn in 'o' cells, dark grey: bright black in the terminal's palette.
const kPoleForeground = 8;

const kCaptions = ["Wind", "Gravity", "Spring Constant", "Drag", "Turbulence"];

// The font size the page keeps where the window has room for the smallest grid, and that grid.
const kFontSize = 12;
const kSmallestGrid = { columns: 80, rows: 24 };

function poleCells(screen) {
  return cellsOf(screen, "o", kPoleForeground);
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
  for (const text of screen.text) {
    const match = /Frame: (\d+)/.exec(text);
    if (match) {
      return Number(match[1]);
    }
  }
  return undefined;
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

  test("picks its grid from the window at a legible font, the same for a window however it got there", async () => {
    context = await browser.newContext(kPhone);
    const page = await openPage(context, server.url);
    // Upright, on its side, a window too small for anything, desktop windows, and back again.
    const windows = [
      [390, 844], [844, 390], [200, 150], [1280, 900], [1920, 1000], [390, 844], [1280, 900],
      [844, 390],
    ];
    const first = new Map();
    for (const [width, height] of windows) {
      const { fontSize, columns, rows } = await resizeWindow(page, width, height);
      const name = `${width} x ${height}`;
      const picked = { fontSize, columns, rows };
      if (first.has(name)) {
        assert.deepEqual(picked, first.get(name), `${name} again`);
      }
      first.set(name, picked);
      assert.ok(columns >= kSmallestGrid.columns && rows >= kSmallestGrid.rows, JSON.stringify(picked));
      assert.ok(fontSize <= kFontSize, JSON.stringify(picked));
      // As many cells as there is room for: inside the window, with less than a cell and the
      // page's margins (a few pixels) free beside and below the terminal.
      const box = await terminalBox(page);
      const cell = await cellSize(page);
      const kMargins = 8;
      assert.ok(box.left >= 0 && box.right <= box.windowWidth && box.bottom <= box.windowHeight,
        `${name}: ${JSON.stringify(box)}`);
      assert.ok(box.windowWidth - (box.right - box.left) < cell.width + kMargins,
        `${name}: ${JSON.stringify({ box, cell })}`);
      assert.ok(box.windowHeight - box.bottom < cell.height + kMargins,
        `${name}: ${JSON.stringify({ box, cell })}`);
      // The program lays its screen out for the new grid: every caption and the counter in view.
      await waitFor(
        `the controls laid out for ${name}`,
        async () => {
          const screen = await readScreen(page);
          return kCaptions.every((caption) => slider(screen, caption)) && frameNumber(screen) >= 0;
        },
        (laidOut) => laidOut,
      );
      // The smallest grid's 80 columns across a phone held upright leave its rows 9 pixels tall.
      if (width === 390) {
        assert.ok(cell.height >= 9, `${name}: cells ${JSON.stringify(cell)}`);
      }
    }
    assert.deepEqual(first.get("1280 x 900").fontSize, kFontSize);
    assert.deepEqual(page.errors, []);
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

// The phone turned on its side once the page runs: the grid the page then picks, 24 rows or a
// few more, is where the controls are closest together.
const kInputs = [
  { name: "mouse", options: kDesktop, drag: mouseDrag },
  { name: "touch", options: kPhone, drag: touchDrag },
  { name: "touch on a phone turned on its side", options: kPhone, turnedTo: [844, 390], drag: touchDrag },
];

for (const input of kInputs) {
  describe(`a ${input.name} drag`, () => {
    let context;
    let page;

    beforeEach(async () => {
      context = await browser.newContext(input.options);
      page = await openPage(context, server.url);
      if (input.turnedTo) {
        await resizeWindow(page, ...input.turnedTo);
      }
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
      const before = slider(await readScreen(page), "Wind");
      assert.ok(before && before.handle >= before.first, JSON.stringify(before));
      // Past the end: the handle stops there.
      await input.drag(page, [before.handle, before.trackRow], [before.last + 4, before.trackRow]);
      const after = await waitFor(
        "Wind: 100",
        async () => slider(await readScreen(page), "Wind"),
        (slider) => slider?.value === 100,
      );
      assert.equal(after.handle, after.last);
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
      // Where the scene is scaled, its points land on cells rounded: the foot may stand a row off
      // the ball's top, and a move may come out a cell more or less.
      const near = (a, b) => Math.abs(a - b) <= 1;
      const before = await waitFor(
        "the pole upright on the ball",
        async () => standing(await readScreen(page)),
        (pole) => pole.columns.length === 1 && near(pole.foot, pole.ballTop),
      );
      const [dx, dy] = [9, -4];
      const centre = ballCentre(await readScreen(page));
      await input.drag(page, centre, [centre[0] + dx, centre[1] + dy]);
      const moved = {
        columns: [before.columns[0] + dx],
        foot: before.foot + dy,
        ballTop: before.ballTop + dy,
      };
      await waitFor(
        `the pole at ${JSON.stringify(moved)}, from ${JSON.stringify(before)}`,
        async () => standing(await readScreen(page)),
        (pole) =>
          pole.columns.length === 1 &&
          near(pole.columns[0], moved.columns[0]) &&
          near(pole.foot, moved.foot) &&
          near(pole.ballTop, moved.ballTop),
      );
    });

    test("elsewhere turns the view", async () => {
      // Right of the scene, clear of the ball and of the sliders.
      const { columns } = await fitted(page);
      const open = [columns - 15, 20];
      await input.drag(page, open, [open[0] + 10, open[1]]);
      // Turned about the axis that points at the viewer, the pole leans across several columns.
      await waitFor(
        "the pole to lean",
        async () => poleCells(await readScreen(page)),
        (pole) => new Set(pole.map(([column]) => column)).size >= 5,
      );
    });
  });
}
