// The panels drawn from other data than the bars: the chosen option's value and
// prices, and the Commitment of Traders reports with the COT indicator.
#include "chartview/ChartDrawPanels.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "chartview/NumberText.h"
#include "chartview/PanelDrawing.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Utf8.h"

namespace orva::chartview {

using namespace panel_drawing;

// ---- Option strike value and strike price -----------------------------------------------------

namespace {

/// The chosen option's history (the set of the chart's strike and kind), or
/// null when the option chain has no such option.
orva::marketdata::VDataSetOptions* ChosenOption(OrvaChart& c) {
    try {
        return &c.optionsMonth->FindNextStrike(c.optionStrike, c.optionKind);
    } catch (const std::exception& e) {
        c.LogFailure("the chosen option strike is not in the chain", e);
        return nullptr;
    }
}

/// The option's record of bar i, or null when the bar has none.
const orva::marketdata::VDataRecOption* OptionRecord(orva::marketdata::VDataSetOptions& set, int i) {
    try {
        return set.GetAt(i);
    } catch (const std::exception&) {
        return nullptr;  // a bar before the strike's first quote: the answer asked for
    }
}

bool HasOptionsPanel(const OrvaChart& c) {
    return c.TYPE == orva::chart::chart_type::kContractDaily && c.optionsMonth != nullptr;
}

}  // namespace

void IndicatorPanels::OptionStrikeValue() {
    OrvaChart& c = *painter_.chart;
    if (!HasOptionsPanel(c)) return;
    SurfaceStateGuard guard(dc_);
    if (c.optionStrike < 0) c.PrepareOSV();
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();
    const double H = f.H;
    orva::marketdata::VDataSetOptions* option = ChosenOption(c);

    double M = 0;
    if (option != nullptr) {
        for (int i = std::max(f.F, 0); i <= c.GetCurrentBar(); ++i) {
            if (const auto* r = OptionRecord(*option, i)) {
                M = std::max(M, std::abs(static_cast<double>(r->GetPrice()) - r->GetTheoreticalPrice()));
            }
        }
    }
    if (M == 0.0) M = 1;
    f.Text(panel_text::kOsv, Format("%4.2f", M));
    auto y = [&](double d) { return ToInt(f.r.top + H + 1 - (d + M) * H / (2 * M)); };
    const int z = ToInt(f.r.top + H / 2 + 1);
    const int middle = ToInt(f.r.top + H / 2);

    if (option != nullptr) {
        const Pen below = DataPen(s.COLOR_OSV1, 1);
        const Pen above = DataPen(s.COLOR_OSV2, 1);
        const bool gradient = s.SHOW_GRADIENT_OSV != 0;
        BarSlots slots = BarSlots::Narrow(f);
        for (int i = f.F; i <= f.L; ++i) {
            const auto [left, right] = slots.Next();
            const auto* r = OptionRecord(*option, i);
            if (r == nullptr) continue;
            const double d = static_cast<double>(r->GetPrice()) - r->GetTheoreticalPrice();
            const int yd = y(d);
            if (d == 0.0) {
                // No difference: a flat line, in the discount colour while the price is only estimated.
                dc_.SelectPen(r->IsEstimated() ? below : above);
                dc_.Line(Point{left, z}, Point{right, z});
            } else if (left == right) {
                dc_.SelectPen(yd <= middle ? above : below);
                dc_.Line(Point{f.X(i), yd}, Point{f.X(i), z});
            } else if (f.Highlighted(Point{(left + right) / 2, yd})) {
                FillBar(f.painter, dc_, left, right, yd, z, f.HighlightColour(), false);
            } else {
                const Color colour = (yd <= middle ? s.COLOR_OSV2.color : s.COLOR_OSV1.color) & 0xFFFFFF;
                FillBar(f.painter, dc_, left, right, yd, z, colour, gradient);
            }
        }
    }

    DrawLevels(f, dc_, MakeLevels(s.OSV_DISP_THRESH, s.OSV_PEN_THRESH, s.OSV_THRESH, s.OSV_PV_THRESH),
               [&](double level, bool valueMode) -> LevelPlace {
                   // Without the option there is no value scale: value levels are left out.
                   if (valueMode && option == nullptr) return {kNoRow, {}};
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + H + 1 - (v + M) * H / (2 * M)); },
                       "%.2f");
               });
}

