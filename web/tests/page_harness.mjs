// What the page's tests share: the built site served on loopback, Debian's Chromium driven by
// playwright-core, the terminal's cells read back, and drags by mouse and by touch in cells.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));

export const siteDir = path.resolve(process.env.TERMFLAG_SITE ?? path.join(here, "../../build-web/site"));
export const artifactsDir = path.resolve(
  process.env.TERMFLAG_ARTIFACTS ?? path.join(here, "../../build-web/test-artifacts"));

// How long a test waits for what it checks before it fails.
export const kDeadlineMilliseconds = 15000;

// A browser with nothing of its own to fetch: this machine's network is closed, and a test must
// not depend on one.
const kChromiumFlags = [
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

const kContentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
};

// The Chromium to drive: TERMFLAG_CHROMIUM, or chromium on PATH.
export function findChromium() {
  if (process.env.TERMFLAG_CHROMIUM) {
    return process.env.TERMFLAG_CHROMIUM;
  }
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no Chromium found: install Debian's chromium, or set TERMFLAG_CHROMIUM");
}

// Chromium will not start as root with its sandbox, so only then does it go without.
export function launchBrowser() {
  const isRoot = process.getuid?.() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    chromiumSandbox: !isRoot,
    args: kChromiumFlags,
  });
}

