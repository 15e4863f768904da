// The clipped line walk, through the screen that draws with it: the cells it writes are checked
// against a plain walk over every position, against the single-precision walk where that is exact,
// and against the closed form across the whole 32-bit range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/console_screen.h"
#include "console/memory_console_device.h"

namespace termflag {

static constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
static constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct Segment {
  int32_t x0;
  int32_t y0;
  int32_t x1;
  int32_t y1;
};

struct GridSize {
  int32_t width;
  int32_t height;
};

using Cell = std::pair<int64_t, int64_t>;  // (x, y)
using Cells = std::vector<Cell>;

// The order in which the screen's grid lists its cells.
static Cells RowMajor(Cells cells) {
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first);
  });
  return cells;
}

// Keeps the cells of a walk that lie in the grid, in the grid's row-major order.
class CellCollector {
 public:
  CellCollector(GridSize grid, bool steep) : grid_(grid), steep_(steep) {}

  void Put(int64_t major, int64_t minor) {
    const int64_t x = steep_ ? minor : major;
    const int64_t y = steep_ ? major : minor;
    if (x >= 0 && y >= 0 && x < grid_.width && y < grid_.height) {
      cells_.emplace_back(x, y);
    }
  }

  Cells Sorted() const { return RowMajor(cells_); }

 private:
  GridSize grid_;
  bool steep_;
  Cells cells_;
};

// The exchanges before the walk: along the longer axis, from the smaller major coordinate.
struct Normalised {
  bool steep;
  int64_t x0;
  int64_t y0;
  int64_t x1;
  int64_t y1;
};

static Normalised Normalise(const Segment& s) {
  Normalised n{std::llabs(int64_t{s.y1} - s.y0) > std::llabs(int64_t{s.x1} - s.x0), s.x0, s.y0,
               s.x1, s.y1};
  if (n.steep) {
    std::swap(n.x0, n.y0);
    std::swap(n.x1, n.y1);
  }
  if (n.x0 > n.x1) {
    std::swap(n.x0, n.x1);
    std::swap(n.y0, n.y1);
  }
  return n;
}

// The walk over every major position with an integer error term, one cell a step: the direct
// form, too slow for long segments but plainly right for short ones.
static Cells PlainWalk(GridSize grid, const Segment& s) {
  const Normalised n = Normalise(s);
  CellCollector out(grid, n.steep);
  const int64_t dx = n.x1 - n.x0;
  const int64_t dy = std::llabs(n.y1 - n.y0);
  int64_t error = dx / 2;
  const int64_t ystep = n.y0 < n.y1 ? 1 : -1;
  int64_t y = n.y0;
  for (int64_t x = n.x0; x < n.x1; ++x) {
    out.Put(x, y);
    error -= dy;
    if (error < 0) {
      y += ystep;
      error += dx;
    }
  }
  out.Put(n.x1, n.y1);
  return out.Sorted();
}

// The same walk with its error term in single precision: the walk whose cells DrawLine gives. A
// float holds every integer below 2^24 exactly, so for coordinates below that this walk is exact
// and the reference; beyond, its own rounding would drift.
static Cells SinglePrecisionWalk(GridSize grid, const Segment& s) {
  const Normalised n = Normalise(s);
  CellCollector out(grid, n.steep);
  const auto dx = static_cast<float>(n.x1 - n.x0);
  const auto dy = static_cast<float>(std::llabs(n.y1 - n.y0));
  float error = dx / 2;
  const int64_t ystep = n.y0 < n.y1 ? 1 : -1;
  int64_t y = n.y0;
  for (int64_t x = n.x0; x < n.x1; ++x) {
    out.Put(x, y);
    error = error - dy;
    if (error < 0) {
      y += ystep;
      error = error + dx;
    }
  }
  out.Put(n.x1, n.y1);
  return out.Sorted();
}

