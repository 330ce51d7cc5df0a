/*
 * Holds the legs of an option strategy and shows what they would earn at expiration, as a list, a
 * graph and printed pages. Changes to the legs or the price step go through OptionStrategyCalc,
 * which owns the legs and has the table recomputed from plain pointers to them. The table sums the
 * legs' profit at each price and keeps the largest values, from which the graph takes its scale.
 * Printing runs in two steps: the layout measures the columns and splits the rows over pages, then
 * each page is drawn from that layout.
 */
#include "trading/OptionStrategy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "marketdata/PriceText.h"
#include "platform/Cents.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"

namespace orva::trading {

namespace {

// Sunday comes first, so LongDateText shifts its Saturday-based day to this index: Saturday 0
// gives 6, Sunday 1 gives 0.
constexpr std::array<const wchar_t*, 7> kStrategyWeekdays = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                                             L"Thursday", L"Friday", L"Saturday"};
constexpr std::array<const wchar_t*, 12> kStrategyMonths = {L"January", L"February", L"March",     L"April",
                                                            L"May",     L"June",     L"July",      L"August",
                                                            L"September", L"October", L"November", L"December"};

// The order must match the column numbers that StrategyLegCell switches on.
constexpr std::array<StrategyColumn, 6> kStrategyColumns = {{
    {L"#", 20},
    {L"Buy/Sell", 60},
    {L"Qty", 35},
    {L"Type", 40},
    {L"Strike", 60},
    {L"Price", 50},
}};

/// "%4.2f" of a price, in dollars in cents mode.
std::string StrategyPrice(double value, bool centsMode) {
    return orva::marketdata::DecimalPriceText(value, 2, centsMode, 4);
}

/// "$%4.2f" as the graph writes its dollar labels.
std::string StrategyDollarLabel(double value) { return "$" + platform::CentsText(value, 4); }

constexpr platform::Color kStrategyBlack = platform::MakeColor(0, 0, 0);
constexpr platform::Color kStrategyWhite = platform::MakeColor(255, 255, 255);
constexpr platform::Color kStrategyGrid = platform::MakeColor(220, 220, 220);
constexpr platform::Color kStrategyLoss = platform::MakeColor(255, 0, 0);
constexpr platform::Color kStrategyLine = platform::MakeColor(0, 0, 255);

/// An 8-point Arial (font heights are tenths of a point; the surface sizes
/// them for its own pixels per inch, the printer's when printing).
platform::LogFont StrategyArial(int weight, bool rotated) {
    platform::LogFont font;
    font.height = 80;
    font.weight = weight;
    // Both angles are in tenths of a degree: 900 turns the text by 90 degrees, so that it reads
    // upwards.
    if (rotated) {
        font.escapement = 900;
        font.orientation = 900;
        font.quality = 2;  // proof quality
    }
    font.SetFaceName(L"Arial");
    return font;
}

}  // namespace

// The quantity is signed by side, so a sold leg mirrors a bought one. Two bought calls with strike
// 100 and premium 3 give (10 - 3) * 2 = 14 points at 110 and -6 at 95; sold, they give -14 and 6.
// At a price equal to the strike the option counts as worthless and just the premium remains.
double LegProfitAtExpiration(const FuturesOptionOrder& leg, double p) {
    const double h = leg.IsSold() ? -double(leg.GetQuantity()) : double(leg.GetQuantity());
    const double strike = leg.GetStrike();
    const double premium = leg.GetPremium();
    if (leg.IsCall()) return strike < p ? ((p - strike) - premium) * h : -premium * h;
    return p < strike ? ((strike - p) - premium) * h : -premium * h;
}

std::wstring LongDateText(const orva::marketdata::VDate& date) {
    if (date.IsUnset()) return {};
    int y = 0, m = 0, d = 0;
    date.GetYmd(y, m, d);
    // The day of the week counts from Saturday (0).
    const int weekday = (date.GetDayOfWeek() + 6) % 7;
    // A month outside 1 to 12 gives an empty name instead of an index outside the table.
    const std::wstring month = m >= 1 && m <= 12 ? kStrategyMonths[std::size_t(m - 1)] : L"";
    return std::wstring(kStrategyWeekdays[std::size_t(weekday)]) + L", " +
           platform::Utf8ToWide(platform::IntegerText(d, 2)) + L" of " + month + L" , " + std::to_wstring(y);
}

const std::array<StrategyColumn, 6>& StrategyColumns() { return kStrategyColumns; }

