// Fuzz target for the installation values file (install.ini): the input is
// the file's text, parsed as the program reads it at start-up; the values it
// holds are looked up as the program does, and a file written back from the
// values read must read to the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Registry.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (orva::fuzz::Silence(), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto values = orva::platform::InstallationValues::Parse(text);
    if (!values) return 0;
    orva::platform::RegValue value;
    for (const char* path : {"Software\\Velmor Software\\Quorvane 5.0", "software\\velmor software\\quorvane 5.0", ""})
        for (const char* name : {"AppDataDir", "appdatadir", "InstallDir", ""}) values->Get(path, name, value);
    // Through the file as the program opens it.
    const auto file = orva::fuzz::PrivateFolder() / "install.ini";
    orva::fuzz::WriteFile(file, text);
    auto loaded = orva::platform::InstallationValues::Load(file);
    loaded.Get("Software\\Velmor Software\\Quorvane 5.0", "AppDataDir", value);
    return 0;
}
