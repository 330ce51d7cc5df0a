/*
 * Checks that an account can be written as text and read back without change, and that damaged,
 * misplaced or outdated text is handled as the reader promises. Most tests fill an account with
 * one order of each sort, write it, alter the text, read it into a fresh account and compare the
 * two. Where money matters both accounts are recomputed for the same day first, because orders may
 * only be filled then. The remaining tests cover orders whose market data is absent, the binary
 * form, and the release and re-binding of the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "marketdata/TagDate.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "trading/AccountTesting.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using test::kCornId;
using test::kWheatId;

/// The content of the account block as the book passes it to the reader.
std::string Inner(const std::string& block) {
    // The 9 is the length of "<ACCOUNT>", so the content starts with the line break that follows
    // the tag.
    const std::size_t open = block.find("<ACCOUNT>") + 9;
    return block.substr(open, block.find("</ACCOUNT>") - open);
}

// Gives each test the symbols, the corn 2014H contract with its bars, and an in-memory registry,
// so that the stored looks do not come from the machine running the test. Fill builds the account
// most tests start from, and its dates are taken from the bars. Tests rely on its exact contents,
// such as the stop being the only order placed on Day(4), so a change there has to be checked
// against the expected texts and counts.
class AccountTextTest : public ::testing::Test {
protected:
    // The symbols have to exist before the month is looked up, since every date in the tests is
    // taken from the bars found here.
    void SetUp() override {
        test::TradingSymbols::Ensure();
        corn = ContractKey(kCornId, "2014H");
        bars = FindFuturesMonth(kCornId, "2014H");
    }
    // Counts trading days in the bars, not calendar days. Day(0) is 1/6/2014, as the expected
    // texts below show, and a higher index is a later day.
    VDate Day(std::size_t i) const { return bars->GetRecords()[i].GetDate(); }

    /// An account with a futures order, a spread pair, an option with an
    /// exercise order, physical orders, deposits and withdrawals and two hedges.
    void Fill(OrvaAccount& a) {
        a.initialBalance = Money::FromDollars(1000);
        a.InsertTransaction({Day(0), 50000.0, true});
        // Two movements on one day, the smaller inserted first, so that the order within a day is
        // tested: the text has to show 700.25 before -1250.5.
        a.InsertTransaction({Day(3), -1250.5, true});
        a.InsertTransaction({Day(3), 700.25, false});

        auto f = std::make_unique<FuturesOrder>();
        f->SetContract(corn);
        f->buy = true;
        f->quantity = 2;
        f->orderType = kStop;
        f->orderPrice = 405.25;
        f->gtc = true;
        f->SetAllDates(Day(4));
        // The angle brackets and the ampersand would break the surrounding tags if the writer did
        // not escape them.
        f->description = L"breakout <entry> & more";
        f->history.Add(f->orderDate, f->quantity, static_cast<float>(f->orderPrice));
        a.AddOrder(std::move(f));

        // One corn 2014H against one wheat 2014N. Both legs carry this same key, which
        // ContractsOfOrders later has to report beside the two single months.
        const ContractKey spread(1, kCornId, "2014H", 1, kWheatId, "2014N");
        auto buy = std::make_unique<FuturesOrder>();
        auto sell = std::make_unique<FuturesOrder>();
        buy->SetContract(corn);
        sell->SetContract(ContractKey(kWheatId, "2014N"));
        // The legs agree in everything set here, including the flag that the spread was bought.
        // What tells them apart, the buy flag of one and the sell-leg flag of the other, is set
        // after the loop.
        for (FuturesOrder* leg : {buy.get(), sell.get()}) {
            leg->spreadKey = spread;
            leg->orderType = kSpreadLimit;
            leg->spreadPrice = -195;
            leg->quantity = 1;
            leg->SetAllDates(Day(2));
            leg->SetAssociation(AssocSpreadLeg, true);
            leg->SetAssociation(AssocSpreadBought, true);
        }
        buy->buy = true;
        sell->SetAssociation(AssocSellLeg, true);
        for (FuturesOrder* leg : {buy.get(), sell.get()}) leg->history.Add(leg->orderDate, 1, -195.0f);
        // The sell leg now belongs to the buy leg, so the account receives a single order for the
        // pair. Both histories had to be filled before this, because sell is empty afterwards.
        buy->AttachSellLeg(std::move(sell));
        a.AddOrder(std::move(buy));

        auto option = std::make_unique<FuturesOptionOrder>();
        option->SetFill(corn, 450, Day(1), true, true);
        option->SetQuantity(3);
        option->userPrice = 5.5;
        option->userDate = Day(1);
        option->SetAssociation(AssocManualFill, true);
        auto exercise = std::make_unique<FuturesOrder>();
        exercise->SetContract(corn);
        exercise->buy = true;
        exercise->quantity = 1;
        exercise->SetAllDates(Day(6));
        exercise->SetFilled(450, Day(7));
        exercise->SetAssociation(AssocFromExercise, true);
        exercise->history.Add(exercise->orderDate, 1, 450.0f);
        // The exercise order belongs to its option and does not count as an order of its own. With
        // the stop and the spread the account therefore holds three orders.
        option->AddChild(std::move(exercise));
        a.AddOrder(std::move(option));

        auto sale = std::make_unique<FuturesPhysicalOrder>();
        // No other order uses corn 2014N on its own, so this month shows whether a physical order
        // finds its way into a result where it does not belong.
        sale->SetContract(ContractKey(kCornId, "2014N"));
        sale->SetAllDates(Day(5));
        sale->SetPrice(4.25);
        sale->quantity = 5000;
        sale->userDescription = L"North field";
        sale->history.Add(sale->orderDate, 5000, 4.25f);
        a.AddPhysicalOrder(std::move(sale));

        HedgeInfo& north = a.GetOrCreateHedgeInfo(ContractKey(kCornId, "2014N"), L"North field");
        north.quantity = 20000;
        north.yieldPerAcre = 175;
        // The same figure the reader would work out itself: 20000 / 175 is 114.28, cut to 114.
        north.acres = 114;
        north.breakeven = Money::FromDollars(4.1);
        north.basis = Money::FromDollars(-0.25);
        HedgeInfo& wheat = a.GetOrCreateHedgeInfo(ContractKey(kWheatId, "2014H"), L"Stored wheat");
        // A short hedge with a multiplier but no acres or yield, so that both values of the side
        // and a record with unset fields go through the text.
        wheat.isLong = false;
        wheat.quantity = 5000;
        wheat.multiplier = 0.98;
    }

    /// A bought spread of corn 2014H against `other`, filled.
    std::unique_ptr<FuturesOrder> SpreadAgainst(const ContractKey& other) const {
        const ContractKey spread(1, kCornId, "2014H", 1, other.GetSymbolId(), other.GetContractCode());
        auto buyLeg = std::make_unique<FuturesOrder>();
        auto sellLeg = std::make_unique<FuturesOrder>();
        buyLeg->SetContract(corn);
        // The other leg is bound through the helper because the callers pass a month that has no
        // data; the leg has to keep its contract key all the same.
        BindOrderContract(*sellLeg, other);
        for (FuturesOrder* leg : {buyLeg.get(), sellLeg.get()}) {
            leg->spreadKey = spread;
            leg->orderType = kSpreadLimit;
            leg->spreadPrice = -6;
            leg->quantity = 1;
            leg->SetAllDates(Day(2));
            leg->filledDate = Day(3);
            leg->SetAssociation(AssocSpreadLeg, true);
            leg->SetAssociation(AssocSpreadBought, true);
            leg->history.Add(leg->orderDate, 1, -6.0f);
        }
        buyLeg->buy = true;
        // The leg prices agree with the spread price set above: 401 bought less 407 sold is -6.
        buyLeg->filledPrice = 401;
        sellLeg->filledPrice = 407;
        sellLeg->SetAssociation(AssocSellLeg, true);
        buyLeg->AttachSellLeg(std::move(sellLeg));
        return buyLeg;
    }

    // As a member it is constructed before SetUp runs and destroyed after the test body, so it
    // covers the whole of a test.
    platform::ScopedMemoryRegistry registry_;
    ContractKey corn;
    orva::marketdata::FuturesDataHandle bars;
};

TEST_F(AccountTextTest, EmptyAccountIsThreeLines) {
    OrvaAccount a;
    // The balance is written even when it is 0, while lists with nothing in them leave no tags
    // behind.
    EXPECT_EQ(a.Serialize(22, "<GET>"), "<ACCOUNT>\r\n<INITIAL_BALANCE>0.000000</INITIAL_BALANCE>\r\n</ACCOUNT>\r\n");
}

TEST_F(AccountTextTest, FullAccountRoundTripsByteIdentical) {
    OrvaAccount a;
    Fill(a);
    // Version 22 is used for writing throughout these tests; where an older book is needed, the
    // text or the version number given to the reader is changed instead.
    const std::string block = a.Serialize(22, "<GET>");
    // The sections in their order, each list only once.
    const char* sections[] = {"<INITIAL_BALANCE>1000.000000</INITIAL_BALANCE>\r\n<TRANSACTIONS>\r\n",
                              ("<TRANSACTION><DATE>1/6/2014</DATE><AMOUNT>50000.000000</AMOUNT><ISFUTURES>1</ISFUTURES>"
                               "</TRANSACTION>\r\n"),
                              // one day: the larger amount first
                              "<AMOUNT>700.250000</AMOUNT><ISFUTURES>0</ISFUTURES>",
                              "<AMOUNT>-1250.500000</AMOUNT><ISFUTURES>1</ISFUTURES>",
                              "</TRANSACTIONS>\r\n<ORDERS-OPTIONS>\r\n<OPTION>", "<ORDER>", "</ORDERS-OPTIONS>\r\n",
                              "<ORDERS-PHYSICAL>\r\n<ORDER>\r\n", "</ORDERS-PHYSICAL>\r\n<HEDGING_INFO>\r\n<H_INFO>",
                              "</HEDGING_INFO>\r\n</ACCOUNT>\r\n"};
    std::size_t at = 0;
    // Each search starts where the last piece was found, so a piece that is present but stands too
    // early fails the test as well.
    for (const char* s : sections) {
        const std::size_t found = block.find(s, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << s << "\n" << block;
        at = found;
    }

    OrvaAccount back;
    EXPECT_EQ(back.Serialize(22, Inner(block)), "");
    // Comparing the whole text catches a lost field that none of the single checks below looks at.
    EXPECT_EQ(back.Serialize(22, "<GET>"), block);
    EXPECT_EQ(back.Orders().Size(), 3u);
    EXPECT_EQ(back.PhysicalOrders().size(), 1u);
    EXPECT_EQ(back.Transactions().size(), 3u);
    EXPECT_EQ(back.initialBalance.Cents(), 100000);
    // front() on an empty list would be undefined, but the message after a gtest check is
    // evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(back.ReadDamage().empty()) << platform::WideToUtf8(back.ReadDamage().front());
    // The whole account recomputes the same from the text as from memory.
    a.ComputeAsOf(Day(9));
    back.ComputeAsOf(Day(9));
    EXPECT_EQ(back.accountEquity.Cents(), a.accountEquity.Cents());
    EXPECT_EQ(back.Serialize(22, "<GET>"), a.Serialize(22, "<GET>"));
}

TEST_F(AccountTextTest, ReadingTable) {
    struct Case {
        const char* name;
        std::string inner;
        double balanceCents;
        std::vector<std::pair<double, bool>> transactions;  // amount, futures
    };
    // Has no ISFUTURES element on purpose: the transaction then keeps its default and counts for
    // the futures account.
    const std::string tx = "<TRANSACTIONS>\r\n<TRANSACTION><DATE>1/6/2014</DATE><AMOUNT>100.000000</AMOUNT>"
                           "</TRANSACTION>\r\n</TRANSACTIONS>\r\n";
    // In the case with the balance last, finding the balance moves the reading position past the
    // transactions, so they are never seen. In the last case the first transaction is complete and
    // kept, while the second has no end tag and its amount of 2 is not read.
    const Case cases[] = {
        {"12345.67, read at single precision, keeps its cents", "<INITIAL_BALANCE>12345.67</INITIAL_BALANCE>", 1234567, {}},
        {"25000 reads exactly", "<INITIAL_BALANCE>25000.000000</INITIAL_BALANCE>", 2500000, {}},
        {"an empty balance is 0", "<INITIAL_BALANCE></INITIAL_BALANCE>", 0, {}},
        {"a number stops at the first other character", "<INITIAL_BALANCE>12.5xyz</INITIAL_BALANCE>", 1250, {}},
        {"no balance element keeps 0", "", 0, {}},
        {"a transaction without ISFUTURES is of the futures account",
         "<INITIAL_BALANCE>0</INITIAL_BALANCE>" + tx, 0, {{100.0, true}}},
        {"a balance after the transactions is found, the transactions before it are not",
         tx + "<INITIAL_BALANCE>5</INITIAL_BALANCE>", 500, {}},
        {"a transaction element without its end ends the list",
         "<TRANSACTIONS><TRANSACTION><AMOUNT>1</AMOUNT></TRANSACTION><TRANSACTION><AMOUNT>2</AMOUNT>"
         "</TRANSACTIONS>", 0, {{1.0, true}}},
    };
    for (const Case& c : cases) {
        OrvaAccount a;
        a.Serialize(22, c.inner);
        // An exact comparison works because whole numbers of cents are held exactly in a double.
        EXPECT_EQ(a.initialBalance.Cents(), c.balanceCents) << c.name;
        std::vector<std::pair<double, bool>> got;
        for (const OrvaDeposit& d : a.Transactions()) got.emplace_back(d.amount, d.isFutures);
        EXPECT_EQ(got, c.transactions) << c.name;
    }
}

TEST_F(AccountTextTest, SectionsOutOfOrderAreSkipped) {
    OrvaAccount a;
    Fill(a);
    const std::string inner = Inner(a.Serialize(22, "<GET>"));
    const std::size_t physical = inner.find("<ORDERS-PHYSICAL>");
    const std::size_t hedges = inner.find("<HEDGING_INFO>");
    // Were the hedges to come first, the length physical-to-hedges below would wrap around and the
    // swapped text would not be what the test means.
    ASSERT_LT(physical, hedges);
    // The hedges written before the physical orders: not found.
    const std::string swapped =
        inner.substr(0, physical) + inner.substr(hedges) + inner.substr(physical, hedges - physical);
    OrvaAccount back;
    back.Serialize(22, swapped);
    // After the orders the reader jumps to the physical section at the end of the text. The hedges
    // now lie behind its position, so they are not found and the account has no record for the
    // North field.
    EXPECT_EQ(back.PhysicalOrders().size(), 1u);
    EXPECT_EQ(back.FindHedgeInfo(ContractKey(kCornId, "2014N"), L"North field"), nullptr);
}

TEST_F(AccountTextTest, HedgeRecordsTable) {
    // Builds a hedge record with just the fields that matter here. The description is inserted as
    // given, so it must not contain characters that need escaping.
    auto hedge = [](const std::string& id, const std::string& desc, int qty, int yield, int acres) {
        return "<H_INFO>\r\n<DESCRIPTION>" + desc + "</DESCRIPTION>\r\n<CHART_ID_YEARMON>" + id +
               "</CHART_ID_YEARMON>\r\n<IS_LONG>1</IS_LONG>\r\n<QUANTITY>" + std::to_string(qty) +
               "</QUANTITY>\r\n<YIELD_PER_ACRE>" + std::to_string(yield) + "</YIELD_PER_ACRE>\r\n<ACRES>" +
               std::to_string(acres) + "</ACRES>\r\n</H_INFO>\r\n";
    };
    // A contract is written as the symbol's id, a space and the month.
    const std::string corn = std::to_string(kCornId) + " 2014N";
    struct Case {
        const char* name;
        std::string section;
        std::vector<std::pair<std::wstring, int>> acres;  // description, acres
    };
    // The acres follow from quantity over yield, rounded down: 5000 / 175 gives 28 and 100 / 10
    // gives 10. The last case uses one contract twice to show that the description is part of what
    // identifies a record.
    const Case cases[] = {
        {"acres 0 become quantity over yield", hedge(corn, "a", 5000, 175, 0), {{L"a", 28}}},
        {"stored acres are kept", hedge(corn, "a", 5000, 175, 40), {{L"a", 40}}},
        {"a yield of 0 leaves acres 0", hedge(corn, "a", 5000, 0, 0), {{L"a", 0}}},
        {"a record that names no contract is skipped, the rest read",
         hedge("x", "gone", 1, 1, 1) + hedge(corn, "b", 100, 10, 0), {{L"b", 10}}},
        {"one contract, two descriptions", hedge(corn, "a", 10, 1, 0) + hedge(corn, "b", 20, 1, 0),
         {{L"a", 10}, {L"b", 20}}},
    };
    for (const Case& c : cases) {
        OrvaAccount a;
        // The section stands alone, without a balance or any list before it, which also shows that
        // the reader does not need the others.
        a.Serialize(22, "<HEDGING_INFO>\r\n" + c.section + "</HEDGING_INFO>");
        for (const auto& [description, acres] : c.acres) {
            const HedgeInfo* h = a.FindHedgeInfo(ContractKey(kCornId, "2014N"), description);
            ASSERT_NE(h, nullptr) << c.name;
            EXPECT_EQ(h->acres, acres) << c.name;
        }
        EXPECT_EQ(a.FindHedgeInfo(ContractKey(99999, "2014N"), L"gone"), nullptr) << c.name;
    }
}

// Books up to version 20 carry no order looks of their own: the user's stored looks replace them.
TEST_F(AccountTextTest, OrderLooksOfOldBooksAreReplaced) {
    OrvaAccount a;
    Fill(a);
    // A colour the defaults do not use marks the looks as coming from the text.
    for (const auto& o : a.Orders().Orders()) o->look.fillColor = 0x123456;
    const std::string inner = Inner(a.Serialize(22, "<GET>"));
    // The expected look is obtained by the same reset the reader performs, so the test does not
    // depend on what the defaults are.
    const OrderEntryDefaults stored = [] {
        FuturesOrder fresh;
        fresh.look.Reset(true);
        return fresh.look;
    }();
    // If the default happened to be the marking colour, kept and replaced looks could not be told
    // apart and the loop below would prove nothing.
    ASSERT_NE(stored.fillColor, 0x123456u);
    // The same text is read under three version numbers, so the number alone decides. 20 is the
    // last version whose looks are replaced and 21 the first whose looks are kept.
    for (int version : {20, 21, 22}) {
        OrvaAccount back;
        back.Serialize(version, inner);
        ASSERT_EQ(back.Orders().Size(), 3u) << version;
        const OrderBase* first = nullptr;
        // The option comes first by date, so the list is searched for the first futures order.
        for (const auto& o : back.Orders().Orders())
            if (!first && o->Kind() == OrderKind::Futures) first = o.get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->look.fillColor, version <= 20 ? stored.fillColor : 0x123456u) << "version " << version;
    }
}

TEST_F(AccountTextTest, OrdersTakeDateOrderAndBadBlocksAreDropped) {
    OrvaAccount a;
    Fill(a);
    const std::string inner = Inner(a.Serialize(22, "<GET>"));
    // 18 is the length of the tag, 16 characters, plus its line break. The noise is put in
    // directly before the first order.
    const std::size_t list = inner.find("<ORDERS-OPTIONS>\r\n") + 18;
    // A stray element and a block that does not read are stepped over.
    const std::string withNoise = inner.substr(0, list) + "<NOTE>x</NOTE>\r\n<ORDER>\r\n</ORDER>\r\n" + inner.substr(list);
    OrvaAccount back;
    back.Serialize(22, withNoise);
    // All three real orders survive although both foreign blocks stand in front of them.
    ASSERT_EQ(back.Orders().Size(), 3u);
    // Starts at 1 because each order is compared with the one before it. Orders of the same day
    // pass, since only an earlier date after a later one is wrong.
    for (std::size_t i = 1; i < back.Orders().Size(); ++i)
        EXPECT_FALSE(back.Orders().At(i).orderDate < back.Orders().At(i - 1).orderDate) << i;

    // An order element without its end loses the rest of the list.
    const std::string cut = inner.substr(0, list) + "<ORDER>\r\n<ORDER_DATE>1/1/2014</ORDER_DATE>\r\n" +
                            "</ORDERS-OPTIONS>\r\n";
    OrvaAccount lost;
    lost.Serialize(22, cut);
    // The opened order has no end before the list closes, so there is nothing whole to read and
    // the account stays empty.
    EXPECT_EQ(lost.Orders().Size(), 0u);
}

// Damaged text is left out and said, never believed: the account reads as if
// the damaged element were not there, and each loss is one sentence of
// ReadDamage (which the book shows as "Damaged Book File").
TEST_F(AccountTextTest, DamagedElementsAreLeftOutAndSaid) {
    OrvaAccount full;
    Fill(full);
    const std::string inner = Inner(full.Serialize(22, "<GET>"));
    // The stop order (the only order placed on Day(4)) and its block.
    const std::string stopDate = "<ORDER_DATE>" + settings::FormatTagDate(Day(4)) + "</ORDER_DATE>";
    const std::size_t stopAt = inner.find(stopDate);
    ASSERT_NE(stopAt, std::string::npos);
    // From the date the block is found by searching backwards for its opening tag and forwards for
    // its end. The 10 covers "</ORDER>" and the line break, so cutting the block leaves no empty
    // line.
    const std::size_t stopOpen = inner.rfind("<ORDER>", stopAt), stopEnd = inner.find("</ORDER>", stopAt) + 10;
    const std::string withoutStop = inner.substr(0, stopOpen) + inner.substr(stopEnd);
    // Changes the first occurrence at or after start in a fresh copy, so the cases do not affect
    // one another. If the text to replace is not there the test fails, instead of running on
    // undamaged text.
    auto replacedFrom = [&](std::size_t start, const std::string& from, const std::string& to) {
        std::string t = inner;
        const std::size_t at = t.find(from, start);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    auto replaced = [&](const std::string& from, const std::string& to) { return replacedFrom(0, from, to); };
    // Starting at the stop's own block matters because the other orders hold elements of the same
    // name; from the beginning, the first commission found would belong to another order.
    auto inStop = [&](const std::string& from, const std::string& to) { return replacedFrom(stopOpen, from, to); };
    // The option's block, and the spread's (the first order after it).
    const std::size_t optionOpen = inner.find("<OPTION>"), optionEnd = inner.find("</OPTION>") + 11;
    const std::string withoutOption = inner.substr(0, optionOpen) + inner.substr(optionEnd);
    // The search starts behind the option, since the exercise order inside it is written as an
    // order too and would be found first.
    const std::size_t spreadOpen = inner.find("<ORDER>", optionEnd), spreadEnd = inner.find("</ORDER>", spreadOpen);
    const std::string withoutSpread = inner.substr(0, spreadOpen) + inner.substr(spreadEnd + 10);
    // The list is sorted by date, with the option on Day(1), the spread on Day(2) and the stop on
    // Day(4). The case in which the spread loses its end tag needs the stop behind it.
    ASSERT_LT(spreadEnd, stopOpen) << "the spread is listed before the stop";
    // The date is a good one, so the amount alone can be the reason for leaving it out. 1e308
    // still fits a double, which means a check for infinity would not be enough to refuse it.
    const std::string bigDeposit =
        "<TRANSACTION><DATE>1/7/2014</DATE><AMOUNT>1e308</AMOUNT><ISFUTURES>1</ISFUTURES></TRANSACTION>\r\n";
    struct Case {
        const char* name;
        std::string damaged;
        std::string sameAs;  // the account it must read as
        const wchar_t* said;
    };
    // Each case spoils one thing and names the text the account must then equal: without the stop,
    // the option, the spread, the hedge or the added deposit. The lengths added to the positions
    // cover an end tag and its line break, 11 for "</H_INFO>" and 19 for "</ORDERS-OPTIONS>".
    const Case cases[] = {
        {"a pending order whose placement date is no date is left out, never filled at 0",
         replaced(stopDate, "<ORDER_DATE>1/45/2014</ORDER_DATE>"), withoutStop, L"1 order of the account hold"},
        {"a deposit of 1e308 is left out", replaced("</TRANSACTIONS>", bigDeposit + "</TRANSACTIONS>"), inner,
         L"1 transaction of the account hold"},
        {"a deposit with no date is left out",
         replaced("</TRANSACTIONS>",
                  "<TRANSACTION><DATE>someday</DATE><AMOUNT>5</AMOUNT></TRANSACTION>\r\n</TRANSACTIONS>"),
         inner, L"1 transaction of the account hold"},
        {"an initial balance of 1e308 reads as 0", replaced("<INITIAL_BALANCE>1000.000000", "<INITIAL_BALANCE>1e308"),
         replaced("<INITIAL_BALANCE>1000.000000", "<INITIAL_BALANCE>0"), L"initial balance is not a usable amount"},
        {"a hedge of 2147483647 units is left out",
         replaced("<QUANTITY>20000</QUANTITY>", "<QUANTITY>2147483647</QUANTITY>"),
         inner.substr(0, inner.rfind("<H_INFO>", inner.find("<QUANTITY>20000"))) +
             inner.substr(inner.find("</H_INFO>", inner.find("<QUANTITY>20000")) + 11),
         L"1 hedge record of the account hold"},
        {"an order list cut inside an order says the rest is lost",
         inner.substr(0, stopEnd - 10) + "\r\n</ORDERS-OPTIONS>\r\n",
         inner.substr(0, stopOpen) + "</ORDERS-OPTIONS>\r\n", L"orders break off"},
        {"a commission of 1e300 on the stop leaves the stop out, never shown or saved",
         inStop("<COMMISSION>0.000000", "<COMMISSION>1e300"), withoutStop, L"1 order of the account hold"},
        {"a negative commission, which would make money on every fill, leaves the stop out",
         inStop("<COMMISSION>0.000000", "<COMMISSION>-50"), withoutStop, L"1 order of the account hold"},
        {"a pending stop placed before the program's calendar is left out, never filled at 0",
         replaced(stopDate, "<ORDER_DATE>1/1/1000</ORDER_DATE>"), withoutStop, L"1 order of the account hold"},
        {"a stop of no contracts is left out", inStop("<ORDER_QUANTITY>2<", "<ORDER_QUANTITY>0<"), withoutStop,
         L"1 order of the account hold"},
        {"a stop of an order type no dialog offers is left out", inStop("<ORDER_TYPE>1<", "<ORDER_TYPE>17<"),
         withoutStop, L"1 order of the account hold"},
        {"a stop cancelled on no date is left out", inStop("<CANCELLED>0</CANCELLED>",
                                                           "<CANCELLED>1</CANCELLED><CANCELLED_DATE>0/0/0</CANCELLED_DATE>"),
         withoutStop, L"1 order of the account hold"},
        {"an option of side 9, neither a call nor a put, is left out",
         replacedFrom(optionOpen, "<OPTION_TYPE>2<", "<OPTION_TYPE>9<"), withoutOption,
         L"1 order of the account hold"},
        {"an option with a negative commission is left out",
         replacedFrom(optionOpen, "<COMMISSION>0.000000", "<COMMISSION>-50"), withoutOption,
         L"1 order of the account hold"},
        {"an option of no contracts is left out", replacedFrom(optionOpen, "<QUANTITY>3<", "<QUANTITY>0<"),
         withoutOption, L"1 order of the account hold"},
        {"a spread that lost its end mark is left out and the stop after it still reads",
         replacedFrom(spreadOpen, "</ORDER>", ""), withoutSpread, L"1 order of the account hold"},
        {"a deposit dated before the program's calendar is left out",
         replaced("</TRANSACTIONS>",
                  "<TRANSACTION><DATE>1/1/1000</DATE><AMOUNT>5</AMOUNT></TRANSACTION>\r\n</TRANSACTIONS>"),
         inner, L"1 transaction of the account hold"},
        {"an order list without its end says so and the sections after it still read",
         replaced("</ORDERS-OPTIONS>", ""),
         inner.substr(0, inner.find("<ORDERS-OPTIONS>")) + inner.substr(inner.find("</ORDERS-OPTIONS>") + 19),
         L"orders have no end mark"},
    };
    for (const Case& c : cases) {
        OrvaAccount damaged, expected;
        damaged.Serialize(22, c.damaged);
        // The expected account goes through the same reader, so any difference comes from the
        // damage and not from writing and reading as such.
        expected.Serialize(22, c.sameAs);
        damaged.ComputeAsOf(Day(9));
        expected.ComputeAsOf(Day(9));
        // A reading can report several losses, so they are joined and the wanted sentence is
        // searched for in the whole.
        std::string said;
        for (const std::wstring& d : damaged.ReadDamage()) said += platform::WideToUtf8(d) + "; ";
        EXPECT_NE(said.find(platform::WideToUtf8(c.said)), std::string::npos)
            << c.name << "\n  expected to say: " << platform::WideToUtf8(c.said) << "\n  said: " << said;
        // Checked apart from the equality below, because two infinite amounts would compare as
        // equal.
        EXPECT_TRUE(std::isfinite(damaged.accountEquity.Cents())) << c.name;
        EXPECT_EQ(damaged.accountEquity.Cents(), expected.accountEquity.Cents())
            << c.name << "\n  expected equity " << expected.accountEquity.ToFraction() << ", read "
            << damaged.accountEquity.ToFraction();
        // Comparing inside EXPECT_TRUE keeps two whole books out of the message when a case fails.
        EXPECT_TRUE(damaged.Serialize(22, "<GET>") == expected.Serialize(22, "<GET>"))
            << c.name << ": the account read writes back otherwise than the one without the damage";
    }
}

// An option whose chain the data folder lacks (the wheat of the test data has
// no options) stays in the account: it reads without damage, is named as an
// order the account cannot value, the recompute goes on without it, and it is
// written back as read.
TEST_F(AccountTextTest, AnOptionWithoutItsChainIsKeptNamedAndWrittenBack) {
    OrvaAccount a;
    Fill(a);
    auto call = std::make_unique<FuturesOptionOrder>();
    // The fields are set one by one, without SetFill or SetContract, because there is no chain for
    // this contract to bind to. The order then looks as it would after being read from a book.
    call->contract = ContractKey(kWheatId, "2014N");
    call->side = kBuyCall;
    call->strike = 600;
    call->optionQuantity = 2;
    call->orderDate = Day(2);
    call->filledDate = call->userDate = Day(3);
    call->filledPrice = call->userPrice = 4.5;
    a.AddOrder(std::move(call));
    const std::string block = a.Serialize(22, "<GET>");
    // Makes sure the option was written at all; otherwise the comparisons below could pass on an
    // account that had already lost it.
    ASSERT_NE(block.find("<CHART_ID_YEARMON>930102 2014N</CHART_ID_YEARMON>"), std::string::npos);

    OrvaAccount back;
    back.Serialize(22, Inner(block));
    EXPECT_TRUE(back.ReadDamage().empty());
    EXPECT_EQ(back.Orders().Size(), a.Orders().Size());
    // Fill's own option has its chain and must not be named, so exactly one line is expected.
    const std::vector<std::wstring> named = back.OrdersWithoutData();
    ASSERT_EQ(named.size(), 1u);
    // The line is checked in two parts around the symbol's name: side and quantity first, then
    // month, strike, kind and date. The strike of 600 appears without decimals.
    EXPECT_NE(named[0].find(L"Buy 2 "), std::wstring::npos) << platform::WideToUtf8(named[0]);
    EXPECT_NE(named[0].find(L" 2014N 600 Call, placed " + platform::Utf8ToWide(settings::FormatTagDate(Day(2)))),
              std::wstring::npos)
        << platform::WideToUtf8(named[0]);
    EXPECT_TRUE(back.Serialize(22, "<GET>") == block) << "the account read writes back otherwise than it was";
    // The position cannot be valued, but the recompute must neither turn the equity into something
    // that is not a number nor remove the option.
    back.ComputeAsOf(Day(9));
    EXPECT_TRUE(std::isfinite(back.accountEquity.Cents()));
    EXPECT_NE(back.Serialize(22, "<GET>").find("<CHART_ID_YEARMON>930102 2014N</CHART_ID_YEARMON>"), std::string::npos)
        << "a recompute keeps the option";
}

// Futures and physical orders and a hedge record whose contract month the
// data folder lacks (the test corn has no 2015H) stay in the account: they
// read without damage, the orders are named as orders the account cannot
// value, they count nowhere in its money, and a recompute on any date leaves
// them as read, so that they are written back byte for byte.
TEST_F(AccountTextTest, OrdersOfAMonthWithoutDataAreKeptNamedLeftOutOfTheMoneyAndWrittenBack) {
    const ContractKey missing(kCornId, "2015H");
    // Both accounts get the same contents, and the second alone also gets the orders of the month
    // without data. The first is the measure for what the money should be.
    OrvaAccount plain;
    Fill(plain);
    OrvaAccount a;
    Fill(a);
    auto bought = std::make_unique<FuturesOrder>();
    // Setting the key directly leaves the order without data, the state it is in after a book is
    // read whose month is not there.
    bought->contract = missing;
    bought->buy = true;
    bought->quantity = 2;
    bought->orderType = kMarket;
    bought->SetAllDates(Day(2));
    bought->filledDate = Day(3);
    // The order is marked as filled, so that counting it by mistake would change the account's
    // figures.
    bought->filledPrice = 401.5;
    bought->history.Add(bought->orderDate, 2, 0.0f);
    a.AddOrder(std::move(bought));
    // The buy flag is not set, which makes this a sale; the list of orders without data has to
    // show it as "Sell 2".
    auto stop = std::make_unique<FuturesOrder>();
    stop->contract = missing;
    stop->quantity = 2;
    stop->orderType = kStop;
    stop->orderPrice = 390.25;
    stop->gtc = true;
    stop->SetAllDates(Day(4));
    stop->history.Add(stop->orderDate, 2, 390.25f);
    a.AddOrder(std::move(stop));
    a.AddOrder(SpreadAgainst(missing));
    auto sale = std::make_unique<FuturesPhysicalOrder>();
    sale->contract = missing;
    sale->SetAllDates(Day(2));
    sale->SetPrice(4.5);
    sale->filledPrice = 4.5;
    sale->quantity = 3000;
    sale->userDescription = L"South field";
    sale->history.Add(sale->orderDate, 3000, 4.5f);
    a.AddPhysicalOrder(std::move(sale));
    HedgeInfo& south = a.GetOrCreateHedgeInfo(missing, L"South field");
    south.quantity = 10000;
    south.breakeven = Money::FromDollars(3.9);
    const std::string block = a.Serialize(22, "<GET>");
    // The order and hedge blocks of the month, in the order written.
    auto blocksOfMonth = [](const std::string& text) {
        std::vector<std::string> found;
        for (const char* tag : {"<ORDER>", "<H_INFO>"}) {
            // tag + 1 skips the opening bracket, so "<ORDER>" gives "</ORDER>".
            const std::string close = std::string("</") + (tag + 1);
            for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
                const std::string one = text.substr(at, text.find(close, at) + close.size() - at);
                if (one.find("930101 2015H") != std::string::npos) found.push_back(one);
            }
        }
        return found;
    };
    const std::vector<std::string> written = blocksOfMonth(block);
    // The bought order, the stop, the spread, the physical sale and the hedge record. The spread
    // is one block although it has two legs.
    ASSERT_EQ(written.size(), 5u) << block;

    OrvaAccount back;
    back.Serialize(22, Inner(block));
    EXPECT_TRUE(back.ReadDamage().empty());
    EXPECT_EQ(back.Orders().Size(), a.Orders().Size()) << "a futures order was dropped";
    EXPECT_EQ(back.PhysicalOrders().size(), a.PhysicalOrders().size()) << "the physical order was dropped";
    EXPECT_NE(back.FindHedgeInfo(missing, L"South field"), nullptr) << "the hedge record was dropped";
    const std::string placed2 = " 2015H Futures Market, placed " + settings::FormatTagDate(Day(2));
    const std::string placed4 = " 2015H Futures Stop, placed " + settings::FormatTagDate(Day(4));
    const std::string physical = " 2015H Physical, placed " + settings::FormatTagDate(Day(2));
    const std::string spreadLine = " 2014H Spread against ZCQ test 2015H, placed " + settings::FormatTagDate(Day(2));
    const std::vector<std::wstring> named = back.OrdersWithoutData();
    std::string all;
    for (const std::wstring& n : named) all += platform::WideToUtf8(n) + "\n";
    // Four and not five: the hedge record is no order and is not named.
    ASSERT_EQ(named.size(), 4u) << all;
    // The side and quantity tell the lines apart: "Buy 2" is the market order, "Buy 1" the spread,
    // "Sell 2" the stop and "Sell 3000" the physical sale.
    EXPECT_NE(all.find("Buy 2 "), std::string::npos) << all;
    EXPECT_NE(all.find("Buy 1 "), std::string::npos) << all;
    for (const std::string& line : {placed2, placed4, physical, spreadLine})
        EXPECT_NE(all.find(line), std::string::npos) << all;
    EXPECT_NE(all.find("Sell 2 "), std::string::npos) << all;
    EXPECT_NE(all.find("Sell 3000 "), std::string::npos) << all;

    // Valued as the account without them, on a day before their fill and on one after.
    OrvaAccount without;
    // The comparison account is also read from text, so that both have come the same way.
    without.Serialize(22, Inner(plain.Serialize(22, "<GET>")));
    // Day(1) lies before the orders were placed and Day(9) after their fill on Day(3). Going from
    // one to the other on the same account also shows that a recompute leaves nothing behind in
    // the orders.
    for (std::size_t day : {1u, 9u}) {
        SCOPED_TRACE("account date " + settings::FormatTagDate(Day(day)));
        EXPECT_EQ(back.ComputeAsOf(Day(day)), without.ComputeAsOf(Day(day)));
        EXPECT_EQ(back.cashBalance.Cents(), without.cashBalance.Cents());
        EXPECT_EQ(back.openFuturesPL.Cents(), without.openFuturesPL.Cents());
        EXPECT_EQ(back.marginTotal.Cents(), without.marginTotal.Cents());
        EXPECT_EQ(back.openPhysicalPL.Cents(), without.openPhysicalPL.Cents());
        EXPECT_EQ(back.physicalCash.Cents(), without.physicalCash.Cents());
        EXPECT_EQ(blocksOfMonth(back.Serialize(22, "<GET>")), written) << "the recompute changed what the book holds";
    }
}

// An order read while its month was not in the data folder is bound and
// valued by the first recompute after the month's data came (a download since).
TEST_F(AccountTextTest, AnOrderWithoutDataIsValuedOnceItsMonthComes) {
    OrvaAccount a;
    a.initialBalance = Money::FromDollars(50000);
    auto bought = std::make_unique<FuturesOrder>();
    bought->contract = corn;  // as read while the data folder lacked the month: no data bound
    bought->buy = true;
    bought->quantity = 2;
    bought->orderType = kMarket;
    bought->SetAllDates(Day(2));
    bought->history.Add(bought->orderDate, 2, 0.0f);
    // The account takes over the order below, so a plain pointer is kept to look at it afterwards;
    // it is valid as long as the account holds the order.
    const FuturesOrder* order = bought.get();
    a.AddOrder(std::move(bought));
    // Confirms the starting state. If the order were already bound here, the checks after the
    // recompute would show nothing.
    ASSERT_TRUE(order->WithoutMarketData());
    ASSERT_EQ(a.OrdersWithoutData().size(), 1u);
    // ReattachDataSets is not called: the recompute itself has to find the data that is now there.
    a.ComputeAsOf(Day(9));
    EXPECT_FALSE(order->WithoutMarketData());
    EXPECT_TRUE(a.OrdersWithoutData().empty());
    // Placed at the market on Day(2), the order must have been filled by Day(9), which it can only
    // be with the bars of its month.
    EXPECT_TRUE(order->IsFilled());
    EXPECT_GT(a.marginTotal.Cents(), 0) << "the position counts in the margin";
}

// A book written before version 22 names a spread and its legs by symbol
// text alone. A spread whose leg's month the data folder lacks is kept
// there too: it reads without damage, is named as an order the account
// cannot value, and is written back whole, as the same spread of a newer
// book is; a recompute leaves it as read.
TEST_F(AccountTextTest, AnOlderBooksSpreadWithALegWithoutDataIsKeptNamedAndWrittenBack) {
    OrvaAccount a;
    // The spread's first leg has data and the second has none, and that one gap is enough for the
    // whole spread to count as lacking data.
    a.AddOrder(SpreadAgainst(ContractKey(kCornId, "2015H")));
    const std::string block = a.Serialize(22, "<GET>");
    // The same account as a book before version 22 writes it: no id-and-month elements.
    std::string older;
    // Goes through the block line by line and drops the elements older books do not have. When no
    // line break is left, the end is set past the text and the loop stops.
    for (std::size_t at = 0, end = 0; at < block.size(); at = end) {
        end = std::min(block.find("\r\n", at), block.size()) + 2;
        const std::string line = block.substr(at, end - at);
        if (line.find("_YEARMON>") == std::string::npos && line.find("<SPREAD_QTY>") == std::string::npos)
            older += line;
    }
    // These two checks make sure the month of the second leg can be learned from the symbol text
    // alone, as in an older book.
    ASSERT_NE(older.find("<SPREAD_ID>=1ZCQ2014H:1ZCQ2015H</SPREAD_ID>"), std::string::npos) << older;
    ASSERT_EQ(older.find("2015H</CHART_ID_YEARMON>"), std::string::npos) << older;

    OrvaAccount back;
    // The captured log goes into the failure message, where it can tell why the spread was not
    // kept.
    platform::ScopedLogCapture log;
    back.Serialize(21, Inner(older));
    EXPECT_TRUE(back.ReadDamage().empty());
    ASSERT_EQ(back.Orders().Size(), 1u) << "the spread was dropped: " << log.Text();
    const std::vector<std::wstring> named = back.OrdersWithoutData();
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(platform::WideToUtf8(named[0]),
              "Buy 1 ZCQ test 2014H Spread against ZCQ test 2015H, placed " + settings::FormatTagDate(Day(2)));
    // Read as version 21 and written as 22, the block equals the one of the newer book, so the
    // removed id and month elements were recovered from the symbol text.
    EXPECT_TRUE(back.Serialize(22, "<GET>") == block) << back.Serialize(22, "<GET>");
    back.ComputeAsOf(Day(9));
    EXPECT_TRUE(back.Serialize(22, "<GET>") == block) << "the recompute changed the spread";
}

TEST_F(AccountTextTest, BinaryFormTable) {
    // Appends the value's bytes as they lie in memory, which is the order the binary form uses on
    // a little-endian machine.
    auto put = [](std::string& out, const auto& value) {
        char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        out.append(raw, sizeof value);
    };
    // The layout from version 3 on: marker, amount, four unused bytes and the day number, 17 bytes
    // in all.
    auto transaction = [&](std::string& out, double amount, std::int32_t day) {
        out += '\x01';
        put(out, amount);
        put(out, std::int32_t{0});
        put(out, day);
    };
    std::string bytes;
    put(bytes, 250000.0);  // cents
    transaction(bytes, 100.0, 40000);
    bytes += '\x02';  // nothing follows it
    transaction(bytes, -20.0, 40010);
    bytes += '\x00';
    // Given as a list of characters because a string literal would end at the zero, and that zero
    // is what closes the list of orders.
    bytes += std::string{'\x01', '\x01', '\x00'};  // two orders of the binary form
    OrvaAccount a;
    std::size_t pos = 0;
    ASSERT_TRUE(a.ReadBinary(bytes, pos, 3));
    // Every byte has to be used up: 8 for the balance, 17 + 1 + 17 + 1 for the transactions and 3
    // for the orders, 47 together.
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(a.initialBalance.Cents(), 250000);
    ASSERT_EQ(a.Transactions().size(), 2u);
    EXPECT_EQ(a.Transactions()[0].date, VDate(40000));
    EXPECT_EQ(a.Transactions()[1].amount, -20.0);
    EXPECT_EQ(a.Orders().Size(), 2u);

    // Cut anywhere, the reader stops without reading past the end.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        OrvaAccount part;
        std::size_t at = 0;
        EXPECT_FALSE(part.ReadBinary(std::string_view(bytes).substr(0, n), at, 3)) << n;
        EXPECT_LE(at, n);
    }
}

TEST_F(AccountTextTest, DataSetsReleasedAndReattached) {
    OrvaAccount a;
    Fill(a);
    // The fill records exist only after a recompute, so without it there would be nothing for the
    // release to clear.
    a.ComputeAsOf(Day(9));
    const std::int64_t equity = static_cast<std::int64_t>(a.accountEquity.Cents());
    ASSERT_FALSE(a.FillRecords().empty());
    a.ReleaseDataSets();
    EXPECT_TRUE(a.FillRecords().empty());
    EXPECT_TRUE(a.OptionPositions().empty());
    for (const auto& o : a.Orders().Orders()) {
        // Data that is still held would show up here; the contract keys stay in place and are what
        // the next step binds by.
        if (o->Kind() == OrderKind::Futures) EXPECT_FALSE(static_cast<FuturesOrder&>(*o).ContractData());
        if (o->Kind() == OrderKind::Option) EXPECT_FALSE(static_cast<FuturesOptionOrder&>(*o).OptionSeries());
    }
    EXPECT_FALSE(a.PhysicalOrders()[0]->ContractData());
    a.ReattachDataSets();
    for (const auto& o : a.Orders().Orders()) {
        if (o->Kind() == OrderKind::Futures) EXPECT_TRUE(static_cast<FuturesOrder&>(*o).ContractData());
        if (o->Kind() == OrderKind::Option) EXPECT_TRUE(static_cast<FuturesOptionOrder&>(*o).OptionSeries());
    }
    EXPECT_TRUE(a.PhysicalOrders()[0]->ContractData());
    // Re-binding alone does not restore the figures. The second recompute has to arrive at the
    // same equity, which shows that the orders found their old data again.
    a.ComputeAsOf(Day(9));
    EXPECT_EQ(static_cast<std::int64_t>(a.accountEquity.Cents()), equity);
}

TEST_F(AccountTextTest, ContractsOfOrdersNameEveryChartTheAccountNeeds) {
    OrvaAccount a;
    Fill(a);
    // Three entries for all the orders: corn 2014H is shared by the stop, the option and the
    // spread's first leg, wheat 2014N is the second leg, and the last is the spread's own key.
    // Corn 2014N is absent because only the physical sale and a hedge use it.
    const std::set<ContractKey> expected{corn, ContractKey(kWheatId, "2014N"),
                                         ContractKey(1, kCornId, "2014H", 1, kWheatId, "2014N")};
    EXPECT_EQ(a.ContractsOfOrders(), expected);
}

}  // namespace
}  // namespace orva::trading
