// The hedge setup page's document: the catalogues it carries, the blank and
// the existing position's documents, and the reader that stores the page's
// document in the account, with every malformed document refused unchanged.
#include "trading/HedgeSetupJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/TempDir.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

inline constexpr int kHedgeCattleId = 930201;
inline constexpr int kHedgeCrudeId = 930202;
inline constexpr int kHedgeCottonId = 930203;

/// Commodities of each kind the page treats apart, registered once.
class HedgeTestSymbols {
public:
    // The function-local static runs the constructor on the first call only, so the fixture can
    // call this before each test without writing the symbols again.
    static void Ensure() {
        test::TradingSymbols::Ensure();
        static HedgeTestSymbols instance;
    }

private:
    // The names and groups matter as much as the months: the unit rules go by the name ("Cattle,
    // Live" gives cwt), the energies' later default month shows on CLQ, and Canola takes
    // kTonneSymbolId because the tonne conversion is tied to that symbol.
    HedgeTestSymbols() {
        Write(kTonneSymbolId, "RSQ", "Canola", "GRAINS", {"2014F", "2014K", "2014X"});
        Write(kHedgeCattleId, "LEQ", "Cattle, Live", "MEATS", {"2014G", "2014J", "2014Z"});
        Write(kHedgeCrudeId, "CLQ", "Crude Oil", "ENERGIES", {"2014X", "2014Z", "2015F", "2015G"});
        Write(kHedgeCottonId, "CTQ", "Cotton #2", "SOFTS", {"2014H", "2014Z", "2015H"});
    }
    // Makes a symbol without a database, fills it and writes its files to the temporary folder,
    // then loads a second object from that folder and registers that one. The files have to be
    // written before the data is unloaded and before the second object reads the folder.
    void Write(int id, const std::string& code, const std::string& name, const std::string& group,
               const std::vector<std::string>& months) {
        auto terms = orva::marketdata::test::Terms(id, code, name, group, 50);
        auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(nullptr, terms);
        symbol->SetFolder(dir_.Path().string());
        symbol->LoadFuturesData();
        VDate d = VDate::FromYmd(2014, 1, 6);
        for (int i = 0; i < 10; ++i, d += 1)
            for (const std::string& month : months)
                symbol->AddFuturesContract(month, 1, d.GetYyyymmdd(), 100.0f + i, 102.0f + i, 98.0f + i, 100.0f + i,
                                           100, 1000);
        symbol->WriteFuturesFile();
        symbol->WriteSymbolFile();
        symbol->UnloadFuturesData();
        auto loaded = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                         dir_.Path().string(), id);
        loaded->LoadSymbolFile();
        orva::marketdata::TheSymbolDatabase().AddSymbol(loaded, false);
        // UnitsOfCommodity lists active symbols only, so without this insert a commodity would be
        // registered but missing from the page's catalogue.
        orva::marketdata::TheSymbolDatabase().GetActiveSet().insert(id);
    }
    // A member of the static instance, so the folder object lives until the program ends; the
    // registered symbols were built with its path.
    orva::test::TempDir dir_;
};

// Googletest builds a new fixture for each test, so each one starts with an empty account. The
// symbol database is one object for the whole program, and what a test changes there stays for the
// next unless it is put back.
class HedgeJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        HedgeTestSymbols::Ensure();
        orva::marketdata::TheSymbolDatabase().GetActiveSet().insert(test::kCornId);
    }
    /// A page document for a commodity and month text, the numbers as the page sends them.
    static nlohmann::json PageDoc(const std::string& commodity, const std::string& contract) {
        // Starting from the blank document supplies the members that are not set below, so a test
        // can alter or erase one and leave the rest valid. The contract text is not checked here
        // and may be empty.
        nlohmann::json doc = nlohmann::json::parse(BuildPositionJson());
        doc["Commodity"] = commodity;
        doc["Contract"] = contract;
        // Numbers go in as text, because the reader refuses a JSON number in their place (the
        // "quantity as a number" case below).
        doc["TotalQty"] = "5000";
        doc["YieldPerAcre"] = "50";
        doc["Acres"] = "100";
        doc["Breakeven"] = "5.25";
        doc["Basis"] = "-0.10";
        doc["Multiplier"] = "1.0";
        return doc;
    }
    HedgeSaveResult Save(const nlohmann::json& doc) { return ParsePositionJson(account_, doc.dump()); }

    // Declared before the account, so the registry object is in place when the account is
    // constructed and is still there when the account is destroyed.
    platform::ScopedMemoryRegistry registry_;
    OrvaAccount account_;
};

