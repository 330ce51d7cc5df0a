#pragma once
// The COT page's list: the Commitment of Traders reports of the current
// chart's commodity, newest first, with the commercials', large and small
// traders' long and short positions, the share of longs ("Bullish") and the
// open interest. The chart's "Use Options Data" choice picks the futures-only
// figures or those with options. The page keeps the rows until another chart
// gives it reports: a spread or long-term monthly chart, or a commodity
// without reports, leaves the rows of the previous commodity.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VDataSetCOT.h"
#include "panel/RowsText.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

struct CotColumn {
    std::wstring_view heading;
    int width;  ///< pixels at 96 dots per inch; every column is centred
};
inline constexpr std::size_t kCotColumnCount = 11;
const std::array<CotColumn, kCotColumnCount>& CotColumns();

/// 100 x long / (long + short) in double precision (0 / 0 when both are 0).
double BullishPercent(std::int32_t longs, std::int32_t shorts);
/// A "Bullish" cell: "%.0f%%", or "n/a" when the group holds no position.
std::wstring BullishText(std::int32_t longs, std::int32_t shorts);

/// The eleven cell texts of one report.
TextRow CotRowTexts(const marketdata::VDataRecCOT& report, bool withOptions);
/// Every report of the set, newest first.
std::vector<TextRow> CotRowsNewestFirst(const marketdata::VDataSetCOT& reports, bool withOptions);

/// The page's state: the book last given, the filled flag and the contract last shown.
class CotPane {
public:
    /// When the active book's current chart is of another contract than the
    /// one last shown, remembers it and takes the book (SetDocument).
    void Refresh(document::COrvaDoc* activeBook);
    /// Remembers the book and rebuilds the rows.
    void SetDocument(document::COrvaDoc* book);
    /// Rebuilds the rows from the book's current chart unless they are filled
    /// or the chart has no reports to give; true when the rows were rebuilt.
    bool FillTable();
    /// The panel passes a hint on while the page is shown.
    void ClearFilled() { filled_ = false; }
    bool IsFilled() const { return filled_; }
    const std::vector<TextRow>& Rows() const { return rows_; }

private:
    document::COrvaDoc* book_ = nullptr;
    bool filled_ = false;
    marketdata::ContractKey lastShown_;
    std::vector<TextRow> rows_;
};

}  // namespace orva::panel
