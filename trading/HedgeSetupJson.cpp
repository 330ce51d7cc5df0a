/*
 * Carries a hedge position between the account's records and the JSON document of the setup page.
 * BuildPositionJson and BuildDocumentJson make the document for a new and a stored position,
 * ChangeCommodityJson refills its month list, and ParsePositionJson checks an edited document and
 * stores it in the account. ReadHedgePageMessage opens the envelope in which the page sends a
 * document. Numbers travel as texts, and a month text starts with the contract code that saving
 * cuts out again. Prices held in cents are shown in dollars, so the scaling in FormatHedgePrice
 * and in ParsePositionJson has to change together.
 */
#include "trading/HedgeSetupJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {

namespace {

using Json = nlohmann::json;
using orva::marketdata::ContractKey;
using orva::marketdata::VDate;

bool HedgeContains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Units that replace the symbol's own on the page. Names are matched as case-sensitive parts, so
// "Soybean Meal" passes the first rule, which asks for "Soybeans" with its final s, and reaches
// its own.
struct HedgeUnitRule {
    std::array<const char*, 4> names;  ///< any of them in the name (null: unused)
    const char* unitName;
    const char* unitAbbreviation;
};
/// The first rule whose name part is in the commodity's name gives its units.
constexpr std::array<HedgeUnitRule, 8> kHedgeUnitRules = {{
    {{"Wheat", "Soybeans", "Corn", "Oats"}, "Bushels", "bu"},
    {{"Canola", nullptr, nullptr, nullptr}, "Bushels", "bu"},
    {{"Rice", nullptr, nullptr, nullptr}, "Weight", "cwt"},
    {{"Soybean Meal", nullptr, nullptr, nullptr}, "Tons", "T"},
    {{"Soybean Oil", nullptr, nullptr, nullptr}, "Pounds", "lbs"},
    {{"Cattle", nullptr, nullptr, nullptr}, "Live Weight", "cwt"},
    {{"Hogs", nullptr, nullptr, nullptr}, "Carcass Weight", "cwt"},
    {{"Cotton", nullptr, nullptr, nullptr}, "Pounds", "lbs"},
}};

// ListContractMonths builds a full month text from these and looks it up as a key, so they must
// match the contract descriptions to the letter, including the period after "May".
constexpr std::array<const char*, 12> kHedgeMonthAbbreviations = {"Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.",
                                                                  "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
// The futures month codes from January to December, indexed by month minus one: March is index 2,
// H.
constexpr const char* kHedgeMonthLetters = "FGHJKMNQUVXZ";

marketdata::VSymbolDatabase& HedgeDatabase() { return marketdata::TheSymbolDatabase(); }

/// The symbol of a full name; null when the database holds none.
marketdata::VSymbol* HedgeSymbolNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    return HedgeDatabase().SymbolWithName(name);  // null for a name the database does not hold
}

bool HedgeDatabaseEmpty() {
    const auto [begin, end] = HedgeDatabase().GetIdRange();
    return begin == end;
}

/// The leading integer of a text as the page's numbers are read: white space
/// skipped, an optional sign, then digits up to the first other character.
std::optional<std::wstring> HedgeReadInt(const std::string& text, std::int32_t& out) {
    // std::from_chars accepts neither leading white space nor a plus sign, so both are passed over
    // by hand here. The function answers an error text, or nullopt when out has been set.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // No digits at all is an error, but text after the digits is ignored: "12 bu" reads as 12.
    if (error == std::errc::invalid_argument || end == text.data() + i) return L"invalid stoi argument";
    if (error == std::errc::result_out_of_range) return L"stoi argument out of range";
    if (negative) value = -value;
    // The wider type lets 3000000000 be read and then refused here, instead of being cut down to
    // 32 bits.
    if (value < INT_MIN || value > INT_MAX) return L"stoi argument out of range";
    out = static_cast<std::int32_t>(value);
    return std::nullopt;
}

// Works like HedgeReadInt, with nullopt for success and out left alone on failure. A minus sign is
// left to std::from_chars, which accepts it; a plus sign it would refuse.
std::optional<std::wstring> HedgeReadDouble(const std::string& text, double& out) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (error == std::errc::invalid_argument || end == text.data() + i) return L"invalid stod argument";
    // std::from_chars also reads "inf" and "nan" as numbers, so the result must be tested for
    // being finite as well.
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) return L"stod argument out of range";
    out = value;
    return std::nullopt;
}

