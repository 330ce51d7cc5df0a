#include "app/DdeServer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace orva::app {

namespace {

// True when something answers on the socket: a running instance serves it.
bool SomeoneListens(const std::filesystem::path& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    if (path.size() >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

/// One conversation on a topic: requests are answered, and the System
/// topic's command that brings the main window forward is run; advise links,
/// pokes and other executes are refused.
class DdeConnection : public wxConnection {
public:
    DdeConnection(DdeAnswers& answers, const std::function<void()>& bringForward)
        : answers_(answers), bringForward_(bringForward) {}

    const void* OnRequest(const wxString& topic, const wxString& item, size_t* size, wxIPCFormat) override {
        if (!PeerIsThisUser()) {
            platform::LogLine() << "A data exchange request from another user was refused";
            return nullptr;
        }
        const std::optional<std::string> answer =
            answers_.Request(topic.utf8_string(), item.utf8_string().substr(0, 254));
        if (!answer) return nullptr;
        // Text with its terminating zero, kept until the next request.
        reply_ = *answer;
        if (size != nullptr) *size = reply_.size() + 1;
        return reply_.c_str();
    }
    bool OnPoke(const wxString&, const wxString&, const void*, size_t, wxIPCFormat) override { return false; }
    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat) override {
        if (!PeerIsThisUser()) {
            platform::LogLine() << "A data exchange command from another user was refused";
            return false;
        }
        std::string_view command(static_cast<const char*>(data), data != nullptr ? size : 0);
        if (const std::size_t zero = command.find('\0'); zero != std::string_view::npos) command = command.substr(0, zero);
        if (topic != "System" || command != DdeServer::kBringForwardCommand || !bringForward_) return false;
        bringForward_();
        return true;
    }
    bool OnStartAdvise(const wxString&, const wxString&) override { return false; }

private:
    // The socket's peer runs as this process's user.
    bool PeerIsThisUser() const {
        if (m_sock == nullptr) return false;
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(m_sock->GetSocket(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
        return peer.uid == ::getuid();
    }

    DdeAnswers& answers_;
    const std::function<void()>& bringForward_;
    std::string reply_;
};

}  // namespace

DdeServer::DdeServer() : answers_(LastCloseInDatabase) {}

DdeServer::~DdeServer() {
    // The socket file goes with the server that made it.
    if (!socket_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(socket_, ignored);
    }
}

bool DdeServer::Start(const std::filesystem::path& socket) {
    if (socket.empty() || SomeoneListens(socket)) return false;
    if (!Create(wxString::FromUTF8(socket.string()))) {
        platform::LogLine() << "The data exchange server could not listen on " << socket.string();
        return false;
    }
    socket_ = socket;
    return true;
}

wxConnectionBase* DdeServer::OnAcceptConnection(const wxString& topic) {
    if (!DdeAnswers::AcceptsTopic(topic.utf8_string())) return nullptr;
    return new DdeConnection(answers_, bringForward_);
}

bool BringServingInstanceForward(const std::filesystem::path& socket) {
    if (socket.empty() || !SomeoneListens(socket)) return false;
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection("localhost", wxString::FromUTF8(socket.string()), "System"));
    if (!connection) return false;
    const bool sent = connection->Execute(wxString(DdeServer::kBringForwardCommand));
    connection->Disconnect();
    return sent;
}

}  // namespace orva::app
