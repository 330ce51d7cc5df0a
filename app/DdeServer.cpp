#include "app/DdeServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/ipc.h>
#include <wx/socket.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace orva::app {

namespace {

constexpr int kListeningId = 1;
constexpr int kConversationId = 2;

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

// The socket's peer runs as this process's user (its credentials as it connected).
bool PeerIsThisUser(wxSocketBase& socket) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(socket.GetSocket(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
    return peer.uid == ::getuid();
}

}  // namespace

DdeServer::DdeServer() : answers_(LastCloseInDatabase), quiet_(this) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseQuiet(); });
}

DdeServer::~DdeServer() {
    quiet_.Stop();
    for (auto& [socket, peer] : conversations_) {
        socket->SetNotify(0);
        socket->Notify(false);
        socket->Destroy();
    }
    conversations_.clear();
    if (listening_ != nullptr) {
        listening_->Notify(false);
        listening_->Destroy();
    }
    // The socket file goes with the server that made it.
    if (!socket_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(socket_, ignored);
    }
}

bool DdeServer::Start(const std::filesystem::path& socket) {
    if (socket.empty() || listening_ != nullptr || SomeoneListens(socket)) return false;
    // A socket file left by an instance that ended goes; the new one is the user's alone.
    std::error_code ec;
    std::filesystem::remove(socket, ec);
    wxUNIXaddress address;
    address.Filename(wxString::FromUTF8(socket.string()));
    const mode_t previous = ::umask(077);
    auto* server = new wxSocketServer(address, wxSOCKET_NOWAIT);
    ::umask(previous);
    if (!server->IsOk()) {
        server->Destroy();
        platform::LogLine() << "The data exchange server could not listen on " << socket.string();
        return false;
    }
    listening_ = server;
    socket_ = socket;
    Bind(wxEVT_SOCKET, &DdeServer::OnListening, this, kListeningId);
    Bind(wxEVT_SOCKET, &DdeServer::OnConversation, this, kConversationId);
    listening_->SetEventHandler(*this, kListeningId);
    listening_->SetNotify(wxSOCKET_CONNECTION_FLAG);
    listening_->Notify(true);
    return true;
}

void DdeServer::OnListening(wxSocketEvent& event) {
    if (event.GetSocketEvent() != wxSOCKET_CONNECTION || listening_ == nullptr) return;
    wxSocketBase* socket = listening_->Accept(false);
    if (socket == nullptr) return;
    // The peer is checked before anything it sent is read.
    if (!socket->IsOk() || !PeerIsThisUser(*socket)) {
        platform::LogLine() << "A data exchange connection from another user was refused";
        socket->Destroy();
        return;
    }
    if (conversations_.size() >= kDdeMostConversations) {
        // Every place is taken: the peer that has been quiet longest gives its place up.
        auto quietest = conversations_.begin();
        for (auto it = conversations_.begin(); it != conversations_.end(); ++it)
            if (it->second.heard < quietest->second.heard) quietest = it;
        platform::LogOnceLine() << "A data exchange conversation was closed to make room: " << kDdeMostConversations
                                << " conversations were open";
        Close(quietest->first);
    }
    socket->SetFlags(wxSOCKET_NOWAIT);
    socket->SetEventHandler(*this, kConversationId);
    socket->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_LOST_FLAG);
    socket->Notify(true);
    conversations_[socket] = Peer{
        std::make_unique<DdeConversation>(
            answers_, [this](const std::string& topic, std::string_view command) { RunCommand(topic, command); }),
        std::chrono::steady_clock::now()};
    if (!quiet_.IsRunning()) quiet_.Start(1000);
}

void DdeServer::CloseQuiet() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<wxSocketBase*> quiet;
    for (const auto& [socket, peer] : conversations_)
        if (now - peer.heard >= std::chrono::seconds(kDdeIdleSeconds)) quiet.push_back(socket);
    for (wxSocketBase* socket : quiet) Close(socket);
    if (!quiet.empty())
        platform::LogOnceLine() << "A data exchange conversation that sent nothing for " << kDdeIdleSeconds
                                << " seconds was closed";
    if (conversations_.empty()) quiet_.Stop();
}

void DdeServer::OnConversation(wxSocketEvent& event) {
    wxSocketBase* socket = event.GetSocket();
    const auto found = conversations_.find(socket);
    if (found == conversations_.end()) return;
    if (event.GetSocketEvent() == wxSOCKET_LOST) {
        Close(socket);
        return;
    }
    ReadFrom(socket);
}

void DdeServer::ReadFrom(wxSocketBase* socket) {
    const auto found = conversations_.find(socket);
    if (found == conversations_.end()) return;
    DdeConversation& conversation = *found->second.conversation;
    // One buffer of what has arrived, without waiting for more.
    std::array<char, 4096> bytes;
    socket->Read(bytes.data(), bytes.size());
    if (socket->Error() && socket->LastError() != wxSOCKET_WOULDBLOCK) {
        Close(socket);
        return;
    }
    const std::size_t got = socket->LastCount();
    if (got > 0) found->second.heard = std::chrono::steady_clock::now();
    const std::string answer = conversation.Receive(std::string_view(bytes.data(), got));
    // A full buffer may have more behind it: the socket tells it again once
    // the other peers' events have had their turn.
    if (!answer.empty()) {
        // The answers are short: a peer that does not read them, so that they
        // no longer fit the socket's buffer, is closed rather than waited for.
        socket->Write(answer.data(), answer.size());
        if (socket->LastCount() != answer.size()) {
            platform::LogOnceLine() << "A data exchange peer that reads no answers was closed";
            Close(socket);
            return;
        }
    }
    if (conversation.Ended()) Close(socket);
}

void DdeServer::RunCommand(const std::string& topic, std::string_view command) {
    // The command's text, with or without its terminating zero.
    if (const std::size_t zero = command.find('\0'); zero != std::string_view::npos) command = command.substr(0, zero);
    if (topic == "System" && command == kBringForwardCommand && bringForward_) {
        bringForward_();
        return;
    }
    platform::LogOnceLine() << "A data exchange command was refused";
}

void DdeServer::Close(wxSocketBase* socket) {
    socket->Notify(false);
    socket->Close();
    socket->Destroy();
    conversations_.erase(socket);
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
