// The physical transaction dialog's offset rule on an account's hedge
// positions and transactions, its question, and the delivery place note.
#include "trading/PhysicalOffset.h"

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

// Gives each test a new account and helpers that fill it with positions and transactions on one
// corn contract. The cases therefore differ by description, side and quantity, not by contract.
class PhysicalOffsetTest : public ::testing::Test {
protected:
    void SetUp() override { test::TradingSymbols::Ensure(); }
    // Gets or creates the record, so a second call with the same description would change that
    // position instead of adding another.
    void Position(const std::wstring& description, bool isLong, int quantity) {
        HedgeInfo& h = account_.GetOrCreateHedgeInfo(corn_, description);
        h.isLong = isLong;
        h.quantity = quantity;
    }
    // Stores a transaction under a description without needing a position of that name, which the
    // tests use for transactions that have none.
    void Transaction(const std::wstring& description, bool buy, int quantity) {
        auto o = std::make_unique<FuturesPhysicalOrder>();
        o->SetContract(corn_);
        o->buy = buy;
        o->quantity = quantity;
        o->SetAllDates(orva::marketdata::VDate::FromYmd(2014, 1, 7));
        o->userDescription = description;
        account_.AddPhysicalOrder(std::move(o));
    }
    // Leaves mode at 0, so the opening fields are ignored and the entry counts as a new
    // transaction. Tests of an edit must set mode and the opening fields themselves.
    PhysicalOffsetEntry Entry(const std::wstring& description, bool sell, int quantity) const {
        PhysicalOffsetEntry e;
        e.contract = corn_;
        e.description = description;
        e.sell = sell;
        e.quantity = quantity;
        return e;
    }

    // Declared ahead of the account because members are built in order and destroyed in reverse:
    // the registry is in place before the account is built and outlives it.
    platform::ScopedMemoryRegistry registry_;
    const orva::marketdata::ContractKey corn_{test::kCornId, "2014H"};
    OrvaAccount account_;
};

