// Study switches, chart-type limits, chart order and the option strike.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "chart/ChartHooks.h"
#include "chart/ChartStudyTable.h"
#include "chart/OrvaChart.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Utf8.h"

namespace orva::chart {

namespace {
// Highest study number that the walk in NextShownStudy tries. A study numbered above it could be
// switched on and still never be reached from there.
constexpr int kLastStudy = 39;
}

// A number without a row in the panel table answers false instead of failing, which lets
// NextShownStudy try each number in turn and pass over the gaps.
bool OrvaChart::IsStudyShown(int study) const {
    const ChartStudy* row = ChartStudyTable::FindPanel(study);
    return row != nullptr && ChartStudyTable::IsShown(*this, *row);
}

void OrvaChart::SetStudyShown(int study, bool shown) {
    if (const ChartStudy* row = ChartStudyTable::FindPanel(study)) ChartStudyTable::SetShown(*this, *row, shown);
}

bool OrvaChart::IsOverlayShown(int overlay) const {
    const ChartStudy* row = ChartStudyTable::FindOverlay(overlay);
    return row != nullptr && ChartStudyTable::IsShown(*this, *row);
}

void OrvaChart::SetOverlayShown(int overlay, bool shown) {
    if (const ChartStudy* row = ChartStudyTable::FindOverlay(overlay)) ChartStudyTable::SetShown(*this, *row, shown);
}

// Looks upwards from the study after the given one and then wraps to 0. The given study itself is
// not a candidate: with 3, 22 and 35 shown, 22 gives 35 and 35 gives 3, while with 22 alone shown
// 22 gives -1.
int OrvaChart::NextShownStudy(int study) const {
    // Past the last study the first loop has nothing to look at (and the step cannot overflow).
    for (int n = study < 0 ? 0 : std::min(study, kLastStudy) + 1; n <= kLastStudy; ++n)
        if (IsStudyShown(n)) return n;
    for (int n = 0; n < study && n <= kLastStudy; ++n)
        if (IsStudyShown(n)) return n;
    return -1;
}

// Differs from NextShownStudy in that the given study is the first candidate: for 5 the search is
// asked to go on from 4, so a shown 5 is returned unchanged.
int OrvaChart::ShownStudyFrom(int study) const {
    // Below 0 the search starts at the first study; the step back cannot overflow.
    return NextShownStudy(std::max(study, 0) - 1);
}

// Only ever switches studies off, so giving the chart back its former type does not bring them
// back. The flags have to be cleared before the current study is chosen, because that choice reads
// them.
int OrvaChart::ApplyChartTypeLimits() {
    ChartSettings& s = settings;
    auto clearRecord = [this](std::string_view tag) {
        if (bool* flag = RecordShowFlag(tag)) *flag = false;
    };
    if (TYPE == chart_type::kSpread) {
        clearRecord("SHOW_VOI");
        clearRecord("SHOW_VOLBP");
        s.SHOW_WAD = s.SHOW_MPROB = s.SHOW_STRK = s.SHOW_OSV = s.SHOW_SEAS = s.SHOW_COT = 0;
        s.SHOW_CMF = s.SHOW_OBV = s.SHOW_PVO = 0;
    }
    // The range tests rely on the numeric order of the chart_type constants. A new constant placed
    // between these bounds would take on the limits as well.
    if (TYPE >= chart_type::kLongTermDaily && TYPE <= chart_type::kLongTermMonthly) {
        s.SHOW_MPROB = s.SHOW_STRK = s.SHOW_OSV = s.SHOW_SEAS = 0;
    }
    // This range reaches up to kSpread, so a spread chart passes through here in addition to its
    // own block above.
    if (TYPE >= chart_type::kLongTermDaily && TYPE <= chart_type::kSpread) {
        s.SHOW_QZ9 = 0;
        clearRecord("SHOW_DAILY");
        clearRecord("SHOW_WEKLY");
        clearRecord("SHOW_MTHLY");
    }
    orva::indicators::GrowTo(signalFlags, static_cast<std::size_t>(GetBarCount()));
    CURRENT_INDICATOR = ShownStudyFrom(CURRENT_INDICATOR);
    return CURRENT_INDICATOR;
}

bool OrvaChart::IsLongTermChart() const {
    return TYPE == chart_type::kLongTermDaily || TYPE == chart_type::kLongTermWeekly ||
           TYPE == chart_type::kLongTermMonthly;
}

// Orders by symbol code, then year, month and chart type. 0 is also the answer when either side
// has no futures month, so it does not prove that two charts are the same.
int OrvaChart::CompareTo(const OrvaChart* other) const {
    if (other == nullptr || !futuresMonth || !other->futuresMonth) return 0;
    const orva::marketdata::VSymbol* a = futuresMonth->GetSymbol();
    const orva::marketdata::VSymbol* b = other->futuresMonth->GetSymbol();
    if (a && b) {
        // The chart list sorts symbols by their code text.
        const int c = a->GetCodeText().compare(b->GetCodeText());
        if (c != 0) return c < 0 ? -1 : 1;
    }
    const int ya = static_cast<std::int16_t>(futuresMonth->GetYear());
    const int yb = static_cast<std::int16_t>(other->futuresMonth->GetYear());
    if (ya != yb) return ya < yb ? -1 : 1;
    // Compared as unsigned values, so that a code above 127 sorts after the letters even where
    // plain char is signed.
    const auto ma = static_cast<unsigned char>(futuresMonth->GetMonthCode());
    const auto mb = static_cast<unsigned char>(other->futuresMonth->GetMonthCode());
    if (ma != mb) return ma < mb ? -1 : 1;
    // A spread chart ranks equal to a chart of another type on the same symbol and month; the type
    // decides only between two charts that are not spreads.
    if (TYPE == chart_type::kSpread || other->TYPE == chart_type::kSpread) return 0;
    if (TYPE == other->TYPE) return 0;
    return TYPE < other->TYPE ? -1 : 1;
}

// ---- Options ------------------------------------------------------------------

float OrvaChart::GetOptionPremium(int index, float strike, char letter, bool& estimated) const {
    // The early return leaves estimated untouched, so the caller has to give it a value
    // beforehand. The kind 'E' that the strike searches below use is not accepted here.
    if (index < 0 || (letter != 'C' && letter != 'P') || !optionsMonth) return -1.0f;
    try {
        orva::marketdata::VDataSetOptions& option = optionsMonth->FindNextStrike(strike, letter);
        // A bar's premium is the record that values the option on the bar's
        // date, as the account values it (after the expiration a quote, else
        // the intrinsic value).
        const int at = index < GetBarCount() ? option.ValuationPosition(GetBarDate(index)) : index;
        const orva::marketdata::VDataRecOption* record = option.GetAt(at);
        estimated = record->IsEstimated();
        return record->GetPrice();
    } catch (const std::exception&) {
        // A bar before the strike's first quote, or a strike the chain lacks:
        // -1 is the panels' mark of no value, asked for bar by bar.
        return -1.0f;
    }
}

float OrvaChart::GetOptionPremiumValue(int index, float strike, char letter, bool& estimated) const {
    return GetOptionPremium(index, strike, letter, estimated) * GetPointValue();
}

float OrvaChart::GetOptionDelta(float strike, bool call, bool& estimated) const {
    // Set first so that the early return and the exception path both report their 0 as estimated;
    // only a record that was found replaces it.
    estimated = true;
    if (CURRENT_DATE < 0 || !optionsMonth) return 0.0f;
    try {
        orva::marketdata::VDataSetOptions& option = optionsMonth->FindStrike(strike, call ? 'C' : 'P');
        const orva::marketdata::VDataRecOption* record = option.GetAt(CURRENT_DATE);
        estimated = record->IsEstimated();
        return record->GetDelta();
    } catch (const std::exception&) {
        // No quote of the strike at the current bar: no delta (estimated).
        return 0.0f;
    }
}

// The strike is assigned only when the search succeeds; on false the caller's variable keeps its
// old value.
bool OrvaChart::FindNextStrike(float price, float& strike) const {
    if (!optionsMonth || optionsMonth->GetStrikeCount() <= 0) return false;
    try {
        strike = optionsMonth->FindNextStrike(price, 'E').GetOptionKey().strike;
        return true;
    } catch (const std::exception&) {
        return false;  // no strike at or above the price: the answer asked for
    }
}

std::uint32_t OrvaChart::GetBackgroundColor() const { return settings.COLOR_CHART_BKG; }

// Decided by the symbol's cents mode, not by its group name.
bool OrvaChart::IsGrainSymbol() const {
    const orva::marketdata::VSymbol* symbol = GetSymbol();
    return symbol != nullptr && symbol->IsCentsMode();
}

tools::CashLineLook OrvaChart::GetCashLineLook() const {
    tools::CashLineLook look;
    look.pen = settings.PEN_SPOT_LINE;
    look.font = settings.HUD_FONT;
    look.textColor = settings.COLOR_ONSCREEN_TEXT;
    return look;
}

// A chart without strikes loses the study switch itself, and later strikes do not set it again
// from here.
void OrvaChart::PrepareOSV() {
    if (optionsMonth && optionsMonth->GetStrikeCount() > 0)
        InitOptionStrike();
    else
        settings.SHOW_OSV = 0;
}

void OrvaChart::PrepareSTRK() {
    if (optionsMonth && optionsMonth->GetStrikeCount() > 0)
        InitOptionStrike();
    else
        settings.SHOW_STRK = 0;
}

// Chooses a strike once. A strike above 0 is kept, so the second of PrepareOSV and PrepareSTRK
// finds the first one's choice and changes nothing.
void OrvaChart::InitOptionStrike() {
    if (optionStrike > 0 || !optionsMonth || GetBarCount() == 0) return;
    try {
        // The check for zero bars above keeps the upper bound from falling below 0, which
        // std::clamp does not allow. With 10 bars a CURRENT_DATE of 12 becomes 9.
        const int bar = std::clamp(CURRENT_DATE, 0, GetBarCount() - 1);
        orva::marketdata::VDataSetOptions& option = optionsMonth->FindNextStrike(GetClose(bar), 'E');
        optionStrike = option.GetOptionKey().strike;
        optionKind = option.GetOptionKey().type;
    } catch (const std::exception&) {
        return;  // no strike near the close: the chart shows none
    }
    ChartHooks* hooks = GetChartHooks();
    if (hooks != nullptr && optionStrike > 0) {
        std::wstring text = FormatPrice(optionStrike);
        text += L' ';
        text += static_cast<wchar_t>(static_cast<unsigned char>(optionKind));
        hooks->SelectStrikeItem(text);
    }
}

void OrvaChart::SetPriceDisplayMode(int mode) {
    orva::marketdata::VSymbol* symbol = GetSymbol();
    if (!futuresMonth || symbol == nullptr) return;
    // The style is stored on the symbol, not on the chart. Mode 1 picks style 2 for ticks finer
    // than 1/32, such as 1/64, and style 1 from exactly 1/32 upwards; modes other than 0 and 1
    // change nothing.
    if (mode == 0)
        symbol->SetPriceStyle(0);
    else if (mode == 1)
        symbol->SetPriceStyle(symbol->GetTickSize() < 0.03125f ? 2 : 1);
}

std::wstring OrvaChart::GetContractText() const {
    if (!futuresMonth) return L"No Chart Open";
    try {
        return orva::platform::Utf8ToWide(futuresMonth->GetDescription(1));
    } catch (const std::exception& e) {
        LogFailure("the contract's name could not be made", e);
        return std::wstring();
    }
}

void OrvaChart::MarkBullishPattern(orva::indicators::SignalFlagsRef flags) {
    using namespace orva::indicators;
    if (settings.PAT_FILTER_REVERSE)
        flags.SetSell(signal_bit::kCandlePattern, kOverlaySignalLine, kOverlaySignalKind);
    else
        flags.SetBuy(signal_bit::kCandlePattern, kOverlaySignalLine, kOverlaySignalKind);
    // Remembers the pattern itself, not the signal written: with the reverse filter on, a bullish
    // pattern stores a sell and this is still true.
    lastPatternBullish = true;
}

void OrvaChart::MarkBearishPattern(orva::indicators::SignalFlagsRef flags) {
    using namespace orva::indicators;
    if (settings.PAT_FILTER_REVERSE)
        flags.SetBuy(signal_bit::kCandlePattern, kOverlaySignalLine, kOverlaySignalKind);
    else
        flags.SetSell(signal_bit::kCandlePattern, kOverlaySignalLine, kOverlaySignalKind);
    lastPatternBullish = false;
}

}  // namespace orva::chart
