// The "Physical Commodities Setup" list: a row per hedge position, each cell
// by its column's data id, the remaining quantity after the transactions,
// and the row of a position.
#include "trading/PhysicalSetupList.h"

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "trading/HedgeSetupJson.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

// Gives each test its own empty account with a corn contract to fill. The test symbols register
// once for the whole program, so a test may not assume an untouched symbol database, only an
// untouched account.
class PhysicalSetupListTest : public ::testing::Test {
protected:
    void SetUp() override { test::TradingSymbols::Ensure(); }
    // Sets every figure to a neutral value, so a test states only the fields it examines. The
    // returned reference stays in use while further positions are added, so the tests rely on the
    // account not moving its records.
    HedgeInfo& Position(const std::wstring& description, bool isLong, int quantity) {
        HedgeInfo& h = account_.GetOrCreateHedgeInfo(corn_, description);
        h.isLong = isLong;
        h.quantity = quantity;
        h.acres = 0;
        h.yieldPerAcre = 0;
        h.multiplier = 1.0;
        h.breakeven = Money();
        h.basis = Money();
        return h;
    }
    // Adds a sell of the same contract whose user description equals the position's. That pairing
    // is what lets the remaining quantity count it against the position.
    void Sale(const std::wstring& description, int quantity) {
        auto o = std::make_unique<FuturesPhysicalOrder>();
        o->SetContract(corn_);
        o->buy = false;
        o->quantity = quantity;
        o->SetAllDates(orva::marketdata::VDate::FromYmd(2014, 1, 7));
        o->userDescription = description;
        account_.AddPhysicalOrder(std::move(o));
    }

    // Members are built in this order and destroyed in reverse, so the registry exists before the
    // account and outlives it.
    platform::ScopedMemoryRegistry registry_;
    const orva::marketdata::ContractKey corn_{test::kCornId, "2014H"};
    OrvaAccount account_;
};

TEST_F(PhysicalSetupListTest, CellsByDataId) {
    HedgeInfo& bin = Position(L"North bin", true, 5000);
    Sale(L"North bin", 1200);
    HedgeInfo& field = Position(L"South field", false, 3000);
    field.acres = 60;
    field.yieldPerAcre = 50;
    field.multiplier = 1.5;
    field.breakeven = Money::FromDollars(525.0);
    field.basis = Money::FromDollars(-10.0);

    const std::vector<const HedgeInfo*> rows = PhysicalSetupRows(account_);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], &bin) << "the positions' own order";
    // Long 5000 plus a sale counted as -1200 leaves 3800.
    EXPECT_EQ(PhysicalRemainingQuantity(account_, bin), 3800);
    // A short position counts as -3000 and the absolute value is shown; the sale for the other
    // description does not touch it.
    EXPECT_EQ(PhysicalRemainingQuantity(account_, field), 3000);

    struct Case {
        const char* name;
        const HedgeInfo* position;
        int dataId;
        std::wstring expected;
    };
    // Zero is shown in two ways: acres and yield of 0 leave the cell empty, while breakeven and
    // basis print 0.00. An id beyond the last column gives empty text rather than an error.
    const Case cases[] = {
        {"description", &bin, 0, L"North bin"},
        {"long", &bin, 1, L"Long"},
        {"short", &field, 1, L"Short"},
        {"commodity", &bin, 2, L"ZCQ test"},
        {"month", &bin, 3, L"2014H - Mar."},
        {"no acres: empty", &bin, 9, L""},
        {"acres", &field, 9, L"60"},
        {"no yield: empty", &bin, 5, L""},
        {"multiplier of exactly 1", &bin, 10, L"1.0"},
        {"other multiplier", &field, 10, L"1.50"},
        {"zero breakeven", &bin, 6, L"0.00"},
        {"zero basis", &bin, 7, L"0.00"},
        {"breakeven in the symbol's notation", &field, 6, platform::Utf8ToWide(FormatHedgePrice(525.0, corn_))},
        {"basis in the symbol's notation", &field, 7, platform::Utf8ToWide(FormatHedgePrice(-10.0, corn_))},
        {"no such column", &bin, 11, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicalSetupCell(*c.position, c.dataId, PhysicalRemainingQuantity(account_, *c.position)),
                  c.expected)
            << c.name;
    // Quantities carry the unit after a blank; the digits may be grouped.
    const std::wstring remaining = PhysicalSetupCell(bin, 8, 3800);
    // The leading digit and the last three are checked apart, so the text passes with or without a
    // group separator between them.
    EXPECT_EQ(remaining.substr(0, 1), L"3");
    EXPECT_NE(remaining.find(L"800 "), std::wstring::npos) << platform::WideToUtf8(remaining);
    EXPECT_NE(PhysicalSetupCell(field, 5, 0).find(L"50 "), std::wstring::npos);
    // The third character from the end is the point, as in 525.00.
    EXPECT_EQ(FormatHedgePrice(525.0, corn_).substr(FormatHedgePrice(525.0, corn_).size() - 3, 1), ".")
        << "two decimals";
}

TEST_F(PhysicalSetupListTest, RowOfAPositionAndColumnWidths) {
    Position(L"A", true, 100);
    Position(L"B", true, 100);
    EXPECT_EQ(PhysicalSetupRowOf(account_, corn_, L"B"), 1);
    EXPECT_EQ(PhysicalSetupRowOf(account_, corn_, L"C"), -1);
    // The description matches but the month differs, so a row needs both parts to agree.
    EXPECT_EQ(PhysicalSetupRowOf(account_, orva::marketdata::ContractKey(test::kCornId, "2014N"), L"A"), -1);
    EXPECT_EQ(PhysicalSetupColumns().size(), 11u);
    // A column's place and its data id are different numbers: place 4 holds field 9.
    EXPECT_EQ(PhysicalSetupColumns()[4].dataId, 9) << "Acreage shows field 9";
    EXPECT_EQ(PhysicalSetupColumns()[7].share, 125) << "Remaining Quantity";
    EXPECT_EQ(PhysicalSetupColumns()[0].align, 0) << "Description left-aligned";
    EXPECT_EQ(PhysicalSetupColumns()[1].align, 1);
    // (1169 - 1) x 175 / 1168 is exactly 175, while (585 - 1) x 175 / 1168 is 87.5 and is cut to
    // 87.
    EXPECT_EQ(PhysicalSetupColumnWidth(1169, 175), 175);
    EXPECT_EQ(PhysicalSetupColumnWidth(585, 175), 87);
}

}  // namespace
}  // namespace orva::trading
