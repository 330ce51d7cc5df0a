/*
 * Builds the row tables and hooks of three drawing-tool pages: dollar calculator, risk/reward and
 * regression channel. The rows say what each control is and which style word it is bound to, and
 * the hooks add what a table can't express. After a load, afterLoad fills controls that have no
 * binding of their own. On a change, onChange returns true when it has dealt with the control and
 * false to leave the change to the engine's row handling. Bound words are written through the
 * engine and then committed, while point prices and channel pens go straight to the tool.
 */
#include "prefs/ToolPagesOwn.h"

#include <cmath>
#include <cstdio>

#include "chart/OrvaChart.h"
#include "prefs/LineCombos.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"
#include "prefs/ToolPageRows.h"
#include "prefs/ToolPages.h"
#include "tools/Tool.h"
#include "tools/ToolChart.h"
#include "tools/ToolDollarCalc.h"
#include "tools/ToolRegression.h"

namespace orva::prefs {

namespace {

using orva::settings::ToolStyle;
using orva::tools::Tool;
using orva::tools::ToolDollarCalc;
using orva::tools::ToolRegression;

// Also compared against in DollarValueOf, so that a missing amount gets no quantity suffix.
constexpr wchar_t kDollarNotAvailable[] = L"n/a";
// The four bits that choose the shown value. At most one should stay set after a click, and "$
// Value" is the state with all four clear, so it has no bit of its own.
constexpr std::uint32_t kDollarValueBits = ToolDollarCalc::kPriceDifference | ToolDollarCalc::kReturnOnMargin |
                                           ToolDollarCalc::kReturnOnRisk | ToolDollarCalc::kTicks;

/// A number in a printf form; "n/a" for a value that is not finite.
std::wstring DollarFormat(const wchar_t* form, double value) {
    // Without this test printf would put "inf" or "nan" into the value box.
    if (!std::isfinite(value)) return kDollarNotAvailable;
    wchar_t buffer[96];
    std::swprintf(buffer, std::size(buffer), form, value);
    return buffer;
}

/// The value radio button of the flags: the first set bit of points, margin,
/// rate of return, tics wins; none of them is "$ Value".
int DollarChoiceOf(std::uint32_t flags) {
    // The order of these tests is the priority: with both kPriceDifference and kTicks set the
    // answer is kPoints. The radio buttons and the value box both ask this function, so they agree
    // even on flags with several value bits.
    if ((flags & ToolDollarCalc::kPriceDifference) != 0) return pagedollar::kPoints;
    if ((flags & ToolDollarCalc::kReturnOnMargin) != 0) return pagedollar::kReturnOnMargin;
    if ((flags & ToolDollarCalc::kReturnOnRisk) != 0) return pagedollar::kRateOfReturn;
    if ((flags & ToolDollarCalc::kTicks) != 0) return pagedollar::kTics;
    return pagedollar::kDollars;
}

/// A page's target tool as the class its page edits (null for the template or another class).
template <class T>
T* ToolOwnTarget(PageEngine& e) {
    const ToolTarget t = e.FindTarget();
    return t.kind == ToolTarget::Kind::Tool ? dynamic_cast<T*>(t.tool) : nullptr;
}

// End 0 is "Point 1" on the page and end 1 is "Point 2".
float PageDollarPrice(Tool& tool, int end) { return tool.GetHandleChartPoint(end).price; }

/// Shows the value box of a tool on the current chart.
void PageDollarShowValue(PageEngine& e, orva::chart::OrvaChart& chart, ToolDollarCalc& tool) {
    // The quantity is the tool's first optional word, the same word that the quantity edit writes.
    const DollarValue v = DollarValueOf(tool.GetFlags(), PageDollarPrice(tool, 0), PageDollarPrice(tool, 1),
                                        tool.GetOptional(), chart);
    e.MutableState(pagedollar::kValue).text = v.text;
    e.MutableState(pagedollar::kValueName).text = v.name;
}

/// The quantity edit of the dollar and risk pages: the typed quantity into
/// the first optional word, "1" written back for anything not above 0.
void PageQuantityTyped(PageEngine& e, orva::chart::OrvaChart& chart, const PageRow& row) {
    ControlState& s = e.MutableState(row.control);
    const int quantity = PageQuantityOf(s.text);
    // The written-back "1" matters most on the risk page, whose hook does not reload the controls
    // afterwards. Typing "0" or "abc" stores 1 and shows "1"; "12x" stores 12 and the text is left
    // alone here.
    if (LeadingInteger(s.text) <= 0) s.text = L"1";
    e.WriteInt(row, chart, quantity);
    e.CommitStyle();
}

/// The channel fits itself again from its anchors (one placed anchor is enough).
void PageRaffRecalc(Tool& tool) {
    auto* raff = dynamic_cast<ToolRegression*>(&tool);
    if (raff != nullptr && raff->GetHandlesPlaced() >= 1) raff->RecomputeChannel();
}

// Ties one control of the regression page to the part of the line pens it edits. Loading shows the
// pen in pens[0]; a change writes each index that is not negative.
struct RaffPenControl {
    int control;
    int pens[2];  ///< the line pens it writes (the second -1 for one)
    PenPart part;
};

// Pens 0 and 1 are the upper and lower line, 2 and 3 their extensions. Each pen has its own colour
// control, but style and width are shared by a pair: choosing a width under kExtWidth writes pens
// 2 and 3 alike.
constexpr RaffPenControl kRaffPenControls[] = {
    {pageraff::kUpperColour, {0, -1}, PenPart::Colour},    {pageraff::kLowerColour, {1, -1}, PenPart::Colour},
    {pageraff::kLinesStyle, {0, 1}, PenPart::Style},       {pageraff::kLinesWidth, {0, 1}, PenPart::Width},
    {pageraff::kUpperExtColour, {2, -1}, PenPart::Colour}, {pageraff::kLowerExtColour, {3, -1}, PenPart::Colour},
    {pageraff::kExtStyle, {2, 3}, PenPart::Style},         {pageraff::kExtWidth, {2, 3}, PenPart::Width},
};

}  // namespace

// Takes one branch by DollarChoiceOf and falls out of the switch for a dollar amount. From 100 to
// 102.5 with 50 a point, d is 2.5, which gives $125.00. With a margin of 2500 the same move is 125
// / 2500 * 100 = 5.00%, and with a tick of 0.25 it is 10 tics. The quantity affects only the
// dollar amount.
DollarValue DollarValueOf(std::uint32_t flags, float price1, float price2, int quantity,
                          const orva::tools::ToolChart& chart) {
    // Prices and money in single precision, as the tool computes them.
    const float d = std::fabs(price1 - price2);
    switch (DollarChoiceOf(flags)) {
        case pagedollar::kPoints: {
            // This branch formats through the chart and not through DollarFormat, so it needs its
            // own test for a finite value.
            if (!std::isfinite(d)) return {L"Points", kDollarNotAvailable};
            return {L"Points", chart.FormatPrice(d)};
        }
        case pagedollar::kReturnOnMargin: {
            const float margin = chart.GetMaintenanceMargin();
            if (margin == 0.0f) return {L"% ROM", kDollarNotAvailable};
            return {L"% ROM", DollarFormat(L"%.2f%% - ROM", static_cast<double>(d * chart.GetPointValue() / margin * 100.0f))};
        }
        case pagedollar::kRateOfReturn: {
            if (price1 == 0.0f) return {L"% ROR", kDollarNotAvailable};
            // The base is the price of point 1, so swapping the points changes the result: 100 to
            // 102.5 gives 2.50%, 102.5 to 100 gives 2.5 / 102.5 = 2.44%.
            return {L"% ROR", DollarFormat(L"%.2f%%", static_cast<double>(std::fabs(price2 - price1) / price1 * 100.0f))};
        }
        case pagedollar::kTics: {
            const float tick = chart.GetTickSize();
            if (tick == 0.0f) return {L"Tics", kDollarNotAvailable};
            // The form has no decimals, so a distance that is not a whole number of ticks is shown
            // rounded.
            return {L"Tics", DollarFormat(L"%.0f", static_cast<double>(d / tick))};
        }
        default: break;
    }
    const float money = d * chart.GetPointValue();
    // A quantity of 1, 0 or below shows the amount for a single unit, without a suffix.
    if (quantity < 2) return {L"Dollars", DollarFormat(L"$%.2f", static_cast<double>(money))};
    const std::wstring text = DollarFormat(L"$%.2f", static_cast<double>(money * static_cast<float>(quantity)));
    // Tested before the suffix is added, so the box reads "n/a" and not "n/a (3)". With a finite
    // amount of 125 and quantity 3 the text is "$375.00 (3)".
    if (text == kDollarNotAvailable) return {L"Dollars", text};
    return {L"Dollars", text + L" (" + std::to_wstring(quantity) + L")"};
}

// "2.9" gives 2, "-5" and an empty text give 1, and "99999999999" gives 2147483647.
int PageQuantityOf(const std::wstring& text) {
    const std::int32_t n = LeadingInteger(text);
    return n <= 0 ? 1 : n;
}

int RaffBarsOf(const std::wstring& text) {
    const double v = std::trunc(LeadingDouble(text));
    // Written as a negated comparison so that a NaN also ends up as 0. The fraction is already cut
    // off, so "0.9" gives 0 too.
    if (!(v > 0.0)) return 0;
    // The limit is applied while the value is still a double, because converting a double beyond
    // the range of int is undefined. "99999999999" therefore becomes 999.
    return v >= pageraff::kMostBars ? pageraff::kMostBars : static_cast<int>(v);
}

// ---------------------------------------------------------------- dollar calculator

std::vector<PageRow> PageDollarRows() {
    using namespace toolrows;  // NOLINT: the short builders
    using namespace pagedollar;
    // No style word is named for this row; its text comes from PageDollarShowValue.
    PageRow value = Own(kValue, Control::IntEdit, {}, true);
    value.enabledWhen = [](const PageEngine&) { return false; };  // it only shows the value
    // Each value radio names the bit it sets and the other value bits it clears; "$ Value" sets
    // none and clears all four. The first row must stay the tool's title, which the page tests
    // compare.
    return Join({{Title(L"Dollar Calculator Tool"), Line()},
                 LineRow(),
                 FontGroup(),
                 {Title(L"Details"), Line(), FlagRadio(kDollars, L"$ Value", 0, kDollarValueBits),
                  FlagRadio(kReturnOnMargin, L"% Return On Margin", ToolDollarCalc::kReturnOnMargin,
                            kDollarValueBits & ~ToolDollarCalc::kReturnOnMargin),
                  FlagRadio(kRateOfReturn, L"% Rate Of Return", ToolDollarCalc::kReturnOnRisk,
                            kDollarValueBits & ~ToolDollarCalc::kReturnOnRisk),
                  FlagRadio(kPoints, L"Points", ToolDollarCalc::kPriceDifference,
                            kDollarValueBits & ~ToolDollarCalc::kPriceDifference),
                  FlagRadio(kTics, L"Tics", ToolDollarCalc::kTicks, kDollarValueBits & ~ToolDollarCalc::kTicks), Snap(),
                  Title(L"Quantity"), Bound(kQuantity, Control::IntEdit, "OPTIONAL"), Title(L"Point 1 Price"),
                  Own(kPrice1, Control::IntEdit, {}, true), Title(L"Point 2 Price"),
                  Own(kPrice2, Control::IntEdit, {}, true), Own(kValueName, Control::Label, L"Value Box"), value}});
}

// The prices and the value box belong to a placed tool, not to the style block, so these hooks
// fill them on load and refresh them on change.
PageHooks PageDollarHooks() {
    using namespace pagedollar;
    PageHooks h;
    h.afterLoad = [](PageEngine& e, orva::chart::OrvaChart& chart) {
        // One value shows: the first of points, margin, rate of return, tics.
        const int choice = DollarChoiceOf(static_cast<std::uint32_t>(toolrows::ReadWord(e, chart, "FLAGS")));
        // All five buttons are written, because stored flags may hold several value bits and more
        // than one button could otherwise show as checked.
        for (int c : {kDollars, kReturnOnMargin, kRateOfReturn, kPoints, kTics}) e.MutableState(c).check = c == choice;
        // The template has no points: the details keep what they showed.
        ToolDollarCalc* tool = ToolOwnTarget<ToolDollarCalc>(e);
        if (tool == nullptr) return;
        e.MutableState(kPrice1).text = chart.FormatPrice(PageDollarPrice(*tool, 0));
        e.MutableState(kPrice2).text = chart.FormatPrice(PageDollarPrice(*tool, 1));
        PageDollarShowValue(e, chart, *tool);
    };
    h.onChange = [](PageEngine& e, orva::chart::OrvaChart& chart, const PageRow& row) {
        if (row.kind == Control::Radio) {
            // A button that has just been switched off writes nothing; the one switched on carries
            // the change.
            if (e.State(row.control).check == 0) return true;
            const auto flags = static_cast<std::uint32_t>(e.ReadInt(row, chart));
            // Only the value bits are replaced. With snap and kTicks set, choosing "Points" leaves
            // snap and kPriceDifference.
            e.WriteInt(row, chart, static_cast<std::int64_t>((flags & ~kDollarValueBits) | static_cast<std::uint32_t>(row.value)));
            e.CommitStyle();
            // Reloading after the commit runs afterLoad again, which moves the check mark and
            // recomputes the value box from the stored flags.
            e.LoadControls();
            e.Services().Hint(orva::document::hint::kRedraw);
            return true;
        }
        if (row.control == kQuantity) {
            PageQuantityTyped(e, chart, row);
            // The reload recomputes the value box for the new quantity and turns a typed "12x"
            // into "12".
            e.LoadControls();
            e.Services().Hint(orva::document::hint::kRedraw);
            return true;
        }
        if (row.control == kPrice1 || row.control == kPrice2) {
            ToolDollarCalc* tool = ToolOwnTarget<ToolDollarCalc>(e);
            if (tool == nullptr) return true;  // the template has no points
            const int end = row.control == kPrice1 ? 0 : 1;
            // The point is read first so that its bar and position can be handed back unchanged;
            // only the price of this end is replaced.
            const auto point = tool->GetHandleChartPoint(end);
            const auto price = static_cast<float>(chart.ParsePrice(e.State(row.control).text));
            tool->SetPoint(point.bar, price, point.position, end, false);
            // The text being typed stays as typed; only the value box follows.
            PageDollarShowValue(e, chart, *tool);
            e.Services().Hint(orva::document::hint::kRedraw);
            return true;
        }
        return false;
    };
    return h;
}

// ---------------------------------------------------------------- risk/reward

std::vector<PageRow> PageRiskRows() {
    using namespace toolrows;  // NOLINT: the short builders
    using namespace pagerisk;
    // Both difference radios work on one bit: "Price Difference" sets kPriceDifferenceBit and
    // "Point Difference" clears it. They need no hook.
    return Join({{Title(L"Risk Reward Tool"), Line()},
                 LineRow(),
                 {Title(L"Quantity"), Bound(kQuantity, Control::IntEdit, "OPTIONAL"),
                  FlagRadio(kPriceDifference, L"Price Difference", kPriceDifferenceBit, 0),
                  FlagRadio(kPointDifference, L"Point Difference", 0, kPriceDifferenceBit, "FLAGS", true), Snap()},
                 FontGroup()});
}

PageHooks PageRiskHooks() {
    PageHooks h;
    h.onChange = [](PageEngine& e, orva::chart::OrvaChart& chart, const PageRow& row) {
        // Everything except the quantity, the two radios included, is left to the engine.
        if (row.control != pagerisk::kQuantity) return false;
        PageQuantityTyped(e, chart, row);
        e.Services().Hint(orva::document::hint::kRedraw);
        return true;
    };
    return h;
}

// ---------------------------------------------------------------- regression channel

std::vector<PageRow> PageRaffRows() {
    using namespace toolrows;  // NOLINT: the short builders
    using namespace pageraff;
    // The index of an item is the value stored in the first optional word, so reordering the list
    // would change the meaning of saved styles.
    static constexpr std::wstring_view kCalculations[] = {L"Normal", L"Two Std Deviations"};
    // One style and one width control stand for both channel lines, and another such pair for both
    // extensions. The spin control steps the bars between 1 and 999, whereas typing can also store
    // 0.
    return Join({{Title(L"Raff Regression Channel Tool"), Line()},
                 PenRow(L"Regression Line", toolctl::kLineColour, toolctl::kLineStyle, toolctl::kLineWidth),
                 {Title(L"Upper Line"), Own(kUpperColour, Control::Colour, {}, true),
                  Own(kLinesStyle, Control::LineStyle, {}, true), Own(kLinesWidth, Control::LineThick, {}, true),
                  Title(L"Lower Line"), Own(kLowerColour, Control::Colour, {}, true),
                  FlagCheck(kExtensions, L"Enable Line Extensions", orva::tools::toolflag::kShowExtensions, false),
                  Bound(kBars, Control::IntEdit, "OPTIONAL2"), prefs::rows::Spin(kBarsSpin, kBars, 1, kMostBars),
                  Title(L" price bars", true), Title(L"Upper Line"),
                  Own(kUpperExtColour, Control::Colour, {}, true), Own(kExtStyle, Control::LineStyle, {}, true),
                  Own(kExtWidth, Control::LineThick, {}, true), Title(L"Lower Line"),
                  Own(kLowerExtColour, Control::Colour, {}, true), FillBackground()},
                 BackgroundColour(),
                 {Title(L"Calculation"), OptionalList(kCalculation, "OPTIONAL", kCalculations)}});
}

PageHooks PageRaffHooks() {
    using namespace pageraff;
    PageHooks h;
    h.afterLoad = [](PageEngine& e, orva::chart::OrvaChart&) {
        // Unlike onChange, loading also accepts the tool about to be drawn, so the page can show
        // the pens that the next channel will take.
        ToolRegression* raff = ShownToolAs<ToolRegression>(e);
        if (raff == nullptr) return;
        for (const RaffPenControl& c : kRaffPenControls) {
            // For a control shared by two pens the first one is shown, even if the second differs.
            const orva::platform::LogPen& pen = raff->GetLinePen(c.pens[0]);
            ControlState& s = e.MutableState(c.control);
            if (c.part == PenPart::Colour) s.colour = pen.color;
            else if (c.part == PenPart::Style) s.selection = LineStyleIndexOf(pen.style);
            else s.selection = LineThickIndexOf(pen.width.x);
        }
    };
    h.onChange = [](PageEngine& e, orva::chart::OrvaChart& chart, const PageRow& row) {
        ToolRegression* raff = ToolOwnTarget<ToolRegression>(e);
        // Returning true without a target swallows the change, the bound rows included. That keeps
        // this page from ever editing the template.
        if (raff == nullptr) return true;
        for (const RaffPenControl& c : kRaffPenControls) {
            if (c.control != row.control) continue;
            const ControlState& s = e.State(c.control);
            for (int index : c.pens) {
                if (index < 0) continue;
                // Works on a copy of the pen, changes one part and writes the whole pen back, so a
                // new colour keeps the style and width.
                orva::platform::LogPen pen = raff->GetLinePen(index);
                if (c.part == PenPart::Colour) pen.color = s.colour;
                else if (c.part == PenPart::Style) pen.style = static_cast<std::uint32_t>(LineStyleCodeAt(s.selection));
                else pen.width.x = LineThickCodeAt(s.selection);
                raff->SetLinePen(index, pen.style, pen.width.x, pen.width.y, pen.color);
            }
            // The pens were set on the tool directly, with no bound word involved, so this path
            // has no CommitStyle.
            e.Services().Hint(orva::document::hint::kRedraw);
            return true;
        }
        if (row.control == kBars || row.control == kCalculation) {
            if (row.control == kBars) {
                // The stored number is limited, but the edit keeps the typed text until the next
                // load: "2000" stores 999.
                e.WriteInt(row, chart, RaffBarsOf(e.State(kBars).text));
            } else {
                // A negative selection means no item is chosen; it must not be stored as a
                // calculation.
                if (e.State(kCalculation).selection < 0) return true;
                e.WriteInt(row, chart, e.State(kCalculation).selection);
            }
            e.CommitStyle();
            // Refitting comes after the commit, so that the new word is in the style before the
            // channel is computed again.
            PageRaffRecalc(*raff);
            e.Services().Hint(orva::document::hint::kRedraw);
            return true;
        }
        // The regression line's own pen, the extension check box and the background controls are
        // plain bound rows and go to the engine.
        return false;
    };
    return h;
}

}  // namespace orva::prefs