std::wstring StrategyLegCell(const FuturesOptionOrder* leg, int row, int column, bool centsMode) {
    if (!leg) return {};
    switch (column) {
    case 0: return std::to_wstring(row + 1);
    case 1: return leg->IsBuy() ? L"Buy" : L"Sell";
    case 2: return std::to_wstring(leg->GetQuantity());
    case 3: return leg->IsCall() ? L"Call" : L"Put";
    case 4: return platform::Utf8ToWide(StrategyPrice(leg->GetStrike(), centsMode));
    case 5: return platform::Utf8ToWide(StrategyPrice(leg->GetPremium(), centsMode));
    default: return {};
    }
}

// Blanks and tabs are skipped by hand because from_chars accepts no leading white space. It reads
// a decimal point whatever the locale and stops at the first character that does not fit, so "
// 2.5x" gives 2.5.
float StrategyStepFromText(const std::wstring& text) {
    const std::string utf8 = platform::WideToUtf8(text);
    std::size_t start = 0;
    while (start < utf8.size() && (utf8[start] == ' ' || utf8[start] == '\t')) ++start;
    float value = 0;
    const auto [end, error] = std::from_chars(utf8.data() + start, utf8.data() + utf8.size(), value);
    // from_chars also reads "inf" and "nan", which would spoil every price in the table. Zero and
    // negative numbers pass.
    if (error != std::errc() || !std::isfinite(value)) return 0.0f;
    return value;
}

// Needs the close and the point value set beforehand, as their setters recompute nothing. A close
// of 100 and a step of 5 give prices from 50 in row 0 to 150 in row 20.
void OptionStrategyTable::SetPriceStep(float step, const std::vector<const FuturesOptionOrder*>& legs) {
    for (int i = 0; i < kRows; ++i) {
        // The offsets are single precision, the sums double.
        const float offset = float(i - kCloseRow) * step;
        rows_[std::size_t(i)].price = close_ + double(offset);
    }
    rows_[kCloseRow].price = close_;
    Compute(legs);
}

// Uses the prices already in the rows and rebuilds everything else from zero, so it can be called
// after any change of legs. The pointers must not be null and are not kept after the call. Without
// legs the profits are 0 while the price scale is still worked out.
void OptionStrategyTable::Compute(const std::vector<const FuturesOptionOrder*>& legs) {
    hasLegs_ = !legs.empty();
    maxPrice_ = maxPoints_ = maxDollars_ = 0;
    for (Row& row : rows_) {
        row.points = 0;
        if (hasLegs_)
            for (const FuturesOptionOrder* leg : legs) row.points += LegProfitAtExpiration(*leg, row.price);
        row.dollars = row.points * pointValue_;
        maxPrice_ = std::max(maxPrice_, std::fabs(row.price));
        if (std::fabs(row.points) > maxPoints_) maxPoints_ = std::fabs(row.points);
    }
    // Dollars are points times one factor, so the largest points also give the largest dollars: 14
    // points at 50 a point make 700.
    maxDollars_ = maxPoints_ * pointValue_;
}

std::string OptionStrategyTable::PriceLabel(int row) const {
    return row >= 0 && row < kRows ? StrategyPrice(rows_[std::size_t(row)].price, centsMode_) : std::string();
}

// Zero lies in the middle, and positive values go up, towards smaller y. With top 10, bottom 210
// and d 700, a value of 350 gives 100 * 350 / 700 = 50 pixels from the middle at 110, so y is 60,
// and -350 gives 160. When d is 0 the middle is returned, which avoids a division by zero.
int StrategyGraphY(double v, double d, int top, int bottom) {
    const int m = (bottom - top) / 2;
    if (d == 0) return top + m;
    const int offset = static_cast<int>(m * std::fabs(v) / d);
    return v > 0 ? top + m - offset : top + m + offset;
}