// Serves the site's files, and nothing outside it, on a free loopback port.
export async function serveSite() {
  if (!fs.existsSync(path.join(siteDir, "index.html"))) {
    throw new Error(`no site at ${siteDir}: run make web`);
  }
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (name.endsWith("/")) {
      name += "index.html";
    }
    const file = path.join(siteDir, path.normalize(name));
    if (!file.startsWith(siteDir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = kContentTypes[path.extname(file)] ?? "application/octet-stream";
      response.writeHead(200, { "content-type": type }).end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Opens the page and waits until its program runs. Anything the page throws fails the test.
export async function openPage(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  page.errors = errors;
  await page.goto(url);
  await page.waitForFunction(() => window.termflagPage?.running(), null, {
    timeout: kDeadlineMilliseconds,
  });
  return page;
}

// What the page last picked for its window: the window's size, the font size and the grid.
export function fitted(page) {
  return page.evaluate(() => ({ ...window.termflagPage.fitted }));
}

// Gives the page a window of that size, and returns the font and grid it picked for it.
export async function resizeWindow(page, width, height) {
  await page.setViewportSize({ width, height });
  return waitFor(
    `the grid for a window of ${width} x ${height}`,
    () => fitted(page),
    (fit) => fit.windowWidth === width && fit.windowHeight === height,
  );
}

// The size of a cell, in CSS pixels, as the page shows it now.
export function cellSize(page) {
  return page.evaluate(() => {
    const term = window.termflagPage.term;
    const rect = term.element.querySelector(".xterm-screen").getBoundingClientRect();
    return { width: rect.width / term.cols, height: rect.height / term.rows };
  });
}

// The window in which the page picks a grid of columns x rows, found on an open page by adding
// the cells missing or removing those too many; the caption's height, which changes with the
// window's width, makes it take a few rounds. The page is left at that window.
export async function windowForGrid(page, columns, rows) {
  let size = page.viewportSize();
  let fit = await resizeWindow(page, size.width, size.height);
  for (let round = 0; round < 8; ++round) {
    if (fit.columns === columns && fit.rows === rows) {
      return size;
    }
    const cell = await cellSize(page);
    size = {
      width: Math.round(size.width + (columns - fit.columns + 0.5) * cell.width),
      height: Math.round(size.height + (rows - fit.rows + 0.5) * cell.height),
    };
    fit = await resizeWindow(page, size.width, size.height);
  }
  throw new Error(`no window found for a grid of ${columns} x ${rows}: ${JSON.stringify(fit)}`);
}

// Reads a value until accept takes it, and returns it; past the deadline, fails with the last one
// read.
export async function waitFor(what, read, accept = (value) => value !== undefined) {
  const deadline = Date.now() + kDeadlineMilliseconds;
  let last;
  for (;;) {
    last = await read();
    if (accept(last)) {
      return last;
    }
    if (Date.now() > deadline) {
      const shown = JSON.stringify(last) ?? String(last);
      throw new Error(`timed out waiting for ${what}; last read: ${shown.slice(0, 2000)}`);
    }
    await new Promise((resolve) => setImmediate(resolve));
  }
}

// The terminal's cells as xterm.js holds them: rows of characters, and per cell the palette
// colours (-1 where a colour is the terminal's default).
export function readScreen(page) {
  return page.evaluate(() => {
    const term = window.termflagPage.term;
    const buffer = term.buffer.active;
    const screen = { text: [], foreground: [], background: [] };
    const cell = buffer.getNullCell();
    for (let y = 0; y < term.rows; ++y) {
      const line = buffer.getLine(y);
      let text = "";
      const foreground = [];
      const background = [];
      for (let x = 0; x < term.cols; ++x) {
        line.getCell(x, cell);
        text += cell.getChars() || " ";
        foreground.push(cell.isFgPalette() ? cell.getFgColor() : -1);
        background.push(cell.isBgPalette() ? cell.getBgColor() : -1);
      }
      screen.text.push(text);
      screen.foreground.push(foreground);
      screen.background.push(background);
    }
    return screen;
  });
}

// The cells showing character ch in palette colour foreground, as [column, row] pairs.
export function cellsOf(screen, ch, foreground) {
  const cells = [];
  screen.text.forEach((text, row) => {
    for (let column = 0; column < text.length; ++column) {
      if (text[column] === ch && screen.foreground[row][column] === foreground) {
        cells.push([column, row]);
      }
    }
  });
  return cells;
}

// The slider with that caption as the screen shows it (0-based cells): its caption's row, column
// and value, and its track's row, first and last handle columns, and where the handle stands. The
// track is the first one after the caption, on its row or the next.
export function slider(screen, caption) {
  const pattern = new RegExp(`${caption}: (\\d+)`);
  const captionRow = screen.text.findIndex((text) => pattern.test(text));
  if (captionRow < 0) {
    return undefined;
  }
  const captionColumn = screen.text[captionRow].indexOf(`${caption}:`);
  for (const row of [captionRow, captionRow + 1]) {
    const text = screen.text[row] ?? "";
    const open = text.indexOf("[", row === captionRow ? captionColumn : 0);
    const close = open < 0 ? -1 : text.indexOf("]", open);
    if (close > open + 1) {
      return {
        captionRow,
        captionColumn,
        value: Number(pattern.exec(screen.text[captionRow])[1]),
        trackRow: row,
        first: open + 1,
        last: close - 1,
        handle: text.indexOf("H", open),
      };
    }
  }
  return undefined;
}

// The ball's wire is '.' cells in dark red.
const kBallForeground = 1;

export function ballCells(screen) {
  return cellsOf(screen, ".", kBallForeground);
}

// The middle of the ball's cells.
export function ballCentre(screen) {
  const ball = ballCells(screen);
  const middle = (values) => Math.round((Math.min(...values) + Math.max(...values)) / 2);
  return [middle(ball.map(([x]) => x)), middle(ball.map(([, y]) => y))];
}

// The page's coordinates (CSS pixels) of the centre of a cell.
export async function cellCentre(page, column, row) {
  return page.evaluate(
    ([column, row]) => {
      const term = window.termflagPage.term;
      const rect = term.element.querySelector(".xterm-screen").getBoundingClientRect();
      return {
        x: rect.left + ((column + 0.5) * rect.width) / term.cols,
        y: rect.top + ((row + 0.5) * rect.height) / term.rows,
      };
    },
    [column, row],
  );
}

// The points of a drag from one cell to another, one for each of `steps` moves.
async function dragPoints(page, from, to, steps) {
  const start = await cellCentre(page, ...from);
  const end = await cellCentre(page, ...to);
  const points = [];
  for (let i = 0; i <= steps; ++i) {
    points.push({
      x: start.x + ((end.x - start.x) * i) / steps,
      y: start.y + ((end.y - start.y) * i) / steps,
    });
  }
  return points;
}

export async function mouseDrag(page, from, to, steps = 12) {
  const points = await dragPoints(page, from, to, steps);
  await page.mouse.move(points[0].x, points[0].y);
  await page.mouse.down();
  for (const point of points.slice(1)) {
    await page.mouse.move(point.x, point.y);
  }
  await page.mouse.up();
}

// A one-finger drag, as a touch screen reports it (Chromium's touch emulation).
export async function touchDrag(page, from, to, steps = 12) {
  const points = await dragPoints(page, from, to, steps);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [points[0]] });
  for (const point of points.slice(1)) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point] });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}
