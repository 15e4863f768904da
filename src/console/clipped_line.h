#pragma once

#include <cstdint>

namespace termflag {

// The cells of a straight segment from (x0, y0) to (x1, y1) that lie in a grid of width x height
// cells, in walk order: the integer walk along the longer axis that steps the shorter one when its
// error term goes below zero, with the error starting at half the longer extent. It visits only the
// in-grid stretch of the walk, so a segment's cost does not grow with its length off the grid. The
// cells are the same whichever end comes first.
class ClippedLine {
 public:
  ClippedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, int32_t height);

  // The next cell, or false when the walk has left the grid for good.
  bool Next(int32_t& x, int32_t& y);

 private:
  // The interval of steps in the grid, and the walk's state at its first step.
  void Start(int64_t first, int64_t nFirst, int64_t nLast);

  bool steep = false;  // the longer axis is the row
  int64_t a0 = 0;      // the walk's start on the longer axis
  int64_t b0 = 0;      // and on the shorter one
  int64_t db = 0;      // the shorter axis's extent
  int64_t da = 0;      // the longer axis's extent
  int64_t bStep = 1;
  int64_t k = 0;      // the next step
  int64_t last = -1;  // the last step whose cell lies in the grid
  int64_t n = 0;      // shorter-axis steps taken after k steps
  int64_t error = 0;
};

}  // namespace termflag