/// Nesting deeper than the document needs is refused before parsing.
bool HedgeNestingWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that an escaped quote does not end the string and
            // brackets after it are not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[" passes and the third open bracket is refused.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    // Brackets that do not pair up are not judged here; the parser refuses them.
    return true;
}

std::optional<Json> HedgeParse(const std::string& text) {
    // Both limits are tested before the parser runs, so its work and recursion stay bounded by
    // them.
    if (text.size() > kHedgeJsonMaxBytes || !HedgeNestingWithin(text, kHedgeJsonMaxDepth)) return std::nullopt;
    // With exceptions turned off, a syntax error comes back as a discarded value. The callers look
    // members up by name, hence the demand for an object.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

/// The commodity catalogue as the document's three arrays.
void HedgePutCatalogue(Json& doc) {
    // The three arrays run in parallel: the same index gives a commodity's name, its unit and the
    // short form of that unit.
    Json names = Json::array(), units = Json::array(), shortUnits = Json::array();
    for (const CommodityUnits& c : UnitsOfCommodity()) {
        names.push_back(c.name);
        units.push_back(c.unitName);
        shortUnits.push_back(c.unitAbbreviation);
    }
    doc["Commodities"] = std::move(names);
    doc["UnitNames"] = std::move(units);
    doc["UnitNamesShort"] = std::move(shortUnits);
}

std::string HedgeDump(const Json& doc) {
    // Texts that are not valid UTF-8 are written with replacement characters.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string HedgeFixed2(double value) { return platform::FixedText(value, 2); }

}  // namespace

std::vector<CommodityUnits> UnitsOfCommodity() {
    std::vector<CommodityUnits> list;
    if (HedgeDatabaseEmpty()) return list;
    marketdata::VSymbolDatabase& db = HedgeDatabase();
    const std::set<std::int32_t>& active = db.GetActiveSet();
    const auto [begin, end] = db.GetIdRange();
    for (auto it = begin; it != end; ++it) {
        marketdata::VSymbol* symbol = db.GetSymbol(it->first);
        // Symbols outside the active set are left out of the catalogue.
        if (!symbol || !active.count(it->first)) continue;
        // The symbol's own units stand unless one of the rules below replaces them.
        CommodityUnits entry{symbol->GetName(), symbol->GetUnits(), symbol->GetUnitAbbrev()};
        for (const HedgeUnitRule& rule : kHedgeUnitRules) {
            const bool matches = std::any_of(rule.names.begin(), rule.names.end(), [&](const char* part) {
                return part != nullptr && HedgeContains(entry.name, part);
            });
            if (matches) {
                entry.unitName = rule.unitName;
                entry.unitAbbreviation = rule.unitAbbreviation;
                break;
            }
        }
        list.push_back(std::move(entry));
    }
    // The list was gathered in id order; the page gets it by name.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return list;
}

// Answers the first contract year to list, with 0 meaning no limit. The current year counts as one
// of the years kept: 5 years in 2024 gives 2024 - 5 + 1 = 2020.
int EarliestContractYear(int currentYear) {
    std::uint8_t limit = 0;
    settings::GetProgVal(settings::setting::LIMIT_HISTORY, &limit, sizeof limit);
    if (limit == 0) return 0;
    std::int32_t years = 5;
    settings::GetProgVal(settings::setting::LIMITED_HISTORY, &years, sizeof years);
    if (years == 0) return 0;
    return currentYear - years + 1;
}

VDate TodayUtc() {
    // The system clock counts in UTC, so around midnight this date can differ from the user's
    // local one.
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd{days};
    return VDate::FromYmd(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())));
}

