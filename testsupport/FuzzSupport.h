#pragma once
// Helpers of the fuzz targets (header only: the targets link no test
// framework): a quiet log and prompter, a private folder per process removed
// at exit, whole-file writes and reads, an input split into arguments, one
// setup shared by every input, the generated sample data folder and the
// symbol database on a private copy of it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/VSymbolDatabase.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Prompt.h"

namespace orva::fuzz {

/// Drops every log line and answers every box with the safe answer.
class Quiet final : public orva::platform::LogSink, public orva::platform::Prompter {
public:
    void Write(std::string_view) override {}
    int Ask(const orva::platform::PromptRequest& request) override {
        return orva::platform::SafeAnswer(request.type);
    }
    void Post(const orva::platform::PromptRequest&) override {}
};

/// Installs the quiet log and prompter for the rest of the process.
inline void Silence() {
    static Quiet quiet;
    orva::platform::SetLogSink(&quiet);
    orva::platform::SetPrompter(&quiet);
}

/// A private folder of this process, created on first use and removed at exit.
inline const std::filesystem::path& PrivateFolder() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("orva-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(PrivateFolder(), ec);
        });
        return p;
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The input split at its NUL bytes: an argument list (an empty input is one
/// empty argument).
inline std::vector<std::string> SplitAtNul(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    return parts;
}

/// The one `Setup` of the process, made on the first input.
template <class Setup>
Setup& Once() {
    static Setup setup;
    return setup;
}

/// The sample data folder the build generates (ORVA_SAMPLE_DATA_DIR in the
/// environment, else the build's own); stops the process when it is missing.
inline std::filesystem::path SampleDataFolder() {
    const char* env = std::getenv("ORVA_SAMPLE_DATA_DIR");
#ifdef ORVA_SAMPLE_DATA_DIR
    std::filesystem::path folder = env != nullptr && *env != '\0' ? env : ORVA_SAMPLE_DATA_DIR;
#else
    std::filesystem::path folder = env != nullptr ? env : "";
#endif
    if (!std::filesystem::is_directory(folder / "VSIDB")) {
        std::fprintf(stderr, "The sample data folder %s is missing: build the target orva_sample_data.\n",
                     folder.string().c_str());
        std::exit(2);
    }
    return folder;
}

/// A private copy of the sample data folder's VSIDB under `target`/VSIDB
/// (only the files whose names pass `keep`).
template <class Keep>
void CopySampleDatabase(const std::filesystem::path& target, Keep keep) {
    const std::filesystem::path from = SampleDataFolder() / "VSIDB";
    std::filesystem::create_directories(target / "VSIDB");
    for (const auto& entry : std::filesystem::directory_iterator(from))
        if (entry.is_regular_file() && keep(entry.path().filename().string()))
            std::filesystem::copy_file(entry.path(), target / "VSIDB" / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

/// The program's symbol database on a private copy of the sample data, with
/// the settings in memory and the log and prompter quiet.
struct SampleDatabaseCopy {
    orva::platform::ScopedMemoryRegistry registry;
    orva::marketdata::VSymbolDatabase* database = nullptr;
    std::set<std::int32_t> active;
    SampleDatabaseCopy() {
        Silence();
        const auto data = PrivateFolder() / "data";
        CopySampleDatabase(data, [](const std::string&) { return true; });
        database = &orva::marketdata::TheSymbolDatabase();
        if (database->Init(data) != 1 || !database->Load()) {
            std::fprintf(stderr, "The sample database could not be loaded.\n");
            std::exit(2);
        }
        active = database->GetActiveSet();
    }
};

}  // namespace orva::fuzz
