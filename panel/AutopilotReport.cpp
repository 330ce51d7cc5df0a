/*
 * Turns the current chart's Autopilot results into a sectioned report and draws it on a preview or
 * a printer through one routine. ReportDataOfBook brings the back-test up to date and fills a
 * ReportData; DrawResultsReport then walks the positions of a ReportChoice and draws the
 * switched-on sections through a ReportWriter. The writer holds the running vertical position that
 * the sections share, and starts a new page when printing and an item no longer fits. Text for
 * Stats and Settings is built apart from the drawing, as plain lines. Arrows collected in the
 * preview carry the section and direction that MoveReportSection takes to reorder the choice.
 */
#include "panel/AutopilotReport.h"

#include <algorithm>
#include <cstring>

#include "autopilot/AutopilotChart.h"
#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotResults.h"
#include "chart/OrvaChart.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "panel/AutopilotTrades.h"
#include "platform/Cents.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"

namespace orva::panel {

namespace {

using platform::DrawSurface;
using platform::Point;
using platform::Rect;
namespace tf = platform::TextFormat;
namespace st = autopilot;

constexpr platform::Color kReportBlack = 0;
/// The chart font setting of the report's text.
constexpr int kReportChartFontSetting = 2252;

// The dollar sign goes before the sign of the amount, so -100 comes out as "$-100.00".
std::string ReportMoney(double v) { return "$" + platform::CentsText(v); }
// The cast cuts the fraction off toward zero instead of rounding: 2.9 gives "2".
std::string ReportInt(double v) { return std::to_string(static_cast<long long>(v)); }

// The height is in tenths of a point, so 60 is 6 point and 90 is 9 point. The copy loop stops one
// element short of the face name array, which keeps the last element free for the terminator.
platform::LogFont ReportArial(int tenths) {
    platform::LogFont font;
    font.height = tenths;
    font.weight = 400;
    const wchar_t* face = L"Arial";
    for (std::size_t i = 0; face[i] != L'\0' && i + 1 < font.faceName.size(); ++i) font.faceName[i] = face[i];
    return font;
}

/// Draws the report's sections one line after the other, breaking pages when printing.
class ReportWriter {
public:
    // Output starts at the top of the page rectangle. The geometry is copied, but the target and
    // the data are only referred to and must outlive the writer; data may be null.
    ReportWriter(ReportTarget& target, const ReportGeometry& g, const ReportData* data)
        : target_(target), g_(g), data_(data), y_(g.page.top) {}

    // Asks the target each time, because NextPage may put another surface in place. A reference
    // taken before a page break must not be used after it.
    DrawSurface& Dc() { return target_.Surface(); }
    // Measured with the font selected at the moment, so Prepare must have run on this surface
    // first.
    int LineHeight() { return Dc().TextExtent("$g").cy; }

    /// A page break when printing and an item of height h no longer fits.
    bool BreakIfNeeded(int h) {
        // An item that ends exactly on the page's bottom edge still fits. In the preview this
        // returns false at once, so a long report runs on past the edge and is cut by the clip
        // rectangle.
        if (!target_.Printing() || y_ + h <= g_.page.bottom) return false;
        // The old page gets its disclaimer before NextPage, since afterwards the surface may be a
        // different one. The last page never comes through here; DrawResultsReport finishes it.
        DrawReportDisclaimer(Dc(), g_.disclaimer);
        target_.NextPage();
        // The new page may be a fresh surface without the report's font, pen and colours, so they
        // are selected again before anything is measured or drawn on it.
        Prepare();
        y_ = g_.page.top;
        // True tells the caller that the clip rectangle of the old page no longer applies and has
        // to be set again. An item taller than a whole page is not split: it is drawn from the top
        // of the new page.
        return true;
    }

    /// The page font, a black pen and black text on a new page.
    void Prepare() {
        DrawSurface& dc = Dc();
        // Paper gets the fixed printer font and the preview the chart font from the data. Without
        // data the printer font stands in, so data_ is not dereferenced when null.
        dc.SelectFont(target_.Printing() ? ReportPrinterPageFont() : data_ != nullptr ? data_->pageFont : ReportPrinterPageFont());
        dc.SelectPen(platform::Pen::Solid(kReportBlack, 1));
        dc.SetTextColor(kReportBlack);
        dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    }