// Lists the month texts of a futures symbol in text order and picks the nearest coming month as
// the default. defaultText is written only when such a month is found, so the caller has to pass
// it in with the value it wants otherwise.
std::vector<std::string> ListContractMonths(const std::string& code, std::string& defaultText, const VDate& today) {
    if (code == "Choose Commodity" || HedgeDatabaseEmpty()) return {};
    // Keyed by the text, which sorts the months and folds equal texts into one entry.
    std::map<std::string, std::string> months;  // text -> contract name, in text order
    int latestYear = -1;
    std::string sector;
    try {
        // The cast gives null for a symbol that is not a futures symbol, and the list is then
        // empty.
        auto* symbol = dynamic_cast<marketdata::VSymbolFutures*>(HedgeDatabase().SymbolWithCode(code));
        if (!symbol) return {};
        sector = symbol->GetGroup();
        int currentYear = 0, m = 0, d = 0;
        today.GetYmd(currentYear, m, d);
        const int firstYear = EarliestContractYear(currentYear);
        for (auto it = symbol->ContractsBegin(); it != symbol->ContractsEnd(); ++it) {
            if (!it->second) continue;
            const std::string text = it->second->GetDescription(0);
            int year = 0;
            // Descriptions start with a four-digit year. A text without one leaves year at 0,
            // which is dropped when a first year is set and kept when there is no limit.
            std::from_chars(text.data(), text.data() + std::min<std::size_t>(4, text.size()), year);
            if (year < firstYear) continue;
            months.emplace(text, it->second->GetName());
            latestYear = std::max(latestYear, year);
        }
    } catch (const std::exception& e) {
        platform::LogOnceLine() << "Hedge setup: the marketing months of " << code << " could not be listed: "
                                << e.what();
        return {};
    }
    std::vector<std::string> list;
    for (const auto& [text, name] : months) list.push_back(text);
    if (list.empty()) return list;
    int y = 0, m = 0, d = 0;
    today.GetYmd(y, m, d);
    // From the first day of next month (energies: the month after).
    int month = m + (sector == "ENERGIES" ? 2 : 1);
    // Carries the month over the year's end: in December the next month is 13, which becomes
    // January of the following year.
    int year = y;
    while (month > 12) {
        month -= 12;
        ++year;
    }
    // Steps month by month until a listed text is met. On 15 November 2024 a commodity outside
    // energies starts at "2024Z - Dec."; if that is not listed, "2025F - Jan." is tried next, and
    // so on.
    for (;;) {
        const std::string target = std::to_string(year) + kHedgeMonthLetters[month - 1] + " - " +
                                   kHedgeMonthAbbreviations[std::size_t(month - 1)];
        if (months.count(target)) {
            defaultText = target;
            break;
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
        // Ends the search once it has passed the last listed year; without this it would run
        // forever when no later month exists.
        if (year > latestYear) break;
    }
    return list;
}

// Gives a stored price as the plain two-decimal text the page edits. For a grain symbol a stored
// 450 becomes "4.50"; other prices pass through the symbol's own format and are read back as a
// number.
std::string FormatHedgePrice(double dollars, const ContractKey& contract) {
    std::string text;
    marketdata::VSymbol* symbol = HedgeDatabase().FindSymbol(contract.GetSymbolId());
    // A quotation in cents is shown in dollars with its cents: the symbol's
    // fractional notation of the dollar figure would keep only the whole
    // dollars, and a position saved again from the page would lose the rest.
    if (auto* futures = dynamic_cast<marketdata::VSymbolFutures*>(symbol); futures && futures->IsGrain())
        return HedgeFixed2(dollars / 100);
    if (symbol != nullptr)
        text = symbol->FormatPrice(dollars);
    else
        LogLookupFailure(contract, "the hedge price is shown unformatted", "Symbol for id not found");
    // The formatted text may be padded with spaces, which std::from_chars would not skip.
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + text.size(), value, std::chars_format::general);
    // When the text does not start with a finite number, or there was no symbol to format it, the
    // unformatted figure is used.
    if (error != std::errc() || end == text.data() + start || !std::isfinite(value)) value = dollars;
    return HedgeFixed2(value);
}

// The document for a new position: the catalogue is filled, but no commodity is chosen yet and the
// month list is therefore empty.
std::string BuildPositionJson() {
    Json doc = Json::object();
    std::int32_t side = 0;
    settings::GetProgVal(settings::setting::HEDGING_SIDE, &side, sizeof side);
    doc["Description"] = "";
    // Only the setting value 1 starts the position as short; any other value gives long.
    doc["IsLong"] = side != 1;
    HedgePutCatalogue(doc);
    doc["Commodity"] = "";
    doc["Contracts"] = Json::array();
    doc["Contract"] = "";
    // Numbers are given as texts because ParsePositionJson refuses these members in any other
    // type.
    doc["TotalQty"] = "0";
    doc["YieldPerAcre"] = "0";
    doc["Acres"] = "0";
    doc["Breakeven"] = "0.00";
    doc["Basis"] = "0.00";
    doc["Multiplier"] = "1.0";
    return HedgeDump(doc);
}

