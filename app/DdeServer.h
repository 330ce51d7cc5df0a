#pragma once
// The program's data exchange server: other programs of the same user read
// the last price of a contract over a local socket in the user's private
// runtime folder, speaking the wire form of wxWidgets' interprocess
// conversations (app/DdeConversation.h). A peer is checked when it connects,
// before a byte of it is read: one that runs as another user is closed at
// once. Few conversations are open at a time; each is read as its bytes
// arrive and answered without waiting, so no peer can hold the program.
// Another instance of the program asks through the same socket for this
// one's main window to come to the front (the System topic's one command,
// kBringForwardCommand).
#include <wx/event.h>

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

/// The most conversations open at once; a further peer is closed at once.
inline constexpr std::size_t kDdeMostConversations = 16;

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
    void OnListening(wxSocketEvent& event);
    void OnConversation(wxSocketEvent& event);
    void Close(wxSocketBase* socket);
    void RunCommand(const std::string& topic, std::string_view command);

    DdeAnswers answers_;
    std::function<void()> bringForward_;
    std::filesystem::path socket_;
    wxSocketServer* listening_ = nullptr;  ///< destroyed through the toolkit
    std::map<wxSocketBase*, std::unique_ptr<DdeConversation>> conversations_;
};

/// Asks the instance serving `socket` to bring its main window forward;
/// false when none serves it or the command could not be sent.
bool BringServingInstanceForward(const std::filesystem::path& socket);

}  // namespace orva::app
