// The AVX2 form of ValueNoise: the eight corners of the lattice cell in the eight 32-bit lanes of
// one register, hashed at once with LatticeHash's wrapping arithmetic, turned into doubles four
// at a time, and weighed as the portable form weighs them; the eight terms are then added one by
// one in its order. Integer arithmetic wraps alike in every lane, and each double lane rounds as
// the single operation does, so the two forms give the same bits. Only these functions are
// compiled for AVX2, and ValueNoise calls them only where the processor has it.
#include "physics/avx2_kernel.h"
#include "physics/axis_cell.h"
#include "physics/turbulence_noise.h"

#if TERMFLAG_AVX2_KERNEL

#include <immintrin.h>

#define TERMFLAG_TARGET_AVX2 __attribute__((target("avx2")))

namespace {

// LatticeHash of the eight corners at once, still as the unsigned 32-bit v of its last step.
TERMFLAG_TARGET_AVX2 inline __m256i HashCorners(__m256i ix, __m256i iy, __m256i iz) {
  __m256i n = _mm256_add_epi32(_mm256_add_epi32(ix, _mm256_mullo_epi32(iy, _mm256_set1_epi32(57))),
                               _mm256_mullo_epi32(iz, _mm256_set1_epi32(3461)));
  // n <= 0 as a signed number becomes -n: that is the absolute value, and -INT32_MIN wraps to
  // itself in both.
  n = _mm256_abs_epi32(n);
  n = _mm256_xor_si256(_mm256_slli_epi32(n, 13), n);
  const __m256i square = _mm256_mullo_epi32(n, n);
  const __m256i inner = _mm256_add_epi32(_mm256_mullo_epi32(square, _mm256_set1_epi32(15731)),
                                         _mm256_set1_epi32(789221));
  return _mm256_add_epi32(_mm256_mullo_epi32(n, inner), _mm256_set1_epi32(1376312589));
}

// Four unsigned 32-bit values as doubles, divided as LatticeHash divides them. The conversion
// reads them as signed; the ones at or above 2^31 come out 2^32 too small, which adding 2^32 puts
// right, exactly.
TERMFLAG_TARGET_AVX2 inline __m256d LatticeValues(__m128i v) {
  const __m256d signedValue = _mm256_cvtepi32_pd(v);
  const __m256d wrapped = _mm256_cmp_pd(signedValue, _mm256_setzero_pd(), _CMP_LT_OQ);
  const __m256d value =
      _mm256_add_pd(signedValue, _mm256_and_pd(wrapped, _mm256_set1_pd(4294967296.0)));
  return _mm256_div_pd(value, _mm256_set1_pd(4294967295.0));
}

}  // namespace

TERMFLAG_TARGET_AVX2 double ValueNoiseAvx2(double x, double y, double z) {
  const AxisCell cx = LocateOnAxis(x, noisePeriodX);
  const AxisCell cy = LocateOnAxis(y, noisePeriodY);
  const AxisCell cz = LocateOnAxis(z, noisePeriodZ);
  const double fx = cx.fraction;
  const double fy = cy.fraction;
  const double fz = cz.fraction;
  // The corners in the order of the portable sum (lane 0 first).
  const __m256i ix = _mm256_setr_epi32(cx.index, cx.index, cx.lower, cx.lower, cx.index, cx.index,
                                       cx.lower, cx.lower);
  const __m256i iy = _mm256_setr_epi32(cy.index, cy.lower, cy.index, cy.lower, cy.index, cy.lower,
                                       cy.index, cy.lower);
  const __m256i iz = _mm256_setr_epi32(cz.index, cz.index, cz.index, cz.index, cz.lower, cz.lower,
                                       cz.lower, cz.lower);
  const __m256i hashes = HashCorners(ix, iy, iz);
  const __m256d nearValues = LatticeValues(_mm256_castsi256_si128(hashes));
  const __m256d farValues = LatticeValues(_mm256_extracti128_si256(hashes, 1));
  // The weights, multiplied left to right as the portable terms are: the x and y factors of the
  // four corners of a z layer, then the z factor.
  const __m256d xyWeights =
      _mm256_mul_pd(_mm256_setr_pd(fx, 1 - fy, 1 - fx, 1 - fx), _mm256_setr_pd(fy, fx, fy, 1 - fy));
  const __m256d nearTerms = _mm256_mul_pd(_mm256_mul_pd(xyWeights, _mm256_set1_pd(fz)), nearValues);
  const __m256d farTerms =
      _mm256_mul_pd(_mm256_mul_pd(xyWeights, _mm256_set1_pd(1 - fz)), farValues);
  alignas(32) double terms[8];
  _mm256_store_pd(terms, nearTerms);
  _mm256_store_pd(terms + 4, farTerms);
  double sum = 0.0;
  for (const double term : terms) {
    sum += term;
  }
  return sum;
}

#endif