void IndicatorPanels::StrikePrice() {
    OrvaChart& c = *painter_.chart;
    if (!HasOptionsPanel(c)) return;
    SurfaceStateGuard guard(dc_);
    c.PrepareSTRK();
    orva::marketdata::VDataSetOptions* option = ChosenOption(c);
    if (option == nullptr) return;
    const Frame f(painter_, values_);
    const ChartSettings& s = f.Settings();

    const auto* first = OptionRecord(*option, std::max(f.F, 0));
    double hi = first != nullptr ? first->GetPrice() : 0.0;
    double lo = hi;
    for (int i = f.F; i < std::min(f.L, c.GetCurrentBar()); ++i) {
        if (const auto* r = OptionRecord(*option, i)) {
            hi = std::max({hi, static_cast<double>(r->GetPrice()), static_cast<double>(r->GetTheoreticalPrice())});
            lo = std::min({lo, static_cast<double>(r->GetPrice()), static_cast<double>(r->GetTheoreticalPrice())});
        }
    }
    f.Slot(panel_slot::kStrk, hi);
    f.Slot(panel_slot::kStrk + 1, lo);
    double range = std::abs(hi - lo);
    if (range == 0.0) range = 1;
    const double H = f.H == 0 ? 1 : f.H;
    f.Text(panel_text::kStrk, Format("%4.2f", range));
    auto y = [&](double p) { return f.r.top + 1 + (hi - p) * H / range; };

    Polylines market;
    Polylines theoretical;
    for (int i = f.F; i <= f.L; ++i) {
        const auto* before = OptionRecord(*option, i - 1);
        const auto* now = OptionRecord(*option, i);
        if (before == nullptr || now == nullptr) continue;
        market.Add(f.X(i - 1), y(before->GetPrice()), f.X(i), y(now->GetPrice()));
        theoretical.Add(f.X(i - 1), y(before->GetTheoreticalPrice()), f.X(i), y(now->GetTheoreticalPrice()));
    }
    market.Draw(dc_, DataPen(s.COLOR_VOI_STRK2));
    theoretical.Draw(dc_, DataPen(s.COLOR_VOI_STRK));

    DrawLevels(f, dc_, MakeLevels(s.STRK_DISP_THRESH, s.STRK_PEN_THRESH, s.STRK_THRESH, s.STRK_PV_THRESH),
               [&](double level, bool valueMode) {
                   return PercentOrValue(
                       f, level, valueMode, [&](double v) { return ToInt(f.r.top + 1 + (hi - v) * H / range); },
                       "%.2f");
               });
}

// ---- Commitment of Traders ---------------------------------------------------------------------

namespace {

using CotRows = orva::marketdata::VDataSetCOT::Map;

/// The report figures of one record, futures only or with options.
struct CotFigures {
    double openInterest = 0;
    std::array<double, 3> longs{};   ///< commercial, large, small
    std::array<double, 3> shorts{};

    CotFigures(const orva::marketdata::VDataRecCOT& record, bool withOptions) {
        const int base = withOptions ? 9 : 2;
        auto word = [&](int i) { return static_cast<double>(record.GetWord(base + i)); };
        openInterest = word(0);
        // Stored as open interest, then large, commercial and small traders' long and short.
        longs = {word(3), word(1), word(5)};
        shorts = {word(4), word(2), word(6)};
    }
    double Net(int group) const {
        return longs[static_cast<std::size_t>(group)] - shorts[static_cast<std::size_t>(group)];
    }
};

const CotRows& CotRowsOf(const OrvaChart& c) {
    static const CotRows kNoRows;
    const auto* symbol = dynamic_cast<const orva::marketdata::VSymbolFutures*>(c.GetSymbol());
    return symbol != nullptr ? symbol->GetCotSet().Rows() : kNoRows;
}

/// The drawn bars held within the chart's bars (F' and L').
std::pair<int, int> ClampedRange(const Frame& f) {
    const int last = std::max(f.chart.GetBarCount() - 1, 0);
    const int first = std::clamp(f.F, 0, last);
    return {first, std::max(std::clamp(f.L, 0, last), first)};
}

/// Where a group of reports falls due on the bars, as one pass walks them.
struct CotPass {
    /// The date whose first report on or after it is the candidate of bar i.
    std::function<orva::marketdata::VDate(int i)> lookup;
    bool skipBarZero = false;  ///< bar 0 is passed over
    bool startRule = false;    ///< groups due at bar 5 or earlier draw nothing
    enum class Span { BackK, BackOne, Forward } span = Span::BackK;
};

/// Walks the bars first to last and calls due(i, spanLeft, spanRight, report)
/// for each report group that falls due.
template <typename DueFn>
void WalkReports(const Frame& f, const CotRows& rows, int first, int last, const CotPass& pass, DueFn due) {
    if (rows.empty()) return;
    auto previous = rows.begin();
    bool looking = true;
    int k = 0;
    orva::marketdata::VDate weekEnd;
    for (int i = first; i <= last; ++i) {
        if (pass.skipBarZero && i == 0) continue;
        if (looking) {
            const auto candidate = rows.lower_bound(pass.lookup(i));
            if (candidate == rows.end()) return;
            weekEnd = candidate->first.WeekEnd();
            // A report less than five days after the previous one is passed over.
            if (candidate->first > previous->first && candidate->first.Compare(previous->first) >= 5) {
                previous = candidate;
                looking = false;
            }
        }
        if (!looking && f.chart.GetBarDate(i) >= weekEnd) {
            looking = true;
            if (pass.startRule && i <= 5) {
                k = 0;
            } else {
                k = std::min(k, 5);
                int left = f.X(i) - k * f.P;
                int right = f.X(i);
                if (pass.span == CotPass::Span::BackOne) left = f.X(i) - f.P;
                if (pass.span == CotPass::Span::Forward) left = f.X(i), right = f.X(i) + f.P;
                due(i, left, right, previous->second);
                k = 0;
            }
        }
        ++k;
    }
}

}  // namespace