// Answers nullopt when the database does not hold the record's symbol, since neither the commodity
// name nor its months could then be given.
std::optional<std::string> BuildDocumentJson(const HedgeInfo& r) {
    marketdata::VSymbol* symbol = HedgeDatabase().GetSymbol(r.contract.GetSymbolId());
    if (!symbol) return std::nullopt;
    Json doc = Json::object();
    doc["Description"] = platform::WideToUtf8(r.description);
    doc["IsLong"] = r.isLong;
    HedgePutCatalogue(doc);
    doc["Commodity"] = symbol->GetName();
    std::string unusedDefault;
    const std::vector<std::string> months = ListContractMonths(symbol->GetCode(), unusedDefault, TodayUtc());
    doc["Contracts"] = months;
    // Stays empty when the record's month is not in the list, for instance because the history
    // limit dropped its year. The page then shows no chosen month.
    std::string chosen;
    for (const std::string& text : months)
        if (text.find(r.contract.GetContractCode()) != std::string::npos) chosen = text;
    doc["Contract"] = chosen;
    doc["TotalQty"] = std::to_string(r.quantity);
    const std::string& sector = symbol->GetGroup();
    // The same three groups keep their yield and acres in ParsePositionJson; a group added here
    // has to be added there too.
    if (sector == "GRAINS" || sector == "MEATS" || HedgeContains(symbol->GetName(), "Cotton")) {
        doc["YieldPerAcre"] = std::to_string(r.yieldPerAcre);
        // Acres that were not stored are worked out from the other two: a quantity of 10000 at a
        // yield of 200 gives 50. The division is whole, so a remainder is dropped.
        if (r.yieldPerAcre != 0 && r.acres == 0) doc["Acres"] = std::to_string(r.quantity / r.yieldPerAcre);
        else if (r.acres != 0) doc["Acres"] = std::to_string(r.acres);
        else doc["Acres"] = "";
    } else {
        // Blank rather than "0" for commodities without acreage; ParsePositionJson reads a blank
        // here as 0.
        doc["YieldPerAcre"] = "";
        doc["Acres"] = "";
    }
    // Zero is written directly and does not pass through the symbol's price format.
    doc["Breakeven"] = r.breakeven.Cents() == 0 ? std::string("0.00")
                                                : FormatHedgePrice(r.breakeven.ToFraction(), r.contract);
    doc["Basis"] = r.basis.Cents() == 0 ? std::string("0.00") : FormatHedgePrice(r.basis.ToFraction(), r.contract);
    doc["Multiplier"] = platform::FixedText(r.multiplier, 6);
    return HedgeDump(doc);
}

// Converts a position held in tonnes to bushels for display and leaves the record itself
// untouched. The quantity is multiplied and the price per unit divided by the same factor, so the
// total value stays the same apart from rounding. Other symbols are copied unchanged.
HedgeInfo PageCopyOf(const HedgeInfo& record) {
    HedgeInfo copy = record;
    if (record.contract.GetSymbolId() == kTonneSymbolId) {
        // The fraction of a bushel is cut off, not rounded.
        copy.quantity = static_cast<std::int32_t>(std::trunc(double(record.quantity) * kBushelsPerTonne));
        copy.breakeven = record.breakeven * (1.0 / kBushelsPerTonne);  // to the nearest cent
    }
    return copy;
}

