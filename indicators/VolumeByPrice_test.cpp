// Volume by price: rows of up and down volume, the window and the one-record-late volume.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "indicators/IndicatorEngine.h"
#include "indicators/TestBars.h"

namespace orva::indicators {
namespace {

// Rows of height 2 from base 10 (row 0: 10..12, row 1: 12..14, row 2: 14..16).
// Bar (open, close, its record's volume); bar j's volume is record j + 1's:
//   0: 11 -> 10 (down, at the base: row 0), volume 100
//   1: 12 -> 12 (close = open: up, row 1),  volume 200
//   2: 15 -> 16 (up, at the top: last row), volume 300
//   3: 17 -> 13 (down, row 1),              volume 400
//   4: 13 -> 13 (the current bar: record 5 lies outside the range), 0
//   5: a record past the current bar, volume 500
VectorBarSource Bars() {
    const double rows[][3] = {{11, 10, 999}, {12, 12, 100}, {15, 16, 200}, {17, 13, 300}, {13, 13, 400}, {13, 13, 500}};
    std::vector<BarValues> bars;
    for (const auto& r : rows)
        bars.push_back(BarValues{0, float(r[0]), float(std::max(r[0], r[1])), float(std::min(r[0], r[1])), float(r[1]),
                                 float(r[2]), 0});
    return VectorBarSource(std::move(bars));
}

TEST(VolumeByPrice, RowsOfTheWindow) {
    struct Case {
        std::string name;
        std::size_t count;  // bars up to and including the current bar
        int barsBack;
        std::vector<VolumeRow> want;
    } cases[] = {
        {"every bar", 5, 275, {{0, 100}, {200, 400}, {300, 0}}},
        {"three bars back", 5, 3, {{0, 0}, {0, 400}, {0, 0}}},
        {"only the current bar", 5, 2, {{0, 0}, {0, 0}, {0, 0}}},
        {"bars back 0", 5, 0, {{0, 0}, {0, 0}, {0, 0}}},
        // The current bar moved back to bar 3: its volume would come from record 4.
        {"current bar moved back", 4, 275, {{0, 100}, {200, 0}, {300, 0}}},
    };
    IndicatorEngine e;
    const VectorBarSource bars = Bars();
    for (const Case& c : cases) {
        BarRange range(bars, c.count);
        VolumeRows rows;
        e.ComputeVolumeByPrice(range, rows, c.barsBack, 2.0, 10.0, 3);
        ASSERT_EQ(rows.size(), c.want.size()) << c.name;
        for (std::size_t k = 0; k < c.want.size(); ++k) {
            EXPECT_EQ(rows[int(k)].up, c.want[k].up) << c.name << " row " << k;
            EXPECT_EQ(rows[int(k)].down, c.want[k].down) << c.name << " row " << k;
        }
    }
}

TEST(VolumeByPrice, ClosesOutsideTheRangeAndBadRowSettings) {
    IndicatorEngine e;
    const VectorBarSource bars = Bars();
    // Base 100: every close lies below it and falls into row 0.
    {
        BarRange range(bars, 5);
        VolumeRows rows;
        e.ComputeVolumeByPrice(range, rows, 275, 2.0, 100.0, 3);
        EXPECT_EQ(rows[0], (VolumeRow{500, 500}));
        EXPECT_EQ(rows.size(), 3u);
    }
    // No rows or an unusable height: an empty profile, no row -1.
    struct Bad {
        std::string name;
        double height;
        int rows;
    } bad[] = {{"zero rows", 2.0, 0}, {"negative rows", 2.0, -3}, {"zero height and no rows", 0.0, 0},
               {"negative height", -1.0, 12}, {"height not a number", std::nan(""), 12},
               {"infinite height", INFINITY, 12}};
    for (const Bad& b : bad) {
        BarRange range(bars, 5);
        VolumeRows rows{{7, VolumeRow{1, 1}}};
        e.ComputeVolumeByPrice(range, rows, 275, b.height, 10.0, b.rows);
        EXPECT_TRUE(rows.empty()) << b.name;
    }
    // Height 0 (every close of the window the same): all volume in the last
    // row, split into up and down as usual, whatever the base.
    for (double base : {10.0, 13.0, 100.0}) {
        BarRange range(bars, 5);
        VolumeRows rows;
        e.ComputeVolumeByPrice(range, rows, 275, 0.0, base, 4);
        ASSERT_EQ(rows.size(), 4u) << base;
        EXPECT_EQ(rows[3], (VolumeRow{500, 500})) << base;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(rows[k], VolumeRow{}) << base << " row " << k;
    }
    // A huge row count is held at the largest profile.
    {
        BarRange range(bars, 5);
        VolumeRows rows;
        e.ComputeVolumeByPrice(range, rows, 275, 1e-9, 10.0, 2'000'000'000);
        EXPECT_EQ(rows.size(), std::size_t(kMaxVolumeRows));
    }
    // No bars: the rows are left as they were.
    {
        const VectorBarSource empty;
        BarRange range(empty, 0);
        VolumeRows rows{{3, VolumeRow{4, 5}}};
        e.ComputeVolumeByPrice(range, rows, 275, 2.0, 10.0, 3);
        EXPECT_EQ(rows.size(), 1u);
    }
}

TEST(VolumeByPrice, RowOfEveryCloseMatchesALinearSearch) {
    // Closes across the range, on and between the row edges: the row must be
    // the first whose top lies above the close, else the last one.
    std::vector<BarValues> bars;
    for (int j = 0; j <= 80; ++j) {
        const float c = 9.0f + 0.1f * float(j);
        bars.push_back(BarValues{0, c, c, c, c, float(j + 1), 0});
    }
    const VectorBarSource source(bars);
    const double base = 9.5, height = 0.7;
    const int count = 7;
    VolumeRows want;
    for (int k = 0; k < count; ++k) want[k] = VolumeRow{};
    for (std::size_t j = 0; j + 1 < bars.size(); ++j) {
        const double c = bars[j].close;
        int row = count - 1;
        for (int k = 0; k < count; ++k)
            if (base + (k + 1) * height > c) {
                row = k;
                break;
            }
        want[row].up += static_cast<std::int64_t>(bars[j + 1].volume);
    }
    IndicatorEngine e;
    BarRange range(source);
    VolumeRows rows;
    e.ComputeVolumeByPrice(range, rows, 1000, height, base, count);
    EXPECT_EQ(rows, want);
}

// A profile continued over more bars (the chart's current bar moving on, or
// bars appended, the last one first with another close and volume) holds the rows of
// one computation over the same bars; other rows, another window or fewer
// bars sum the window again.
TEST(VolumeByPrice, ContinuedRowsEqualOneComputation) {
    const std::vector<BarValues> all = test::RandomBars(120, 7);
    struct Step {
        std::size_t count;
        int barsBack;
        double height;
        int rows;
        bool provisionalLast = false;  // the last bar first arrives with another close
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
    };
    std::vector<Case> cases = {
        {"one bar at a time, window longer than the bars", {}},
        {"one bar at a time, sliding window", {}},
        {"provisional last bars", {}},
        {"several bars at once", {{10, 20, 1.5, 8}, {17, 20, 1.5, 8}, {40, 20, 1.5, 8}, {41, 20, 1.5, 8}, {90, 20, 1.5, 8}}},
        {"rows changed on the way", {{30, 25, 1.5, 8}, {31, 25, 2.0, 8}, {32, 25, 2.0, 6}, {33, 25, 2.0, 6}}},
        {"window changed on the way", {{30, 25, 1.5, 8}, {31, 12, 1.5, 8}, {32, 12, 1.5, 8}}},
        {"current bar moved back", {{60, 25, 1.5, 8}, {45, 25, 1.5, 8}, {46, 25, 1.5, 8}}},
        {"flat rows", {{20, 10, 0.0, 4}, {21, 10, 0.0, 4}, {22, 10, 0.0, 4}}},
    };
    for (std::size_t n = 1; n <= all.size(); ++n) {
        cases[0].steps.push_back({n, 500, 1.5, 8});
        cases[1].steps.push_back({n, 15, 1.5, 8});
        cases[2].steps.push_back({n, 15, 1.5, 8, true});
    }
    IndicatorEngine e;
    const double base = 90.0;
    for (const Case& c : cases) {
        VolumeRows continued;
        VolumeByPriceState state;
        for (const Step& s : c.steps) {
            std::vector<BarValues> bars(all.begin(), all.begin() + std::ptrdiff_t(s.count));
            if (s.provisionalLast) {
                std::vector<BarValues> first = bars;
                first.back().close += 3.0f;
                first.back().open -= 2.0f;
                first.back().volume = first.back().volume * 2.0f + 7.0f;  // the bar before's volume
                const VectorBarSource provisional(std::move(first));
                BarRange range(provisional);
                e.ComputeVolumeByPrice(range, continued, s.barsBack, s.height, base, s.rows, state);
            }
            // The bars of the range and the record after the last, as a chart
            // whose current bar is not its last sees them.
            if (s.count < all.size()) bars.push_back(all[s.count]);
            const VectorBarSource source(std::move(bars));
            BarRange range(source, s.count);
            e.ComputeVolumeByPrice(range, continued, s.barsBack, s.height, base, s.rows, state);
            VolumeRows once;
            BarRange fresh(source, s.count);
            e.ComputeVolumeByPrice(fresh, once, s.barsBack, s.height, base, s.rows);
            ASSERT_EQ(continued, once) << c.name << ", " << s.count << " bars, " << s.barsBack << " back, height "
                                       << s.height << ", " << s.rows << " rows";
        }
    }
}

/// Another source's bars handed over one at a time, without an array or
/// columns: the routine then copies the prices and volumes it reads.
class VolumeByPriceOneByOneBars final : public BarSource {
public:
    explicit VolumeByPriceOneByOneBars(const BarSource& bars) : bars_(bars) {}
    std::size_t Count() const override { return bars_.Count(); }
    BarValues At(std::size_t i) const override { return bars_.At(i); }

private:
    const BarSource& bars_;
};

// Prices and volumes read in place from the source's columns give the rows
// of ones copied bar by bar, in every reading state of the engine, for a
// range that ends before the source's last record (whose volume then counts)
// and one that ends at it.
TEST(VolumeByPrice, RowsFromColumnsInPlaceAreThoseOfCopiedBars) {
    std::vector<BarValues> bars = test::RandomBars(90, 31);
    bars[40].volume = std::numeric_limits<float>::quiet_NaN();
    bars[41].volume = 3e9f;
    bars[42].volume = -12.5f;
    const VectorBarSource columns(bars);
    const VolumeByPriceOneByOneBars copied(columns);
    ASSERT_EQ(copied.Columns(), nullptr);
    const struct {
        const char* name;
        IndicatorEngine::State state;
    } states[] = {{"plain", {}}, {"close only", {0, true, false, false}}, {"masked", {0, false, false, true}}};
    for (const auto& st : states) {
        const IndicatorEngine e(st.state);
        for (std::size_t count : {std::size_t{60}, bars.size()}) {
            VolumeRows inPlace, fromCopies;
            BarRange a(columns, count), b(copied, count);
            e.ComputeVolumeByPrice(a, inPlace, 50, 1.5, 90.0, 12);
            e.ComputeVolumeByPrice(b, fromCopies, 50, 1.5, 90.0, 12);
            EXPECT_FALSE(inPlace.empty()) << st.name << ", " << count << " bars";
            EXPECT_EQ(inPlace, fromCopies) << st.name << ", " << count << " bars";
        }
    }
}

}  // namespace
}  // namespace orva::indicators
