/*
 * Checks that removing discontinued symbols clears each table that refers to them and leaves live
 * symbols alone. The tests fill a database, in a temporary folder where files matter, call
 * RemoveDiscontinuedSymbols and then look through the public lookups, the choices and the folder.
 * Ids 2 and 1124 serve as discontinued symbols, 10 and 11 as live ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "marketdata/ContractKey.h"
#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolSpreads.h"
#include "testsupport/TempDir.h"

namespace orva::marketdata {
namespace {

namespace fs = std::filesystem;

TEST(SymbolDatabaseDiscontinued, RemovesDiscontinuedSymbolsAndTheirSymbolFilesOnly) {
    // Declared before the database, so it is destroyed after it and the folder outlasts its user.
    orva::test::TempDir dir;
    VSymbolDatabase db;
    // A result of 2 means "VSIDB" was created, so the test starts from an empty folder.
    ASSERT_EQ(db.Init(dir.Path()), 2);
    const fs::path root = db.GetRootPath();
    struct Entry {
        int id;
        const char* code;
    };
    for (const Entry& e : {Entry{2, "@AB"}, Entry{10, "ZC"}, Entry{1124, "NK"}}) {
        SymbolTerms terms = test::Terms(e.id, e.code, e.code, "GRAINS", 50);
        // One family for all three, so that removal has to pick single entries out of a shared
        // family number.
        terms.familyNumber = 7;
        // Registered as new, which is what makes AddSymbol write the ".sym" file.
        ASSERT_TRUE(db.AddSymbol(std::make_shared<VSymbolFutures>(&db, terms), true));
        for (const char* ext : {".fut", ".opt", ".cot"})
            std::ofstream(root / (std::to_string(e.id) + ext)) << "data";
    }
    db.SetActiveSet({2, 10, 1124});
    // Assigned through the reference, past the filtering of SetSelectedSet; this is how the
    // unregistered 5 and the discontinued ids get in.
    db.GetSelectedSet() = {2, 5, 10, 1124};
    // Without this check, the later test that the file is gone could pass with no file ever
    // written.
    ASSERT_TRUE(fs::exists(root / "2.sym"));
    EXPECT_FALSE(db.IsSelected(5));  // a closed pit symbol is never chosen for options

    EXPECT_TRUE(db.HasDiscontinuedSymbols());
    std::ostringstream errors;
    std::streambuf* previous = std::cerr.rdbuf(errors.rdbuf());
    db.RemoveDiscontinuedSymbols();
    // Restored before errors goes out of scope, or std::cerr would keep a pointer to a destroyed
    // buffer.
    std::cerr.rdbuf(previous);

    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(db.GetAllIds(), (std::set<std::int32_t>{10}));
    EXPECT_FALSE(db.HasDiscontinuedSymbols());
    for (int id : {2, 1124}) {
        EXPECT_FALSE(fs::exists(root / (std::to_string(id) + ".sym"))) << id;
        for (const char* ext : {".fut", ".opt", ".cot"})
            EXPECT_TRUE(fs::exists(root / (std::to_string(id) + ext))) << id << ext;
        EXPECT_EQ(db.GetActiveSet().count(id), 0u) << id;
        EXPECT_EQ(db.GetSelectedSet().count(id), 0u) << id;
    }
    EXPECT_TRUE(fs::exists(root / "10.sym"));
    EXPECT_EQ(db.GetActiveSet(), (std::set<std::int32_t>{10}));
    // Removal walks the registered symbols, so it never comes to 5 and leaves it in the set.
    EXPECT_EQ(db.GetSelectedSet(), (std::set<std::int32_t>{5, 10}));  // 5 was never registered
    EXPECT_EQ(db.FindBySymbol("ZC")->GetId(), 10);
    try {
        db.FindBySymbol("@AB");
        ADD_FAILURE() << "the code of a removed symbol is still known";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No such symbol");
    }
    const auto family = db.GetFamilyRange(7);
    // An ASSERT, because the next line dereferences the first entry.
    ASSERT_EQ(std::distance(family.first, family.second), 1);
    EXPECT_EQ(family.first->second, 10);
}

TEST(SymbolDatabaseDiscontinued, NothingToRemove) {
    VSymbolDatabase db;
    EXPECT_FALSE(db.HasDiscontinuedSymbols());
    // Not registered as new, so no folder is needed and Init can be left out.
    ASSERT_TRUE(db.AddSymbol(std::make_shared<VSymbolFutures>(&db, test::Terms(10, "ZC", "Corn", "GRAINS", 50)),
                             false));
    EXPECT_FALSE(db.HasDiscontinuedSymbols());
    db.RemoveDiscontinuedSymbols();
    EXPECT_EQ(db.GetSymbolCount(), 1);
}

// A spread on a removed leg would keep pointing at the freed symbol; it goes
// with the leg, and a spread on live legs stays.
TEST(SymbolDatabaseDiscontinued, SpreadsOnARemovedLegGoWithIt) {
    orva::test::TempDir dir;
    VSymbolDatabase db;
    ASSERT_EQ(db.Init(dir.Path()), 2);
    for (const auto& [id, code] : {std::pair{2, "@AB"}, std::pair{10, "ZC"}, std::pair{11, "ZW"}}) {
        auto symbol = test::MakeSymbolWithBars(&db, db.GetRootPath(), test::Terms(id, code, code, "GRAINS", 50),
                                               {{"2012H", 20120103, 650.0f}, {"2012H", 20120104, 651.0f}});
        ASSERT_TRUE(db.AddSymbol(symbol, false));
    }
    const ContractKey onRemovedLeg(1, 2, "2012H", 1, 10, "2012H");
    const ContractKey onLiveLegs(1, 10, "2012H", 1, 11, "2012H");
    ASSERT_NE(db.CreateSpreadSymbol(onRemovedLeg), nullptr);
    // The pointer is kept to compare identity after the removal.
    VSymbol* live = db.CreateSpreadSymbol(onLiveLegs);

    db.RemoveDiscontinuedSymbols();

    EXPECT_THROW(db.CreateSpreadSymbol(onRemovedLeg), std::runtime_error);  // its leg is no longer registered
    // The leg lookup reports a missing leg by an empty handle, where creating the spread throws.
    EXPECT_EQ(db.GetSpreadLegContracts(onRemovedLeg).firstContract, nullptr);
    // The same pointer shows that the spread was kept and not built anew.
    EXPECT_EQ(db.CreateSpreadSymbol(onLiveLegs), live);
    auto* spread = dynamic_cast<VSymbolSpreads*>(live);
    ASSERT_NE(spread, nullptr);
    // Both bars given to ZC are still reached through the spread, so its leg survived the removal
    // with its data.
    EXPECT_EQ(spread->GetFirstLegSymbol()->FindContract("2012H")->GetRecords().size(), 2u);
}

}  // namespace
}  // namespace orva::marketdata
