/*
 * Hands sound names to the one installed player, held as a plain pointer that is never deleted
 * here.
 */
#include "platform/Sound.h"

namespace orva::platform {
namespace {
SoundPlayer* gPlayer = nullptr;
}

SoundPlayer* SetSoundPlayer(SoundPlayer* player) {
    SoundPlayer* previous = gPlayer;
    gPlayer = player;
    return previous;
}

void PlaySoundAsync(const std::string& fileName) {
    if (gPlayer != nullptr) gPlayer->PlayAsync(fileName);
}

}  // namespace orva::platform
