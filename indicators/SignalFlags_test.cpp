#include "indicators/SignalFlags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::indicators {
namespace {

TEST(SignalFlags, KeyIsLineTimesTenPlusKind) {
    EXPECT_EQ(SignalKey(0, 0), 0);
    EXPECT_EQ(SignalKey(10, 4), 104);
    EXPECT_EQ(SignalKey(3, 2), 32);
}

TEST(SignalFlags, TestReadsBuyFirstThenSell) {
    SignalSlots table(1);
    const SignalFlagsRef f = table[0];
    EXPECT_EQ(f.Test(0xFFFFFFFF, 0, 0), 0);  // both maps empty
    f.SetSell(0x10, 0, 0);
    EXPECT_EQ(f.Test(0x10, 0, 0), -1);
    f.SetBuy(0x10, 0, 0);  // a study never sets both; when both match, buy wins
    EXPECT_EQ(f.Test(0x10, 0, 0), 1);
    EXPECT_EQ(f.Test(0x20, 0, 0), 0);
    EXPECT_EQ(f.Test(0x30, 0, 0), 1);  // a mask of several bits matches when any one is set
    EXPECT_EQ(f.Test(0x10, 1, 0), 0);  // other slot
}

TEST(SignalFlags, TestAnswersZeroOutsideTheSlotRange) {
    SignalSlots table(1);
    const SignalFlagsRef f = table[0];
    f.SetBuy(0x1, 11, 0);  // key 110
    f.SetBuy(0x1, 0, 5);   // key 5 = line 0, kind 5
    EXPECT_EQ(f.Test(0x1, 11, 0), 0);
    EXPECT_EQ(f.Test(0x1, 0, 5), 0);
    EXPECT_EQ(f.Test(0x1, -1, 0), 0);
    EXPECT_EQ(f.Test(0x1, 10, 4), 0);
}

TEST(SignalFlags, ClearBitsNeverCreatesEntriesAndLeavesZeroEntries) {
    SignalSlots table(1);
    const SignalFlagsRef f = table[0];
    f.ClearBits(0x8, 0, 0);
    EXPECT_FALSE(f.HasBuy());
    EXPECT_FALSE(f.HasSell());
    f.SetBuy(0x8 | 0x2, 0, 0);
    f.ClearBits(0x8, 0, 0);
    EXPECT_EQ(f.BuyBits(0, 0), 0x2u);
    f.ClearBits(0x2, 0, 0);
    EXPECT_TRUE(f.HasBuy());  // the entry remains, with value 0
    EXPECT_EQ(f.Test(0x2, 0, 0), 0);
    EXPECT_EQ(f.AllBits(), 0u);
}

TEST(SignalFlags, CountBitsCountsEntriesNotBits) {
    SignalSlots table(1);
    const SignalFlagsRef f = table[0];
    f.SetBuy(0x3, 0, 0);
    f.SetBuy(0x1, 10, 4);
    f.SetSell(0x4, 2, 1);
    int buys = -1, sells = -1;
    EXPECT_TRUE(f.CountBits(0x1, buys, sells));
    EXPECT_EQ(buys, 2);
    EXPECT_EQ(sells, 0);
    EXPECT_FALSE(f.CountBits(0x100, buys, sells));
    EXPECT_EQ(buys, 0);
    EXPECT_EQ(f.AllBits(), 0x7u);
}

TEST(SignalFlags, CopiesAreIndependentValues) {
    SignalSlots a(1);
    a[0].SetBuy(0x1, 0, 0);
    SignalSlots b = a;
    b[0].SetSell(0x2, 0, 0);
    b[0].ClearBits(0x1, 0, 0);
    EXPECT_EQ(a[0].Test(0x1, 0, 0), 1);
    EXPECT_FALSE(a[0].HasSell());
    EXPECT_FALSE(a == b);
}

TEST(SignalFlags, ManySlotsOfOneBarStayApartThroughCopiesAndMoves) {
    SignalSlots f(1);
    for (int line = 0; line <= 10; ++line)
        for (int kind = 0; kind <= 4; ++kind) {
            if ((line + kind) % 2)
                f[0].SetBuy(1u << kind, line, kind);
            else
                f[0].SetSell(1u << kind, line, kind);
        }
    const SignalSlots copy = f;
    SignalSlots moved = std::move(f);
    for (const SignalSlots* g : {&copy, static_cast<const SignalSlots*>(&moved)})
        for (int line = 0; line <= 10; ++line)
            for (int kind = 0; kind <= 4; ++kind) {
                const bool buy = (line + kind) % 2;
                EXPECT_EQ((*g)[0].BuyBits(line, kind), buy ? 1u << kind : 0u) << line << "/" << kind;
                EXPECT_EQ((*g)[0].SellBits(line, kind), buy ? 0u : 1u << kind) << line << "/" << kind;
                EXPECT_EQ((*g)[0].Test(1u << kind, line, kind), buy ? 1 : -1);
            }
    int buys = 0, sells = 0;
    EXPECT_TRUE(copy[0].CountBits(0x1, buys, sells));
    EXPECT_EQ(buys + sells, 11);  // kind 0 of every line
    moved[0].ClearBits(0x1F, 7, 4);
    EXPECT_EQ(moved[0].Test(0x1F, 7, 4), 0);
    EXPECT_EQ(copy[0].Test(0x10, 7, 4), 1);
}

// Each bar keeps its own flags in every slot while the bar count changes:
// bars added hold none, bars cut lose theirs, a slot made late starts empty
// on the bars before it.
TEST(SignalFlags, BarsOfTheTableKeepTheirOwnFlagsAsTheCountChanges) {
    SignalSlots t(3);
    t[1].SetBuy(0x4, 0, 0);
    t.resize(6);
    t[5].SetSell(0x8, 10, 4);  // the overlay slot is made at the sixth bar
    EXPECT_EQ(t[1].Test(0x4, 0, 0), 1);
    for (std::size_t bar : {0u, 2u, 3u, 4u}) {
        EXPECT_EQ(t[bar].AllBits(), 0u) << "bar " << bar;
        EXPECT_FALSE(t[bar].HasBuy()) << "bar " << bar;
        EXPECT_FALSE(t[bar].HasSell()) << "bar " << bar;
    }
    EXPECT_EQ(t[1].Test(0x4, 10, 4), 0);
    EXPECT_EQ(t[5].Test(0x8, 10, 4), -1);
    t.resize(2);  // the sixth bar goes
    t.resize(6);  // and comes back empty
    EXPECT_EQ(t[5].AllBits(), 0u);
    EXPECT_FALSE(t[5].HasSell());
    EXPECT_EQ(t[1].BuyBits(0, 0), 0x4u);
    int bars = 0, withFlags = 0;
    for (const SignalFlags f : t) {
        ++bars;
        withFlags += f.AllBits() != 0;
    }
    EXPECT_EQ(bars, 6);
    EXPECT_EQ(withFlags, 1);
}

// Tables compare by what their bars hold: a slot made on one side only
// equals one that holds nothing, and so does a slot whose bits were cleared
// before they were ever set; a side set then cleared still counts.
TEST(SignalFlags, TablesCompareByTheFlagsOfTheirBars) {
    SignalSlots a(4), b(4);
    EXPECT_TRUE(a == b);
    a[2].ClearBits(0x1, 0, 0);  // makes nothing
    EXPECT_TRUE(a == b);
    a[2].SetBuy(0x1, 3, 1);
    EXPECT_FALSE(a == b);
    b[2].SetBuy(0x1, 3, 1);
    EXPECT_TRUE(a == b);
    a[3].SetSell(0x2, 0, 0);
    a[3].ClearBits(0x2, 0, 0);  // bits gone, the sell side stays
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a[3].HasSell());
    EXPECT_FALSE(SignalSlots(4) == SignalSlots(5));
}