void DrawStrategyGraph(platform::DrawSurface& s, const platform::Rect& r, const OptionStrategyTable& table) {
    s.Save();
    s.SelectFont(StrategyArial(400, false));
    const int wl = s.TextExtent(StrategyDollarLabel(-table.MaxPrice()) + "8").cx;
    const int wb = s.TextExtent(StrategyDollarLabel(-table.MaxDollars()) + "8").cx;
    const int left = r.left + wl + 31, top = r.top + 10, right = r.right - 10, bottom = r.bottom - wb - 31;

    s.FillRect(r, kStrategyWhite);
    // A sunken edge: dark above and left, light below and right.
    s.SelectPen(platform::Pen::Solid(platform::MakeColor(160, 160, 160)));
    s.MoveTo(r.left, r.bottom - 1);
    s.LineTo(r.left, r.top);
    s.LineTo(r.right - 1, r.top);
    s.SelectPen(platform::Pen::Solid(platform::MakeColor(105, 105, 105)));
    s.MoveTo(r.left + 1, r.bottom - 2);
    s.LineTo(r.left + 1, r.top + 1);
    s.LineTo(r.right - 2, r.top + 1);
    s.SelectPen(platform::Pen::Solid(platform::MakeColor(227, 227, 227)));
    s.MoveTo(r.left, r.bottom - 1);
    s.LineTo(r.right - 1, r.bottom - 1);
    s.LineTo(r.right - 1, r.top - 1);
    // Without legs just the background and the edge are drawn; the early return needs its own
    // Restore to match the Save.
    if (!table.HasLegs()) {
        s.Restore();
        return;
    }
    s.SetBackgroundMode(platform::BackgroundMode::Transparent);
    s.SelectPen(platform::Pen::Solid(kStrategyBlack));
    s.MoveTo(left - 5, top);
    s.LineTo(left - 5, bottom);
    s.LineTo(right, bottom);

    const double d = table.MaxDollars();
    // Levels lie a third of d apart: 600 gives 600, 400, 200, 0, -200, -400 and -600.
    for (int k = 0; k <= 6; ++k) {
        const double v = d - (d / 3) * k;
        const int y = StrategyGraphY(v, d, top, bottom);
        const std::string label = StrategyDollarLabel(v);
        s.SetTextColor(v < 0 ? kStrategyLoss : kStrategyBlack);
        s.TextOut(r.left + 10, y - s.TextHeight() / 2, label);
        s.SelectPen(platform::Pen::Solid(kStrategyBlack));
        s.MoveTo(left, y);
        s.LineTo(left - 11, y);
        s.SelectPen(platform::Pen::Cosmetic(platform::kPenStyleDot, kStrategyGrid));
        // LineTo goes on from the end of the tick, so the dotted line crosses the whole plot
        // without another MoveTo.
        s.LineTo(right, y);
    }

    const int w = (right - left) / 20;
    const auto& rows = table.Rows();
    // The column width is a whole number of pixels, so the remainder stays free on the right. For
    // a plot 415 wide w is 20, and the columns run from left + 12 to left + 392.
    auto x = [&](int i) { return left + 10 + w * i + 2; };
    s.SetTextColor(kStrategyBlack);
    for (int i = 0; i < 20; ++i) {
        const int xi = x(i);
        s.SelectPen(i == OptionStrategyTable::kCloseRow ? platform::Pen::Solid(kStrategyGrid)
                                                        : platform::Pen::Cosmetic(platform::kPenStyleDot, kStrategyGrid));
        s.MoveTo(xi, top);
        s.LineTo(xi, bottom - 5);
        // The black tick starts where the grid line ended, 5 pixels above the axis, and ends 5
        // below it.
        s.SelectPen(platform::Pen::Solid(kStrategyBlack));
        s.LineTo(xi, bottom + 5);
        const std::string label = table.PriceLabel(i);
        // The label is measured upright because its length and height are needed separately:
        // turned, the length sets how far down it starts and the height centres it on the column.
        s.SelectFont(StrategyArial(400, false));
        const platform::Size extent = s.TextExtent(label);
        s.SelectFont(StrategyArial(i == OptionStrategyTable::kCloseRow ? 700 : 400, true));
        // Read upwards: the text runs from its origin up to 10 pixels below the axis.
        s.TextOut(xi - extent.cy / 2, bottom + 10 + extent.cx, label);
    }
    // Drawn last, so that the profit line lies over the grid.
    s.SelectPen(platform::Pen::Solid(kStrategyLine, 4));
    for (int i = 1; i < 20; ++i) {
        s.MoveTo(x(i - 1), StrategyGraphY(rows[std::size_t(i - 1)].dollars, d, top, bottom));
        s.LineTo(x(i), StrategyGraphY(rows[std::size_t(i)].dollars, d, top, bottom));
    }
    s.Restore();
}

// The facts have been moved from the parameter, so the body reads the member. SetPriceStep comes
// last because it computes the table from the values set before it.
OptionStrategyCalc::OptionStrategyCalc(ChartFacts facts) : facts_(std::move(facts)) {
    table_.SetClose(facts_.close);
    table_.SetPointValue(facts_.pointValue);
    table_.SetCentsMode(facts_.centsMode);
    SetPriceStep(5.0f);
}

std::wstring OptionStrategyCalc::TitleText() const {
    return L"Profitability of Option Strategy at Expiration (" +
           std::to_wstring(facts_.expiration.GetDayNumber() - facts_.barDate.GetDayNumber()) + L" days)";
}

