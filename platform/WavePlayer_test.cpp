/*
 * Runs the player on temporary folders with outputs that record, fail or hold each sound, then
 * compares the record and the captured log. Most tests keep the player in an inner block, so that
 * its destructor has joined the worker before the results are read. Waiting for idle after each
 * request matters too: a request still in the slot is replaced by the next one. The remaining
 * tests cover the name lookup, the installed folder and the default output.
 */
#include "platform/WavePlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "testsupport/RecordingSoundOutput.h"
#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

namespace fs = std::filesystem;

// The samples are one constant byte, because the tests look only at the format and the number of
// frames.
fs::path WavePlayerWriteSound(const test::TempDir& dir, const std::string& name, WaveFormat format, std::size_t frames) {
    WaveSound s;
    s.format = format;
    s.samples.assign(frames * static_cast<std::size_t>(format.BytesPerFrame()), 0x40);
    const std::vector<std::uint8_t> image = EncodeWave(s);
    return dir.Write(name, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

// A record that does not exist gives an empty list, so a sound that was not played shows up as a
// failed comparison.
std::vector<std::string> WavePlayerRecordLines(const fs::path& record) {
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
std::size_t WavePlayerCount(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST(WavePlayer, PlaysTheFileOfTheFirstFolderThatHasIt) {
    test::TempDir own, installed, out;
    const fs::path ownDing = WavePlayerWriteSound(own, "ding.wav", {1, 8000, 8}, 80);
    WavePlayerWriteSound(installed, "ding.wav", {1, 22050, 16}, 100);
    const fs::path corner = WavePlayerWriteSound(installed, "corner.wav", {2, 44100, 16}, 30);
    const fs::path record = out / "record.txt";
    ScopedLogCapture log;
    {
        // The empty first folder must be skipped without a log line. "ding.wav" exists in both of
        // the others in different formats, so the recorded format also shows which file was taken.
        WavePlayer player({fs::path(), own.Path(), installed.Path()}, std::make_unique<orva::test::RecordingSoundOutput>(record));
        player.PlayAsync("ding.wav");
        // Without this wait "corner.wav" could replace "ding.wav" before the worker had taken it.
        player.WaitUntilIdle();
        player.PlayAsync("corner.wav");
        player.WaitUntilIdle();
    }
    EXPECT_EQ(WavePlayerRecordLines(record),
              (std::vector<std::string>{"played " + ownDing.string() + ": 1 channels, 8000 Hz, 8 bit, 80 frames",
                                        "played " + corner.string() + ": 2 channels, 44100 Hz, 16 bit, 30 frames"}));
    EXPECT_EQ(log.Text(), "");
}

TEST(WavePlayer, FindsFullPathsAndPlainFileNamesOnly) {
    test::TempDir dir;
    WavePlayerWriteSound(dir, "ding.wav", {1, 8000, 8}, 8);
    fs::create_directories(dir / "sub");
    WavePlayerWriteSound(dir, "sub/inner.wav", {1, 8000, 8}, 8);
    // A folder with the name of a sound, to show that existing is not enough: only regular files
    // count.
    fs::create_directories(dir / "folder.wav");
    WavePlayer player({dir / "sub", dir.Path()}, std::make_unique<orva::test::RecordingSoundOutput>(dir / "record.txt"));
    struct NameCase {
        std::string name;
        bool found;
    };
    // "sub/inner.wav" is refused although that file exists below a searched folder, because a
    // relative name may hold no separator. "/nowhere/inner.wav" is found through its last part.
    // The explicit length 10 keeps the zero and the "x" after it in the last name.
    const std::vector<NameCase> cases = {
        {"ding.wav", true},        {"inner.wav", true},    {"", false},
        {".", false},              {"..", false},          {"../ding.wav", false},
        {"sub/inner.wav", false},  {"sub\\inner.wav", false}, {(dir / "ding.wav").string(), true},
        {"/nowhere/inner.wav", true}, {"/nowhere/absent.wav", false}, {"/", false},
        {"folder.wav", false},     {"absent.wav", false},  {std::string("ding.wav\0x", 10), false},
    };
    for (const NameCase& c : cases) EXPECT_EQ(player.FindSoundFile(c.name).has_value(), c.found) << "name \"" << c.name << "\"";
    // A full path that is missing falls back to its name in the folders.
    EXPECT_EQ(player.FindSoundFile("/nowhere/inner.wav"), dir / "sub" / "inner.wav");
    EXPECT_EQ(player.FindSoundFile((dir / "ding.wav").string()), dir / "ding.wav");
}

TEST(WavePlayer, AMissingOrBrokenFileIsReportedOnce) {
    test::TempDir dir;
    // After the 12-byte header only "junk" is left, 4 bytes where a chunk header needs 8, so the
    // parser ends without having seen a format.
    dir.Write("broken.wav", "RIFF....WAVEjunk");
    ScopedLogCapture log;
    {
        WavePlayer player({dir.Path()}, std::make_unique<orva::test::RecordingSoundOutput>(dir / "record.txt"));
        // Each name is asked for three times and waited for, so all nine requests reach the worker
        // and only the repeated reports are held back.
        for (int round = 0; round < 3; ++round) {
            // "../escape.wav" is turned down as a name before any folder is searched, yet it is
            // logged like a file that was not found.
            for (const char* name : {"absent.wav", "broken.wav", "../escape.wav"}) {
                player.PlayAsync(name);
                player.WaitUntilIdle();
            }
        }
    }
    const std::string text = log.Text();
    EXPECT_EQ(WavePlayerCount(text, "The sound \"absent.wav\" is not in " + dir.Path().string()), 1u) << text;
    EXPECT_EQ(WavePlayerCount(text, "broken.wav: the file has no format chunk"), 1u) << text;
    EXPECT_EQ(WavePlayerCount(text, "The sound \"../escape.wav\" is not in"), 1u) << text;
    EXPECT_FALSE(fs::exists(dir / "record.txt")) << "nothing was played";
}

TEST(WavePlayer, AFileThatIsNoSoundLeavesTheSoundToTheNextFileOfItsName) {
    using namespace std::string_literals;
    test::TempDir own, installed, out;
    const fs::path ding = WavePlayerWriteSound(installed, "ding.wav", {1, 22050, 16}, 100);
    struct Case {
        const char* name;
        std::string bytes;
        std::string logged;
    };
    // The literals with the "s" suffix keep their zero bytes. The short header is 16 bytes, which
    // leaves 4 after "WAVE", too few for a chunk. The last case is one byte over the size limit.
    const std::vector<Case> cases{
        {"random bytes", "\x8f\x01zq\xff\x00 no sound at all"s, "not a RIFF/WAVE file"},
        {"a header cut short", "RIFF\x24\x00\x00\x00WAVEfmt "s, "the file has no format chunk"},
        {"too large", std::string((16u << 20) + 1, 'R'), "is too large for a sound"},
    };
    for (const Case& c : cases) {
        const fs::path mine = own.Write("ding.wav", c.bytes);
        // The record lies outside both searched folders and has a name of its own per case, so no
        // case reads the lines of another.
        const fs::path record = out / (std::string(c.name) + ".txt");
        ScopedLogCapture log;
        {
            WavePlayer player({own.Path(), installed.Path()}, std::make_unique<orva::test::RecordingSoundOutput>(record));
            player.PlayAsync(mine.string());  // as the account asks: a full path into the data folder
            player.WaitUntilIdle();
        }
        // The damaged file is found twice, by its full path and by its name in the first folder,
        // but is listed once. The installed file is therefore the next candidate, and the log
        // names it as such.
        EXPECT_EQ(WavePlayerRecordLines(record),
                  std::vector<std::string>{"played " + ding.string() + ": 1 channels, 22050 Hz, 16 bit, 100 frames"})
            << c.name;
        EXPECT_NE(log.Text().find("The sound cannot be played: " + mine.string()), std::string::npos) << c.name << ": " << log.Text();
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.name << ": " << log.Text();
        EXPECT_NE(log.Text().find(ding.string() + " is tried in its place"), std::string::npos) << c.name << ": " << log.Text();
    }
}

TEST(WavePlayer, WithoutASoundDeviceThePlayerReportsOnceAndGoesOn) {
    test::TempDir dir;
    // 200 bytes of 16-bit mono make 100 frames, a valid sound, so the failure can only come from
    // the device.
    const WaveSound sound{{1, 8000, 16}, std::vector<std::uint8_t>(200, 0)};
    AlsaSoundOutput absent("orva_no_such_device");
    std::string error;
    EXPECT_FALSE(absent.Play(dir / "x.wav", sound, error));
    EXPECT_NE(error.find("no sound device (\"orva_no_such_device\""), std::string::npos) << error;

    WavePlayerWriteSound(dir, "ding.wav", {1, 8000, 16}, 100);
    ScopedLogCapture log;
    {
        WavePlayer player({dir.Path()}, std::make_unique<AlsaSoundOutput>("orva_no_such_device"));
        // The device is tried again for each of the four requests; only the log line is limited to
        // one.
        for (int i = 0; i < 4; ++i) {
            player.PlayAsync("ding.wav");
            player.WaitUntilIdle();
        }
    }
    EXPECT_EQ(WavePlayerCount(log.Text(), "Sounds are not played: no sound device"), 1u) << log.Text();
}

// An output that holds every sound until the test lets it go.
class WavePlayerHeldOutput : public SoundOutput {
public:
    // Waiting on the condition variable releases the mutex, so the test can read `started` and set
    // `released` while the worker is held here. `started` is filled and announced before the wait,
    // which tells the test that the worker has left the slot empty.
    bool Play(const fs::path& file, const WaveSound&, std::string&) override {
        std::unique_lock<std::mutex> lock(mutex);
        started.push_back(file.filename().string());
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        return true;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> started;
    // Stays true once set, so sounds after the first pass through without being held.
    bool released = false;
};

TEST(WavePlayer, TheCallerNeverWaitsAndTheNewestSoundReplacesOneNotStarted) {
    test::TempDir dir;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) WavePlayerWriteSound(dir, name, {1, 8000, 8}, 4);
    auto held = std::make_unique<WavePlayerHeldOutput>();
    // Taken before the pointer moves into the player. The object itself stays where it is and
    // lives as long as the player, so the reference remains valid to the end of the test.
    WavePlayerHeldOutput& output = *held;
    WavePlayer player({dir.Path()}, std::move(held));
    player.PlayAsync("a.wav");
    {
        std::unique_lock<std::mutex> lock(output.mutex);
        // Until "a" has started it may still be in the slot, where "b" would replace it and the
        // expected order would be lost.
        output.changed.wait(lock, [&] { return !output.started.empty(); });
    }
    // "a" is playing and held: these calls return at once; "c" takes "b"'s place.
    player.PlayAsync("b.wav");
    player.PlayAsync("c.wav");
    {
        std::lock_guard<std::mutex> lock(output.mutex);
        // Changed under the mutex that the held output waits with, so the wake-up cannot slip in
        // between its test and its sleep.
        output.released = true;
    }
    output.changed.notify_all();
    player.WaitUntilIdle();
    // Declared after the player and therefore released before the player's destructor runs.
    std::lock_guard<std::mutex> lock(output.mutex);
    EXPECT_EQ(output.started, (std::vector<std::string>{"a.wav", "c.wav"}));
}

TEST(WavePlayer, ASoundAskedForJustBeforeTheEndIsStillPlayed) {
    test::TempDir dir;
    WavePlayerWriteSound(dir, "corner.wav", {1, 8000, 8}, 4);
    // Repeated because the outcome depends on timing: the destructor may run before or after the
    // worker wakes, and the sound must be played in both cases.
    for (int round = 0; round < 20; ++round) {
        const fs::path record = dir / ("record" + std::to_string(round) + ".txt");
        {
            WavePlayer player({dir.Path()}, std::make_unique<orva::test::RecordingSoundOutput>(record));
            // There is deliberately no wait here; the block ends at once and the destructor meets
            // a request that may not have started.
            player.PlayAsync("corner.wav");
        }
        EXPECT_EQ(WavePlayerRecordLines(record).size(), 1u) << "round " << round;
    }
}

TEST(WavePlayer, TheProgramsSoundsLieBesideItsBinFolder) {
    // Only the path is computed, so the folders need not exist: the program's name and "bin" are
    // removed, then the shared part is added.
    EXPECT_EQ(InstalledSoundFolder("/opt/q/bin/QVN5"), fs::path("/opt/q/share/quorvane/sounds"));
    EXPECT_EQ(InstalledSoundFolder("/usr/local/bin/QVN5"), fs::path("/usr/local/share/quorvane/sounds"));
    EXPECT_EQ(InstalledSoundFolder(fs::path()), fs::path());
}

TEST(WavePlayer, TheProgramPlaysOnTheSoundCard) {
    // Making the output only stores the device name; the device is opened when a sound is played,
    // so this needs no sound card.
    EXPECT_NE(dynamic_cast<AlsaSoundOutput*>(MakeSoundOutput().get()), nullptr);
}

}  // namespace
}  // namespace orva::platform
