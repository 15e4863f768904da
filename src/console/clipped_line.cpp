#include "console/clipped_line.h"

#include <algorithm>
#include <utility>

namespace termflag {

namespace {

int64_t Abs64(int64_t v) {
  return v < 0 ? -v : v;
}

// ceil(numerator / denominator) for a positive denominator, without the sum
// numerator + denominator - 1, which could wrap.
uint64_t CeilDiv(uint64_t numerator, uint64_t denominator) {
  return numerator / denominator + (numerator % denominator != 0 ? 1 : 0);
}

}  // namespace

// The bounds and the state of the walk derived at the constructor below, in unsigned 64-bit
// arithmetic, whose values here are never negative and never reach 2^64. The extents are
// differences of two 32-bit coordinates, so 0 <= db <= da <= 2^32 - 1, and
// 0 <= nFirst <= nLast <= db, 0 <= first <= last <= da. Where db > 0 (and so da > 0),
// e0 = floor(da / 2) and c = da - 1 - e0 = ceil(da / 2) - 1 lie in [0, 2^31), and:
//   nFirst * da                <= (2^32 - 1)^2 = 2^64 - 2^33 + 1;
//   nFirst * da - c            is taken only where it is positive; elsewhere the bound it gives
//                              is k >= 0, which `first` already is;
//   (nLast + 1) * da           <= 2^32 (2^32 - 1) = 2^64 - 2^32;
//   (nLast + 1) * da - 1 - c   >= da - 1 - c = e0 >= 0.
// kFirst <= ceil((db * da - c) / db) <= da, so the first step k = max(first, kFirst) <= da, and
// where da > 0, k * db + c <= (2^32 - 1)^2 + 2^31 < 2^64. The error term e0 - k * db + n * da lies
// in [0, da); unsigned arithmetic forms it modulo 2^64, which for a value in [0, 2^64) is the value
// itself. (With da = 0, c wraps but is not used, and the error term is 0.)
void ClippedLine::Start(int64_t first, int64_t nFirst, int64_t nLast) {
  const auto majorExtent = static_cast<uint64_t>(da);
  const auto minorExtent = static_cast<uint64_t>(db);
  const uint64_t e0 = majorExtent / 2;
  const uint64_t c = majorExtent - 1 - e0;
  if (db > 0) {
    const uint64_t lowest = static_cast<uint64_t>(nFirst) * majorExtent;
    if (lowest > c) {
      first = std::max(first, static_cast<int64_t>(CeilDiv(lowest - c, minorExtent)));
    }
    const uint64_t highest = (static_cast<uint64_t>(nLast) + 1) * majorExtent - 1 - c;
    last = std::min(last, static_cast<int64_t>(highest / minorExtent));
  }
  k = first;
  const auto steps = static_cast<uint64_t>(k);
  if (da > 0) {
    n = static_cast<int64_t>((steps * minorExtent + c) / majorExtent);
  }
  error = static_cast<int64_t>(e0 - steps * minorExtent + static_cast<uint64_t>(n) * majorExtent);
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
  Start(first, nFirst, nLast);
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
