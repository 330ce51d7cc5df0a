/*
 * Describes the Bollinger, Donchian and Keltner pages as static row tables plus two hooks. After a
 * load the hook fills the period edits from a table of fields. On a change the other hook passes
 * the row and that same table to the shared period-and-offset rule and returns its answer. The
 * field table and the rows must therefore name the same controls and the same settings.
 */
#include "prefs/BandPages.h"

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

// The position in the list is the value stored (selecting the third entry stores 2), so entries
// cannot be reordered without changing what saved charts mean.
constexpr std::wstring_view kBandTypeItems[] = {L"Simple", L"Linear Weight", L"Exponential"};
constexpr std::wstring_view kBandDataItems[] = {L"Open", L"High", L"Low", L"Close"};

// An entry ties an edit to functions that return references into the chart they are given, so one
// constant table works for whichever chart the page is editing. The Bollinger values live in the
// chart's prefsBollinger record, the other two pages' values in settings.
const PeriodOffsetField kBollingerFields[] = {
    {band::kPeriod, [](orva::chart::OrvaChart& c) -> std::int32_t& { return c.prefsBollinger.BOLL_PRD; },
     [](orva::chart::OrvaChart& c) -> std::int32_t& { return c.prefsBollinger.BB_OFFSET; }},
};

// Both edits follow the same rule, but the lower one has no place to put a second number, so
// typing there leaves DON_OFFSET as it was.
const PeriodOffsetField kDonchianFields[] = {
    {band::kPeriod, [](orva::chart::OrvaChart& c) -> std::int32_t& { return c.settings.DON_PERIOD; },
     [](orva::chart::OrvaChart& c) -> std::int32_t& { return c.settings.DON_OFFSET; }},
    // The lower period has no offset: "14 2" stores 14.
    {band::kLowerPeriod, [](orva::chart::OrvaChart& c) -> std::int32_t& { return c.settings.DON_PERIOD_LOWER; },
     nullptr},
};

// The ATR period is left out on purpose of the rule: it is a plain Period row. Its identifier,
// 574, is also the Donchian lower period's, which does no harm because a page passes its own
// table.
const PeriodOffsetField kKeltnerFields[] = {
    {band::kPeriod, [](orva::chart::OrvaChart& c) -> std::int32_t& { return c.settings.KLT_PERIOD; },
     [](orva::chart::OrvaChart& c) -> std::int32_t& { return c.settings.KLT_OFFSET; }},
};

// The radios of a group name one setting and differ in the value they stand for: checking the ATR
// radio stores 1 in KLT_WHICH, the original one 0. A stored value that matches neither, such as 2,
// leaves both unchecked.
PageRow BandRadio(int control, std::string_view setting, std::wstring_view caption, int value) {
    return rows::Radio(control, setting, caption, value, effect::kInvalidate);
}

std::vector<PageRow> BollingerRows() {
    using namespace rows;
    PageRow deviation;
    deviation.control = band::kDeviation;
    deviation.kind = Control::PositiveEdit;
    deviation.setting = "BOLL_PERC";
    deviation.effects = effect::kInvalidate;
    // Rejected text is replaced by this value, not by the least value as in a period edit: typing
    // 0 here stores 200, while typing 0 as the period stores 1.
    deviation.fallback = kBollingerDeviationFallback;
    deviation.joins = true;
    return Join({
        {Label(L"Period"), Period(band::kPeriod, "BOLL_PRD", effect::kInvalidate, -1, nullptr, true), Label(L"Type"),
         Combo(band::kType, "BOLL_TYPE", kBandTypeItems, effect::kInvalidate, nullptr, true), Label(L"Data"),
         Combo(band::kData, "BOLL_DATA", kBandDataItems, effect::kInvalidate, nullptr, true), Label(L"% Deviation"),
         deviation, Line(), Label(L"Upper")},
        Pen("PEN_BOLL_TOP", {band::kUpperColour, band::kUpperStyle, band::kUpperWidth}),
        {Label(L"Middle")},
        Pen("PEN_BOLL_MID", {band::kMiddleColour, band::kMiddleStyle, band::kMiddleWidth}),
        {Label(L"Lower")},
        Pen("PEN_BOLL_BTM", {band::kLowerColour, band::kLowerStyle, band::kLowerWidth}),
    });
}

