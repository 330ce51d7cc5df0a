/*
 * Connects the book document to real OrvaChart objects. The factory builds a chart from block text
 * or loads it for a contract key, then wraps it in an OrvaBookChart, which owns it and turns it
 * back into block text on saving. ChartObjectOf leads from the document's interface back to the
 * real chart and gives null for other implementations. BeginBook and EndBook bracket the reading
 * of one book, whose blocks share a single set of defaults. When a chart fails, the factory looks
 * up its symbol ids to say which are unavailable or discontinued.
 */
#include "document/OrvaBookChart.h"

#include <charconv>
#include <exception>
#include <string_view>

#include "document/ChartBlockValues.h"
#include "document/KeptTextTool.h"
#include "marketdata/DiscontinuedSymbols.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "settings/TaggedText.h"

namespace orva::document {

namespace {

/// The tokens of a text split at single spaces (empty tokens kept, as a
/// second space in a row makes one).
std::vector<std::string_view> SplitAtSpaces(std::string_view text) {
    // The tokens are views into the given text, which must outlive them. "5  7" gives "5", "" and
    // "7", so positions count spaces, and an empty text still gives one empty token.
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = text.find(' ', start);
        tokens.push_back(text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) return tokens;
        start = space + 1;
    }
}

/// A decimal integer that fills the whole token; false otherwise.
bool ParseWholeInt(std::string_view token, int& value) {
    // "12x" fails because parsing stops ahead of the end, and a number too large for int fails
    // through the error code. The value may be written even on failure, as with "12x", so use it
    // only after true.
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    return ec == std::errc() && ptr == end && !token.empty();
}

}  // namespace

OrvaBookChart::OrvaBookChart(std::unique_ptr<orva::chart::OrvaChart> chart, ChartBlockLosses losses)
    : chart_(std::move(chart)), losses_(losses) {
    // The other methods use the chart without a null check, so a null one is replaced by an empty
    // chart here.
    if (!chart_) chart_ = std::make_unique<orva::chart::OrvaChart>();
}

void OrvaBookChart::TakeToolsOf(BookChart& duplicate) {
    orva::chart::OrvaChart* from = ChartObjectOf(&duplicate);
    // Taking tools from itself would grow the list while it is being walked and then clear it.
    if (from == nullptr || from == chart_.get()) return;
    for (auto& tool : from->tools) {
        // The owner has to change before the move empties this entry; a tool still pointing at the
        // duplicate would be left with a dangling owner once that chart is destroyed.
        tool->SetOwner(chart_.get());
        chart_->tools.push_back(std::move(tool));
    }
    // Removes the emptied entries that the moves left behind.
    from->tools.clear();
}

std::string OrvaBookChart::WriteBlock(int version) const {
    return WriteOrvaChartBlock(*chart_, version);
}

std::vector<OptionStrikeChoice> OrvaBookChart::GetOptionStrikes() const {
    std::vector<OptionStrikeChoice> choices;
    // A chart without an options month simply offers no strikes.
    if (!chart_->optionsMonth) return choices;
    const auto [begin, end] = chart_->optionsMonth->GetStrikes();
    for (auto it = begin; it != end; ++it) choices.push_back({it->first.strike, it->first.type});
    return choices;
}

void OrvaBookChart::SetOsvStrike(const OptionStrikeChoice& choice) {
    chart_->optionStrike = choice.strike;
    chart_->optionKind = choice.letter;
}

int OrvaBookChart::CompareTo(const BookChart& other) const {
    const orva::chart::OrvaChart* theirs = ChartObjectOf(&other);
    // A chart of another implementation compares as equal, since there is nothing to compare with.
    return theirs != nullptr ? chart_->CompareTo(theirs) : 0;
}

orva::chart::OrvaChart* ChartObjectOf(BookChart* chart) {
    // The cast gives null for a null pointer as well as for another class. The result is borrowed:
    // the book chart goes on owning it.
    auto* book = dynamic_cast<OrvaBookChart*>(chart);
    return book != nullptr ? &book->Chart() : nullptr;
}

const orva::chart::OrvaChart* ChartObjectOf(const BookChart* chart) {
    const auto* book = dynamic_cast<const OrvaBookChart*>(chart);
    return book != nullptr ? &book->Chart() : nullptr;
}

