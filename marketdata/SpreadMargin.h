#pragma once
// The exchange margin of one spread position: for a pair of legs (a count of
// contracts of one symbol against a count of another) the initial and the
// maintenance margin of the whole position, in dollars.
#include <iosfwd>
#include <string>
#include <utility>

#include "marketdata/SpreadNotation.h"

namespace orva::marketdata {

class SpreadMargin {
public:
    /// Size of a record in "spreads.dat" after its marker byte.
    static constexpr int kFileSize = 24;

    /// Both margins 0, legs all 0.
    SpreadMargin() = default;
    SpreadMargin(const SpreadLegs& legs, float initialMargin, float maintenanceMargin)
        : legs_(legs), initial_(initialMargin), maintenance_(maintenanceMargin) {}

    const SpreadLegs& GetLegs() const { return legs_; }
    /// Symbol id of leg 1 when leg is 1, of leg 2 for any other value.
    int GetLegSymbolId(int leg) const { return leg == 1 ? legs_.symbolId1 : legs_.symbolId2; }
    /// Count of leg 1 when leg is 1, of leg 2 for any other value.
    int GetLegQuantity(int leg) const { return leg == 1 ? legs_.count1 : legs_.count2; }
    void SetLegQuantity(int leg, int count) { (leg == 1 ? legs_.count1 : legs_.count2) = count; }
    /// Both counts, leg 1 first.
    std::pair<int, int> GetLegQuantities() const { return {legs_.count1, legs_.count2}; }

    float GetInitialMargin() const { return initial_; }
    float GetMaintenanceMargin() const { return maintenance_; }
    void SetInitialMargin(float value) { initial_ = value; }
    void SetMaintenanceMargin(float value) { maintenance_ = value; }

    /// Equal when the legs match, in either order; the margins are not compared.
    friend bool operator==(const SpreadMargin& a, const SpreadMargin& b) { return a.legs_ == b.legs_; }
    /// The order of the legs.
    friend bool operator<(const SpreadMargin& a, const SpreadMargin& b) { return a.legs_ < b.legs_; }

    /// The 24 bytes of the "spreads.dat" form (little-endian): initial and
    /// maintenance margin (float32), leg-1 and leg-2 count, leg-1 and leg-2 id (int32).
    void Write(std::ostream& out) const;
    /// Reads that form; false (and the stream failed) when it is cut short,
    /// leaving the record unchanged.
    bool Read(std::istream& in);
    /// Reads one record of the older "Margins.TT" form: margins, counts, then
    /// each leg's symbol text as an int32 byte count and its bytes. Returns
    /// false when a leg's text is missing (count 0 or less) or not a known
    /// symbol; a cut-short record, or a text count beyond the end of the
    /// stream, also fails the stream. The record changes only on success.
    bool ReadLegacy(std::istream& in);

private:
    SpreadLegs legs_;
    float initial_ = 0.0f;
    float maintenance_ = 0.0f;
};

/// A record whose symbol ids are found by symbol text through the installed
/// symbol directory; throws the lookup's std::runtime_error for an unknown text.
SpreadMargin MakeDefaultSpreadMargin(int count1, const std::string& symbol1, int count2,
                                     const std::string& symbol2, float initialMargin,
                                     float maintenanceMargin);

}  // namespace orva::marketdata
