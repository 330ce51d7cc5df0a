// The Spread Margins window's working copy: entries refused with what is
// wrong, a record of the same legs replaced in place, Cancel leaving the
// database's list and file alone and OK writing them.
#include "app/SpreadMarginsEdit.h"

#include <gtest/gtest.h>

#include <memory>

#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "testsupport/TempDir.h"

namespace orva::app {
namespace {

using orva::marketdata::SpreadLegs;
using orva::marketdata::SpreadMargin;

// Each test starts from a database of three symbols in its own temporary folder and one spread
// margin, held both in the list and in its file. So row 0 is one ZC against two ZS, and the first
// record entered with other legs lands on row 1.
class SpreadMarginsEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(db_.Init(dir_.Path()), 2);
        for (const auto& [id, code] : {std::pair{10, "ZC"}, std::pair{11, "ZS"}, std::pair{12, "ZW"}})
            ASSERT_TRUE(db_.AddSymbol(std::make_shared<orva::marketdata::VSymbolFutures>(
                                          &db_, orva::marketdata::test::Terms(id, code, code, "GRAINS", 50)),
                                      true));
        // Legs pair a symbol id with a count: {10, 1, 11, 2} is one ZC against two ZS, here at 500
        // initial and 400 maintenance.
        db_.GetSpreadMargins().Add(SpreadMargin(SpreadLegs{10, 1, 11, 2}, 500.0f, 400.0f));
        // Saved at once, so that the file exists and matches the list before a test compares its
        // size.
        ASSERT_TRUE(db_.GetSpreadMargins().Save(db_.GetRootPath()));
    }
    std::filesystem::path File() const { return std::filesystem::path(db_.GetRootPath()) / "spreads.dat"; }

    // Declared before the database, so it is destroyed after it: the folder is still there while
    // the database goes.
    orva::test::TempDir dir_;
    orva::marketdata::VSymbolDatabase db_;
};

TEST_F(SpreadMarginsEditTest, EntriesAreRefusedSayingWhatIsWrong) {
    const SpreadMarginEntry good{"ZC", "1", "ZW", "1", "300", "250"};
    struct Case {
        const char* name;
        SpreadMarginEntry entry;
        const char* saying;
    };
    // Changes one field of a copy of the good entry, so that a refusal can only come from that
    // field.
    auto with = [&good](auto change) {
        SpreadMarginEntry e = good;
        change(e);
        return e;
    };
    const Case cases[] = {
        {"an unknown leg", with([](SpreadMarginEntry& e) { e.leg2 = "XX"; }), "Leg 2: \"XX\" is not the code"},
        {"no leg", with([](SpreadMarginEntry& e) { e.leg1 = " "; }), "Leg 1: \"\" is not the code"},
        {"a count of 0", with([](SpreadMarginEntry& e) { e.count1 = "0"; }), "Leg 1: the count of contracts"},
        {"a count past the largest", with([](SpreadMarginEntry& e) { e.count2 = "1000"; }),
         "Leg 2: the count of contracts must be a whole number from 1 to 999."},
        {"a count that is no number", with([](SpreadMarginEntry& e) { e.count2 = "two"; }), "Leg 2: the count"},
        {"a negative margin", with([](SpreadMarginEntry& e) { e.initial = "-5"; }), "The initial margin must be"},
        {"a margin that is no number", with([](SpreadMarginEntry& e) { e.maintenance = "12x"; }),
         "The maintenance margin must be"},
        {"a margin past the largest", with([](SpreadMarginEntry& e) { e.initial = "20000000"; }),
         "The initial margin must be an amount of dollars from 0 to 10000000.00."},
    };
    // A new working copy for each case starts again from the one stored record, so a row count of
    // 1 means the refused entry was not added.
    for (const Case& c : cases) {
        SpreadMarginsEdit edit(db_);
        std::string error;
        EXPECT_FALSE(edit.Enter(c.entry, error)) << c.name;
        EXPECT_NE(error.find(c.saying), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(edit.Rows().size(), 1u) << c.name << ": nothing entered";
    }
    // The same base entry with only the initial margin changed is taken, dollar sign and comma
    // included. ZC against ZW is not in the list yet, so the record goes to row 1.
    SpreadMarginsEdit edit(db_);
    std::string error;
    EXPECT_EQ(edit.Enter(with([](SpreadMarginEntry& e) { e.initial = "$1,250.50"; }), error), 1u) << error;
    EXPECT_EQ(edit.Rows()[1].initial, "1250.50") << "money typed as a user types it";
}

TEST_F(SpreadMarginsEditTest, TheSameLegsInEitherOrderReplaceTheirRecordInPlace) {
    SpreadMarginsEdit edit(db_);
    std::string error;
    ASSERT_EQ(edit.Enter({"ZW", "1", "ZC", "1", "300", "250"}, error), 1u) << error;
    // Two ZS against one ZC is the stored record with its legs turned round, each count staying
    // with its symbol. It therefore takes row 0 and is not added as row 2.
    EXPECT_EQ(edit.Enter({"ZS", "2", "ZC", "1", "650", "520.5"}, error), 0u) << "swapped legs name the same spread";
    const std::vector<SpreadMarginRow> rows = edit.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].leg1, "ZS") << "the entered leg order is kept";
    EXPECT_EQ(rows[0].count1, 2);
    EXPECT_EQ(rows[0].initial, "650.00");
    EXPECT_EQ(rows[0].maintenance, "520.50");
    // Row 1 must still hold the record entered first. Joining the four texts checks legs and
    // counts in one comparison.
    const SpreadMarginEntry fields = edit.EntryAt(1);
    EXPECT_EQ(fields.leg1 + fields.count1 + fields.leg2 + fields.count2, "ZW1ZC1");
    // Removing row 0 moves the later record up to it.
    edit.Remove(0);
    ASSERT_EQ(edit.Rows().size(), 1u);
    EXPECT_EQ(edit.Rows()[0].leg1, "ZW");
}

TEST_F(SpreadMarginsEditTest, OnlyOkChangesTheDatabaseAndItsFile) {
    const auto before = std::filesystem::file_size(File());
    {
        // Leaving this block without Confirm stands for Cancel: the edits go away with the object.
        SpreadMarginsEdit cancelled(db_);
        std::string error;
        ASSERT_TRUE(cancelled.Enter({"ZC", "1", "ZW", "1", "300", "250"}, error));
        cancelled.Remove(0);
    }
    EXPECT_EQ(db_.GetSpreadMargins().GetCount(), 1u) << "a window closed without OK changes nothing";
    EXPECT_EQ(std::filesystem::file_size(File()), before);

    SpreadMarginsEdit edit(db_);
    std::string error;
    ASSERT_TRUE(edit.Enter({"ZC", "1", "ZW", "1", "300", "250"}, error));
    ASSERT_TRUE(edit.Confirm(error)) << error;
    ASSERT_EQ(db_.GetSpreadMargins().GetCount(), 2u);
    // A separate list loaded from the folder shows what was written to the file, not what the
    // database holds in memory.
    orva::marketdata::SpreadMarginList read;
    ASSERT_TRUE(read.Load(db_.GetRootPath()));
    ASSERT_EQ(read.GetCount(), 2u) << "the file holds the list confirmed";
    EXPECT_EQ(read.GetAt(1)->GetInitialMargin(), 300.0f);
    // Leg 2 of the added record is ZW, whose id is 12. Legs are numbered from 1 here, records from
    // 0.
    EXPECT_EQ(read.GetAt(1)->GetLegSymbolId(2), 12);
}

}  // namespace
}  // namespace orva::app