std::optional<HedgePageMessage> ReadHedgePageMessage(const std::string& text) {
    // The message carries one page document as a text, and its own two members.
    if (text.size() > 2 * kHedgeJsonMaxBytes || !HedgeNestingWithin(text, kHedgeJsonMaxDepth)) return std::nullopt;
    // The page document is a string inside this message, so its brackets were not counted above;
    // HedgeParse checks its depth when the document itself is read.
    const Json message = Json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) return std::nullopt;
    const auto call = message.find("call");
    if (call == message.end() || !call->is_string()) return std::nullopt;
    HedgePageMessage read;
    read.call = call->get<std::string>();
    const auto doc = message.find("doc");
    // A missing document leaves the text empty and is no error here. ChangeCommodityJson then
    // starts from an empty object, while ParsePositionJson refuses it.
    if (doc != message.end() && doc->is_string()) read.document = doc->get<std::string>();
    return read;
}

std::string ChangeCommodityJson(const std::string& pageJson) {
    std::optional<Json> doc = HedgeParse(pageJson);
    // An unreadable document is replaced by an empty object, so the page still gets an answer with
    // both month members.
    if (!doc) doc = Json::object();
    std::string defaultText;
    std::vector<std::string> months;
    // The other members go back as the page sent them. With an unknown commodity the month list
    // and the chosen month both come out empty, which clears the earlier commodity's months.
    const auto commodity = doc->find("Commodity");
    if (commodity != doc->end() && commodity->is_string()) {
        const std::string name = commodity->get<std::string>();
        marketdata::VSymbol* symbol = HedgeDatabaseEmpty() ? nullptr : HedgeSymbolNamed(name);
        if (symbol) months = ListContractMonths(symbol->GetCode(), defaultText, TodayUtc());
    }
    (*doc)["Contracts"] = months;
    (*doc)["Contract"] = defaultText;
    return HedgeDump(*doc);
}