TEST_F(HedgeJsonTest, CommodityUnitsFollowTheirNames) {
    const std::vector<CommodityUnits> units = UnitsOfCommodity();
    auto find = [&](const std::string& name) -> const CommodityUnits* {
        for (const auto& u : units)
            if (u.name == name) return &u;
        return nullptr;
    };
    ASSERT_TRUE(std::is_sorted(units.begin(), units.end(), [](auto& a, auto& b) { return a.name < b.name; }));
    struct {
        const char* name;
        const char* unit;
        const char* abbreviation;
    } const cases[] = {{"Canola", "Bushels", "bu"}, {"Cattle, Live", "Live Weight", "cwt"},
                       {"Cotton #2", "Pounds", "lbs"}};
    for (const auto& c : cases) {
        const CommodityUnits* u = find(c.name);
        ASSERT_NE(u, nullptr) << c.name;
        EXPECT_EQ(u->unitName, c.unit) << c.name;
        EXPECT_EQ(u->unitAbbreviation, c.abbreviation) << c.name;
    }
    const CommodityUnits* crude = find("Crude Oil");
    ASSERT_NE(crude, nullptr);
    auto* symbol = orva::marketdata::TheSymbolDatabase().GetSymbol(kHedgeCrudeId);
    EXPECT_EQ(crude->unitName, symbol->GetUnits()) << "no rule: the symbol's own units";
}

TEST_F(HedgeJsonTest, ContractMonthsAndTheirDefault) {
    // A text that is no contract month, so the two failing calls below show that they leave the
    // caller's string alone rather than clearing it.
    std::string chosen = "unchanged";
    EXPECT_TRUE(ListContractMonths("Choose Commodity", chosen, VDate::FromYmd(2014, 11, 15)).empty());
    EXPECT_TRUE(ListContractMonths("NOSUCH", chosen, VDate::FromYmd(2014, 11, 15)).empty());
    EXPECT_EQ(chosen, "unchanged") << "no default found: the text is left";
    const auto cotton = ListContractMonths("CTQ", chosen, VDate::FromYmd(2014, 11, 15));
    EXPECT_EQ(cotton, (std::vector<std::string>{"2014H - Mar.", "2014Z - Dec.", "2015H - Mar."}));
    EXPECT_EQ(chosen, "2014Z - Dec.") << "from the month after today's";
    // Emptied before each call, because a call that finds no default would leave the last month
    // standing and the check would read the old text.
    chosen.clear();
    ListContractMonths("CTQ", chosen, VDate::FromYmd(2014, 12, 20));
    EXPECT_EQ(chosen, "2015H - Mar.") << "the next listed month";
    chosen.clear();
    ListContractMonths("CLQ", chosen, VDate::FromYmd(2014, 11, 15));
    EXPECT_EQ(chosen, "2015F - Jan.") << "energies start a month later";
    chosen.clear();
    // The search starts in July 2015 and cotton's last month is 2015H, so nothing is found and the
    // cleared text stays empty.
    ListContractMonths("CTQ", chosen, VDate::FromYmd(2015, 6, 1));
    EXPECT_EQ(chosen, "") << "nothing after the latest listed year";
}

TEST_F(HedgeJsonTest, LimitedHistoryListsRecentYearsOnly) {
    // SetProgVal takes an address and a byte count, so the variable's type fixes the size handed
    // over, and a changed variable counts only after another call, as with years below.
    std::uint8_t limit = 1;
    std::int32_t years = 1;
    settings::SetProgVal(settings::setting::LIMIT_HISTORY, &limit, sizeof limit);
    settings::SetProgVal(settings::setting::LIMITED_HISTORY, &years, sizeof years);
    // One year of history gives 2015 - 1 + 1 = 2015, so cotton's two 2014 months drop out below
    // and only 2015H is left.
    EXPECT_EQ(EarliestContractYear(2015), 2015);
    std::string chosen;
    EXPECT_EQ(ListContractMonths("CTQ", chosen, VDate::FromYmd(2015, 1, 2)),
              (std::vector<std::string>{"2015H - Mar."}));
    // A count of 0 means no limit even with the switch on; the formula alone would give 2015 - 0 +
    // 1 = 2016.
    years = 0;
    settings::SetProgVal(settings::setting::LIMITED_HISTORY, &years, sizeof years);
    EXPECT_EQ(EarliestContractYear(2015), 0);
    limit = 0;
    settings::SetProgVal(settings::setting::LIMIT_HISTORY, &limit, sizeof limit);
    EXPECT_EQ(EarliestContractYear(2015), 0);
}

