#pragma once
// The Commitment of Traders rows of one futures symbol, in date order, with a
// cursor for read passes (First, Next, and the searches place it).
#include <map>

#include "marketdata/VDataSet.h"

namespace orva::marketdata {

class VDataSetCOT : public VDataSet {
public:
    using Map = std::map<VDate, VDataRecCOT>;

    VDataSetCOT() = default;
    VDataSetCOT(const VDataSetCOT& other);
    VDataSetCOT& operator=(const VDataSetCOT& other);

    int Count() const override { return static_cast<int>(rows_.size()); }
    /// No effect.
    void RemoveAt(int position) override {}
    /// Runs the FindDate search ("Date not found" past the last row) and erases
    /// the row found when it carries exactly the date; the cursor then stands nowhere.
    void Remove(const VDate& date) override;
    /// The first row dated on or after the date ("Date not found" when every row
    /// is earlier); moves the cursor there; reports its position - 1.
    VDataRecCOT* FindDate(const VDate& date, int* position = nullptr) override;
    /// Always throws "Index out of bounds".
    VDataRecCOT* GetAt(int position) override;
    int IndexOfDate(const VDate& date) override;
    /// Throw "Not implemented".
    VDataRecCOT* SeekHighest(int* position) override;
    VDataRecCOT* SeekLowest(int* position) override;

    /// Inserts the row under its date or replaces the row of that date; true.
    bool SetRecord(const VDataRecCOT& row);
    /// after true: the first row strictly after the date; after false: the row
    /// before the first row after the date, or the last row ("Date not found"
    /// when a row carries exactly the date or none is earlier). Moves the cursor.
    VDataRecCOT* SeekClosest(const VDate& date, bool after);
    /// The first row ("empty" when there is none); the cursor stands on it.
    VDataRecCOT* First();
    /// The row after the cursor ("empty" when the cursor is on the last row or nowhere).
    VDataRecCOT* Next();

    /// The rows in date order, for readers that walk them directly.
    const Map& Rows() const { return rows_; }
    void Clear();

private:
    VDataRecCOT* Place(Map::iterator it);
    Map rows_;
    Map::iterator cursor_ = rows_.end();
    bool cursorSet_ = false;
};

}  // namespace orva::marketdata
