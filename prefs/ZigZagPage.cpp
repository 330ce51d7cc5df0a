#include "prefs/ZigZagPage.h"

#include <cmath>
#include <cstdio>

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

namespace {

constexpr unsigned kZigZagComputes = effect::kInvalidate | effect::kAutopilot;

bool ZigZagRetraceOn(const orva::chart::ChartSettings& s) { return s.SHOW_ZZ_RETRACE != 0; }

std::wstring ZigZagText(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", value);
    return text;
}

/// Hundredths of a percent, truncated toward zero, as the slider counts.
int ZigZagHundredths(float value) { return static_cast<int>(std::trunc(static_cast<double>(value) * 100.0)); }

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
    ControlState& slider = e.MutableState(zigzag::kSlider);
    slider.low = ZigZagHundredths(s.ZZ_LOWER);
    slider.high = ZigZagHundredths(s.ZZ_UPPER);
    slider.position = ZigZagHundredths(s.ZZ_CHANGE);
    e.MutableState(zigzag::kChangeText).text = ZigZagText(s.ZZ_CHANGE);
}

void ZigZagLoad(PageEngine& e, orva::chart::OrvaChart& c) { ZigZagShowChange(e, c.settings); }

bool ZigZagChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    auto& s = c.settings;
    switch (row.control) {
        case zigzag::kSlider:
            s.ZZ_CHANGE = static_cast<float>(e.State(zigzag::kSlider).position / 100.0);
            e.MutableState(zigzag::kChangeText).text = ZigZagText(s.ZZ_CHANGE);
            e.Finish(row, c, true);
            return true;
        case zigzag::kUpper: {
            double v = LeadingDouble(e.State(row.control).text);
            if (v < s.ZZ_LOWER) {
                // Below the lower bound: the bound is put into the edit and taken.
                v = s.ZZ_LOWER;
                e.MutableState(row.control).text = ZigZagText(v);
            }
            if (s.ZZ_CHANGE > v) s.ZZ_CHANGE = static_cast<float>(v);
            s.ZZ_UPPER = static_cast<float>(v);
            ZigZagShowChange(e, s);
            e.Finish(row, c, true);
            return true;
        }
        case zigzag::kLower: {
            double v = LeadingDouble(e.State(row.control).text);
            if (v < 0) {
                v = 0;
                e.MutableState(row.control).text = ZigZagText(0);
            } else if (v > s.ZZ_UPPER) {
                v = s.ZZ_UPPER;
                e.MutableState(row.control).text = ZigZagText(v);
            }
            if (v > s.ZZ_CHANGE) s.ZZ_CHANGE = static_cast<float>(v);
            s.ZZ_LOWER = static_cast<float>(v);
            ZigZagShowChange(e, s);
            e.Finish(row, c, true);
            return true;
        }
        default: return false;
    }
}

}  // namespace

const PageDef& ZigZagPageDef() {
    static const std::vector<PageRow> rows = ZigZagRows();
    static const PageDef def{.kind = kZigZagKind,
                             .system = kZigZagSystem,
                             .rows = rows,
                             .hooks = {.afterLoad = ZigZagLoad, .onChange = ZigZagChange}};
    return def;
}

}  // namespace orva::prefs
