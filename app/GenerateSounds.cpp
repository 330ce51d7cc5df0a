// Writes the program's notification sounds as RIFF/WAVE files into the folder
// named on the command line (run by the build).
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/ProgramSounds.h"
#include "platform/AtomicFile.h"

// Returns 2 for a wrong argument count and 1 when the folder or a sound cannot be written. The
// first failure ends the run, and sounds written before it stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // A folder that already exists is no error here, so the build can run this again.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const orva::app::ProgramSound& sound : orva::app::ProgramSounds()) {
        const std::vector<std::uint8_t> bytes = orva::platform::EncodeWave(orva::app::SynthesizeSound(sound));
        std::string error;
        // The view borrows the encoded bytes and carries their length, so zero bytes inside the
        // wave do not cut it short.
        const std::string_view image(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!orva::platform::WriteFileAtomically(folder / sound.fileName, image, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", sound.fileName, error.c_str());
            return 1;
        }
    }
    return 0;
}