// Checks the limit from both sides, long and short, at the exact size and one unit past it. The
// stored totals are -600 for the long 1000 and +200 for the short 500.
TEST_F(PhysicalOffsetTest, TransactionsMayNotOffsetMoreThanThePosition) {
    Position(L"bin", true, 1000);
    Transaction(L"bin", false, 300);
    Transaction(L"bin", false, 300);
    Transaction(L"other bin", false, 5000);  // another position: not counted
    Position(L"feedlot", false, 500);
    Transaction(L"feedlot", true, 200);
    EXPECT_EQ(PhysicalTransactionTotal(account_, corn_, L"bin"), -600);

    struct Case {
        const char* name;
        PhysicalOffsetEntry entry;
        std::optional<PhysicalOverOffset> expected;
    };
    // Replaces one of the two stored sales of 300: -600 + 300 - 400 = -700, well inside the 1000.
    // If the opening share were not taken out, the total would be -1000, which also passes, so the
    // next entry is the one that proves the step.
    PhysicalOffsetEntry edited = Entry(L"bin", true, 400);
    edited.mode = 1;
    edited.openingDescription = L"bin";
    edited.openingQuantity = 300;
    edited.openingSell = true;
    PhysicalOffsetEntry editedTooFar = edited;
    // The smallest quantity that fails for this edit: -600 + 300 - 701 = -1001. The expected total
    // would be -1301 if the opening sale were still counted.
    editedTooFar.quantity = 701;
    // A sale of 400 brings the total to exactly -1000 and passes, while 401 gives -1001 and fails.
    // On the short side, 200 + 300 = 500 passes and 301 gives 501. The purchase of 5000 moves the
    // total away from the long position's limit, so its size does not matter.
    const Case cases[] = {
        {"a sale of what is left", Entry(L"bin", true, 400), std::nullopt},
        {"one unit too many", Entry(L"bin", true, 401), PhysicalOverOffset{-401, -1001, 1000}},
        {"a purchase back on a long position", Entry(L"bin", false, 5000), std::nullopt},
        {"an edited sale counts only its new quantity", edited, std::nullopt},
        {"an edited sale past the position", editedTooFar, PhysicalOverOffset{-701, -1001, 1000}},
        {"a short position bought back in full", Entry(L"feedlot", false, 300), std::nullopt},
        {"a short position bought past its size", Entry(L"feedlot", false, 301), PhysicalOverOffset{301, 501, -500}},
        {"no such position never fails", Entry(L"nowhere", true, 99999), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PhysicalOverOffset> got = CheckPhysicalOffset(account_, c.entry);
        // Must be an ASSERT: the comparisons below dereference both optionals, which is valid only
        // when the two agree on holding a value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (!got) continue;
        EXPECT_EQ(got->transaction, c.expected->transaction) << c.name;
        EXPECT_EQ(got->total, c.expected->total) << c.name;
        EXPECT_EQ(got->position, c.expected->position) << c.name;
    }
    EXPECT_EQ(PhysicalOverOffsetText(PhysicalOverOffset{-401, -1001, 1000}),
              L"The current physical transaction quantity: -401\ncauses the overall physical transaction quantity: "
              L"-1001\nto over-offset the physical commodity quantity: 1000.\n\nWould you like to adjust your "
              L"physical commodity quantity?");
}

// Covers the near-identical soybean words, where the character after "Soybean" decides between bin
// and processor, as well as a commodity without a place and an empty text.
TEST(PhysicalDeliveryPlace, FirstMatchingWordGivesThePlace) {
    struct {
        const wchar_t* chart;
        const wchar_t* expected;
    } const cases[] = {
        {L"Soybeans - Jan 14 (2014F)", L"(at the bin)"},
        {L"Soybean Oil - Jan 14", L"(at the processor)"},
        {L"Soybean Meal - Jan 14", L"(at the processor)"},
        {L"Cattle, Live - Feb 14", L"(at the ranch)"},
        {L"Cotton #2 - Mar 14", L"(at the gin)"},
        {L"Crude Oil - Mar 14", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(PhysicalDeliveryPlaceText(c.chart), c.expected) << c.chart;
}

// Expected remainders are 1000 - 600 = 400 for the long position and |-500 + 200| = 300 for the
// short one. Without a position, the transactions alone count: 70 for one purchase and 0 for none.
TEST_F(PhysicalOffsetTest, ChoosingAPositionSetsTheOffsettingSideAndWhatIsLeft) {
    Position(L"bin", true, 1000);
    Transaction(L"bin", false, 600);
    Position(L"feedlot", false, 500);
    Transaction(L"feedlot", true, 200);
    Transaction(L"gone", true, 70);  // transactions of a position no longer kept
    struct Case {
        const char* name;
        const wchar_t* description;
        bool found;
        bool sell;
        std::int64_t remaining;
    };
    const Case cases[] = {
        {"a long position is offset by sales", L"bin", true, true, 400},
        {"a short position by purchases", L"feedlot", true, false, 300},
        {"no position: what its transactions add up to", L"gone", false, true, 70},
        {"nothing at all", L"nowhere", false, true, 0},
    };
    for (const Case& c : cases) {
        const PhysicalHedgeChoice choice = PhysicalHedgeChosen(account_, corn_, c.description);
        EXPECT_EQ(choice.found, c.found) << c.name;
        // Without a position the side is only the struct's default and carries no choice, so it is
        // not compared.
        if (c.found) EXPECT_EQ(choice.sell, c.sell) << c.name;
        EXPECT_EQ(choice.remaining, c.remaining) << c.name;
    }
}

TEST_F(PhysicalOffsetTest, DialogTextsOfTheContract) {
    struct Case {
        const char* name;
        int symbolId;
        const char* month;
        const wchar_t* chart;
    };
    // The two failing cases stop at different lookups, the month and the symbol, yet both must
    // leave the chart text empty.
    const Case cases[] = {
        {"a month the database holds", test::kCornId, "2014H", L"ZCQ test - Mar 14  (ZCQ2014H)"},
        {"a month the symbol lacks", test::kCornId, "2019Z", L""},
        {"a symbol the database lacks", 4242, "2014H", L""},
    };
    for (const Case& c : cases) {
        const orva::marketdata::ContractKey key(c.symbolId, c.month);
        EXPECT_EQ(PhysicalContractTextsOf(key).chart, c.chart) << c.name;
    }
    EXPECT_EQ(PhysicalRemainingText(1000, L"bu"), L"(1000 bu remaining)");
    // An empty unit keeps the blanks on both sides of it, hence the two in a row.
    EXPECT_EQ(PhysicalRemainingText(0, L""), L"(0  remaining)");
    EXPECT_STREQ(PhysicalDeliveryLabel(true), L"Deliver to:");
    EXPECT_STREQ(PhysicalDeliveryLabel(false), L"Delivery from:");
}

}  // namespace
}  // namespace orva::trading
