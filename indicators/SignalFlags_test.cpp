#include "indicators/SignalFlags.h"

#include <gtest/gtest.h>

namespace orva::indicators {
namespace {

TEST(SignalFlags, KeyIsLineTimesTenPlusKind) {
    EXPECT_EQ(SignalKey(0, 0), 0);
    EXPECT_EQ(SignalKey(10, 4), 104);
    EXPECT_EQ(SignalKey(3, 2), 32);
}

TEST(SignalFlags, TestReadsBuyFirstThenSell) {
    SignalFlags f;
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
    SignalFlags f;
    f.SetBuy(0x1, 11, 0);  // key 110
    f.SetBuy(0x1, 0, 5);   // key 5 = line 0, kind 5
    EXPECT_EQ(f.Test(0x1, 11, 0), 0);
    EXPECT_EQ(f.Test(0x1, 0, 5), 0);
    EXPECT_EQ(f.Test(0x1, -1, 0), 0);
    EXPECT_EQ(f.Test(0x1, 10, 4), 0);
}

TEST(SignalFlags, ClearBitsNeverCreatesEntriesAndLeavesZeroEntries) {
    SignalFlags f;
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
    SignalFlags f;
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
    SignalFlags a;
    a.SetBuy(0x1, 0, 0);
    SignalFlags b = a;
    b.SetSell(0x2, 0, 0);
    b.ClearBits(0x1, 0, 0);
    EXPECT_EQ(a.Test(0x1, 0, 0), 1);
    EXPECT_FALSE(a.HasSell());
}

TEST(SignalFlags, ManySlotsOfOneBarStayApartThroughCopiesAndMoves) {
    SignalFlags f;
    for (int line = 0; line <= 10; ++line)
        for (int kind = 0; kind <= 4; ++kind) {
            if ((line + kind) % 2)
                f.SetBuy(1u << kind, line, kind);
            else
                f.SetSell(1u << kind, line, kind);
        }
    const SignalFlags copy = f;
    SignalFlags moved = std::move(f);
    for (const SignalFlags* g : {&copy, static_cast<const SignalFlags*>(&moved)})
        for (int line = 0; line <= 10; ++line)
            for (int kind = 0; kind <= 4; ++kind) {
                const bool buy = (line + kind) % 2;
                EXPECT_EQ(g->BuyBits(line, kind), buy ? 1u << kind : 0u) << line << "/" << kind;
                EXPECT_EQ(g->SellBits(line, kind), buy ? 0u : 1u << kind) << line << "/" << kind;
                EXPECT_EQ(g->Test(1u << kind, line, kind), buy ? 1 : -1);
            }
    int buys = 0, sells = 0;
    EXPECT_TRUE(copy.CountBits(0x1, buys, sells));
    EXPECT_EQ(buys + sells, 11);  // kind 0 of every line
    moved.ClearBits(0x1F, 7, 4);
    EXPECT_EQ(moved.Test(0x1F, 7, 4), 0);
    EXPECT_EQ(copy.Test(0x10, 7, 4), 1);
}

}  // namespace
}  // namespace orva::indicators
