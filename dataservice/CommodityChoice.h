#pragma once
// What the Commodity Chooser shows and changes: every symbol of the database
// with whether its futures and its options are downloaded, and the download's
// estimated size from the service's data-size list ("vdb.siz"). OK writes
// the choice to the database's symbol lists.
#include <cstdint>
#include <string>
#include <vector>

namespace orva::marketdata {
class VSymbolDatabase;
}  // namespace orva::marketdata

namespace orva::dataservice {

struct CommodityRow {
    std::int32_t id = 0;
    std::string code;
    std::string name;
    std::string group;
    bool futures = false;
    bool options = false;
    bool offersOptions = false;     ///< the service lists an options file for the symbol
    std::int64_t futuresBytes = 0;  ///< futures and COT files on the service
    std::int64_t optionBytes = 0;
};

class CommodityChoice {
public:
    explicit CommodityChoice(orva::marketdata::VSymbolDatabase& database);

    const std::vector<CommodityRow>& Rows() const { return rows_; }
    /// Choosing options chooses the futures too; leaving the futures leaves the options.
    void SetFutures(std::size_t row, bool chosen);
    void SetOptions(std::size_t row, bool chosen);
    void ChooseAll(bool chosen);

    /// Bytes of the chosen files on the service.
    std::int64_t EstimatedBytes() const;
    bool HasDownloadEstimate() const { return EstimatedBytes() > 0; }
    /// "Estimated download: 1.4 MB" (or "Estimated download: unknown").
    std::string EstimateText() const;

    /// The line over the list: what to do, or, when the database holds no
    /// symbol at all, why the list is empty and what fills it.
    std::string IntroText() const;

    /// Stores the choice in the database and its "active.dbi"; false when the file could not be written.
    bool Apply();

private:
    orva::marketdata::VSymbolDatabase& database_;
    std::vector<CommodityRow> rows_;
};

}  // namespace orva::dataservice
