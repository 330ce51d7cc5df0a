// The toolbar pictures: every button of every bar draws a picture of its
// own inside its box at every icon size, and the play-to-end button one per mode.
#include "app/ToolbarIcons.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/RecordingSurface.h"

namespace orva::app {
namespace {

using orva::platform::DrawCall;
using orva::platform::RecordingSurface;

// A description of what was drawn, to tell pictures apart.
std::string Describe(const RecordingSurface& s) {
    std::ostringstream out;
    for (const DrawCall& c : s.Calls()) {
        // The pen colour is part of the text, so equal shapes in two colours count as different.
        // Pen width and brush are left out: a filled and a hollow box at the same place read
        // alike.
        out << orva::platform::DrawCallKindName(c.kind) << ':' << c.text << ':' << c.pen.color << ':';
        for (const auto& p : c.points) out << p.x << ',' << p.y << ' ';
        out << c.rect.left << ',' << c.rect.top << ',' << c.rect.right << ',' << c.rect.bottom << ';';
    }
    return out.str();
}

// Bounds are inclusive: a coordinate equal to the width or height still passes. The rectangle is
// tested just for rectangles and ellipses; other calls are judged by their points.
bool Inside(const DrawCall& c, PixelSize box) {
    for (const auto& p : c.points)
        if (p.x < 0 || p.y < 0 || p.x > box.width || p.y > box.height) return false;
    if (c.kind == DrawCall::Kind::Rectangle || c.kind == DrawCall::Kind::Ellipse)
        return c.rect.left >= 0 && c.rect.top >= 0 && c.rect.right <= box.width && c.rect.bottom <= box.height;
    return true;
}

TEST(ToolbarIcons, EveryButtonDrawsItsOwnPictureInsideItsBox) {
    // The three sizes IconSizeFor can return.
    for (int icon : {20, 30, 40}) {
        for (const ToolbarDef& bar : Toolbars()) {
            const PixelSize box = ImageSizeFor(bar.shape, icon);
            // Made anew for each bar and size, so pictures need to differ within a bar, while two
            // bars may repeat one.
            std::map<std::string, int> pictures;  // description -> command
            for (const ToolbarButton& b : bar.buttons) {
                // Command 0 marks a gap between buttons and has no picture.
                if (b.command == 0) continue;
                RecordingSurface s;
                DrawButtonIcon(s, b.command, box);
                EXPECT_FALSE(s.Calls().empty()) << bar.caption << ": button " << b.command << " at " << icon;
                for (const DrawCall& c : s.Calls())
                    EXPECT_TRUE(Inside(c, box)) << bar.caption << ": button " << b.command << " at " << icon
                                                << " draws a " << orva::platform::DrawCallKindName(c.kind)
                                                << " outside " << box.width << "x" << box.height;
                EXPECT_EQ(s.SaveDepth(), 0) << "the drawing state is restored";
                // On a duplicate, emplace keeps the old entry and returns it, so `it` names the
                // earlier button that looks the same.
                const auto [it, added] = pictures.emplace(Describe(s), b.command);
                EXPECT_TRUE(added) << bar.caption << ": buttons " << it->second << " and " << b.command
                                   << " look alike at " << icon;
            }
        }
    }
}

// Runs play-to-end modes 0 to 3 through one map, where a repeated description fails, then checks
// that a command missing from the table draws nothing.
TEST(ToolbarIcons, PlayToEndModesLookApart) {
    std::map<std::string, int> pictures;
    for (int mode = 0; mode < 4; ++mode) {
        RecordingSurface s;
        DrawButtonIcon(s, 32935, {20, 20}, mode);
        EXPECT_TRUE(pictures.emplace(Describe(s), mode).second) << "mode " << mode;
    }
    RecordingSurface none;
    DrawButtonIcon(none, 99999, {20, 20});
    EXPECT_TRUE(none.Calls().empty()) << "an unknown command has no picture";
}

}  // namespace
}  // namespace orva::app