std::wstring OptionStrategyCalc::CloseText() const {
    return platform::Utf8ToWide(StrategyPrice(facts_.close, facts_.centsMode));
}

// Legs are added behind those already listed, and null entries are dropped, since LegPointers and
// Compute rely on every leg being there. The caller's vector ends up empty.
void OptionStrategyCalc::TakeChain(std::vector<std::unique_ptr<FuturesOptionOrder>>& chain) {
    for (auto& leg : chain)
        if (leg) legs_.push_back(std::move(leg));
    chain.clear();
    table_.Compute(LegPointers());
}

// Ownership passes to the caller. The moves leave null pointers in legs_, so it must be cleared
// before anything reads the legs again.
std::vector<std::unique_ptr<FuturesOptionOrder>> OptionStrategyCalc::PlaceChain() {
    // Each row goes in front of the chain: the chain runs from the last row to the first.
    std::vector<std::unique_ptr<FuturesOptionOrder>> chain;
    for (auto it = legs_.rbegin(); it != legs_.rend(); ++it) chain.push_back(std::move(*it));
    legs_.clear();
    table_.Compute({});
    return chain;
}

void OptionStrategyCalc::Cancel() {
    legs_.clear();
    // An empty list sets the profits to 0 but keeps the prices and the step.
    table_.Compute({});
}

void OptionStrategyCalc::AddLeg(std::unique_ptr<FuturesOptionOrder> leg) {
    if (!leg) return;
    legs_.push_back(std::move(leg));
    table_.Compute(LegPointers());
}

// The leg is taken by value, so it is destroyed even when the row is refused. Pointers obtained
// from Leg for this row end with the old leg.
bool OptionStrategyCalc::ReplaceLeg(int row, std::unique_ptr<FuturesOptionOrder> leg) {
    if (row < 0 || row >= LegCount() || !leg) return false;
    legs_[std::size_t(row)] = std::move(leg);
    table_.Compute(LegPointers());
    return true;
}

// Rows are erased from the highest down, so that the lower numbers still fit. Of four legs, {2, 0,
// 2} removes row 2, then row 0, and leaves the former rows 1 and 3.
void OptionStrategyCalc::DeleteLegs(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    // A row named twice would otherwise also take the leg that moved up into its place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it >= 0 && *it < LegCount()) legs_.erase(legs_.begin() + *it);
    table_.Compute(LegPointers());
}

// The pointer is borrowed and lasts as long as the leg stays in the list.
const FuturesOptionOrder* OptionStrategyCalc::Leg(int row) const {
    return row >= 0 && row < LegCount() ? legs_[std::size_t(row)].get() : nullptr;
}

// The step is taken as it comes; 0 puts all 21 prices on the close.
void OptionStrategyCalc::SetPriceStep(float step) {
    step_ = step;
    table_.SetPriceStep(step, LegPointers());
}

std::wstring OptionStrategyCalc::StepText() const {
    return platform::Utf8ToWide(StrategyPrice(step_, facts_.centsMode));
}

// In cents mode the typed dollars become cents: 0.05 gives a step of 5. Text that cannot be read
// gives a step of 0.
void OptionStrategyCalc::SetPriceStepText(const std::wstring& text) {
    const float typed = StrategyStepFromText(text);
    SetPriceStep(facts_.centsMode ? static_cast<float>(static_cast<double>(typed) * 100.0) : typed);
}

// Built afresh for each computation, as the pointers would dangle once a leg is replaced or
// deleted.
std::vector<const FuturesOptionOrder*> OptionStrategyCalc::LegPointers() const {
    std::vector<const FuturesOptionOrder*> legs;
    for (const auto& leg : legs_) legs.push_back(leg.get());
    return legs;
}

namespace {

// Shared by layout and drawing, so that the measured widths fit the printed text.
platform::LogFont StrategyPrintFont() { return StrategyArial(400, false); }

std::string StrategyNarrow(const std::wstring& text) { return platform::WideToUtf8(text); }

}  // namespace

