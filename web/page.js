// The page around termflag's WebAssembly build: an xterm.js terminal is the console. Every tick of
// a timer of the program's frame period hands the program the input that waited since the last
// tick (the terminal's keys and mouse reports; touch drags turned into the same reports), runs one
// pass and writes the bytes it presented to the terminal. With ?test in the address there is no
// timer: a test calls termflagPage.tick() and termflagPage.input() itself, so that it knows which
// pass reads which input.
"use strict";

(() => {
  // The terminal's font size in CSS pixels. Like a terminal's font it stays as it is, and the grid
  // takes as many cells as the window has room for; the browser's zoom is the user's font size.
  const kFontSize = 12;
  // Where the window has no room for the smallest grid the program lays out at kFontSize (a phone
  // held upright), the font is made smaller until it fits, down to this.
  const kSmallestFontSize = 1;
  // Room kept free around the terminal, in CSS pixels.
  const kMargin = 2;
  // The 16 colours as a PC's text mode shows them, in ANSI order (red before blue), on black.
  const kTheme = {
    background: "#000000",
    foreground: "#aaaaaa",
    black: "#000000",
    red: "#aa0000",
    green: "#00aa00",
    yellow: "#aa5500",
    blue: "#0000aa",
    magenta: "#aa00aa",
    cyan: "#00aaaa",
    white: "#aaaaaa",
    brightBlack: "#555555",
    brightRed: "#ff5555",
    brightGreen: "#55ff55",
    brightYellow: "#ffff55",
    brightBlue: "#5555ff",
    brightMagenta: "#ff55ff",
    brightCyan: "#55ffff",
    brightWhite: "#ffffff",
  };

  const testMode = new URLSearchParams(window.location.search).has("test");
  const container = document.getElementById("terminal");
  const caption = document.getElementById("caption");
  const reportBox = document.getElementById("report");
  const utf8 = new TextEncoder();

  // What the tests and the measurements read: passes run, passes that sent bytes, those bytes,
  // and the renders xterm.js made.
  const stats = { ticks: 0, frames: 0, bytes: 0, maxBytes: 0, renders: 0 };
  // The window the grid was last picked for, and the font size and grid picked.
  const fitted = { windowWidth: 0, windowHeight: 0, fontSize: 0, columns: 0, rows: 0 };

  let program = null;
  let term = null;
  // The grids the program lays out, which the page's grid stays between.
  let smallestGrid = null;
  let largestGrid = null;
  let timer = 0;
  // Input bytes not yet in the program's inbox, oldest first: what does not fit before a pass
  // waits for the next one.
  const pending = [];

  function showReport(text) {
    reportBox.textContent = text;
    reportBox.hidden = false;
  }

  function endRun(text) {
    if (timer !== 0) {
      window.clearInterval(timer);
      timer = 0;
    }
    program = null;
    showReport(text);
  }

  // Moves waiting input into the program's inbox, as much as it has room for.
  function flushInput() {
    while (program !== null && pending.length > 0) {
      const room = program._termflag_inbox_room();
      if (room === 0) {
        return;
      }
      const chunk = pending[0];
      const count = Math.min(room, chunk.length);
      program.HEAPU8.set(chunk.subarray(0, count), program._termflag_inbox());
      program._termflag_feed(count);
      if (count === chunk.length) {
        pending.shift();
      } else {
        pending[0] = chunk.subarray(count);
      }
    }
  }

  function input(data) {
    pending.push(typeof data === "string" ? utf8.encode(data) : data);
    flushInput();
  }

  // Writes what the program queued for the terminal. The bytes are copied out of the program's
  // memory: xterm.js parses them later, when the next pass may have overwritten them.
  // Returns how many bytes it wrote.
  function writeOutput() {
    const count = program._termflag_take_output();
    if (count > 0) {
      const start = program._termflag_output();
      term.write(program.HEAPU8.slice(start, start + count));
    }
    return count;
  }

  function tick() {
    if (program === null) {
      return false;
    }
    try {
      flushInput();
      const ended = program._termflag_tick() !== 0;
      stats.ticks += 1;
      const count = writeOutput();
      if (ended) {
        endRun(program.UTF8ToString(program._termflag_report()));
        return false;
      }
      if (count > 0) {
        stats.frames += 1;
        stats.bytes += count;
        stats.maxBytes = Math.max(stats.maxBytes, count);
      }
    } catch (error) {
      // Not an error of the program's (those it reports itself) but of the module running it.
      endRun(`termflag stopped: ${error}`);
      return false;
    }
    return true;
  }

  function screenElement() {
    return term.element.querySelector(".xterm-screen");
  }

  // The room the window has for the terminal below the caption, in CSS pixels.
  function terminalRoom() {
    return {
      width: document.documentElement.clientWidth - 2 * kMargin,
      height: window.innerHeight - caption.getBoundingClientRect().height - kMargin,
    };
  }

  // A cell's size at a font size, in CSS pixels, as xterm.js draws it: rounded to the device's
  // pixels, so not quite in proportion to the font size.
  function cellAt(fontSize) {
    if (term.options.fontSize !== fontSize) {
      term.options.fontSize = fontSize;
    }
    const rect = screenElement().getBoundingClientRect();
    return { width: rect.width / term.cols, height: rect.height / term.rows };
  }

  // The font and grid for the window as it is now: every time from kFontSize, so that the same
  // window always gets the same grid, whatever the windows before it were. Leaves the terminal at
  // that font size.
  function pickGrid() {
    const space = terminalRoom();
    const fits = (cell) =>
      smallestGrid.columns * cell.width <= space.width &&
      smallestGrid.rows * cell.height <= space.height;
    let fontSize = kFontSize;
    let cell = cellAt(fontSize);
    if (!fits(cell)) {
      // The size found by proportion may still be a little too large: then step down.
      const scale = Math.min(
        space.width / (smallestGrid.columns * cell.width),
        space.height / (smallestGrid.rows * cell.height),
      );
      fontSize = Math.max(kSmallestFontSize, Math.floor(fontSize * scale * 8) / 8);
      cell = cellAt(fontSize);
      while (!fits(cell) && fontSize > kSmallestFontSize) {
        fontSize = Math.max(kSmallestFontSize, fontSize - 1 / 8);
        cell = cellAt(fontSize);
      }
    }
    const within = (count, smallest, largest) => Math.min(largest, Math.max(smallest, count));
    return {
      fontSize,
      columns: within(Math.floor(space.width / cell.width), smallestGrid.columns, largestGrid.columns),
      rows: within(Math.floor(space.height / cell.height), smallestGrid.rows, largestGrid.rows),
    };
  }

  // Gives the terminal the grid the window has room for; a new grid goes to the program, which
  // takes it at its next pass.
  function fitToWindow() {
    const grid = pickGrid();
    if (grid.columns !== term.cols || grid.rows !== term.rows) {
      term.resize(grid.columns, grid.rows);
      if (program !== null) {
        program._termflag_resize(grid.columns, grid.rows);
      }
    }
    Object.assign(fitted, {
      windowWidth: window.innerWidth,
      windowHeight: window.innerHeight,
      ...grid,
    });
  }

  // A touch drag on the terminal becomes what a mouse drag is to xterm.js: SGR reports of a left
  // press, of motion with the button held each time the finger enters another cell, and of the
  // release, at the cell under the finger. One finger at a time drags.
  function attachTouch() {
    let activePointer = null;
    let lastColumn = -1;
    let lastRow = -1;

    const report = (code, event, final) => {
      const rect = screenElement().getBoundingClientRect();
      const cellWidth = rect.width / term.cols;
      const cellHeight = rect.height / term.rows;
      const clamp = (value, count) => Math.min(count - 1, Math.max(0, value));
      const column = clamp(Math.floor((event.clientX - rect.left) / cellWidth), term.cols);
      const row = clamp(Math.floor((event.clientY - rect.top) / cellHeight), term.rows);
      if (code === 32 && column === lastColumn && row === lastRow) {
        return;
      }
      lastColumn = column;
      lastRow = row;
      input(`\x1b[<${code};${column + 1};${row + 1}${final}`);
    };

    // Cancelling pointerdown also keeps the browser from making mouse events of the touch, which
    // xterm.js would report a second time.
    container.addEventListener("pointerdown", (event) => {
      if (event.pointerType !== "touch" || activePointer !== null) {
        return;
      }
      event.preventDefault();
      activePointer = event.pointerId;
      container.setPointerCapture(event.pointerId);
      report(0, event, "M");
    });
    container.addEventListener("pointermove", (event) => {
      if (event.pointerId === activePointer) {
        event.preventDefault();
        report(32, event, "M");
      }
    });
    const release = (event) => {
      if (event.pointerId === activePointer) {
        activePointer = null;
        report(0, event, "m");
      }
    };
    container.addEventListener("pointerup", release);
    container.addEventListener("pointercancel", release);
  }

  // Opens the terminal at the grid the window has room for, between the grids that the module's
  // program lays out.
  function openTerminal(module) {
    smallestGrid = {
      columns: module._termflag_smallest_columns(),
      rows: module._termflag_smallest_rows(),
    };
    largestGrid = {
      columns: module._termflag_largest_columns(),
      rows: module._termflag_largest_rows(),
    };
    term = new Terminal({
      cols: smallestGrid.columns,
      rows: smallestGrid.rows,
      fontSize: kFontSize,
      fontFamily: 'ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace',
      theme: kTheme,
      scrollback: 0,
      cursorBlink: false,
    });
    term.open(container);
    fitToWindow();
    // A resize and a turn of the phone alike.
    let refit = 0;
    window.addEventListener("resize", () => {
      window.cancelAnimationFrame(refit);
      refit = window.requestAnimationFrame(fitToWindow);
    });
    term.onRender(() => {
      stats.renders += 1;
    });
    term.onData((data) => input(data));
    term.onBinary((data) => input(Uint8Array.from(data, (c) => c.charCodeAt(0) & 0xff)));
    attachTouch();
  }

  createTermflag()
    .then((module) => {
      openTerminal(module);
      program = module;
      if (program._termflag_start(term.cols, term.rows) !== 0) {
        endRun(program.UTF8ToString(program._termflag_report()));
        return;
      }
      writeOutput();
      // The keys go to the program from the start, as they would in a terminal, and not only
      // after a click has given the terminal the keyboard.
      term.focus();
      if (!testMode) {
        timer = window.setInterval(tick, program._termflag_frame_period());
      }
      window.termflagPage = {
        term,
        stats,
        fitted,
        tick,
        input,
        running: () => program !== null,
      };
    })
    .catch((error) => endRun(`termflag could not start: ${error}`));
})();
