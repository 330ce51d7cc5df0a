/*
 * Checks the margin list mostly through real files in temporary folders: the exact bytes saved,
 * the matching of legs, the fallback to the older file and the built-in table, and what is kept
 * from a damaged file. Expected bytes are put together by small helpers and not by
 * SpreadMargin::Write, so a mistake in the writer cannot cancel itself out. Tests whose records
 * name symbols by text set up a TestSymbolCodes before the list is filled.
 */
#include "marketdata/SpreadMarginList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "marketdata/TestSymbolCodes.h"
#include "platform/Log.h"
#include "testsupport/TempDir.h"

namespace orva::marketdata {
namespace {

using orva::test::ReadFileBytes;
using orva::test::TempDir;

// Little-endian bytes of test values, built by hand.
std::string I32(std::int32_t v) {
    std::string s(4, '\0');
    // Shifting puts the low byte first whatever the byte order of the host: 1141 is 0x0475 and
    // becomes 75 04 00 00.
    for (int i = 0; i < 4; ++i)
        s[i] = char((std::uint32_t(v) >> (8 * i)) & 0xff);
    return s;
}
std::string F32(float v) {
    std::uint32_t bits;
    // Copies the bit pattern; a plain conversion to an integer would turn 270.5 into 270.
    std::memcpy(&bits, &v, 4);
    return I32(std::int32_t(bits));
}
// The older file's text form: a byte count, then the characters without a terminator. "+EC"
// becomes 03 00 00 00 and three characters.
std::string Text(const std::string& t) { return I32(std::int32_t(t.size())) + t; }

// Gives each code used in the built-in table its own id, counting up from 100, so that no row is
// left out. A new code in the table has to be added here too, or the expected counts no longer
// hold.
std::map<std::string, int> AllTableCodes() {
    const char* codes[] = {"C",  "S",   "SM",  "BO",  "W",   "O",  "TY", "US", "FV", "TU",
                           "ED", "MW",  "KW",  "SB",  "CC",  "KC", "CT", "OJ", "DX", "CR",
                           "LB", "+FC", "PB",  "+LH", "+LC", "NQ", "ES", "+NK", "SP", "EM",
                           "AD", "BP",  "CD",  "+EC", "JY",  "SF", "MD"};
    std::map<std::string, int> ids;
    int id = 100;
    for (const char* code : codes)
        ids[code] = id++;
    return ids;
}

// Takes id and count leg by leg, whereas the file stores both counts and then both ids.
SpreadMargin Margin(int id1, int count1, int id2, int count2, float initial, float maintenance) {
    return SpreadMargin(SpreadLegs{id1, count1, id2, count2}, initial, maintenance);
}

TEST(SpreadMargin, FileBytesOfOneRecord) {
    TempDir dir;
    SpreadMarginList list;
    list.Add(Margin(1141, 2, 1003, 1, 270.5f, 200.25f));
    ASSERT_TRUE(list.Save(dir.Path()));
    // 26 bytes in all: the marker, 24 bytes of record and the end byte. Different values for the
    // two legs make a swapped pair of fields show up.
    const std::string expected = std::string(1, '\1') + F32(270.5f) + F32(200.25f) + I32(2) +
                                 I32(1) + I32(1141) + I32(1003) + std::string(1, '\0');
    EXPECT_EQ(ReadFileBytes(dir / "spreads.dat"), expected);
    EXPECT_EQ(list.GetFilePath(), dir / "spreads.dat");
}

TEST(SpreadMargin, EqualityIgnoresMarginsAndLegOrder) {
    SpreadMarginList list;
    list.Add(Margin(20, 2, 10, 1, 5, 4));
    // Ids and counts are swapped together here, so it is still 2 of symbol 20 against 1 of symbol
    // 10. The next check swaps only the ids, which makes it a different spread.
    EXPECT_NE(list.Find(Margin(10, 1, 20, 2, 0, 0)), list.End());
    EXPECT_EQ(list.Find(Margin(10, 2, 20, 1, 5, 4)), list.End());
    // The leg-1 ids are equal, so the leg-1 counts 1 and 2 must decide, although the left side has
    // the larger leg 2.
    EXPECT_TRUE(Margin(1, 1, 2, 1, 0, 0) < Margin(1, 2, 0, 0, 0, 0));

    SpreadMargin m = Margin(7, 3, 8, 4, 0, 0);
    EXPECT_EQ(m.GetLegSymbolId(1), 7);
    EXPECT_EQ(m.GetLegSymbolId(2), 8);
    EXPECT_EQ(m.GetLegSymbolId(0), 8);
    // Leg number 5 stands for leg 2, whose count goes from 4 to 9 while leg 1 keeps its 3.
    m.SetLegQuantity(5, 9);
    EXPECT_EQ(m.GetLegQuantities(), (std::pair<int, int>{3, 9}));
}

TEST(SpreadMargin, ListEditing) {
    SpreadMarginList list;
    list.Add(Margin(1, 1, 2, 1, 10, 5));
    list.Add(Margin(3, 1, 4, 1, 30, 15));
    list.Add(Margin(2, 1, 1, 1, 11, 6));  // same legs as the first, swapped

    // AddOrReplace of swapped legs overwrites the first match, legs included.
    list.AddOrReplace(Margin(4, 1, 3, 1, 31, 16));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetAt(1)->GetLegSymbolId(1), 4);
    EXPECT_EQ(list.GetAt(1)->GetInitialMargin(), 31.0f);
    list.AddOrReplace(Margin(5, 1, 6, 1, 50, 25));
    EXPECT_EQ(list.GetCount(), 4u);
    // The new record matched nothing and was appended, so it is found at the last position, 3,
    // even with its legs given in reverse.
    EXPECT_EQ(list.IndexOf(list.Find(Margin(6, 1, 5, 1, 0, 0))), 3u);

