/*
 * Converts between bar indices and window x by whole pitch steps from one origin, computing in
 * long long and clamping the pixel results to what an int holds.
 */
#include "chartview/BarScale.h"

#include <algorithm>

namespace orva::chartview {

namespace {

int Held(long long value) { return static_cast<int>(std::clamp(value, -1000000000LL, 1000000000LL)); }

// Rounds down for negative a too, so x left of the origin finds earlier bars: -1 over 10 gives -1,
// not 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

BarScale BarScale::ForPane(int paneLeft, int firstBarX, int pitch, int firstBar) {
    return BarScale{Held(static_cast<long long>(paneLeft) + firstBarX), pitch, firstBar};
}

int BarScale::X(long long bar) const { return Held(originX + (bar - firstBar) * Pitch()); }

Rect BarScale::Column(long long bar, int top, int bottom) const {
    const int left = Held(static_cast<long long>(X(bar)) - Pitch() / 2);
    return Rect{left, top, Held(static_cast<long long>(left) + Pitch()), bottom};
}

long long BarScale::BarAt(int x) const {
    const long long p = Pitch();
    return firstBar + FloorDiv(static_cast<long long>(x) - originX + p / 2, p);
}

std::vector<int> BarScale::CentresOfMultiples(int every, int left, int right) const {
    std::vector<int> xs;
    const long long n = std::max(every, 1);
    // The first multiple of n whose centre is not left of `left`.
    long long bar = BarAt(left);
    if (X(bar) < left) ++bar;
    // Moves on to the next multiple, or stays if already on one: bar 7 with n 5 adds 3.
    bar += (n - ((bar % n) + n) % n) % n;
    for (; X(bar) < right; bar += n) xs.push_back(X(bar));
    return xs;
}

}  // namespace orva::chartview
