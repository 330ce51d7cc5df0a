/*
 * Drives the chart painter against a recording surface and checks the calls it leaves behind:
 * texts, filled rectangles, lines, gradients, images and their clips. Most tests set the chart and
 * pane on the painter and call a single drawing operation; a few go through Draw with a document
 * to check which picture is chosen. Expected positions are either worked out by hand in a table or
 * rebuilt with the painter's own coordinate mapping. The watermark texts and the no-chart picture
 * are state shared between tests, so whoever replaces one has to put it back. A save depth of zero
 * at the end shows that the painter left the surface's state stack balanced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawTesting.h"
#include "document/COrvaDoc.h"
#include "platform/Colors.h"
#include "platform/RecordingSurface.h"
#include "settings/ProgSettings.h"

namespace orva::chartview {
namespace {

using orva::platform::BackgroundMode;
using orva::platform::DrawCall;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;
using orva::platform::RgbaImage;
using orva::platform::Segment;
using orva::platform::Size;
using test::ChartFixture;

class ChartDrawPicturesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each body runs with its own
    // registry. It is constructed before the body and destroyed after it, so the documents, charts
    // and painters local to a body are gone before it is.
    orva::platform::ScopedMemoryRegistry registry_;
};

// ---- Watermark ------------------------------------------------------------------------------

TEST_F(ChartDrawPicturesTest, WatermarkGreyContrastsWithTheBackground) {
    // The first three values are inputs; textBackground and text are the expected colours behind
    // and in the letters.
    struct Case {
        const char* name;
        Color background;
        bool printing;
        bool printBackground;
        Color textBackground;
        Color text;
    };
    const Color white = MakeColor(255, 255, 255);
    // Three greys are expected: 192 at luminance 0, 205 above that up to 128, and 80 from 129 on.
    // The two greens sit on either side of that last switch, and the dark red shows that a colour
    // that is not black but has luminance 0 is treated like black.
    const Case cases[] = {
        {"white: luminance 254", white, false, false, white, MakeColor(80, 80, 80)},
        {"black: luminance 0", 0, false, false, 0, MakeColor(192, 192, 192)},
        {"dark red: luminance 0", MakeColor(1, 0, 0), false, false, MakeColor(1, 0, 0), MakeColor(192, 192, 192)},
        {"grey 100", MakeColor(100, 100, 100), false, false, MakeColor(100, 100, 100), MakeColor(205, 205, 205)},
        {"green 179: luminance 128", MakeColor(0, 179, 0), false, false, MakeColor(0, 179, 0), MakeColor(205, 205, 205)},
        {"green 180: luminance 129", MakeColor(0, 180, 0), false, false, MakeColor(0, 180, 0), MakeColor(80, 80, 80)},
        {"printing without background stands on white", 0, true, false, white, MakeColor(80, 80, 80)},
        {"printing with background", 0, true, true, 0, MakeColor(192, 192, 192)},
    };
    for (const Case& c : cases) {
        ChartFixture f;
        f.chart.settings.COLOR_CHART_BKG = c.background;
        // This setting matters only in the two printing rows. Both have a black chart background,
        // but with the setting off the text is expected on white, and so in the dark grey.
        f.chart.settings.PRNT_BACKCLR = c.printBackground ? 1 : 0;
        ChartDraw painter(true);
        painter.chart = &f.chart;
        // The pane is moved off the origin so that its own edges show in the result: the text
        // starts at 29, 9 pixels right of the left edge 20, and at 410 - 15 - 5 = 390, measured up
        // from the bottom edge.
        painter.panelRect = Rect{20, 10, 620, 410};
        RecordingSurface s(Size{96, 96}, c.printing);
        painter.DrawWatermark(s);
        ASSERT_EQ(s.Count(DrawCall::Kind::Text), 1) << c.name;
        const DrawCall& text = *s.CallsOf(DrawCall::Kind::Text)[0];
        EXPECT_EQ(text.text, GetWatermarkTexts().standard) << c.name;
        EXPECT_EQ(text.textColor, c.text) << c.name;
        EXPECT_EQ(text.backgroundColor, c.textBackground) << c.name;
        EXPECT_EQ(text.backgroundMode, BackgroundMode::Opaque) << c.name;
        // 11 points at 96 pixels per inch: 15 pixels high.
        EXPECT_EQ(text.points[0], (Point{29, 410 - 15 - 5})) << c.name;
        EXPECT_EQ(text.font.FaceName(), L"Georgia") << c.name;
        EXPECT_EQ(s.SaveDepth(), 0);
    }
}

TEST_F(ChartDrawPicturesTest, WatermarkShowsTheHedgingTextWhileHedging) {
    ChartFixture f;
    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc(factory);
    // The inserted chart holds a pointer to f.chart. As f and factory are declared before doc, doc
    // is destroyed first and never outlives what it refers to.
    doc.SetCurrentChart(doc.InsertChart(std::make_unique<test::PaintedBookChart>(&f.chart)));
    // The one document is switched between passes, while painter and surface are new each time, so
    // a text recorded in the first pass cannot satisfy the second.
    for (const bool hedging : {false, true}) {
        doc.SetHedgingEnabled(hedging);
        ChartDraw painter(true);
        RecordingSurface s;
        painter.Draw(s, Rect{0, 0, 300, 200}, &doc);
        const std::string& expected = hedging ? GetWatermarkTexts().hedging : GetWatermarkTexts().standard;
        EXPECT_NE(s.FindText(expected), nullptr) << hedging;
    }
    // The document is still hedging from the last pass, so the missing text comes from the
    // painter's kind alone and not from the document's state.
    ChartDraw panel(false);
    RecordingSurface s;
    panel.Draw(s, Rect{0, 0, 300, 200}, &doc);
    EXPECT_EQ(s.Count(DrawCall::Kind::Text), 0) << "no watermark in the indicator pane";
}

TEST_F(ChartDrawPicturesTest, WatermarkTextsAreConfiguration) {
    // A copy, not a reference: the next line replaces the shared texts, and a reference could then
    // show the new ones.
    const WatermarkTexts saved = GetWatermarkTexts();
    SetWatermarkTexts({"standard mark", "hedging mark"});
    ChartFixture f;
    ChartDraw painter(true);
    painter.chart = &f.chart;
    painter.panelRect = Rect{0, 0, 300, 200};
    RecordingSurface s;
    // The checks up to the restoring call are EXPECT, which lets the body run on after a failure.
    // An ASSERT would return early and leave the replaced texts to later tests.
    painter.DrawWatermark(s);
    EXPECT_NE(s.FindText("standard mark"), nullptr);
    SetWatermarkTexts(saved);
}

// ---- No-chart picture ---------------------------------------------------------------------

class ScopedPicture {
public:
    // Fills a picture with four bytes for each pixel, so 200 x 103 takes 82,400 bytes. The width
    // is widened before multiplying, which keeps the whole product in std::size_t.
    explicit ScopedPicture(int w, int h) {
        RgbaImage image;
        image.width = w;
        image.height = h;
        image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0x80);
        SetNoChartPicture(std::move(image));
    }
    // Installing an empty picture brings the built-in one back. It does not bring back a picture
    // installed earlier, so nested objects of this class would not restore each other.
    ~ScopedPicture() { SetNoChartPicture({}); }
};

TEST_F(ChartDrawPicturesTest, NoChartPictureIsCentredWithTheProgressTextAroundIt) {
    struct Case {
        const char* name;
        int ppi;
        int width, height;  // the picture
        Rect drawn;
    };
    // The picture's halves are integer halves, 103 / 2 = 51, taken before scaling. In the first
    // row 320 - 100.5 = 219.5 gives 219 and 240 - 51.5 = 188.5 gives 188; right and bottom follow
    // by adding the drawn size, 219 + 200 = 419 and 188 + 103 = 291.
    const Case cases[] = {
        // x = trunc(640 / 2 - (100 x 1 + 0.5)), y = trunc(480 / 2 - (51 x 1 + 0.5)).
        {"96 pixels per inch", 96, 200, 103, Rect{219, 188, 419, 291}},
        // s = 1.5: 300 x 155 (154.5 rounded), x = trunc(320 - 150.5), y = trunc(240 - 77).
        {"144 pixels per inch", 144, 200, 103, Rect{169, 163, 469, 318}},
    };
    for (const Case& c : cases) {
        ScopedPicture picture(c.width, c.height);
        orva::document::test::FakeChartFactory factory;
        // No chart is inserted into this document, which is what leads Draw to the picture and the
        // progress text.
        orva::document::COrvaDoc doc(factory);
        doc.SetProgressText(L"Loading Chart: ZC2014Z");
        ChartDraw painter(true);
        RecordingSurface s(Size{c.ppi, c.ppi});
        painter.Draw(s, Rect{0, 0, 640, 480}, &doc);
        ASSERT_EQ(s.Count(DrawCall::Kind::Image), 1) << c.name;
        const DrawCall& image = *s.CallsOf(DrawCall::Kind::Image)[0];
        EXPECT_EQ(image.rect, c.drawn) << c.name;
        // The source size stays 200 x 103 at both resolutions; only the target rectangle grows.
        EXPECT_EQ(image.imageSize, (Size{c.width, c.height})) << c.name;
        const auto texts = s.CallsOf(DrawCall::Kind::Text);
        ASSERT_EQ(texts.size(), 2u) << c.name;
        const Rect& d = c.drawn;
        // The text boxes are 20 pixels high and 8 pixels narrower than the picture on each side.
        // These distances do not scale with the resolution. In the first row this box is {227,
        // 297, 411, 317}.
        EXPECT_EQ(texts[0]->rect, (Rect{d.left + 8, d.bottom + 6, d.right - 8, d.bottom + 26})) << c.name << ": under";
        // The upper box reaches 4 pixels into the picture: for a top of 188 it runs from 172 to
        // 192.
        EXPECT_EQ(texts[1]->rect, (Rect{d.left + 8, d.top - 16, d.right - 8, d.top + 4})) << c.name << ": over";
        for (const DrawCall* t : texts) {
            EXPECT_EQ(t->text, "Loading Chart: ZC2014Z") << c.name;
            EXPECT_EQ(t->textColor, MakeColor(255, 255, 255)) << c.name;
            EXPECT_EQ(t->backgroundMode, BackgroundMode::Transparent) << c.name;
        }
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
    }
}

TEST_F(ChartDrawPicturesTest, BuiltInPictureIsUsedUntilAnotherIsInstalled) {
    const RgbaImage& builtIn = GetNoChartPicture();
    ASSERT_TRUE(builtIn.IsValid());
    // The size is copied while the built-in picture is installed, because builtIn is a reference
    // and need not show the same picture after a replacement.
    const Size size{builtIn.width, builtIn.height};
    {
        ScopedPicture picture(10, 10);
        EXPECT_EQ(GetNoChartPicture().width, 10);
    }
    EXPECT_EQ((Size{GetNoChartPicture().width, GetNoChartPicture().height}), size);
    RgbaImage broken;
    broken.width = 50;
    broken.height = 50;  // no pixels
    // The sizes say 50 x 50 but the pixel buffer is empty. The picture in use must stay, so the
    // width read next is still the built-in one.
    SetNoChartPicture(broken);
    EXPECT_EQ(GetNoChartPicture().width, size.cx) << "a picture without its pixels is refused";
}

// ---- Volume by price ------------------------------------------------------------------------

struct VolumeFixture : ChartFixture {
    // Sets the profile's inputs. The bar length of 25 is a percentage of the pane's width, so in
    // the 800-pixel pane from Place the longest level is 200 pixels wide. The two pens have
    // different colours so that the tests can tell up bars from down bars by fill colour.
    VolumeFixture() : ChartFixture(60) {
        auto& v = chart.prefsVBP;
        v.SHOW_VOLBP = true;
        v.VAL_VOLBP_BAR_LENGTH = 25;
        v.VAL_VOLBP_NUM_BARS = 12;
        v.VAL_VOLBP_NUM_PRICE_BARS_BACK = 60;
        v.PEN_VOLBP_UP = test::PenRecord(kVolumeUp);
        v.PEN_VOLBP_DOWN = test::PenRecord(kVolumeDown);
        chart.DRAW_HIGH = 440.0f;
        chart.drawLow = 360.0f;
    }
    // The painter keeps a pointer to this fixture's chart, so the fixture must outlive the
    // painter; the tests declare it first.
    void Place(ChartDraw& painter) {
        painter.chart = &chart;
        painter.panelRect = Rect{0, 0, 800, 400};
        painter.gridPitch = 6;
    }
    static constexpr Color kVolumeUp = MakeColor(0, 90, 255);
    static constexpr Color kVolumeDown = MakeColor(255, 90, 0);
};

TEST_F(ChartDrawPicturesTest, VolumeByPriceBarsScaleToTheLongestLevel) {
    VolumeFixture f;
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawVolumeByPrice(s);
    const auto& v = f.chart.prefsVBP;
    // Both values are used below, as the height of a level and as a divisor, so the test stops
    // here if the profile is empty.
    ASSERT_GT(v.rowHeight, 0.0);
    ASSERT_GT(v.maxRowVolume, 0);
    const auto ups = s.FilledRects(VolumeFixture::kVolumeUp);
    const auto downs = s.FilledRects(VolumeFixture::kVolumeDown);
    ASSERT_FALSE(ups.empty());
    int longest = 0;
    // Up bars are stacked to the right of down bars, so the right edge of an up bar stands for the
    // level's total volume.
    for (const Rect& r : ups) longest = std::max(longest, r.right);
    EXPECT_EQ(longest, 200) << "25 % of an 800-pixel pane";
    // Each level: the down bar from the left edge, the up bar after it, one
    // line under the level; all clipped to the pane.
    const ChartMapping mapping = ChartMapping::ForChart(&f.chart, 6, painter.panelRect, 0);
    std::size_t levels = 0;
    for (const auto& [k, row] : f.chart.GetVolumeByPriceRows()) {
        // A level without volume in either direction gets neither bars nor a line, so it must not
        // be counted either.
        if (row.up < 1 && row.down < 1) continue;
        // y1 is the level's lower edge and y2 its upper one: the higher price lies further up and
        // has the smaller y, hence y2 as the rectangle's top.
        const int y1 = mapping.ChartToScreen(f.chart.GetCurrentBar(), static_cast<float>(v.rangeLow + k * v.rowHeight), 50).y;
        const int y2 =
            mapping.ChartToScreen(f.chart.GetCurrentBar(), static_cast<float>(v.rangeLow + (k + 1) * v.rowHeight), 50).y;
        const int downRight = static_cast<int>(row.down * 200 / v.maxRowVolume);
        // The sum is scaled and cut to whole pixels, not the up volume alone. With a largest row
        // of 3 and one unit each way, the down bar ends at 66 and the up bar at 133; scaling up by
        // itself would give 66 + 66 = 132.
        const int upRight = static_cast<int>((row.up + row.down) * 200 / v.maxRowVolume);
        // A volume too small for one pixel is cut to 0, and no bar is demanded for it.
        if (downRight > 0) {
            EXPECT_NE(std::find(downs.begin(), downs.end(), Rect{0, y2, downRight, y1}), downs.end()) << "level " << k;
        }
        if (upRight > downRight) {
            EXPECT_NE(std::find(ups.begin(), ups.end(), Rect{downRight, y2, upRight, y1}), ups.end()) << "level " << k;
        }
        ++levels;
    }
    EXPECT_EQ(s.AllLines().size(), levels);
    for (const DrawCall& call : s.Calls()) {
        ASSERT_NE(call.clip, nullptr);
        EXPECT_EQ(call.clip->rect, painter.panelRect);
    }
    EXPECT_EQ(s.SaveDepth(), 0);
}

TEST_F(ChartDrawPicturesTest, VolumeByPriceLevelWithOnlyDownVolumeHasOneBar) {
    VolumeFixture f;
    // Asking for a value first gets the rows built, which the assert confirms; only then can they
    // be overwritten before drawing.
    f.chart.GetIndicatorValue(130, 0);
    auto& rows = f.chart.volumeByPriceRows;
    ASSERT_FALSE(rows.empty());
    const std::int64_t largest = f.chart.prefsVBP.maxRowVolume;
    for (auto& [k, row] : rows) row = {0, 0};
    // All volume goes to the lowest key as down volume. It equals the largest row, so the bar
    // takes the full 200 pixels, and the up bar would start and end at 200 and is left out.
    rows.begin()->second = {0, largest};
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawVolumeByPrice(s);
    EXPECT_EQ(s.FilledRects(VolumeFixture::kVolumeDown).size(), 1u);
    EXPECT_EQ(s.FilledRects(VolumeFixture::kVolumeDown)[0].right, 200);
    EXPECT_TRUE(s.FilledRects(VolumeFixture::kVolumeUp).empty());
}

TEST_F(ChartDrawPicturesTest, VolumeByPriceLegendAndHiddenCases) {
    struct Case {
        const char* name;
        bool shown;
        bool pricePainter;
        float top, bottom;  // the pane's prices
        bool onScreenText;
        bool drawn;
    };
    // The data lies between 360 and 440, so the panes at 100 to 200 and 1000 to 2000 put the whole
    // profile outside. The last two rows vary the setting and the painter's kind instead.
    const Case cases[] = {
        {"shown with its legend", true, true, 440, 360, true, true},
        {"shown without on-screen texts", true, true, 440, 360, false, true},
        {"profile above the pane", true, true, 200, 100, true, false},
        {"profile below the pane", true, true, 2000, 1000, true, false},
        {"switched off", false, true, 440, 360, true, false},
        {"indicator pane", true, false, 440, 360, true, false},
    };
    for (const Case& c : cases) {
        VolumeFixture f;
        f.chart.prefsVBP.SHOW_VOLBP = c.shown;
        f.chart.DRAW_HIGH = c.top;
        f.chart.drawLow = c.bottom;
        // This switch takes away only the legend; the second row still expects the bars.
        f.chart.settings.F9_TOGGLE = c.onScreenText ? 1 : 0;
        ChartDraw painter(c.pricePainter);
        painter.chart = &f.chart;
        painter.panelRect = Rect{0, 30, 800, 430};
        painter.gridPitch = 6;
        painter.legendLine = 3;
        RecordingSurface s;
        painter.DrawVolumeByPrice(s);
        EXPECT_EQ(!s.FilledRects(VolumeFixture::kVolumeUp).empty(), c.drawn) << c.name;
        const DrawCall* legend = s.FindText("Volume By Price");
        if (c.drawn && c.onScreenText) {
            ASSERT_NE(legend, nullptr) << c.name;
            const int height = orva::platform::FontPixelHeight(f.chart.settings.HUD_FONT, 96);
            EXPECT_EQ(legend->points[0], (Point{10, 30 + height * 2 + 2})) << c.name << ": legend line 3";
            EXPECT_EQ(legend->textColor, VolumeFixture::kVolumeUp) << c.name;
            // The counter moves on only when a legend was written, so the next overlay's text goes
            // below it. A hidden profile must leave no gap in the list.
            EXPECT_EQ(painter.legendLine, 4) << c.name;
        } else {
            EXPECT_EQ(legend, nullptr) << c.name;
            EXPECT_EQ(painter.legendLine, 3) << c.name;
        }
    }
}

TEST_F(ChartDrawPicturesTest, VolumeByPriceFlatWindowDrawsItsOneRow) {
    // Every close alike: the profile has no height and all its volume lies in
    // one row, which is drawn as a band as high as a bar is wide around that price.
    VolumeFixture f;
    // The closes are changed before the first draw, so the profile is built from equal prices.
    for (auto& r : f.month.Records()) r.SetClose(400.0f);
    ChartDraw painter(true);
    f.Place(painter);
    RecordingSurface s;
    painter.DrawVolumeByPrice(s);
    const auto& v = f.chart.prefsVBP;
    ASSERT_EQ(v.rowHeight, 0.0);
    ASSERT_GT(v.maxRowVolume, 0);
    // Bars of both colours are gathered, so the test does not depend on whether volume at an
    // unchanged close counts as up or down.
    std::vector<Rect> bars = s.FilledRects(VolumeFixture::kVolumeUp);
    const std::vector<Rect> downs = s.FilledRects(VolumeFixture::kVolumeDown);
    bars.insert(bars.end(), downs.begin(), downs.end());
    ASSERT_FALSE(bars.empty()) << s.Dump();
    const ChartMapping mapping = ChartMapping::ForChart(&f.chart, 6, painter.panelRect, 0);
    const int y = mapping.ChartToScreen(f.chart.GetCurrentBar(), 400.0f, 50).y;
    int right = 0;
    for (const Rect& r : bars) {
        // With a pitch of 6 the band reaches 3 pixels to either side of the price's y, from y - 3
        // to y + 3.
        EXPECT_EQ(r.top, y + 3 - 6) << "a band 6 pixels high (the pitch) around the price";
        EXPECT_EQ(r.bottom, y + 3);
        right = std::max(right, r.right);
    }
    EXPECT_EQ(right, 200) << "the one row holds the largest volume: 25 % of the pane";
}

// ---- Shared drawing operations ---------------------------------------------------------------

TEST_F(ChartDrawPicturesTest, LegendLinesAndPlotHeight) {
    ChartDraw painter(false);
    painter.panelRect = Rect{0, 30, 300, 130};
    struct Case {
        int line, height, y;
    };
    for (const Case c : {Case{1, 14, 32}, Case{3, 14, 60}, Case{2, 0, 32}}) {
        EXPECT_EQ(painter.GetLegendLineY(c.line, c.height), c.y) << c.line << " x " << c.height;
    }
    // The plot height is the pane's height less 3, so 100 gives 97. It is not held at zero: a pane
    // 2 pixels high gives -1, which callers have to expect.
    EXPECT_EQ(painter.GetPanelPlotHeight(), 97);
    painter.panelRect = Rect{0, 0, 10, 2};
    EXPECT_EQ(painter.GetPanelPlotHeight(), -1);
}

TEST_F(ChartDrawPicturesTest, ColourComputations) {
    struct Darken {
        const char* name;
        Color in;
        int percent;
        Color out;
    };
    // Each channel keeps 100 - percent hundredths: 200 darkened by 25 gives 150. The percentage is
    // held between 1 and 100, so 0 still darkens 200 to 198 and 150 ends in black.
    const Darken darken[] = {
        {"a quarter", MakeColor(200, 100, 0), 25, MakeColor(150, 75, 0)},
        {"0 counts as 1", MakeColor(200, 100, 0), 0, MakeColor(198, 99, 0)},
        {"150 counts as 100", MakeColor(200, 100, 50), 150, 0},
    };
    for (const Darken& d : darken) EXPECT_EQ(ChartDraw::DarkenColor(d.in, d.percent), d.out) << d.name;
    // Step 5 of 11 lies halfway, as the steps run from 0 to 10: 255 x 5 / 10 = 127.5, rounded to
    // 128.
    EXPECT_EQ(orva::platform::InterpolateColor(5, 11, 0, MakeColor(255, 255, 255)), MakeColor(128, 128, 128));
}

TEST_F(ChartDrawPicturesTest, LevelLineStopsAtItsLabel) {
    // The label font is the chart font setting; its fake metric gives the extent.
    const orva::platform::LogFont font =
        orva::document::COrvaDoc::GetChartFont(orva::settings::setting::FONT_CHTSCROLL);
    // The extent is measured on a surface of its own with the same font, so the expected positions
    // do not come from the drawing under test.
    RecordingSurface measure;
    measure.SelectFont(font);
    struct Case {
        const char* name;
        int left, right;
        std::string label;
    };
    const Case cases[] = {
        {"labelled line", 10, 300, "70"},
        {"left beyond the label: drawn backwards", 295, 300, "Overbought"},
        {"empty label: one blank", 10, 300, ""},
    };
    const Color colour = MakeColor(0, 128, 255);
    for (const Case& c : cases) {
        const orva::platform::Size extent = measure.TextExtent(" " + c.label);
        // The label ends 4 pixels before the right end, and those 4 pixels become the second piece
        // of the line. An empty label still leaves a gap one blank wide.
        const int x0 = c.right - extent.cx - 4;
        ChartDraw painter(false);
        RecordingSurface s;
        painter.DrawLevelLine(s, c.left, c.right, 50, c.label, test::PenRecord(colour, 2, 2));
        EXPECT_EQ(s.LinesInColor(colour), (std::vector<Segment>{{{c.left, 50}, {x0, 50}}, {{x0 + extent.cx, 50}, {c.right, 50}}}))
            << c.name;
        const DrawCall* text = s.FindText(" " + c.label);
        ASSERT_NE(text, nullptr) << c.name;
        // Half the text's height is taken off y, so the label is centred on the line.
        EXPECT_EQ(text->points[0], (Point{x0, 50 - extent.cy / 2})) << c.name;
        EXPECT_EQ(text->textColor, colour) << c.name;
        EXPECT_EQ(text->backgroundMode, BackgroundMode::Transparent) << c.name;
        for (const DrawCall* line : s.CallsOf(DrawCall::Kind::Line)) {
            EXPECT_EQ(line->pen.width, 2) << c.name;
            EXPECT_EQ(line->pen.style, 2) << c.name;
        }
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
        EXPECT_NE(s.GetFont(), font) << c.name << ": the font is handed back";
    }
}

TEST_F(ChartDrawPicturesTest, GradientFills) {
    const Color white = MakeColor(255, 255, 255);
    const Color colour = MakeColor(10, 20, 30);
    ChartDraw painter(false);
    painter.panelRect = Rect{0, 100, 300, 200};
    RecordingSurface s;
    const Rect area{5, 110, 50, 190};
    painter.FillGradient(s, area, colour, false);
    painter.FillGradient(s, area, colour, true);
    // A plain rectangular clip is set first so that the end of the test can tell whether the
    // polygon clip was taken off again.
    s.SetClipRect(Rect{0, 0, 1000, 1000});
    const std::vector<Point> region = {{0, 150}, {100, 120}, {200, 180}};
    painter.FillRegionGradient(s, region, colour);
    const auto gradients = s.CallsOf(DrawCall::Kind::Gradient);
    ASSERT_EQ(gradients.size(), 3u);
    EXPECT_EQ(gradients[0]->rect, area);
    EXPECT_EQ(gradients[0]->color, colour);
    EXPECT_EQ(gradients[0]->color2, white);
    EXPECT_EQ(gradients[1]->color, white);
    EXPECT_EQ(gradients[1]->color2, colour);
    // The gradient spans the whole pane and the polygon only clips it, so the shading at a point
    // does not depend on the region's own extent.
    EXPECT_EQ(gradients[2]->rect, painter.panelRect);
    EXPECT_EQ(gradients[2]->color, white);
    EXPECT_EQ(gradients[2]->color2, colour);
    ASSERT_NE(gradients[2]->clip, nullptr);
    EXPECT_TRUE(gradients[2]->clip->isPolygon);
    EXPECT_EQ(gradients[2]->clip->polygon, region);
    ASSERT_NE(s.GetClip(), nullptr);
    EXPECT_FALSE(s.GetClip()->isPolygon) << "the clip before the fill comes back";
}

}  // namespace
}  // namespace orva::chartview
