/*
 * Defines the zigzag settings page, whose core is a change value kept between a lower and an upper
 * bound and shown as a slider with a text beside it. Loading fills the slider and text from the
 * chart's settings. Each edit of a bound is stored at once if it is in range and is otherwise
 * ignored until the user leaves the edit, when the leave hook replaces it with a permitted value.
 * Storing a bound also pulls the change value inside the new range and refreshes the slider, so
 * lower <= change <= upper survives an edit.
 */
#include "prefs/ZigZagPage.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

namespace {

// Carried by the two bounds and the slider; the count of alternative lines and the change text
// pass 0 instead.
constexpr unsigned kZigZagComputes = effect::kInvalidate | effect::kAutopilot;

// Shared by the rows that matter only while retracements are shown: the alternative tick, the
// count and the count's label.
bool ZigZagRetraceOn(const orva::chart::ChartSettings& s) { return s.SHOW_ZZ_RETRACE != 0; }

// The text is rounded while the slider's count is truncated: 5.678 shows as "5.68" but puts the
// slider at 567. The buffer is ample for a float, whose largest value has 39 digits before the
// point.
std::wstring ZigZagText(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", value);
    return text;
}

/// Hundredths of a percent, truncated toward zero, as the slider counts.
int ZigZagHundredths(float value) { return static_cast<int>(std::trunc(static_cast<double>(value) * 100.0)); }

// An empty setting name means the row is bound to no setting. The slider and the change text are
// made that way, so ZZ_CHANGE reaches them only through the hooks below.
PageRow ZigZagControl(int control, Control kind, std::string_view setting, unsigned effects, bool joins) {
    PageRow r = rows::Bound(control, kind, setting, nullptr, joins);
    r.effects = effects;
    return r;
}

std::vector<PageRow> ZigZagRows() {
    using namespace rows;
    using namespace zigzag;
    PageRow count = ZigZagControl(kAltCount, Control::IntEdit, "ZZ_NUM_RETRACE", 0, true);
    count.enabled = ZigZagRetraceOn;
    PageRow countLabel = Label(L"Number of Alternative Lines");
    // The label gets a control number and the same condition as the count edit, so the two are
    // enabled together.
    countLabel.control = kAltCountLabel;
    countLabel.enabled = ZigZagRetraceOn;
    PageRow alt = Check(kShowAlt, "SHOW_ZZ_RETRACEALT", L"Show Alternative Retracements");
    alt.enabled = ZigZagRetraceOn;
    PageRow change = ZigZagControl(kChangeText, Control::Value, {}, 0, false);
    change.caption = L"% number";
    PageRow fontColour = Colour(kFontColour, "ZZ_FONT_COLOR");
    fontColour.joins = false;
    return Join({
        {Label(L"% Change Sensitivity"), ZigZagControl(kLower, Control::DoubleEdit, "ZZ_LOWER", kZigZagComputes, false),
         ZigZagControl(kSlider, Control::Slider, {}, kZigZagComputes, true),
         ZigZagControl(kUpper, Control::DoubleEdit, "ZZ_UPPER", kZigZagComputes, true), change, Label(L"Line")},
        Pen("PEN_ZZ", {kLineColour, 818, 845}),
        {Label(L"Retracements"), Line(), Label(L"Line")},
        Pen("PEN_ZZRETRACE", {464, kRetraceStyle, 849}),
        {Label(L"Alt")},
        Pen("PEN_ZZRETRACEALT", {465, 823, kAltWidth}),
        {Check(kShowTarget, "SHOW_TARGET", L"Show Retracement Target"),
         Check(kShowRetrace, "SHOW_ZZ_RETRACE", L"Show Retracements"), alt, countLabel, count, Label(L"Font"), Line()},
        TextFontRows("ZZ_FONT"),
        {fontColour, Check(kShowText, "ZZ_SHOW_TEXT", L"Show Text"),
         Check(kShowPercent, "ZZ_SHOW_PERC", L"Show as Percent"), Label(L"Buy/Sell Arrows"), Line()},
        Arrows("SHOW_ZZ_ARW", kArrowColour, "PEN_ZZARW", true),
    });
}

/// The slider's range and position and the label from the chart's change and bounds.
void ZigZagShowChange(PageEngine& e, const orva::chart::ChartSettings& s) {
    // Expects the bounds and the change value to be settled already, since it copies all three as
    // they stand. With bounds 1 and 20 and a change of 12.5, the slider runs from 100 to 2000 and
    // stands at 1250.
    ControlState& slider = e.MutableState(zigzag::kSlider);
    slider.low = ZigZagHundredths(s.ZZ_LOWER);
    slider.high = ZigZagHundredths(s.ZZ_UPPER);
    slider.position = ZigZagHundredths(s.ZZ_CHANGE);
    e.MutableState(zigzag::kChangeText).text = ZigZagText(s.ZZ_CHANGE);
}

void ZigZagLoad(PageEngine& e, orva::chart::OrvaChart& c) { ZigZagShowChange(e, c.settings); }

/// A bound as typed: a number a bound can hold (finite, within a float's
/// range), else nothing ("9e39" would be stored as infinity).
std::optional<double> ZigZagBound(const std::wstring& text) {
    const double v = LeadingDouble(text);
    // The finite test also stops NaN, which would otherwise slip through the callers' range checks
    // because every comparison with it is false. The range test must come before any cast to
    // float.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return v;
}

// The caller must have checked that v is not below the lower bound. A change value above v is
// lowered to it first: with a change of 15, a new upper bound of 10 makes both 10. The edit's own
// text is not rewritten, so typing is not disturbed; ZigZagLeave sets that text itself.
void ZigZagStoreUpper(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row, double v) {
    auto& s = c.settings;
    if (s.ZZ_CHANGE > v) s.ZZ_CHANGE = static_cast<float>(v);
    s.ZZ_UPPER = static_cast<float>(v);
    ZigZagShowChange(e, s);
    e.Finish(row, c, true);
}

// Mirror of the upper case, for v already known to lie between 0 and the upper bound. A change of
// 3 with a new lower bound of 5 rises to 5.
void ZigZagStoreLower(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row, double v) {
    auto& s = c.settings;
    if (v > s.ZZ_CHANGE) s.ZZ_CHANGE = static_cast<float>(v);
    s.ZZ_LOWER = static_cast<float>(v);
    ZigZagShowChange(e, s);
    e.Finish(row, c, true);
}

/// Leaving a bound's edit: a value it did not take is put right, the
/// number refused shows the bound kept, one beyond the other bound (or a
/// negative lower one) becomes that bound.
void ZigZagLeave(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    auto& s = c.settings;
    // A value in range needs nothing here, because ZigZagChange stored it while it was being
    // typed.
    const std::optional<double> v = ZigZagBound(e.State(row.control).text);
    switch (row.control) {
        case zigzag::kUpper:
            if (!v) {
                e.MutableState(row.control).text = ZigZagText(s.ZZ_UPPER);
            } else if (*v < s.ZZ_LOWER) {
                e.MutableState(row.control).text = ZigZagText(s.ZZ_LOWER);
                // The range shrinks to a single point: with bounds 5 and 20 and a change of 12,
                // leaving "3" in the upper edit makes both upper bound and change 5.
                ZigZagStoreUpper(e, c, row, s.ZZ_LOWER);
            }
            return;
        case zigzag::kLower:
            if (!v) {
                e.MutableState(row.control).text = ZigZagText(s.ZZ_LOWER);
            } else if (*v < 0 || *v > s.ZZ_UPPER) {
                // With an upper bound of 20, "-2" becomes 0 and "25" becomes 20, which also raises
                // the change value to 20.
                const double bound = *v < 0 ? 0.0 : static_cast<double>(s.ZZ_UPPER);
                e.MutableState(row.control).text = ZigZagText(bound);
                ZigZagStoreLower(e, c, row, bound);
            }
            return;
        default: return;
    }
}

bool ZigZagChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    auto& s = c.settings;
    switch (row.control) {
        case zigzag::kSlider:
            // Dividing by 100.0 keeps the hundredths, so position 1234 gives 12.34. The bounds do
            // not move here, so only the text needs refreshing.
            s.ZZ_CHANGE = static_cast<float>(e.State(zigzag::kSlider).position / 100.0);
            e.MutableState(zigzag::kChangeText).text = ZigZagText(s.ZZ_CHANGE);
            e.Finish(row, c, true);
            return true;
        case zigzag::kUpper: {
            // Taken as typed only inside its bounds; the rest is put right
            // when the user leaves the edit ("1" on the way to "10").
            const std::optional<double> v = ZigZagBound(e.State(row.control).text);
            // Returns true although nothing was stored: the control counts as handled, and the
            // typed text stays as it is. With a lower bound of 5, "1" is passed over and "10" is
            // then stored.
            if (!v || *v < s.ZZ_LOWER) return true;
            ZigZagStoreUpper(e, c, row, *v);
            return true;
        }
        case zigzag::kLower: {
            const std::optional<double> v = ZigZagBound(e.State(row.control).text);
            // Zero is accepted, and so is a value equal to the upper bound.
            if (!v || *v < 0 || *v > s.ZZ_UPPER) return true;
            ZigZagStoreLower(e, c, row, *v);
            return true;
        }
        // Every control other than the slider and the two bounds is reported as not handled here.
        default: return false;
    }
}

}  // namespace

const PageDef& ZigZagPageDef() {
    static const std::vector<PageRow> rows = ZigZagRows();
    // The three hooks depend on each other: the load hook gives the slider its range before it is
    // used, and the leave hook settles what the change hook passed over.
    static const PageDef def{.kind = kZigZagKind,
                             .system = kZigZagSystem,
                             .rows = rows,
                             .hooks = {.afterLoad = ZigZagLoad, .onChange = ZigZagChange, .onLeave = ZigZagLeave}};
    return def;
}

}  // namespace orva::prefs
