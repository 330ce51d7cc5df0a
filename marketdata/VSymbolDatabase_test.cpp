/*
 * Tests the symbol database against real files in temporary folders: registering and finding
 * symbols, active and selected choices, the files it reads and writes, and what it says about
 * damaged ones. Tests that need no files register light text symbols made by a small helper. The
 * file tests share a fixture with three such symbols and a fresh VSIDB folder; they plant bytes
 * there and check what a load makes of them, or save and compare the bytes. The damage tests first
 * put real futures symbols on disk, spoil chosen files, then load and check the log and the
 * messages. Each test has its own database, so no state passes between them.
 */
#include "marketdata/VSymbolDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/TextSymbolForTests.h"
#include "platform/Log.h"
#include "testsupport/TempDir.h"
#include "testsupport/ErrorOf.h"

namespace orva::marketdata {
namespace {

namespace fs = std::filesystem;
using test::TextSymbol;

using orva::test::ErrorOf;

// Family 0, the default, keeps a symbol out of family expansion; a test that wants symbols chosen
// together gives them the same non-zero family.
std::shared_ptr<TextSymbol> Symbol(int id, std::string code, std::string name, int family = 0) {
    auto symbol = std::make_shared<TextSymbol>(std::move(code), std::move(name), "GRAINS");
    symbol->id = id;
    symbol->family = family;
    return symbol;
}

// Init answers 2 when it created the VSIDB folder, 1 when the folder was there, 0 when this
// database already has a root, -1 when a file has the folder's name and -2 when the parent folder
// is missing.
TEST(SymbolDatabase, InitTestsAndCreatesTheFolder) {
    orva::test::TempDir dir;
    VSymbolDatabase db;
    EXPECT_EQ(db.Init(dir.Path()), 2);
    EXPECT_TRUE(fs::is_directory(dir / "VSIDB"));
    EXPECT_EQ(db.GetRootPath(), (dir / "VSIDB").string());
    // A second Init is refused and the first root stays, so one database object cannot be moved to
    // another folder.
    EXPECT_EQ(db.Init(dir / "elsewhere"), 0);
    EXPECT_EQ(db.GetRootPath(), (dir / "VSIDB").string());
    EXPECT_EQ(db.EnsureRootFolder(), 1);

    VSymbolDatabase existing;
    EXPECT_EQ(existing.Init(dir.Path()), 1);

    fs::create_directory(dir / "file");
    dir.Write("file/VSIDB", "not a folder");
    VSymbolDatabase onFile;
    EXPECT_EQ(onFile.Init(dir / "file"), -1);
    EXPECT_EQ(onFile.EnsureRootFolder(), -1);

    VSymbolDatabase missingParent;
    // Just the VSIDB level is created. Here its parent does not exist, and Init does not build the
    // path up to it.
    EXPECT_EQ(missingParent.Init(dir / "no" / "such"), -2);
    EXPECT_FALSE(VSymbolDatabase().Load());
}

TEST(SymbolDatabase, LookupsByIdCodeAndName) {
    VSymbolDatabase db;
    ASSERT_TRUE(db.AddSymbol(Symbol(20, "ZW", "Wheat"), false));
    ASSERT_TRUE(db.AddSymbol(Symbol(12, "ZC", "Corn"), false));
    // Shares the name Corn with id 12, so that the lookup by name has a tie to settle. The ids are
    // also added out of order.
    ASSERT_TRUE(db.AddSymbol(Symbol(15, "@C", "Corn"), false));
    EXPECT_EQ(db.GetSymbol(20)->GetCode(), "ZW");
    EXPECT_EQ(db.FindBySymbol("@C")->GetId(), 15);
    EXPECT_EQ(db.GetSymbolCount(), 3);
    EXPECT_EQ(db.GetAllIds(), (std::set<std::int32_t>{12, 15, 20}));
    EXPECT_TRUE(db.HasSymbol(15));
    EXPECT_FALSE(db.HasSymbol(16));

    struct Case {
        const char* name;
        std::function<void()> call;
        const char* error;
    };
    // Each call must throw with exactly this text. Codes match by whole text and letter case: "zw"
    // does not find "ZW", and "C" does not find "@C".
    const Case cases[] = {
        {"unknown id", [&] { db.GetSymbol(99); }, "Symbol for id not found"},
        {"empty code", [&] { db.FindBySymbol(""); }, "empty symbol"},
        {"other letter case", [&] { db.FindBySymbol("zw"); }, "No such symbol"},
        {"code without @", [&] { db.FindBySymbol("C"); }, "No such symbol"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.name;

    // The lookups that may miss answer null where those throw.
    EXPECT_EQ(db.SymbolWithName("Corn")->GetId(), 12);  // the smaller id of two equal names
    EXPECT_EQ(db.SymbolWithCode("@C")->GetId(), 15);
    EXPECT_EQ(db.FindSymbol(20)->GetCode(), "ZW");
    for (const char* name : {"", "Oats", "corn"}) EXPECT_EQ(db.SymbolWithName(name), nullptr) << name;
    for (const char* code : {"", "zw", "C"}) EXPECT_EQ(db.SymbolWithCode(code), nullptr) << code;
    EXPECT_EQ(db.FindSymbol(99), nullptr);
}

TEST(SymbolDatabase, DuplicateIdIsRefusedAndRenameRekeysTheCode) {
    VSymbolDatabase db;
    ASSERT_TRUE(db.AddSymbol(Symbol(7, "ZC", "Corn"), false));
    // A refused symbol must leave no trace: its code XX is not findable and id 7 still has its
    // first name.
    EXPECT_FALSE(db.AddSymbol(Symbol(7, "XX", "Other"), false));
    EXPECT_EQ(ErrorOf([&] { db.FindBySymbol("XX"); }), "No such symbol");
    EXPECT_EQ(db.GetSymbol(7)->GetName(), "Corn");

    ASSERT_TRUE(db.AddSymbol(Symbol(8, "ZS", "Soybeans"), false));
    // The arguments are the id, the old code and the new code. Afterwards the old code finds
    // nothing and the new one finds id 7.
    db.RenameSymbol(7, "ZC", "@C");
    EXPECT_EQ(ErrorOf([&] { db.FindBySymbol("ZC"); }), "No such symbol");
    EXPECT_EQ(db.FindBySymbol("@C")->GetId(), 7);
    db.RenameSymbol(7, "@C", "ZS");  // taken: the existing entry stays
    EXPECT_EQ(db.FindBySymbol("ZS")->GetId(), 8);
}

TEST(SymbolDatabase, ChoicesKeepRegisteredIdsAndExpandOptionFamilies) {
    VSymbolDatabase db;
    db.AddSymbol(Symbol(1134, "@C", "Corn", 5), false);
    db.AddSymbol(Symbol(1135, "@W", "Wheat", 6), false);
    db.AddSymbol(Symbol(113525, "C", "Corn pit", 5), false);  // discontinued
    db.AddSymbol(Symbol(1139, "@S", "Soybeans", 5), false);
    // 4242 has no symbol, so it is dropped when the set is stored.
    db.SetActiveSet({1135, 4242});
    EXPECT_EQ(db.GetActiveSet(), (std::set<std::int32_t>{1135}));
    EXPECT_TRUE(db.IsActive(1135));

    // Choosing 1134 brings in 1139, which shares family 5. The pit symbol 113525 has that family
    // too but is discontinued, so it stays out. Chosen ids also join the active set, where 1135
    // remains.
    db.SetSelectedSet({4242, 1134});
    EXPECT_EQ(db.GetSelectedSet(), (std::set<std::int32_t>{1134, 1139}));
    EXPECT_EQ(db.GetActiveSet(), (std::set<std::int32_t>{1134, 1135, 1139}));
    EXPECT_TRUE(db.IsSelected(1139));

    // GetSelectedSet hands out the live set, so this insert bypasses the filtering of
    // SetSelectedSet. IsSelected therefore has to turn the id down itself.
    db.GetSelectedSet().insert(113525);  // a closed pit symbol never counts as chosen
    EXPECT_FALSE(db.IsSelected(113525));
}

// Family 0 means "no family": choosing one such symbol chooses it alone.
TEST(SymbolDatabase, SymbolsWithoutAFamilyAreChosenAlone) {
    VSymbolDatabase db;
    db.AddSymbol(Symbol(1134, "@C", "Corn", 0), false);
    db.AddSymbol(Symbol(1135, "@W", "Wheat", 0), false);
    db.AddSymbol(Symbol(1139, "@S", "Soybeans", 0), false);
    db.AddSymbol(Symbol(1140, "@O", "Oats", 5), false);
    db.SetActiveSet({});
    // Three symbols share family 0, yet just 1135 may be chosen. Treating 0 as a real family would
    // select 1134 and 1139 as well.
    db.SetSelectedSet({1135});
    EXPECT_EQ(db.GetSelectedSet(), (std::set<std::int32_t>{1135}));
    EXPECT_EQ(db.GetActiveSet(), (std::set<std::int32_t>{1135}));
    // The range for family 0 is empty although three symbols carry that value, which is what keeps
    // the choice above from spreading.
    EXPECT_EQ(std::distance(db.GetFamilyRange(0).first, db.GetFamilyRange(0).second), 0);
}

TEST(SymbolDatabase, SymbolRootAndContractSuffix) {
    struct Case {
        const char* text;
        const char* root;
        const char* suffix;
    };
    // A contract suffix is split off just when a root stands before it: "ZC2013H" gives "ZC" and
    // "2013H", while "2013H" alone is all root. Text without a suffix, such as "ABCD", gives two
    // empty strings.
    const Case cases[] = {{"ZC2013H", "ZC", "2013H"}, {"2013H", "2013H", ""}, {"ABCD", "", ""}, {"", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(SymbolRoot(c.text), c.root) << c.text;
        EXPECT_EQ(ContractSuffix(c.text), c.suffix) << c.text;
    }
}

// The ids 9, 101 and 1234 sort differently as numbers and as text, which exposes a wrong order.
// Each symbol has its own family, so selecting one does not pull in another, and the name of 1234
// needs HTML escaping.
class SymbolDatabaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(db.Init(dir.Path()), 2);
        db.AddSymbol(Symbol(9, "ZC", "Corn", 1), false);
        db.AddSymbol(Symbol(101, "ZW", "Wheat", 2), false);
        db.AddSymbol(Symbol(1234, "ZS", "Soy & <Beans>", 3), false);
    }
    fs::path File(const char* name) const { return dir / "VSIDB" / name; }
    // Declared before db, so it is destroyed after it: the folder outlives the database that uses
    // it.
    orva::test::TempDir dir;
    VSymbolDatabase db;
};

// Links planted at the database's file names: every writer replaces the
// name itself, and no link target is written.
TEST_F(SymbolDatabaseFilesTest, WritersNeverWriteThroughALink) {
    const fs::path victim = dir.Write("victim.txt", "precious");
    const char* names[] = {"active.dbi", "vdb.ird", "index.htm", "spreads.dat"};
    // The links must be in place before any save, and all four point to the same victim, so one
    // comparison at the end covers every writer.
    for (const char* name : names) fs::create_symlink(victim, File(name));
    db.SetSelectedSet({9});
    EXPECT_TRUE(db.SaveSymbolLists());
    db.AddInterestRate(1, 20120103, 0.25f);
    EXPECT_TRUE(db.SaveInterestRates());
    db.WriteIndexHtml();
    EXPECT_TRUE(db.GetSpreadMargins().Save(db.GetRootPath()));
    EXPECT_EQ(orva::test::ReadFileBytes(victim), "precious");
    for (const char* name : names) {
        // After the saves each name must be a regular file, which shows that the link itself was
        // replaced and that the write was not merely skipped.
        EXPECT_FALSE(fs::is_symlink(File(name))) << name;
        EXPECT_TRUE(fs::is_regular_file(File(name))) << name;
    }
}

// The database reads a damaged ".sym" from its backup, and says in words why
// an id it does not hold, or a symbol whose files are damaged, is unavailable.
TEST(SymbolDatabase, DamagedSymbolFilesAreReadFromTheBackupOrSaidInWords) {
    orva::test::TempDir dir;
    VSymbolDatabase db;
    ASSERT_EQ(db.Init(dir.Path()), 2);
    const fs::path root = db.GetRootPath();
    // Just the files matter here. The symbol object is dropped at the end of each pass, and db
    // later reads the three symbols from disk.
    for (const auto& [id, code] : {std::pair{1134, "@C"}, std::pair{1135, "@W"}, std::pair{1139, "@S"}}) {
        auto symbol = test::MakeSymbolWithBars(nullptr, root.string(), test::Terms(id, code, code, "GRAINS", 50),
                                               {{"2012H", 20120103, 650.0f}});
    }
    orva::test::TempDir scratch;
    scratch.Write("garbage", "garbage");
    fs::copy_file(scratch / "garbage", root / "1134.sym", fs::copy_options::overwrite_existing);  // backup good
    fs::copy_file(scratch / "garbage", root / "1135.sym", fs::copy_options::overwrite_existing);
    // With both the symbol file and its backup spoiled, nothing is left to read 1135 from, so it
    // must be missing after Load.
    fs::copy_file(scratch / "garbage", root / "1135.sym.bak", fs::copy_options::overwrite_existing);
    const std::string fut = orva::test::ReadFileBytes(root / "1139.fut");
    // Cutting 5 bytes off the last 32-byte record leaves 27, the number the messages below quote.
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Load.
    std::ofstream(root / "1139.fut", std::ios::binary | std::ios::trunc) << fut.substr(0, fut.size() - 5);

    orva::platform::ScopedLogCapture log;
    ASSERT_TRUE(db.Load());
    // 1139 is registered although its futures file is cut: that damage does not keep the symbol
    // itself out of the database.
    EXPECT_EQ(db.GetAllIds(), (std::set<std::int32_t>{1134, 1139}));
    EXPECT_TRUE(log.Contains("1134.sym is damaged (it ends inside its head); its backup")) << log.Text();
    // The files gave 1135 the name "@W", so this fuller name does not come from them; it must be
    // available even when both copies are unreadable.
    EXPECT_EQ(db.DescribeMissingSymbol(1135),
              "Wheat, CBOT (Electronic) (the symbol file 1135.sym is damaged: it ends inside its head)");
    EXPECT_EQ(db.DescribeUnavailableSymbol(1135), db.DescribeMissingSymbol(1135));
    EXPECT_EQ(db.DescribeMissingSymbol(987654), "987654 (not in the symbol database)");
    EXPECT_EQ(db.DescribeMissingSymbol(2), "Barley, Western - @AB");  // discontinued: its name alone
    EXPECT_EQ(db.DescribeUnavailableSymbol(1134), "@C");

    auto* soy = dynamic_cast<VSymbolFutures*>(db.GetSymbol(1139));
    ASSERT_NE(soy, nullptr);
    // The damaged futures file makes the contract lookup throw, while the symbol stays registered.
    // The description checked next must then give the reason.
    EXPECT_THROW(soy->FindContract("2012K"), std::runtime_error);
    EXPECT_EQ(db.DescribeUnavailableSymbol(1139),
              "@S (the futures file 1139.fut is damaged: it ends inside a record (27 of 32 bytes))");
    EXPECT_TRUE(log.Contains("Corrupt futures file " + (root / "1139.fut").string() +
                             ": it ends inside a record (27 of 32 bytes)\n"))
        << log.Text();
}

// A damaged data file is found by its reader and said once, in words that
// name the file and what was left out of it; what could be read is kept.
TEST(SymbolDatabase, DamagedDataFilesAreToldOnceWithWhatWasLeftOut) {
    // The seed is fixed and the generator is made anew on each call, so every case gets the same
    // bytes on each run and a failure can be repeated.
    auto randomBytes = [](std::size_t count) {
        std::mt19937 random(69);
        std::string bytes(count, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
        return bytes;
    };
    // One kind of damage: damage turns the intact bytes of file into the bytes to plant, read
    // makes the calls that should notice them, and told is a prefix, so a message may end in
    // details such as a count of lines.
    struct Case {
        const char* name;
        const char* file;  // in the database folder
        std::function<std::string(const std::string& intact)> damage;
        std::function<void(VSymbolDatabase&, VSymbolFutures&)> read;
        const char* told;  // the beginning of the line told, or "" for none
    };
    // The first case damages nothing and runs several readers, to show that intact or absent files
    // are not reported.
    const Case cases[] = {
        {"intact files", "1139.fut", [](const std::string& intact) { return intact; },
         [](VSymbolDatabase& db, VSymbolFutures& soy) {
             db.LoadInterestRates(true);
             db.LoadSizes();
             soy.LoadFuturesIndex();
             soy.OpenFuturesFile();
         },
         ""},
        {"random vdb.ird", "vdb.ird", [&](const std::string&) { return randomBytes(4000); },
         [](VSymbolDatabase& db, VSymbolFutures&) { db.LoadInterestRates(true); },
         "the interest-rate file vdb.ird is damaged: it does not begin as an interest-rate file, so none of its "
         "rates were read"},
        {"random vdb.siz", "vdb.siz", [&](const std::string&) { return randomBytes(4000); },
         [](VSymbolDatabase& db, VSymbolFutures&) { db.LoadSizes(); }, "the data-size list vdb.siz is damaged: "},
        {"random spreads.dat", "spreads.dat", [&](const std::string&) { return randomBytes(4000); },
         [](VSymbolDatabase& db, VSymbolFutures&) { db.LoadSpreadMargins(); },
         "the spread margin file spreads.dat is damaged: "},
        {"a .fut cut inside a record", "1139.fut",
         [](const std::string& intact) { return intact.substr(0, intact.size() - 5); },
         [](VSymbolDatabase&, VSymbolFutures& soy) {
             soy.LoadFuturesIndex();
             soy.OpenFuturesFile();
         },
         "the futures file 1139.fut is damaged: it ends inside a record (27 of 32 bytes)"},
        {"a random .cot", "1139.cot", [&](const std::string&) { return randomBytes(4000); },
         [](VSymbolDatabase&, VSymbolFutures& soy) { soy.LoadCotFile(); }, "the COT file 1139.cot is damaged: "},
        {"a random .opt", "1139.opt", [&](const std::string&) { return randomBytes(4000); },
         [](VSymbolDatabase&, VSymbolFutures& soy) {
             try {
                 soy.LoadOptionsIndex();
             } catch (const std::exception&) {
                 // a month the futures do not hold: the damage is noted before
             }
         },
         "the options file 1139.opt is damaged: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orva::test::TempDir dir;
        VSymbolDatabase db;
        ASSERT_EQ(db.Init(dir.Path()), 2);
        const fs::path root = db.GetRootPath();
        test::MakeSymbolWithBars(nullptr, root.string(), test::Terms(1139, "@S", "@S", "GRAINS", 50),
                                 {{"2012H", 20120103, 650.0f}});
        // A file that the symbol does not create, such as vdb.siz, counts as empty here, and the
        // next line creates it with the damaged bytes.
        const std::string intact = fs::exists(root / c.file) ? orva::test::ReadFileBytes(root / c.file) : "";
        std::ofstream(root / c.file, std::ios::binary | std::ios::trunc) << c.damage(intact);
        orva::platform::ScopedLogCapture log;
        ASSERT_TRUE(db.Load());
        auto* soy = dynamic_cast<VSymbolFutures*>(db.GetSymbol(1139));
        ASSERT_NE(soy, nullptr);
        c.read(db, *soy);
        // Taking the list also empties it. Load and read have both run by now, and together they
        // may have left just one entry for the damaged file.
        const std::vector<std::string> told = db.TakeUntoldDamage();
        if (*c.told == '\0') {
            EXPECT_TRUE(told.empty()) << ::testing::PrintToString(told);
            continue;
        }
        ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
        // rfind with position 0 can match at the very start alone, so this checks that the message
        // begins with the expected text.
        EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
        EXPECT_FALSE(log.Text().empty()) << "the damage is logged too";
        // The same damage is met a second time but was already told, so the list must stay empty.
        // Without this rule, each reload would repeat the message.
        c.read(db, *soy);  // read again: nothing new to tell
        EXPECT_TRUE(db.TakeUntoldDamage().empty());
    }
}

TEST_F(SymbolDatabaseFilesTest, SymbolListsAreWrittenByteForByte) {
    db.SetSelectedSet({9});
    // Selecting 9 also made it active, so the active set is emptied to get the line for an empty
    // list, a single comma.
    db.GetActiveSet().clear();
    ASSERT_TRUE(db.SaveSymbolLists());
    EXPECT_EQ(orva::test::ReadFileBytes(File("active.dbi")), ",\r\n,9,\r\n");

    db.SetActiveSet({101, 1234});
    // Inserted through the live set, because SetActiveSet would drop an unregistered id at once.
    // This way the filter in SaveSymbolLists is what has to leave 77 out.
    db.GetActiveSet().insert(77);  // no longer registered: not written
    ASSERT_TRUE(db.SaveSymbolLists());
    EXPECT_EQ(orva::test::ReadFileBytes(File("active.dbi")), ",101,1234,\r\n,9,\r\n");
}

TEST_F(SymbolDatabaseFilesTest, SymbolListsAreReadFromActiveOrTheOlderCodeList) {
    ASSERT_TRUE(db.LoadSymbolLists());  // no file at all: empty choices
    EXPECT_TRUE(db.GetActiveSet().empty());

    // The active line yields just 101, from ZW. 1234 becomes active because ZS on the second line
    // is selected, and the third line has no effect.
    dir.Write("VSIDB/vdb.dbi", ",ZW,ZC\r\n,ZS,\r\n,third,\r\n");
    ASSERT_TRUE(db.LoadSymbolLists());
    EXPECT_EQ(db.GetActiveSet(), (std::set<std::int32_t>{101, 1234}));  // "ZC\r" matches nothing
    EXPECT_EQ(db.GetSelectedSet(), (std::set<std::int32_t>{1234}));

    // Both files exist now and active.dbi wins. The empty item between the two commas is skipped,
    // 9999 is dropped as unregistered, and the lone comma on the second line selects nothing.
    dir.Write("VSIDB/active.dbi", ",101,,1234,9999,\r\n,\r\n");
    ASSERT_TRUE(db.LoadSymbolLists());
    EXPECT_EQ(db.GetActiveSet(), (std::set<std::int32_t>{101, 1234}));
    EXPECT_TRUE(db.GetSelectedSet().empty());

    // Without Init there is no root folder, so both calls must refuse instead of using a path
    // relative to the working directory.
    VSymbolDatabase unset;
    EXPECT_FALSE(unset.LoadSymbolLists());
    EXPECT_FALSE(unset.SaveSymbolLists());
}

TEST_F(SymbolDatabaseFilesTest, UnwritableListIsLogged) {
    // A file cannot replace a folder of the same name, so the save fails whatever rights the
    // account running the test has.
    fs::create_directory(File("active.dbi"));
    orva::platform::ScopedLogCapture log;
    EXPECT_FALSE(db.SaveSymbolLists());
    EXPECT_TRUE(log.Contains("Unable to write out symbol lists: ")) << log.Text();
}

// The stamps arrive as 7, 5, 6 and the newest stays 7. The third call has the date of the first,
// so two rates remain and March has 0.75.
TEST_F(SymbolDatabaseFilesTest, InterestRatesAddSaveAndLoad) {
    db.AddInterestRate(7, 20120301, 0.25f);
    db.AddInterestRate(5, 20120601, 0.5f);
    db.AddInterestRate(6, 20120301, 0.75f);  // same date: replaced
    EXPECT_EQ(db.GetNewestRateTime(), 7u);
    ASSERT_EQ(db.GetInterestRates().Count(), 2);
    ASSERT_TRUE(db.SaveInterestRates());
    const std::string bytes = orva::test::ReadFileBytes(File("vdb.ird"));
    // 33 bytes stand before the records, the first 29 of them the signature. Two rates of 8 bytes
    // each add 16, for 49 in all.
    ASSERT_EQ(bytes.size(), 33u + 16u);
    EXPECT_EQ(bytes.substr(0, 29), std::string(InterestRateFileSignature()));

    VSymbolDatabase other;
    other.Init(dir.Path());
    ASSERT_TRUE(other.LoadInterestRates(true));
    EXPECT_EQ(other.GetNewestRateTime(), 7u);
    EXPECT_EQ(other.GetInterestRates().GetRecord(VDate::FromYmd(2012, 3, 1), false).GetValue(), 0.75f);
    // No rate is stored for 1 July, so the lookup falls back to the latest earlier one, that of 1
    // June.
    EXPECT_EQ(other.GetInterestRates().GetRecord(VDate::FromYmd(2012, 7, 1), false).GetValue(), 0.5f);
}

TEST_F(SymbolDatabaseFilesTest, InterestRateFileEdgeCases) {
    const VDate march = VDate::FromYmd(2012, 3, 1);
    // Two records for one date cannot come from saving a database, which holds one rate a date, so
    // the bytes are built by hand.
    dir.Write("VSIDB/vdb.ird", InterestRateFileBytes(3, {{march.GetDayNumber(), 1.0f}, {march.GetDayNumber(), 2.0f}}));
    ASSERT_TRUE(db.LoadInterestRates(true));
    EXPECT_EQ(db.GetInterestRates().Count(), 1);
    EXPECT_EQ(db.GetInterestRates().GetRecord(march, false).GetValue(), 1.0f);  // the first read stays

    dir.Write("VSIDB/vdb.ird", InterestRateFileBytes(9, {}));  // 33 bytes: no record
    // The file adds nothing, but the call does not clear, so the March rate is still held and the
    // result is true. With clearing, the same valid file leaves no rate and gives false.
    EXPECT_TRUE(db.LoadInterestRates(false));                   // the held record stays
    EXPECT_FALSE(db.LoadInterestRates(true));
}

TEST_F(SymbolDatabaseFilesTest, SizesAndIndexPage) {
    // The sizes of the .fut and .cot files are added together, 100 + 20 = 120, while the .opt size
    // stays apart as 300.
    dir.Write("VSIDB/vdb.siz", "12.fut|100\n12.cot|20\n12.opt|300\n");
    const DataSizeMap sizes = db.LoadSizes();
    EXPECT_EQ(sizes, (DataSizeMap{{12, {120, 300}}}));

    db.WriteIndexHtml();
    const std::string page = orva::test::ReadFileBytes(File("index.htm"));
    EXPECT_NE(page.find("<td class=\"id\">9</td>\r\n\t\t\t\t\t<td class=\"symbol\">ZC</td>"), std::string::npos);
    EXPECT_NE(page.find("<td class=\"name\">Soy &amp; &lt;Beans&gt;</td>"), std::string::npos);
    // Rows must follow the ids as numbers. Sorted as text, 101 would come before 9.
    EXPECT_LT(page.find(">9</td>"), page.find(">101</td>"));
    // The page ends right after the closing tag, with no line break.
    EXPECT_EQ(page.substr(page.size() - 7), "</html>");
}

TEST_F(SymbolDatabaseFilesTest, SpreadMarginsWithUnknownLegsAreDropped) {
    SpreadMarginList list;
    list.Add(SpreadMargin(SpreadLegs{9, 1, 101, 1}, 500.0f, 400.0f));
    // Leg 4242 has no symbol, so this record must go. It stands between two good ones, which shows
    // that the scan goes on after a removal and keeps the others in order.
    list.Add(SpreadMargin(SpreadLegs{9, 1, 4242, 2}, 700.0f, 600.0f));
    list.Add(SpreadMargin(SpreadLegs{1234, 2, 101, 1}, 300.0f, 200.0f));
    ASSERT_TRUE(list.Save(dir / "VSIDB"));
    db.LoadSpreadMargins();
    SpreadMarginList& loaded = db.GetSpreadMargins();
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded.GetAt(0)->GetInitialMargin(), 500.0f);
    EXPECT_EQ(loaded.GetAt(1)->GetLegs().symbolId1, 1234);
}

TEST(SymbolDatabaseScan, RegistersEverySymbolFileOnceAndWritesNewOnes) {
    orva::test::TempDir dir;
    {
        // The writer lives in its own block, so it is gone before the second database starts and
        // everything checked below comes from disk.
        VSymbolDatabase writer;
        ASSERT_EQ(writer.Init(dir.Path()), 2);
        auto corn = std::make_shared<VSymbolFutures>(&writer, test::Terms(10, "@C", "Corn", "GRAINS", 50));
        auto wheat = std::make_shared<VSymbolFutures>(&writer, test::Terms(12, "@W", "Wheat & Co", "GRAINS", 50));
        ASSERT_TRUE(writer.AddSymbol(corn, true));  // a new symbol gets the folder and its file
        ASSERT_TRUE(writer.AddSymbol(wheat, true));
        EXPECT_EQ(corn->GetFolder(), (dir / "VSIDB").string());
        writer.SetActiveSet({10, 12});
        writer.SaveSymbolLists();
    }
    // A second file for the same symbol: both copies describe id 10, which must be registered just
    // once.
    fs::copy_file(dir / "VSIDB" / "10.sym", dir / "VSIDB" / "010.sym");
    ASSERT_TRUE(fs::exists(dir / "VSIDB" / "10.sym.bak"));
    dir.Write("VSIDB/notes.txt", "x");
    // The name looks like a symbol file but belongs to a folder, so the scan must pass over it, as
    // it does over notes.txt. Neither may add an id.
    fs::create_directory(dir / "VSIDB" / "13.sym");

    VSymbolDatabase db;
    ASSERT_EQ(db.Init(dir.Path()), 1);
    EXPECT_TRUE(db.Load());
    EXPECT_EQ(db.GetAllIds(), (std::set<std::int32_t>{10, 12}));
    EXPECT_EQ(db.FindBySymbol("@W")->GetName(), "Wheat & Co");
    // Load does more than register symbols: it also restores the saved lists and writes the index
    // page checked next.
    EXPECT_EQ(db.GetActiveSet(), (std::set<std::int32_t>{10, 12}));
    const std::string page = orva::test::ReadFileBytes(dir / "VSIDB" / "index.htm");
    EXPECT_NE(page.find("Wheat &amp; Co"), std::string::npos);
    // False here means that no new symbol was registered, not that reading failed.
    EXPECT_FALSE(db.Load());  // every file is registered already
    db.ReleaseAllData();

    VSymbolDatabase unusable;
    orva::platform::ScopedLogCapture log;
    fs::create_directory(dir / "plain");
    dir.Write("plain/VSIDB", "a file");
    unusable.Init(dir / "plain");
    // With a file where the folder should be, the new symbol cannot be written. AddSymbol must
    // then refuse it altogether, so that no symbol is held in memory without its file.
    EXPECT_FALSE(unusable.AddSymbol(std::make_shared<VSymbolFutures>(&unusable, test::Terms(14, "X", "X", "G", 1)), true));
    EXPECT_TRUE(log.Contains("directory create failed\n"));
    EXPECT_FALSE(unusable.HasSymbol(14));
}

}  // namespace
}  // namespace orva::marketdata
