/*
 * These tests drive the recording surface through its drawing calls and compare what it recorded
 * with literal coordinates, colours and texts. A typical case selects state, draws, then reads the
 * calls back directly or through the filtered views such as LinesInColor, FilledRects and Texts.
 * Text expectations rest on the fake font metric, so at 96 pixels per inch the default font gives
 * lines of 13 pixels and characters of 7. The table-driven drawing cases build a new surface for
 * each row, because selected state and recorded calls would otherwise carry over. The last cases
 * check the pen, clip region and rectangle types that drawing relies on.
 */
#include "platform/RecordingSurface.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orva::platform {
namespace {

using Kind = DrawCall::Kind;

// The height is in tenths of a point, so 110 asks for 11 points; 0 leaves the size to the
// surface's default.
orva::platform::LogFont PointFont(int tenths, const wchar_t* face = L"Arial") {
    orva::platform::LogFont font;
    font.height = tenths;
    font.weight = 400;
    font.SetFaceName(face);
    return font;
}

// Two nested levels each change the state, and each Restore must bring back exactly what the
// matching Save saw, including parts that were never selected and still had their defaults.
TEST(RecordingSurface, SaveAndRestoreNestTheWholeState) {
    RecordingSurface s;
    s.SelectPen(Pen::Solid(MakeColor(1, 2, 3), 2));
    s.SetTextColor(MakeColor(9, 9, 9));
    s.SetClipRect(Rect{0, 0, 100, 50});
    // Save returns the depth after the push, so the first one gives 1 and the nested one 2.
    EXPECT_EQ(s.Save(), 1);

    s.SelectPen(Pen::Solid(MakeColor(4, 5, 6)));
    s.SelectBrush(Brush::Hollow());
    s.SelectFont(PointFont(140));
    s.SetBackgroundMode(BackgroundMode::Transparent);
    s.SetBackgroundColor(MakeColor(7, 7, 7));
    s.SetClipRect(Rect{10, 10, 20, 20});
    EXPECT_EQ(s.Save(), 2);
    s.SelectPen(Pen::Solid(MakeColor(8, 8, 8)));
    // Dropping the clip inside the second level must not reach the saved one: after the restore
    // the clip is 10,10 to 20,20 again, not null.
    s.ResetClip();
    EXPECT_EQ(s.GetClip(), nullptr);

    ASSERT_TRUE(s.Restore());
    EXPECT_EQ(s.GetPen().color, MakeColor(4, 5, 6));
    ASSERT_NE(s.GetClip(), nullptr);
    EXPECT_EQ(s.GetClip()->rect, (Rect{10, 10, 20, 20}));
    EXPECT_EQ(s.GetFont().height, 140);

    ASSERT_TRUE(s.Restore());
    EXPECT_EQ(s.GetPen(), Pen::Solid(MakeColor(1, 2, 3), 2));
    // Neither brush, font nor background was selected before the first Save, so the outer restore
    // has to return the initial values: a solid white brush, font height 0 and an opaque white
    // background.
    EXPECT_EQ(s.GetBrush(), Brush::Solid(0xFFFFFF));
    EXPECT_EQ(s.GetFont().height, 0);
    EXPECT_EQ(s.GetTextColor(), MakeColor(9, 9, 9));
    EXPECT_EQ(s.GetBackgroundMode(), BackgroundMode::Opaque);
    EXPECT_EQ(s.GetBackgroundColor(), 0xFFFFFFu);
    ASSERT_NE(s.GetClip(), nullptr);
    EXPECT_EQ(s.GetClip()->rect, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(s.SaveDepth(), 0);

    // An unmatched restore changes nothing.
    EXPECT_FALSE(s.Restore());
    EXPECT_EQ(s.GetPen().color, MakeColor(1, 2, 3));
}

// The guard saves when constructed and restores when its scope ends. The depth of 1 recorded with
// the line shows that the save took place before the drawing, and the depth of 0 afterwards that
// it was undone.
TEST(RecordingSurface, GuardRestoresOnEveryPath) {
    RecordingSurface s;
    s.SelectPen(Pen::Solid(0x0000FF));
    {
        SurfaceStateGuard guard(s);
        s.SelectPen(Pen::Solid(0x00FF00));
        s.Line({0, 0}, {5, 0});
        EXPECT_EQ(s.Calls().back().saveDepth, 1);
    }
    EXPECT_EQ(s.GetPen().color, 0x0000FFu);
    EXPECT_EQ(s.SaveDepth(), 0);
}

// Lines reach the record by three routes, LineTo, DrawSegments and Polyline, and the segment views
// must merge them in drawing order.
TEST(RecordingSurface, RecordsLinesWithPenAndClip) {
    RecordingSurface s;
    const Color red = MakeColor(255, 0, 0);
    const Color blue = MakeColor(0, 0, 255);
    s.SetClipRect(Rect{0, 0, 50, 50});
    s.SelectPen(Pen::Solid(red, 3, PenCap::Flat));
    s.MoveTo(1, 2);
    // Each LineTo records one segment from the current position and then moves that position to
    // its end, so the second call starts at 10,2 without another MoveTo.
    s.LineTo(10, 2);
    s.LineTo(10, 20);
    EXPECT_EQ(s.GetCurrentPosition(), (Point{10, 20}));
    s.SelectPen(Pen::Solid(blue));
    const Segment batch[] = {{{0, 5}, {9, 5}}, {{3, 0}, {3, 9}}};
    s.DrawSegments(batch);
    // A batch also moves the current position, to the end of its last segment.
    EXPECT_EQ(s.GetCurrentPosition(), (Point{3, 9}));
    const Point poly[] = {{0, 0}, {5, 5}, {10, 0}};
    // A polyline stays a single call with three points, but the segment views split it into two
    // segments.
    s.Polyline(poly);
    // A hidden pen draws nothing visible.
    s.SelectPen(Pen{kPenStyleNull, 1, red});
    s.Line({100, 100}, {200, 200});

    EXPECT_EQ(s.LinesInColor(red), (std::vector<Segment>{{{1, 2}, {10, 2}}, {{10, 2}, {10, 20}}}));
    EXPECT_EQ(s.LinesInColor(blue), (std::vector<Segment>{{{0, 5}, {9, 5}}, {{3, 0}, {3, 9}}, {{0, 0}, {5, 5}}, {{5, 5}, {10, 0}}}));
    // Six visible segments: two from LineTo, two from the batch and two from the polyline. The
    // hidden line is left out here but still counts as a recorded Line call, which makes that
    // count five.
    EXPECT_EQ(s.AllLines().size(), 6u);
    EXPECT_EQ(s.Count(Kind::Line), 5);
    EXPECT_EQ(s.Count(Kind::Polyline), 1);
    // The call holds the state from the moment of drawing, so the blue and hidden pens selected
    // later do not show in it.
    const DrawCall& first = s.Calls().front();
    EXPECT_EQ(first.pen.width, 3);
    EXPECT_EQ(first.pen.cap, PenCap::Flat);
    ASSERT_NE(first.clip, nullptr);
    EXPECT_EQ(first.clip->rect, (Rect{0, 0, 50, 50}));
}

// One call of each remaining shape is recorded, then the fields that belong to that kind are
// checked.
TEST(RecordingSurface, RecordsShapesFillsAndImages) {
    RecordingSurface s;
    s.SelectBrush(Brush::Solid(0x00FF00));
    s.Rectangle(Rect{1, 1, 5, 5});
    // The hollow brush keeps the second rectangle out of the filled ones. It stays selected for
    // the polygon, whose recorded brush is therefore hollow as well.
    s.SelectBrush(Brush::Hollow());
    s.Rectangle(Rect{2, 2, 6, 6});
    s.FillRect(Rect{0, 0, 10, 10}, 0x00FF00);
    s.GradientFillVertical(Rect{0, 10, 10, 30}, 0x00FF00, 0xFFFFFF);
    s.Ellipse(Rect{0, 0, 8, 4});
    const Point tri[] = {{0, 0}, {4, 8}, {8, 0}};
    s.Polygon(tri, FillMode::Winding);
    s.Arc(Rect{0, 0, 14, 14}, Point{0, 7}, Point{14, 7});
    const Point bez[] = {{0, 10}, {3, 0}, {6, 0}, {9, 10}};
    s.PolyBezier(bez);
    // Four bytes a pixel: 2 x 3 pixels need 24 bytes.
    RgbaImage image{2, 3, std::vector<std::uint8_t>(24, 0xFF)};
    s.StretchImage(image, Rect{0, 0, 20, 30});

    // Three kinds of call count as filled in green: the rectangle with the solid brush, the plain
    // fill and the gradient that starts with green. They come back in drawing order.
    EXPECT_EQ(s.FilledRects(0x00FF00), (std::vector<Rect>{{1, 1, 5, 5}, {0, 0, 10, 10}, {0, 10, 10, 30}}));
    const auto gradients = s.CallsOf(Kind::Gradient);
    ASSERT_EQ(gradients.size(), 1u);
    EXPECT_EQ(gradients[0]->color2, 0xFFFFFFu);
    const auto polygons = s.CallsOf(Kind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0]->fillMode, FillMode::Winding);
    EXPECT_EQ(polygons[0]->points.size(), 3u);
    EXPECT_TRUE(polygons[0]->brush.hollow);
    // An arc keeps its start and end in the points, while its bounds go into the rectangle.
    EXPECT_EQ(s.CallsOf(Kind::Arc)[0]->points, (std::vector<Point>{{0, 7}, {14, 7}}));
    EXPECT_EQ(s.Count(Kind::Bezier), 1);
    EXPECT_EQ(s.CallsOf(Kind::Image)[0]->imageSize, (Size{2, 3}));
    EXPECT_EQ(s.Count(Kind::Ellipse), 1);
}

// The metric is worked out from the point size and the resolution, and must round the same way for
// small and large fonts.
TEST(RecordingSurface, FakeFontMetricFollowsPointSizeAndResolution) {
    const struct {
        const char* name;
        Size ppi;
        int tenths;
        int height;  // tenths x ppi / 720, rounded
        int width;   // of "Mg": 2 x half the height, rounded up
    } cases[] = {
        {"default font at 96 ppi", {96, 96}, 0, 13, 14},
        {"10 points at 96 ppi", {96, 96}, 100, 13, 14},
        {"11 points at 96 ppi", {96, 96}, 110, 15, 16},
        {"8 points at 96 ppi", {96, 96}, 80, 11, 12},
        {"10 points at 600 ppi", {600, 600}, 100, 83, 84},
    };
    // For 11 points at 96 pixels per inch, 110 x 96 / 720 is 14.67, so the line is 15 high; half
    // of that is 7.5, rounded up to 8, and two characters take 16. A height of 0 measures like 10
    // points.
    for (const auto& c : cases) {
        RecordingSurface s(c.ppi);
        s.SelectFont(PointFont(c.tenths));
        EXPECT_EQ(s.TextHeight(), c.height) << c.name;
        EXPECT_EQ(s.TextExtent("Mg"), (Size{c.width, c.height})) << c.name;
    }
    RecordingSurface s;
    // The string has five bytes but three characters, since the accented letter takes two bytes in
    // UTF-8. Counting bytes would give 35 instead of 21.
    EXPECT_EQ(s.TextExtent("\xC3\xA9t\xC3\xA9").cx, 3 * 7) << "characters, not bytes";
}

// A font converted to the stored record and selected from it must come back with the same face
// name and height.
TEST(RecordingSurface, StoredFontRecordSelectsTheSameFont) {
    RecordingSurface s;
    const auto font = PointFont(120, L"Georgia");
    orva::platform::StoredFont stored{};
    orva::platform::LogFontWToA(font, stored);
    s.SelectFont(stored);
    EXPECT_EQ(s.GetFont().FaceName(), L"Georgia");
    EXPECT_EQ(s.GetFont().height, 120);
}

// TextOut records the given position unchanged as the first point and leaves fromDrawText false,
// which tells it apart from a line laid out by DrawText.
TEST(RecordingSurface, TextRecordsStateAndPosition) {
    RecordingSurface s;
    s.SelectFont(PointFont(110, L"Georgia"));
    s.SetTextColor(MakeColor(80, 80, 80));
    s.SetBackgroundMode(BackgroundMode::Transparent);
    s.TextOut(9, 40, "watermark");
    const DrawCall* call = s.FindText("watermark");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->points[0], (Point{9, 40}));
    EXPECT_EQ(call->textColor, MakeColor(80, 80, 80));
    EXPECT_EQ(call->backgroundMode, BackgroundMode::Transparent);
    EXPECT_EQ(call->font.FaceName(), L"Georgia");
    EXPECT_FALSE(call->fromDrawText);
}