// UpdateRun clears the study's own bits and sets them on each verdict's
// side; other studies' bits and every side once set are kept.
TEST(SignalFlags, UpdateRunSetsTheVerdictsAndKeepsOtherStudiesBits) {
    struct Case {
        std::string name;
        std::size_t first;
        std::vector<std::int32_t> verdicts;
        std::vector<int> own;  ///< the study's Test at bars 0 to 7 afterwards
    };
    const std::vector<Case> cases = {
        {"no verdicts over bars flagged before", 0, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"buys and sells over every bar", 0, {1, -1, 1, 1, -1, -1, 1, -1}, {1, -1, 1, 1, -1, -1, 1, -1}},
        {"verdicts from a later bar on", 3, {-1, 0, 1, 0, -1}, {0, 1, 0, -1, 0, 1, 0, -1}},
        {"verdicts other than one count by their sign", 1, {5, -7, 0, 2, -2, 0, 0}, {0, 1, -1, 0, 1, -1, 0, 0}},
    };
    constexpr std::uint32_t kOwn = signal_bit::kMACD, kOther = signal_bit::kRSI;
    for (const Case& c : cases) {
        // Bars 1 and 4 hold the study's own buy and sell, bars 2 and 4 another study's.
        SignalSlots t(8);
        t[1].SetBuy(kOwn, 0, 0);
        t[4].SetSell(kOwn, 0, 0);
        t[2].SetSell(kOther, 0, 0);
        t[4].SetBuy(kOther, 0, 0);
        t.UpdateRun(c.first, c.verdicts.data(), c.verdicts.size(), kOwn, 0, 0, [](std::size_t) {});
        for (std::size_t bar = 0; bar < 8; ++bar)
            EXPECT_EQ(t[bar].Test(kOwn, 0, 0), c.own[bar]) << c.name << ", bar " << bar;
        EXPECT_EQ(t[2].Test(kOther, 0, 0), -1) << c.name;
        EXPECT_EQ(t[4].Test(kOther, 0, 0), 1) << c.name;
        EXPECT_TRUE(t[4].HasSell()) << c.name;  // a side once set stays
    }
}

// The chart writes the studies' slot and the overlays' slot: 9 bytes a bar
// each (a word of buy and sell bits and a byte of sides), none for a slot
// no bar uses.
TEST(SignalFlags, RoomIsTakenPerSlotInUse) {
    SignalSlots t(10);
    EXPECT_EQ(t.BytesPerBar(), 0u);
    t[0].SetBuy(signal_bit::kRSI, 0, 0);
    t[9].SetSell(signal_bit::kZigZag, kOverlaySignalLine, kOverlaySignalKind);
    t[4].SetBuy(signal_bit::kCCI, 0, 0);
    EXPECT_EQ(t.BytesPerBar(), 18u);
    t.reserve(100);
    EXPECT_GE(t.capacity(), 100u);
    EXPECT_EQ(t.size(), 10u);
}

}  // namespace
}  // namespace orva::indicators