// An independent description of the walk's cells: after k major steps the minor axis has moved
// k * dy / dx rounded to the nearest integer, ties toward the start, that is
// floor((2 * k * dy + dx - 1) / (2 * dx)). Evaluated only at the grid's major positions, so it
// checks segments far too long for the plain walk; it is itself checked against the plain walk.
// The numerator can take 65 bits; with k * dy = q * dx + r (k * dy <= dx^2 < 2^64) the quotient is
// q + floor((2 * r + dx - 1) / (2 * dx)), whose numerator is below 3 * dx.
static Cells NearestCells(GridSize grid, const Segment& s) {
  const Normalised n = Normalise(s);
  CellCollector out(grid, n.steep);
  const int64_t dx = n.x1 - n.x0;
  const int64_t dy = std::llabs(n.y1 - n.y0);
  const int64_t ystep = n.y0 < n.y1 ? 1 : -1;
  const int64_t majorSize = n.steep ? grid.height : grid.width;
  for (int64_t major = 0; major < majorSize; ++major) {
    const int64_t k = major - n.x0;
    if (k < 0 || k > dx) {
      continue;
    }
    int64_t steps = 0;
    if (dx > 0) {
      const auto along = static_cast<uint64_t>(dx);
      const uint64_t product = static_cast<uint64_t>(k) * static_cast<uint64_t>(dy);
      const uint64_t remainder = product % along;
      steps = static_cast<int64_t>(product / along + (2 * remainder + along - 1) / (2 * along));
    }
    out.Put(major, n.y0 + ystep * steps);
  }
  return out.Sorted();
}

static Cells Drawn(GridSize grid, const Segment& s) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, grid.width, grid.height);
  screen.Clear(' ', 0);
  screen.DrawLine(s.x0, s.y0, s.x1, s.y1, '#', 5);
  Cells cells;
  for (int32_t y = 0; y < grid.height; ++y) {
    for (int32_t x = 0; x < grid.width; ++x) {
      const ConsoleCell& cell = screen.CellAt(x, y);
      if (cell.asciiChar == '#') {
        EXPECT_EQ(cell.attributes, 5);
        cells.emplace_back(x, y);
      }
    }
  }
  return cells;
}

// Seeded, and mapped without the standard distributions, so every platform draws the same segments.
class SegmentSource {
 public:
  explicit SegmentSource(uint64_t seed) : rng_(seed) {}

  int32_t Between(int64_t lo, int64_t hi) {
    return static_cast<int32_t>(lo +
                                static_cast<int64_t>(rng_() % static_cast<uint64_t>(hi - lo + 1)));
  }

  Segment Within(int64_t lo, int64_t hi) {
    return Segment{Between(lo, hi), Between(lo, hi), Between(lo, hi), Between(lo, hi)};
  }

  Segment NearGrid(GridSize g) {
    return Segment{Between(-20, g.width + 20), Between(-20, g.height + 20),
                   Between(-20, g.width + 20), Between(-20, g.height + 20)};
  }

  Segment Steep(GridSize g) {
    return Segment{Between(-10, g.width + 10), Between(-3000, 3000), Between(-10, g.width + 10),
                   Between(-3000, 3000)};
  }

  // Through the neighbourhood of one of the grid's corners, from one side of it to the other.
  Segment AcrossCorner(GridSize g) {
    const int64_t cx = Between(0, 1) == 0 ? Between(-1, 0) : g.width - Between(0, 1);
    const int64_t cy = Between(0, 1) == 0 ? Between(-1, 0) : g.height - Between(0, 1);
    const int64_t px = cx + Between(-400, 400);
    const int64_t py = cy + Between(-400, 400);
    return Segment{static_cast<int32_t>(px), static_cast<int32_t>(py),
                   static_cast<int32_t>(2 * cx - px + Between(-2, 2)),
                   static_cast<int32_t>(2 * cy - py + Between(-2, 2))};
  }

  // Short walks among the extreme coordinates, where the bounds arithmetic would overflow first:
  // each axis keeps both ends near the same extreme (or near the grid).
  Segment NearExtremes() {
    const int32_t xRegion = Between(0, 2);
    const int32_t yRegion = Between(0, 2);
    return Segment{NearExtreme(xRegion), NearExtreme(yRegion), NearExtreme(xRegion),
                   NearExtreme(yRegion)};
  }

  // Any coordinate: anywhere in 32 bits, at an extreme, or near the grid; mostly long segments.
  int32_t AnyCoordinate() {
    switch (Between(0, 3)) {
      case 0:
        return static_cast<int32_t>(static_cast<uint32_t>(rng_()));
      case 1:
        return Between(0, 1) == 0 ? kMin : kMax;
      case 2:
        return NearExtreme(Between(0, 2));
      default:
        return Between(-50, 150);
    }
  }

