#include "app/DdeConversation.h"

#include <optional>

namespace orva::app {

namespace {

/// Reads the fields of one message from the front of the pending bytes; each
/// read fails when the bytes end first (`short_`) or a length is past its
/// bound (`refused`).
class DdeFields {
public:
    explicit DdeFields(std::string_view bytes) : bytes_(bytes) {}
    std::optional<std::uint8_t> Byte() {
        if (!Has(1)) return std::nullopt;
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    /// A 32-bit length, little-endian, then that many bytes: at most `most`.
    std::optional<std::string_view> Counted(std::size_t most) {
        if (!Has(4)) return std::nullopt;
        std::uint32_t length = 0;
        for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<std::uint8_t>(bytes_[at_ + i]);
        if (length > most) {
            refused = true;
            return std::nullopt;
        }
        if (!Has(4 + std::size_t{length})) return std::nullopt;
        const std::string_view text = bytes_.substr(at_ + 4, length);
        at_ += 4 + std::size_t{length};
        return text;
    }
    std::size_t Used() const { return at_; }
    bool refused = false;

private:
    bool Has(std::size_t n) const { return n <= bytes_.size() - at_; }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void AppendCounted(std::string& out, std::string_view data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(length >> (8 * i) & 0xff));
    out.append(data);
}

}  // namespace

std::string DdeConversation::Receive(std::string_view bytes) {
    std::string out;
    if (ended_) return out;
    pending_.append(bytes);
    while (!ended_) {
        const Step step = Next(out);
        if (step == Step::kWait) break;
        if (step == Step::kEnd) ended_ = true;
    }
    if (ended_) pending_.clear();
    return out;
}

DdeConversation::Step DdeConversation::Next(std::string& out) {
    DdeFields in(pending_);
    const std::optional<std::uint8_t> code = in.Byte();
    if (!code) return Step::kWait;
    // A message past a bound or cut short so far: its failure, and the end.
    auto incomplete = [&]() {
        if (!in.refused) return Step::kWait;
        out.push_back(static_cast<char>(kFail));
        return Step::kEnd;
    };
    Step step = Step::kWhole;
    if (!connected_) {
        if (*code != kConnect) {
            out.push_back(static_cast<char>(kFail));
            return Step::kEnd;
        }
        const std::optional<std::string_view> topic = in.Counted(kDdeMostNameBytes);
        if (!topic) return incomplete();
        if (DdeAnswers::AcceptsTopic(*topic)) {
            topic_ = std::string(*topic);
            connected_ = true;
            out.push_back(static_cast<char>(kConnect));
        } else {
            out.push_back(static_cast<char>(kFail));
            step = Step::kEnd;
        }
    } else {
        switch (*code) {
            case kRequest: {
                const std::optional<std::string_view> item = in.Counted(kDdeMostNameBytes);
                if (!item) return incomplete();
                if (!in.Byte()) return Step::kWait;  // the format: the answer is text in any case
                const std::optional<std::string> answer = answers_.Request(topic_, *item);
                if (answer) {
                    out.push_back(static_cast<char>(kRequestReply));
                    // Text with its terminating zero.
                    AppendCounted(out, std::string_view(answer->c_str(), answer->size() + 1));
                } else {
                    out.push_back(static_cast<char>(kFail));
                }
                break;
            }
            case kPoke: {  // refused without an answer, as the toolkit's server does
                if (!in.Counted(kDdeMostNameBytes)) return incomplete();
                if (!in.Byte()) return Step::kWait;
                if (!in.Counted(kDdeMostDataBytes)) return incomplete();
                break;
            }
            case kExecute: {  // run without an answer, as the toolkit's server does
                if (!in.Byte()) return Step::kWait;
                const std::optional<std::string_view> command = in.Counted(kDdeMostDataBytes);
                if (!command) return incomplete();
                if (execute_) execute_(topic_, *command);
                break;
            }
            case kAdviseStart:
            case kAdviseStop: {  // links are refused
                if (!in.Counted(kDdeMostNameBytes)) return incomplete();
                out.push_back(static_cast<char>(kFail));
                break;
            }
            case kDisconnect:
                step = Step::kEnd;
                break;
            default:  // a message only a server sends, a second connect, or no message at all
                out.push_back(static_cast<char>(kFail));
                step = Step::kEnd;
                break;
        }
    }
    pending_.erase(0, in.Used());
    return step;
}

}  // namespace orva::app