    // RemoveAt removes every record with those legs.
    list.RemoveAt(0);
    // The record at position 0 has legs 1 and 2, and the third record has them swapped. Both go,
    // which takes the count from 4 to 2.
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0)->GetLegSymbolId(1), 4);
    // With two records left, position 2 is the first one outside the list.
    EXPECT_EQ(list.GetAt(2), nullptr);
    list.RemoveAt(9);
    EXPECT_EQ(list.GetCount(), 2u);
    list.Remove(Margin(6, 1, 5, 1, 0, 0));
    EXPECT_EQ(list.GetCount(), 1u);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(SpreadMargin, EmptyListSavesOneByteAndIsNeverTakenAsLoaded) {
    TempDir dir;
    SpreadMarginList list;
    ASSERT_TRUE(list.Save(dir.Path()));
    EXPECT_EQ(ReadFileBytes(dir / "spreads.dat"), std::string(1, '\0'));

    // True because the file exists and was read, even though it holds no records; false would mean
    // the built-in table.
    EXPECT_TRUE(list.Load(dir.Path()));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.IsLoaded());

    // The next load reads the file again, since an empty list is not loaded.
    dir.Write("spreads.dat", std::string(1, '\1') + F32(1) + F32(2) + I32(1) + I32(1) + I32(5) +
                                 I32(6) + std::string(1, '\0'));
    EXPECT_TRUE(list.Load(dir.Path()));
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetAt(0)->GetLegSymbolId(2), 6);

    // A loaded, non-empty list is kept.
    dir.Write("spreads.dat", std::string(1, '\0'));
    EXPECT_TRUE(list.Load(dir.Path()));
    // The file now holds only the end byte, so a count that is still 1 shows that it was not read.
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST(SpreadMargin, DefaultsWhenNoFileExists) {
    test::TestSymbolCodes codes(AllTableCodes());
    TempDir dir;
    SpreadMarginList list;
    EXPECT_FALSE(list.Load(dir.Path()));
    EXPECT_TRUE(list.IsLoaded());
    // One less than the table's 67 rows, because two of them share their legs.
    ASSERT_EQ(list.GetCount(), 66u);
    const auto ids = AllTableCodes();
    const SpreadMargin* first = list.GetAt(0);
    EXPECT_EQ(first->GetLegSymbolId(1), ids.at("C"));
    EXPECT_EQ(first->GetInitialMargin(), 68.0f);
    // Row 55 (AD/SF) replaced row 52 in its place; row 53 follows it.
    EXPECT_EQ(list.GetAt(51)->GetLegSymbolId(1), ids.at("AD"));
    EXPECT_EQ(list.GetAt(51)->GetLegSymbolId(2), ids.at("SF"));
    EXPECT_EQ(list.GetAt(51)->GetInitialMargin(), 1215.0f);
    // Position 52 holds the 3 BP against 2 +EC row, so the replacement neither moved nor removed a
    // neighbour.
    EXPECT_EQ(list.GetAt(52)->GetLegQuantities(), (std::pair<int, int>{3, 2}));
    const SpreadMargin* last = list.GetAt(65);
    EXPECT_EQ(last->GetLegSymbolId(1), ids.at("+NK"));
    EXPECT_EQ(last->GetLegQuantity(1), 5);
    EXPECT_EQ(last->GetMaintenanceMargin(), 225.0f);
    EXPECT_EQ(list.GetAt(6)->GetInitialMargin(), 307.3f);

    ASSERT_TRUE(list.Save(dir.Path()));
    // 66 records of 25 bytes and the end byte: 66 * 25 + 1 = 1651.
    EXPECT_EQ(ReadFileBytes(dir / "spreads.dat").size(), 1651u);
}

TEST(SpreadMargin, DefaultsLeaveOutUnknownSymbols) {
    // A row needs both of its symbols: S against BO is dropped although S is known.
    test::TestSymbolCodes codes({{"C", 1}, {"S", 2}, {"SM", 3}});
    SpreadMarginList list;
    list.BuildDefaults();
    EXPECT_EQ(list.GetCount(), 4u);  // C/C, S/S, SM/SM and S/SM
    EXPECT_TRUE(list.IsLoaded());
}