  Segment Anywhere() {
    return Segment{AnyCoordinate(), AnyCoordinate(), AnyCoordinate(), AnyCoordinate()};
  }

  // From anywhere to about the mirror point through a cell of the grid, so that most of these
  // long segments do cross it.
  Segment ThroughGrid(GridSize g) {
    const int64_t px = Between(0, g.width - 1);
    const int64_t py = Between(0, g.height - 1);
    const int32_t ax = AnyCoordinate();
    const int32_t ay = AnyCoordinate();
    return Segment{ax, ay, Clamped(2 * px - ax + Between(-1, 1)),
                   Clamped(2 * py - ay + Between(-1, 1))};
  }

 private:
  int32_t NearExtreme(int32_t region) {
    switch (region) {
      case 0:
        return Between(kMin, int64_t{kMin} + 2000);
      case 1:
        return Between(int64_t{kMax} - 2000, kMax);
      default:
        return Between(-50, 150);
    }
  }

  static int32_t Clamped(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, kMin, kMax));
  }

  std::mt19937_64 rng_;
};

static constexpr GridSize kGrids[] = {{100, 60}, {7, 23}, {1, 1}};

static std::string Describe(GridSize g, const Segment& s) {
  return "grid " + std::to_string(g.width) + "x" + std::to_string(g.height) + ", (" +
         std::to_string(s.x0) + ", " + std::to_string(s.y0) + ") to (" + std::to_string(s.x1) +
         ", " + std::to_string(s.y1) + ")";
}

// Coverage per family: enough segments that every branch of the jump is taken many times.
static constexpr int kSegmentsPerFamily = 1500;

