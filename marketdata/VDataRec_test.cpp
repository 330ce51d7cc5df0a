/*
 * Checks the dated records as values: what a copy carries, which fields equality looks at, and
 * when one record counts as greater than another in all compared fields. It also covers the
 * ordering of the option and bar keys and the byte layout of the file records. FileBar and Quote
 * build file records with a fixed contract month, March 2012, so a test varies just the fields it
 * is about.
 */
#include "marketdata/VDataRec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orva::marketdata {
namespace {

// The date goes into the file record only; the record date that comparisons use is passed
// separately to VDataRecInterval.
FuturesFileRecord FileBar(int date, float open, float high, float low, float close, float volume, float oi) {
    FuturesFileRecord r;
    r.date = date;
    r.year = 2012;
    r.month = 3;
    r.open = open;
    r.high = high;
    r.low = low;
    r.close = close;
    r.volume = volume;
    r.openInterest = oi;
    return r;
}

TEST(VDataRecInterval, BarFromDateIsZero) {
    VDataRecInterval rec(VDate::FromYyyymmdd(20120105));
    const FuturesFileRecord zero;
    EXPECT_EQ(rec.GetBar(), zero);
    // Mask 3 selects no price, so it covers the default branch beside one mask of each price.
    for (int mask : {1, 8, 64, 512, 3}) EXPECT_EQ(rec.GetValue(mask), 0.0f) << mask;
}

TEST(VDataRecInterval, GetValueByMask) {
    const VDataRecInterval rec(VDate::FromYyyymmdd(20120105), FileBar(20120105, 1, 4, 0.5f, 2, 100, 50));
    // Open 1, high 4, low 0.5 and close 2 all differ, so a mask mapped to the wrong price shows
    // up. The combined masks 3 and 9 must give 0, because masks are not taken apart into bits.
    const struct {
        int mask;
        float value;
    } cases[] = {{1, 1},    {2, 1},    {4, 1},     {8, 2},     {16, 2},    {32, 2},  {64, 4},
                 {128, 4},  {256, 4},  {512, 0.5f}, {1024, 0.5f}, {2048, 0.5f}, {3, 0}, {0, 0},
                 {4096, 0}, {-1, 0},   {9, 0}};
    for (const auto& c : cases) EXPECT_EQ(rec.GetValue(c.mask), c.value) << "mask " << c.mask;
}

TEST(VDataRecInterval, CopyKeepsVolatilityAndComparesBar) {
    VDataRecInterval a(VDate::FromYyyymmdd(20120105), FileBar(20120105, 1, 4, 0.5f, 2, 100, 50));
    a.SetExtraValue(0.3f);
    VDataRecInterval b(a);
    // Equality compares date and bar but not volatility, which therefore needs its own check.
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.GetExtraValue(), 0.3f);
    VDataRecInterval c(VDate(1));
    // A different volatility beforehand shows that the assignment overwrites it rather than
    // leaving it in place.
    c.SetExtraValue(0.7f);
    c = a;
    EXPECT_EQ(c.GetExtraValue(), 0.3f);
    EXPECT_EQ(c.GetClose(), 2.0f);
    c.SetClose(3);
    EXPECT_NE(c, a);
}

// Each bar's volatility stays with its bar when the list reallocates and
// when a bar is inserted before it.
TEST(VDataRecInterval, VolatilityTravelsWithItsBarInAList) {
    std::vector<VDataRecInterval> bars;
    for (int day = 1; day <= 40; ++day) {  // many reallocations on the way
        // The close holds the loop's day and the volatility is a hundredth of it, so each bar can
        // later be checked against itself. The remainder keeps the calendar day between 1 and 28,
        // so dates repeat, which does not matter here.
        bars.emplace_back(VDate::FromYmd(2012, 1, day % 28 + 1), FileBar(20120101, 1, 1, 1, static_cast<float>(day), 1, 1));
        bars.back().SetExtraValue(static_cast<float>(day) / 100);
    }
    // The inserted bar has no prices, so its close is 0. It pushes the bars from day 6 on up by
    // one, and the erase below then removes the bar of day 20.
    bars.insert(bars.begin() + 5, VDataRecInterval(VDate::FromYmd(2011, 12, 1)));
    bars.erase(bars.begin() + 20);
    for (const VDataRecInterval& bar : bars) {
        // Only the inserted bar can have close 0, since the others start at 1.
        if (bar.GetClose() == 0) {
            EXPECT_EQ(bar.GetExtraValue(), 0.0f);
            continue;
        }
        // Exact float equality holds because both sides come from the same division by 100.
        EXPECT_EQ(bar.GetExtraValue(), bar.GetClose() / 100) << "bar with close " << bar.GetClose();
    }
}

