#pragma once
// Short notification sounds played by file name ("ding.wav" when a simulated
// order fills). The UI installs a player at start-up; without one nothing is
// played. Playing never blocks the caller.
#include <string>

namespace orva::platform {

/// The sound of a simulated order's fill.
inline constexpr const char* kFillSound = "ding.wav";
/// The sound of a Ctrl+click on the chart window's corner box.
inline constexpr const char* kCornerSound = "corner.wav";

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    /// Starts the sound file asynchronously; a missing file plays nothing.
    virtual void PlayAsync(const std::string& fileName) = 0;
};

/// Installs the player and returns the previous one (nullptr: none). The
/// caller keeps it alive while installed.
SoundPlayer* SetSoundPlayer(SoundPlayer* player);
/// Plays the file through the installed player, if any.
void PlaySoundAsync(const std::string& fileName);

}  // namespace orva::platform