TEST(SpreadMargin, ReadsTheOlderFileUntilFirstSave) {
    test::TestSymbolCodes codes({{"+EC", 1141}, {"AD", 1003}, {"C", 113}});
    TempDir dir;
    auto record = [](float i, float m, int c1, int c2, const std::string& s1, const std::string& s2) {
        return std::string(1, '\1') + F32(i) + F32(m) + I32(c1) + I32(c2) + Text(s1) + Text(s2);
    };
    // The last good record stands behind two bad ones, so it is reached only if both are read to
    // their end. In the second, leg 2's text must still be consumed after leg 1's byte count
    // turned out to be 0. Its marker 7 does not stop the reading either, since only a zero byte
    // ends the file.
    const std::string legacy = record(270, 200, 2, 1, "AD", "+EC") +
                               record(1, 1, 1, 1, "XX", "C") +  // unknown symbol: skipped
                               std::string(1, '\7') + F32(3) + F32(2) + I32(1) + I32(0) + I32(0) +
                               Text("C") +                      // no leg-1 text: skipped
                               record(68, 50, 1, 1, "C", "C") + std::string(1, '\0');
    dir.Write("Margins.TT", legacy);

    SpreadMarginList list;
    EXPECT_TRUE(list.Load(dir.Path()));
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(0)->GetLegSymbolId(1), 1003);
    EXPECT_EQ(list.GetAt(0)->GetLegSymbolId(2), 1141);
    EXPECT_EQ(list.GetAt(0)->GetLegQuantities(), (std::pair<int, int>{2, 1}));
    EXPECT_EQ(list.GetAt(1)->GetInitialMargin(), 68.0f);
    EXPECT_EQ(list.GetFilePath(), dir / "Margins.TT");

    // Saving without a folder writes the new file beside it; the old one stays.
    ASSERT_TRUE(list.Save({}));
    EXPECT_EQ(ReadFileBytes(dir / "Margins.TT"), legacy);
    // Only the two records that were kept are written: 2 * 25 + 1 = 51.
    EXPECT_EQ(ReadFileBytes(dir / "spreads.dat").size(), 51u);
    EXPECT_EQ(list.GetFilePath(), dir / "spreads.dat");
}

TEST(SpreadMargin, DamagedFilesKeepTheRecordsBeforeTheDamage) {
    test::TestSymbolCodes codes({{"C", 113}});
    const std::string good = std::string(1, '\1') + F32(68) + F32(50) + I32(1) + I32(1) + I32(113) +
                             I32(113);
    const std::string goodLegacy = std::string(1, '\1') + F32(68) + F32(50) + I32(1) + I32(1) +
                                   Text("C") + Text("C");
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
    };
    // Each case starts with one whole record, the one that must remain. The cuts fall at different
    // places: after 8 of the 24 bytes, exactly between two records, in a text that claims
    // 2147483647 bytes where one follows, and after the first margin.
    const Case cases[] = {
        {"record cut short", "spreads.dat", good + std::string(1, '\1') + F32(1) + I32(2)},
        {"no end marker", "spreads.dat", good},
        {"legacy text longer than the file", "Margins.TT",
         goodLegacy + std::string(1, '\1') + F32(1) + F32(1) + I32(1) + I32(1) + I32(0x7fffffff) + "C"},
        {"legacy record cut short", "Margins.TT", goodLegacy + std::string(1, '\1') + F32(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write(c.file, c.bytes);
        orva::platform::ScopedLogCapture log;
        SpreadMarginList list;
        EXPECT_TRUE(list.Load(dir.Path()));
        ASSERT_EQ(list.GetCount(), 1u);
        EXPECT_EQ(list.GetAt(0)->GetLegSymbolId(1), 113);
    }
}

TEST(SpreadMargin, NoFolderAndNoStoredPath) {
    SpreadMarginList list;
    list.Add(Margin(1, 1, 2, 1, 1, 1));
    // With no folder and no remembered path, Load returns before it clears anything or builds the
    // table, so the added record stays and the list is still not loaded.
    EXPECT_FALSE(list.Load({}));
    EXPECT_FALSE(list.Save({}));
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_FALSE(list.IsLoaded());
}

TEST(SpreadMargin, SaveIntoMissingFolderFails) {
    TempDir dir;
    orva::platform::ScopedLogCapture log;
    SpreadMarginList list;
    EXPECT_FALSE(list.Save(dir / "missing"));
    EXPECT_TRUE(log.Contains("Could not write spread margins"));
    // The path is set only after a successful write, so a failed first save leaves it empty.
    EXPECT_TRUE(list.GetFilePath().empty());
}

}  // namespace
}  // namespace orva::marketdata