void IndicatorPanels::CommitmentOfTraders() {
    OrvaChart& c = *painter_.chart;
    if (c.TYPE == orva::chart::chart_type::kSpread) return;
    c.GetCOTValue(0, 0);  // the study's extremes are computed with it
    if (painter_.LastDrawnBar() >= painter_.FirstDrawnBar()) CotPositions();
    if (c.settings.SHOW_JBCOT != 0) CotIndicator();
}

void IndicatorPanels::CotPositions() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    const OrvaChart& c = f.chart;
    const ChartSettings& s = f.Settings();
    const CotRows& rows = CotRowsOf(c);
    const auto [first, last] = ClampedRange(f);
    const int mode = std::clamp(s.COT_TYPE, 0, 3);
    const bool net = mode <= 1;
    const bool withOptions = s.COT_DATA != 0;
    const int type = c.TYPE;
    const std::array<const LogPen*, 3> groupPens{&s.PEN_COMM, &s.PEN_LARGE, &s.PEN_SMALL};
    std::array<bool, 3> visible{};
    int V = 0;
    for (std::size_t g = 0; g < 3; ++g) V += (visible[g] = !Hidden(*groupPens[g])) ? 1 : 0;

    // Scales: the reports of the drawn dates, or the chart's extremes.
    double M = 0;
    double oiMax = 0;
    double oiMin = 0;
    if (s.COT_RELATIVE_SCALE != 0) {
        bool any = false;
        const auto from = rows.lower_bound(c.GetBarDate(first));
        const auto to = rows.upper_bound(c.GetBarDate(last));
        for (auto it = from; it != to && it != rows.end(); ++it) {
            const CotFigures r(it->second, withOptions);
            for (int g = 0; g < 3; ++g) {
                if (!visible[static_cast<std::size_t>(g)]) continue;
                M = std::max(M, net ? std::abs(r.Net(g))
                                    : std::max(std::abs(r.longs[static_cast<std::size_t>(g)]),
                                               std::abs(r.shorts[static_cast<std::size_t>(g)])));
            }
            const double oi = std::abs(r.openInterest);
            oiMax = any ? std::max(oiMax, oi) : oi;
            oiMin = any ? std::min(oiMin, oi) : oi;
            any = true;
        }
    } else {
        M = net ? c.cotLargestNet : c.cotLargestFigure;
        oiMax = c.cotLargestOpenInterest;
        oiMin = c.cotSmallestOpenInterest;
    }
    if (M == 0.0) M = 1;
    double R = std::abs(oiMax - oiMin);
    if (R == 0.0) R = 1;
    f.Slot(panel_slot::kCot, oiMax);
    f.Slot(panel_slot::kCot + 1, oiMin);
    f.Text(panel_text::kCot, Format("%4.0f", M));

    const double H = f.FullHeight();
    const int top = f.r.top;
    auto y = [&](double v) { return top + ToInt(1 + H - (v + M) * H / (2 * M)); };
    const int z = top + ToInt(1 + H - H / 2);
    const int mid = top + ToInt(H / 2);
    auto yOI = [&](double u) { return top + ToInt((oiMax - u) * H / R); };

    std::array<Pen, 3> pens;
    std::array<Pen, 3> shortPens;
    std::array<Color, 3> colours{};
    std::array<Color, 3> shortColours{};
    for (std::size_t g = 0; g < 3; ++g) {
        pens[g] = DataPen(*groupPens[g]);
        colours[g] = groupPens[g]->color & 0xFFFFFF;
        shortColours[g] = s.COT_SHADE_SHOW != 0 ? ChartDraw::DarkenColor(colours[g], s.COT_SHADE) : colours[g];
        shortPens[g] = Pen::Solid(shortColours[g], pens[g].width);
    }
    auto date = [&c](int i) { return c.GetBarDate(i); };

    // The groups, as histograms or as lines.
    const bool daily = type == orva::chart::chart_type::kContractDaily || type == orva::chart::chart_type::kLongTermDaily;
    const bool weekly = type == orva::chart::chart_type::kLongTermWeekly;
    const bool histogram = (mode == 0 || mode == 2) && V > 0 && (daily || (weekly && f.P >= V));
    if (daily || weekly) {
        CotPass pass;
        pass.lookup = date;
        if (histogram) {
            pass.startRule = daily;
            pass.span = daily ? CotPass::Span::BackK : CotPass::Span::Forward;
            if (weekly && mode == 0) {
                pass.lookup = [&c](int i) { return c.GetBarDate(i - 1); };
                pass.skipBarZero = true;
            }
            WalkReports(f, rows, first, last, pass, [&](int, int left, int right, const orva::marketdata::VDataRecCOT& rec) {
                const CotFigures r(rec, withOptions);
                const int w = (right - left) / V;
                int slotLeft = left;
                for (std::size_t g = 0; g < 3; ++g) {
                    if (!visible[g]) continue;
                    int l = slotLeft;
                    int rr = slotLeft + w;
                    if (V == 1) l = left + 1, rr = left + w;
                    slotLeft += w;
                    auto bar = [&](double v, const Pen& pen, Color colour) {
                        const int yv = y(v);
                        if (l == rr) {
                            dc_.SelectPen(pen);
                            dc_.Line(Point{l, yv}, Point{l, z});
                            return;
                        }
                        const bool lit = f.Highlighted(Point{l + (rr - l) / 2, yv});
                        dc_.FillRect(Rect{l, std::min(yv, z), rr, std::max(yv, z)}, lit ? f.HighlightColour() : colour);
                    };
                    const double longs = r.longs[g];
                    const double shorts = r.shorts[g];
                    const bool flat = net ? r.Net(static_cast<int>(g)) == 0.0 : (longs == 0.0 && shorts == 0.0);
                    if (flat) {
                        dc_.SelectPen(pens[g]);
                        dc_.Line(Point{l, z}, Point{rr, z});
                    } else if (net) {
                        bar(r.Net(static_cast<int>(g)), pens[g], colours[g]);
                    } else {
                        bar(longs, pens[g], colours[g]);
                        bar(-shorts, shortPens[g], shortColours[g]);
                    }
                }
            });
        } else if (V > 0) {
            pass.span = daily ? CotPass::Span::BackK : CotPass::Span::BackOne;
            // A weekly bar looks from a week before its own date, as the open-interest
            // pass does, so that it finds the report of its own week: looked up from its
            // own Friday it would find the next week's report and be due only every
            // second bar, losing every other report.
            if (weekly) pass.lookup = [&c](int i) { return c.GetBarDate(i) - 7; };
            std::array<int, 3> lastLong{mid, mid, mid};
            std::array<int, 3> lastShort{mid, mid, mid};
            WalkReports(f, rows, first, last, pass, [&](int i, int left, int right, const orva::marketdata::VDataRecCOT& rec) {
                const CotFigures r(rec, withOptions);
                for (std::size_t g = 0; g < 3; ++g) {
                    if (!visible[g]) continue;
                    const int a = net ? y(r.Net(static_cast<int>(g))) : y(r.longs[g]);
                    const int b = y(-r.shorts[g]);
                    dc_.SelectPen(pens[g]);
                    dc_.Line(Point{left, i == 0 ? mid : lastLong[g]}, Point{right, i == 0 ? mid : a});
                    lastLong[g] = i == 0 ? mid : a;
                    if (!net) {
                        dc_.SelectPen(shortPens[g]);
                        dc_.Line(Point{left, i == 0 ? mid : lastShort[g]}, Point{right, i == 0 ? mid : b});
                        lastShort[g] = i == 0 ? mid : b;
                    }
                }
            });
        }
    }

    // The open interest, with its own walk over the reports.
    if (!Hidden(s.PEN_COTOI)) {
        CotPass pass;
        pass.lookup = date;
        pass.startRule = true;
        bool midAtZero = !net;
        // On a weekly chart in every mode, from a week before the bar's date (see the lines above).
        if (weekly) pass.lookup = [&c](int i) { return c.GetBarDate(i) - 7; };
        if (!net && !daily) pass.span = CotPass::Span::BackOne, pass.startRule = false;
        int lastRow = mid;
        Polylines line;
        WalkReports(f, rows, first, last, pass, [&](int i, int left, int right, const orva::marketdata::VDataRecCOT& rec) {
            const CotFigures r(rec, withOptions);
            const bool atZero = midAtZero && i == 0;
            const int row = atZero ? mid : yOI(r.openInterest);
            line.segments.push_back(Segment{{left, atZero ? mid : lastRow}, {right, row}});
            lastRow = row;
        });
        line.Draw(dc_, DataPen(s.PEN_COTOI));
    }

    if (net) {
        DrawLevels(f, dc_, MakeLevels(s.COT_DISP_THRESH, s.COT_PEN_THRESH, s.COT_THRESH, s.COT_PV_THRESH),
                   [&](double t, bool valueMode) -> LevelPlace {
                       const double level = valueMode ? t : t / 100 * M;
                       return {top + ToInt(1 + H - (level + M) * H / (2 * M)),
                               orva::platform::WideToUtf8(FormatLargeNumber(WholeNumber(t)))};
                   });
    }
}

