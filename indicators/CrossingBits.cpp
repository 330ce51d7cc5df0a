/*
 * Marks crossings as one bit per bar in separate buy and sell words, then turns such words into a
 * list of bar numbers and verdicts. Both bit routines clear their output, let an optional AVX pass
 * take bars in fours, and finish the rest in pairs. The AVX pass returns the index where the pairs
 * go on, and both passes must make the same comparisons or the result would depend on the quads
 * flag. Each test reads a bar and the one before it, so the inputs hold n + 1 elements.
 */
#include "indicators/CrossingBits.h"

#include <algorithm>
#include <bit>

#include "indicators/DoublePair.h"
#include "indicators/EngineSupport.h"
#include "indicators/ProcessorFeatures.h"

#if defined(ORVA_X86_ENCODINGS)
#include <immintrin.h>
#endif

namespace orva::indicators::detail {

namespace {

#if defined(ORVA_X86_ENCODINGS)
/// LevelCrossingBits of the whole fours among the n bars, four bars to an
/// instruction; returns how many.
[[gnu::target("avx")]] std::size_t LevelCrossingQuads(const double* values, std::size_t n, double scale,
                                                      double lower, double upper, std::uint64_t* buy,
                                                      std::uint64_t* sell) {
    const __m256d by = _mm256_set1_pd(scale), low = _mm256_set1_pd(lower), high = _mm256_set1_pd(upper);
    std::size_t k = 0;
    // With n = 70, word 0 takes bars 0 to 63 and word 1 takes bars 64 to 67; the return value 68
    // leaves two bars to the caller. A word with no whole four in it is not written here, so the
    // caller must have cleared it.
    for (std::size_t w = 0; k + 4 <= n; ++w) {
        std::uint64_t up = 0, down = 0;
        for (; k + 4 <= n && k < 64 * (w + 1); k += 4) {
            const __m256d before = _mm256_mul_pd(by, _mm256_loadu_pd(values + k));
            // The two loads overlap by three elements. The last one reads up to values[k + 4],
            // which k + 4 <= n keeps within the n + 1 elements.
            const __m256d now = _mm256_mul_pd(by, _mm256_loadu_pd(values + k + 1));
            // The comparisons are ordered, so a NaN at either bar makes them false and sets no
            // bit.
            const __m256d rose =
                _mm256_and_pd(_mm256_cmp_pd(before, low, _CMP_LE_OS), _mm256_cmp_pd(low, now, _CMP_LT_OS));
            // A bar cannot both rise and fall, even with lower above upper: that would need upper
            // <= before <= lower < now < upper.
            const __m256d fell =
                _mm256_and_pd(_mm256_cmp_pd(now, high, _CMP_LT_OS), _mm256_cmp_pd(high, before, _CMP_LE_OS));
            // k moves in fours and 64 is a multiple of four, so the shift is at most 60 and the
            // four mask bits never spill out of the word.
            const unsigned shift = static_cast<unsigned>(k % 64);
            up |= static_cast<std::uint64_t>(_mm256_movemask_pd(rose)) << shift;
            down |= static_cast<std::uint64_t>(_mm256_movemask_pd(fell)) << shift;
        }
        buy[w] = up;
        sell[w] = down;
    }
    return k;
}

/// LineCrossingBits of the whole fours among the n bars, four bars to an
/// instruction (the same comparisons as the pairs make); returns how many.
[[gnu::target("avx")]] std::size_t LineCrossingQuads(const double* line, const double* signal, std::size_t n,
                                                     LineCrossingRule rule, std::uint64_t* buy,
                                                     std::uint64_t* sell) {
    const LineFilter filter = rule.filter;
    const bool strict = rule.strictBefore;
    const __m256d zero = _mm256_setzero_pd();
    // All bits set, which read as a double is a NaN; it serves only as an operand of the bitwise
    // and, where it lets every lane through.
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    std::size_t k = 0;
    for (std::size_t w = 0; k + 4 <= n; ++w) {
        std::uint64_t up = 0, down = 0;
        for (; k + 4 <= n && k < 64 * (w + 1); k += 4) {
            const __m256d now = _mm256_loadu_pd(line + k + 1), before = _mm256_loadu_pd(line + k);
            const __m256d sig = _mm256_loadu_pd(signal + k + 1), sigBefore = _mm256_loadu_pd(signal + k);
            // The signal line was above the line at the bar before. The two forms differ only on a
            // tie, and a NaN fails both.
            const __m256d wasAbove = strict ? _mm256_cmp_pd(before, sigBefore, _CMP_LT_OS)
                                            : _mm256_cmp_pd(sigBefore, before, _CMP_GE_OS);
            const __m256d wasBelow = strict ? _mm256_cmp_pd(sigBefore, before, _CMP_LT_OS)
                                            : _mm256_cmp_pd(before, sigBefore, _CMP_GE_OS);
            __m256d crossedUp = _mm256_and_pd(wasAbove, _mm256_cmp_pd(sig, now, _CMP_LT_OS));
            __m256d crossedDown = _mm256_and_pd(wasBelow, _mm256_cmp_pd(now, sig, _CMP_LT_OS));
            __m256d below = all, above = all;
            // Both sides are strict, so a line exactly at zero allows neither a buy nor a sell.
            if (filter == LineFilter::kLineBeyondZero) {
                below = _mm256_and_pd(_mm256_cmp_pd(before, zero, _CMP_LT_OS), _mm256_cmp_pd(now, zero, _CMP_LT_OS));
                above = _mm256_and_pd(_mm256_cmp_pd(zero, before, _CMP_LT_OS), _mm256_cmp_pd(zero, now, _CMP_LT_OS));
            } else if (filter == LineFilter::kLineBeyondZeroAtBar) {
                below = _mm256_cmp_pd(now, zero, _CMP_LT_OS);
                above = _mm256_cmp_pd(zero, now, _CMP_LT_OS);
            } else if (filter == LineFilter::kSignalBeyondZero) {
                below = _mm256_cmp_pd(sig, zero, _CMP_LT_OS);
                above = _mm256_cmp_pd(zero, sig, _CMP_LT_OS);
            }
            crossedUp = _mm256_and_pd(crossedUp, below);
            crossedDown = _mm256_and_pd(crossedDown, above);
            const unsigned shift = static_cast<unsigned>(k % 64);
            up |= static_cast<std::uint64_t>(_mm256_movemask_pd(crossedUp)) << shift;
            down |= static_cast<std::uint64_t>(_mm256_movemask_pd(crossedDown)) << shift;
        }
        buy[w] = up;
        sell[w] = down;
    }
    return k;
}
#endif

}  // namespace

void LevelCrossingBits(const double* values, std::size_t n, double scale, double lower, double upper,
                       std::uint64_t* buy, std::uint64_t* sell, bool quads) {
    // Rounds up to whole words: 70 bars take 2, no bars take 0. The clearing must come first
    // because the pair loop only ors bits in.
    std::fill_n(buy, (n + 63) / 64, std::uint64_t{0});
    std::fill_n(sell, (n + 63) / 64, std::uint64_t{0});
    std::size_t k = 0;
#if defined(ORVA_X86_ENCODINGS)
    // The count returned is a multiple of four, so the pairs still start on an even bar and stay
    // within one word.
    if (quads) k = LevelCrossingQuads(values, n, scale, lower, upper, buy, sell);
#else
    (void)quads;
#endif
    // Two bars at a time (a pair never straddles two words), then an odd
    // last bar with a copy of itself in the other lane.
    const DoublePair by = {scale, scale}, low = {lower, lower}, high = {upper, upper};
    for (; k < n; k += 2) {
        // On an odd last bar a pair load at k + 1 would read values[n + 1], one past the end.
        const bool odd = k + 1 == n;
        const DoublePair before = by * (odd ? DoublePair{values[k], values[k]} : LoadPair(values + k));
        const DoublePair now = by * (odd ? DoublePair{values[k + 1], values[k + 1]} : LoadPair(values + k + 1));
        const LevelCrossingTests t = LevelCrossings(before, now, low, high);
        // Drops the copied lane: with n = 3 the last step has k = 2, and without the mask a
        // crossing there would also set bit 3, past the last bar.
        const std::uint64_t lanes = odd ? 1 : 3;
        buy[k / 64] |= (static_cast<std::uint64_t>(LaneBits(t.buy)) & lanes) << (k % 64);
        sell[k / 64] |= (static_cast<std::uint64_t>(LaneBits(t.sell)) & lanes) << (k % 64);
    }
}

void LineCrossingBits(const double* line, const double* signal, std::size_t n, LineCrossingRule rule,
                      std::uint64_t* buy, std::uint64_t* sell, bool quads) {
    const LineFilter filter = rule.filter;
    std::fill_n(buy, (n + 63) / 64, std::uint64_t{0});
    std::fill_n(sell, (n + 63) / 64, std::uint64_t{0});
    std::size_t k = 0;
#if defined(ORVA_X86_ENCODINGS)
    if (quads) k = LineCrossingQuads(line, signal, n, rule, buy, sell);
#else
    (void)quads;
#endif
    // Two bars at a time (a pair never straddles two words), then an odd
    // last bar with a copy of itself in the other lane.
    const LaneMask all = {-1, -1};
    const DoublePair zero = {0.0, 0.0};
    for (; k < n; k += 2) {
        const bool odd = k + 1 == n;
        // The pointer passed in is already moved to the bar, so v[0] is the only element read when
        // odd.
        auto pairAt = [odd](const double* v) { return odd ? DoublePair{v[0], v[0]} : LoadPair(v); };
        const DoublePair now = pairAt(line + k + 1), before = pairAt(line + k);
        const DoublePair sig = pairAt(signal + k + 1), sigBefore = pairAt(signal + k);
        LaneMask below = all, above = all;
        if (filter == LineFilter::kLineBeyondZero) {
            below = Below(before, zero) & Below(now, zero);
            above = Below(zero, before) & Below(zero, now);
        } else if (filter == LineFilter::kLineBeyondZeroAtBar) {
            below = Below(now, zero);
            above = Below(zero, now);
        } else if (filter == LineFilter::kSignalBeyondZero) {
            below = Below(sig, zero);
            above = Below(zero, sig);
        }
        const LaneMask wasAbove = rule.strictBefore ? Below(before, sigBefore) : NotBelow(sigBefore, before);
        const LaneMask wasBelow = rule.strictBefore ? Below(sigBefore, before) : NotBelow(before, sigBefore);
        const LaneMask up = wasAbove & Below(sig, now) & below;
        const LaneMask down = wasBelow & Below(now, sig) & above;
        const std::uint64_t lanes = odd ? 1 : 3;
        buy[k / 64] |= (static_cast<std::uint64_t>(LaneBits(up)) & lanes) << (k % 64);
        sell[k / 64] |= (static_cast<std::uint64_t>(LaneBits(down)) & lanes) << (k % 64);
    }
}

// Both lists need room for n entries, as every bar may carry a crossing.
std::size_t ListCrossings(const std::uint64_t* buy, const std::uint64_t* sell, std::size_t n, std::size_t from,
                          std::size_t* bars, std::int32_t* verdicts) {
    std::size_t listed = 0;
    for (std::size_t w = 0; w * 64 < n; ++w) {
        const std::size_t left = n - w * 64;
        // A shift by 64 would be undefined, hence the separate case for a full word. With n = 66
        // the second word has left = 2 and keeps the mask 0b11.
        const std::uint64_t kept = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
        const std::uint64_t up = buy[w] & kept;
        // any & (any - 1) clears the lowest set bit, so the loop runs once per crossing and in
        // rising order: 0b0101 with from = 100 lists bars 100 and 102.
        for (std::uint64_t any = (up | sell[w]) & kept; any != 0; any &= any - 1) {
            const int bit = std::countr_zero(any);
            bars[listed] = from + w * 64 + static_cast<std::size_t>(bit);
            verdicts[listed] = (up >> bit) & 1 ? kBuy : kSell;
            ++listed;
        }
    }
    return listed;
}

}  // namespace orva::indicators::detail