TEST_F(HedgeJsonTest, BlankDocumentHasEveryMember) {
    const nlohmann::json doc = nlohmann::json::parse(BuildPositionJson());
    EXPECT_EQ(doc["Description"], "");
    EXPECT_EQ(doc["IsLong"], true);
    EXPECT_EQ(doc["Commodity"], "");
    EXPECT_TRUE(doc["Contracts"].is_array() && doc["Contracts"].empty());
    EXPECT_EQ(doc["TotalQty"], "0");
    EXPECT_EQ(doc["Breakeven"], "0.00");
    EXPECT_EQ(doc["Multiplier"], "1.0");
    EXPECT_EQ(doc["Commodities"].size(), doc["UnitNames"].size());
    EXPECT_EQ(doc["Commodities"].size(), doc["UnitNamesShort"].size());
    // The second blank document is built after the setting changes, which shows that the side is
    // read at each build and not kept from the first.
    std::int32_t side = 1;
    settings::SetProgVal(settings::setting::HEDGING_SIDE, &side, sizeof side);
    EXPECT_EQ(nlohmann::json::parse(BuildPositionJson())["IsLong"], false) << "a consumer's side";
}

TEST_F(HedgeJsonTest, SavedPositionsReadBackThroughTheirDocument) {
    struct Case {
        const char* name;
        std::string commodity, contract;
        int symbolId;
        // The page sends "5.25" each time. For a symbol quoted in cents the price is 525 and is
        // held as 525 x 100 = 52500; for one quoted in dollars it is 5.25 x 100 = 525.
        double breakevenCents;  ///< stored
        // Zero for crude oil although the document sends 100 and 50: an energy position keeps
        // neither.
        int acres, yield;
    };
    const Case cases[] = {
        {"grain in cents", "ZCQ test", "2014H - Mar.", test::kCornId, 52500, 100, 50},
        {"meat in dollars", "Cattle, Live", "2014J - Apr.", kHedgeCattleId, 525, 100, 50},
        {"energy without acres", "Crude Oil", "2014Z - Dec.", kHedgeCrudeId, 525, 0, 0},
        {"cotton in cents", "Cotton #2", "2014Z - Dec.", kHedgeCottonId, 52500, 100, 50},
        {"tonnes in dollars", "Canola", "2014K - May.", kTonneSymbolId, 525, 100, 50},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = PageDoc(c.commodity, c.contract);
        doc["Description"] = std::string("Field ") + c.name;
        const HedgeSaveResult saved = Save(doc);
        ASSERT_NE(saved.record, nullptr) << c.name << ": " << platform::WideToUtf8(saved.message);
        const HedgeInfo& r = *saved.record;
        // The key is the first five characters of the month text: "2014H - Mar." gives "2014H".
        EXPECT_EQ(r.contract, ContractKey(c.symbolId, c.contract.substr(0, 5))) << c.name;
        EXPECT_EQ(r.quantity, 5000) << c.name;
        EXPECT_DOUBLE_EQ(r.breakeven.Cents(), c.breakevenCents) << c.name;
        EXPECT_EQ(r.acres, c.acres) << c.name;
        EXPECT_EQ(r.yieldPerAcre, c.yield) << c.name;
        // The document of the stored record gives the page what it sent.
        const std::optional<std::string> text = BuildDocumentJson(r);
        ASSERT_TRUE(text) << c.name;
        const nlohmann::json back = nlohmann::json::parse(*text);
        EXPECT_EQ(back["Commodity"], c.commodity) << c.name;
        EXPECT_EQ(back["Contract"], c.contract) << c.name;
        EXPECT_EQ(back["TotalQty"], "5000") << c.name;
        EXPECT_EQ(back["Description"], doc["Description"]) << c.name;
        // Zero acres are written as an empty text, not as "0"; the reader has to take both forms,
        // which the two saves below test.
        EXPECT_EQ(back["Acres"], c.acres ? "100" : "") << c.name;
        EXPECT_EQ(back["Multiplier"], "1.000000") << c.name;
        // Saving the read-back document again changes nothing and adds nothing.
        const std::size_t count = account_.HedgeRecords().size();
        nlohmann::json again = back;
        // The read-back document has these two in the contract's price notation, so the page's own
        // texts are put back before saving again.
        again["Breakeven"] = doc["Breakeven"];
        again["Basis"] = doc["Basis"];
        // The document as written reads back too, blank acres and yields
        // included (none)...
        const HedgeSaveResult asWritten = Save(again);
        // The same address means that the existing record was overwritten; the description and
        // contract are unchanged, and those are what a record is found by.
        ASSERT_EQ(asWritten.record, saved.record) << c.name << ": " << platform::WideToUtf8(asWritten.message);
        // ...and as the page sends it, with "0" for acres and yields it leaves empty.
        for (const char* member : {"Acres", "YieldPerAcre"})
            if (again[member] == "") again[member] = "0";
        const HedgeSaveResult second = Save(again);
        ASSERT_EQ(second.record, saved.record) << c.name << ": " << platform::WideToUtf8(second.message);
        EXPECT_EQ(account_.HedgeRecords().size(), count) << c.name;
        EXPECT_EQ(BuildDocumentJson(*second.record), text) << c.name << ": the same document byte for byte";
    }
}

