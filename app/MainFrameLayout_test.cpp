// The main window's first placement and the control panel column width.
#include "app/MainFrameLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orva::app {
namespace {

// Checks FirstWindowFor against expected rectangles worked out by hand; the struct's fields follow
// the order left, top, width, height of the expected result.
TEST(MainFrameLayout, FirstWindowIsCentredAndMaximizedOnSmallScreens) {
    struct Case {
        const char* name;
        int screenW, screenH;
        int left, top, width, height;
        bool maximized;
    };
    // Both truncations show at 1024x768: 921.6 becomes 921 and 652.8 becomes 652, then the margins
    // 103 / 2 and 116 / 2 give 51 and 58. The rows around 800x600 pin the limits as inclusive and
    // independent: either side at its limit maximizes, and one pixel more on both sides does not.
    const Case cases[] = {
        {"1024x768", 1024, 768, 51, 58, 921, 652, false},
        {"800x600 maximized", 800, 600, 40, 45, 720, 510, true},
        {"801x600 maximized by height", 801, 600, 40, 45, 720, 510, true},
        {"800x601 maximized by width", 800, 601, 40, 45, 720, 510, true},
        {"801x601", 801, 601, 40, 45, 720, 510, false},
        {"1920x1080", 1920, 1080, 96, 81, 1728, 918, false},
    };
    for (const Case& c : cases) {
        // The trace adds the row's name to a failure of any of the five checks below, which carry
        // no message of their own.
        SCOPED_TRACE(c.name);
        const FirstWindowPlacement p = FirstWindowFor(c.screenW, c.screenH);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.maximized, c.maximized);
    }
}

TEST(MainFrameLayout, OnlyTheFactoryPanelWidthFollowsTheScreenResolution) {
    struct Case {
        const char* name;
        int stored, dpi, width;
    };
    // At 144 the factor is 1.5 and 385 gives 577.5, truncated to 577; at 120 it is 1.25 and 481.25
    // becomes 481. A stored 0 differs from the factory width, so it passes through unscaled and a
    // collapsed column stays collapsed.
    const Case cases[] = {
        {"factory at 96", 385, 96, 385},
        {"factory at 144", 385, 144, 577},
        {"factory at 120", 385, 120, 481},
        {"own width at 144", 400, 144, 400},
        {"own width at 96", 400, 96, 400},
        {"collapsed column kept", 0, 144, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ControlPanelWidth(c.stored, c.dpi), c.width);
    }
}

TEST(MainFrameLayout, TheLowerPaneTakesItsShareAndEachRowItsLeastHeight) {
    // The least heights of a chart window and an Autopilot page at 96 pixels per inch.
    constexpr RowLeastHeights least{202, 254};
    struct Case {
        const char* name;
        std::optional<int> stored;
        int rows, height;
    };
    // With 880 rows the lower pane gets 352 and the upper 528. With 500 the share would be 300,
    // but the lower pane's 254 caps it at 246. At 456 the two least heights fit exactly, so only
    // 202 is possible; at 448 they no longer fit and 448 * 202 / 456 truncates to 198. A stored
    // height within 0 to kMaxWindowSide bypasses all of this, even when it leaves the lower pane
    // less than its least.
    const Case cases[] = {
        {"nothing stored, maximized on 1600x1000: 40 % below", std::nullopt, 880, 528},
        {"the factory height is no choice", kFactoryUpperRowHeight, 880, 528},
        {"nothing stored, 500 high: the lower pane keeps its least", std::nullopt, 500, 246},
        {"nothing stored, 456 high: both at their least", std::nullopt, 456, 202},
        {"1024x700 screen, 448 high: shared in proportion", std::nullopt, 448, 198},
        {"the user's height", 412, 900, 412},
        {"the user's height past the lower pane's least", 800, 900, 800},
        {"a row the user dragged shut stays shut", 0, 900, 0},
        {"tallest window", kMaxWindowSide, 900, kMaxWindowSide},
        {"not laid out yet", std::nullopt, 0, kFactoryUpperRowHeight},
        {"negative taken as unreadable", -40, 800, 480},
        {"beyond any window taken as unreadable", kMaxWindowSide + 1, 800, 480},
        {"huge taken as unreadable", 2147483647, 300, 132},
    };
    for (const Case& c : cases) {
        // The optional is turned into text by hand so that a failure shows "none" for a row
        // without a stored height.
        EXPECT_EQ(UpperRowHeight(c.stored, c.rows, least), c.height)
            << c.name << ": stored " << (c.stored ? std::to_string(*c.stored) : "none") << ", rows " << c.rows;
    }
}

