/*
 * Builds the caption of a study panel as plain text and colours, and draws such a caption into the
 * column beside the panel. BuildCaption turns the chart's settings and the panel's scale into a
 * title, a parameter, three labels, an optional second set of labels and the coloured line names.
 * DrawCaption paints the column, lets DrawLegend place labels, title and parameter, and puts the
 * names in the lower half. Both drawing steps take their positions from LegendRowsOf, which
 * measures the selected font, so the caption font must be selected before it is called. Whatever
 * finds no room is left out rather than overlapped.
 */
#include "chartview/PanelCaptions.h"

#include <algorithm>
#include <cmath>

#include "chart/OrvaChart.h"
#include "chartview/NumberText.h"
#include "platform/Utf8.h"

namespace orva::chartview {

using orva::platform::BackgroundMode;
using orva::platform::Color;
using orva::platform::DrawSurface;
using orva::platform::Point;
using orva::platform::Rect;
using orva::platform::Segment;
using orva::platform::SurfaceStateGuard;
using orva::platform::LogPen;
namespace text_format = orva::platform::TextFormat;

namespace {

// A pen of this style marks an optional line as absent: its name, and for study 5 the second scale
// too, are then left out.
constexpr std::uint32_t kNullPenStyle = 5;

// Always two decimals, so a period of 14 passed through here reads "14.00"; L gives whole numbers.
std::string N(double value) { return orva::platform::WideToUtf8(FormatNumber(value, 2)); }
std::string L(double value) {
    // The limits lie just inside the range of long long (about 9.22e18), as converting a double
    // beyond that range is undefined. The conversion cuts the fraction, so 14.9 becomes 14.
    return orva::platform::WideToUtf8(FormatLargeNumber(static_cast<long long>(std::clamp(value, -9.0e18, 9.0e18))));
}
bool Off(const LogPen& pen) { return pen.style == kNullPenStyle; }
// Keeps the low 24 bits of the pen's colour, the three colour channels.
CaptionName Name(std::string text, const LogPen& pen) { return CaptionName{std::move(text), pen.color & 0xFFFFFF}; }

/// The labels max / mid / min.
std::array<std::string, 3> Spread(const StudyScale& s) { return {N(s.max), N((s.max + s.min) / 2), N(s.min)}; }
/// The labels max / "0" / " -" max.
std::array<std::string, 3> Symmetric(const std::string& top) { return {top, "0", " -" + top}; }
/// Percentages of the maximum: 100 x max, 50 x max, 0.
std::array<std::string, 3> Percent(double top, double middle) { return {N(top) + "%", N(middle) + "%", "0%"}; }

/// The option strike in the chart's price format and the option kind.
std::string StrikeText(const orva::chart::OrvaChart& chart) {
    // The line break makes this a two-line parameter, which DrawLegend counts when it decides
    // whether the text fits. Any kind other than 'C' reads as a put.
    return orva::platform::WideToUtf8(chart.FormatPrice(chart.optionStrike)) + "\n" +
           (chart.optionKind == 'C' ? "Call" : "Put");
}

}  // namespace

// Gives nothing for a study that is not shown or has no case below. The scale must belong to the
// same study, because its max, min and ready-made text are used without a check.
std::optional<Caption> BuildCaption(const orva::chart::OrvaChart& chart, int study, const StudyScale& sc) {
    // A negative number asks for the current indicator, which may be negative itself; hence the
    // second test.
    if (study < 0) study = chart.CURRENT_INDICATOR;
    if (study < 0 || !chart.IsStudyShown(study)) return std::nullopt;
    const orva::chart::ChartSettings& s = chart.settings;
    Caption c;
    // Replaces the whole list, so names that depend on a setting are appended after this call.
    auto names = [&c](std::initializer_list<CaptionName> list) { c.names.assign(list); };
    // Spreads a long study name over several name lines, one word each, all in the colour of one
    // pen.
    auto same = [&c](std::initializer_list<const char*> texts, const LogPen& pen) {
        c.names.clear();
        for (const char* t : texts) c.names.push_back(Name(t, pen));
    };
    switch (study) {
        case 0:
            c.title = "AD";
            c.labels = Spread(sc);
            // Without the average line the single name is left; with it the second name carries
            // the period.
            if (Off(s.PEN_WADMA)) {
                names({Name("AD", s.PEN_WAD)});
            } else {
                names({Name("AD", s.PEN_WAD), Name("ADMA " + L(s.PERIOD_WAD), s.PEN_WADMA)});
            }
            break;
        case 1:
            c.title = "ATR", c.parameter = L(s.ATR_PERIOD), c.labels = Spread(sc);
            same({"Average", "True", "Range"}, s.PEN_ATR);
            break;
        case 2:
            c.title = "BW", c.parameter = L(s.BW_PERIOD), c.labels = Spread(sc);
            same({"Bollinger", "Bandwidth"}, s.PEN_BW);
            break;
        case 3:
            // Fixed labels: the scale handed in plays no part here.
            c.title = "CCI", c.parameter = L(s.PERIOD_CCI), c.labels = {"300", "0", " -300"};
            // The setting chooses between one pen for all three words and a separate pen for each.
            if (s.CCI_DISPAS != 0) {
                same({"Commodity", "Channel", "Index"}, s.PEN_CCI);
            } else {
                names({Name("Commodity", s.PEN_WCCI_LINE), Name("Channel", s.PEN_WCCI_DOWN),
                       Name("Index", s.PEN_WCCI_UP)});
            }
            break;
        case 4:
            c.title = "CMF", c.parameter = L(s.CMF_PERIOD), c.labels = Symmetric(N(sc.max));
            names({Name("Chalkin", s.PEN_CMF1), Name("Money", s.PEN_CMF2), Name("Flow", s.PEN_CMF2)});
            break;
        case 5: {
            c.title = "COT";
            c.parameter = s.COT_TYPE > 1 ? "Position" : "Percent";
            // The scale arrives as text; atof reads its leading number and gives 0 when there is
            // none, and the fraction is cut. A text of "12345.67" thus gives 12345 as top label
            // and the same with a minus sign at the bottom.
            const double scale = std::trunc(std::atof(sc.text.c_str()));
            c.labels = Symmetric(L(scale));
            names({Name("Comm", s.PEN_COMM), Name("Large", s.PEN_LARGE), Name("Small", s.PEN_SMALL)});
            if (!Off(s.PEN_COTOI)) {
                c.dual = true;
                // The middle label stays empty, so nothing is drawn there and no room is kept for
                // it below the first scale's middle label.
                c.second = {L(sc.openInterestMax), "", L(sc.openInterestMin)};
                c.secondColour = s.PEN_COTOI.color & 0xFFFFFF;
                c.names.push_back(Name("Open Int.", s.PEN_COTOI));
            }
            break;
        }
        case 6: {
            const orva::chart::PrefsIndicatorDMI& d = chart.prefsDMI;
            c.title = "DMI", c.parameter = L(d.PERIOD_DMI) + " - " + L(d.PERIOD_ADX);
            // The scale is a fraction here: a maximum of 0.6 gives "60.00%", "30.00%" and "0%".
            c.labels = Percent(100 * sc.max, 50 * sc.max);
            names({Name("DM+", d.PEN_DMIPOS), Name("DM-", d.PEN_DMINEG),
                   Name(d.SHOW_AS_DX ? "DX" : "ADX", d.PEN_DMIDX)});
            break;
        }
        case 7:
            c.title = "FSTO", c.parameter = N(chart.prefsFSTO.PERIOD_FSTO);
            // These values are percentages already, so they are not multiplied by 100.
            c.labels = {N(sc.max) + "%", N(sc.max / 2) + "%", "0%"};
            names({Name("%K", chart.prefsFSTO.PEN_FSTO1), Name("%D", chart.prefsFSTO.PEN_FSTO2)});
            break;
        case 8:
            c.title = "GTR", c.parameter = L(s.GTR_JAWS_PERIOD), c.labels = Symmetric(N(sc.max));
            names({Name("Gator", s.PEN_GTR_UP)});
            break;
        case 9:
            c.title = "HVOL", c.parameter = L(s.PERIOD_HVOL);
            // A fraction again, but with a minimum of its own, so the middle label is the midpoint
            // of both ends and not half the maximum.
            c.labels = {N(100 * sc.max) + "%", N(100 * (sc.max + sc.min) / 2) + "%", N(100 * sc.min) + "%"};
            names({Name("Volatility", s.PEN_HVOL)});
            break;
        case 10:
            c.title = "KST", c.parameter = L(s.KST_PERIOD1), c.labels = Symmetric(N(sc.max));
            names({Name("Know", s.PEN_KST), Name("Sure", s.PEN_KST_TRIG), Name("Thing", s.PEN_KST_TRIG)});
            break;
        case 11:
            c.title = s.MOD_MACD == 1 ? "MACDD" : s.MOD_MACD == 2 ? "MACDB" : "MACD";
            c.parameter = L(s.PERIOD_MACD1) + " - " + L(s.PERIOD_MACD2);
            // The label text comes ready from the scale, so its number of decimals is decided
            // where the scale is made.
            c.labels = Symmetric(sc.text);
            names({Name("Bearish", s.PEN_MACD1), Name("Bullish", s.PEN_MACD2)});
            if (!Off(s.PEN_MACDT)) c.names.push_back(Name("Trig. " + std::to_string(s.PERIOD_MACDT), s.PEN_MACDT));
            break;
        case 12:
            c.title = "MFI", c.parameter = L(s.MFI_PERIOD), c.labels = Spread(sc);
            same({"Money", "Flow", "Index"}, s.PEN_MFI);
            break;
        case 13: {
            const orva::chart::PrefsIndicatorMOM& m = chart.prefsMOM;
            c.title = "MOM", c.parameter = L(m.PERIOD_MOM), c.labels = Symmetric(sc.text);
            names({Name("Momentum", m.PEN_MOM)});
            if (!Off(m.PEN_MOMMA)) c.names.push_back(Name("MMA " + L(m.PERIOD_MOMMA), m.PEN_MOMMA));
            break;
        }
        case 14:
            // Uses L instead of N, which shortens values from a million up, such as "12.3 M".
            c.title = "OBV", c.labels = {L(sc.max), L((sc.max + sc.min) / 2), L(sc.min)};
            same({"On", "Balance", "Volume"}, s.PEN_OBV);
            break;
        case 15:
            c.title = "OSV", c.parameter = StrikeText(chart), c.labels = Symmetric(sc.text);
            names({Name("Premium", s.COLOR_OSV1), Name("Discount", s.COLOR_OSV2)});
            break;
        case 16:
            c.title = "PPO", c.parameter = L(s.PPO_PERIOD1);
            c.labels = {N(sc.max) + "%", N((sc.max + sc.min) / 2) + "%", N(sc.min) + "%"};
            names({Name("Percent", s.PEN_PPO1), Name("Price", s.PEN_PPO1), Name("Oscillator", s.PEN_PPO1)});
            break;
        case 17:
            c.title = "% R", c.parameter = L(s.PERIOD_WPR);
            // Runs the other way round: zero is the top label and the maximum the bottom one.
            c.labels = {"0%", N(sc.max / 2) + "%", N(sc.max) + "%"};
            names({Name("% R", s.PEN_WPR)});
            break;
        case 18:
            c.title = "% B", c.parameter = L(s.B_PERIOD), c.labels = Symmetric(N(sc.max));
            same({"%", "Bollinger", "Bands"}, s.PEN_B_UP);
            break;
        case 19: {
            c.title = "MPROB";
            std::string p = sc.text;
            // Cuts the last three characters, a decimal mark with two digits: "12.00" becomes "12
            // years". A text shorter than three characters leaves the word alone.
            p = p.size() >= 3 ? p.substr(0, p.size() - 3) + " years" : " years";
            // Both ends carry the same text, without a minus sign at the bottom.
            c.labels = {p, "0", p};
            names({Name(N(s.PERIOD_PROB1) + " Year", s.PEN_MPROB)});
            break;
        }
        case 20:
            c.title = "PVO", c.parameter = L(s.PVO_PERIOD1), c.labels = Spread(sc);
            same({"Price", "Volume", "Oscillator"}, s.PEN_PVO1);
            break;
        case 21:
            c.title = "ROC", c.parameter = L(s.ROC_PERIOD), c.labels = Spread(sc);
            same({"Rate", "Of", "Change"}, s.PEN_ROC);
            break;
        case 22:
            c.title = "RSI", c.parameter = L(s.PERIOD_RSI), c.labels = Percent(100 * sc.max, 50 * sc.max);
            names({Name("RSI", s.PEN_RSI)});
            break;
        case 23:
            // Fixed labels; the names follow the two switches, so with both off the caption has no
            // name lines.
            c.title = "SEAS", c.labels = {"100%", "50%", "0%"};
            if (s.SHOW_SEAS1 != 0) c.names.push_back(Name(N(s.SEAS_YEARS1) + " Year", s.PEN_SEAS1));
            if (s.SHOW_SEAS2 != 0) c.names.push_back(Name(N(s.SEAS_YEARS2) + " Year", s.PEN_SEAS2));
            break;
        case 24:
            c.title = "SRSI", c.parameter = L(s.SRSI_PERIOD), c.labels = {"100", "50", "0"};
            same({"Stochastic", "Relative", "Strength"}, s.PEN_SRSI);
            break;
        case 25:
            c.title = "SSTO", c.parameter = L(chart.prefsSSTO.PERIOD_SSTO);
            c.labels = {N(sc.max) + "%", N(sc.max / 2) + "%", "0%"};
            names({Name("%K", chart.prefsSSTO.PEN_SSTO1), Name("%D", chart.prefsSSTO.PEN_SSTO2)});
            break;
        case 26:
            c.title = "STRK", c.parameter = StrikeText(chart), c.labels = Spread(sc);
            names({Name("Theoretical", s.COLOR_VOI_STRK), Name("Actual", s.COLOR_VOI_STRK2)});
            break;
        case 27:
            c.title = "TRIX", c.parameter = L(s.TRIX_PERIOD), c.labels = Symmetric(N(sc.max));
            names({Name("TRIX", s.PEN_TRIX)});
            break;
        case 28:
            c.title = "ULT", c.parameter = L(s.ULT_PERIOD1), c.labels = Spread(sc);
            same({"Ultimate", "Oscillator"}, s.PEN_ULT);
            break;
        case 29: {
            const orva::chart::PrefsIndicatorVOI& v = chart.prefsVOI;
            c.title = "V/OI";
            const std::array<std::string, 3> volume{L(sc.volumeMax), L(sc.volumeMax / 2), "0"};
            const std::array<std::string, 3> interest{L(sc.openInterestMax), L(sc.openInterestMax / 2), "0"};
            // On a shared scale the larger maximum supplies the labels, and the open interest does
            // when both are equal. Otherwise the open interest is the first scale and the volume
            // becomes the second, in the colour of its own pen.
            if (v.SAMES_VOI) {
                c.labels = sc.volumeMax > sc.openInterestMax ? volume : interest;
            } else {
                c.labels = interest;
                c.second = volume;
                c.secondColour = v.PEN_VOL.color & 0xFFFFFF;
                c.dual = true;
            }
            names({Name("Open Int.", v.PEN_OI), Name("Volume", v.PEN_VOL)});
            break;
        }
        // The numbers jump from 29 to here; those between fall to the default.
        case 34:
            c.title = "RBN", c.parameter = L(s.RBNI_LEGNTH) + " + " + L(s.RBNI_INCRAMENT), c.labels = Spread(sc);
            names({Name("Fast", s.RBNI_FAST), Name("Slow", s.RBNI_SLOW)});
            break;
        case 35:
            c.title = "QZ9", c.labels = Spread(sc);
            names({Name("Curr.", s.QZ9_PEN[0])});
            break;
        default:
            // A study can be shown and still have no caption; the caller cannot tell this from a
            // hidden one.
            return std::nullopt;
    }
    return c;
}

namespace {

/// Where the legend's labels lie: one text line each, the top, middle and
/// bottom labels, and the second scale's one line toward the middle.
struct LegendRows {
    // Never below 1, because the number of name lines is found by dividing by it.
    int a = 1;  ///< the text height
    Rect top, middle, bottom;
    Rect secondTop, secondMiddle, secondBottom;
    /// Where the top labels end, the middle ones end and the bottom ones
    /// begin (the second scale's included): what the title and the name
    /// lines keep clear of.
    int topLabelsBottom = 0, middleLabelsBottom = 0, bottomLabelsTop = 0;
};

// Measures with the font selected at the time. With a column from 0 to 200, a text height of 12
// and s = 1, the labels take 3 to 15, 94 to 106 and 185 to 197; those of the second scale take 15
// to 27, 106 to 118 and 173 to 185.
LegendRows LegendRowsOf(DrawSurface& dc, const Rect& r, const Caption& c, int s) {
    LegendRows rows;
    rows.a = std::max(dc.TextHeight(), 1);
    const int a = rows.a;
    rows.top = Rect{r.left + 7 * s, r.top + 3 * s, r.right - 5 * s, r.top + 3 * s + a};
    const int middleY = r.top + r.Height() / 2;
    rows.middle = Rect{rows.top.left, middleY - a / 2, rows.top.right, middleY - a / 2 + a};
    rows.bottom = Rect{rows.top.left, r.bottom - 3 * s - a, rows.top.right, r.bottom - 3 * s};
    // Moves a box by whole text lines; a negative count moves it up, as the bottom label needs to
    // stay inside the column.
    auto down = [a](Rect box, int lines) { return Rect{box.left, box.top + lines * a, box.right, box.bottom + lines * a}; };
    rows.secondTop = down(rows.top, 1);
    rows.secondMiddle = down(rows.middle, 1);
    rows.secondBottom = down(rows.bottom, -1);
    const bool second = c.dual;
    // An empty label of the second scale takes no room, so the limit stays at the first scale's
    // label.
    rows.topLabelsBottom = second && !c.second[0].empty() ? rows.secondTop.bottom : rows.top.bottom;
    rows.middleLabelsBottom = second && !c.second[1].empty() ? rows.secondMiddle.bottom : rows.middle.bottom;
    rows.bottomLabelsTop = second && !c.second[2].empty() ? rows.secondBottom.top : rows.bottom.top;
    return rows;
}

/// The legend: brackets and a tick at the column's left edge, the labels
/// beside them, the title and the parameter text between the top labels and
/// the middle label. With `second`, each second label one text line from its
/// first label, toward the middle of the column, in the second scale's colour.
void DrawLegend(DrawSurface& dc, const Rect& r, const Caption& c, const orva::platform::LogFont& titleFont,
                const orva::platform::LogFont& captionFont, int s) {
    SurfaceStateGuard guard(dc);
    dc.SelectFont(captionFont);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    const LegendRows rows = LegendRowsOf(dc, r, c, s);
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
    const Rect& top = rows.top;
    const Rect& middle = rows.middle;
    const Rect& bottom = rows.bottom;
    const int middleY = t + (b - t) / 2;
    const int topMid = top.top + rows.a / 2;
    const int bottomMid = bottom.top + rows.a / 2;
    // Each bracket runs half way to the labels, then vertically to the middle of the label's text
    // line, then on to the label. With s = 1 the labels start 7 pixels in and the bend is at 3.
    const std::vector<Segment> lines{
        {{l, t}, {l + (top.left - l) / 2, t}},
        {{l + (top.left - l) / 2, t}, {l + (top.left - l) / 2, topMid}},
        {{l + (top.left - l) / 2, topMid}, {top.left, topMid}},
        {{l, middleY}, {l + 5 * s, middleY}},
        {{l, b}, {l + (bottom.left - l) / 2, b}},
        {{l + (bottom.left - l) / 2, b}, {l + (bottom.left - l) / 2, bottomMid}},
        {{l + (bottom.left - l) / 2, bottomMid}, {bottom.left, bottomMid}},
    };
    dc.DrawSegments(lines);
    const unsigned oneLine = text_format::kLeft | text_format::kVCenter | text_format::kSingleLine;
    // Skips empty texts, which a second scale may have in its middle place.
    auto label = [&](Rect box, const std::string& text) {
        if (!text.empty()) dc.DrawText(box, text, oneLine);
    };
    label(top, c.labels[0]);
    label(middle, c.labels[1]);
    label(bottom, c.labels[2]);
    if (c.dual) {
        // Told apart from the first scale's labels by the colour of the line they measure.
        SurfaceStateGuard second(dc);
        // Set within the inner block because the title and the parameter below are meant to have
        // the caption's text colour, not this one.
        dc.SetTextColor(c.secondColour);
        label(rows.secondTop, c.second[0]);
        label(rows.secondMiddle, c.second[1]);
        label(rows.secondBottom, c.second[2]);
    }
    // The title and the parameter keep below the top labels, the second
    // scale's too, and above the middle label; in a column too short for
    // them the parameter goes first, then the title.
    const int titleTop = rows.topLabelsBottom + 3 * s;
    // Without a parameter the title has the whole gap between the top labels and the middle label.
    Rect titleBox{l + 4 * s, titleTop, rr - 4 * s, middle.top - 3 * s};
    Rect parameterBox;
    bool parameter = !c.parameter.empty();
    if (parameter) {
        // Splits the gap roughly in half, 3 * s apart. With the top labels ending at 15, the
        // middle label starting at 94 and s = 1, the title gets 18 to 56 and the parameter 59 to
        // 91.
        titleBox.bottom = static_cast<int>(std::trunc((middle.top - rows.topLabelsBottom) / 2.0 + titleTop - 1.5 * s));
        parameterBox = Rect{l + 4 * s, titleBox.bottom + 3 * s, rr - 4 * s, middle.top - 3 * s};
        // Counts the line breaks in the text itself; lines that word wrapping adds while drawing
        // are not included.
        const int parameterLines = 1 + static_cast<int>(std::count(c.parameter.begin(), c.parameter.end(), '\n'));
        // Here 32 pixels hold two lines of 12 but not three. When the parameter is dropped, the
        // title takes over its space, in the example up to 91.
        if (parameterBox.Height() < parameterLines * rows.a) {
            parameter = false;
            titleBox.bottom = middle.top - 3 * s;
        }
    }
    {
        SurfaceStateGuard title(dc);
        dc.SelectFont(titleFont);
        // Measured after selecting the title font, whose height can differ from the caption
        // font's.
        if (titleBox.Height() >= dc.TextHeight())
            dc.DrawText(titleBox, c.title, text_format::kCenter | text_format::kVCenter | text_format::kSingleLine);
    }
    // Not drawn as a single line, so the break in a strike text is kept and long texts wrap.
    if (parameter) dc.DrawText(parameterBox, c.parameter, text_format::kCenter | text_format::kWordBreak);
}

}  // namespace

// Paints from back to front: face, edge, legend, then names. The pen and the text colour are set
// before DrawLegend because it sets neither for its brackets and first labels.
void DrawCaption(DrawSurface& dc, const Rect& rect, const Caption* caption, const orva::platform::LogFont& titleFont,
                 const orva::platform::LogFont& captionFont, const FrameColours& colours, int printScale) {
    if (rect.IsEmpty()) return;
    SurfaceStateGuard guard(dc);
    // Keeps texts wider than the column from running into the panel beside it.
    dc.SetClipRect(rect);
    dc.FillRect(rect, colours.face);
    DrawRaisedEdge(dc, rect, colours);
    // A panel without a caption still gets its face and edge.
    if (caption == nullptr) return;
    // The names take their lines' colours, made readable on the column's face
    // (a yellow line's name is drawn darker there).
    dc.SetTextGround(colours.face);
    // Distances are multiplied by this, so a scale of 0 or less would collapse them.
    const int s = std::max(printScale, 1);
    dc.SelectPen(orva::platform::Pen::Solid(colours.text));
    dc.SetTextColor(colours.text);
    DrawLegend(dc, rect, *caption, titleFont, captionFont, s);
    // The name lines share the lower half of the column in equal bands,
    // between the middle labels and the bottom ones (the second scale's
    // included); names without a whole text line there are left out.
    dc.SelectFont(captionFont);
    // Must get the same rectangle, caption and scale as in DrawLegend, with the caption font
    // selected; otherwise the names would no longer keep clear of the labels drawn there.
    const LegendRows rows = LegendRowsOf(dc, rect, *caption, s);
    // In a column from 0 to 200 with text height 12, s = 1 and one scale, this spans 108 to 185. A
    // full second scale narrows it to 118 to 173.
    const Rect names{rect.left + 3 * s, std::max(rect.top + rect.Height() / 2 + 8 * s, rows.middleLabelsBottom),
                     rect.right - 3 * s, std::min(rect.bottom - 12 * s, rows.bottomLabelsTop)};
    if (names.IsEmpty()) return;
    // Counts whole text lines: 77 pixels at 12 each hold six names. Names beyond that are dropped
    // from the end, so the order in BuildCaption decides which ones stay.
    const int n = std::min(static_cast<int>(caption->names.size()), names.Height() / rows.a);
    // Covers a caption without names and an area lower than one text line, and keeps n from being
    // a zero divisor below.
    if (n <= 0) return;
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    const int h = names.Height();
    for (int i = 0; i < n; ++i) {
        // Multiplying before dividing spreads the remainder, so the bands meet without gaps: 77
        // pixels for three names break at 25, 51 and 77.
        Rect band{names.left, names.top + h * i / n, names.right, names.top + h * (i + 1) / n};
        if (i == n - 1) band.bottom = names.bottom;
        // Set anew for each band, as every name takes the colour of its own line.
        dc.SetTextColor(caption->names[static_cast<std::size_t>(i)].colour);
        dc.DrawText(band, caption->names[static_cast<std::size_t>(i)].text,
                    text_format::kCenter | text_format::kVCenter | text_format::kSingleLine);
    }
}

}  // namespace orva::chartview