// With a text ground set, a colour too close to that ground in brightness is replaced when text is
// drawn, while a readable one is kept. The ground belongs to the saved state, so it comes back
// with Restore.
TEST(RecordingSurface, TextsOnAGroundTakeAColourReadableThere) {
    struct Case {
        const char* name;
        Color text;
        Color ground;
        bool kept;
    };
    const Color white = MakeColor(255, 255, 255);
    const Color face = MakeColor(240, 240, 240);
    const Case cases[] = {
        {"white on white paper", white, white, false},
        {"yellow on the caption face", MakeColor(255, 255, 0), face, false},
        {"black on white paper", 0, white, true},
        {"red on white paper", MakeColor(255, 0, 0), white, true},
        {"dark blue on black", MakeColor(0, 0, 128), 0, false},
        {"white on black", white, 0, true},
    };
    // The weights add up to 1, so brightness runs from 0 to 255. Yellow gives about 237, only 3
    // away from the 240 of the caption face, and must change; red gives about 54, some 201 away
    // from white, and is kept.
    const auto brightness = [](Color c) { return 0.2126 * ColorRed(c) + 0.7152 * ColorGreen(c) + 0.0722 * ColorBlue(c); };
    for (const Case& c : cases) {
        RecordingSurface s;
        s.SetTextColor(c.text);
        s.TextOut(0, 0, "before");
        s.SetTextGround(c.ground);
        s.TextOut(0, 10, "on the ground");
        s.Save();
        // Without a ground the text shows its selected colour again, so the replacement must not
        // overwrite the selected colour.
        s.SetTextGround(std::nullopt);
        s.TextOut(0, 20, "after");
        s.Restore();
        s.TextOut(0, 30, "restored");
        ASSERT_NE(s.FindText("on the ground"), nullptr);
        const Color shown = s.FindText("on the ground")->textColor;
        EXPECT_EQ(s.FindText("before")->textColor, c.text) << c.name;
        EXPECT_EQ(s.FindText("after")->textColor, c.text) << c.name;
        EXPECT_EQ(s.FindText("restored")->textColor, shown) << c.name;
        // This checks both directions: an unreadable colour has to change, and a readable one must
        // not.
        EXPECT_EQ(shown == c.text, c.kept) << c.name << ": shown " << std::hex << shown;
        EXPECT_GE(std::abs(brightness(shown) - brightness(c.ground)), 96.0) << c.name << ": shown " << std::hex << shown;
    }
}