// An empty function counts as "none given" and is replaced by the books' own tool factory.
OrvaBookChartFactory::OrvaBookChartFactory(ChartToolFactory toolFactory)
    : toolFactory_(toolFactory ? std::move(toolFactory) : BookToolFactory()) {}

void OrvaBookChartFactory::BeginBook() {
    inBook_ = true;
    // Drops any earlier defaults, so that a new book picks up the user's current ones at its first
    // block.
    defaults_.reset();
}

void OrvaBookChartFactory::EndBook() {
    inBook_ = false;
    // Blocks read outside a book then pass null as defaults.
    defaults_.reset();
}

std::unique_ptr<BookChart> OrvaBookChartFactory::FromBlock(const std::string& blockText, int version) {
    // Within a book the user's defaults are read from the store once.
    if (inBook_ && !defaults_) defaults_ = std::make_unique<orva::chart::OrvaChart>();
    ChartBlockLosses losses;
    std::unique_ptr<orva::chart::OrvaChart> chart =
        BuildChartFromBlock(blockText, version, toolFactory_, &losses, defaults_.get());
    return std::make_unique<OrvaBookChart>(std::move(chart), losses);
}

std::unique_ptr<BookChart> OrvaBookChartFactory::ForContract(const orva::marketdata::ContractKey& key) {
    auto chart = std::make_unique<orva::chart::OrvaChart>();
    // A failed load gives null here, whereas FromBlock returns a wrapper in every case.
    if (!chart->LoadContractData(key)) return nullptr;
    return std::make_unique<OrvaBookChart>(std::move(chart));
}

std::vector<std::string> OrvaBookChartFactory::TakeUntoldDataDamage() {
    return orva::marketdata::TheSymbolDatabase().TakeUntoldDamage();
}

void OrvaBookChartFactory::DescribeFailedChart(const BookChart& chart, const std::string& blockText,
                                               std::set<std::string>& unavailable,
                                               std::set<std::string>& discontinued) {
    orva::marketdata::VSymbolDatabase& database = orva::marketdata::TheSymbolDatabase();
    const int chartSymbol = chart.GetContractKey().GetSymbolId();
    if (database.HasSymbol(chartSymbol)) {
        // Its name, and what is damaged in its files when anything is.
        unavailable.insert(database.DescribeUnavailableSymbol(chartSymbol));
        return;
    }
    // The symbol id is not in the database: name the ids of the block's contract line.
    int cursor = 0;
    const std::string contract = orva::settings::ExtractTagValue(blockText, "<CONTRACT>", cursor);
    // Without a contract line there is no id to name, so both sets stay as they are.
    if (contract == orva::settings::kTagError) return;
    // Searches from the top again, as the type may stand ahead of the contract in the block.
    cursor = 0;
    const std::string typeText = orva::settings::ExtractTagValue(blockText, "<TYPE>", cursor);
    int type = 0;
    if (typeText != orva::settings::kTagError) type = ReadInt(typeText);
    const std::vector<std::string_view> tokens = SplitAtSpaces(contract);
    // The first token is a symbol id, and in a spread the fifth is one too. For a spread "901 A B
    // C 902" both 901 and 902 are checked; for other types only 901 is.
    for (const std::size_t index : {std::size_t{0}, std::size_t{4}}) {
        if (index == 4 && type != orva::chart::chart_type::kSpread) break;
        int id = 0;
        if (index >= tokens.size() || !ParseWholeInt(tokens[index], id)) continue;
        // An id the database knows is not the cause, as when only one side of a spread is missing.
        if (database.HasSymbol(id)) continue;
        // Only a symbol its exchange discontinued is called discontinued; any
        // other id is unavailable, with the reason (a damaged symbol file).
        if (orva::marketdata::IsDiscontinuedSymbol(id))
            discontinued.insert(orva::marketdata::DiscontinuedSymbolName(id));
        else
            unavailable.insert(database.DescribeMissingSymbol(id));
    }
}

OrvaBookChartFactory& DefaultBookChartFactory() {
    // Built at the first call and shared by all callers, including its state between BeginBook and
    // EndBook.
    static OrvaBookChartFactory factory;
    return factory;
}

}  // namespace orva::document