TEST(VDataRecInterval, VolumeAsInt) {
    // 3e9 lies above the int limit of 2147483647, and NaN and infinity have no int value, so these
    // three give 0. The fraction is cut off, not rounded: 12345.9 becomes 12345 and -0.5 becomes
    // 0.
    const struct {
        float volume;
        int expected;
    } cases[] = {{12345.9f, 12345},
                 {-0.5f, 0},
                 {-666.0f, -666},
                 {3e9f, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {-std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases) {
        VDataRecInterval r(VDate(0));
        r.SetVolume(c.volume);
        EXPECT_EQ(r.GetVolumeAsInt(), c.expected) << c.volume;
    }
}

TEST(VDataRecInterval, IsAllGreater) {
    const VDataRecInterval a(VDate(10), FileBar(1, 1, 1, 1, 1, 1, 1));
    // Both file records carry date word 1, yet the first check passes: lateness is judged by the
    // record dates 10 and 11.
    FuturesFileRecord hb = FileBar(1, 2, 2, 2, 2, 2, 2);
    hb.year = 2013;
    hb.month = 4;
    EXPECT_TRUE(a.IsAllGreater(VDataRecInterval(VDate(11), hb)));
    EXPECT_FALSE(a.IsAllGreater(VDataRecInterval(VDate(10), hb)));  // not later
    // Volume now equals that of a, and a single field that is not strictly greater is enough to
    // fail.
    hb.volume = 1;
    EXPECT_FALSE(a.IsAllGreater(VDataRecInterval(VDate(11), hb)));
}

TEST(VDataRecCOT, FirstTwoWordsTakeNoPart) {
    CotFileRecord row;
    for (int i = 0; i < 16; ++i) row.words[std::size_t(i)] = i + 1;
    const VDataRecCOT a(VDate(5), row);
    for (int w = 0; w < 16; ++w) {
        CotFileRecord other = row;
        other.words[std::size_t(w)] += 1;
        // Raising word 0 or 1 must leave the rows equal; raising one of words 2 to 15 must make
        // them differ.
        EXPECT_EQ(VDataRecCOT(VDate(5), other) == a, w < 2) << "word " << w;
    }
    EXPECT_NE(VDataRecCOT(VDate(6), row), a);
    VDataRecCOT c;
    c = a;
    EXPECT_EQ(c.GetRow(), row);  // assignment copies all sixteen words
    CotFileRecord bigger = row;
    // The first two words stay equal to those of a, and the row still counts as greater.
    for (std::size_t i = 2; i < 16; ++i) bigger.words[i] += 1;
    EXPECT_TRUE(a.IsAllGreater(VDataRecCOT(VDate(6), bigger)));
    EXPECT_FALSE(a.IsAllGreater(VDataRecCOT(VDate(5), bigger)));
}

OptionFileRecord Quote(int date, float strike, char type, float price) {
    OptionFileRecord q;
    q.date = date;
    q.year = 2012;
    q.month = 3;
    q.strike = strike;
    q.type = type;
    q.price = price;
    return q;
}

TEST(VDataRecOption, DateComesFromQuote) {
    const VDataRecOption rec(VDate(0), Quote(20120105, 100, 'C', 2.5f));
    EXPECT_EQ(rec.GetDate().GetYyyymmdd(), 20120105);
    EXPECT_FALSE(rec.IsEstimated());
    EXPECT_FALSE(rec.IsComputed());
}

TEST(VDataRecOption, PriceOfQuotedAndEstimated) {
    VDataRecOption::Computed v;
    v.theoreticalPrice = 1.25f;
    v.impliedVolatility = 0.2f;
    v.delta = 0.5f;
    // Without a quote the price falls back to the theoretical 1.25; the quoted record below keeps
    // 2.5 although it receives the same computed values.
    VDataRecOption estimated(VDate(3));
    estimated.SetComputed(v);
    EXPECT_TRUE(estimated.IsEstimated());
    EXPECT_EQ(estimated.GetPrice(), 1.25f);
    VDataRecOption quoted(VDate(0), Quote(20120105, 100, 'C', 2.5f));
    quoted.SetComputed(v);
    EXPECT_EQ(quoted.GetPrice(), 2.5f);
    EXPECT_EQ(quoted.GetTheoreticalPrice(), 1.25f);
    EXPECT_EQ(quoted.GetDelta(), 0.5f);
    EXPECT_TRUE(quoted.IsComputed());
    VDataRecOption copy = quoted;
    EXPECT_TRUE(copy.IsComputed());
    EXPECT_EQ(copy.GetImpliedVolatility(), 0.2f);
}

TEST(VDataRecOption, EqualityIncludesTypeFiller) {
    const OptionFileRecord q = Quote(20120105, 100, 'C', 2.5f);
    OptionFileRecord withFiller = q;
    // The filler bytes are compared together with the type as one word, so a stray byte there
    // makes two otherwise equal quotes differ.
    withFiller.filler[1] = 7;
    EXPECT_EQ(VDataRecOption(VDate(0), q), VDataRecOption(VDate(0), q));
    EXPECT_NE(VDataRecOption(VDate(0), q), VDataRecOption(VDate(0), withFiller));
    EXPECT_NE(VDataRecOption(VDate(0), q), VDataRecOption(VDate(0), Quote(20120105, 100, 'P', 2.5f)));
}

TEST(OptionKey, StrikesWithinTenUlps) {
    const float one = 1.0f;
    const float next = std::nextafter(one, 2.0f);
    OptionKey a{20120105, 2012, 3, one, 'C'};
    OptionKey b = a;
    // One float step above 1 is the same strike, while 1.001 is more than 8000 steps away and
    // sorts after it.
    b.strike = next;
    EXPECT_TRUE(a == b);
    b.strike = 1.001f;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a < b);
    // Equal strikes order by type.
    OptionKey put = a;
    put.type = 'P';
    // The put's strike is one step higher, which still counts as equal, so 'C' before 'P' decides
    // the order.
    put.strike = next;
    EXPECT_TRUE(a < put);
    EXPECT_FALSE(put < a);
    EXPECT_TRUE(a <= put);
    // Signed zero and small negatives are handled in float order.
    EXPECT_TRUE(StrikesEqual(0.0f, -0.0f));
    EXPECT_FALSE(StrikesEqual(-1.0f, 1.0f));
    float f = -2.0f;
    // Ten steps from -2 toward zero are still the same strike; the eleventh is not.
    for (int i = 0; i < 10; ++i) f = std::nextafter(f, 0.0f);
    EXPECT_TRUE(StrikesEqual(-2.0f, f));
    EXPECT_FALSE(StrikesEqual(-2.0f, std::nextafter(f, 0.0f)));
}

TEST(BarKey, Order) {
    // Date outranks year and month: c has the earlier year 2011 but a later date, so it sorts
    // after b. With equal dates and years, month 3 comes before 6.
    const BarKey a{20120105, 2012, 3}, b{20120105, 2012, 6}, c{20120106, 2011, 1};
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < c);
    EXPECT_TRUE(a <= a);
    EXPECT_FALSE(b <= a);
    EXPECT_TRUE(a == (BarKey{20120105, 2012, 3}));
}