// The rectangle is 100 wide and 40 high, and each row checks where the top-left corner of "abc"
// lands.
TEST(RecordingSurface, DrawTextAlignsInTheRectangle) {
    using namespace TextFormat;
    // Default font: 13 pixels high, 7 wide a character; "abc" is 21 wide.
    const struct {
        const char* name;
        unsigned format;
        Point expected;
    } cases[] = {
        {"left top", kSingleLine, {10, 20}},
        {"right", kSingleLine | kRight, {110 - 21, 20}},
        {"centre", kSingleLine | kCenter, {10 + (100 - 21) / 2, 20}},
        {"vertical centre", kSingleLine | kVCenter, {10, 20 + (40 - 13) / 2}},
        {"bottom", kSingleLine | kBottom, {10, 60 - 13}},
        {"right and vertical centre", kSingleLine | kRight | kVCenter, {89, 33}},
        {"vertical centre needs a single line", kVCenter, {10, 20}},
    };
    for (const auto& c : cases) {
        RecordingSurface s;
        Rect r{10, 20, 110, 60};
        // The returned height is that of the text, 13, wherever the line is placed. Halves are cut
        // off in the placement: vertically centred, (40 - 13) / 2 is 13, so the line starts at 33.
        EXPECT_EQ(s.DrawText(r, "abc", c.format), 13) << c.name;
        ASSERT_EQ(s.Calls().size(), 1u) << c.name;
        const DrawCall& call = s.Calls()[0];
        EXPECT_EQ(call.points[0], c.expected) << c.name;
        EXPECT_TRUE(call.fromDrawText);
        EXPECT_EQ(call.rect, (Rect{10, 20, 110, 60}));
        EXPECT_EQ(r, (Rect{10, 20, 110, 60})) << "drawing leaves the rectangle";
    }
}

