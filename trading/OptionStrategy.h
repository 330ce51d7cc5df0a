#pragma once
// The option strategy calculator without its window: the legs (option
// orders) of a strategy on one contract, their profit at expiration over 21
// prices around the last close, the texts of the calculator and its legs
// list, and the profit graph drawn on a drawing surface (window and printer
// alike). No option is priced here: only strike, premium, quantity, side and
// type of each leg count.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "marketdata/VDate.h"
#include "platform/DrawSurface.h"
#include "trading/FuturesOptionOrder.h"

namespace orva::trading {

/// The calculator's page on the help site.
inline constexpr const char* kOptionStrategyHelpPage = "node/1606";

/// The profit of one leg at expiration (in points) at the futures price `price`.
double LegProfitAtExpiration(const FuturesOptionOrder& leg, double price);

/// "%s, %.2d of %s , %d" of a date: English weekday, day, month and year.
std::wstring LongDateText(const orva::marketdata::VDate& date);

/// The legs list: "#", "Buy/Sell", "Qty", "Type", "Strike", "Price".
struct StrategyColumn {
    const wchar_t* heading;
    int width;  ///< pixels at 96 dots per inch; every column is centred
};
const std::array<StrategyColumn, 6>& StrategyColumns();
/// A cell of leg `row` (null leg: empty); in cents mode the strike and the
/// premium in dollars.
std::wstring StrategyLegCell(const FuturesOptionOrder* leg, int row, int column, bool centsMode = false);

/// The graph increment typed by the user: a decimal number, or 0.
float StrategyStepFromText(const std::wstring& text);

class OptionStrategyTable {
public:
    static constexpr int kRows = 21;
    static constexpr int kCloseRow = 10;
    struct Row {
        double price = 0;
        double points = 0;
        double dollars = 0;
    };

    void SetClose(double close) { close_ = close; }
    void SetPointValue(double pointValue) { pointValue_ = pointValue; }
    /// Prices held in cents and labelled in dollars.
    void SetCentsMode(bool centsMode) { centsMode_ = centsMode; }
    bool CentsMode() const { return centsMode_; }
    /// The 21 prices, `step` apart around the close (row 10), then the profits.
    void SetPriceStep(float step, const std::vector<const FuturesOptionOrder*>& legs);
    /// The profits of the legs at each price, and the scale.
    void Compute(const std::vector<const FuturesOptionOrder*>& legs);

    const std::array<Row, kRows>& Rows() const { return rows_; }
    /// The graph's label of the price of a row ("%4.2f"; dollars in cents mode).
    std::string PriceLabel(int row) const;
    bool HasLegs() const { return hasLegs_; }
    double MaxPrice() const { return maxPrice_; }
    double MaxPoints() const { return maxPoints_; }
    double MaxDollars() const { return maxDollars_; }

private:
    double close_ = 0;
    double pointValue_ = 0;
    bool centsMode_ = false;
    std::array<Row, kRows> rows_{};
    bool hasLegs_ = false;
    double maxPrice_ = 0, maxPoints_ = 0, maxDollars_ = 0;
};

/// The profit graph in `area`: white with a sunken edge; with legs the axes,
/// seven dollar levels from +D to -D (red below 0), 20 price columns and the
/// blue profit line (row 20 sets the scale but is not plotted).
void DrawStrategyGraph(orva::platform::DrawSurface& surface, const orva::platform::Rect& area,
                       const OptionStrategyTable& table);

/// The vertical position of a dollar value `v` in a plot from `top` to `bottom` with the largest value `d`.
int StrategyGraphY(double v, double d, int top, int bottom);

/// The calculator's state: its legs (owned) and its table, with the texts
/// of its header. The window lists the legs and draws the table.
class OptionStrategyCalc {
public:
    struct ChartFacts {
        std::wstring contractText;
        orva::marketdata::VDate barDate;
        orva::marketdata::VDate expiration;
        double close = 0;
        double pointValue = 0;
        bool centsMode = false;  ///< prices held in cents, shown in dollars (the symbol's cents mode)
    };
    explicit OptionStrategyCalc(ChartFacts facts);

    /// "Profitability of Option Strategy at Expiration (%d days)".
    std::wstring TitleText() const;
    /// The current bar's date, its close ("%4.2f"; dollars in cents mode) and the contract.
    std::wstring DateText() const { return LongDateText(facts_.barDate); }
    std::wstring CloseText() const;
    const std::wstring& ContractText() const { return facts_.contractText; }

    /// Takes the chain the account hands back (listed in its order).
    void TakeChain(std::vector<std::unique_ptr<FuturesOptionOrder>>& chain);
    /// "Place Order(s)": the chain, the last row first; the rows are emptied.
    std::vector<std::unique_ptr<FuturesOptionOrder>> PlaceChain();
    /// "Cancel": every leg deleted.
    void Cancel();

    void AddLeg(std::unique_ptr<FuturesOptionOrder> leg);
    /// The leg of a row replaced (the old one deleted); false outside the rows.
    bool ReplaceLeg(int row, std::unique_ptr<FuturesOptionOrder> leg);
    /// Every row of the list removed with its leg.
    void DeleteLegs(std::vector<int> rows);
    int LegCount() const { return static_cast<int>(legs_.size()); }
    const FuturesOptionOrder* Leg(int row) const;
    std::wstring Cell(int row, int column) const { return StrategyLegCell(Leg(row), row, column, facts_.centsMode); }

    void SetPriceStep(float step);
    float PriceStep() const { return step_; }
    /// The graph increment as its field shows it: "%4.2f" of the step, in
    /// cents mode in dollars as every price of the calculator ("0.0500" for
    /// a step of 5 cents), so that the increment typed is what the graph's
    /// price labels step by.
    std::wstring StepText() const;
    /// The graph increment the user typed (StrategyStepFromText; dollars in cents mode).
    void SetPriceStepText(const std::wstring& text);
    const OptionStrategyTable& Table() const { return table_; }

private:
    std::vector<const FuturesOptionOrder*> LegPointers() const;
    ChartFacts facts_;
    std::vector<std::unique_ptr<FuturesOptionOrder>> legs_;
    float step_ = 5.0f;
    OptionStrategyTable table_;
};

/// "Print Graph...": how the legs table and the graph share the printed
/// pages. The table's six columns are as wide as sample texts in an 8-point
/// Arial; the first page holds the title line, the graph (right of the table,
/// down to half the page), the header row and the first legs; the rows go on
/// from the top of the next pages.
struct StrategyPrintLayout {
    std::array<int, 6> columnWidths{};
    int tableWidth = 0;
    int lineHeight = 0;   ///< the font's text height plus 2
    std::vector<int> pageFirstRows;  ///< the first leg row of each page
    int PageCount() const { return static_cast<int>(pageFirstRows.size()); }
};
StrategyPrintLayout LayoutStrategyPrint(orva::platform::DrawSurface& surface, const orva::platform::Rect& page,
                                        int legCount);
/// Draws one printed page (0 is the first) of the calculator's legs and graph.
void DrawStrategyPrintPage(orva::platform::DrawSurface& surface, const orva::platform::Rect& page,
                           const OptionStrategyCalc& calc, const StrategyPrintLayout& layout, int pageIndex);

}  // namespace orva::trading
