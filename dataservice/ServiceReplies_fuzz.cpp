// Fuzz target for the readers of the data service's and the update service's replies.
// The first byte chooses the reader; the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dataservice/ServiceReplies.h"
#include "dataservice/SoftwareUpdater.h"
#include "platform/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
    using namespace orva::dataservice;
    try {
        switch (data[0] % 9) {
            case 0: ParseFuturesReply(reply); break;
            case 1: ParseOptionsReply(reply); break;
            case 2: ParseCotReply(reply); break;
            case 3: ParseRatesReply(reply); break;
            case 4: ParseSpecReply(reply); break;
            case 5: HistoryIndexText(reply); break;
            case 6: ParseNewDataReply(reply); break;
            case 7: ParseSymbolListReply(reply); break;
            default: ParseUpdateReply(std::string(reply)); break;
        }
    } catch (const orva::platform::Error&) {
        // A refused reply is the expected answer to most inputs.
    }
    return 0;
}