// Measuring keeps the top-left corner and sets the other one from the text: five characters of 7
// make 35 and one line makes 13. The right and centre flags must not move anything, and nothing is
// recorded.
TEST(RecordingSurface, DrawTextCalcRectMeasuresWithoutDrawing) {
    using namespace TextFormat;
    RecordingSurface s;
    Rect r{5, 7, 500, 8};
    EXPECT_EQ(s.DrawText(r, "12.50", kCalcRect | kSingleLine | kVCenter | kRight), 13);
    EXPECT_EQ(r, (Rect{5, 7, 5 + 35, 7 + 13}));
    EXPECT_TRUE(s.Calls().empty());
}

TEST(RecordingSurface, DrawTextBreaksLinesAndWords) {
    using namespace TextFormat;
    RecordingSurface s;
    // Lines split at line feeds; with word breaks, words wrap at 70 pixels
    // (10 characters of 7 pixels).
    Rect r{0, 0, 70, 200};
    // "one two" takes 49 pixels and would need 91 with the next word. "three four" takes exactly
    // 70 and still fits, so a line may be as wide as the box. The blank at a break and the
    // carriage return are not part of the drawn texts.
    EXPECT_EQ(s.DrawText(r, "one two three four\r\nfive", kWordBreak), 3 * 13);
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"one two", "three four", "five"}));
    EXPECT_EQ(s.Calls()[2].points[0], (Point{0, 26}));

    // Clear drops only the recorded calls, so the indexes below start at 0 again.
    s.Clear();
    Rect narrow{0, 0, 20, 100};
    s.DrawText(narrow, "unbreakable word", kWordBreak | kCenter);
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"unbreakable", "word"}));
    // Eleven characters take 77 pixels, so the centred start is -57 / 2, cut to -28, left of the
    // box.
    EXPECT_EQ(s.Calls()[0].points[0].x, (20 - 77) / 2) << "a long word keeps its line and overhangs";

    Rect calc{0, 0, 70, 0};
    s.DrawText(calc, "one two three four", kWordBreak | kCalcRect);
    // The two lines are 26 high, and the wider one, "three four", is exactly 70.
    EXPECT_EQ(calc, (Rect{0, 0, 70, 26}));
}