TEST_F(HedgeJsonTest, GrainPricesInCentsComeBackWithTheirCents) {
    // With hedging on, grains are quoted in cents; the page shows dollars. The
    // grain is written in fractions (quarter cents), as corn is.
    marketdata::VSymbolDatabase& db = orva::marketdata::TheSymbolDatabase();
    auto* grain = dynamic_cast<marketdata::VSymbolFutures*>(db.GetSymbol(test::kCornId));
    ASSERT_NE(grain, nullptr);
    // The database outlives this test, so its hedging mode and the symbol's price style are saved
    // when this object is made and restored by its destructor, also when an ASSERT leaves the test
    // early. It has to be created before the two setters below run, or it would save the changed
    // values.
    struct HedgeCentsScope {
        marketdata::VSymbolDatabase& db;
        marketdata::VSymbolFutures& grain;
        bool wasHedging = db.IsHedgingEnabled();
        int style = grain.GetPriceStyle();
        ~HedgeCentsScope() {
            db.SetHedgingEnabled(wasHedging);
            grain.SetPriceStyle(style);
        }
    } scope{db, *grain};
    db.SetHedgingEnabled(true);
    grain->SetPriceStyle(1);
    ASSERT_EQ(grain->FormatPrice(450.5), "4.5050") << "in cents mode the price reads in dollars, whatever the notation";
    struct Case {
        const char* name;
        const char* breakeven;
        const char* basis;
    };
    const Case cases[] = {
        {"dollars and cents", "4.50", "-0.10"},
        {"below a dollar", "0.09", "0.25"},
        {"whole dollars", "6.00", "-1.00"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = PageDoc("ZCQ test", "2014H - Mar.");
        doc["Description"] = std::string("cents ") + c.name;
        doc["Breakeven"] = c.breakeven;
        doc["Basis"] = c.basis;
        const HedgeSaveResult saved = Save(doc);
        ASSERT_NE(saved.record, nullptr) << c.name << ": " << platform::WideToUtf8(saved.message);
        const nlohmann::json back = nlohmann::json::parse(*BuildDocumentJson(*saved.record));
        EXPECT_EQ(back["Breakeven"], c.breakeven) << c.name;
        EXPECT_EQ(back["Basis"], c.basis) << c.name;
        EXPECT_EQ(FormatHedgePrice(saved.record->breakeven.ToFraction(), saved.record->contract), c.breakeven) << c.name;
    }
}

TEST_F(HedgeJsonTest, MalformedDocumentsAreRefusedAndChangeNothing) {
    // The cases made by with() and without() differ from this text in one member only, and the
    // last check stores it, so a refusal is due to that member and not to the base document.
    const std::string good = PageDoc("ZCQ test", "2014H - Mar.").dump();
    auto with = [](const char* member, nlohmann::json value) {
        nlohmann::json doc = PageDoc("ZCQ test", "2014H - Mar.");
        doc[member] = std::move(value);
        return doc.dump();
    };
    auto without = [](const char* member) {
        nlohmann::json doc = PageDoc("ZCQ test", "2014H - Mar.");
        doc.erase(member);
        return doc.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        std::wstring message;  ///< empty: any message
    };
    // The deep nesting case is 200000 characters and so is also past kHedgeJsonMaxBytes (65536);
    // the case with 40 brackets is short and tests kHedgeJsonMaxDepth (16) by itself. The quantity
    // 99999999999 is well formed but above the 32-bit maximum of 2147483647.
    const Case cases[] = {
        {"empty text", "", L""},
        {"not JSON", "{\"Description\": ", L""},
        {"an array", "[1,2,3]", L""},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), L""},
        {"nested past the limit", "{\"a\":" + std::string(40, '[') + std::string(40, ']') + "}", L""},
        {"missing quantity", without("TotalQty"), L""},
        {"missing side", without("IsLong"), L""},
        {"side as text", with("IsLong", "true"), L""},
        {"quantity as a number", with("TotalQty", 5000), L""},
        {"quantity without digits", with("TotalQty", "abc"), L"invalid stoi argument"},
        {"quantity past 32 bits", with("TotalQty", "99999999999"), L"stoi argument out of range"},
        {"negative quantity", with("TotalQty", "-5"), L""},
        {"breakeven without a number", with("Breakeven", "x1"), L"invalid stod argument"},
        {"breakeven past a double", with("Breakeven", "1e999"), L"stod argument out of range"},
        {"huge basis", with("Basis", "1e300"), L""},
        {"negative multiplier", with("Multiplier", "-2"), L""},
        {"unknown commodity", with("Commodity", "Moon Rocks"), L""},
        {"unknown month", with("Contract", "2099Z - Dec."), L""},
        {"description too long", with("Description", std::string(300, 'x')), L""},
        {"text too long", with("Contract", "2014H" + std::string(5000, ' ')), L""},
    };
    for (const Case& c : cases) {
        const HedgeSaveResult result = ParsePositionJson(account_, c.text);
        EXPECT_EQ(result.record, nullptr) << c.name;
        EXPECT_FALSE(result.message.empty()) << c.name << ": a refusal says why";
        if (!c.message.empty()) EXPECT_EQ(result.message, c.message) << c.name;
        // The account is shared by all cases, so a record left by one would make this check fail
        // for each later one too.
        EXPECT_TRUE(account_.HedgeRecords().empty()) << c.name << ": nothing stored";
    }
    // Runs last, because it does store a record and the loop expects an empty account.
    EXPECT_NE(ParsePositionJson(account_, good).record, nullptr) << "the good document itself is stored";
}

