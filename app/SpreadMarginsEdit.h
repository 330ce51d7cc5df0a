#pragma once
// What the Spread Margins window edits: a working copy of the symbol
// database's spread margins (each a pair of legs, a count of contracts of one
// futures symbol against a count of another, with the initial and the
// maintenance margin of the whole position). The user enters a record from
// its texts, removes one or brings back the factory list; OK puts the working
// copy into the database and writes its file, Cancel leaves both as they were.
// Spread symbols made afterwards take their margins from the list.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "marketdata/SpreadMarginList.h"

namespace orva::marketdata {
class VSymbolDatabase;
}  // namespace orva::marketdata

namespace orva::app {

/// A record as the window's list shows it.
struct SpreadMarginRow {
    std::string leg1;  ///< the symbol's code ("?" and its id when the database lacks it)
    int count1 = 0;
    std::string leg2;
    int count2 = 0;
    std::string initial;  ///< dollars with cents
    std::string maintenance;
};

/// The texts of a record as the user enters them.
struct SpreadMarginEntry {
    std::string leg1;  ///< a symbol's code
    std::string count1;
    std::string leg2;
    std::string count2;
    std::string initial;
    std::string maintenance;
};

/// The largest count of contracts of a leg.
inline constexpr int kMaxSpreadLegCount = 999;
/// The largest margin taken, in dollars.
inline constexpr double kMaxSpreadMargin = 10'000'000.0;

class SpreadMarginsEdit {
public:
    /// The working copy of the database's list.
    explicit SpreadMarginsEdit(orva::marketdata::VSymbolDatabase& database);

    std::vector<SpreadMarginRow> Rows() const;
    /// The codes of the futures symbols a leg can name, in order.
    std::vector<std::string> SymbolCodes() const;
    /// The texts of the record at a row, for the window's fields.
    SpreadMarginEntry EntryAt(std::size_t row) const;

    /// Puts the record of the entered texts into the working copy, in place
    /// of the one with the same legs (in either order) or after the others;
    /// the row it is on. Nothing is changed when a text is not usable, and
    /// `error` says which and why.
    std::optional<std::size_t> Enter(const SpreadMarginEntry& entry, std::string& error);
    /// Removes the record at a row (and any other with its legs).
    void Remove(std::size_t row);
    /// The factory list in place of the working copy.
    void RestoreDefaults();
    /// OK: the database's list becomes the working copy and is written to
    /// its folder; false with the reason when the file could not be written.
    bool Confirm(std::string& error);

private:
    std::string CodeOf(int symbolId) const;

    orva::marketdata::VSymbolDatabase& database_;
    orva::marketdata::SpreadMarginList working_;
};

}  // namespace orva::app
