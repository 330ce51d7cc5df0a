// Fuzz target for the data exchange server's conversations: the input is what
// a peer sends on the local socket, given to one conversation in pieces (the
// first byte of each piece is its length) over a stand-in database. Whatever
// the bytes, every answer it sends is one a toolkit client reads (a connect's
// confirmation or failure first, then requests' replies and failures), and
// nothing follows its end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/DdeConversation.h"

namespace {

/// The lengths of the answers in `out`, checked as a client reads them.
bool WellFormed(std::string_view out, bool& connected) {
    std::size_t at = 0;
    while (at < out.size()) {
        const auto code = static_cast<std::uint8_t>(out[at++]);
        if (!connected) {
            if (code != orva::app::DdeConversation::kConnect && code != orva::app::DdeConversation::kFail)
                return false;
            connected = code == orva::app::DdeConversation::kConnect;
            continue;
        }
        if (code == orva::app::DdeConversation::kFail) continue;
        if (code != orva::app::DdeConversation::kRequestReply || out.size() - at < 4) return false;
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<std::uint8_t>(out[at + i]);
        at += 4;
        if (length == 0 || length > out.size() - at || out[at + length - 1] != '\0') return false;
        at += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orva::app::DdeAnswers answers([](const std::string& code) -> std::optional<float> {
        if (code.size() == 7 && code.rfind("ZC", 0) == 0) return 412.25f;
        return std::nullopt;
    });
    orva::app::DdeConversation conversation(answers);
    bool connected = false;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t piece = std::min<std::size_t>(static_cast<std::uint8_t>(input[at]) + 1, input.size() - at - 1);
        const bool endedBefore = conversation.Ended();
        const std::string out = conversation.Receive(input.substr(at + 1, piece));
        if (endedBefore && !out.empty()) std::abort();
        if (!WellFormed(out, connected)) std::abort();
        at += 1 + piece;
    }
    return 0;
}