TEST(ClippedLine, WritesTheCellsOfEachExample) {
  struct Example {
    Segment segment;
    Cells cells;
  };
  const Example examples[] = {
      {{0, 0, 0, 0}, {{0, 0}}},
      {{0, 0, 5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {{5, 0, 0, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {{0, 0, 3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{0, 0, 4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {{0, 0, 5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{5, 2, 0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{0, 0, 1, 3}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {{1, 3, 0, 0}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {{0, 0, -3, 2}, {{-3, 2}, {-2, 1}, {-1, 1}, {0, 0}}},
  };
  const GridSize grid{100, 60};
  // Shifted into the grid the whole walk shows; in place, only its cells inside the grid.
  constexpr int32_t kShift = 10;
  for (const Example& e : examples) {
    const Segment& s = e.segment;
    Cells shifted;
    Cells clipped;
    for (const Cell& c : e.cells) {
      shifted.emplace_back(c.first + kShift, c.second + kShift);
      if (c.first >= 0 && c.second >= 0) {
        clipped.push_back(c);
      }
    }
    const Segment moved{s.x0 + kShift, s.y0 + kShift, s.x1 + kShift, s.y1 + kShift};
    EXPECT_EQ(Drawn(grid, moved), RowMajor(shifted)) << Describe(grid, moved);
    EXPECT_EQ(Drawn(grid, s), RowMajor(clipped)) << Describe(grid, s);
  }
}

TEST(ClippedLine, SegmentsFarLongerThanTheGridWriteTheirCellsInIt) {
  const GridSize grid{100, 60};
  Cells row0;
  Cells row7;
  Cells column3;
  Cells diagonal;
  for (int64_t x = 0; x < grid.width; ++x) {
    row0.emplace_back(x, 0);
  }
  for (int64_t x = 0; x < grid.width; ++x) {
    row7.emplace_back(x, 7);
  }
  for (int64_t y = 0; y < grid.height; ++y) {
    column3.emplace_back(3, y);
    diagonal.emplace_back(y, y);
  }
  const struct {
    Segment segment;
    Cells cells;
  } cases[] = {
      // Seven rows over two billion columns: the first hundred columns lie on row 0.
      {{0, 0, 2000000000, 7}, row0},
      {{2000000000, 7, 0, 0}, row0},
      {{kMin, 7, kMax, 7}, row7},
      {{3, kMax, 3, kMin}, column3},
      {{kMin, kMin, kMax, kMax}, diagonal},
      // The anti-diagonal x + y = -1 passes just outside the grid's corner.
      {{kMin, kMax, kMax, kMin}, {}},
      {{kMax, kMax, kMax, kMax}, {}},
      {{kMin, kMin, kMin, kMin}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Drawn(grid, c.segment), c.cells) << Describe(grid, c.segment);
  }
}

// Ends at the edges of the 32-bit range, where the walk's products come nearest 2^64: both extents
// near 2^32 and the grid half way along, so that the minor axis has taken about 2^31 steps where
// the walk enters it; each one way and the other, on every grid.
TEST(ClippedLine, EndsAtTheEdgesOfThe32BitRangeGiveTheClosedForm) {
  const struct {
    Segment segment;
    bool crossesTheLargestGrid;
  } cases[] = {
      // Rising, y - x about 1/2 at the grid, then steep, about -1/2; and from the range's very
      // corner, y - x about -1/2, then steep, 1/2.
      {{kMin, kMin + 1, kMax, kMax}, true},
      {{kMin + 1, kMin, kMax, kMax}, true},
      {{kMin, kMin, kMax, kMax - 1}, true},
      {{kMin, kMin, kMax - 1, kMax}, true},
      // Falling, x + y about -3/2 beside the grid's corner, and about -1/2 through its corner cell;
      // the last steep, from its far end.
      {{kMin, kMax - 1, kMax, kMin}, false},
      {{kMin, kMax, kMax, kMin + 1}, true},
      {{kMax, kMin, kMin + 1, kMax}, true},
      // One minor step, half way; two, along the grid's last row; 120 across its rows, one in 2^25
      // columns; and the first upright.
      {{kMin, 0, kMax, 1}, true},
      {{kMin, 58, kMax, 60}, true},
      {{kMin, -30, kMax, 90}, true},
      {{0, kMin, 1, kMax}, true},
  };
  for (const GridSize& grid : kGrids) {
    for (const auto& c : cases) {
      const Segment& s = c.segment;
      const Segment reversed{s.x1, s.y1, s.x0, s.y0};
      const Cells expected = NearestCells(grid, s);
      EXPECT_EQ(Drawn(grid, s), expected) << Describe(grid, s);
      EXPECT_EQ(Drawn(grid, reversed), expected) << Describe(grid, reversed);
      if (grid.width == 100) {
        EXPECT_EQ(!expected.empty(), c.crossesTheLargestGrid) << Describe(grid, s);
      }
    }
  }
}

TEST(ClippedLine, MatchesThePlainWalkOnRandomSegments) {
  SegmentSource source(20240611);
  for (const GridSize& grid : kGrids) {
    for (int i = 0; i < kSegmentsPerFamily; ++i) {
      const Segment family[] = {source.NearGrid(grid), source.Within(-5000, 5000),
                                source.Steep(grid), source.AcrossCorner(grid),
                                source.NearExtremes()};
      for (const Segment& s : family) {
        const Segment reversed{s.x1, s.y1, s.x0, s.y0};
        const Cells expected = PlainWalk(grid, s);
        ASSERT_EQ(Drawn(grid, s), expected) << Describe(grid, s);
        ASSERT_EQ(Drawn(grid, reversed), expected) << Describe(grid, reversed);
        ASSERT_EQ(NearestCells(grid, s), expected) << Describe(grid, s);
      }
    }
  }
}

TEST(ClippedLine, MatchesTheSinglePrecisionWalkWhereThatIsExact) {
  SegmentSource source(7);
  const GridSize grid{100, 60};
  for (int i = 0; i < kSegmentsPerFamily; ++i) {
    const Segment s = source.Within(-3000, 3000);
    ASSERT_EQ(Drawn(grid, s), SinglePrecisionWalk(grid, s)) << Describe(grid, s);
  }
}

TEST(ClippedLine, MatchesTheClosedFormOnSegmentsAcrossThe32BitRange) {
  SegmentSource source(99);
  for (const GridSize& grid : kGrids) {
    for (int i = 0; i < 2 * kSegmentsPerFamily; ++i) {
      const Segment family[] = {source.Anywhere(), source.ThroughGrid(grid)};
      for (const Segment& s : family) {
        ASSERT_EQ(Drawn(grid, s), NearestCells(grid, s)) << Describe(grid, s);
      }
    }
  }
}

}  // namespace termflag
