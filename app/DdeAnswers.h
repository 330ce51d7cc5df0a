#pragma once
// What the program's data exchange server answers other programs (a
// spreadsheet reading last prices): the service "QVN5" with the topics
// "System" (the standard system items) and "VSIDB" (one item per contract
// code, answered with the close of the contract's last daily record). Only
// requests are answered; links, pokes and executes are refused by the server.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orva::app {

class DdeAnswers {
public:
    static constexpr const char* kService = "QVN5";
    /// The last close of a contract code ("ZC2013H"); none when the database
    /// has no such symbol, contract or data.
    using LastClose = std::function<std::optional<float>(const std::string& code)>;

    explicit DdeAnswers(LastClose lastClose);

    /// A conversation may be opened on the topic.
    static bool AcceptsTopic(std::string_view topic);
    /// The service and topic pairs a connection to any service or topic
    /// (empty: any) would find.
    static std::vector<std::pair<std::string, std::string>> WildConnect(std::string_view service,
                                                                       std::string_view topic);
    /// The answer to a request, or none (a failed request). A contract's
    /// value, once answered, is answered again unchanged for the server's life
    /// (whatever text follows its code after a comma).
    std::optional<std::string> Request(std::string_view topic, std::string_view item);

private:
    LastClose lastClose_;
    std::map<std::string, std::string> cache_;
};

/// The last close of a contract in the process's symbol database.
std::optional<float> LastCloseInDatabase(const std::string& code);

/// The local socket of the server: "QVN5.socket" in the user's private
/// runtime folder ($XDG_RUNTIME_DIR, else the state folder), "quorvane"
/// inside it; empty when that folder cannot be made private.
std::filesystem::path DdeSocketPath();

}  // namespace orva::app
