// The splash picture names the program and its version and draws its chart
// inside the picture's box.
#include "app/SplashPicture.h"

#include <gtest/gtest.h>

#include "app/VersionInfo.h"
#include "platform/RecordingSurface.h"

namespace orva::app {
namespace {

using orva::platform::DrawCall;

// Draws into a recording surface and checks the calls it kept: both texts in order, the chart's
// shapes, each recorded point against the box, and a Restore for the Save.
TEST(SplashPicture, NamesTheProgramAndStaysInItsBox) {
    orva::platform::RecordingSurface s;
    DrawSplashPicture(s);
    std::vector<std::string> texts;
    for (const DrawCall* c : s.CallsOf(DrawCall::Kind::Text)) texts.push_back(c->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Quorvane", std::string("Commodities & Futures ") + kProgramVersion}));
    // Each of the 24 bars takes three Line calls, one for its height and two for its ticks, so at
    // least 72 are expected.
    EXPECT_GE(s.Count(DrawCall::Kind::Line), 24 * 3) << "the price bars";
    EXPECT_EQ(s.Count(DrawCall::Kind::Polyline), 1) << "the rising line";
    for (const DrawCall& c : s.Calls())
        for (const auto& p : c.points)
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < kSplashWidth && p.y < kSplashPictureHeight)
                << orva::platform::DrawCallKindName(c.kind) << " at " << p.x << "," << p.y;
    EXPECT_EQ(s.SaveDepth(), 0);
}

}  // namespace
}  // namespace orva::app
