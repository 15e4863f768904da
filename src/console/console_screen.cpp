#include "console/console_screen.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "widgets/widget.h"

// k * db below exceeds 64 bits when both end points are arbitrary 32-bit coordinates.
__extension__ typedef __int128 LineInt128;

// A segment after the walk's exchanges: it runs along its longer ("major") axis a from (a0, b0) to
// (a0 + da, b0 + bStep * db), with 0 <= db <= da, and the minor axis b steps db times in all.
struct MajorAxisWalk {
  bool steep;  // the major axis is the row
  int64_t a0;
  int64_t b0;
  int64_t da;
  int64_t db;
  int64_t bStep;
};

static int64_t Abs64(int64_t v) {
  return v < 0 ? -v : v;
}

static LineInt128 FloorDiv(LineInt128 numerator, LineInt128 positiveDenominator) {
  LineInt128 quotient = numerator / positiveDenominator;
  if (numerator % positiveDenominator != 0 && numerator < 0) {
    --quotient;
  }
  return quotient;
}

static LineInt128 CeilDiv(LineInt128 numerator, LineInt128 positiveDenominator) {
  return -FloorDiv(-numerator, positiveDenominator);
}

// The exchanges that make the walk run along the longer axis, from the smaller to the larger major
// coordinate. Exactly 45 degrees is not steep.
static MajorAxisWalk NormalisedWalk(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  const bool steep = Abs64(y1 - y0) > Abs64(x1 - x0);
  if (steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  return MajorAxisWalk{steep, x0, y0, x1 - x0, Abs64(y1 - y0), y0 < y1 ? 1 : -1};
}

// The walk in closed form. Its integer error term starts at e0 = floor(da / 2); each step subtracts
// db and, when the term falls below zero, steps the minor axis and adds da back, so the term stays
// in [0, da). After k steps the minor axis has therefore stepped n(k) times, the one n with
// 0 <= e0 - k * db + n * da < da:
//   n(k) = ceil((k * db - e0) / da) = floor((k * db + c) / da),  with c = da - 1 - e0,
// and n(da) = db, so the end cell, which the walk writes separately, is the k = da case as well.
static int64_t CarryOffset(const MajorAxisWalk& walk) {
  return walk.da - 1 - walk.da / 2;
}

static int64_t MinorSteps(const MajorAxisWalk& walk, int64_t k) {
  return static_cast<int64_t>(
      FloorDiv(LineInt128{k} * walk.db + CarryOffset(walk), LineInt128{walk.da}));
}

// The steps k in [0, da] whose cell lies in a grid of majorSize x minorSize cells. n(k) never
// decreases, so they form one interval [first, last]; inverting n gives its minor-axis bounds:
//   n(k) >= m  <=>  k * db + c >= m * da            <=>  k >= ceil((m * da - c) / db)
//   n(k) <= m  <=>  k * db + c <= (m + 1) * da - 1  <=>  k <= floor(((m + 1) * da - 1 - c) / db)
// Returns false when no cell of the walk lies in the grid. Requires da > 0.
static bool StepsInGrid(const MajorAxisWalk& walk, int64_t majorSize, int64_t minorSize,
                        int64_t& first, int64_t& last) {
  first = std::max<int64_t>(0, -walk.a0);
  last = std::min<int64_t>(walk.da, majorSize - 1 - walk.a0);
  // The minor coordinate b0 + bStep * n must lie in [0, minorSize - 1].
  int64_t nFirst = walk.bStep > 0 ? -walk.b0 : walk.b0 - (minorSize - 1);
  int64_t nLast = walk.bStep > 0 ? minorSize - 1 - walk.b0 : walk.b0;
  nFirst = std::max<int64_t>(nFirst, 0);
  nLast = std::min<int64_t>(nLast, walk.db);
  if (nFirst > nLast || first > last) {
    return false;
  }
  if (walk.db > 0) {
    const LineInt128 c = CarryOffset(walk);
    const LineInt128 kFirst = CeilDiv(LineInt128{nFirst} * walk.da - c, walk.db);
    const LineInt128 kLast = FloorDiv((LineInt128{nLast} + 1) * walk.da - 1 - c, walk.db);
    first = std::max<int64_t>(first, static_cast<int64_t>(kFirst));
    last = std::min<int64_t>(last, static_cast<int64_t>(kLast));
  }
  return first <= last;
}

ConsoleScreen::ConsoleScreen(ConsoleDevice& device, int32_t width, int32_t height)
    : device(&device) {
  SetSize(width, height);
  this->device->SetMouseInputMode();
  this->device->HideCursor();
}

void ConsoleScreen::SetSize(int32_t newWidth, int32_t newHeight) {
  width = newWidth;
  height = newHeight;
  device->SetBufferSize(width, height);
  device->SetWindowSize(width, height);
  // A negative cell count fails as an array allocation of that length would, instead of leaving a
  // grid smaller than width x height.
  const int64_t count = CellCount();
  if (count < 0) {
    throw std::bad_array_new_length();
  }
  cells = std::make_unique<ConsoleCell[]>(static_cast<size_t>(count));
}

int64_t ConsoleScreen::CellCount() const {
  return int64_t{width} * height;
}

void ConsoleScreen::Clear(char ch, uint16_t attr) {
  const int64_t total = CellCount();
  for (int64_t i = 0; i < total; ++i) {
    cells[i].asciiChar = ch;
    cells[i].attributes = attr;
  }
}

void ConsoleScreen::PutCell(int32_t x, int32_t y, char ch, uint16_t attr) {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return;
  }
  ConsoleCell& cell = cells[int64_t{y} * width + x];
  cell.asciiChar = ch;
  cell.attributes = attr;
}