// A long text in a small box: drawn clipped, only the lines the box shows
// are laid out and measured, whatever the text's length; measured
// (kCalcRect) or drawn without clipping, all of it is.
TEST(RecordingSurface, DrawTextLaysOutOnlyTheLinesTheBoxShows) {
    using namespace TextFormat;
    // Counts how often the layout asks for a text's size. The counter is mutable because the
    // measuring method is const.
    struct CountingSurface : RecordingSurface {
        Size TextExtent(std::string_view utf8) const override {
            ++measured;
            return RecordingSurface::TextExtent(utf8);
        }
        mutable int measured = 0;
    };
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "word ";
    // 70 pixels: two words a line; 40 pixels: three lines of 13.
    CountingSurface s;
    Rect box{0, 0, 70, 40};
    s.DrawText(box, text, kWordBreak);
    // Two words take 63 pixels and a third would make 98. Lines start at 0, 13, 26 and 39, and the
    // fourth still shows one pixel row in a box 40 high, so four are drawn.
    EXPECT_EQ(s.Texts(), (std::vector<std::string>{"word word", "word word", "word word", "word word"}));
    EXPECT_LT(s.measured, 20) << "words measured for a box of three lines";
    s.Clear();
    Rect calc{0, 0, 70, 40};
    // 20000 words at two a line are 10000 lines. The height of the box must not limit the result.
    EXPECT_EQ(s.DrawText(calc, text, kWordBreak | kCalcRect), 10000 * 13) << "measuring lays out the whole text";
    Rect unclipped{0, 0, 70, 40};
    // Without clipping the lines below the box are visible too, so none may be left out.
    s.DrawText(unclipped, text, kWordBreak | kNoClip);
    EXPECT_EQ(s.Texts().size(), 10000u);
}