TEST(MainFrameLayout, OnlyAUserDragWithTheLowerPaneShownIsStored) {
    struct Case {
        const char* name;
        int sash;
        bool dragged, lowerShown;
        std::optional<int> stored;
    };
    // Each rejected row breaks one condition only: 12000 is a valid position and is dropped just
    // because the lower pane is hidden. 0 is kept, matching UpperRowHeight, which honours a stored
    // 0.
    const Case cases[] = {
        {"dragged with the lower pane shown", 333, true, true, 333},
        {"dragged to the top", 0, true, true, 0},
        {"laid out by the program", 333, false, true, std::nullopt},
        {"lower pane out of sight", 12000, true, false, std::nullopt},
        {"no position", -1, true, true, std::nullopt},
        {"beyond any window", kMaxWindowSide + 1, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<int> got = UpperRowHeightToStore(c.sash, c.dragged, c.lowerShown);
        EXPECT_EQ(got, c.stored) << c.name << ": sash " << c.sash << ", dragged " << c.dragged << ", lower pane shown "
                                 << c.lowerShown << ", stored " << (got ? std::to_string(*got) : "nothing");
    }
}

TEST(MainFrameLayout, StoredWindowPlacementNeedsAllTenNumbers) {
    const auto maximized = ParseWindowPlacement("2,3,-1,-1,-8,-8,100,100,900,700");
    // A fatal check, because the lines below dereference the optional.
    ASSERT_TRUE(maximized.has_value());
    EXPECT_EQ(maximized->showCommand, kShowMaximized);
    EXPECT_EQ(maximized->left, 100);
    EXPECT_EQ(maximized->top, 100);
    EXPECT_EQ(maximized->right, 900);
    EXPECT_EQ(maximized->bottom, 700);
    // Formatting gives back the same text, so reading and writing agree on the order of the
    // fields.
    EXPECT_EQ(FormatWindowPlacement(*maximized), "2,3,-1,-1,-8,-8,100,100,900,700");

    // The texts fail at different steps: a missing number at the comma check, a trailing comma or
    // letter at the final end check, the leading space because from_chars skips no white space.
    // "-2" and 99999999999 do parse as long long and are then refused by the range check of their
    // field.
    const char* ignored[] = {
        "", "2,3,-1,-1,-8,-8,100,100,900", "2,3,-1,-1,-8,-8,100,x,900,700", "2,3,-1,-1,-8,-8,100,100,900,700,",
        "2,3,-1,-1,-8,-8,100,100,900,700x", "-2,3,-1,-1,-8,-8,100,100,900,700", "2,3,-1,-1,-8,-8,100,100,900,99999999999",
        "2;3;-1;-1;-8;-8;100;100;900;700", " 2,3,-1,-1,-8,-8,100,100,900,700",
    };
    for (const char* text : ignored) EXPECT_FALSE(ParseWindowPlacement(text).has_value()) << '"' << text << '"';
}

TEST(MainFrameLayout, ClosingStoresHowTheWindowReopens) {
    struct Case {
        const char* name;
        bool minimized, maximized, maximizedBeforeMinimized;
        unsigned showCommand;
    };
    // The last two rows differ only in the state before minimizing: without it the window reopens
    // with kShow, with it the restore flag is set and turns the command into kShowMaximized.
    const Case cases[] = {
        {"normal", false, false, false, kShowNormal},
        {"maximized", false, true, false, kShowMaximized},
        {"minimized from normal", true, false, false, kShow},
        {"minimized from maximized", true, false, true, kShowMaximized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement p = PlacementOnClose(c.minimized, c.maximized, c.maximizedBeforeMinimized, 10, 20, 810, 620);
        EXPECT_EQ(p.showCommand, c.showCommand);
        const auto back = ParseWindowPlacement(FormatWindowPlacement(p));
        ASSERT_TRUE(back.has_value());
        // Compares all ten fields, so the flags and the untouched -1 positions must survive the
        // text form too.
        EXPECT_EQ(*back, p);
    }
}

TEST(MainFrameLayout, StoredPlacementIsUsedOnlyWhenUsableAndOnAScreen) {
    const std::vector<ScreenRect> oneScreen = {{0, 0, 1280, 1024}};
    // The second screen starts at x 1280, where the first one ends, so a window at x 1400 is
    // reachable only while that screen is listed.
    const std::vector<ScreenRect> twoScreens = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    struct Case {
        const char* name;
        int left, top, right, bottom;
        const std::vector<ScreenRect>* screens;
        bool used;
    };
    // The right-edge rows bracket kMinVisibleWidth: from x 1200 only 80 pixels are on screen, from
    // 1100 there are 180. The window at top -300 still shows 500 pixels of its height and fails
    // solely because its top edge is off the screen. The int range row needs the 64-bit
    // subtraction in UsableNormalRect, as its width of 4294967294 does not fit an int.
    const Case cases[] = {
        {"normal window", 100, 100, 900, 700, &oneScreen, true},
        {"squeezed to 85x25 at the top left", 0, 0, 85, 25, &oneScreen, false},
        {"just below the smallest width", 0, 0, kMinWindowWidth - 1, 700, &oneScreen, false},
        {"just below the smallest height", 0, 0, 800, kMinWindowHeight - 1, &oneScreen, false},
        {"the smallest size", 0, 0, kMinWindowWidth, kMinWindowHeight, &oneScreen, true},
        {"inverted rectangle", 900, 700, 100, 100, &oneScreen, false},
        {"larger than any window", 0, 0, kMaxWindowSide + 1, 700, &oneScreen, false},
        {"on a second screen that is gone", 1400, 100, 2400, 800, &oneScreen, false},
        {"on a second screen that is there", 1400, 100, 2400, 800, &twoScreens, true},
        {"title bar above the screen", 100, -300, 900, 500, &oneScreen, false},
        {"only a sliver on screen at the right", 1200, 100, 2000, 800, &oneScreen, false},
        {"enough on screen at the right", 1100, 100, 1900, 800, &oneScreen, true},
        {"far beyond int range", -2147483647, -2147483647, 2147483647, 2147483647, &oneScreen, false},
        {"no screens known", 100, 100, 900, 700, nullptr, false},
    };
    // Stands in for a null screen list; with no screen to lie on, even a normal rectangle is
    // refused.
    const std::vector<ScreenRect> none;
    for (const Case& c : cases) {
        WindowPlacement p;
        p.left = c.left;
        p.top = c.top;
        p.right = c.right;
        p.bottom = c.bottom;
        const auto rect = UsableNormalRect(p, c.screens ? *c.screens : none);
        EXPECT_EQ(rect.has_value(), c.used) << c.name;
        // Only accepted rows have a rectangle to compare. The guard also keeps the int
        // subtractions below from overflowing on the row with extreme coordinates.
        if (rect) {
            EXPECT_EQ(*rect, (ScreenRect{c.left, c.top, c.right - c.left, c.bottom - c.top})) << c.name;
        }
    }
}

TEST(MainFrameLayout, ClosingNeverStoresASqueezedWindow) {
    const ScreenRect first{64, 76, 1152, 870};
    EXPECT_EQ(NormalRectToStore({0, 0, 85, 25}, first), first);
    EXPECT_EQ(NormalRectToStore({0, 0, 0, 0}, first), first);
    // Width at its minimum and height one pixel short: a single side that is too small is enough
    // to store the fallback.
    EXPECT_EQ(NormalRectToStore({10, 20, kMinWindowWidth, kMinWindowHeight - 1}, first), first);
    // The minimum itself is usable, so the tracked rectangle is stored unchanged, position
    // included.
    const ScreenRect own{10, 20, kMinWindowWidth, kMinWindowHeight};
    EXPECT_EQ(NormalRectToStore(own, first), own);
}

}  // namespace
}  // namespace orva::app
