/*
 * Tests of the caption in two stages: BuildCaption turns a chart's settings, a study's shown flag
 * and a StudyScale into texts and colours, and DrawCaption paints the result on a recording
 * surface whose calls are then examined. The building tests switch a study on first, because
 * without that flag there is no caption to look at. Expected labels follow from the few numbers
 * put into the scale, so no price data is computed here. The drawing tests check what was painted,
 * in which colour, and that no two texts share pixels.
 */
#include "chartview/PanelCaptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewTesting.h"
#include "chartview/NumberText.h"
#include "chartview/PanelStudies.h"
#include "platform/Utf8.h"
#include "platform/RecordingSurface.h"
#include "platform/Registry.h"

namespace orva::chartview {
namespace {

using orva::platform::MakeColor;
using orva::platform::RecordingSurface;
using test::TestBookChart;

// Drops the colours, so a comparison covers the wording and the top to bottom order of the name
// lines; colours are checked separately.
std::vector<std::string> NameTexts(const Caption& c) {
    std::vector<std::string> out;
    for (const CaptionName& n : c.names) out.push_back(n.text);
    return out;
}

// The member order matters: members are built in declaration order, so the memory registry exists
// before the book and is destroyed after it, and the chart reference binds to a book that is
// already built. Each test gets its own fixture, so settings changed in one do not reach the next.
class PanelCaptionsTest : public testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
    TestBookChart book_{60};
    orva::chart::OrvaChart& chart_ = book_.Chart();
};

TEST_F(PanelCaptionsTest, EveryShownStudyHasItsTitleAndNames) {
    StudyScale scale;
    scale.max = 80;
    scale.min = 20;
    // The ready-made text is filled as well as the maximum and minimum, since some studies take
    // their labels from it and the loop below wants a top label from whichever study it meets.
    scale.text = "1.25";
    for (const PanelStudy& s : PanelStudies()) {
        chart_.SetStudyShown(s.number, true);
        const std::optional<Caption> c = BuildCaption(chart_, s.number, scale);
        ASSERT_TRUE(c.has_value()) << s.code;
        EXPECT_FALSE(c->title.empty()) << s.code;
        EXPECT_FALSE(c->labels[0].empty()) << s.code;
        // The same study and scale are asked again with just the flag cleared, so the missing
        // caption can come from nothing else.
        chart_.SetStudyShown(s.number, false);
        EXPECT_FALSE(BuildCaption(chart_, s.number, scale).has_value()) << s.code << " not shown";
    }
    // 36 is one past the highest number in the panels' study list, 35.
    for (const int other : {30, 31, 32, 33, 36}) EXPECT_FALSE(BuildCaption(chart_, other, scale)) << other;
}

TEST_F(PanelCaptionsTest, CaptionRows) {
    StudyScale scale;
    // With these limits AD shows 0.80, the midpoint (0.8 + 0.2) / 2 = 0.50, and 0.20. RSI reads
    // the maximum as a fraction instead: 80.00%, half of it 40.00%, and a bottom of 0% whatever
    // the minimum is.
    scale.max = 0.8;
    scale.min = 0.2;
    scale.text = "2.5";
    chart_.settings.PEN_WAD.color = MakeColor(1, 2, 3);
    chart_.settings.PEN_WADMA.color = MakeColor(4, 5, 6);
    chart_.settings.PERIOD_WAD = 14;
    chart_.settings.PERIOD_RSI = 9;
    struct Case {
        const char* name;
        int study;
        std::function<void(orva::chart::OrvaChart&)> set;
        std::string title, parameter;
        std::array<std::string, 3> labels;
        std::vector<std::string> names;
    } cases[] = {
        {"AD with its average", 0, [](orva::chart::OrvaChart& c) { c.settings.PEN_WADMA.style = 0; }, "AD", "",
         {"0.80", "0.50", "0.20"}, {"AD", "ADMA 14"}},
        {"AD with the average switched off", 0, [](orva::chart::OrvaChart& c) { c.settings.PEN_WADMA.style = 5; },
         "AD", "", {"0.80", "0.50", "0.20"}, {"AD"}},
        {"RSI in percent of the maximum", 22, [](orva::chart::OrvaChart&) {}, "RSI", "9", {"80.00%", "40.00%", "0%"},
         {"RSI"}},
        {"CCI fixed labels", 3, [](orva::chart::OrvaChart& c) { c.settings.CCI_DISPAS = 1; }, "CCI", "", 
         {"300", "0", " -300"}, {"Commodity", "Channel", "Index"}},
        {"MACD with its trigger", 11,
         [](orva::chart::OrvaChart& c) {
             // This setting stays in force for the following case, which expects the title MACDB
             // without setting it again; moving or removing this case would break that one.
             c.settings.MOD_MACD = 2;
             c.settings.PEN_MACDT.style = 0;
             c.settings.PERIOD_MACDT = 9;
         },
         "MACDB", "", {"2.5", "0", " -2.5"}, {"Bearish", "Bullish", "Trig. 9"}},
        {"MACD without its trigger", 11, [](orva::chart::OrvaChart& c) { c.settings.PEN_MACDT.style = 5; }, "MACDB",
         "", {"2.5", "0", " -2.5"}, {"Bearish", "Bullish"}},
        {"seasonal with one line", 23,
         [](orva::chart::OrvaChart& c) {
             // With the first seasonal line off, the sole name comes from the second line's years:
             // 5 gives "5.00 Year".
             c.settings.SHOW_SEAS1 = 0;
             c.settings.SHOW_SEAS2 = 1;
             c.settings.SEAS_YEARS2 = 5;
         },
         "SEAS", "", {"100%", "50%", "0%"}, {"5.00 Year"}},
    };
    // The cases run in table order on one chart and nothing is reset between them, so a setting
    // lasts until a later case overwrites it.
    for (const Case& c : cases) {
        c.set(chart_);
        chart_.SetStudyShown(c.study, true);
        const std::optional<Caption> caption = BuildCaption(chart_, c.study, scale);
        ASSERT_TRUE(caption.has_value()) << c.name;
        EXPECT_EQ(caption->title, c.title) << c.name;
        // An empty expected parameter means "not compared", which lets a row leave it open; AD's
        // empty parameter is therefore asserted on its own after the loop.
        if (!c.parameter.empty()) { EXPECT_EQ(caption->parameter, c.parameter) << c.name; }
        EXPECT_EQ(caption->labels, c.labels) << c.name;
        EXPECT_EQ(NameTexts(*caption), c.names) << c.name;
    }
    chart_.SetStudyShown(0, true);
    // An earlier case left this pen at style 5, which removes the average's name line. Without the
    // reset there would be no second name to index below.
    chart_.settings.PEN_WADMA.style = 0;
    const Caption ad = *BuildCaption(chart_, 0, scale);
    EXPECT_EQ(ad.names[0].colour, MakeColor(1, 2, 3));
    EXPECT_EQ(ad.names[1].colour, MakeColor(4, 5, 6));
    EXPECT_TRUE(ad.parameter.empty()) << "the average's period goes to the name lines";
}

TEST_F(PanelCaptionsTest, VolumeAndOpenInterestOnOneOrTwoScales) {
    chart_.SetStudyShown(29, true);
    StudyScale scale;
    // On a shared scale the larger maximum sets the labels: 3000000 against 2000 gives "3.0 M" at
    // the top and half of it, "1.5 M", in the middle.
    scale.volumeMax = 3000000;
    scale.openInterestMax = 2000;
    chart_.prefsVOI.SAMES_VOI = true;
    Caption c = *BuildCaption(chart_, 29, scale);
    EXPECT_FALSE(c.dual);
    EXPECT_EQ(c.labels[0], "3.0 M") << "the larger maximum";
    EXPECT_EQ(c.labels[1], "1.5 M");
    scale.volumeMax = 2000;
    c = *BuildCaption(chart_, 29, scale);
    EXPECT_EQ(c.labels[0], orva::platform::WideToUtf8(FormatLargeNumber(2000))) << "open interest when they are equal";
    chart_.prefsVOI.SAMES_VOI = false;
    c = *BuildCaption(chart_, 29, scale);
    EXPECT_TRUE(c.dual);
    EXPECT_EQ(NameTexts(c), (std::vector<std::string>{"Open Int.", "Volume"}));
}

TEST_F(PanelCaptionsTest, DrawnIntoTheColumn) {
    chart_.SetStudyShown(22, true);
    chart_.settings.PEN_RSI.color = MakeColor(200, 10, 10);
    const Caption c = *BuildCaption(chart_, 22, StudyScale{});
    RecordingSurface s;
    const Rect column{740, 400, 800, 600};
    const FrameColours colours;
    DrawCaption(s, column, &c, orva::platform::LogFont{}, orva::platform::LogFont{}, colours, 1);
    // The first fill in the face colour must cover the whole column, or pixels of an earlier
    // caption could remain.
    EXPECT_EQ(s.FilledRects(colours.face).front(), column);
    const orva::platform::DrawCall* title = s.FindText("RSI");
    ASSERT_NE(title, nullptr) << s.Dump();
    // Finding the text once would be satisfied by the title alone, so the occurrences are counted.
    int rsiTexts = 0;
    for (const std::string& t : s.Texts()) rsiTexts += t == "RSI" ? 1 : 0;
    EXPECT_EQ(rsiTexts, 2) << "the title and the name line";
    EXPECT_EQ(s.SaveDepth(), 0);
    // The empty column: the face and its edge, no text.
    RecordingSurface empty;
    DrawCaption(empty, column, nullptr, {}, {}, colours, 1);
    EXPECT_TRUE(empty.Texts().empty());
    EXPECT_FALSE(empty.FilledRects(colours.face).empty());
}

// The Commitment of Traders caption carries two scales (the positions and
// the open interest): at every column height a pane takes, no text of the
// legend lies on another (the open interest's top label under the position
// scale's, its bottom label over the names), names without room are left out,
// and the open interest's labels are drawn in its line's colour.
TEST_F(PanelCaptionsTest, TheTwoScalesOfTheCotCaptionNeverOverlapTheirTexts) {
    chart_.SetStudyShown(5, true);
    chart_.settings.PEN_COTOI.style = 0;
    chart_.settings.PEN_COTOI.color = MakeColor(255, 255, 0);
    StudyScale scale;
    // The three figures differ, so a label found by its text identifies the scale it belongs to.
    scale.text = "93878";
    scale.openInterestMax = 196044;
    scale.openInterestMin = 124237;
    const Caption c = *BuildCaption(chart_, 5, scale);
    ASSERT_TRUE(c.dual);
    const FrameColours colours;
    // Runs 32 heights, from 90 to 400 in steps of 10, to catch rounding and the points where a
    // name line drops out.
    for (int height = 90; height <= 400; height += 10) {
        SCOPED_TRACE("a column " + std::to_string(height) + " pixels high");
        RecordingSurface s;
        const Rect column{740, 400, 800, 400 + height};
        DrawCaption(s, column, &c, orva::platform::LogFont{}, orva::platform::LogFont{}, colours, 1);
        struct Drawn {
            std::string text;
            Rect box;
        };
        std::vector<Drawn> drawn;
        for (const orva::platform::DrawCall& call : s.Calls()) {
            if (call.kind != orva::platform::DrawCall::Kind::Text || call.text.empty()) continue;
            const orva::platform::Size size = s.TextExtent(call.text);
            // The first recorded point is taken as the text's top left corner, and the box extends
            // from it by the measured width and the line height.
            drawn.push_back({call.text, Rect{call.points.front().x, call.points.front().y,
                                             call.points.front().x + size.cx, call.points.front().y + s.TextHeight()}});
        }
        // The open interest's labels in the colour its name is drawn in
        // (the line's, made readable on the column's face).
        const orva::platform::DrawCall* name = s.FindText("Open Int.");
        // In a low column the name may be left out. The colour of the top label then stands in,
        // and the check below amounts to both labels sharing one colour.
        const orva::platform::Color interest =
            name != nullptr ? name->textColor : s.FindText("196044") ? s.FindText("196044")->textColor : 0;
        for (const char* label : {"196044", "124237"})
            if (const orva::platform::DrawCall* call = s.FindText(label)) {
                EXPECT_EQ(call->textColor, interest) << label << " in the open interest's colour";
                EXPECT_NE(call->textColor, s.FindText("93878")->textColor) << label << " apart from the position scale";
            }
        // The loop above passes over a label it cannot find, so presence is demanded here: names
        // may give way in a low column, the second scale's labels may not.
        ASSERT_NE(s.FindText("196044"), nullptr) << s.Dump();
        ASSERT_NE(s.FindText("124237"), nullptr) << s.Dump();
        if (height >= 200) EXPECT_NE(s.FindText("Open Int."), nullptr) << "the names have room" << s.Dump();
        // Starting the inner index at i + 1 compares each pair once and no text with itself.
        for (std::size_t i = 0; i < drawn.size(); ++i)
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const Rect& p = drawn[i].box;
                const Rect& q = drawn[j].box;
                // The comparisons are strict, so boxes that merely touch are allowed: a text
                // ending at row 416 and another starting at 416 do not overlap, because right and
                // bottom edges are exclusive.
                const bool overlap = p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom;
                EXPECT_FALSE(overlap) << "\"" << drawn[i].text << "\" at " << p.left << "," << p.top << " and \""
                                      << drawn[j].text << "\" at " << q.left << "," << q.top;
            }
    }
}

}  // namespace
}  // namespace orva::chartview