// One line far wider than its box, drawn clipped: only the characters the
// box can show are measured and drawn, and they fill the box; set from the
// left or the right, each falls where it falls in the whole line (7 pixels a
// character), and centred the part is the line's middle. Measured
// (kCalcRect) the whole line is.
TEST(RecordingSurface, DrawTextCutsALineWiderThanItsBoxToWhatShows) {
    using namespace TextFormat;
    // Counts characters instead of calls, because a single call that measured the whole line would
    // look cheap by the number of calls.
    struct CountingSurface : RecordingSurface {
        Size TextExtent(std::string_view utf8) const override {
            measured += Utf8ToWide(std::string(utf8)).size();
            return RecordingSurface::TextExtent(utf8);
        }
        mutable std::size_t measured = 0;
    };
    std::string line;
    // The running number makes the stretches of the line differ, so a drawn part can be located in
    // it. The two-byte letter makes byte and character positions drift apart, so a cut that mixes
    // them up is noticed.
    for (int i = 0; line.size() < 300000; ++i) line += "n" + std::to_string(i) + "\xC3\xA9";
    const std::wstring whole = Utf8ToWide(line);
    const int wholeWidth = 7 * static_cast<int>(whole.size());
    const struct {
        const char* name;
        unsigned format;
        int wholeX;  // where the whole line would start
    } cases[] = {
        {"left, one line", kSingleLine, 10},
        {"right, one line", kSingleLine | kRight, 80 - wholeWidth},
        {"centred, one line", kSingleLine | kCenter, 10 + (70 - wholeWidth) / 2},
        {"left, a word wider than the box", kWordBreak, 10},
        {"right, a word wider than the box", kWordBreak | kRight, 80 - wholeWidth},
        {"centred, a word wider than the box", kWordBreak | kCenter, 10 + (70 - wholeWidth) / 2},
        {"left, lines without breaks", 0, 10},
    };
    for (const auto& c : cases) {
        CountingSurface s;
        Rect box{10, 0, 80, 40};
        // Where several lines are allowed, the long one stands between two short ones, so the cut
        // is tested on a line that is neither first nor last.
        s.DrawText(box, c.format & kSingleLine ? line : "short\n" + line + "\nafter", c.format);
        const auto texts = s.CallsOf(Kind::Text);
        EXPECT_LT(s.measured, 2000u) << c.name << ": characters measured";
        const DrawCall* shown = nullptr;
        // The neighbours have five characters each, so a text of more than 20 bytes can only come
        // from the long line.
        for (const DrawCall* call : texts) {
            if (call->text.size() > 20) shown = call;
        }
        ASSERT_NE(shown, nullptr) << c.name << "\n" << s.Dump();
        const std::wstring part = Utf8ToWide(shown->text);
        const int x = shown->points[0].x;
        EXPECT_LT(part.size(), 200u) << c.name << ": characters drawn";
        // The part has to reach both edges of the box, from 10 to 80, or the cut would leave a gap
        // that the whole line would not have.
        EXPECT_LE(x, 10) << c.name << ": the part starts left of the box";
        EXPECT_GE(x + 7 * static_cast<int>(part.size()), 80) << c.name << ": and ends right of it";
        // A centred part is not held to the 7-pixel grid of the whole line. It is looked up by its
        // text, and its middle may be off by one percent of the line's characters.
        if (c.format & kCenter) {
            const std::size_t first = whole.find(part);
            ASSERT_NE(first, std::wstring::npos) << c.name;
            EXPECT_NEAR(static_cast<double>(first + part.size() / 2), whole.size() / 2.0, whole.size() / 100.0)
                << c.name << ": the middle of the part";
            continue;
        }
        // Leaving out characters on the left must shift the start by 7 pixels for each. If the
        // whole line started at -690 and the part at 10, the difference of 700 would mean that it
        // begins with character 100.
        ASSERT_EQ((x - c.wholeX) % 7, 0) << c.name << ": at x " << x;
        const std::size_t first = static_cast<std::size_t>((x - c.wholeX) / 7);
        EXPECT_EQ(part, whole.substr(first, part.size())) << c.name << ": from character " << first;
    }
    CountingSurface s;
    Rect calc{0, 0, 70, 40};
    s.DrawText(calc, line, kSingleLine | kCalcRect);
    // The box is only 70 wide, but a measured line is not cut to it.
    EXPECT_EQ(calc.Width(), wholeWidth) << "measuring measures the whole line";
}

