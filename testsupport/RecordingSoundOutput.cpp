/*
 * Stands in for audio playback by turning each sound's format and length into one line of text and
 * appending it to the record file.
 */
#include "testsupport/RecordingSoundOutput.h"

#include <fstream>
#include <sstream>

namespace orva::test {

std::string RecordingSoundOutput::Describe(const std::filesystem::path& file, const platform::WaveSound& sound) {
    std::ostringstream line;
    line << "played " << file.string() << ": " << sound.format.channels << " channels, " << sound.format.sampleRate
         << " Hz, " << sound.format.bitsPerSample << " bit, " << sound.FrameCount() << " frames";
    return line.str();
}

bool RecordingSoundOutput::Play(const std::filesystem::path& file, const platform::WaveSound& sound, std::string& error) {
    std::ofstream out(record_, std::ios::app);
    out << Describe(file, sound) << '\n';
    out.flush();
    // An ofstream buffers its output, so only after the flush does this test cover a failed write
    // as well as a failed open.
    if (!out) {
        error = "cannot write the sound record " + record_.string();
        return false;
    }
    return true;
}

}  // namespace orva::test
