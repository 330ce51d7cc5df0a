/*
 * Checks the three record sets against small fixed histories: weekly rows of March 2012, two
 * interest rates, and three option records with a counting pricing function. The tests pin down
 * the error texts, the cursor's movements and the differing position rules, where the row and rate
 * sets report one less than the real position and the options set reports the position itself.
 * Each test builds its own sets, but the default pricing function is shared by the whole process
 * and has to be put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "marketdata/VDataSetCOT.h"
#include "marketdata/VDataSetInterestRate.h"
#include "marketdata/VDataSetOptions.h"
#include "testsupport/ErrorOf.h"

namespace orva::marketdata {
namespace {

VDate D(int yyyymmdd) { return VDate::FromYyyymmdd(yyyymmdd); }

using orva::test::ErrorOf;

// Rows on 1, 8, 15 and 22 March 2012, the row's fifth word marking its number.
VDataSetCOT FourRows() {
    VDataSetCOT set;
    const int dates[] = {20120301, 20120308, 20120315, 20120322};
    for (int i = 0; i < 4; ++i) {
        CotFileRecord row;
        row.words[0] = dates[i];
        row.words[4] = i + 1;
        // The dates are given in ascending order, but the set would sort them anyway, as its map
        // is keyed by date.
        set.SetRecord(VDataRecCOT(D(dates[i]), row));
    }
    return set;
}

int RowNumber(const VDataRecCOT* rec) { return rec->GetWord(4); }

TEST(VDataSetCOT, FindDate) {
    VDataSetCOT set = FourRows();
    EXPECT_EQ(RowNumber(set.FindDate(D(20120310))), 3);  // between rows: the later one
    EXPECT_EQ(ErrorOf([&] { set.FindDate(D(20120323)); }), "Date not found");
    // The first row is at position 0 and so reports -1, the same as the date past the last row
    // below; 15 March is at position 2 and reports 1.
    EXPECT_EQ(set.IndexOfDate(D(20120301)), -1);  // position - 1
    EXPECT_EQ(set.IndexOfDate(D(20120315)), 1);
    EXPECT_EQ(set.IndexOfDate(D(20120401)), -1);
    EXPECT_EQ(ErrorOf([&] { set.GetAt(0); }), "Index out of bounds");
    EXPECT_EQ(ErrorOf([&] { set.SeekHighest(nullptr); }), "Not implemented");
    EXPECT_EQ(ErrorOf([&] { set.SeekLowest(nullptr); }), "Not implemented");
    // The search places the cursor.
    set.FindDate(D(20120309));
    // The search for 9 March stopped on row three, 15 March, so the next row is the fourth.
    EXPECT_EQ(RowNumber(set.Next()), 4);
}

TEST(VDataSetCOT, SeekClosest) {
    VDataSetCOT set = FourRows();
    const struct {
        const char* name;
        int date;
        bool after;
        int row;  // 0: "Date not found"
    } cases[] = {
        {"exact date, before", 20120315, false, 0},
        {"between rows two and three, before", 20120310, false, 2},
        {"after the last row, before", 20120401, false, 4},
        {"before the first row, before", 20120201, false, 0},
        {"exact date of row three, after", 20120315, true, 4},
        {"after the last row, after", 20120322, true, 0},
        {"before the first row, after", 20120201, true, 1},
    };
    // The two directions treat an exact date differently: for 15 March, after gives row four,
    // while before fails although earlier rows exist. Past the last row, before still gives row
    // four.
    for (const auto& c : cases) {
        if (c.row == 0) {
            EXPECT_EQ(ErrorOf([&] { set.SeekClosest(D(c.date), c.after); }), "Date not found") << c.name;
        } else {
            EXPECT_EQ(RowNumber(set.SeekClosest(D(c.date), c.after)), c.row) << c.name;
        }
    }
    VDataSetCOT empty;
    // An empty set is reported before the date is looked at, hence the different text.
    EXPECT_EQ(ErrorOf([&] { empty.SeekClosest(D(20120301), false); }), "empty");
}

TEST(VDataSetCOT, CursorAndReplacement) {
    VDataSetCOT one;
    CotFileRecord row;
    row.words[4] = 9;
    one.SetRecord(VDataRecCOT(D(20120301), row));
    EXPECT_EQ(ErrorOf([&] { one.Next(); }), "empty");  // cursor stands nowhere yet
    EXPECT_EQ(RowNumber(one.First()), 9);
    // The cursor is on the single row, so there is nothing after it.
    EXPECT_EQ(ErrorOf([&] { one.Next(); }), "empty");
    row.words[4] = 10;
    // SetRecord gives true for a replacement too; the unchanged count and the new word 10 show
    // that the row was overwritten.
    EXPECT_TRUE(one.SetRecord(VDataRecCOT(D(20120301), row)));
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(RowNumber(one.First()), 10);
    VDataSetCOT empty;
    EXPECT_EQ(ErrorOf([&] { empty.First(); }), "empty");

    VDataSetCOT set = FourRows();
    int n = 1;
    // The loop has no condition because Next throws at the end instead of returning null; the
    // break at row four leaves before that call.
    for (const VDataRecCOT* r = set.First();; r = set.Next(), ++n) {
        EXPECT_EQ(RowNumber(r), n);
        if (n == 4) break;
    }
    // Remove erases only a row of exactly that date.
    set.Remove(D(20120310));
    // The search for 10 March found the row of 15 March, whose date differs, so nothing was
    // erased.
    EXPECT_EQ(set.Count(), 4);
    set.Remove(D(20120308));
    EXPECT_EQ(set.Count(), 3);
    // This search throws before it can place the cursor, so the cursor stays unset from the
    // erasing Remove above.
    EXPECT_EQ(ErrorOf([&] { set.Remove(D(20120401)); }), "Date not found");
    EXPECT_EQ(ErrorOf([&] { set.Next(); }), "empty");  // the cursor was invalidated
}

VDataSetInterestRate MarchAndJune() {
    VDataSetInterestRate set;
    set.SetRecord(VDataRecLast(D(20120301), 0.5f));
    set.SetRecord(VDataRecLast(D(20120601), 0.75f));
    return set;
}

TEST(VDataSetInterestRate, GetRecord) {
    VDataSetInterestRate set = MarchAndJune();
    const struct {
        const char* name;
        int date;
        bool after;
        float rate;  // negative: the error below
    } cases[] = {
        {"between, before", 20120415, false, 0.5f},
        {"before the first, before", 20120215, false, 0.5f},
        {"after the last, before", 20120715, false, 0.75f},
        {"between, after", 20120415, true, 0.75f},
        {"exact date, after", 20120301, true, 0.5f},
        {"after the last, after", 20120715, true, -1},
    };
    for (const auto& c : cases) {
        // The negative rate marks the case that must fail: after 15 July there is no later rate,
        // and with after set there is no falling back to an earlier one.
        if (c.rate < 0) {
            EXPECT_EQ(ErrorOf([&] { set.GetRecord(D(c.date), c.after); }), "closest date seeking after not found")
                << c.name;
        } else {
            // Exact comparison works because 0.5 and 0.75 have exact float values.
            EXPECT_EQ(set.GetRecord(D(c.date), c.after).GetValue(), c.rate) << c.name;
        }
    }
    VDataSetInterestRate empty;
    EXPECT_EQ(ErrorOf([&] { empty.GetRecord(D(20120415), false); }), "closest date seeking before not found");
}

TEST(VDataSetInterestRate, PositionsAndEdits) {
    VDataSetInterestRate set = MarchAndJune();
    EXPECT_EQ(set.GetAt(1)->GetValue(), 0.75f);
    EXPECT_EQ(ErrorOf([&] { set.GetAt(2); }), "Out of bounds");
    EXPECT_EQ(ErrorOf([&] { set.GetAt(-1); }), "Out of bounds");
    // June is at position 1 and reports 0. March, at position 0, reports -1, as does 1 April,
    // which has no rate.
    EXPECT_EQ(set.IndexOfDate(D(20120601)), 0);
    EXPECT_EQ(set.IndexOfDate(D(20120301)), -1);
    EXPECT_EQ(set.IndexOfDate(D(20120401)), -1);
    EXPECT_EQ(ErrorOf([&] { set.FindDate(D(20120401)); }), "Date not found");
    EXPECT_EQ(ErrorOf([&] { set.SeekHighest(nullptr); }), "Not implemented");

    VDataSetInterestRate same;
    EXPECT_TRUE(same.SetRecord(VDataRecLast(D(20120301), 1)));
    // Unlike the row set, this one tells an overwrite from an insertion by its result.
    EXPECT_FALSE(same.SetRecord(VDataRecLast(D(20120301), 2)));
    EXPECT_EQ(same.Count(), 1);
    EXPECT_EQ(same.GetAt(0)->GetValue(), 2.0f);
    same.Remove(D(20120301));
    EXPECT_EQ(same.Count(), 0);
    EXPECT_EQ(ErrorOf([&] { same.Remove(D(20120301)); }), "Unable to find record by date");
}

// An options set of three records on 1, 2 and 5 March whose pricing counts calls.
struct PricedSet {
    // The contract month may be null here because the pricing function below does not use it.
    PricedSet() : set(OptionStrikeKey{100.0f, 'C'}, nullptr) {
        for (int d : {20120301, 20120302, 20120305}) set.Records().emplace_back(D(d));
        // The lambda holds this object's address to count calls, so a PricedSet must stay where it
        // was built; a copy would go on counting in the original.
        set.SetPricingFunction([this](const VDataSetOptions& s, int position) {
            ++calls;
            VDataRecOption::Computed v;
            // The price shows which record was priced: position 1 gives 1.5.
            v.theoreticalPrice = float(position) + 0.5f;
            v.delta = s.GetOptionKey().IsCall() ? 0.5f : -0.5f;
            // Converts to an OptionPricingResult with a null failure, which marks the record as
            // priced.
            return v;
        });
    }
    VDataSetOptions set;
    int calls = 0;
};

TEST(VDataSetOptions, ComputesEachRecordOnceOnFirstAccess) {
    PricedSet p;
    EXPECT_EQ(p.set.GetAt(1)->GetTheoreticalPrice(), 1.5f);
    EXPECT_EQ(p.set.GetAt(1)->GetDelta(), 0.5f);
    p.set.GetAt(1);
    // An odd starting value shows that FindDate overwrites the position, where the rate set would
    // add to it.
    int position = -7;
    EXPECT_EQ(p.set.FindDate(D(20120302), &position)->GetPrice(), 1.5f);
    EXPECT_EQ(position, 1);
    // Three GetAt calls and one FindDate read the same record, yet it was priced once.
    EXPECT_EQ(p.calls, 1);
    // A date without a record gives the next later record.
    EXPECT_EQ(p.set.FindDate(D(20120303), &position)->GetDate().GetYyyymmdd(), 20120305);
    EXPECT_EQ(position, 2);
    // The record of 5 March was read for the first time, which makes the second call.
    EXPECT_EQ(p.calls, 2);
    EXPECT_EQ(p.set.IndexOfDate(D(20120301)), 0);
    EXPECT_EQ(p.set.IndexOfDate(D(20120306)), -1);
    // A bad position throws the standard exception type here, not an error with one of the fixed
    // texts of the sister sets.
    EXPECT_THROW(p.set.GetAt(3), std::out_of_range);
    EXPECT_THROW(p.set.GetAt(-1), std::out_of_range);
    int untouched = 42;
    EXPECT_EQ(p.set.SeekHighest(&untouched), &p.set.Records().front());
    EXPECT_EQ(p.set.SeekLowest(&untouched), &p.set.Records().front());
    EXPECT_EQ(untouched, 42);
    p.set.RemoveAt(0);
    p.set.Remove(D(20120301));
    // RemoveAt and Remove have no effect in this set, so the three records remain.
    EXPECT_EQ(p.set.Count(), 3);
}

TEST(VDataSetOptions, PricingErrorsPassThroughAndDefaultIsUsed) {
    VDataSetOptions set(OptionStrikeKey{50.0f, 'P'}, nullptr);
    set.Records().emplace_back(D(20120301));
    // No pricing installed: the record is handed out as it is.
    EXPECT_FALSE(set.GetAt(0)->IsComputed());
    // The previous default is kept and restored at the end, since it would otherwise reach other
    // tests in the same process.
    auto previous = VDataSetOptions::SetDefaultPricingFunction(
        [](const VDataSetOptions&, int) -> VDataRecOption::Computed {
            throw std::runtime_error("closest date seeking before not found");
        });
    EXPECT_EQ(ErrorOf([&] { set.GetAt(0); }), "closest date seeking before not found");
    // The failed read left the record uncomputed, so pricing runs and throws again; IndexOfDate
    // catches it and answers -1.
    EXPECT_EQ(set.IndexOfDate(D(20120301)), -1);
    VDataSetOptions::SetDefaultPricingFunction(std::move(previous));
}

TEST(OptionStrikeKey, OrderByStrikeThenType) {
    // The neighbouring float is one unit in the last place away, well within the ten that count as
    // equal, so type decides: 'C' sorts before 'P', and the reverse is false.
    const float next = std::nextafter(100.0f, 200.0f);
    EXPECT_TRUE((OptionStrikeKey{100.0f, 'C'} < OptionStrikeKey{next, 'P'}));
    EXPECT_FALSE((OptionStrikeKey{next, 'P'} < OptionStrikeKey{100.0f, 'C'}));
    EXPECT_TRUE((OptionStrikeKey{100.0f, 'C'} == OptionStrikeKey{next, 'C'}));
    // These strikes really differ, so the lower one comes first although its type 'P' sorts after
    // 'C'.
    EXPECT_TRUE((OptionStrikeKey{99.0f, 'P'} < OptionStrikeKey{100.0f, 'C'}));
}

}  // namespace
}  // namespace orva::marketdata