// Resolution and printing flag are reported as given to the constructor; without arguments the
// surface is a screen at 96 pixels per inch.
TEST(RecordingSurface, DeviceFacts) {
    RecordingSurface screen;
    EXPECT_EQ(screen.PixelsPerInch(), (Size{96, 96}));
    EXPECT_FALSE(screen.IsPrinting());
    RecordingSurface printer(Size{600, 600}, true);
    EXPECT_EQ(printer.PixelsPerInch(), (Size{600, 600}));
    EXPECT_TRUE(printer.IsPrinting());
}

// One word carries both line style and cap. In these rows the lowest hex digit gives the style and
// the next but one the cap: 0x10202 has style 2, a dot, and a flat cap, while 0x104 has style 4
// and a square cap.
TEST(DrawSurfaceTypes, PenFromStyleWord) {
    const struct {
        const char* name;
        std::uint32_t word;
        int style;
        PenCap cap;
    } cases[] = {
        {"solid", 0, kPenStyleSolid, PenCap::Round},
        {"dash", 1, kPenStyleDash, PenCap::Round},
        {"dot flat", 0x10202, kPenStyleDot, PenCap::Flat},
        {"dash-dot-dot square", 0x104, kPenStyleDashDotDot, PenCap::Square},
        {"null", 5, kPenStyleNull, PenCap::Round},
        {"inside frame", 6, kPenStyleInsideFrame, PenCap::Round},
        {"unknown style counts as solid", 9, kPenStyleSolid, PenCap::Round},
    };
    for (const auto& c : cases) {
        // The colour is passed with its top byte set and must come out as 0x123456, without that
        // byte.
        const Pen pen = Pen::FromStyleWord(c.word, 3, 0xFF123456);
        EXPECT_EQ(pen.style, c.style) << c.name;
        EXPECT_EQ(pen.cap, c.cap) << c.name;
        EXPECT_EQ(pen.width, 3) << c.name;
        EXPECT_EQ(pen.color, 0x123456u) << c.name;
    }
    orva::platform::LogPen record;
    record.style = 2;
    // Only the first of the two numbers becomes the pen's width. The cap is given separately, next
    // to the record.
    record.width = {4, 0};
    record.color = MakeColor(1, 2, 3);
    EXPECT_EQ(Pen::FromRecord(record, PenCap::Flat), (Pen{kPenStyleDot, 4, MakeColor(1, 2, 3), PenCap::Flat}));
    EXPECT_FALSE((Pen{kPenStyleNull, 1, 0}).Visible());
    const Pen cosmetic = Pen::Cosmetic(kPenStyleDot, 0xFF);
    EXPECT_TRUE(cosmetic.cosmetic);
    EXPECT_EQ(cosmetic.style, kPenStyleDot);
    // A cosmetic pen is created without a width and gets 1.
    EXPECT_EQ(cosmetic.width, 1);
}

