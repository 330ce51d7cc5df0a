#pragma once
// The program's data exchange server: other programs of the same user read
// the last price of a contract over a local socket in the user's private
// runtime folder, speaking the wire form of wxWidgets' interprocess
// conversations (app/DdeConversation.h). A peer is checked when it connects,
// before a byte of it is read: one that runs as another user is closed at
// once. Few conversations are open at a time; each is read as its bytes
// arrive and answered without waiting, one buffer of one peer at a time so
// that every peer is served in turn; a quiet one is closed after a few
// seconds, and one that keeps a place another peer needs gives it up, so no
// peer can hold the program or shut the others out.
// Another instance of the program asks through the same socket for this
// one's main window to come to the front (the System topic's one command,
// kBringForwardCommand).
#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/DdeAnswers.h"
#include "app/DdeConversation.h"

class wxSocketBase;
class wxSocketEvent;
class wxSocketServer;

namespace orva::app {

/// The most conversations open at once; a further peer takes the place of
/// the one that has been quiet longest.
inline constexpr std::size_t kDdeMostConversations = 16;
/// A conversation that sends nothing for this long is closed.
inline constexpr int kDdeIdleSeconds = 5;

class DdeServer : public wxEvtHandler {
public:
    DdeServer();
    ~DdeServer() override;
    DdeServer(const DdeServer&) = delete;
    DdeServer& operator=(const DdeServer&) = delete;
    /// Listens on the socket; false when another instance already serves it
    /// or the socket cannot be made.
    bool Start(const std::filesystem::path& socket);
    DdeAnswers& Answers() { return answers_; }
    /// What the command of another instance does: brings the main window forward.
    void SetBringForward(std::function<void()> bringForward) { bringForward_ = std::move(bringForward); }

    /// The command, executed on the System topic.
    static constexpr const char* kBringForwardCommand = "BringForward";

private:
    struct Peer {
        std::unique_ptr<DdeConversation> conversation;
        std::chrono::steady_clock::time_point heard;  ///< when its last bytes came
    };

    void OnListening(wxSocketEvent& event);
    void OnConversation(wxSocketEvent& event);
    /// Reads one buffer of what the peer sent and answers it; the rest waits
    /// for its next turn.
    void ReadFrom(wxSocketBase* socket);
    void CloseQuiet();
    void Close(wxSocketBase* socket);
    void RunCommand(const std::string& topic, std::string_view command);

    DdeAnswers answers_;
    std::function<void()> bringForward_;
    std::filesystem::path socket_;
    wxSocketServer* listening_ = nullptr;  ///< destroyed through the toolkit
    std::map<wxSocketBase*, Peer> conversations_;
    wxTimer quiet_;
};

/// Asks the instance serving `socket` to bring its main window forward;
/// false when none serves it or the command could not be sent.
bool BringServingInstanceForward(const std::filesystem::path& socket);

}  // namespace orva::app
