// A small client of the program's data exchange server, for the tests of the
// real program: connects to the socket on each topic given and prints what
// each request answers.
// Usage: qvn5_dde_query <socket> <topic>/<item>...
#include <wx/app.h>
#include <wx/init.h>
#include <wx/ipc.h>

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    wxInitializer init;
    if (!init.IsOk() || argc < 3) {
        std::fprintf(stderr, "usage: qvn5_dde_query <socket> <topic>/<item>...\n");
        return 2;
    }
    wxClient client;
    for (int i = 2; i < argc; ++i) {
        const std::string request = argv[i];
        const std::size_t slash = request.find('/');
        const std::string topic = request.substr(0, slash);
        const std::string item = slash == std::string::npos ? std::string() : request.substr(slash + 1);
        std::unique_ptr<wxConnectionBase> connection(
            client.MakeConnection("localhost", wxString::FromUTF8(argv[1]), wxString::FromUTF8(topic)));
        if (!connection) {
            std::printf("%s: refused\n", request.c_str());
            continue;
        }
        size_t size = 0;
        const void* data = connection->Request(wxString::FromUTF8(item), &size, wxIPC_TEXT);
        if (data == nullptr) {
            std::printf("%s: failed\n", request.c_str());
        } else {
            std::string text(static_cast<const char*>(data), size);
            if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
            for (char& c : text)
                if (c == '\t') c = '|';
            std::printf("%s: \"%s\"\n", request.c_str(), text.c_str());
        }
        connection->Disconnect();
    }
    std::fflush(stdout);
    return 0;
}
