#pragma once
// A playback host for headless tests: no timer runs and no Autopilot pane is
// refreshed. Tests derive from it to record what playback asked.
#include "app/Playback.h"

namespace orva::test {

class NullPlaybackHost : public orva::app::PlaybackHost {
public:
    void Start(int) override {}
    void Stop() override {}
    void RefreshAutopilot() override {}
};

}  // namespace orva::test
