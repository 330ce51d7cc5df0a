/*
 * Drives VSymbolFutures through its data files: symbol terms (.sym), futures bars (.fut), option
 * quotes (.opt) and COT rows (.cot). For each kind, a writer's output is compared byte for byte
 * with a golden file, and a second symbol reads golden bytes back, so both sides are held to the
 * same stored format. Later tests cover merging pending records into an old file, failed writes,
 * symbolic links, damaged or oversized input, and the wording of damage reports. A symbol finds
 * its files by folder and id, so most tests give it a TempDir of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "marketdata/VMonthCodeTable.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Log.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestData.h"

namespace orva::marketdata {
namespace {

namespace fs = std::filesystem;
using orva::platform::ScopedLogCapture;
using orva::test::ReadFileBytes;
using orva::test::SourcePath;
using orva::test::TempDir;

std::string Golden(const std::string& name) { return ReadFileBytes(SourcePath("marketdata/testdata/" + name)); }

// These terms must match 4242.sym byte for byte, so a changed value here needs a changed golden
// file. The floats are exact binary fractions or whole numbers, which lets the tests compare them
// with plain equality. The name holds a two-byte UTF-8 letter and an ampersand. The escape \xaf
// ends there because the next letter, s, is no hex digit; a letter from a to f would be taken into
// it.
SymbolTerms GoldenTerms() {
    SymbolTerms s;
    s.code = "ZC";
    s.name = "Ma\xc3\xafs & Co";
    s.exchange = "CBOT";
    s.group = "GRAINS";
    s.units = "Bushels";
    s.ticUnits = "1/4 cent";
    s.spareText1 = "spare one";
    s.spareText2 = "spare two";
    s.contractSize = 5000;
    s.pointValue = 50;
    s.initialMargin = 1210;
    s.maintenanceMargin = 1100;
    s.tickSize = 0.25f;
    s.optionsStrikeInterval = 10;
    s.optionsMinMove = 0.125f;
    s.strikesAboveBelow = 6;
    s.specRevision = 3;
    s.id = 4242;
    s.altCode = "ZCA";
    s.auxText = "aux";
    s.marketOpen = 34200;
    s.marketClose = 47700;
    s.familyNumber = 7;
    return s;
}

void AddMonth(VSymbolFutures& s, int year, int month) {
    // The map key is the contract code, such as 2012H for March 2012 or 2012K for May. A second
    // call for the same month leaves the first entry in place, because emplace does not overwrite.
    s.FuturesContracts().emplace(MakeContractCode(year, month), std::make_unique<VContractMonthFutures>(&s, year, month));
}

FuturesFileRecord MonthFileBar(int date, int month, float open, float high, float low, float close, float volume, float oi) {
    FuturesFileRecord r;
    r.date = date;
    r.year = 2012;
    r.month = static_cast<std::int16_t>(month);
    r.open = open;
    r.high = high;
    r.low = low;
    r.close = close;
    r.volume = volume;
    r.openInterest = oi;
    return r;
}

// The bars stand in file order: by date, then by month. A volume of -666 makes the last entry what
// the merge test calls a date record instead of a price bar. Its other fields must still come
// through the file unchanged.
std::vector<FuturesFileRecord> GoldenBars() {
    return {MonthFileBar(20120102, 3, 1.0f, 2.0f, 0.5f, 1.5f, 100, 10), MonthFileBar(20120102, 5, 3.0f, 4.0f, 2.5f, 3.5f, 200, 20),
            MonthFileBar(20120103, 3, 1.25f, 2.25f, 0.75f, 1.75f, 300, 30),
            MonthFileBar(20120103, 5, 2012, 315, 2012, 410, -666, 1)};
}

OptionFileRecord FilesQuote(int date, float strike, char type, float price) {
    OptionFileRecord q;
    q.date = date;
    q.year = 2012;
    q.month = 3;
    q.strike = strike;
    q.type = type;
    q.price = price;
    return q;
}

// File order for quotes is date, then strike, then C before P. The merge test relies on these
// positions when it lists what should survive.
std::vector<OptionFileRecord> GoldenQuotes() {
    return {FilesQuote(20120102, 100, 'C', 1.5f), FilesQuote(20120102, 100, 'P', 0.75f), FilesQuote(20120102, 105, 'C', 0.5f),
            FilesQuote(20120103, 100, 'C', 1.625f)};
}

std::vector<FuturesFileRecord> ReadBars(VSymbolFutures& s) {
    std::vector<FuturesFileRecord> out;
    s.OpenFuturesFile();
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. After a failed read the caller still gets the bars collected so
    // far.
    EXPECT_TRUE(s.ReadFuturesRecords(out));
    return out;
}

std::vector<OptionFileRecord> ReadQuotes(VSymbolFutures& s) {
    std::vector<OptionFileRecord> out;
    s.OpenOptionsFile();
    // Quotes arrive one by one through a callback, unlike futures bars, which are read into a
    // vector. The callback copies each quote before it returns.
    EXPECT_TRUE(s.ReadOptionRecords([&](const OptionFileRecord& q) { out.push_back(q); }));
    return out;
}

std::vector<std::string> Codes(const VSymbolFutures& s) {
    std::vector<std::string> codes;
    // The codes come out in the container's own order, which the callers expect to be ascending,
    // so 2012H comes before 2012K even when May was added first.
    for (const auto& [code, month] : s.FuturesContracts()) codes.push_back(code);
    return codes;
}

void ExpectBarsEqual(const std::vector<FuturesFileRecord>& got, const std::vector<FuturesFileRecord>& want) {
    // A failed ASSERT here leaves this helper but not the calling test. It is needed before the
    // loop, since the loop indexes want by the size of got. The prices are compared exactly
    // because the file is expected to return the same float values.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].date, want[i].date) << i;
        EXPECT_EQ(got[i].year, want[i].year) << i;
        EXPECT_EQ(got[i].month, want[i].month) << i;
        EXPECT_EQ(got[i].open, want[i].open) << i;
        EXPECT_EQ(got[i].high, want[i].high) << i;
        EXPECT_EQ(got[i].low, want[i].low) << i;
        EXPECT_EQ(got[i].close, want[i].close) << i;
        EXPECT_EQ(got[i].volume, want[i].volume) << i;
        EXPECT_EQ(got[i].openInterest, want[i].openInterest) << i;
    }
}

// ---- ".sym" -------------------------------------------------------------------

TEST(SymbolFiles, SymWrittenByteExactAndReadBack) {
    TempDir dir;
    VSymbolFutures s(nullptr, GoldenTerms());
    s.SetFolder(dir.Path().string());
    // May is added before March so that the comparison with the golden file also checks that
    // months are written in code order, not in the order they were added.
    AddMonth(s, 2012, 5);
    AddMonth(s, 2012, 3);
    // Setting the price style also saves the symbol: the file and its backup are there afterwards
    // without a call to WriteSymbolFile, and the changed mark is cleared. That is why the explicit
    // write below has nothing to do and returns false.
    EXPECT_TRUE(s.SetPriceStyle(1));
    EXPECT_FALSE(s.IsChanged());
    EXPECT_EQ(ReadFileBytes(dir / "4242.sym"), Golden("4242.sym"));
    EXPECT_EQ(ReadFileBytes(dir / "4242.sym.bak"), Golden("4242.sym"));
    EXPECT_FALSE(s.WriteSymbolFile());  // nothing changed since

    // The reader gets the golden file and not the one written above, so an error shared by writer
    // and reader cannot cancel itself out. This folder lies in the source tree, so no writer may
    // be called on r.
    VSymbolFutures r(nullptr, SourcePath("marketdata/testdata").string(), 4242);
    ASSERT_TRUE(r.LoadSymbolFile());
    // False here means that nothing was read this time, not that loading failed. A caller that
    // wants to know whether terms are present has to ask IsLoaded.
    EXPECT_FALSE(r.LoadSymbolFile());  // read once
    EXPECT_TRUE(r.IsLoaded());
    EXPECT_FALSE(r.IsChanged());
    EXPECT_EQ(r.GetId(), 4242);
    EXPECT_EQ(r.GetSpecRevision(), 3);
    EXPECT_EQ(r.GetContractSize(), 5000.0f);
    EXPECT_EQ(r.GetMaintenanceMargin(), 1100.0f);
    EXPECT_EQ(r.GetInitialMargin(), 1210.0f);
    EXPECT_EQ(r.GetTickSize(), 0.25f);
    EXPECT_EQ(r.GetPointValue(), 50.0f);
    EXPECT_EQ(r.GetOptionsStrikeInterval(), 10.0f);
    EXPECT_EQ(r.GetOptionsMinMove(), 0.125f);
    int h, m, sec;
    EXPECT_EQ(r.GetMarketOpen(h, m, sec), 34200);
    EXPECT_EQ(r.GetMarketClose(h, m, sec), 47700);
    EXPECT_EQ(r.GetStrikesAboveBelow(), 6);
    EXPECT_EQ(r.GetFractionUnit(), 0.25f);
    EXPECT_EQ(r.GetPriceStyle(), 1);
    EXPECT_EQ(r.GetOptionsFractionUnit(), 0.125);
    EXPECT_EQ(r.GetFamilyNumber(), 7);
    EXPECT_EQ(r.GetOptionsPriceStyle(), 2);
    EXPECT_EQ(r.GetCode(), "ZC");
    EXPECT_EQ(r.GetTicUnits(), "1/4 cent");
    EXPECT_EQ(r.GetName(), "Ma\xc3\xafs & Co");
    // GetNameText doubles the ampersand, while GetName returns the stored text as it is.
    EXPECT_EQ(r.GetNameText(), "Ma\xc3\xafs && Co");
    EXPECT_EQ(r.GetGroup(), "GRAINS");
    EXPECT_EQ(r.GetAltCode(), "ZCA");
    EXPECT_EQ(r.GetSpareText1(), "spare one");
    EXPECT_EQ(r.GetExchange(), "CBOT");
    EXPECT_EQ(r.GetUnits(), "Bushels");
    EXPECT_EQ(r.GetAuxText(), "aux");
    EXPECT_EQ(r.GetSpareText2(), "spare two");
    // The decimals are the digits needed to write the step exactly: 0.25 takes two and 0.125 takes
    // three.
    EXPECT_EQ(r.GetPriceDecimals(), 2);
    EXPECT_EQ(r.GetOptionDecimals(), 3);
}

TEST(SymbolFiles, OlderSymVersionIsUpgraded) {
    TempDir dir;
    fs::copy_file(SourcePath("marketdata/testdata/4242_v4.sym"), dir / "4242.sym");
    VSymbolFutures r(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(r.LoadSymbolFile());
    // The revision read from an old file is 1 whatever the current terms say, so the test has to
    // set 3 by hand before the output can match the golden file.
    EXPECT_EQ(r.GetSpecRevision(), 1);  // the next download refreshes the contract terms
    EXPECT_EQ(r.GetPriceStyle(), 1);    // derived from the quarter tick
    r.SetSpecRevision(3);
    EXPECT_TRUE(r.SetPriceStyle(1));
    const std::string written = ReadFileBytes(dir / "4242.sym");
    ASSERT_GT(written.size(), 27u);
    // The version is a little-endian integer at offset 23, and a save writes version 7 even though
    // the file read was older. The explicit length 4 is needed because a string built from the
    // literal alone would stop at its first zero byte.
    EXPECT_EQ(written.substr(23, 4), std::string("\x07\0\0\0", 4));
    std::string expected = Golden("4242.sym");
    // The golden file ends with the two contract months, four bytes each and with no count before
    // them. This symbol holds no month, so its file is the golden one less those last 8 bytes.
    EXPECT_EQ(written, expected.substr(0, expected.size() - 8));  // no contract months held
}

// A ".sym" file from the golden head with other texts and head fields.
struct SymFile {
    // The first 123 bytes are the part before the texts. Taking them from the golden file gives a
    // valid signature, version and set of numbers, so a test changes just the field it is about.
    std::string head = Golden("4242.sym").substr(0, 123);
    // The texts are read by position, with the code first, the name third and the exchange
    // seventh. An entry that is left empty must still be present, because its length is part of
    // the file.
    std::vector<std::string> texts = {"ZC", "", "Corn", "GRAINS", "", "", "CBOT", "Bushels", "", ""};
    std::string extra;  // bytes after the texts (or instead of a length)

    void SetF64(std::size_t offset, double v) { le::PutF64(reinterpret_cast<unsigned char*>(head.data()) + offset, v); }
    void SetF32(std::size_t offset, float v) { le::PutF32(reinterpret_cast<unsigned char*>(head.data()) + offset, v); }
    void SetI32(std::size_t offset, int v) { le::PutI32(reinterpret_cast<unsigned char*>(head.data()) + offset, v); }
    std::string Bytes() const {
        std::string out = head;
        // Each text is written as a four-byte little-endian length followed by its bytes, with no
        // terminator. An empty text therefore still takes four bytes.
        for (const auto& t : texts) {
            unsigned char len[4];
            le::PutI32(len, static_cast<std::int32_t>(t.size()));
            out.append(reinterpret_cast<const char*>(len), 4);
            out += t;
        }
        return out + extra;
    }
};
// Byte offsets into the 123-byte head. The tick is an 8-byte double, the strike interval and
// smallest move are 4-byte floats, and the version and id are 4-byte integers. None of the offsets
// is aligned for its type, which is why the setters store through a byte pointer.
constexpr std::size_t kTickAt = 55, kStrikeIntervalAt = 71, kMinMoveAt = 75, kVersionAt = 23, kIdAt = 115;

bool ParseSym(const std::string& bytes, VSymbolFutures& s, std::string* error = nullptr) {
    // Parsing takes any stream, so these tests need no file on disk. The string keeps its full
    // size, so zero bytes in the head do not end the input.
    std::istringstream in(bytes);
    return s.ParseSymbolFile(in, error);
}

TEST(SymbolFiles, SymTextLengths) {
    SymFile f;
    // 1023 bytes is the longest text accepted; the loop below starts at 1024, the first length
    // that is refused.
    f.texts[0] = std::string(1023, 'a');
    VSymbolFutures ok(nullptr, "", 1);
    EXPECT_TRUE(ParseSym(f.Bytes(), ok));
    EXPECT_EQ(ok.GetCode().size(), 1023u);

    // A length of 1024 or more, or a negative one, rejects the file.
    for (std::uint32_t length : {1024u, 70000u, 0xFFFFFFFFu}) {
        SymFile bad;
        // Two texts are kept, so the bad length belongs to the third one, the name. That makes the
        // unchanged name below a direct check that a rejected parse leaves the symbol as it was.
        bad.texts.resize(2);
        std::string bytes = bad.Bytes();
        unsigned char len[4];
        // The cast turns 0xFFFFFFFF into -1, which covers the negative length.
        le::PutI32(len, static_cast<std::int32_t>(length));
        bytes.append(reinterpret_cast<const char*>(len), 4);
        // With 1100 bytes following, a length of 1024 could be satisfied by the file. It is the
        // limit that rejects it, not the end of the data.
        bytes += std::string(1100, 'x');
        VSymbolFutures s(nullptr, "", 1);
        s.SetName("before");
        std::string error;
        EXPECT_FALSE(ParseSym(bytes, s, &error)) << length;
        EXPECT_EQ(s.GetName(), "before") << "nothing is taken from a rejected file";
        EXPECT_FALSE(error.empty());
    }
}

TEST(SymbolFiles, TruncatedOrForeignSymIsRejected) {
    const std::string full = SymFile().Bytes();
    // No shorter prefix may pass, including the one that lacks just the final byte. The last text
    // is empty, so its four-byte length ends the file and cutting one byte of that is already
    // fatal.
    for (std::size_t n = 0; n < full.size(); ++n) {
        VSymbolFutures s(nullptr, "", 1);
        EXPECT_FALSE(ParseSym(full.substr(0, n), s)) << "cut at " << n;
    }
    std::string foreign = full;
    // Byte 7 lies inside the signature that comes before the version at offset 23, so one wrong
    // character there is enough to refuse the file.
    foreign[7] = 'X';
    VSymbolFutures s(nullptr, "", 1);
    EXPECT_FALSE(ParseSym(foreign, s));

    SymFile status;
    // The file is well formed in every other way; the code text alone causes the rejection. The
    // loader check at the end of this test expects the reason to call it a status word.
    status.texts[0] = "KEY GOOD!";
    EXPECT_FALSE(ParseSym(status.Bytes(), s));

    // Numbers that would spoil later arithmetic are refused on reading. NaN needs a check of its
    // own because it compares false with everything, so a test such as "less than zero" lets it
    // through. 1e300 is a valid double but exceeds the float range, about 3.4e38, in which the
    // contract size is handed out.
    const struct {
        const char* name;
        std::size_t offset;
        double value;
    } badNumbers[] = {{"NaN tick", kTickAt, NAN},
                      {"infinite tick", kTickAt, INFINITY},
                      {"negative tick", kTickAt, -0.25},
                      {"contract size beyond float", 31, 1e300},
                      {"NaN point value", 63, NAN}};
    for (const auto& c : badNumbers) {
        SymFile f;
        f.SetF64(c.offset, c.value);
        EXPECT_FALSE(ParseSym(f.Bytes(), s)) << c.name;
    }
    SymFile nanMove;
    nanMove.SetF32(kMinMoveAt, NAN);
    EXPECT_FALSE(ParseSym(nanMove.Bytes(), s));

    // Through the loader the rejection is one log line and no symbol.
    TempDir dir;
    dir.Write("9.sym", status.Bytes());
    ScopedLogCapture log;
    VSymbolFutures loaded(nullptr, dir.Path().string(), 9);
    EXPECT_FALSE(loaded.LoadSymbolFile());
    EXPECT_FALSE(loaded.IsLoaded());
    // The log line carries the full path and the reason, so the message text is part of what the
    // loader promises.
    EXPECT_TRUE(log.Contains("Corrupt symbol file " + (dir / "9.sym").string() + ": its code is a status word"))
        << log.Text();
}

TEST(SymbolFiles, SymDerivedValues) {
    // Each row gives the head fields to store and the values that must follow from them. Versions
    // below 7 have the price style worked out from the tick: 0.01 gives 0, 0.125 gives 1 and 1/64
    // gives 2. Version 7 keeps the stored style, 1 in the golden head. Fraction units finer than
    // 1/32 fall back to 1/32, except the option move of 0.005 for id 152125. A missing strike
    // interval becomes 5 for a tick of 0.25.
    const struct {
        const char* name;
        double tick;
        float strikeInterval, minMove;
        int id;
        int version;
        double fractionUnit, optionsFractionUnit;
        float expectedInterval;
        int priceDecimals, optionDecimals, priceStyle;
    } cases[] = {
        {"strike interval from tick", 0.25, 0, 0.125f, 1, 7, 0.25, 0.125, 5.0f, 2, 3, 1},
        {"fine option move kept for its ids", 0.25, 10, 0.005f, 152125, 7, 0.25, 0.005f, 10, 2, 3, 1},
        {"fine option move elsewhere is 1/32", 0.25, 10, 0.005f, 1, 7, 0.25, 1.0 / 32, 10, 2, 3, 1},
        {"tick 0.0025", 0.0025, 10, 0.005f, 1, 7, 1.0 / 32, 1.0 / 32, 10, 4, 3, 1},
        {"tick 1/32", 1.0 / 32, 10, 1.0f / 64, 1, 7, 1.0 / 32, 1.0 / 32, 10, 5, 6, 1},
        {"old: 0.01 is decimal", 0.01, 10, 0.01f, 1, 6, 1.0 / 32, 1.0 / 32, 10, 2, 2, 0},
        {"old: 0.005 is decimal", 0.005, 10, 0.01f, 1, 6, 1.0 / 32, 1.0 / 32, 10, 3, 2, 0},
        {"old: 0.125 is fractional", 0.125, 10, 0.01f, 1, 6, 0.125, 1.0 / 32, 10, 3, 2, 1},
        {"old: 1/32 is fractional", 1.0 / 32, 10, 0.01f, 1, 6, 1.0 / 32, 1.0 / 32, 10, 5, 2, 1},
        {"old: 1/64 is abbreviated", 1.0 / 64, 10, 0.01f, 1, 6, 1.0 / 32, 1.0 / 32, 10, 6, 2, 2},
        {"old: 1/128 is abbreviated", 1.0 / 128, 10, 0.01f, 1, 6, 1.0 / 32, 1.0 / 32, 10, 7, 2, 2},
        {"old: tick 0 neither divides nor fails", 0, 10, 0.01f, 1, 6, 1.0 / 32, 1.0 / 32, 10, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SymFile f;
        f.SetF64(kTickAt, c.tick);
        f.SetF32(kStrikeIntervalAt, c.strikeInterval);
        f.SetF32(kMinMoveAt, c.minMove);
        f.SetI32(kIdAt, c.id);
        f.SetI32(kVersionAt, c.version);
        VSymbolFutures s(nullptr, "", 1);
        ASSERT_TRUE(ParseSym(f.Bytes(), s)) << c.name;
        // The getter returns a float, so the expected double is narrowed first. The options unit
        // stays a double, and its 0.005 is the widened float value, not the double nearest to
        // 0.005.
        EXPECT_EQ(s.GetFractionUnit(), float(c.fractionUnit)) << c.name;
        EXPECT_DOUBLE_EQ(s.GetOptionsFractionUnit(), c.optionsFractionUnit) << c.name;
        EXPECT_EQ(s.GetOptionsStrikeInterval(), c.expectedInterval) << c.name;
        EXPECT_EQ(s.GetPriceDecimals(), c.priceDecimals) << c.name;
        EXPECT_EQ(s.GetOptionDecimals(), c.optionDecimals) << c.name;
        EXPECT_EQ(s.GetPriceStyle(), c.priceStyle) << c.name;
    }
    SymFile es;
    // The code ES overrides the stored styles: the golden head holds 1 for prices and 2 for
    // options, and both must read as 0.
    es.texts[0] = "ES";
    VSymbolFutures s(nullptr, "", 1);
    ASSERT_TRUE(ParseSym(es.Bytes(), s));
    EXPECT_EQ(s.GetPriceStyle(), 0);
    EXPECT_EQ(s.GetOptionsPriceStyle(), 0);
}

TEST(SymbolFiles, SymWriteRules) {
    TempDir dir;
    VSymbolFutures s(nullptr, GoldenTerms());
    s.SetFolder(dir.Path().string());
    // A symbol that is not writable refuses before touching the disk, and its changes stay
    // pending, so the later writes in this test still have something to save.
    s.SetWritable(false);
    EXPECT_FALSE(s.WriteSymbolFile());
    EXPECT_FALSE(fs::exists(dir / "4242.sym"));
    s.SetWritable(true);

    // The copy cannot be written: the file is, but the symbol stays changed.
    fs::create_directory(dir / "4242.sym.bak");
    // The child folder keeps the backup name occupied: a folder with content cannot be replaced by
    // a file or taken away by a plain remove.
    fs::create_directory(dir / "4242.sym.bak" / "keep");
    ScopedLogCapture log;
    // True reports that the .sym file itself was written. The changed mark stays set, so the next
    // call writes again and makes up for the missing backup; had it been cleared, that call would
    // have done nothing.
    EXPECT_TRUE(s.WriteSymbolFile());
    EXPECT_TRUE(s.IsChanged());
    EXPECT_TRUE(log.Contains("Unable to write symbol file"));
    fs::remove_all(dir / "4242.sym.bak");
    EXPECT_TRUE(s.WriteSymbolFile());
    EXPECT_FALSE(s.IsChanged());

    // A text too long for the file is cut so that the file stays readable.
    s.SetName(std::string(1022, 'n') + "\xc3\xaf" + "tail");
    EXPECT_TRUE(s.WriteSymbolFile());
    VSymbolFutures r(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(r.LoadSymbolFile());
    EXPECT_EQ(r.GetName(), std::string(1022, 'n'));
    EXPECT_EQ(r.GetExchange(), "CBOT");
}

// ---- ".fut" -------------------------------------------------------------------

TEST(SymbolFiles, FutWrittenByteExactAndReadBack) {
    TempDir dir;
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    AddMonth(s, 2012, 3);
    AddMonth(s, 2012, 5);
    AddMonth(s, 2012, 7);  // receives no record
    s.RaiseNewestFuturesTime(1000);
    const auto bars = GoldenBars();
    // The records are queued out of order, so equality with the golden file also proves that the
    // writer sorts by date and month.
    for (const int i : {3, 1, 2, 0}) s.PendingFuturesRecords().push_back(bars[std::size_t(i)]);
    EXPECT_TRUE(s.WriteFuturesFile());
    EXPECT_TRUE(s.PendingFuturesRecords().empty());
    EXPECT_EQ(ReadFileBytes(dir / "4242.fut"), Golden("4242.fut"));
    // The new file is built under the .new name and then takes the place of the old one, so a
    // finished write leaves no temporary file behind.
    EXPECT_FALSE(fs::exists(dir / "4242.fut.new"));

    VSymbolFutures r(nullptr, SourcePath("marketdata/testdata").string(), 4242);
    ASSERT_TRUE(r.LoadFuturesIndex());
    EXPECT_EQ(Codes(r), (std::vector<std::string>{"2012H", "2012K"}));  // the marked entry is skipped
    EXPECT_EQ(r.GetContractCount(), 2);
    EXPECT_EQ(r.GetNewestFuturesTime(), 1000);
    ExpectBarsEqual(ReadBars(r), bars);
    EXPECT_EQ(r.GetFuturesRecordCount(), 4);
}

TEST(SymbolFiles, FutMergeRules) {
    TempDir dir;
    fs::copy_file(SourcePath("marketdata/testdata/4242.fut"), dir / "4242.fut");
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(s.LoadFuturesIndex());
    s.OpenFuturesFile();
    auto& pending = s.PendingFuturesRecords();
    // It has the same date and contract month as the first golden bar, so it must replace that bar
    // instead of standing next to it.
    const FuturesFileRecord replacement = MonthFileBar(20120102, 3, 1, 2, 0.5f, 1.6f, 110, 11);
    pending.push_back(MonthFileBar(20120104, 3, 1, 2, 1, 1.8f, 400, 40));
    pending.push_back(replacement);
    // An open interest of -666 marks a deletion, whereas a volume of -666 marks a date record that
    // is kept. Mixing up the two fields would either drop date records or store deletions as bars.
    pending.push_back(MonthFileBar(20120102, 5, 0, 0, 0, 0, 0, -666));  // removes the old bar, is not written
    pending.push_back(MonthFileBar(20120103, 5, 0, 0, 0, 0, 0, -666));  // removes the date record
    pending.push_back(MonthFileBar(20120105, 3, 2012, 320, 0, 0, -666, 2));  // a date record is written
    ASSERT_TRUE(s.WriteFuturesFile());

    VSymbolFutures r(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(r.LoadFuturesIndex());
    EXPECT_EQ(Codes(r), std::vector<std::string>{"2012H"});  // 2012K lost every record
    const std::string bytes = ReadFileBytes(dir / "4242.fut");
    // The entry count sits at offset 28 and four-byte entries follow from offset 32, each a 16-bit
    // year and a 16-bit month. 2012K keeps its place as the second entry, at offset 36, but its
    // year is overwritten with -666, the mark that tells a reader to skip it.
    EXPECT_EQ(le::GetI32(reinterpret_cast<const unsigned char*>(bytes.data()) + 28), 2);  // N stays
    EXPECT_EQ(le::GetI16(reinterpret_cast<const unsigned char*>(bytes.data()) + 36), -666);
    const auto golden = GoldenBars();
    // Of the four old records two are deleted and one is replaced, so golden[2] alone survives
    // unchanged, followed by the two new records in date order.
    ExpectBarsEqual(ReadBars(r), {replacement, golden[2], MonthFileBar(20120104, 3, 1, 2, 1, 1.8f, 400, 40),
                                  MonthFileBar(20120105, 3, 2012, 320, 0, 0, -666, 2)});
}

TEST(SymbolFiles, FutWriterOpensTheOldFileItself) {
    // Old records are merged even when no reader opened the file before.
    TempDir dir;
    fs::copy_file(SourcePath("marketdata/testdata/4242.fut"), dir / "4242.fut");
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(s.LoadFuturesIndex());
    s.RaiseNewestFuturesTime(1000);
    // Nothing is pending here, and the write must still succeed and carry the four old records
    // over.
    ASSERT_TRUE(s.WriteFuturesFile());
    const std::string golden = Golden("4242.fut");
    // Same records; the index now holds the two months the symbol had.
    EXPECT_EQ(ReadFileBytes(dir / "4242.fut").substr(40), golden.substr(44));
}

TEST(SymbolFiles, FutWriteFailuresKeepTheOldFile) {
    TempDir dir;
    fs::copy_file(SourcePath("marketdata/testdata/4242.fut"), dir / "4242.fut");
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(s.LoadFuturesIndex());
    s.PendingFuturesRecords().push_back(MonthFileBar(20120104, 3, 1, 2, 1, 1.8f, 400, 40));

    fs::create_directory(dir / "4242.fut.new");  // the new file cannot be created
    {
        ScopedLogCapture log;
        EXPECT_FALSE(s.WriteFuturesFile());
        EXPECT_EQ(log.Text(), "Unable to open or write to " + (dir / "4242.fut.new").string() + "\n");
    }
    // A failed write keeps the pending records, since they exist nowhere on disk yet. The old file
    // must also be byte for byte what it was.
    EXPECT_EQ(s.PendingFuturesRecords().size(), 1u);
    EXPECT_EQ(ReadFileBytes(dir / "4242.fut"), Golden("4242.fut"));
    fs::remove(dir / "4242.fut.new");

    // The replacement fails: the old name is a folder that is not empty.
    TempDir other;
    // In this case the new file can be created and the last step fails. The writer then has to
    // remove its .new file and still keep the pending record.
    fs::create_directories(other / "4242.fut" / "keep");
    VSymbolFutures t(nullptr, other.Path().string(), 4242);
    t.PendingFuturesRecords().push_back(MonthFileBar(20120104, 3, 1, 2, 1, 1.8f, 400, 40));
    ScopedLogCapture log;
    EXPECT_FALSE(t.WriteFuturesFile());
    EXPECT_TRUE(log.Contains("Unable to replace old futures file: "));
    EXPECT_EQ(t.PendingFuturesRecords().size(), 1u);  // the downloaded records wait for the next write
    EXPECT_FALSE(fs::exists(other / "4242.fut.new"));
    EXPECT_TRUE(fs::exists(other / "4242.fut" / "keep"));
}

// Links planted at the fixed temporary names and at every file name of a
// symbol: each writer replaces the name itself and no link target is written.
TEST(SymbolFiles, WritersNeverWriteThroughALink) {
    TempDir dir;
    const fs::path victim = dir.Write("victim.txt", "precious");
    const std::vector<std::string> names = {"4242.fut.new", "4242.opt.new", "4242.fut", "4242.opt",
                                            "4242.sym",     "4242.sym.bak", "4242.cot"};
    // All seven names point at one file, so a single writer that opens a link instead of replacing
    // it would change the text of victim.txt.
    for (const std::string& name : names) fs::create_symlink(victim, dir / name);

    VSymbolFutures s(nullptr, GoldenTerms());
    s.SetFolder(dir.Path().string());
    s.AddFuturesContract("2012H", 1, 20120103, 5, 6, 4, 5.5f, 10, 100);
    s.AddOptionsContract("2012H", 1, 5.0f, 'C', 20120103, 0.5f, false);
    std::array<std::int32_t, 16> row{};
    row[0] = 20120103;
    s.AddCotRecord(1, row);
    ScopedLogCapture log;
    EXPECT_TRUE(s.WriteFuturesFile()) << log.Text();
    EXPECT_TRUE(s.WriteOptionsFile()) << log.Text();
    EXPECT_TRUE(s.WriteSymbolFile()) << log.Text();
    EXPECT_TRUE(s.WriteCotFile()) << log.Text();

    EXPECT_EQ(ReadFileBytes(victim), "precious");
    for (const std::string& name : names) {
        // The two .new names must be gone after the writes, while the other five must exist as
        // ordinary files.
        const bool temporary = name.size() > 4 && name.substr(name.size() - 4) == ".new";
        EXPECT_FALSE(fs::is_symlink(dir / name)) << name;
        EXPECT_EQ(fs::exists(dir / name), !temporary) << name;
    }
    // Reading back through a new symbol shows that the data reached the real files, not merely
    // that the links were removed.
    VSymbolFutures r(nullptr, dir.Path().string(), s.GetId());
    ASSERT_TRUE(r.LoadSymbolFile());
    EXPECT_EQ(r.FindContract("2012H")->GetRecords().size(), 1u);
    EXPECT_EQ(r.GetCotSet().Count(), 1);
}

// ---- ".opt" -------------------------------------------------------------------

TEST(SymbolFiles, OptWrittenByteExactAndReadBack) {
    TempDir dir;
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    s.OptionsContracts().emplace("2012H", std::make_unique<VContractMonthOptions>(&s, nullptr, 2012, 3));
    s.RaiseNewestOptionsTime(2000);
    const auto quotes = GoldenQuotes();
    for (const int i : {3, 2, 1, 0}) s.PendingOptionRecords().push_back(quotes[std::size_t(i)]);
    // This changes a queued copy of the last quote. The comparison with the golden file fails if
    // the filler bytes of a record reach the disk.
    s.PendingOptionRecords()[0].filler = {9, 9, 9};  // never written
    EXPECT_TRUE(s.WriteOptionsFile());
    EXPECT_EQ(ReadFileBytes(dir / "4242.opt"), Golden("4242.opt"));

    TempDir readDir;
    // The futures file has to be present because each option month is tied to a futures month.
    // LoadOptionsIndex reads the futures index itself, as r never loads it explicitly.
    fs::copy_file(SourcePath("marketdata/testdata/4242.fut"), readDir / "4242.fut");
    fs::copy_file(SourcePath("marketdata/testdata/4242.opt"), readDir / "4242.opt");
    VSymbolFutures r(nullptr, readDir.Path().string(), 4242);
    ASSERT_TRUE(r.LoadOptionsIndex());
    ASSERT_EQ(r.OptionsContracts().size(), 1u);
    const auto& entry = r.OptionsContracts().at("2012H");
    // The option month points to the very object held in the futures map, so that month must
    // outlive it.
    EXPECT_EQ(entry->GetUnderlying(), r.FuturesContracts().at("2012H").get());
    EXPECT_EQ(r.GetNewestOptionsTime(), 2000);
    const auto got = ReadQuotes(r);
    ASSERT_EQ(got.size(), quotes.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].date, quotes[i].date) << i;
        EXPECT_EQ(got[i].year, quotes[i].year) << i;
        EXPECT_EQ(got[i].month, quotes[i].month) << i;
        EXPECT_EQ(got[i].strike, quotes[i].strike) << i;
        EXPECT_EQ(got[i].type, quotes[i].type) << i;
        EXPECT_EQ(got[i].price, quotes[i].price) << i;
    }
}

TEST(SymbolFiles, OptMergeReplacesEqualKeys) {
    TempDir dir;
    fs::copy_file(SourcePath("marketdata/testdata/4242.fut"), dir / "4242.fut");
    fs::copy_file(SourcePath("marketdata/testdata/4242.opt"), dir / "4242.opt");
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(s.LoadOptionsIndex());
    s.OpenOptionsFile();
    // This is the next float above 100, about 100.0000076. It must count as the same strike as the
    // stored 100 put and replace it, so the key comparison allows for rounding and an exact test
    // would leave both quotes in the file.
    const OptionFileRecord nearStrike = FilesQuote(20120102, std::nextafter(100.0f, 200.0f), 'P', 0.8f);
    const OptionFileRecord fresh = FilesQuote(20120102, 102.5f, 'C', 1.0f);
    s.PendingOptionRecords() = {fresh, nearStrike};
    ASSERT_TRUE(s.WriteOptionsFile());
    VSymbolFutures r(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(r.LoadOptionsIndex());
    const auto got = ReadQuotes(r);
    const auto q = GoldenQuotes();
    // The put is replaced in place, 102.5 is sorted between 100 and 105, and the quote of the next
    // day stays last.
    const std::vector<OptionFileRecord> want = {q[0], nearStrike, fresh, q[2], q[3]};
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << i;
}

TEST(SymbolFiles, OptionsIndexNeedsFuturesMonths) {
    TempDir dir;
    fs::copy_file(SourcePath("marketdata/testdata/4242.opt"), dir / "4242.opt");
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    s.SetCode("ZC");
    // A missing futures month is reported by an exception, not by a false return, so callers of
    // LoadOptionsIndex need a handler. The message joins the symbol code and the contract code,
    // which is why the code is set first.
    try {
        s.LoadOptionsIndex();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No futures contract for ZC2012H to map options to");
    }
    EXPECT_TRUE(s.OptionsContracts().empty());
}

TEST(SymbolFiles, RelatedOptionsFileIsTakenOver) {
    TempDir dir;
    fs::copy_file(SourcePath("marketdata/testdata/4242.fut"), dir / "140226.fut");
    fs::copy_file(SourcePath("marketdata/testdata/4242.opt"), dir / "1140.opt");
    VSymbolFutures s(nullptr, dir.Path().string(), 140226);
    // Symbol 140226 has no options file of its own, so loading its index moves the file of 1140 to
    // its own name. The old name must be gone afterwards and the content unchanged.
    ASSERT_TRUE(s.LoadOptionsIndex());
    EXPECT_EQ(s.OptionsContracts().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "1140.opt"));
    EXPECT_EQ(ReadFileBytes(dir / "140226.opt"), Golden("4242.opt"));

    // A closed pit symbol neither reads nor writes options.
    VSymbolFutures closed(nullptr, dir.Path().string(), 1140);
    // True here does not mean that quotes were found. For this id the load succeeds with nothing
    // in it, and a write returns false even with a quote pending.
    EXPECT_TRUE(closed.LoadOptionsIndex());
    EXPECT_TRUE(closed.OptionsContracts().empty());
    closed.PendingOptionRecords().push_back(FilesQuote(20120102, 100, 'C', 1));
    EXPECT_FALSE(closed.WriteOptionsFile());
    EXPECT_FALSE(fs::exists(dir / "1140.opt"));
}

TEST(SymbolFiles, OptWriteFailures) {
    TempDir dir;
    // Even an empty folder at the temporary name stops the writer from creating its file there. It
    // is removed again before the second part, which lets the write get as far as replacing the
    // old file.
    fs::create_directory(dir / "4242.opt.new");
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    s.PendingOptionRecords().push_back(FilesQuote(20120102, 100, 'C', 1));
    {
        ScopedLogCapture log;
        EXPECT_FALSE(s.WriteOptionsFile());
        EXPECT_EQ(log.Text(), "Trouble writing to " + (dir / "4242.opt.new").string() + "\n");
    }
    fs::remove(dir / "4242.opt.new");
    fs::create_directories(dir / "4242.opt" / "keep");
    ScopedLogCapture log;
    EXPECT_FALSE(s.WriteOptionsFile());
    EXPECT_TRUE(log.Contains("Unable to replace old options file: "));
}

// ---- ".cot" -------------------------------------------------------------------

CotFileRecord CotRow(int date, int base) {
    // Word 0 holds the date and words 1 to 15 hold base + 1 to base + 15, so a base of 100 gives
    // 101 to 115. Distinct values make a shifted or swapped word show up.
    CotFileRecord row;
    row.words[0] = date;
    for (int i = 1; i < 16; ++i) row.words[std::size_t(i)] = base + i;
    return row;
}

TEST(SymbolFiles, CotWrittenByteExactAndReadBack) {
    TempDir dir;
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    // The later row is set first, so the golden comparison also checks that rows are written from
    // the oldest date on.
    s.GetCotSet().SetRecord(VDataRecCOT(VDate::FromYyyymmdd(20120501), CotRow(20120501, 200)));
    s.GetCotSet().SetRecord(VDataRecCOT(VDate::FromYyyymmdd(20120424), CotRow(20120424, 100)));
    s.RaiseNewestCotTime(3000);
    EXPECT_TRUE(s.WriteCotFile());
    EXPECT_EQ(ReadFileBytes(dir / "4242.cot"), Golden("4242.cot"));

    VSymbolFutures r(nullptr, SourcePath("marketdata/testdata").string(), 4242);
    ASSERT_TRUE(r.LoadCotFile());
    EXPECT_EQ(r.GetNewestCotTime(), 3000);
    ASSERT_EQ(r.GetCotSet().Count(), 2);
    auto it = r.GetCotSet().Rows().begin();
    EXPECT_EQ(it->first.GetYyyymmdd(), 20120424);
    EXPECT_EQ(it->second.GetRow(), CotRow(20120424, 100));
    ++it;
    EXPECT_EQ(it->second.GetRow(), CotRow(20120501, 200));
}

TEST(SymbolFiles, CotHistoryStartDecidesTheTimeStamp) {
    // Ties day number 40663 to the date on which the cases below turn.
    ASSERT_EQ(VDate(40663).GetYyyymmdd(), 20120501);
    // The stored time of 3000 is kept when the first row is dated 20120501 or earlier. When the
    // history starts a day later it reads as 0, although the file still says 3000.
    const struct {
        int firstDate;
        int expectedTime;
    } cases[] = {{20120501, 3000}, {20120502, 0}, {20110101, 3000}};
    for (const auto& c : cases) {
        TempDir dir;
        std::string bytes = SymbolFileSignature::Cot();
        unsigned char b[64];
        le::PutI32(b, 3000);
        bytes.append(reinterpret_cast<const char*>(b), 4);
        for (int date : {c.firstDate, 20120601, c.firstDate}) {  // a repeated date is ignored
            // Both rows for the first date have the same content, and the count of 2 below shows
            // that they ended up as one entry. The buffer is reused, so each row is encoded and
            // appended before the next.
            CotRow(date, date == c.firstDate ? 1 : 2).Encode(b);
            bytes.append(reinterpret_cast<const char*>(b), 64);
        }
        bytes += "partial";  // a partial last row is never read
        dir.Write("1.cot", bytes);
        VSymbolFutures s(nullptr, dir.Path().string(), 1);
        ASSERT_TRUE(s.LoadCotFile());
        EXPECT_EQ(s.GetNewestCotTime(), c.expectedTime) << c.firstDate;
        EXPECT_EQ(s.GetCotSet().Count(), 2);
    }
    TempDir empty;
    // With no row after the head there is no history start to judge by. The file still loads, and
    // its time reads as 0.
    empty.Write("1.cot", Golden("4242.cot").substr(0, 24));
    VSymbolFutures s(nullptr, empty.Path().string(), 1);
    ASSERT_TRUE(s.LoadCotFile());
    EXPECT_EQ(s.GetNewestCotTime(), 0);
}

TEST(SymbolFiles, CotWriteFailure) {
    TempDir dir;
    // The writer cannot put a file over a folder with content. Its message for this names neither
    // the path nor the step that failed, unlike those for futures and options.
    fs::create_directories(dir / "1.cot" / "keep");
    VSymbolFutures s(nullptr, dir.Path().string(), 1);
    ScopedLogCapture log;
    EXPECT_FALSE(s.WriteCotFile());
    EXPECT_EQ(log.Text(), "Unable to open or write to COT file\n");
}

// ---- Corrupt and truncated data files ------------------------------------------

TEST(SymbolFiles, CorruptDataFilesAreRejected) {
    const std::string fut = Golden("4242.fut");
    // The bytes are taken by value, so each case damages its own copy and the golden string stays
    // intact for the next one.
    auto withI32 = [](std::string bytes, std::size_t at, int v) {
        le::PutI32(reinterpret_cast<unsigned char*>(bytes.data()) + at, v);
        return bytes;
    };
    auto withI16 = [](std::string bytes, std::size_t at, int v) {
        le::PutI16(reinterpret_cast<unsigned char*>(bytes.data()) + at, static_cast<std::int16_t>(v));
        return bytes;
    };
    // The offsets follow the layout of the head: the entry count at 28, then the first entry with
    // its year at 32 and month at 34. A count of 0x7FFFFFFF at four bytes an entry goes beyond 32
    // bits, so a size check must not wrap. The cut at 38 leaves one and a half of the three
    // entries.
    const struct {
        const char* name;
        std::string bytes;
        bool headBad;  // false: only an index entry is bad, the records and the other month stay readable
    } cases[] = {
        {"empty", "", true},
        {"head cut", fut.substr(0, 30), true},
        {"foreign signature", "X" + fut.substr(1), true},
        {"huge index count", withI32(fut, 28, 0x7FFFFFFF), true},
        {"negative index count", withI32(fut, 28, -1), true},
        {"index beyond the file", fut.substr(0, 38), true},
        {"month 13 in the index", withI16(fut, 34, 13), false},
        {"negative year in the index", withI16(fut, 32, -5), false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("7.fut", c.bytes);
        dir.Write("7.opt", c.bytes);
        ScopedLogCapture log;
        VSymbolFutures s(nullptr, dir.Path().string(), 7);
        EXPECT_EQ(s.LoadFuturesIndex(), !c.headBad) << c.name;
        // With one bad entry, 2012H is lost and 2012K remains; the third golden entry is marked as
        // unused and does not count.
        EXPECT_EQ(s.GetContractCount(), c.headBad ? 0 : 1) << c.name;
        EXPECT_TRUE(log.Contains("Corrupt futures file")) << c.name;
        s.OpenFuturesFile();
        // All four records stay readable with a bad entry, since their position depends on the
        // entry count and not on what the entries say.
        EXPECT_EQ(s.GetFuturesRecordCount(), c.headBad ? 0 : 4) << c.name;
        std::vector<FuturesFileRecord> none;
        EXPECT_EQ(s.ReadFuturesRecords(none), !c.headBad) << c.name;
    }
    // A partial last record is never read.
    TempDir dir;
    // The 31 extra bytes are one short of a 32-byte record, the longest tail that must still be
    // ignored.
    dir.Write("7.fut", fut + std::string(31, '\x01'));
    VSymbolFutures s(nullptr, dir.Path().string(), 7);
    ASSERT_TRUE(s.LoadFuturesIndex());
    EXPECT_EQ(ReadBars(s).size(), 4u);
    // An absent file is no error and no log line.
    TempDir none;
    ScopedLogCapture log;
    VSymbolFutures absent(nullptr, none.Path().string(), 7);
    EXPECT_FALSE(absent.LoadFuturesIndex());
    absent.OpenFuturesFile();
    EXPECT_FALSE(absent.LoadOptionsIndex());
    EXPECT_EQ(log.Text(), "");
}

TEST(SymbolFiles, CorruptOptionsFileIsRejected) {
    const std::string opt = Golden("4242.opt");
    // The three inputs end inside the head, end one byte into the single index entry (the index
    // runs from byte 32 to 36), and are no options file at all.
    for (const std::string& bytes : {opt.substr(0, 20), opt.substr(0, 33), std::string("junk")}) {
        TempDir dir;
        fs::copy_file(SourcePath("marketdata/testdata/4242.fut"), dir / "4242.fut");
        dir.Write("4242.opt", bytes);
        ScopedLogCapture log;
        VSymbolFutures s(nullptr, dir.Path().string(), 4242);
        EXPECT_FALSE(s.LoadOptionsIndex());
        s.OpenOptionsFile();
        EXPECT_EQ(s.GetOptionRecordCount(), 0);
        EXPECT_TRUE(log.Contains("Corrupt options file"));
    }
}

// ---- Damaged files: said in words, logged, and ".sym.bak" in place of ".sym" ----

TEST(SymbolFiles, AGarbageSymFileFallsBackToItsBackup) {
    TempDir dir;
    // These 35 bytes are fewer than the 123 of the head, so the length is found wanting before the
    // signature is looked at. That decides the wording expected in the log.
    dir.Write("4242.sym", "garbage where the symbol record was");
    dir.Write("4242.sym.bak", Golden("4242.sym"));
    ScopedLogCapture log;
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(s.LoadSymbolFile());
    EXPECT_EQ(s.GetCode(), "ZC");
    EXPECT_EQ(log.Text(), "Symbol file " + (dir / "4242.sym").string() +
                              " is damaged (it ends inside its head); its backup " +
                              (dir / "4242.sym.bak").string() + " was read in its place\n");
    EXPECT_EQ(s.GetDamageReport(), "");  // nothing is lost
    // The next write mends ".sym" from the terms read.
    EXPECT_TRUE(s.IsChanged());
    EXPECT_TRUE(s.WriteSymbolFile());
    // With the backup gone, the next load can succeed only if .sym itself was written anew.
    fs::remove(dir / "4242.sym.bak");
    VSymbolFutures mended(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(mended.LoadSymbolFile());
    EXPECT_EQ(mended.WriteSymbolRecord(), s.WriteSymbolRecord());

    // Both damaged: no symbol, and the damage of ".sym" in words.
    TempDir both;
    both.Write("4242.sym", std::string(200, 'x'));
    // The backup is cut just after the first text: 123 bytes of head, 4 of length and 2 of code
    // make 129, so one byte of the next length is left. The report and the log speak of .sym alone
    // even though both files failed.
    both.Write("4242.sym.bak", Golden("4242.sym").substr(0, 130));
    ScopedLogCapture bothLog;
    VSymbolFutures t(nullptr, both.Path().string(), 4242);
    EXPECT_FALSE(t.LoadSymbolFile());
    EXPECT_EQ(t.GetDamageReport(), "the symbol file 4242.sym is damaged: it is not a symbol file");
    EXPECT_EQ(bothLog.Text(), "Corrupt symbol file " + (both / "4242.sym").string() + ": it is not a symbol file\n");
}

// Opens a symbol's files as a chart does: the futures index and records, the
// options index (whose months may have no futures month) and quotes.
void OpenEveryDataFile(VSymbolFutures& s) {
    // The results are ignored because the callers look at the damage report and the log. The
    // futures index comes first since the option months are matched against it.
    s.LoadFuturesIndex();
    s.OpenFuturesFile();
    // With a damaged futures file there may be no month to match, and the options index then
    // throws. The exception is swallowed so that the quotes are still opened and any damage there
    // is noted too.
    try {
        s.LoadOptionsIndex();
    } catch (const std::exception&) {
    }
    s.OpenOptionsFile();
}

// Data files cut short: the whole records before the cut are read, and the
// damage is logged once and kept in words until a write mends the file.
TEST(SymbolFiles, DataFilesCutShortSayWhatIsDamaged) {
    // The byte counts follow from the sizes. The futures file has 44 + 4 × 32 = 172 bytes; less 20
    // that is 152, or three records and 12 bytes. The options file has 36 + 4 × 20 = 116; less 7
    // that is 109, or three records and 13 bytes.
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        std::string damage;
    } cases[] = {
        {"futures cut mid-record", "4242.fut", Golden("4242.fut").substr(0, Golden("4242.fut").size() - 20),
         "the futures file 4242.fut is damaged: it ends inside a record (12 of 32 bytes)"},
        {"futures head cut", "4242.fut", Golden("4242.fut").substr(0, 20),
         "the futures file 4242.fut is damaged: it ends inside its head"},
        {"options cut mid-record", "4242.opt", Golden("4242.opt").substr(0, Golden("4242.opt").size() - 7),
         "the options file 4242.opt is damaged: it ends inside a record (13 of 20 bytes)"},
        {"options head cut", "4242.opt", Golden("4242.opt").substr(0, 20),
         "the options file 4242.opt is damaged: it ends inside its head"},
        {"options index cut", "4242.opt", Golden("4242.opt").substr(0, 34),
         "the options file 4242.opt is damaged: its index claims more months than the file holds"},
        {"COT cut mid-row", "4242.cot", Golden("4242.cot").substr(0, Golden("4242.cot").size() - 1),
         "the COT file 4242.cot is damaged: it ends inside a row"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const char* name : {"4242.fut", "4242.opt", "4242.cot"})
            fs::copy_file(SourcePath(std::string("marketdata/testdata/") + name), dir / name);
        dir.Write(c.file, c.bytes);
        ScopedLogCapture log;
        VSymbolFutures s(nullptr, dir.Path().string(), 4242);
        OpenEveryDataFile(s);
        s.OpenFuturesFile();
        EXPECT_EQ(s.GetDamageReport(), c.damage) << c.name;
        const std::string what = c.damage.substr(c.damage.find(": ") + 2);
        // The expected log line is built from the report. The word after "the ", such as futures,
        // is cut out to follow "Corrupt", the bare file name becomes the full path, and the reason
        // after the colon is used as it stands.
        const std::string line = "Corrupt " + c.damage.substr(4, c.damage.find(' ', 4) - 4) + " file " +
                                 (dir / c.file).string() + ": " + what + "\n";
        EXPECT_EQ(log.Text(), line) << c.name;  // logged once, however often the file is opened
    }
    // A write of the file mends it, and the report with it.
    TempDir dir;
    dir.Write("4242.fut", Golden("4242.fut") + "cut");
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    ScopedLogCapture log;
    // A torn tail does not make the load fail, so a caller that looks at the return value alone
    // would miss it; GetDamageReport is where it shows.
    ASSERT_TRUE(s.LoadFuturesIndex());
    EXPECT_NE(s.GetDamageReport(), "");
    ASSERT_TRUE(s.WriteFuturesFile());
    EXPECT_EQ(s.GetDamageReport(), "");
    VSymbolFutures reread(nullptr, dir.Path().string(), 4242);
    ASSERT_TRUE(reread.LoadFuturesIndex());
    EXPECT_EQ(reread.GetDamageReport(), "");
}

// Files far larger than their format holds (sparse files of 64 GiB) are
// refused at once, their damage said in words, and never read.
TEST(SymbolFiles, DataFilesLargerThanTheirFormatHoldsAreRefused) {
    // The counts are (64 GiB − head and index) / record size, rounded down: (68719476736 − 44) /
    // 32 = 2147483646 for futures and (68719476736 − 36) / 20 = 3435973835 for options. The second
    // does not fit a signed 32-bit integer, so counts have to be held in 64 bits until the limit
    // has been applied.
    const struct {
        const char* file;
        const char* damage;
    } cases[] = {
        {"4242.fut", "the futures file 4242.fut is damaged: it holds 2147483646 records, more than the 16777216 a "
                     "symbol's file is read for"},
        {"4242.opt", "the options file 4242.opt is damaged: it holds 3435973835 records, more than the 16777216 a "
                     "symbol's file is read for"},
        {"4242.cot", "the COT file 4242.cot is damaged: it holds 1073741823 rows, more than the 1048576 a COT file "
                     "is read for"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const char* name : {"4242.fut", "4242.opt", "4242.cot"})
            fs::copy_file(SourcePath(std::string("marketdata/testdata/") + name), dir / name);
        // Growing a valid file leaves its head and index intact, so the size is the one thing
        // wrong with it. The constant must have a 64-bit type, because the shifted value does not
        // fit in 32 bits.
        fs::resize_file(dir / c.file, std::uintmax_t{64} << 30);
        ScopedLogCapture log;
        VSymbolFutures s(nullptr, dir.Path().string(), 4242);
        OpenEveryDataFile(s);
        EXPECT_EQ(s.GetDamageReport(), c.damage) << c.file;
        if (std::string(c.file) == "4242.fut") EXPECT_EQ(s.GetFuturesRecordCount(), 0) << c.file;
        if (std::string(c.file) == "4242.opt") EXPECT_EQ(s.GetOptionRecordCount(), 0) << c.file;
    }
}

// Errors of the options index go to the log, never to standard output.
TEST(SymbolFiles, OptionLoadErrorsGoToTheLog) {
    TempDir dir;
    dir.Write("4242.opt", Golden("4242.opt"));  // its months have no futures month: no ".fut"
    ScopedLogCapture log;
    std::ostringstream out;
    // Standard output is redirected to a string for the length of the call. No ASSERT may stand
    // between here and the line that restores it: an early return would leave std::cout pointing
    // at a destroyed buffer.
    std::streambuf* previous = std::cout.rdbuf(out.rdbuf());
    VSymbolFutures s(nullptr, dir.Path().string(), 4242);
    // Unlike LoadOptionsIndex, this call does not let the exception out; it logs the message and
    // returns false.
    EXPECT_FALSE(s.LoadOptionsContracts());
    std::cout.rdbuf(previous);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(log.Contains("Trouble loading options contracts: No futures contract for ")) << log.Text();
}

}  // namespace
}  // namespace orva::marketdata
