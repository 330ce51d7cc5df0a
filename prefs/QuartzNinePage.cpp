#include "prefs/QuartzNinePage.h"

#include <optional>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "marketdata/SymbolDirectory.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Error.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

constexpr std::wstring_view kQuartzCaptions[kQuartzNineRows] = {L"QZ9 1", L"QZ9 2", L"QZ9 3", L"QZ9 4",
                                                                 L"QZ9 5", L"QZ9 6", L"QZ9 7"};
constexpr std::wstring_view kQuartzMissing = L"Doesn't exist";

/// Names one row and enables or disables its four controls.
void QuartzNameRow(PageEngine& engine, int row, const std::optional<std::wstring>& name) {
    const std::size_t i = static_cast<std::size_t>(row);
    engine.MutableState(quartz::kShow[i]).text = name ? *name : std::wstring(kQuartzMissing);
    for (int control : {quartz::kShow[i], quartz::kColour[i], quartz::kStyle[i], quartz::kWidth[i]})
        engine.MutableState(control).enabled = name.has_value();
}

/// The rows are named after the chart's symbol's contract months. A failure
/// while reading them (an id the symbol list does not hold, a damaged file)
/// stops the naming without a message: the rows named so far keep their new
/// names, the others what they showed.
void QuartzAfterLoad(PageEngine& engine, orva::chart::OrvaChart& chart) {
    const orva::marketdata::ContractKey key = chart.GetContractKey();
    int row = 0;
    try {
        orva::marketdata::SymbolDirectory* directory = orva::marketdata::GetSymbolDirectory();
        ORVA_REQUIRE(directory != nullptr, "no symbol list");
        auto* symbol = dynamic_cast<orva::marketdata::VSymbolFutures*>(directory->GetSymbol(key.GetSymbolId()));
        ORVA_REQUIRE(symbol != nullptr, "the chart's symbol has no futures contract months");
        bool found = false;
        for (auto it = symbol->ContractsBegin(); it != symbol->ContractsEnd() && row < kQuartzNineRows; ++it) {
            // From the chart's own month on, one month per row.
            if (!found && !(orva::marketdata::ContractKey(key.GetSymbolId(), it->second->GetName()) == key)) continue;
            found = true;
            QuartzNameRow(engine, row++, orva::platform::Utf8ToWide(it->second->GetDescription(2)));
        }
        for (; row < kQuartzNineRows; ++row) QuartzNameRow(engine, row, std::nullopt);
    } catch (const std::exception& e) {
        // The rows named so far keep their names; the rest stay as they were.
        orva::platform::LogOnceLine() << "Quartz Nine page: the contract months of " << key.BuildTextA()
                                      << " could not be named: " << e.what();
    }
}

}  // namespace

const PageDef& QuartzNinePageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        std::vector<PageRow> r;
        for (std::size_t i = 0; i < kQuartzNineRows; ++i) {
            PageRow show = Check(quartz::kShow[i], "QZ9_SHOW", kQuartzCaptions[i]);
            show.element = static_cast<int>(i);
            r.push_back(show);
            for (PageRow pen : Pen("QZ9_PEN", {quartz::kColour[i], quartz::kStyle[i], quartz::kWidth[i]})) {
                pen.element = static_cast<int>(i);
                r.push_back(pen);
            }
        }
        r.push_back(Check(quartz::kDifference, "QZ9_MODE", L"Chart as Difference"));
        r.push_back(Check(quartz::kInvert, "QZ9_INVERT", L"Invert Formula"));
        return r;
    }();
    static const PageDef def{.kind = kQuartzNineKind, .system = -1, .rows = rows, .hooks = {.afterLoad = QuartzAfterLoad}};
    return def;
}

}  // namespace orva::prefs
