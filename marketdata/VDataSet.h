#pragma once
// The common interface of the date-ordered record collections: count, search
// by date, access by position, position of a date. Records are returned as
// pointers into the set, valid until the set changes. Errors are
// orva::platform::Error with fixed English texts ("Date not found", ...).
#include "marketdata/VDataRec.h"
#include "marketdata/VDate.h"

namespace orva::marketdata {

class VDataSet {
public:
    VDataSet() = default;
    VDataSet(const VDataSet&) = default;
    VDataSet& operator=(const VDataSet&) = default;
    virtual ~VDataSet() = default;

    virtual int Count() const = 0;
    virtual void RemoveAt(int position) = 0;
    virtual void Remove(const VDate& date) = 0;
    /// Searches by date; reports a position when `position` is given (see each set).
    virtual VDataRec* FindDate(const VDate& date, int* position = nullptr) = 0;
    virtual VDataRec* GetAt(int position) = 0;
    /// The position FindDate reports for the date, -1 when FindDate finds no record (never throws).
    virtual int IndexOfDate(const VDate& date) = 0;
    virtual VDataRec* SeekHighest(int* position) = 0;
    virtual VDataRec* SeekLowest(int* position) = 0;
};

}  // namespace orva::marketdata
