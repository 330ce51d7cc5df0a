#pragma once
// The program's sound player: plays RIFF/WAVE files by full path or by plain
// file name, found in a list of folders, on a worker thread of its own so that the caller never
// waits. The samples go to a SoundOutput: the sound card through ALSA, or, for
// the tests of the real program, a file that records what would have played.
// A missing device or file is written to the log once and never stops the caller.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Sound.h"
#include "platform/WaveFile.h"

namespace orva::platform {

/// Where decoded sounds go.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    /// Plays the sound to its end (called on the player's worker thread).
    /// False, with the reason in `error`, when it cannot be played.
    virtual bool Play(const std::filesystem::path& file, const WaveSound& sound, std::string& error) = 0;
};

/// The sound card through ALSA's PCM device `device` ("default": the user's
/// configured output). A device that is busy or absent is not waited for.
class AlsaSoundOutput : public SoundOutput {
public:
    explicit AlsaSoundOutput(std::string device = "default");
    bool Play(const std::filesystem::path& file, const WaveSound& sound, std::string& error) override;

private:
    std::string device_;
};

/// The output the program uses: the sound card.
std::unique_ptr<SoundOutput> MakeSoundOutput();

/// The installed sounds of the program running from `executable`:
/// <prefix>/share/quorvane/sounds beside <prefix>/bin (the build tree keeps
/// the same shape).
std::filesystem::path InstalledSoundFolder(const std::filesystem::path& executable);

class WavePlayer : public SoundPlayer {
public:
    /// Looks for sound files in `folders`, first to last.
    WavePlayer(std::vector<std::filesystem::path> folders, std::unique_ptr<SoundOutput> output);
    /// Plays a sound still waiting to start, then stops the worker.
    ~WavePlayer() override;
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    /// Queues the sound and returns at once; a sound asked for while another
    /// is still waiting to start takes its place.
    void PlayAsync(const std::string& fileName) override;
    /// Blocks until nothing is waiting or playing.
    void WaitUntilIdle();

    /// A full path to a regular file is that file; otherwise the first
    /// folder's regular file of the name (of a full path: of its last part).
    /// Nothing for a relative name that is not a plain file name (a
    /// separator, "." or "..") or a name found nowhere.
    std::optional<std::filesystem::path> FindSoundFile(const std::string& fileName) const;
    /// Every file the name may play, in the order they are tried: the one
    /// FindSoundFile finds first, then the folders' later files of its name
    /// (each once). A file that cannot be read as a sound (damaged, too
    /// large, not a sound at all) is passed over for the next.
    std::vector<std::filesystem::path> FindSoundFiles(const std::string& fileName) const;

private:
    void Work();
    void PlayNow(const std::string& fileName);
    /// Writes a problem to the log the first time it occurs.
    void ReportOnce(const std::string& key, const std::string& text);

    std::vector<std::filesystem::path> folders_;
    std::unique_ptr<SoundOutput> output_;
    std::set<std::string> reported_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<std::string> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace orva::platform
