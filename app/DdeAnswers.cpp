/*
 * Answers text requests by topic and item: fixed tables serve the system items, and other items of
 * the database topic are contract codes resolved through a callback and cached as text.
 * LastCloseInDatabase has the signature of that callback and reads the process's symbol database.
 * DdeSocketPath is independent of both and only works out where the socket lives.
 */
#include "app/DdeAnswers.h"

#include <cstdlib>
#include <exception>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/NumberText.h"

namespace orva::app {

namespace {

struct Item {
    const char* name;
    const char* value;
};

constexpr Item kSystemItems[] = {
    {"Topics", "System\tVSIDB"},
    {"SysItems", "Topics\tSysItems\tTopicItemList\tFormats"},
    {"Formats", "CF_TEXT"},
    {"TopicItemList", "Topics\tSysItems\tTopicItemList\tFormats\tHelp\tStatus"},
    {"Help", "Not Implemented"},
    {"Status", "Ready"},
};
constexpr Item kVsidbItems[] = {
    {"TopicItemList", "TopicItemList\tFormats"},
    {"Formats", "CF_TEXT"},
};
constexpr std::size_t kMostItemChars = 254;

}  // namespace

DdeAnswers::DdeAnswers(LastClose lastClose) : lastClose_(std::move(lastClose)) {}

bool DdeAnswers::AcceptsTopic(std::string_view topic) { return topic == "System" || topic == "VSIDB"; }

std::vector<std::pair<std::string, std::string>> DdeAnswers::WildConnect(std::string_view service,
                                                                        std::string_view topic) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // An empty service or topic matches anything; a foreign service gives no pairs, and an unknown
    // topic matches neither name in the loop.
    if (!service.empty() && service != kService) return pairs;
    for (const char* t : {"System", "VSIDB"})
        if (topic.empty() || topic == t) pairs.emplace_back(kService, t);
    return pairs;
}

std::optional<std::string> DdeAnswers::Request(std::string_view topic, std::string_view item) {
    if (topic == "System") {
        for (const Item& i : kSystemItems)
            if (item == i.name) return std::string(i.value);
        return std::nullopt;
    }
    if (topic != "VSIDB") return std::nullopt;
    // The fixed names go first, so "Formats" is never looked up as a contract.
    for (const Item& i : kVsidbItems)
        if (item == i.name) return std::string(i.value);
    // The contract code is the text before the first comma; the value is kept
    // per contract, so the cache holds at most one entry per contract of the
    // database however many items a peer makes up.
    const std::string_view kept = item.substr(0, kMostItemChars);
    const std::string code(kept.substr(0, kept.find(',')));
    if (const auto it = cache_.find(code); it != cache_.end()) return it->second;
    const std::optional<float> close = lastClose_ ? lastClose_(code) : std::nullopt;
    // A failure is not cached, so the same code is looked up again at the next request and can
    // succeed once data exists.
    if (!close) return std::nullopt;
    // Six decimals, with a point whatever the user's locale.
    return cache_[code] = orva::platform::FixedText(static_cast<double>(*close), 6);
}

// Goes from root to symbol to contract to last record, and gives none at the first step that
// fails. The first three failures are logged with a reason; a symbol that is not a futures symbol,
// or a contract without records, gives none silently.
std::optional<float> LastCloseInDatabase(const std::string& code) {
    auto noClose = [&](const char* reason) -> std::optional<float> {
        orva::platform::LogOnceLine() << "Data exchange: no last close of " << code << ": " << reason;
        return std::nullopt;
    };
    const std::string root = orva::marketdata::SymbolRoot(code);
    if (root.empty()) return noClose("empty symbol");
    orva::marketdata::VSymbol* registered = orva::marketdata::TheSymbolDatabase().SymbolWithCode(root);
    if (registered == nullptr) return noClose("No such symbol");
    auto* symbol = dynamic_cast<orva::marketdata::VSymbolFutures*>(registered);
    if (symbol == nullptr) return std::nullopt;
    const std::string month = orva::marketdata::ContractSuffix(code);
    if (!symbol->HasContract(month)) return noClose(symbol->FuturesContracts().empty() ? "No contracts" : "Not found");
    const orva::marketdata::FuturesDataHandle data = symbol->FindContract(month);
    // Must precede back(), which is undefined on an empty list.
    if (!data || data->GetRecords().empty()) return std::nullopt;
    return data->GetRecords().back().GetClose();
}

std::filesystem::path DdeSocketPath() {
    std::filesystem::path base;
    // A value that is unset, empty or relative falls back to the state folder, so the socket's
    // place does not depend on the working directory.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
        base = runtime;
    else
        base = orva::platform::XdgStateHome();
    // Without this check the path would become the relative "quorvane".
    if (base.empty()) return {};
    const std::filesystem::path folder = base / "quorvane";
    if (!orva::platform::EnsurePrivateFolder(folder)) return {};
    return folder / "QVN5.socket";
}

}  // namespace orva::app