    // Limits drawing to what is left of the page, from the current position down to the bottom, so
    // that long text cannot run into the disclaimer block.
    void Clip() { Dc().SetClipRect(Rect{g_.page.left, y_, g_.page.right, g_.page.bottom}); }

    // Draws a section's heading and, in the preview, its move arrows, which are also appended to
    // the caller's list. The clip rectangle set here stays in force for the lines that follow,
    // which is why Text and Row set it again only after a page break.
    void Title(int section, const ReportChoice& choice, std::vector<ReportArrow>& arrows, bool rule) {
        const int lh = LineHeight();
        BreakIfNeeded(lh);
        Clip();
        Rect line{g_.page.left, y_, g_.page.right, y_ + lh};
        Dc().DrawText(line, ReportSectionTitle(section), tf::kLeft | tf::kTop | tf::kSingleLine);
        if (!target_.Printing()) {
            const int pos = choice.position[static_cast<std::size_t>(section)];
            // The arrows sit in squares one line high at the right end of the title, 2 apart. With
            // a line height of 16 and a right edge of 1000, the right square spans 984 to 1000 and
            // the left one 966 to 982.
            const Rect right{line.right - lh, line.top, line.right, line.bottom};
            const Rect left{right.left - 2 - lh, line.top, right.left - 2, line.bottom};
            if (pos > 0) Arrow(section, true, right, arrows);
            // The topmost position has no up arrow, so its down arrow moves into the right square;
            // elsewhere the up arrow has that place and down goes to its left.
            if (pos < kReportSectionCount - 1) Arrow(section, false, pos == 0 ? right : left, arrows);
        }
        y_ += lh;
        // The rule lies on the last pixel row of the title's own line, so it takes no extra
        // height.
        if (rule) Dc().Line(Point{g_.page.left, y_ - 1}, Point{g_.page.right, y_ - 1});
    }

    // Writes one unwrapped line; what is wider than the page is cut off by the clip rectangle.
    void Text(const std::string& text) {
        const int lh = LineHeight();
        if (BreakIfNeeded(lh)) Clip();
        Rect line{g_.page.left, y_, g_.page.right, y_ + lh};
        Dc().DrawText(line, text, tf::kLeft | tf::kTop | tf::kSingleLine);
        y_ += lh;
    }

    /// One row of cells at the given x positions.
    void Row(const std::vector<std::pair<Rect, std::string>>& cells) {
        const int lh = LineHeight();
        if (BreakIfNeeded(lh)) Clip();
        // Each cell is taken as a copy, because its top and bottom are filled in here. Callers
        // only have to supply left and right.
        for (auto [r, text] : cells) {
            r.top = y_;
            r.bottom = y_ + lh;
            Dc().DrawText(r, text, tf::kLeft | tf::kTop | tf::kSingleLine);
        }
        y_ += lh;
    }

    // Leaves a gap of 4 before the next section's title.
    void EndSection() { y_ += 4; }
    // Hands out the position itself, so that the graph section, which draws without Text or Row,
    // can move it forward.
    int& Y() { return y_; }
    const ReportGeometry& Geometry() const { return g_; }
    bool Printing() const { return target_.Printing(); }

    // Static, as the last page's disclaimer is drawn without a writer. The guard gives the surface
    // its former font, pen and clip rectangle back afterwards.
    static void DrawReportDisclaimer(DrawSurface& dc, const Rect& r) {
        platform::SurfaceStateGuard guard(dc);
        dc.SelectFont(ReportDisclaimerFont());
        // Reaches one pixel above the block, because the separating line is drawn at r.top - 1 and
        // would otherwise be clipped away.
        dc.SetClipRect(Rect{r.left, r.top - 1, r.right, r.bottom});
        dc.SelectPen(platform::Pen::Solid(kReportBlack, 1));
        dc.Line(Point{r.left, r.top - 1}, Point{r.right, r.top - 1});
        dc.SetTextColor(kReportBlack);
        dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
        Rect text = r;
        dc.DrawText(text, ReportDisclaimer(), tf::kLeft | tf::kTop | tf::kWordBreak);
    }

private:
    // Draws a triangle inside the square and records the whole square as the hit area, which makes
    // the clickable part larger than the drawn one.
    void Arrow(int section, bool up, const Rect& square, std::vector<ReportArrow>& arrows) {
        const Rect in{square.left + 2, square.top + 3, square.right - 2, square.bottom - 3};
        const int mid = (in.left + in.right) / 2;
        // The first point is repeated at the end, since a polyline does not close itself.
        const std::vector<Point> points =
            up ? std::vector<Point>{{mid, in.top}, {in.right, in.bottom}, {in.left, in.bottom}, {mid, in.top}}
               : std::vector<Point>{{mid, in.bottom}, {in.right, in.top}, {in.left, in.top}, {mid, in.bottom}};
        Dc().Polyline(points);
        arrows.push_back(ReportArrow{section, up, square});
    }

