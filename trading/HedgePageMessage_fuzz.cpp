// Fuzz target for the messages the hedge setup page posts from the web view:
// the input is the message's text, answered as the setup window answers it
// over an account on a private copy of the sample data. A commodity change
// answers a document the page can read; a position the account stores gives
// a document for the page that the account takes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "testsupport/FuzzSupport.h"
#include "trading/HedgeSetupJson.h"
#include "trading/OrvaAccount.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static orva::fuzz::SampleDatabaseCopy setup;
    const std::optional<orva::trading::HedgePageMessage> message =
        orva::trading::ReadHedgePageMessage(std::string(reinterpret_cast<const char*>(data), size));
    if (!message) return 0;
    if (message->call == "OnChangeCommodity") {
        const nlohmann::json answer =
            nlohmann::json::parse(orva::trading::ChangeCommodityJson(message->document), nullptr, false);
        if (answer.is_discarded() || !answer.is_object()) std::abort();
    } else if (message->call == "OnSave") {
        orva::trading::OrvaAccount account;
        const orva::trading::HedgeSaveResult saved = orva::trading::ParsePositionJson(account, message->document);
        if ((saved.record == nullptr) == saved.message.empty()) std::abort();
        if (saved.record == nullptr) return 0;
        const std::optional<std::string> page = orva::trading::BuildDocumentJson(*saved.record);
        if (!page) std::abort();
        if (orva::trading::ParsePositionJson(account, *page).record == nullptr) std::abort();
    }
    return 0;
}