void IndicatorPanels::CotIndicator() {
    SurfaceStateGuard guard(dc_);
    const Frame f(painter_, values_);
    OrvaChart& c = f.chart;
    const ChartSettings& s = f.Settings();
    const CotRows& rows = CotRowsOf(c);
    if (rows.empty() || c.GetBarCount() <= 0) return;
    const auto [first, last] = ClampedRange(f);
    const bool withOptions = s.COT_DATA != 0;
    const std::array<bool, 2> lineShown{!Hidden(s.PEN_COTMA1), !Hidden(s.PEN_COTMA2)};
    const std::array<bool, 3> groupShown{!Hidden(s.PEN_COMM), !Hidden(s.PEN_LARGE), !Hidden(s.PEN_SMALL)};

    // The scale: the visible groups' net positions of the drawn dates and the lines of the drawn bars.
    double M = 0;
    const auto to = rows.upper_bound(c.GetBarDate(last));
    for (auto it = rows.lower_bound(c.GetBarDate(first)); it != to && it != rows.end(); ++it) {
        const CotFigures r(it->second, withOptions);
        for (int g = 0; g < 3; ++g) {
            if (groupShown[static_cast<std::size_t>(g)]) M = std::max(M, std::abs(r.Net(g)));
        }
    }
    for (int i = f.F; i <= f.L; ++i) {
        for (int line = 0; line < 2; ++line) {
            if (lineShown[static_cast<std::size_t>(line)]) M = std::max(M, std::abs(static_cast<double>(c.GetCOTValue(line, i))));
        }
    }
    if (M == 0.0) M = 1;
    const double H = f.FullHeight();
    const int top = f.r.top;
    auto y = [&](double v) { return top + ToInt(1 + H - (v + M) * H / (2 * M)); };
    const int mid = top + ToInt(H / 2);

    // The lines stop at the last report the drawn bars have reached: the
    // Friday of the report on or after the last drawn bar, or the Saturday
    // before it while that Friday is still to come.
    auto report = rows.lower_bound(c.GetBarDate(last));
    if (report == rows.end()) report = std::prev(rows.end());
    orva::marketdata::VDate cutOff = report->first.WeekEnd();
    if (c.GetBarDate(last) < cutOff) cutOff = cutOff - 6;

    std::array<Polylines, 2> lines;
    std::array<int, 2> lastRow{mid, mid};
    for (int i = first; i <= last; ++i) {
        if (c.GetBarDate(i) > cutOff) break;
        for (std::size_t line = 0; line < 2; ++line) {
            const int row = i == 0 ? mid : y(-c.GetCOTValue(static_cast<int>(line), i));
            const int from = i == 0 ? mid : lastRow[line];
            if (lineShown[line]) lines[line].segments.push_back(Segment{{f.X(i) - f.P, from}, {f.X(i), row}});
            lastRow[line] = row;
        }
    }
    lines[0].Draw(dc_, DataPen(s.PEN_COTMA1));
    lines[1].Draw(dc_, DataPen(s.PEN_COTMA2));
}

}  // namespace orva::chartview
