/*
 * Edits a working copy of the database's spread margins, apart from any window. The constructor
 * fills the copy, Rows and EntryAt turn its records into texts, and Enter, Remove and
 * RestoreDefaults change it. Confirm then puts the copy in place of the database's list and saves
 * that. Rows are positions in the working copy, so a row number kept from before a change may name
 * another record afterwards.
 */
#include "app/SpreadMarginsEdit.h"

#include <cmath>
#include <cstdio>

#include "marketdata/SpreadMargin.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Utf8.h"
#include "trading/OrderDialogRules.h"
#include "trading/OrderPriceRules.h"

namespace orva::app {

namespace {

// Formats with two decimals, 1250.5 as "1250.50". snprintf keeps the text within the buffer and
// cuts off what is beyond 31 characters.
std::string Money(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // A blank text has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Copies record by record, so that later edits leave the database's list as it is until Confirm.
SpreadMarginsEdit::SpreadMarginsEdit(orva::marketdata::VSymbolDatabase& database) : database_(database) {
    orva::marketdata::SpreadMarginList& list = database_.GetSpreadMargins();
    for (auto it = list.Begin(); it != list.End(); ++it) working_.AddOrReplace(*it);
}

// A record may name a symbol that the database does not have. It is still listed, as "?42" for id
// 42, but Enter refuses that text unless some symbol has it as its code.
std::string SpreadMarginsEdit::CodeOf(int symbolId) const {
    if (const orva::marketdata::VSymbol* symbol = database_.FindSymbol(symbolId)) return symbol->GetCode();
    return "?" + std::to_string(symbolId);
}

std::vector<SpreadMarginRow> SpreadMarginsEdit::Rows() const {
    std::vector<SpreadMarginRow> rows;
    for (auto it = working_.Begin(); it != working_.End(); ++it)
        rows.push_back({CodeOf(it->GetLegSymbolId(1)), it->GetLegQuantity(1), CodeOf(it->GetLegSymbolId(2)),
                        it->GetLegQuantity(2), Money(it->GetInitialMargin()), Money(it->GetMaintenanceMargin())});
    return rows;
}

std::vector<std::string> SpreadMarginsEdit::SymbolCodes() const {
    std::vector<std::string> codes;
    const auto [first, last] = database_.GetIdRange();
    for (auto it = first; it != last; ++it)
        if (it->second) codes.push_back(it->second->GetCode());
    return codes;
}

// Gives the same texts as Rows, but with the counts as strings for the fields. When there is no
// record at the row, the entry is empty.
SpreadMarginEntry SpreadMarginsEdit::EntryAt(std::size_t row) const {
    const orva::marketdata::SpreadMargin* record = working_.GetAt(row);
    if (record == nullptr) return {};
    return {CodeOf(record->GetLegSymbolId(1)), std::to_string(record->GetLegQuantity(1)),
            CodeOf(record->GetLegSymbolId(2)), std::to_string(record->GetLegQuantity(2)),
            Money(record->GetInitialMargin()), Money(record->GetMaintenanceMargin())};
}

// Checks the fields in the order of the window and stops at the first bad one, with its message in
// error. The working list changes only after all six have passed, so a refused entry leaves it as
// it was.
std::optional<std::size_t> SpreadMarginsEdit::Enter(const SpreadMarginEntry& entry, std::string& error) {
    // Returns the id of the first symbol whose code equals the trimmed text exactly, or 0 with the
    // message set.
    auto symbolOf = [this, &error](const std::string& text, const char* leg) -> int {
        const std::string code = Trimmed(text);
        const auto [first, last] = database_.GetIdRange();
        for (auto it = first; it != last; ++it)
            if (it->second && it->second->GetCode() == code) return it->first;
        error = std::string(leg) + ": \"" + code + "\" is not the code of a symbol in the symbol database.";
        return 0;
    };
    // 0 can stand for failure because the smallest count allowed is 1.
    auto countOf = [&error](const std::string& text, const char* leg) -> int {
        const std::int32_t count = orva::trading::ParseQuantityText(platform::Utf8ToWide(text));
        if (count < 1 || count > kMaxSpreadLegCount) {
            error = std::string(leg) + ": the count of contracts must be a whole number from 1 to " +
                    std::to_string(kMaxSpreadLegCount) + ".";
            return 0;
        }
        return count;
    };
    // Returns an optional, since 0 is a valid margin and cannot stand for failure.
    auto marginOf = [&error](const std::string& text, const char* which) -> std::optional<float> {
        const std::optional<double> value = orva::trading::ParseMoneyText(platform::Utf8ToWide(text));
        // isfinite is needed for NaN, which compares false with both limits and would otherwise
        // pass.
        if (!value || !std::isfinite(*value) || *value < 0.0 || *value > kMaxSpreadMargin) {
            error = std::string("The ") + which + " margin must be an amount of dollars from 0 to " +
                    Money(static_cast<float>(kMaxSpreadMargin)) + ".";
            return std::nullopt;
        }
        return static_cast<float>(*value);
    };
    error.clear();
    orva::marketdata::SpreadLegs legs;
    if ((legs.symbolId1 = symbolOf(entry.leg1, "Leg 1")) == 0) return std::nullopt;
    if ((legs.count1 = countOf(entry.count1, "Leg 1")) == 0) return std::nullopt;
    if ((legs.symbolId2 = symbolOf(entry.leg2, "Leg 2")) == 0) return std::nullopt;
    if ((legs.count2 = countOf(entry.count2, "Leg 2")) == 0) return std::nullopt;
    const std::optional<float> initial = marginOf(entry.initial, "initial");
    if (!initial) return std::nullopt;
    const std::optional<float> maintenance = marginOf(entry.maintenance, "maintenance");
    if (!maintenance) return std::nullopt;
    const orva::marketdata::SpreadMargin record(legs, *initial, *maintenance);
    working_.AddOrReplace(record);
    // Looked up after the insertion, so that the caller gets the row where the record now stands,
    // be it new or replaced.
    return working_.IndexOf(working_.Find(record));
}

void SpreadMarginsEdit::Remove(std::size_t row) { working_.RemoveAt(row); }

void SpreadMarginsEdit::RestoreDefaults() {
    // Cleared first, so that the user's own records do not stay among the defaults.
    working_.Clear();
    working_.BuildDefaults();
}

bool SpreadMarginsEdit::Confirm(std::string& error) {
    orva::marketdata::SpreadMarginList& list = database_.GetSpreadMargins();
    // Emptied before the copy, or records removed in the window would remain in the database's
    // list.
    list.Clear();
    for (auto it = working_.Begin(); it != working_.End(); ++it) list.AddOrReplace(*it);
    // Saves below the database's root folder; the result decides whether the window may close.
    if (list.Save(database_.GetRootPath())) return true;
    error = "The spread margins could not be written to " +
            (std::filesystem::path(database_.GetRootPath()) / "spreads.dat").string() + ".";
    return false;
}

}  // namespace orva::app
