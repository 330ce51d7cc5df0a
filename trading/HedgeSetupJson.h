#pragma once
// The hedge setup page's document: the JSON text the program gives the page
// for a blank or an existing hedge position, the commodity and contract-month
// catalogues it carries, and the reader that stores the page's document as a
// hedge record of the account. The page is outside input: its text is
// bounded, parsed without exceptions and checked member by member (types,
// ranges, sizes) before anything reaches the account.
#include <optional>
#include <string>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VDate.h"
#include "trading/HedgeInfo.h"

namespace orva::trading {

class OrvaAccount;

/// The symbol id of the commodity whose positions are kept in metric tonnes.
inline constexpr std::int32_t kTonneSymbolId = 271877;
/// Bushels per metric tonne.
inline constexpr double kBushelsPerTonne = 44.092;
/// The longest page document accepted, and its deepest nesting.
inline constexpr std::size_t kHedgeJsonMaxBytes = 64 * 1024;
inline constexpr int kHedgeJsonMaxDepth = 16;
/// The longest description kept (characters).
inline constexpr std::size_t kHedgeDescriptionMaxChars = 255;

struct CommodityUnits {
    std::string name;
    std::string unitName;
    std::string unitAbbreviation;
};

/// Every active symbol of the database with its unit texts (the hedging
/// commodities' own units where the name says which), sorted by name.
std::vector<CommodityUnits> UnitsOfCommodity();
/// The first contract year to list: 0 (all) unless the history is limited
/// ("LIMIT_HISTORY"), then `currentYear` - "LIMITED_HISTORY" + 1.
int EarliestContractYear(int currentYear);
/// The contract-month texts of a symbol code in date order ("2014H - Mar."),
/// and the default month from the month after `today`'s on (one more for
/// energies) written to `defaultText` when one is listed. Any failure: empty.
std::vector<std::string> ListContractMonths(const std::string& symbolCode, std::string& defaultText,
                                            const orva::marketdata::VDate& today);
/// Today's date from the system clock in UTC.
orva::marketdata::VDate TodayUtc();

/// An amount in dollars in the contract's price notation, its leading number
/// written "%.2f" (the amount itself with two decimals when the notation
/// does not start with a number). An amount of a symbol quoted in cents
/// (hedging on, grains) is written in dollars with its cents.
std::string FormatHedgePrice(double dollars, const orva::marketdata::ContractKey& contract);

/// The document of a blank new position.
std::string BuildPositionJson();
/// The document of an existing or default position (null: the symbol is not in the database).
std::optional<std::string> BuildDocumentJson(const HedgeInfo& record);
/// The copy the page shows: a tonne commodity's quantity in bushels and breakeven per bushel.
HedgeInfo PageCopyOf(const HedgeInfo& record);
/// The page's document with "Contracts" and "Contract" of the commodity it names.
std::string ChangeCommodityJson(const std::string& pageJson);

/// A message the page posts: the handler it calls ("OnLoadDocument",
/// "OnChangeCommodity", "OnSave") and the page's document it carries (empty
/// when it carries none).
struct HedgePageMessage {
    std::string call;
    std::string document;
};
/// The message of a text the page posted; nothing for a text that is too
/// long, too deeply nested, not a JSON object or without a "call" text.
std::optional<HedgePageMessage> ReadHedgePageMessage(const std::string& text);

/// What the reader made of the page's document.
struct HedgeSaveResult {
    HedgeInfo* record = nullptr;  ///< the stored record (owned by the account); null when refused
    std::wstring message;         ///< why it was refused (shown to the user); empty when stored
};
/// Validates the page's document and stores it in the account: the record
/// of the same contract and description is overwritten, else a new one is
/// added. Refused documents change nothing.
HedgeSaveResult ParsePositionJson(OrvaAccount& account, const std::string& pageJson);

}  // namespace orva::trading
