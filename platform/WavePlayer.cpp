/*
 * Plays sounds on one worker thread, fed through a single slot that holds the newest request. The
 * worker takes the name out, looks up the candidate files, decodes the first that is a valid sound
 * and hands it to the output, which returns when the sound has ended. One mutex guards the slot
 * and the busy and stop flags; it is not held during playback, so callers do not wait for a sound.
 * Destruction sets the stop flag and joins the worker, which first plays what is still in the
 * slot.
 */
#include "platform/WavePlayer.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Log.h"

namespace orva::platform {

namespace fs = std::filesystem;

namespace {

// ALSA writes its own diagnostics to standard error (a machine without a sound
// card gets several lines per attempt); the player reports through the log.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The formats match the bytes as WaveSound stores them. 24-bit samples take three bytes each,
// hence the packed S24_3LE and not S24_LE, which uses four.
snd_pcm_format_t AlsaFormat(int bits) {
    switch (bits) {
        case 8: return SND_PCM_FORMAT_U8;
        case 16: return SND_PCM_FORMAT_S16_LE;
        case 24: return SND_PCM_FORMAT_S24_3LE;
        case 32: return SND_PCM_FORMAT_S32_LE;
        default: return SND_PCM_FORMAT_UNKNOWN;
    }
}

// Closes the device on every way out of Play once it has been opened.
struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};

}  // namespace

AlsaSoundOutput::AlsaSoundOutput(std::string device) : device_(std::move(device)) {
    // The handler belongs to the whole process, not to one output, so it is set once however many
    // outputs are made.
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(&QuietAlsa); });
}

bool AlsaSoundOutput::Play(const fs::path&, const WaveSound& sound, std::string& error) {
    const snd_pcm_format_t format = AlsaFormat(sound.format.bitsPerSample);
    if (format == SND_PCM_FORMAT_UNKNOWN) {
        error = "unsupported sample size";
        return false;
    }
    snd_pcm_t* raw = nullptr;
    // Opened without blocking: a device another program holds is not waited for.
    int rc = snd_pcm_open(&raw, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc < 0) {
        error = "no sound device (\"" + device_ + "\": " + snd_strerror(rc) + ")";
        return false;
    }
    std::unique_ptr<snd_pcm_t, PcmCloser> pcm(raw);
    // Only the opening is non-blocking. Back in blocking mode, the writes below wait for room in
    // the buffer instead of failing with EAGAIN.
    snd_pcm_nonblock(pcm.get(), 0);
    // The last two arguments let ALSA resample when the card lacks the rate, and ask for a latency
    // of 200000 microseconds.
    rc = snd_pcm_set_params(pcm.get(), format, SND_PCM_ACCESS_RW_INTERLEAVED,
                            static_cast<unsigned>(sound.format.channels),
                            static_cast<unsigned>(sound.format.sampleRate), 1, 200000);
    if (rc < 0) {
        error = "the sound device \"" + device_ + "\" refuses the format: " + snd_strerror(rc);
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(sound.format.BytesPerFrame());
    std::size_t done = 0;
    const std::size_t frames = sound.FrameCount();
    while (done < frames) {
        // A write may take fewer frames than offered, so the loop goes on from `done`. That counts
        // frames, not bytes: after 100 frames of 16-bit stereo the next byte is 400.
        snd_pcm_sframes_t n = snd_pcm_writei(pcm.get(), sound.samples.data() + done * frameBytes, frames - done);
        // After an underrun or a suspend, recovery returns 0; `done` then stays as it is and the
        // same frames are offered again. Other errors come back negative and end the playback.
        if (n < 0) n = snd_pcm_recover(pcm.get(), static_cast<int>(n), 1);
        if (n < 0) {
            error = std::string("the sound device stopped: ") + snd_strerror(static_cast<int>(n));
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Waits until the buffered frames have been heard; closing the device at once would cut off
    // the end of the sound.
    snd_pcm_drain(pcm.get());
    return true;
}

std::unique_ptr<SoundOutput> MakeSoundOutput() {
    return std::make_unique<AlsaSoundOutput>();
}

fs::path InstalledSoundFolder(const fs::path& executable) {
    // A bare program name gives an empty path, which the search for sound files skips.
    if (executable.empty() || !executable.has_parent_path()) return {};
    return executable.parent_path().parent_path() / "share" / "quorvane" / "sounds";
}

WavePlayer::WavePlayer(std::vector<fs::path> folders, std::unique_ptr<SoundOutput> output)
    : folders_(std::move(folders)), output_(std::move(output)) {
    // Started in the body, when the folders and the output are in place, because the worker may
    // use them at once.
    worker_ = std::thread([this] { Work(); });
}

WavePlayer::~WavePlayer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex: otherwise the change could fall between the worker's test and its
        // sleep, and the join below would wait forever.
        stop_ = true;  // a sound asked for before is still played
    }
    wake_.notify_all();
    worker_.join();
}

void WavePlayer::PlayAsync(const std::string& fileName) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = fileName;
    }
    wake_.notify_all();
}

