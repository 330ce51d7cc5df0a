// The rows of a page laid out to its width: a row that fits keeps one line
// with its right-edge control at the edge; one that does not goes on in the
// next line; a list takes the rest of its line, and one wider than a line
// the whole line, where other controls keep their width; lines take their
// tallest item's height.
#include "panel/FlowLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::panel {
namespace {

std::string Text(const std::vector<FlowBox>& boxes) {
    std::string s;
    for (const FlowBox& b : boxes)
        s += (s.empty() ? "" : " ") + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) +
             "x" + std::to_string(b.height);
    return s;
}

TEST(FlowLayout, RowsFitTheWidthAndKeepTheirRightControlAtTheEdge) {
    const FlowItem qcalc{46, 26};
    const FlowItem label{40, 17}, edit{60, 27};
    const FlowItem list{50, 34, true}, longList{500, 34, true};
    struct Case {
        const char* name;
        FlowRow row;
        int width;
        const char* boxes;  // the items', then the right control's
        int height;         // the page's
    };
    // Width 200, margin 3 and gap 3: the first line ends at 148 beside a
    // 46-pixel control at 151, the others at 197.
    const Case cases[] = {
        {"one line, the right control at the edge", {{label, edit}, qcalc}, 200,
         "3,8 40x17 46,3 60x27 151,3 46x26", 33},
        {"wraps before the item that would pass the right control", {{edit, edit, edit}, qcalc}, 200,
         "3,3 60x27 66,3 60x27 3,33 60x27 151,3 46x26", 63},
        {"without a right control a line ends at the margin", {{edit, edit, edit}, {}}, 200,
         "3,3 60x27 66,3 60x27 129,3 60x27", 33},
        {"a list takes the rest of its line", {{label, list}, qcalc}, 200, "3,11 40x17 46,3 102x34 151,7 46x26", 40},
        {"a list wider than the line goes on in the next and takes it whole", {{label, longList}, qcalc}, 200,
         "3,7 40x17 3,32 194x34 151,3 46x26", 69},
        {"a list wider than the page alone in its row takes the line", {{longList}, {}}, 200, "3,3 194x34", 40},
        {"a control wider than the page keeps its width", {{{300, 20}}, {}}, 200, "3,3 300x20", 26},
        {"a heading's room above", {{label}, {}, 10}, 200, "3,13 40x17", 33},
        {"a wider page keeps the row on one line", {{edit, edit, edit}, qcalc}, 300,
         "3,3 60x27 66,3 60x27 129,3 60x27 251,3 46x26", 33},
    };
    for (const Case& c : cases) {
        const FlowRow rows[] = {c.row};
        const FlowPlacement got = LayOutFlow(rows, c.width, 3, 3);
        ASSERT_EQ(got.rows.size(), 1u) << c.name;
        EXPECT_EQ(Text(got.rows[0]), c.boxes) << c.name << " in a page " << c.width << " wide";
        EXPECT_EQ(got.height, c.height) << c.name;
    }
}

TEST(FlowLayout, RowsFollowOneAnother) {
    const FlowRow rows[] = {{{{40, 17}}, {46, 26}}, {{{60, 27}, {60, 27}}, {}, 4}};
    const FlowPlacement got = LayOutFlow(rows, 120, 3, 3);
    ASSERT_EQ(got.rows.size(), 2u);
    EXPECT_EQ(Text(got.rows[0]), "3,7 40x17 71,3 46x26");
    // The second row wraps in the narrow page, 4 pixels more below the first.
    EXPECT_EQ(Text(got.rows[1]), "3,36 60x27 3,66 60x27");
    EXPECT_EQ(got.height, 96);
}

}  // namespace
}  // namespace orva::panel