TEST(FileRecords, EncodeDecodeLittleEndian) {
    const FuturesFileRecord bar = FileBar(20120105, 1.5f, 2, 1, 1.75f, -666, 42);
    unsigned char buf[32];
    bar.Encode(buf);
    // The low byte comes first: the date fills bytes 0 to 3, the year starts at byte 4 and the
    // month at byte 6.
    EXPECT_EQ(buf[0], 0x29);  // 20120105 = 0x01330229
    EXPECT_EQ(buf[3], 0x01);
    EXPECT_EQ(buf[4], 0xDC);  // 2012 = 0x07DC
    EXPECT_EQ(buf[6], 3);
    EXPECT_EQ(FuturesFileRecord::Decode(buf), bar);

    OptionFileRecord q = Quote(20120105, 100, 'C', 2.5f);
    q.filler = {1, 2, 3};
    unsigned char obuf[20];
    // The buffer starts uninitialised, so the zeros checked below must have been written by Encode
    // itself.
    q.Encode(obuf);
    EXPECT_EQ(obuf[12], 'C');
    EXPECT_EQ(obuf[13] | obuf[14] | obuf[15], 0);  // filler written as zero
    OptionFileRecord back = OptionFileRecord::Decode(obuf);
    // Compares key and price instead of whole records, because the filler 1, 2, 3 was not written
    // out.
    EXPECT_EQ(back.Key(), q.Key());
    EXPECT_EQ(back.price, 2.5f);

    CotFileRecord row;
    row.words[0] = 20120501;
    // A negative last word checks that the sign survives and that the encoding reaches the end of
    // the row.
    row.words[15] = -7;
    unsigned char cbuf[64];
    row.Encode(cbuf);
    EXPECT_EQ(CotFileRecord::Decode(cbuf), row);
}

TEST(VDataRecLast, ValueAndIsAllGreater) {
    const VDataRecLast a(VDate(1), 0.5f);
    EXPECT_EQ(a.GetValue(), 0.5f);
    EXPECT_TRUE(a.IsAllGreater(VDataRecLast(VDate(2), 0.6f)));
    // The date is later but the value is equal, which is not strictly greater.
    EXPECT_FALSE(a.IsAllGreater(VDataRecLast(VDate(2), 0.5f)));
    EXPECT_TRUE(a == VDataRecLast(VDate(1), 0.5f));
    EXPECT_EQ(VDataRecInterval(VDate::FromYyyymmdd(20120105)).GetOleDate(), DateTime(2012, 1, 5));
    // A default VDate stands for no date, so its conversion must yield an invalid DateTime.
    EXPECT_FALSE(VDataRecInterval(VDate()).GetOleDate().IsValid());
}

}  // namespace
}  // namespace orva::marketdata