void ConsoleScreen::DrawText(const char* text, int32_t x, int32_t y, uint16_t attr) {
  const int64_t total = CellCount();
  for (int64_t p = int64_t{y} * width + x; *text != '\0' && p < total; ++text, ++p) {
    // Characters that would fall before the first cell are dropped.
    if (p >= 0) {
      cells[p].asciiChar = *text;
      cells[p].attributes = attr;
    }
  }
}

// Writes the same cells as the plain walk over every major position, but visits only those whose
// cell lies in the grid, so a segment's cost does not grow with its length.
void ConsoleScreen::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, char ch,
                             uint16_t attr) {
  const MajorAxisWalk walk = NormalisedWalk(x0, y0, x1, y1);
  if (walk.da == 0) {
    PutCell(x0, y0, ch, attr);
    return;
  }
  int64_t first = 0;
  int64_t last = 0;
  if (!StepsInGrid(walk, walk.steep ? height : width, walk.steep ? width : height, first, last)) {
    return;
  }
  int64_t n = MinorSteps(walk, first);
  // The error term after `first` steps, e0 - k * db + n * da, lies in [0, da) although its two
  // products may each exceed 64 bits.
  auto error = static_cast<int64_t>(LineInt128{walk.da / 2} - LineInt128{first} * walk.db +
                                    LineInt128{n} * walk.da);
  for (int64_t k = first; k <= last; ++k) {
    const auto a = static_cast<int32_t>(walk.a0 + k);
    const auto b = static_cast<int32_t>(walk.b0 + walk.bStep * n);
    if (walk.steep) {
      PutCell(b, a, ch, attr);
    } else {
      PutCell(a, b, ch, attr);
    }
    error -= walk.db;
    if (error < 0) {
      ++n;
      error += walk.da;
    }
  }
}

// The console's cursor position is 16-bit; larger values wrap as the console call would take them.
void ConsoleScreen::SetCursorPosition(int32_t x, int32_t y) {
  device->SetCursorPosition(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void ConsoleScreen::AddWidget(Widget& widget) {
  if (widgetCount >= MaxWidgets) {
    return;
  }
  widgets[widgetCount] = &widget;
  ++widgetCount;
}

void ConsoleScreen::DrawWidgets() {
  for (int32_t i = 0; i < widgetCount; ++i) {
    widgets[i]->Draw(*this);
  }
}

Widget* ConsoleScreen::WidgetAt(int32_t x, int32_t y) const {
  for (int32_t i = widgetCount - 1; i >= 0; --i) {
    const Widget& w = *widgets[i];
    if (x >= w.x && y >= w.y && x <= int64_t{w.x} + w.width && y <= int64_t{w.y} + w.height) {
      return widgets[i];
    }
  }
  return nullptr;
}

void ConsoleScreen::PresentAndPollInput() {
  device->WriteCells(cells.get(), width, height);
  // Records that arrive while these are read wait for the next frame, so the loop never waits.
  const uint32_t waitingEventCount = device->WaitingInputCount();
  for (uint32_t i = 0; i < waitingEventCount; ++i) {
    const ConsoleInputRecord record = device->ReadInput();
    if (record.eventType == kMouseEventType) {
      DispatchMouseRecord(record);
    }
  }
}

// The widget hit by the press keeps the whole drag, wherever the pointer goes until the release.
void ConsoleScreen::DispatchMouseRecord(const ConsoleInputRecord& record) {
  const int32_t pointerX = record.mouseX;
  const int32_t pointerY = record.mouseY;
  const bool left = (record.buttonState & kLeftButtonPressed) != 0;
  if (mouseDown == 0 && left) {
    mouseDown = 1;
    dragWidget = WidgetAt(pointerX, pointerY);
    if (dragWidget != nullptr) {
      dragWidget->BeginDrag(pointerX, pointerY);
    }
  } else if (mouseDown == 1 && !left) {
    if (dragWidget != nullptr) {
      dragWidget->EndDrag(pointerX, pointerY);
    }
    mouseDown = 0;
    dragWidget = nullptr;
  }
  if (dragWidget != nullptr) {
    dragWidget->TrackMouse(pointerX, pointerY);
  }
}
