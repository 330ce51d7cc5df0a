#pragma once
// The horizontal placement of bars in a pane of the chart window: where a
// bar's centre stands, the column a bar covers and the bar under an x. The
// price bars, the grids, the day lines, the marked columns, the highlight
// and the hit test all place themselves through one BarScale, and the chart
// window's reported geometry uses the same one, so they can never drift apart.
#include <vector>

#include "platform/DrawSurface.h"

namespace orva::chartview {

using orva::platform::Rect;

struct BarScale {
    int originX = 0;   ///< window x of the first drawn bar's centre
    int pitch = 1;     ///< whole pixels from one bar to the next (values below 1 count as 1)
    int firstBar = 0;  ///< the first drawn bar

    /// The scale of a pane whose left edge is `paneLeft`, with the first drawn
    /// bar's centre `firstBarX` pixels right of that edge.
    static BarScale ForPane(int paneLeft, int firstBarX, int pitch, int firstBar);

    int Pitch() const { return pitch > 0 ? pitch : 1; }
    /// x of the centre of `bar` (held within +-1e9 for bars far off the pane).
    int X(long long bar) const;
    /// The column of `bar`: half a pitch each side of its centre, from top to bottom.
    Rect Column(long long bar, int top, int bottom) const;
    /// The bar whose column holds x.
    long long BarAt(int x) const;
    /// x of the centre of every bar whose index is a multiple of `every`
    /// (at least 1), from `left` (inclusive) to `right` (exclusive).
    std::vector<int> CentresOfMultiples(int every, int left, int right) const;
};

}  // namespace orva::chartview