    ReportTarget& target_;
    ReportGeometry g_;
    const ReportData* data_;
    int y_;
};

/// The segment of the description from a marker to the next ";" (empty when
/// the marker or the ";" is missing).
std::string ReportSegment(const std::wstring& text, const std::wstring& marker) {
    // Takes the first match, case-sensitive, and keeps the marker in the result while dropping the
    // ";". Marker "System" in "System: RSI  Qty: 1; Entry" gives "System: RSI  Qty: 1".
    const std::size_t at = text.find(marker);
    if (at == std::wstring::npos) return {};
    const std::size_t end = text.find(L';', at);
    if (end == std::wstring::npos) return {};
    return platform::WideToUtf8(text.substr(at, end - at));
}

}  // namespace

// One string serves both measuring and drawing, so the height reserved by ReportDisclaimerHeight
// fits the text that is drawn later. Being static, it is built once and the returned reference
// stays valid.
const std::string& ReportDisclaimer() {
    static const std::string kText =
        "PAST PERFORMANCE IS NOT NECESSARILY INDICATIVE OF FUTURE RESULTS.\n\n"
        "HYPOTHETICAL PERFORMANCE RESULTS HAVE MANY INHERENT LIMITATIONS, SOME OF WHICH ARE DESCRIBED BELOW. NO "
        "REPRESENTATION IS BEING MADE THAT ANY ACCOUNT WILL OR IS LIKELY TO ACHIEVE PROFITS OR LOSSES SIMILAR TO "
        "THOSE SHOWN. IN FACT, THERE ARE FREQUENTLY SHARP DIFFERENCES BETWEEN HYPOTHETICAL PERFORMANCE RESULTS AND "
        "THE ACTUAL RESULTS SUBSEQUENTLY ACHIEVED BY ANY PARTICULAR TRADING PROGRAM.\n\n"
        "ONE OF THE LIMITATIONS OF HYPOTHETICAL PERFORMANCE RESULTS IS THAT THEY ARE GENERALLY PREPARED WITH THE "
        "BENEFIT OF HINDSIGHT. IN ADDITION, HYPOTHETICAL TRADING DOES NOT INVOLVE FINANCIAL RISK, AND NO "
        "HYPOTHETICAL TRADING RECORD CAN COMPLETELY ACCOUNT FOR THE IMPACT OF FINANCIAL RISK IN ACTUAL TRADING. FOR "
        "EXAMPLE, THE ABILITY TO WITHSTAND LOSSES OR TO ADHERE TO A PARTICULAR TRADING PROGRAM IN SPITE OF TRADING "
        "LOSSES ARE MATERIAL POINTS WHICH CAN ALSO ADVERSELY AFFECT ACTUAL TRADING RESULTS. THERE ARE NUMEROUS OTHER "
        "FACTORS RELATED TO THE MARKETS IN GENERAL OR TO THE IMPLEMENTATION OF ANY SPECIFIC TRADING PROGRAM WHICH "
        "CANNOT BE FULLY ACCOUNTED FOR IN THE PREPARATION OF HYPOTHETICAL PERFORMANCE RESULTS AND ALL OF WHICH CAN "
        "ADVERSELY AFFECT ACTUAL TRADING RESULTS.";
    return kText;
}

const char* ReportSectionTitle(int section) {
    switch (section) {
    case kReportSettings: return "Settings";
    case kReportStats: return "Stats";
    case kReportGraph: return "Graph";
    case kReportTrades: return "Trades";
    default: return "";
    }
}

// The position array is indexed by section, so finding the section at a position takes a search.
// The result is -1 when no section holds that position, and callers test for it before using it as
// an index.
int ReportChoice::SectionAt(int pos) const {
    for (int s = 0; s < kReportSectionCount; ++s)
        if (position[static_cast<std::size_t>(s)] == pos) return s;
    return -1;
}

// Searches from the section's position in the given direction for the first switched-on section
// and exchanges the two positions. Switched-off sections in between keep theirs. With Stats off,
// moving Graph up skips position 1 and swaps with Settings: {0, 1, 2, 3} becomes {2, 1, 0, 3}.
// When the search runs off either end, the choice is left unchanged.
bool MoveReportSection(ReportChoice& choice, int section, bool up) {
    if (section < 0 || section >= kReportSectionCount) return false;
    const int pos = choice.position[static_cast<std::size_t>(section)];
    for (int p = up ? pos - 1 : pos + 1; p >= 0 && p < kReportSectionCount; p += up ? -1 : 1) {
        const int other = choice.SectionAt(p);
        if (other < 0 || !choice.on[static_cast<std::size_t>(other)]) continue;
        std::swap(choice.position[static_cast<std::size_t>(section)], choice.position[static_cast<std::size_t>(other)]);
        return true;
    }
    return false;
}

platform::LogFont ReportDisclaimerFont() { return ReportArial(60); }
platform::LogFont ReportPrinterPageFont() { return ReportArial(90); }

// Builds the lines from the statistic function alone, not from the list of trades. Each ratio has
// its own guard for a zero divisor, giving "N/A" or 0.0 instead of an infinite or undefined
// number.
std::vector<std::string> ReportStatsLines(const ReportData& d) {
    // A missing statistic function reads as 0.0 for every index, which leads to the zero-divisor
    // branches below.
    auto s = [&d](int i) { return d.statistic ? d.statistic(i) : 0.0; };
    const long long trades = static_cast<long long>(s(st::kTradeCount));
    const long long wins = static_cast<long long>(s(st::kWinCount));
    // No trades: no share of wins (0.0 rather than a division of 0 by 0).
    const double share = trades != 0 ? static_cast<double>(wins) / static_cast<double>(trades) * 100.0 : 0.0;
    const double rr = s(st::kRiskReward);
    // The larger side of the ratio is kept as the number: 2.0 is shown as "2.0 : 1" and 0.5 as "1
    // : 2.0".
    const std::string risk = rr == 0.0 ? "N/A" : rr < 1.0 ? "1 : " + platform::FixedText(1.0 / rr, 1)
                                                            : platform::FixedText(rr, 1) + " : 1";
    // Total profit or loss as a percentage of the starting balance: 200 on 50000 gives 0.40.
    const double gain = d.initialBalance == 0.0 ? 0.0 : s(st::kTotalPL) / d.initialBalance * 100.0;
    const double loss = s(st::kGrossLoss);
    // The gross loss is held as a negative amount, so its absolute value is used to keep the
    // factor positive: 300 against -100 gives 3.00.
    const std::string factor = loss == 0.0 ? "N/A" : platform::FixedText(s(st::kGrossProfit) / std::abs(loss), 2);
    const double vol = s(st::kReturnVolatility);
    const double sharpe = vol == 0.0 ? 0.0 : s(st::kExpectedReturn) / vol;
    // The order of the lines is the order on the page. The bytes C2 B1 are the UTF-8 form of the
    // plus-minus sign, as the surface text is UTF-8.
    return {
        "No. RT Trades: " + std::to_string(trades) + " (" + platform::FixedText(share, 1) + "%) win    Total Wins: " +
            ReportInt(s(st::kWinCount)) + " " + ReportMoney(s(st::kGrossProfit)) + "    Total Losses: " +
            ReportInt(s(st::kLossCount)) + " " + ReportMoney(s(st::kGrossLoss)),
        "Repeated Wins: " + ReportInt(s(st::kMaxWinStreak)) + " " + ReportMoney(s(st::kWinStreakAmount)) +
            "    Repeated Losses: " + ReportInt(s(st::kMaxLossStreak)) + " " + ReportMoney(s(st::kLossStreakAmount)) +
            "    Biggest Win: " + ReportMoney(s(st::kBiggestWin)) + "    Biggest Loss: " + ReportMoney(s(st::kBiggestLoss)),
        "Max Draw: " + ReportMoney(s(st::kMaxDrawdown)) + "    Max Acct. Draw: " + ReportMoney(s(st::kMaxAccountDraw)) +
            "    Risk vs. Reward: " + risk,
        "Profitable Days: " + ReportInt(s(st::kProfitableDays)) + " " + ReportMoney(s(st::kProfitableDaysAmount)) +
            "    Losing Days: " + ReportInt(s(st::kLosingDays)) + " " + ReportMoney(s(st::kLosingDaysAmount)),
        "Per Side Fee: " + ReportMoney(s(st::kFeePerSide)) + " * Sides: " + ReportInt(s(st::kFeeSides)) +
            " = Total Fees: " + ReportMoney(s(st::kTotalFees)) + "     % Gain: " + platform::FixedText(gain, 2) + "%",
        "Closed P/L: " + ReportMoney(s(st::kClosedPL)) + "    Open P/L: " + ReportMoney(s(st::kOpenPL)) +
            "    Total P/L: " + ReportMoney(s(st::kTotalPL)),
        "Expected Return: " + platform::FixedText(s(st::kExpectedReturn), 2) + "% \xC2\xB1" +
            platform::FixedText(s(st::kExpectedReturnMargin), 2) + "%    Return Volatility: " +
            platform::FixedText(vol, 2) + "%",
        "Profit Factor: " + factor + "     Sharpe Ratio: " + platform::FixedText(sharpe, 2) +
            "     Trades Needed: " + platform::FixedText(vol * vol * 5.41, 0),
    };
}

// Cuts the description at fixed marker words, so these must match the wording that
// AutopilotEngine::Describe produces. A marker that is not found still adds an empty line; the
// lines that depend on a switch are left out when it is off.
std::vector<std::string> ReportSettingsLines(const ReportData& d) {
    const std::wstring& text = d.description;
    std::vector<std::string> lines;
    const std::size_t system = text.find(L"System");
    // The first line is everything before "System", including trailing spaces, or the whole
    // description when that word does not occur.
    lines.push_back(platform::WideToUtf8(system == std::wstring::npos ? text : text.substr(0, system)));
    lines.push_back(ReportSegment(text, L"System"));
    lines.push_back(ReportSegment(text, L"Entry Strategy"));
    if (d.useStop) lines.push_back(ReportSegment(text, L"Stop Style"));
    if (d.useLimit) lines.push_back(ReportSegment(text, L"Limit Style"));
    // The exit rule is worded in one of two ways, and the strategy's remain switch tells which
    // marker to look for.
    lines.push_back(ReportSegment(text, d.remain ? L"Don't Exit" : L"Exit On Signals"));
    // The run's money settings, which the description does not hold.
    lines.push_back("Initial Balance: " + ReportMoney(d.initialBalance) + "  Fee per side: " + ReportMoney(d.fee) +
                    "  Start Analysis: " + platform::WideToUtf8(d.startDate));
    lines.push_back(ReportSegment(text, L"Indicator"));
    if (d.useCond) lines.push_back(ReportSegment(text, L"Conditional"));
    if (d.trend) lines.push_back("Trend Ind.: " + platform::WideToUtf8(d.trendText));
    return lines;
}

// The returned data is partly a snapshot and partly live: the trades, texts and settings are
// copied, while statistic and formatPrice hold references to the engine and the chart. It can be
// used only while both still exist.
std::optional<ReportData> ReportDataOfBook(document::COrvaDoc* doc) {
    document::BookAutopilot ap(doc);
    // Must come first: a false result ends the function before the chart and engine pointers are
    // dereferenced.
    if (!ap.EnsureCalculated()) return std::nullopt;
    const chart::OrvaChart& chart = *ap.Chart();
    const autopilot::AutopilotEngine& engine = *ap.Engine();
    const autopilot::AutopilotStrategy& s = engine.strategy;
    ReportData d;
    // The results are current now: the statistics are read as they stand.
    d.statistic = [&engine](int i) { return engine.StoredStatistic(i); };
    d.initialBalance = engine.InitialBalance;
    d.fee = engine.Fee;
    d.startDate = platform::Utf8ToWide(engine.StartDate.Format(1));
    const document::BookAutopilotContext context(*doc, *ap.Chart(), false);
    d.description = engine.Describe(*context.Get().chart);
    d.useStop = s.UseStop;
    d.useLimit = s.UseLimit;
    d.remain = s.Remain;
    d.useCond = s.UseCond;
    d.trend = s.TakeSides == autopilot::kSidesTrend;
    // The trend text is filled only when the strategy takes sides by trend, the same flag that
    // makes ReportSettingsLines print it.
    if (d.trend) d.trendText = s.TrendChartSymbol + L" " + autopilot::SystemName(s.TrendSystem);
    d.trades = engine.Trades();
    d.formatPrice = [&chart](double p) { return chart.FormatPrice(p); };
    d.graph.points = engine.EquityCurve();
    d.graph.title = chart.GetSymbolCodeText() + L" : " + ChartTypeName(chart.GetChartType()) + L"  " +
                    chart.GetSymbolRawNameText();
    d.graph.systemName = autopilot::SystemName(s.System);
    d.graphLook = EquityGraphLookOf(chart);
    // These two colours replace the ones from EquityGraphLookOf. The mask keeps the low 24 bits,
    // the colour itself, and drops what is stored above them.
    d.graphLook.grid = chart.settings.GRID_PEN_DARK.color & 0xFFFFFF;
    d.graphLook.titleText = chart.settings.PEN_CURSOR_LINE.color & 0xFFFFFF;
    d.pageFont = document::COrvaDoc::GetChartFont(kReportChartFontSetting);
    return d;
}

// Wraps the text to the width with kCalcRect, which measures without drawing. The font has to be
// the one used for drawing later, or the block would be too high or too low; the guard puts the
// caller's font back.
int ReportDisclaimerHeight(DrawSurface& dc, int width, const platform::LogFont& font) {
    platform::SurfaceStateGuard guard(dc);
    dc.SelectFont(font);
    Rect r{0, 0, width, 0};
    return dc.DrawText(r, ReportDisclaimer(), tf::kLeft | tf::kTop | tf::kWordBreak | tf::kCalcRect);
}

// With null data only the disclaimer is drawn and no arrows are returned.
std::vector<ReportArrow> DrawResultsReport(ReportTarget& target, const ReportGeometry& geometry,
                                           const ReportChoice& choice, const ReportData* data) {
    std::vector<ReportArrow> arrows;
    ReportWriter w(target, geometry, data);
    {
        platform::SurfaceStateGuard guard(target.Surface());
        w.Prepare();
        if (data != nullptr) {
            // A scale below 1 is raised to 1, so that the graph height, pen width and column
            // widths cannot become zero or negative.
            const int s = std::max(1, geometry.scale);
            // Goes by position rather than by section number, which is what makes the user's order
            // take effect.
            for (int pos = 0; pos < kReportSectionCount; ++pos) {
                const int section = choice.SectionAt(pos);
                if (section < 0 || !choice.on[static_cast<std::size_t>(section)]) continue;
                switch (section) {
                case kReportSettings:
                    w.Title(section, choice, arrows, true);
                    for (const std::string& line : ReportSettingsLines(*data)) w.Text(line);
                    break;
                case kReportStats:
                    w.Title(section, choice, arrows, true);
                    for (const std::string& line : ReportStatsLines(*data)) w.Text(line);
                    break;
                case kReportGraph: {
                    // No rule under this title, unlike the other sections, as the graph follows in
                    // its own box.
                    w.Title(section, choice, arrows, false);
                    // The graph cannot be split over pages, so its full height is tested at once:
                    // 150 at scale 1, 600 at scale 4.
                    const int height = 150 * s;
                    w.Y() += 2;
                    if (w.BreakIfNeeded(height)) w.Y() += 0;
                    w.Clip();
                    EquityGraphLook look = data->graphLook;
                    // The report is a still picture, so the cursor is switched off and the cursor
                    // point passed below is outside the graph.
                    look.showCursor = false;
                    look.rulerFont = data->pageFont;
                    look.titleFont = data->pageFont;
                    look.penWidth = s;
                    // On paper the chart's colours give way to black and the plot is outlined,
                    // whatever look the chart has on screen.
                    if (w.Printing()) {
                        look.rulerFont = look.titleFont = ReportPrinterPageFont();
                        look.outlinePlot = true;
                        look.grid = look.curve = look.axisText = look.titleText = kReportBlack;
                    }
                    const Rect box{geometry.page.left, w.Y(), geometry.page.right, w.Y() + height};
                    DrawEquityGraph(target.Surface(), box, &data->graph, look, EquityGraphStyle{}, Point{-1, -1});
                    // The graph code has worked on the same surface, so the report's font, pen and
                    // colours are selected again before the next section measures its lines.
                    w.Prepare();
                    w.Y() = box.bottom;
                    break;
                }
                case kReportTrades: {
                    w.Title(section, choice, arrows, true);
                    static constexpr int kWidths[kTradeColumnCount] = {30, 30, 125, 60, 125, 60, 65, 55, 55, 75, 100};
                    static constexpr const char* kHeaders[kTradeColumnCount] = {
                        "B/S", "QTY", "Entry Time", "Entry", "Exit Time", "Exit", "Exit Type", "P/L", "Fees", "Balance",
                        "Daily Realized"};
                    // Columns are laid side by side, each starting one unit after the previous
                    // right edge. At scale 1 from a left edge of 0 they run 0 to 30, 31 to 60, 61
                    // to 185 and so on up to 780. Top and bottom stay 0 because Row sets them.
                    std::vector<Rect> columns;
                    int x = geometry.page.left;
                    for (int c = 0; c < kTradeColumnCount; ++c) {
                        const int left = c == 0 ? geometry.page.left : x + 1;
                        const int right = (c == 0 ? geometry.page.left : x) + kWidths[c] * s;
                        columns.push_back(Rect{left, 0, right, 0});
                        x = right;
                    }
                    std::vector<std::pair<Rect, std::string>> header;
                    for (int c = 0; c < kTradeColumnCount; ++c) header.emplace_back(columns[c], kHeaders[c]);
                    // Written once, ahead of the loop, so pages that continue the table have no
                    // header.
                    w.Row(header);
                    // Read from the run's statistics, the same source as the fee in the Stats
                    // section; 0 without a statistic function.
                    const double fee = data->statistic ? data->statistic(autopilot::kFeePerSide) : 0.0;
                    for (const autopilot::AutopilotTrade& t : data->trades) {
                        // Such an entry is a notice and not a trade: it takes one full-width row,
                        // and none of its other fields are printed.
                        if (t.OutOfMoney) {
                            w.Row({{Rect{geometry.page.left, 0, geometry.page.right, 0}, "No More Money in Account!"}});
                            continue;
                        }
                        const std::wstring price =
                            data->formatPrice ? data->formatPrice(t.EntryPrice) : std::wstring();
                        // The order must match kHeaders and kWidths, since the three are joined by
                        // column index.
                        const std::string cells[kTradeColumnCount] = {
                            t.IsLong ? "B" : "S", std::to_string(t.Quantity), TradeExportDate(t.EntryDate),
                            platform::WideToUtf8(price), platform::WideToUtf8(t.ExitDateText),
                            platform::WideToUtf8(t.ExitPriceText), platform::WideToUtf8(t.ExitTypeText),
                            ReportMoney(t.ProfitLoss), ReportMoney(TradeFee(t, fee)), ReportMoney(t.Balance),
                            ReportMoney(t.DayProfitLoss)};
                        std::vector<std::pair<Rect, std::string>> row;
                        for (int c = 0; c < kTradeColumnCount; ++c) row.emplace_back(columns[c], cells[c]);
                        w.Row(row);
                    }
                    break;
                }
                default: break;
                }
                w.EndSection();
            }
        }
    }
    // The surface is asked for again here, so the disclaimer lands on the page the sections ended
    // on. Earlier pages got theirs in BreakIfNeeded.
    ReportWriter::DrawReportDisclaimer(target.Surface(), geometry.disclaimer);
    return arrows;
}

}  // namespace orva::panel
