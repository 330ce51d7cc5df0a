#pragma once
// The program's data exchange server: other programs of the same user read
// the last price of a contract through wxWidgets' interprocess conversations
// on a local socket in the user's private runtime folder. Each conversation
// first checks that its peer runs as the same user. Another instance of the
// program asks through the same socket for this one's main window to come to
// the front (the System topic's one command, kBringForwardCommand).
#include <wx/ipc.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/DdeAnswers.h"

namespace orva::app {

class DdeServer : public wxServer {
public:
    DdeServer();
    ~DdeServer() override;
    /// Listens on the socket; false when another instance already serves it
    /// or the socket cannot be made.
    bool Start(const std::filesystem::path& socket);
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;
    DdeAnswers& Answers() { return answers_; }
    /// What the command of another instance does: brings the main window forward.
    void SetBringForward(std::function<void()> bringForward) { bringForward_ = std::move(bringForward); }

    /// The command, executed on the System topic.
    static constexpr const char* kBringForwardCommand = "BringForward";

private:
    DdeAnswers answers_;
    std::function<void()> bringForward_;
    std::filesystem::path socket_;
};

/// Asks the instance serving `socket` to bring its main window forward;
/// false when none serves it or the command could not be sent.
bool BringServingInstanceForward(const std::filesystem::path& socket);

}  // namespace orva::app