void WavePlayer::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // `busy_` is needed as well, since the slot is emptied before the sound starts.
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

std::optional<fs::path> WavePlayer::FindSoundFile(const std::string& fileName) const {
    std::vector<fs::path> files = FindSoundFiles(fileName);
    if (files.empty()) return std::nullopt;
    return files.front();
}

std::vector<fs::path> WavePlayer::FindSoundFiles(const std::string& fileName) const {
    std::vector<fs::path> files;
    // System calls end a path at its first zero, so such a name would open a different file from
    // the one it spells.
    if (fileName.empty() || fileName.find('\0') != std::string::npos) return files;
    std::string name = fileName;
    const fs::path asked(fileName);
    if (asked.is_absolute()) {
        // A full path names its own file; when that is missing, the file of
        // that name in the folders plays instead.
        std::error_code ec;
        if (fs::is_regular_file(asked, ec)) files.push_back(asked);
        name = asked.filename().string();
    }
    // Keeps the search to files directly inside a folder. A full path has been reduced to its last
    // part by now and is still returned if it was found above.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        return files;
    for (const fs::path& folder : folders_) {
        if (folder.empty()) continue;
        const fs::path candidate = folder / name;
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        bool seen = false;
        // Compares the files themselves, not their spelling, so a full path into one of the
        // folders is not tried twice.
        for (const fs::path& file : files) seen = seen || fs::equivalent(file, candidate, ec);
        if (!seen) files.push_back(candidate);
    }
    return files;
}

void WavePlayer::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
        if (!pending_) break;  // stopping with nothing left to play
        // The slot is emptied before the mutex is released, so a request made during playback
        // stays in it for the next round.
        const std::string name = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        PlayNow(name);
        lock.lock();
        busy_ = false;
        if (!pending_) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

void WavePlayer::PlayNow(const std::string& fileName) {
    const std::vector<fs::path> files = FindSoundFiles(fileName);
    if (files.empty()) {
        std::string where;
        for (const fs::path& folder : folders_)
            if (!folder.empty()) where += (where.empty() ? "" : ", ") + folder.string();
        ReportOnce("file:" + fileName, "The sound \"" + fileName + "\" is not in " + (where.empty() ? "any folder" : where));
        return;
    }
    // A file of the user's that is no sound (damaged, cut short, too large)
    // leaves the sound to the next file of its name, the program's own.
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string error;
        const std::optional<WaveSound> sound = ReadWaveFile(files[i], error);
        if (!sound) {
            ReportOnce("read:" + files[i].string(), "The sound cannot be played: " + error +
                                                        (i + 1 < files.size() ? "; " + files[i + 1].string() + " is tried in its place" : ""));
            continue;
        }
        // An output failure does not move on to the next file, which would meet the same device.
        // The one key "output" means a single log line for all sounds.
        if (!output_->Play(files[i], *sound, error)) ReportOnce("output", "Sounds are not played: " + error);
        return;
    }
}

void WavePlayer::ReportOnce(const std::string& key, const std::string& text) {
    // `reported_` needs no lock, as only the worker thread reaches this method.
    if (!reported_.insert(key).second) return;
    LogLine() << text;
}

}  // namespace orva::platform