// Checks the whole document first and touches the account last, so a refused document leaves the
// account as it was. The result holds either a message or a record.
HedgeSaveResult ParsePositionJson(OrvaAccount& account, const std::string& pageJson) {
    HedgeSaveResult result;
    const std::optional<Json> doc = HedgeParse(pageJson);
    if (!doc) {
        result.message = L"The hedge position could not be read: the page sent no valid document.";
        return result;
    }
    static constexpr std::array<const char*, 9> kTextMembers = {"Description", "Commodity", "Contract",
                                                                "TotalQty",    "YieldPerAcre", "Acres",
                                                                "Breakeven",   "Basis",     "Multiplier"};
    std::map<std::string, std::string> texts;
    for (const char* name : kTextMembers) {
        const auto it = doc->find(name);
        if (it == doc->end() || !it->is_string()) {
            result.message = L"The hedge position could not be read: \"" + platform::Utf8ToWide(name) +
                             L"\" is missing or not a text.";
            return result;
        }
        texts[name] = it->get<std::string>();
        // Counted in bytes, before any conversion; the description has its own limit in characters
        // below.
        if (texts[name].size() > 1024) {
            result.message = L"The hedge position could not be read: \"" + platform::Utf8ToWide(name) +
                             L"\" is too long.";
            return result;
        }
    }
    const auto isLong = doc->find("IsLong");
    if (isLong == doc->end() || !isLong->is_boolean()) {
        result.message = L"The hedge position could not be read: \"IsLong\" is missing or not true or false.";
        return result;
    }

    std::int32_t quantity = 0, yield = 0, acres = 0;
    double breakeven = 0, basis = 0, multiplier = 0;
    // The page shows no yield or acres where the position has none (and for
    // commodities not grown on acres): a blank field there is none.
    for (auto [name, out] : {std::pair{"TotalQty", &quantity}, {"YieldPerAcre", &yield}, {"Acres", &acres}})
        if (std::string_view(name) != "TotalQty" && texts[name].find_first_not_of(" \t") == std::string::npos)
            *out = 0;
        else if (auto failure = HedgeReadInt(texts[name], *out)) {
            result.message = *failure;
            return result;
        }
    for (auto [name, out] : {std::pair{"Breakeven", &breakeven}, {"Basis", &basis}, {"Multiplier", &multiplier}})
        if (auto failure = HedgeReadDouble(texts[name], *out)) {
            result.message = *failure;
            return result;
        }
    // Values a position cannot have are refused before the account sees them.
    if (quantity < 0 || yield < 0 || acres < 0) {
        result.message = L"Quantities, acres and yields of a hedge position cannot be negative.";
        return result;
    }
    // Applies to the figures as typed, before grain and cotton prices are multiplied by 100.
    constexpr double kHedgeMaxPrice = 1e9;
    if (std::fabs(breakeven) > kHedgeMaxPrice || std::fabs(basis) > kHedgeMaxPrice || multiplier < 0 ||
        multiplier > 1000) {
        result.message = L"The breakeven, basis or multiplier of the hedge position is out of range.";
        return result;
    }
    const std::wstring typed = platform::Utf8ToWide(texts["Description"]);
    if (typed.size() > kHedgeDescriptionMaxChars) {
        result.message = L"The description of a hedge position can have at most 255 characters.";
        return result;
    }

    // The commodity and its contract month.
    const std::string code = texts["Contract"].substr(0, 5);
    // An unknown name, an empty database and a symbol without futures contracts all end in the
    // same message below.
    marketdata::VSymbol* symbol = HedgeDatabaseEmpty() ? nullptr : HedgeSymbolNamed(texts["Commodity"]);
    auto* futures = dynamic_cast<marketdata::VSymbolFutures*>(symbol);
    bool contractFound = false;
    if (futures) {
        contractFound = futures->HasContract(code);  // the page is told below when not
    }
    if (!symbol || !contractFound) {
        result.message = L"The hedge position names a commodity or marketing month this program does not hold.";
        return result;
    }
    const ContractKey key(symbol->GetId(), code);
    std::wstring displayName = platform::Utf8ToWide(symbol->GetName());
    // The name is cut at its first '#', because the numbering below takes the first '#' of a
    // description as the start of the number.
    if (const std::size_t hash = displayName.find(L'#'); hash != std::wstring::npos) displayName.resize(hash);
    const std::string& sector = symbol->GetGroup();
    const bool cotton = displayName.find(L"Cotton") != std::wstring::npos;

    std::wstring description = typed;
    if (description.empty()) {
        // The next number after those of the contract's numbered positions.
        bool numbered = false;
        // Positions of the same contract named "Corn #2" and "Corn #5" give 5 here, so the new one
        // becomes "Corn #6". Descriptions the user typed count too when they contain a '#'.
        long long highest = 0;
        for (const auto& [contract, info] : account.HedgeRecords()) {
            if (contract != key) continue;
            const std::size_t hash = info->description.find(L'#');
            if (hash == std::wstring::npos) continue;
            std::wstring after = info->description.substr(hash + 1);
            const std::size_t first = after.find_first_not_of(L" \t\r\n");
            after = first == std::wstring::npos ? L"" : after.substr(first);
            numbered = true;
            long long n = 0;
            // Stopping once n reaches INT_MAX keeps a long run of digits from overflowing.
            for (std::size_t i = 0; i < after.size() && after[i] >= L'0' && after[i] <= L'9' && n < INT_MAX; ++i)
                n = n * 10 + (after[i] - L'0');
            highest = std::max(highest, n);
        }
        // The first numbered position of a contract gets #1.
        description = displayName + L" #" + std::to_wstring(numbered ? highest + 1 : 1);
    }

    // The contract and description together pick the record, so saving under a description already
    // in use for this contract overwrites that position.
    HedgeInfo& r = account.GetOrCreateHedgeInfo(key, description);
    r.quantity = quantity;
    r.breakeven = Money::FromDollars(breakeven);
    r.basis = Money::FromDollars(basis);
    r.isLong = isLong->get<bool>();
    r.yieldPerAcre = yield;
    r.acres = acres;
    r.multiplier = multiplier;
    // Undoes the display scaling: "4.50" typed for a grain is stored as 450. The tonne symbol is
    // left out and keeps the figure as typed.
    if ((sector == "GRAINS" || cotton) && symbol->GetId() != kTonneSymbolId) {
        // Grains and cotton are quoted in cents.
        r.breakeven = Money::FromDollars(breakeven * 100);
        r.basis = Money::FromDollars(basis * 100);
    }
    // Whatever the page sent for yield and acres is dropped for commodities outside these groups,
    // matching the blank fields BuildDocumentJson gives them.
    if (sector != "GRAINS" && sector != "MEATS" && !cotton) {
        r.yieldPerAcre = 0;
        r.acres = 0;
    }
    // Points at the account's own record, not a copy, so it must not be used after the account or
    // that record is gone.
    result.record = &r;
    return result;
}

}  // namespace orva::trading