TEST(DrawSurfaceTypes, ClipRegionContainsPixelCentres) {
    RecordingSurface s;
    // A bow tie: the two triangles overlap nowhere, so both fill modes agree;
    // a doubly wound square tells them apart.
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The square is traced twice in the same direction. Its inside has a winding number of 2,
    // which is not zero and so inside for Winding, but is even and so outside for Alternate.
    s.SetClipPolygon(square, FillMode::Winding);
    EXPECT_TRUE(s.GetClip()->Contains({5, 5}));
    EXPECT_EQ(s.GetClip()->rect, (Rect{0, 0, 10, 10}));
    s.SetClipPolygon(square, FillMode::Alternate);
    EXPECT_FALSE(s.GetClip()->Contains({5, 5}));

    const Point triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    s.SetClipPolygon(triangle, FillMode::Alternate);
    EXPECT_TRUE(s.GetClip()->Contains({1, 1}));
    // The point lies within the triangle's bounding rectangle but beyond its slanted edge, so
    // testing the rectangle alone would wrongly accept it.
    EXPECT_FALSE(s.GetClip()->Contains({15, 15}));
    EXPECT_FALSE(s.GetClip()->Contains({-1, 1}));

    s.SetClipRect(Rect{10, 10, 0, 0});
    EXPECT_EQ(s.GetClip()->rect, (Rect{0, 0, 10, 10})) << "normalised";
    EXPECT_TRUE(s.GetClip()->Contains({9, 9}));
    // The right and bottom edges are exclusive: 9 is the last column inside a rectangle that ends
    // at 10.
    EXPECT_FALSE(s.GetClip()->Contains({10, 9}));

    const Point two[] = {{0, 0}, {5, 5}};
    s.SetClipPolygon(two, FillMode::Alternate);
    EXPECT_FALSE(s.GetClip()->Contains({0, 0})) << "fewer than three points clip everything away";
}

TEST(DrawSurfaceTypes, RectHelpers) {
    EXPECT_EQ((Rect{0, 0, 10, 10}).Intersect(Rect{5, 5, 20, 20}), (Rect{5, 5, 10, 10}));
    // Rectangles that only share an edge meet in a strip of zero width, which counts as empty.
    EXPECT_TRUE((Rect{0, 0, 10, 10}).Intersect(Rect{10, 0, 20, 10}).IsEmpty());
    // Swapped corners are put in order for each axis separately: 5 and 1 become 1 and 5, 8 and 2
    // become 2 and 8.
    EXPECT_EQ((Rect{5, 8, 1, 2}).Normalized(), (Rect{1, 2, 5, 8}));
}

}  // namespace
}  // namespace orva::platform
