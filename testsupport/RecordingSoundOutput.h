#pragma once
// A sound output for tests: appends one line per sound to a text file in
// place of playing it:
// "played <file>: <channels> channels, <rate> Hz, <bits> bit, <frames> frames".
#include <filesystem>
#include <string>

#include "platform/WavePlayer.h"

namespace orva::test {

class RecordingSoundOutput : public platform::SoundOutput {
public:
    explicit RecordingSoundOutput(std::filesystem::path record) : record_(std::move(record)) {}
    bool Play(const std::filesystem::path& file, const platform::WaveSound& sound, std::string& error) override;
    static std::string Describe(const std::filesystem::path& file, const platform::WaveSound& sound);

private:
    std::filesystem::path record_;
};

}  // namespace orva::test