// Measure on the surface that will print, since the widths and the line height are in its pixels.
// On a page 10 lines high the first page takes 7 rows and later ones 10, so 20 legs start pages at
// rows 0, 7 and 17. Without legs there is still one page.
StrategyPrintLayout LayoutStrategyPrint(platform::DrawSurface& s, const platform::Rect& page, int legCount) {
    StrategyPrintLayout layout;
    s.Save();
    s.SelectFont(StrategyPrintFont());
    static constexpr std::array<const char*, 6> kSamples = {"888", "BUY/SELLL", "QTYQTY", "TYPETYPE", "StrikeStrike",
                                                            "StrikeStrike"};
    for (std::size_t i = 0; i < kSamples.size(); ++i) {
        layout.columnWidths[i] = s.TextExtent(kSamples[i]).cx;
        layout.tableWidth += layout.columnWidths[i];
    }
    // At least 1, so that y moves on with every row.
    layout.lineHeight = std::max(1, s.TextHeight() + 2);
    s.Restore();
    // The first page's rows start under the title and the header; a row that
    // would pass the page's bottom starts the next page at its top.
    const int L = layout.lineHeight;
    // The three lines are the title, a blank one and the header; DrawStrategyPrintPage places its
    // rows by the same count.
    int y = page.top + 3 * L;
    layout.pageFirstRows.push_back(0);
    for (int row = 0; row < legCount; ++row) {
        if (y + L > page.bottom && y > page.top) {
            layout.pageFirstRows.push_back(row);
            y = page.top;
        }
        y += L;
    }
    return layout;
}

// The layout must come from the same page, surface and leg count, as the row ranges and cell
// widths are taken from it unchecked.
void DrawStrategyPrintPage(platform::DrawSurface& s, const platform::Rect& page, const OptionStrategyCalc& calc,
                           const StrategyPrintLayout& layout, int pageIndex) {
    if (pageIndex < 0 || pageIndex >= layout.PageCount()) return;
    s.Save();
    s.SelectFont(StrategyPrintFont());
    s.SetBackgroundMode(platform::BackgroundMode::Transparent);
    s.SetTextColor(kStrategyBlack);
    s.SelectPen(platform::Pen::Solid(kStrategyBlack));
    const int L = layout.lineHeight;
    const int left = page.left, right = page.left + layout.tableWidth;
    // The cells of a row, aligned as the list aligns them.
    static constexpr std::array<unsigned, 6> kAlign = {platform::TextFormat::kCenter, platform::TextFormat::kCenter, platform::TextFormat::kRight,
                                                       platform::TextFormat::kCenter, platform::TextFormat::kRight,  platform::TextFormat::kRight};
    auto rowTexts = [&](int top, const std::array<std::string, 6>& texts) {
        int x = left;
        for (std::size_t c = 0; c < texts.size(); ++c) {
            platform::Rect cell{x, top, x + layout.columnWidths[c], top + L};
            s.DrawText(cell, texts[c], kAlign[c] | platform::TextFormat::kVCenter | platform::TextFormat::kSingleLine);
            x += layout.columnWidths[c];
        }
    };
    int tableTop = page.top;
    if (pageIndex == 0) {
        platform::Rect title{left, page.top, right, page.top + L};
        s.DrawText(title, "Options Strategy: " + StrategyNarrow(calc.ContractText()),
                   platform::TextFormat::kCenter | platform::TextFormat::kVCenter | platform::TextFormat::kSingleLine);
        // The graph takes the width left beside the table and the upper half of the page.
        DrawStrategyGraph(s, platform::Rect{right, page.top, page.right, page.top + (page.bottom - page.top) / 2},
                          calc.Table());
        s.SetBackgroundMode(platform::BackgroundMode::Transparent);
        s.SetTextColor(kStrategyBlack);
        s.SelectPen(platform::Pen::Solid(kStrategyBlack));
        tableTop = page.top + 2 * L;
        rowTexts(tableTop, {"#", "Buy/Sell", "QTY", "TYPE", "STRIKE", "PRICE"});
        s.Line({left, tableTop}, {right, tableTop});
        s.Line({left, tableTop + L}, {right, tableTop + L});
    }
    const int first = layout.pageFirstRows[std::size_t(pageIndex)];
    // A page ends before the next one's first row; the last page runs to the end of the legs.
    const int end = pageIndex + 1 < layout.PageCount() ? layout.pageFirstRows[std::size_t(pageIndex) + 1]
                                                       : calc.LegCount();
    int y = pageIndex == 0 ? tableTop + L : page.top;
    for (int row = first; row < end; ++row, y += L) {
        std::array<std::string, 6> texts;
        for (int c = 0; c < 6; ++c) texts[std::size_t(c)] = StrategyNarrow(calc.Cell(row, c));
        rowTexts(y, texts);
        s.Line({left, y + L}, {right, y + L});
    }
    // The column rules from the header's (or the page's) top to the last row's bottom.
    int x = left;
    // Drawn after the rows because y then holds the bottom of the last one; with no legs on the
    // first page it is the header's bottom.
    s.Line({x, tableTop}, {x, y});
    for (int width : layout.columnWidths) {
        x += width;
        s.Line({x, tableTop}, {x, y});
    }
    s.Restore();
}

}  // namespace orva::trading
