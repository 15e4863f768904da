// The page in Chromium, paced by its own timer: it starts and runs, it fits the window, and mouse
// and touch drags and the keys do what they do in a terminal.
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

// The pole as the screen shows it: the columns of its cells, its top and its foot's rows, and the
// ball's top row, which the pole stands on.
function poleStanding(screen) {
  const pole = poleCells(screen);
  const ball = ballCells(screen);
  return {
    columns: [...new Set(pole.map(([x]) => x))],
    top: Math.min(...pole.map(([, y]) => y)),
    foot: Math.max(...pole.map(([, y]) => y)),
    ballTop: Math.min(...ball.map(([, y]) => y)),
  };
}

// Where the scene is scaled, its points land on cells rounded: the foot may stand a row off the
// ball's top, and a move may come out a cell more or less.
function near(a, b) {
  return Math.abs(a - b) <= 1;
}

function upright(pole) {
  return pole.columns.length === 1 && near(pole.foot, pole.ballTop);
}

// The pole stands on the ball's top; waits until the swinging cloth covers neither.
function waitForUprightPole(page) {
  return waitFor(
    "the pole upright on the ball",
    async () => poleStanding(await readScreen(page)),
    upright,
  );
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
      const before = await waitForUprightPole(page);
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
        async () => poleStanding(await readScreen(page)),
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

// The sliders' captions top to bottom, the order in which Tab visits them.
const kCaptionsTopDown = [...kCaptions].reverse();

// How far a key moves the ball, in cells: as far as a drag of that many cells on it would.
const kKeyDragCells = 3;

// The captions drawn black on bright white: the focused slider's, or none.
function focusedCaptions(screen) {
  return kCaptions.filter((caption) => {
    const place = slider(screen, caption);
    return (
      place !== undefined &&
      screen.foreground[place.captionRow][place.captionColumn] === 0 &&
      screen.background[place.captionRow][place.captionColumn] === 15
    );
  });
}

function sliderValues(screen) {
  return kCaptions.map((caption) => slider(screen, caption)?.value);
}

// The mark below the frame counter.
function showsPaused(screen) {
  const row = screen.text.findIndex((text) => /Frame: \d+/.test(text));
  return row >= 0 && screen.text[row + 1]?.startsWith("paused", screen.text[row].indexOf("Frame:"));
}

// The help's box: its first line of keys inside the left border, and the top border above it.
function showsHelp(screen) {
  return screen.text.some((text, row) => {
    const column = text.indexOf("| Tab, Shift+Tab");
    return column >= 0 && row > 0 && screen.text[row - 1].startsWith("+-", column);
  });
}

function passesRun(page) {
  return page.evaluate(() => window.termflagPage.stats.ticks);
}

// Presses a key on the page (which has given its terminal the keyboard) and waits until the screen
// shows what it did; returns that screen.
async function pressUntil(page, key, what, shown) {
  await page.keyboard.press(key);
  return waitFor(`${key}: ${what}`, () => readScreen(page), shown);
}

// Presses a key and waits until the focus is on the slider with that caption, or on none.
function pressUntilFocus(page, key, caption) {
  const expected = caption === undefined ? "" : caption;
  return pressUntil(page, key, `focus on ${expected || "none"}`, (screen) =>
    focusedCaptions(screen).join() === expected);
}

// Presses keys one after another, then waits until the pole stands as accept takes it.
async function pressUntilPole(page, keys, what, accept) {
  for (const key of keys) {
    await page.keyboard.press(key);
  }
  return waitFor(
    `${keys.join(" ")}: ${what}`,
    async () => poleStanding(await readScreen(page)),
    accept,
  );
}

describe("the keys, pressed on the page", () => {
  let context;
  let page;

  beforeEach(async () => {
    context = await browser.newContext(kDesktop);
    page = await openPage(context, server.url);
    await waitFor(
      "every slider in view",
      () => readScreen(page),
      (screen) => kCaptions.every((caption) => slider(screen, caption)),
    );
    await page.evaluate(() => {
      window.keysPressed = [];
      window.addEventListener("keydown", (event) => window.keysPressed.push(event), true);
    });
  });

  afterEach(async () => {
    // Every key was the terminal's alone, and the keyboard is still the terminal's. A character
    // is typed into the terminal's hidden text area, which is all the browser does with it; of
    // any other key the browser's own use (F1's help, Ctrl+L's address bar, Tab's next element,
    // Home's scroll) is cancelled.
    const view = await page.evaluate(() => ({
      browserKept: window.keysPressed
        .filter((event) => (event.key.length > 1 || event.ctrlKey) &&
          !["Shift", "Control"].includes(event.key) && !event.defaultPrevented)
        .map((event) => event.key),
      scroll: [window.scrollX, window.scrollY],
      terminalFocused: document.activeElement === window.termflagPage.term.textarea,
    }));
    assert.deepEqual(view, { browserKept: [], scroll: [0, 0], terminalFocused: true });
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("Tab and Shift+Tab take the focus through the sliders top to bottom and back to none; Esc leaves it", async () => {
    for (const caption of [...kCaptionsTopDown, undefined]) {
      await pressUntilFocus(page, "Tab", caption);
    }
    for (const caption of [...kCaptions, undefined]) {
      await pressUntilFocus(page, "Shift+Tab", caption);
    }
    await pressUntilFocus(page, "Tab", "Turbulence");
    await pressUntilFocus(page, "Escape", undefined);
  });

  test("Home, End, Left, Right, h and l move the focused handle; without a focus Left and Right turn the view", async () => {
    await pressUntilFocus(page, "Tab", "Turbulence");
    const turbulence = (screen) => slider(screen, "Turbulence");
    const atEnd = turbulence(
      await pressUntil(page, "End", "Turbulence: 20", (screen) => turbulence(screen)?.value === 20));
    assert.equal(atEnd.handle, atEnd.last, JSON.stringify(atEnd));
    const atStart = turbulence(
      await pressUntil(page, "Home", "Turbulence: 0", (screen) => turbulence(screen)?.value === 0));
    assert.equal(atStart.handle, atStart.first, JSON.stringify(atStart));
    // A cell at a time, either way.
    for (const [key, cells] of [["ArrowRight", 1], ["l", 2], ["ArrowLeft", 1], ["h", 0]]) {
      await pressUntil(page, key, `the handle ${cells} cells from the left end`, (screen) =>
        turbulence(screen)?.handle === atStart.first + cells);
    }

    await pressUntilFocus(page, "Escape", undefined);
    const values = sliderValues(await readScreen(page));
    const start = await waitForUprightPole(page);
    // Turned about the axis that points at the viewer, the pole leans across columns; turned as
    // far back, it stands upright again.
    await pressUntilPole(page, ["ArrowLeft", "ArrowLeft"], "the pole leaning", (pole) =>
      pole.columns.length >= 3);
    await pressUntilPole(page, ["ArrowRight", "ArrowRight"], "the pole upright", (pole) =>
      upright(pole) && near(pole.columns[0], start.columns[0]));
    assert.deepEqual(sliderValues(await readScreen(page)), values);
  });

  test("Up and Down turn the view about the horizontal axis", async () => {
    await waitForUprightPole(page);
    // The scene turns about the ball's centre: tipped towards the viewer or away, the pole's foot
    // is drawn lower than the ball's outline's top. Turned as far back, it stands on it again.
    await pressUntilPole(page, ["ArrowUp", "ArrowUp", "ArrowUp"], "the pole tipped", (pole) =>
      pole.columns.length === 1 && pole.foot >= pole.ballTop + 3);
    await pressUntilPole(page, ["ArrowDown", "ArrowDown", "ArrowDown"], "the pole upright",
      upright);
  });

  test("Shift+arrows and w, a, s and d move the ball, and the pole on it, a few cells", async () => {
    const d = kKeyDragCells;
    const moves = [
      ["Shift+ArrowRight", d, 0], ["Shift+ArrowUp", 0, -d], ["Shift+ArrowLeft", -d, 0],
      ["Shift+ArrowDown", 0, d], ["d", d, 0], ["w", 0, -d], ["a", -d, 0], ["s", 0, d],
    ];
    let pole = await waitForUprightPole(page);
    for (const [key, dx, dy] of moves) {
      const column = pole.columns[0] + dx;
      const foot = pole.foot + dy;
      pole = await pressUntilPole(page, [key], `the pole at column ${column}, foot ${foot}`,
        (shown) => upright(shown) && near(shown.columns[0], column) && near(shown.foot, foot));
    }
  });

  test("Space pauses the cloth: the counter stops, marked paused, while the view still turns; Space again and it counts on", async () => {
    const held = frameNumber(await pressUntil(page, "Space", "the paused mark", showsPaused));
    const passes = await passesRun(page);
    await pressUntilPole(page, ["ArrowLeft", "ArrowLeft"], "the pole leaning", (pole) =>
      pole.columns.length >= 3);
    await waitFor("ten passes more", () => passesRun(page), (ticks) => ticks >= passes + 10);
    const paused = await readScreen(page);
    assert.equal(frameNumber(paused), held);
    assert.ok(showsPaused(paused), paused.text.join("\n"));
    await pressUntil(page, "Space", `the counter past ${held}, unmarked`, (screen) =>
      frameNumber(screen) > held && !showsPaused(screen));
  });

  test("? and F1 show the help over the picture; ?, F1 and Esc hide it", async () => {
    for (const [show, hide] of [["?", "?"], ["F1", "F1"], ["?", "Escape"], ["F1", "?"]]) {
      await pressUntil(page, show, "the help", showsHelp);
      await pressUntil(page, hide, "no help", (screen) => !showsHelp(screen));
    }
  });

  test("Ctrl+L repaints the whole screen after something else wrote over it", async () => {
    const banner = (await readScreen(page)).text[0];
    await page.evaluate(() => window.termflagPage.term.write("\x1b[0m\x1b[2J\x1b[Hwritten over"));
    // Only cells that change are drawn again, so the banner stays written over.
    const passes = await passesRun(page);
    await waitFor("ten passes more", () => passesRun(page), (ticks) => ticks >= passes + 10);
    assert.ok((await readScreen(page)).text[0].startsWith("written over"));
    await pressUntil(page, "Control+l", "the whole screen again", (screen) =>
      screen.text[0] === banner && kCaptions.every((caption) => slider(screen, caption)));
  });

  test("r puts the sliders, the ball and the view back as they started, with no focus", async () => {
    const start = sliderValues(await readScreen(page));
    const startPole = await waitForUprightPole(page);
    await pressUntilPole(page, ["Shift+ArrowRight", "Shift+ArrowRight", "ArrowLeft", "ArrowLeft"],
      "the pole moved and leaning", (pole) => pole.columns.length >= 3);
    await pressUntilFocus(page, "Tab", "Turbulence");
    await pressUntil(page, "End", "Turbulence: 20", (screen) =>
      slider(screen, "Turbulence")?.value === 20);
    await page.keyboard.press("r");
    await waitFor(
      `the sliders at ${start}, no focus, the pole upright at column ${startPole.columns[0]}`,
      async () => {
        const screen = await readScreen(page);
        return {
          values: sliderValues(screen),
          focused: focusedCaptions(screen),
          pole: poleStanding(screen),
        };
      },
      ({ values, focused, pole }) =>
        values.join() === start.join() &&
        focused.length === 0 &&
        upright(pole) &&
        pole.columns[0] === startPole.columns[0],
    );
  });

  test("q ends the run, and the page says so", async () => {
    await page.keyboard.press("q");
    await waitFor("the run to end", () => page.evaluate(() => window.termflagPage.running()),
      (running) => running === false);
    const report = page.locator("#report");
    assert.ok(await report.isVisible());
    assert.match(await report.textContent(), /^termflag has ended: q was pressed/);
  });
});
