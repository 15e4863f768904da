#include "console/clipped_line.h"

#include <algorithm>
#include <utility>

namespace termflag {

// k * db below exceeds 64 bits when both end points are arbitrary 32-bit coordinates.
__extension__ typedef __int128 LineInt128;

namespace {

int64_t Abs64(int64_t v) {
  return v < 0 ? -v : v;
}

template <typename Wide>
Wide FloorDiv(Wide numerator, Wide positiveDenominator) {
  Wide quotient = numerator / positiveDenominator;
  if (numerator % positiveDenominator != 0 && numerator < 0) {
    --quotient;
  }
  return quotient;
}

template <typename Wide>
Wide CeilDiv(Wide numerator, Wide positiveDenominator) {
  return -FloorDiv(-numerator, positiveDenominator);
}

// Extents below this keep every product below in 64 bits: (2^31 + 1) * 2^31 < 2^63. The scene's
// segments are all far shorter; only segments between far-off coordinates take 128 bits.
constexpr int64_t kNarrowExtent = int64_t{1} << 31;

}  // namespace

template <typename Wide>
void ClippedLine::Start(int64_t first, int64_t nFirst, int64_t nLast) {
  const int64_t c = da - 1 - da / 2;
  if (db > 0) {
    const Wide kFirst = CeilDiv<Wide>(Wide{nFirst} * da - c, db);
    const Wide kLast = FloorDiv<Wide>((Wide{nLast} + 1) * da - 1 - c, db);
    first = std::max<int64_t>(first, static_cast<int64_t>(kFirst));
    last = std::min<int64_t>(last, static_cast<int64_t>(kLast));
  }
  k = first;
  if (da > 0) {
    n = static_cast<int64_t>(FloorDiv<Wide>(Wide{k} * db + c, Wide{da}));
  }
  // The error term after `first` steps, e0 - k * db + n * da, lies in [0, da) although its two
  // products may each need the wide type.
  error = static_cast<int64_t>(Wide{da / 2} - Wide{k} * db + Wide{n} * da);
}

// After the exchanges the walk runs along its longer ("major") axis a from (a0, b0) to
// (a0 + da, b0 + bStep * db), with 0 <= db <= da; exactly 45 degrees is not steep.
//
// The walk in closed form. Its integer error term starts at e0 = floor(da / 2); each step subtracts
// db and, when the term falls below zero, steps the minor axis and adds da back, so the term stays
// in [0, da). After k steps the minor axis has therefore stepped n(k) times, the one n with
// 0 <= e0 - k * db + n * da < da:
//   n(k) = ceil((k * db - e0) / da) = floor((k * db + c) / da),  with c = da - 1 - e0,
// and n(da) = db, so the end cell is the k = da case as well.
//
// The steps k in [0, da] whose cell lies in the grid form one interval [first, last], since n(k)
// never decreases; inverting n gives its minor-axis bounds:
//   n(k) >= m  <=>  k * db + c >= m * da            <=>  k >= ceil((m * da - c) / db)
//   n(k) <= m  <=>  k * db + c <= (m + 1) * da - 1  <=>  k <= floor(((m + 1) * da - 1 - c) / db)
ClippedLine::ClippedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                         int32_t height) {
  int64_t ax0 = x0;
  int64_t ay0 = y0;
  int64_t ax1 = x1;
  int64_t ay1 = y1;
  steep = Abs64(ay1 - ay0) > Abs64(ax1 - ax0);
  if (steep) {
    std::swap(ax0, ay0);
    std::swap(ax1, ay1);
  }
  if (ax0 > ax1) {
    std::swap(ax0, ax1);
    std::swap(ay0, ay1);
  }
  a0 = ax0;
  b0 = ay0;
  da = ax1 - ax0;
  db = Abs64(ay1 - ay0);
  bStep = ay0 < ay1 ? 1 : -1;

  const int64_t majorSize = steep ? height : width;
  const int64_t minorSize = steep ? width : height;
  int64_t first = std::max<int64_t>(0, -a0);
  last = std::min<int64_t>(da, majorSize - 1 - a0);
  // The minor coordinate b0 + bStep * n must lie in [0, minorSize - 1].
  const int64_t nFirst = std::max<int64_t>(0, bStep > 0 ? -b0 : b0 - (minorSize - 1));
  const int64_t nLast = std::min<int64_t>(db, bStep > 0 ? minorSize - 1 - b0 : b0);
  if (nFirst > nLast || first > last) {
    last = -1;
    return;
  }
  if (da < kNarrowExtent) {
    Start<int64_t>(first, nFirst, nLast);
  } else {
    Start<LineInt128>(first, nFirst, nLast);
  }
}

bool ClippedLine::Next(int32_t& x, int32_t& y) {
  if (k > last) {
    return false;
  }
  const auto a = static_cast<int32_t>(a0 + k);
  const auto b = static_cast<int32_t>(b0 + bStep * n);
  x = steep ? b : a;
  y = steep ? a : b;
  ++k;
  error -= db;
  if (error < 0) {
    ++n;
    error += da;
  }
  return true;
}

}  // namespace termflag