std::vector<PageRow> DonchianRows() {
    using namespace rows;
    // There is no middle line on this page, so the lower line uses the kMiddle identifiers. A rule
    // that names band::kMiddleColour means the lower channel here.
    return Join({
        {Label(L"Donchian Upper Period"), Period(band::kPeriod, "DON_PERIOD", effect::kInvalidate, -1, nullptr, true),
         Label(L"Donchian Lower Period"),
         Period(band::kLowerPeriod, "DON_PERIOD_LOWER", effect::kInvalidate, -1, nullptr, true), Line(),
         Label(L"Upper")},
        Pen("PEN_DONHIGH", {band::kUpperColour, band::kUpperStyle, band::kUpperWidth}),
        {Label(L"Lower")},
        Pen("PEN_DONLOW", {band::kMiddleColour, band::kMiddleStyle, band::kMiddleWidth}),
    });
}

std::vector<PageRow> KeltnerRows() {
    using namespace rows;
    PageRow multiple;
    multiple.control = band::kAtrMultiple;
    multiple.kind = Control::PositiveEdit;
    multiple.setting = "KLT_ATR_MULT";
    multiple.effects = effect::kInvalidate;
    multiple.fallback = kKeltnerMultipleFallback;
    multiple.joins = true;
    // The edit after "n" is the ATR period and the one after "x" the multiple, so the two sit
    // beside the radio caption that speaks of them.
    return Join({
        {Label(L"Period"), Period(band::kPeriod, "KLT_PERIOD", effect::kInvalidate, -1, nullptr, true),
         Label(L"Type"), Combo(band::kType, "KLT_TYPE", kBandTypeItems, effect::kInvalidate, nullptr, true), Line(),
         Label(L"Band Calculation:"),
         BandRadio(band::kOriginal, "KLT_WHICH", L"Original (\u00b1n day SMA of High-Low)", 0),
         BandRadio(band::kAtr, "KLT_WHICH", L"ATR (\u00b1 n day ATR * x ATR multiplier)", 1), Label(L"n"),
         Period(band::kAtrPeriod, "KLT_PERIOD_ATR", effect::kInvalidate, -1, nullptr, true), Label(L"x", true),
         multiple, Line(), Label(L"Upper")},
        Pen("PEN_KLT_UPPER", {band::kUpperColour, band::kUpperStyle, band::kUpperWidth}),
        {Label(L"Middle")},
        Pen("PEN_KLT_MIDDLE", {band::kMiddleColour, band::kMiddleStyle, band::kMiddleWidth}),
        {Label(L"Lower")},
        Pen("PEN_KLT_LOWER", {band::kLowerColour, band::kLowerStyle, band::kLowerWidth}),
    });
}

}  // namespace

const PageDef& BollingerPageDef() {
    static const std::vector<PageRow> rows = BollingerRows();
    // The hooks capture nothing: engine and chart arrive as arguments, so the shared definition
    // keeps no state of an open page. The other two definitions differ from this one in kind, rows
    // and field table.
    static const PageDef def{
        .kind = kBollingerKind,
        .system = -1,
        .rows = rows,
        .hooks = {.afterLoad = [](PageEngine& e, orva::chart::OrvaChart& c) { FillPeriodOffsets(e, c, kBollingerFields); },
                  .onChange = [](PageEngine& e, orva::chart::OrvaChart& c,
                                 const PageRow& r) { return HandlePeriodOffset(e, c, r, kBollingerFields); }}};
    return def;
}

const PageDef& DonchianPageDef() {
    static const std::vector<PageRow> rows = DonchianRows();
    static const PageDef def{
        .kind = kDonchianKind,
        .system = -1,
        .rows = rows,
        .hooks = {.afterLoad = [](PageEngine& e, orva::chart::OrvaChart& c) { FillPeriodOffsets(e, c, kDonchianFields); },
                  .onChange = [](PageEngine& e, orva::chart::OrvaChart& c,
                                 const PageRow& r) { return HandlePeriodOffset(e, c, r, kDonchianFields); }}};
    return def;
}

const PageDef& KeltnerPageDef() {
    static const std::vector<PageRow> rows = KeltnerRows();
    static const PageDef def{
        .kind = kKeltnerKind,
        .system = -1,
        .rows = rows,
        .hooks = {.afterLoad = [](PageEngine& e, orva::chart::OrvaChart& c) { FillPeriodOffsets(e, c, kKeltnerFields); },
                  .onChange = [](PageEngine& e, orva::chart::OrvaChart& c,
                                 const PageRow& r) { return HandlePeriodOffset(e, c, r, kKeltnerFields); }}};
    return def;
}

}  // namespace orva::prefs
