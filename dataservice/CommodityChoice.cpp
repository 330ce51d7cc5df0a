/*
 * Holds the choice of markets to download as rows, one for each symbol in the database. The
 * constructor takes a snapshot of names, current choices and file sizes; the setters change only
 * the rows, and the estimate is summed from them afresh at each call. Nothing reaches the database
 * until Apply.
 */
#include "dataservice/CommodityChoice.h"

#include <cstdio>
#include <set>

#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"

namespace orva::dataservice {

CommodityChoice::CommodityChoice(orva::marketdata::VSymbolDatabase& database) : database_(database) {
    const auto sizes = database_.LoadSizes();
    const auto [begin, end] = database_.GetIdRange();
    for (auto it = begin; it != end; ++it) {
        const auto& symbol = *it->second;
        CommodityRow row;
        row.id = it->first;
        row.code = symbol.GetCode();
        row.name = symbol.GetName();
        row.group = symbol.GetGroup();
        row.futures = database_.IsActive(row.id);
        row.options = database_.GetSelectedSet().count(row.id) != 0;
        // A symbol missing from the size list keeps 0 bytes, so it adds nothing to the estimate
        // and counts as offering no options.
        if (const auto size = sizes.find(row.id); size != sizes.end()) {
            row.futuresBytes = size->second.first;
            row.optionBytes = size->second.second;
        }
        row.offersOptions = row.optionBytes > 0;
        rows_.push_back(std::move(row));
    }
}

// Keeps the rule that options are never chosen without futures. A row past the end is ignored.
void CommodityChoice::SetFutures(std::size_t row, bool chosen) {
    if (row >= rows_.size()) return;
    rows_[row].futures = chosen;
    if (!chosen) rows_[row].options = false;
}

// The other half of that rule: choosing options switches the futures on, while dropping them
// leaves the futures alone.
void CommodityChoice::SetOptions(std::size_t row, bool chosen) {
    if (row >= rows_.size()) return;
    rows_[row].options = chosen;
    if (chosen) rows_[row].futures = true;
}

void CommodityChoice::ChooseAll(bool chosen) {
    for (auto& row : rows_) {
        row.futures = chosen;
        // Options are switched on only where the size list has an options file.
        row.options = chosen && row.offersOptions;
    }
}

std::int64_t CommodityChoice::EstimatedBytes() const {
    std::int64_t bytes = 0;
    for (const auto& row : rows_) {
        if (row.futures) bytes += row.futuresBytes;
        if (row.options) bytes += row.optionBytes;
    }
    return bytes;
}

std::string CommodityChoice::IntroText() const {
    if (!rows_.empty()) return "Choose the commodities to download, and those whose options too.";
    std::string text = "No commodities to choose from: the symbol database";
    if (!database_.GetRootPath().empty()) text += " " + database_.GetRootPath();
    return text +
           " holds no market yet.\nFile > Download Data first fetches the list of the markets your data "
           "service offers; they are listed here then.";
}

std::string CommodityChoice::EstimateText() const {
    const std::int64_t bytes = EstimatedBytes();
    // A sum of 0 means no chosen row has a known size, or no row is chosen.
    if (bytes <= 0) return "Estimated download: unknown";
    char text[64];
    // Below 1048576 bytes the text is in KB, from there on in MB: 1572864 bytes give "1.5 MB".
    if (bytes < 1024 * 1024)
        std::snprintf(text, sizeof text, "Estimated download: %.0f KB", static_cast<double>(bytes) / 1024.0 + 0.5);
    else
        std::snprintf(text, sizeof text, "Estimated download: %.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Replaces both of the database's sets with the rows' choices, so an id left out here is no longer
// chosen, then saves the lists.
bool CommodityChoice::Apply() {
    std::set<std::int32_t> futures, options;
    for (const auto& row : rows_) {
        if (row.futures) futures.insert(row.id);
        if (row.options) options.insert(row.id);
    }
    database_.SetActiveSet(futures);
    database_.SetSelectedSet(options);  // with the options of each symbol's family
    return database_.SaveSymbolLists();
}

}  // namespace orva::dataservice