TEST_F(HedgeJsonTest, PageMessagesNameTheirCallAndCarryTheirDocument) {
    struct Case {
        const char* name;
        std::string text;
        bool read;
        std::string call, document;
    };
    // The document travels as a text within the message, so its quotes are escaped once and come
    // out plain. A doc of another type does not spoil the message, it only leaves the document
    // empty, while a missing or non-text call gives no message at all. In the last case the filler
    // alone is 2 x 65536 = 131072 characters.
    const Case cases[] = {
        {"a save with its document", R"({"call":"OnSave","doc":"{\"a\":1}"})", true, "OnSave", R"({"a":1})"},
        {"a load without a document", R"({"call":"OnLoadDocument"})", true, "OnLoadDocument", ""},
        {"a document that is not a text", R"({"call":"OnSave","doc":{"a":1}})", true, "OnSave", ""},
        {"no call", R"({"doc":"{}"})", false, "", ""},
        {"a call that is not a text", R"({"call":7})", false, "", ""},
        {"not an object", R"(["OnSave"])", false, "", ""},
        {"not JSON", R"({"call":)", false, "", ""},
        {"nested past the limit", R"({"call":"OnSave","x":)" + std::string(40, '[') + std::string(40, ']') + "}",
         false, "", ""},
        {"longer than two documents", R"({"call":"OnSave","doc":")" + std::string(2 * kHedgeJsonMaxBytes, 'x') + "\"}",
         false, "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<HedgePageMessage> message = ReadHedgePageMessage(c.text);
        EXPECT_EQ(message.has_value(), c.read) << c.name;
        // A failed EXPECT_EQ does not stop the test, so an empty optional has to be skipped before
        // it is dereferenced.
        if (!message) continue;
        EXPECT_EQ(message->call, c.call) << c.name;
        EXPECT_EQ(message->document, c.document) << c.name;
    }
}

