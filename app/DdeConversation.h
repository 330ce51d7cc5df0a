#pragma once
// One conversation of the program's data exchange server, as its bytes go
// over the local socket in the wire form of wxWidgets' interprocess
// conversations (the form the toolkit's clients speak): a connect naming its
// topic, then requests, each answered with the item's text or a failure.
// Every length the peer sends is checked before anything is read for it:
// topics and items are short names, and the data of a poke (refused) or of
// an execute (handed to the server's commands) is short too. A message past
// a bound, of a kind a client never sends or out of order ends the
// conversation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/DdeAnswers.h"

namespace orva::app {

/// The longest topic or item name taken (bytes of UTF-8).
inline constexpr std::size_t kDdeMostNameBytes = 255;
/// The most data a poke or an execute may carry.
inline constexpr std::size_t kDdeMostDataBytes = 4096;

class DdeConversation {
public:
    /// The message codes of the wire form.
    enum Code : std::uint8_t {
        kExecute = 1,
        kRequest = 2,
        kPoke = 3,
        kAdviseStart = 4,
        kAdviseRequest = 5,
        kAdvise = 6,
        kAdviseStop = 7,
        kRequestReply = 8,
        kFail = 9,
        kConnect = 10,
        kDisconnect = 11,
    };

    /// What an execute runs: the conversation's topic and the command's data
    /// (bounded like the rest); none refuses every execute.
    using Execute = std::function<void(const std::string& topic, std::string_view data)>;

    explicit DdeConversation(DdeAnswers& answers, Execute execute = {})
        : answers_(answers), execute_(std::move(execute)) {}

    /// Takes the bytes as they arrive, split anywhere; gives the bytes to send
    /// back for the messages they complete.
    std::string Receive(std::string_view bytes);
    /// The conversation is over: the socket is closed once the last answer is sent.
    bool Ended() const { return ended_; }
    /// The topic the peer connected to (empty before the connect).
    const std::string& Topic() const { return topic_; }

private:
    enum class Step { kWhole, kWait, kEnd };
    Step Next(std::string& out);

    DdeAnswers& answers_;
    Execute execute_;
    std::string pending_;  ///< bytes of a message not yet whole (bounded by the limits above)
    std::string topic_;
    bool connected_ = false;
    bool ended_ = false;
};

}  // namespace orva::app
