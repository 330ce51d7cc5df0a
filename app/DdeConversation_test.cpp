// The data exchange server's conversations as bytes on the socket: the
// connect, requests and the refused kinds of message, and every length the
// peer sends checked before it is read.
#include "app/DdeConversation.h"

#include <gtest/gtest.h>

#include <string>

namespace orva::app {
namespace {

using Conversation = DdeConversation;

// The length is a parameter of its own, so a case can claim more bytes than it sends: 0xffffffff
// before ten characters must be refused on the length alone. It goes out lowest byte first, so 11
// becomes 0b 00 00 00.
std::string Counted(const std::string& text, std::uint32_t length) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(length >> (8 * i) & 0xff));
    return out + text;
}
std::string Counted(const std::string& text) { return Counted(text, static_cast<std::uint32_t>(text.size())); }
std::string Code(Conversation::Code code) { return std::string(1, static_cast<char>(code)); }
std::string Connect(const std::string& topic) { return Code(Conversation::kConnect) + Counted(topic); }
// The last byte is the format. The conversation ignores its value but waits until it arrives, so
// without it the request would get no answer.
std::string Request(const std::string& item) { return Code(Conversation::kRequest) + Counted(item) + '\x01'; }

const std::string kFail = Code(Conversation::kFail);
const std::string kConnected = Code(Conversation::kConnect);

// Makes a mismatch readable, since answers hold codes, lengths and zeros. The number after \x is
// decimal: kConnect, 10, shows as \x10. Taking each byte as unsigned char keeps those above 127
// from turning negative.
std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) out += c >= 0x20 && c < 0x7f ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c);
    return out;
}

TEST(DdeConversation, AnswersRequestsAndEndsOnWhatNoClientSends) {
    // A single contract has a close; the other names fail. All cases share this object, so after
    // the first success the close comes from its cache.
    DdeAnswers answers([](const std::string& code) -> std::optional<float> {
        if (code == "ZC2013H") return 412.25f;
        return std::nullopt;
    });
    // The explicit count of 11 keeps the terminating zero, which is part of the reply: ten
    // characters of text and the zero.
    const std::string close = Code(Conversation::kRequestReply) + Counted(std::string("412.250000\0", 11));
    struct Case {
        const char* name;
        std::string sent;
        std::string answer;
        bool ended;
    };
    // Cases that end the conversation early often send more after that point, to show that the
    // rest is dropped: the request behind the disconnect gets no answer. The cut request keeps six
    // bytes, its code, the four of the length and one letter, so it stays pending without a
    // failure.
    const Case cases[] = {
        {"a connect to a topic", Connect("VSIDB"), kConnected, false},
        {"a request answered with its text and zero", Connect("VSIDB") + Request("ZC2013H"), kConnected + close, false},
        {"several messages at once", Connect("VSIDB") + Request("ZC2013H") + Request("XX2013H") +
                                          Request("ZC2013H,last"),
         kConnected + close + kFail + close, false},
        {"a system item", Connect("System") + Request("Status"),
         kConnected + Code(Conversation::kRequestReply) + Counted(std::string("Ready\0", 6)), false},
        {"a topic the server does not have", Connect("Other"), kFail, true},
        {"a request before the connect", Request("ZC2013H"), kFail, true},
        {"a topic longer than a name", Code(Conversation::kConnect) + Counted(std::string(256, 'V')), kFail, true},
        {"a topic of four gigabytes", Code(Conversation::kConnect) + Counted("0123456789", 0xffffffffu), kFail, true},
        {"an item longer than a name", Connect("VSIDB") + Request(std::string(256, 'Z')), kConnected + kFail, true},
        {"an item as long as a name", Connect("VSIDB") + Request(std::string(255, 'Z')), kConnected + kFail, false},
        {"a poke, refused without an answer",
         Connect("VSIDB") + Code(Conversation::kPoke) + Counted("ZC2013H") + '\x01' + Counted("1.0"), kConnected,
         false},
        {"an execute, refused without an answer", Connect("VSIDB") + Code(Conversation::kExecute) + '\x01' +
                                                      Counted("[quit]"),
         kConnected, false},
        {"an execute of four gigabytes", Connect("VSIDB") + Code(Conversation::kExecute) + '\x01' +
                                             Counted("x", 0xffffffffu),
         kConnected + kFail, true},
        {"a link, refused", Connect("VSIDB") + Code(Conversation::kAdviseStart) + Counted("ZC2013H"),
         kConnected + kFail, false},
        {"a disconnect", Connect("VSIDB") + Code(Conversation::kDisconnect) + Request("ZC2013H"), kConnected, true},
        {"a message only a server sends", Connect("VSIDB") + Code(Conversation::kRequestReply), kConnected + kFail,
         true},
        {"a second connect", Connect("VSIDB") + Connect("System"), kConnected + kFail, true},
        {"an unknown code", Connect("VSIDB") + "\x63", kConnected + kFail, true},
        {"a message cut short waits for the rest", Connect("VSIDB") + Request("ZC2013H").substr(0, 6), kConnected,
         false},
    };
    for (const Case& c : cases) {
        // All at once, and byte by byte as a slow peer sends them: the same answers.
        for (const bool byByte : {false, true}) {
            // A new conversation for each run, because the topic, pending bytes and end persist in
            // it. It is given no execute handler, so the execute case is read whole and dropped.
            Conversation conversation(answers);
            std::string answer;
            if (byByte) {
                // Each call parses the pending message again from its first byte, so the 13 bytes
                // of the ZC2013H request answer only at the last. Once ended, further calls return
                // nothing and the sum stays unchanged.
                for (char b : c.sent) answer += conversation.Receive(std::string(1, b));
            } else {
                answer = conversation.Receive(c.sent);
            }
            EXPECT_EQ(Printable(answer), Printable(c.answer)) << c.name << (byByte ? " (byte by byte)" : "");
            // Some cases differ only here: items of 255 and 256 bytes both give a connect and a
            // failure, but the first is a failed lookup that leaves the conversation open, the
            // second a length past the bound that ends it.
            EXPECT_EQ(conversation.Ended(), c.ended) << c.name << (byByte ? " (byte by byte)" : "");
        }
    }
}

}  // namespace
}  // namespace orva::app
