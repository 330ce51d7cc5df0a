/*
 * Places each row in two passes: the first gives items their x and their line, the second their y,
 * which has to wait until the tallest item of each line is known. Rows share only the running y.
 */
#include "panel/FlowLayout.h"

#include <algorithm>

namespace orva::panel {

FlowPlacement LayOutFlow(std::span<const FlowRow> rows, int width, int margin, int gap) {
    FlowPlacement out;
    const int left = margin;
    const int right = std::max(left + 1, width - margin);
    int y = margin;
    for (const FlowRow& row : rows) {
        y += row.spaceAbove;
        const bool hasRight = row.right.width > 0;
        std::vector<FlowBox> boxes;
        std::vector<int> lineOf;  // the line of each box
        // Starting from the right control's height keeps room for it beside lower items or none.
        std::vector<int> lineHeights{hasRight ? row.right.height : 0};
        int x = left;
        for (const FlowItem& item : row.items) {
            // The first line leaves room for the right-edge control.
            auto lineEnd = [&] {
                // Read anew at each call, so the end moves out once the row wraps: at width 200
                // with a 46-pixel control, from 148 to 197.
                return lineHeights.size() == 1 && hasRight ? std::max(left + 1, right - row.right.width - gap) : right;
            };
            // Without the test on x, a too wide first item would leave an empty line above it.
            if (x > left && x + item.width > lineEnd()) {
                lineHeights.push_back(0);
                x = left;
            }
            // A list takes the rest of the line, however long its items;
            // any other control keeps its width.
            const int w = item.stretch ? std::max(1, lineEnd() - x) : item.width;
            boxes.push_back(FlowBox{x, 0, w, item.height});
            lineOf.push_back(static_cast<int>(lineHeights.size()) - 1);
            lineHeights.back() = std::max(lineHeights.back(), item.height);
            x += w + gap;
        }
        std::vector<int> lineTops;
        int top = y;
        for (const int h : lineHeights) {
            lineTops.push_back(top);
            top += h + gap;
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const auto line = static_cast<std::size_t>(lineOf[i]);
            boxes[i].y = lineTops[line] + (lineHeights[line] - boxes[i].height) / 2;
        }
        if (hasRight)
            boxes.push_back(FlowBox{right - row.right.width, y + (lineHeights[0] - row.right.height) / 2,
                                    row.right.width, row.right.height});
        out.rows.push_back(std::move(boxes));
        // Already includes the gap below the last line, which the page height takes off again.
        y = top;
    }
    out.height = y - gap + margin;
    return out;
}

}  // namespace orva::panel
