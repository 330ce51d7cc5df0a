#include "app/StatusTexts.h"

#include <exception>

#include "chart/OrvaChart.h"
#include "chart/StudyValueText.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDataRec.h"
#include "marketdata/VDataSetCOT.h"
#include "marketdata/VSymbolFutures.h"
#include "marketdata/VSymbolSpreads.h"
#include "platform/NumberText.h"

namespace orva::app {

namespace {

using orva::platform::FixedText;

constexpr StatusPane kPanes[] = {
    {status_pane::kDate, "WWWWWWWWWWWWWWWW"}, {status_pane::kOpen, "88888888808888"},
    {status_pane::kHigh, "88888888808888"},   {status_pane::kLow, "88888888808888"},
    {status_pane::kClose, "88888888808888"},  {status_pane::kStudy, "88888888808888"},
    {status_pane::kPrice, "88888888808888"},
};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

using orva::chart::FindStudyValueRule;
using Form = orva::chart::StudyValueForm;
std::string FormValue(Form form, double v) { return orva::chart::StudyValueFormText(form, v); }

// The option studies: the price (26) or the price less the theoretical price
// (15), a star when it is not a market quote, "BAD" for a strike the options
// data does not hold. Nothing at all without options data.
std::optional<std::string> OptionText(int study, const StudyReadings& r) {
    if (!r.hasOptions) return std::nullopt;
    if (!r.strikeFound) return std::string("BAD");
    const float price = static_cast<float>(r.optionPrice);
    const float value = study == 26 ? price : price - static_cast<float>(r.optionTheoretical);
    std::string text = FixedText(value, 2, 5);
    if (r.optionEstimated) text += '*';
    return text;
}

// The price columns of a spread chart: the bar's open and close hold the
// spread price and its money value, which is which by the legs' values per
// point. `same` is null when the chart has no spread symbol.
struct SpreadFields {
    bool closeIsPrice;  ///< the close holds the spread price
};
SpreadFields SpreadFieldsOf(const orva::chart::OrvaChart& chart) {
    const auto* spread = dynamic_cast<const orva::marketdata::VSymbolSpreads*>(chart.GetSymbol());
    return {spread != nullptr && spread->HasSamePointValue()};
}

}  // namespace

std::span<const StatusPane> StatusPanes() { return kPanes; }

StatusBarPick PickStatusBar(bool mouseOverChart, int barUnderMouse, int currentBar) {
    if (mouseOverChart && barUnderMouse < 0) return {0, true};
    if (mouseOverChart && barUnderMouse < currentBar) return {barUnderMouse, true};
    return {currentBar, false};
}

std::wstring FormatStudyValue(int study, const StudyReadings& r, bool valueOnly) {
    const orva::chart::StudyValueRule* row = FindStudyValueRule(study);
    if (row == nullptr || row->form == Form::None) return {};
    std::string label = row->label;
    std::string text;
    switch (study) {
        case 5: text = r.cotFigure ? orva::platform::IntegerText(*r.cotFigure) : std::string("Unavailable"); break;
        case 15:
        case 26: {
            const std::optional<std::string> option = OptionText(study, r);
            if (!option) return {};
            text = *option;
            break;
        }
        case 29: {
            // The status bar names what it shows; the value-only text is the
            // other figure (the current price bar shows both apart).
            const bool openInterest = r.statusVoi != valueOnly;
            label = openInterest ? "OI: " : "Vol: ";
            text = FixedText(openInterest ? r.openInterest : r.volume, 0, 4);
            break;
        }
        case 6: {
            const float v = static_cast<float>(r.value(r.showAsDx ? 6 : 49));
            text = FormValue(row->form, v * 100.0f);
            break;
        }
        case 11: text = FormValue(row->form, r.value(r.macdType != 0 ? 45 : 44)); break;
        case 17: {
            const double v = r.value(17);
            text = FormValue(row->form, r.invertWpr ? static_cast<double>(-static_cast<float>(v + 100.0)) : v);
            break;
        }
        default: {
            const double v = r.value(row->id);
            text = FormValue(row->form, row->single100 ? static_cast<double>(static_cast<float>(v) * 100.0f) : v);
            break;
        }
    }
    return Wide(valueOnly ? text : label + text);
}

StudyReadings ReadStudy(orva::chart::OrvaChart& chart, int bar) {
    StudyReadings r;
    r.value = [&chart, bar](int id) { return static_cast<double>(chart.GetIndicatorValue(id, bar)); };
    r.showAsDx = chart.prefsDMI.SHOW_AS_DX;
    r.macdType = chart.settings.MOD_MACD;
    r.invertWpr = chart.settings.CALC_WPR != 0;
    r.statusVoi = chart.prefsVOI.STATUS_VOI;
    r.volume = chart.GetVolume(bar);
    r.openInterest = chart.GetOpenInterest(bar);
    const int study = chart.CURRENT_INDICATOR;
    if (study == 5) {
        // The first report dated on or after the bar; its second figure
        // after the report date.
        if (const auto* symbol = dynamic_cast<const orva::marketdata::VSymbolFutures*>(chart.GetSymbol())) {
            const auto& rows = symbol->GetCotSet().Rows();
            const auto it = rows.lower_bound(chart.GetBarDate(bar));
            if (it != rows.end()) r.cotFigure = it->second.GetWord(2);
        }
    }
    if ((study == 15 || study == 26) && chart.optionsMonth) {
        r.hasOptions = true;
        try {
            orva::marketdata::VDataSetOptions& option = chart.optionsMonth->FindStrike(chart.optionStrike, chart.optionKind);
            const orva::marketdata::VDataRecOption* record = option.GetAt(bar);
            if (record != nullptr) {
                r.strikeFound = true;
                r.optionPrice = record->GetPrice();
                r.optionTheoretical = record->GetTheoreticalPrice();
                r.optionEstimated = record->IsEstimated();
            }
        } catch (const std::exception&) {
            // The chosen strike has no series, or none at this bar: the status says so.
            r.strikeFound = false;
        }
    }
    return r;
}

std::wstring FormatStudyValue(orva::chart::OrvaChart* chart, int bar, bool valueOnly) {
    if (chart == nullptr || bar < 0 || bar >= chart->GetBarCount()) return {};
    return FormatStudyValue(chart->CURRENT_INDICATOR, ReadStudy(*chart, bar), valueOnly);
}

StatusPaneTexts FormatStatusPanes(orva::chart::OrvaChart* chart, StatusBarPick pick) {
    StatusPaneTexts t;
    if (chart == nullptr || pick.bar < 0 || pick.bar >= chart->GetBarCount()) return t;
    const int bar = pick.bar;
    t.date = Wide(std::string(pick.fromCursor ? "Cursor:" : "Last:") + ' ' + chart->GetBarDate(bar).Format(3));
    if (chart->IsSpread()) {
        const bool closeIsPrice = SpreadFieldsOf(*chart).closeIsPrice;
        const float price = closeIsPrice ? chart->GetClose(bar) : chart->GetOpen(bar);
        const float money = closeIsPrice ? chart->GetOpen(bar) : chart->GetClose(bar);
        t.open = L"P: " + chart->FormatPrice(price);
        t.high = L"E: $" + Wide(FixedText(money, 2));
    } else {
        t.open = L"O: " + chart->FormatOpen(bar);
        t.high = L"H: " + chart->FormatHigh(bar);
        t.low = L"L: " + chart->FormatLow(bar);
        t.close = L"C: " + chart->FormatClose(bar);
    }
    t.study = FormatStudyValue(chart, bar, false);
    return t;
}

std::wstring FormatPricePane(const orva::chart::OrvaChart& chart, double price) {
    return L"P: " + chart.FormatPrice(price);
}

std::wstring StudyShortName(const orva::chart::OrvaChart& chart) {
    static constexpr const char* kNames[] = {
        "WAD", "ATR",  "BW",  "CCI", "CMF", "COT", "DX/ADX", "FSTO", "GTR", "HVOL", "KST",       "MACD",
        "MFI", "Momentum", "OBV", "OSV", "PPO", "% R", "% B", "Mkt Prob", "PVO", "ROC", "RSI", "Seas Rank",
        "SRSI", "SSTO", nullptr, "TRIX", "ULT", nullptr};
    const int study = chart.CURRENT_INDICATOR;
    if (study == 26) {
        std::wstring text = chart.FormatPrice(chart.optionStrike);
        text += L' ';
        text += static_cast<wchar_t>(static_cast<unsigned char>(chart.optionKind));
        return text;
    }
    if (study == 29) return chart.prefsVOI.STATUS_VOI ? L"Volume" : L"OI";
    if (study == 34) return L"RBN";
    if (study == 35) return L"QZ9";
    if (study >= 0 && study < static_cast<int>(std::size(kNames)) && kNames[study] != nullptr)
        return Wide(kNames[study]);
    return {};
}

PriceBarTexts FormatPriceBar(orva::chart::OrvaChart* chart, int cursorBar, float cursorPrice) {
    PriceBarTexts t;
    t.headers = {L"Open", L"High", L"Low", L"Close", L"Indicator"};
    if (chart == nullptr || chart->GetBarCount() == 0) return t;
    const bool spread = chart->IsSpread();
    if (spread) t.headers = {L"", L"", L"Equity", L"Spread", StudyShortName(*chart)};
    else t.headers[4] = StudyShortName(*chart);

    // A spread's "Spread" column shows the spread price and its "Equity"
    // column the money value; a spread chart without its symbol shows the
    // open and the close.
    const bool closeIsPrice = spread && SpreadFieldsOf(*chart).closeIsPrice;
    auto closeColumn = [&](int bar) {
        if (!spread) return chart->FormatClose(bar);
        return chart->FormatPrice(closeIsPrice ? chart->GetClose(bar) : chart->GetOpen(bar));
    };
    auto lowColumn = [&](int bar) {
        if (!spread) return chart->FormatLow(bar);
        const double money = closeIsPrice ? chart->GetOpen(bar) : chart->GetClose(bar);
        // Dollars: the price form of a spread in cents mode would divide them by 100.
        if (chart->IsGrainSymbol()) return Wide(FixedText(money, 2));
        return chart->FormatPrice(money);
    };
    auto fields = [&](std::array<std::wstring, 7>& row, int bar) {
        row[3] = spread ? std::wstring() : chart->FormatHigh(bar);
        row[2] = spread ? std::wstring() : chart->FormatOpen(bar);
        row[4] = lowColumn(bar);
        row[5] = closeColumn(bar);
        row[6] = FormatStudyValue(chart, bar, true);
    };

    const int last = chart->GetCurrentBar();
    if (last >= 0 && last < chart->GetBarCount()) {
        t.last[0] = closeColumn(last);
        t.last[1] = chart->GetBarDateText(last);
        fields(t.last, last);
    }
    const int cursor = cursorBar < 0 ? 0 : cursorBar;
    t.cursor[0] = chart->FormatPrice(cursorPrice);
    t.cursor[1] = chart->GetBarDateText(cursor);
    // A bar right of the replay position is not revealed.
    if (cursor <= last && cursor < chart->GetBarCount()) fields(t.cursor, cursor);
    return t;
}

}  // namespace orva::app
