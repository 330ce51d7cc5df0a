#pragma once
// The program's data exchange server: other programs of the same user read
// the last price of a contract through wxWidgets' interprocess conversations
// on a local socket in the user's private runtime folder. Each conversation
// first checks that its peer runs as the same user.
#include <wx/ipc.h>

#include <filesystem>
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

private:
    DdeAnswers answers_;
    std::filesystem::path socket_;
};

}  // namespace orva::app