TEST_F(HedgeJsonTest, NumbersAreReadFromTheStartOfTheirText) {
    nlohmann::json doc = PageDoc("ZCQ test", "2014H - Mar.");
    // Blanks in front are skipped and reading stops at the first character that cannot belong to
    // the number: "12abc" gives 12 and " 5.5 per bushel" gives 5.5. Corn is quoted in cents, so
    // 5.5 dollars become a price of 550, stored as 55000.
    doc["TotalQty"] = "12abc";
    doc["Breakeven"] = " 5.5 per bushel";
    const HedgeSaveResult result = Save(doc);
    ASSERT_NE(result.record, nullptr);
    EXPECT_EQ(result.record->quantity, 12);
    EXPECT_DOUBLE_EQ(result.record->breakeven.Cents(), 55000);
}

TEST_F(HedgeJsonTest, EmptyDescriptionsAreNumberedPerContract) {
    auto blank = [&](const std::string& commodity, const std::string& contract) {
        nlohmann::json doc = PageDoc(commodity, contract);
        doc["Description"] = "";
        return Save(doc);
    };
    const HedgeSaveResult first = blank("ZCQ test", "2014H - Mar.");
    ASSERT_NE(first.record, nullptr);
    EXPECT_EQ(first.record->description, L"ZCQ test #1");
    nlohmann::json third = PageDoc("ZCQ test", "2014H - Mar.");
    third["Description"] = "ZCQ test #3";
    ASSERT_NE(Save(third).record, nullptr);
    // The next number is the highest in use plus one. With #1 and #3 stored it is 4; going by the
    // two records would give 3, which is taken, and filling the gap would give 2.
    EXPECT_EQ(blank("ZCQ test", "2014H - Mar.").record->description, L"ZCQ test #4");
    EXPECT_EQ(blank("ZCQ test", "2014N - Jul.").record->description, L"ZCQ test #1") << "other months do not count";
    EXPECT_EQ(blank("Cotton #2", "2014Z - Dec.").record->description, L"Cotton  #1")
        << "the name is cut before its # and keeps the space";
}

TEST_F(HedgeJsonTest, PageCopyOfATonnePosition) {
    HedgeInfo r;
    r.contract = ContractKey(kTonneSymbolId, "2014K");
    r.quantity = 100;
    r.breakeven = Money::FromDollars(500.0);
    const HedgeInfo copy = PageCopyOf(r);
    // 100 x 44.092 = 4409.2 bushels, held as the whole number 4409. The price is divided by the
    // same factor, so the position's total value stays about the same.
    EXPECT_EQ(copy.quantity, 4409);
    EXPECT_DOUBLE_EQ(copy.breakeven.Cents(), 1134);  // 1133.98 cents to the nearest cent
    EXPECT_EQ(r.quantity, 100) << "the record itself is not changed";
    // Only the tonne commodity is converted; the same record under corn's id keeps its 100.
    r.contract = ContractKey(test::kCornId, "2014H");
    EXPECT_EQ(PageCopyOf(r).quantity, 100);
}

TEST_F(HedgeJsonTest, ChangingTheCommodityListsItsMonths) {
    nlohmann::json doc = PageDoc("Cotton #2", "");
    doc["Extra"] = "kept";
    const nlohmann::json answer = nlohmann::json::parse(ChangeCommodityJson(doc.dump()));
    EXPECT_EQ(answer["Contracts"].size(), 3u);
    EXPECT_EQ(answer["Extra"], "kept") << "other members go back as sent";
    doc["Commodity"] = "Choose Commodity";
    const nlohmann::json none = nlohmann::json::parse(ChangeCommodityJson(doc.dump()));
    EXPECT_TRUE(none["Contracts"].empty());
    EXPECT_EQ(none["Contract"], "");
    // Even for unreadable input the answer is a JSON document with an empty list, so the parse
    // here does not throw and the page gets something it can read.
    const nlohmann::json bad = nlohmann::json::parse(ChangeCommodityJson("not json"));
    EXPECT_TRUE(bad["Contracts"].empty()) << "a bad document gets an empty answer";
}

}  // namespace
}  // namespace orva::trading
