/*
 * Describes the settings pages of the ATR stop and the parabolic SAR. The ATR stop adds two hooks:
 * AtrStopLoad rewrites the factor's text after loading, and AtrStopChange validates the period and
 * factor when they are edited. The parabolic SAR has no hooks, so its accelerations follow the
 * engine's usual period rule. Both definitions are built on first use and shared from then on.
 */
#include "prefs/StopOverlayPages.h"

#include <cstdio>

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

namespace {

constexpr std::wstring_view kStopStyles[] = {L"Lines", L"Dots", L"Crosses", L"Squares"};
constexpr unsigned kStopComputes = effect::kInvalidate | effect::kAutopilot;

bool StopNeverShown(const orva::chart::ChartSettings&) { return false; }

// The lower end is 0, not 1 or 0.1, so a step can reach a value the change hook rejects: period 1
// stepped down gives 0, which is replaced by 20.
PageRow StopSpin(int control, int edit, double high, double step) { return rows::Spin(control, edit, 0, high, step); }

// Hides a row without removing it: the control is still filled on loading and can still store its
// setting.
PageRow StopHidden(PageRow r) {
    r.shown = StopNeverShown;
    return r;
}

std::vector<PageRow> AtrStopRows() {
    using namespace rows;
    using namespace atrstop;
    // Filled in field by field because the factor is a decimal number, unlike the integer settings
    // that Period rows edit.
    PageRow factor;
    factor.control = kFactor;
    factor.kind = Control::PositiveEdit;
    factor.setting = "ATRO_FACTOR";
    factor.effects = kStopComputes;
    factor.fallback = kDefaultFactor;
    factor.joins = true;
    PageRow colour = Colour(kColour, "PEN_ATRO");
    colour.pen = PenPart::Colour;
    PageRow heading = Label(L"Buy / Sell Arrows");
    heading.control = kArrowHeading;
    PageRow showLabel = Label(L"Show Arrow");
    showLabel.control = kShowArrowLabel;
    PageRow colourLabel = Label(L"Arrow Color");
    colourLabel.control = kArrowColourLabel;
    PageRow show = Combo(kShowArrow, "ATRO_SHOW_ARROW", {}, effect::kAutopilot, nullptr, true);
    // Static, because the row keeps only a view of the list after this function returns.
    static constexpr std::wstring_view arrowItems[] = {L"Displayed", L"Not Displayed"};
    show.items = arrowItems;
    return {Label(L"ATR Period"),
            Period(kPeriod, "ATRO_PERIOD", kStopComputes, -1, nullptr, true),
            StopSpin(kPeriodSpin, kPeriod, 100, 1),
            Label(L"Stop Factor"),
            factor,
            StopSpin(kFactorSpin, kFactor, 100.0, 0.1),
            Label(L"Style"),
            Combo(kStyle, "ATRO_TYPE", kStopStyles, 0, nullptr, true),
            Label(L"Color"),
            colour,
            StopHidden(heading),
            StopHidden(showLabel),
            StopHidden(show),
            StopHidden(colourLabel),
            StopHidden(Colour(kArrowColour, "ATRO_COLOR_ARROW"))};
}

void AtrStopLoad(PageEngine& e, orva::chart::OrvaChart& c) {
    wchar_t text[64];
    // Only the text is rounded: a stored 2.26 shows as "2.3" and the setting remains 2.26 until
    // the edit is changed.
    std::swprintf(text, 64, L"%.1f", c.settings.ATRO_FACTOR);
    e.MutableState(atrstop::kFactor).text = text;
}

/// A period or factor that is not above 0 is replaced in the edit by its
/// default (which stores it and recomputes), then the beep sounds; every
/// other entry is stored and recomputes.
bool AtrStopChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    // Reads the text as typed, since the engine has stored nothing for this row yet; the branches
    // below do the storing.
    const std::wstring& text = e.State(row.control).text;
    if (row.control == atrstop::kPeriod) {
        const std::int32_t v = LeadingInteger(text);
        if (v <= 0) {
            ReplaceEntry(e, row, IntegerEditText(atrstop::kDefaultPeriod));
            return true;
        }
        e.WriteInt(row, c, v);
        // Comes after the write, so that the recompute it triggers sees the new value.
        e.Finish(row, c, true);
        return true;
    }
    if (row.control == atrstop::kFactor) {
        const double v = LeadingDouble(text);
        // Written as a negation so that a value that is not a number is rejected along with zero
        // and negatives.
        if (!(v > 0.0)) {
            // This text must agree with kDefaultFactor, as it is what gets parsed and stored in
            // place of the bad entry.
            ReplaceEntry(e, row, L"2.0");
            return true;
        }
        e.WriteDouble(row, c, v);
        e.Finish(row, c, true);
        return true;
    }
    // The remaining rows, such as style and colour, are left to the engine.
    return false;
}

std::vector<PageRow> ParabolicSarRows() {
    using namespace rows;
    using namespace psar;
    PageRow colour = Colour(kColour, "PEN_PSAR");
    // PEN_PSAR is a whole pen, but this page offers only its colour.
    colour.pen = PenPart::Colour;
    return Join({
        {Label(L"Color"), colour, Label(L"Initial Acceleration"),
         Period(kInitial, "PSAR_INIT", kStopComputes, -1, nullptr, true), Label(L"Additional Acceleration"),
         Period(kAdditional, "PSAR_ADD", kStopComputes, -1, nullptr, true), Label(L"Acceleration Limit"),
         Period(kLimit, "PSAR_LIMIT", kStopComputes, -1, nullptr, true), Label(L"Style"),
         Combo(kStyle, "PSAR_TYPE", kStopStyles, 0, nullptr, true), Label(L"Buy/Sell Arrows"), Line()},
        Arrows("PSAR_SHOW_ARRW", kArrowColour, "PEN_PSAR_ARRW", true),
    });
}

}  // namespace

const PageDef& AtrStopPageDef() {
    static const std::vector<PageRow> rows = AtrStopRows();
    static const PageDef def{.kind = kAtrStopKind,
                             .system = kAtrStopSystem,
                             .rows = rows,
                             .hooks = {.afterLoad = AtrStopLoad, .onChange = AtrStopChange}};
    return def;
}

const PageDef& ParabolicSarPageDef() {
    static const std::vector<PageRow> rows = ParabolicSarRows();
    static const PageDef def{.kind = kParabolicSarKind, .system = kParabolicSarSystem, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
