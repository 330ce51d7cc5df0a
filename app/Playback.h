#pragma once
// Chart playback: the Play Controls commands that step, play, rewind and
// jump the current chart's replay position, their enabled and checked rules,
// the play-to-end mode button, and the one timer step of a running playback.
// The frame owns the timer and the Autopilot pane; it hands them in through
// PlaybackHost.
#include <span>
#include <string>

#include "document/DocCommands.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {

/// What playback asks of the frame: its playback timer (timer 2300), and
/// the Autopilot pane shown again after each step, jump and timer step.
class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
    /// The Autopilot pane shows the chart's new current bar (no recalculation).
    virtual void RefreshAutopilot() = 0;
};

/// Which playback button is pressed (the document keeps it).
namespace playback_state {
inline constexpr int kAtBeginning = 0;
inline constexpr int kBack20 = 1;
inline constexpr int kBack1 = 2;
inline constexpr int kFastReverse = 3;
inline constexpr int kPlayingBackward = 4;
inline constexpr int kStopped = 5;
inline constexpr int kPlaying = 6;
inline constexpr int kFastForward = 7;
inline constexpr int kForward1 = 8;
inline constexpr int kForward20 = 9;
inline constexpr int kAtEnd = 10;
}  // namespace playback_state

/// The playback command ids.
namespace playback_cmd {
inline constexpr int kFastForward = 32781;
inline constexpr int kStep1 = 32782;
inline constexpr int kStep20 = 32783;
inline constexpr int kPlay = 32784;
inline constexpr int kBeginning = 32785;
inline constexpr int kEnd = 32786;
inline constexpr int kRewind = 32787;
inline constexpr int kPlayBackward = 32788;
inline constexpr int kBack1 = 32789;
inline constexpr int kBack20 = 32790;
inline constexpr int kStop = 32791;
inline constexpr int kPlayToEnd = 32935;
}  // namespace playback_cmd

enum class PlaybackKind { Play, Step, Jump, Stop, PlayToEnd };

/// One playback command.
struct PlaybackCommand {
    int id;
    PlaybackKind kind;
    int state;         ///< the button state it sets (Stop: 5)
    int step;          ///< bars a step or a timer firing moves; 0 for jumps and Stop
    int speedSetting;  ///< plays: the setting of steps per second; else 0
    bool forward;      ///< enabled while the current bar is not the last (else: not the first)
};
std::span<const PlaybackCommand> PlaybackCommands();
const PlaybackCommand* FindPlaybackCommand(int id);

class Playback {
public:
    explicit Playback(PlaybackHost& host) : host_(host) {}

    /// Runs a playback command on the book (null: none); false when the id is
    /// not a playback command.
    bool Run(int commandId, orva::document::COrvaDoc* doc);
    /// The command's enabled and checked state.
    orva::document::CommandState Update(int commandId, const orva::document::COrvaDoc* doc) const;
    /// One firing of the timer: moves the current chart by the step, unless
    /// the book is being downloaded; stops at the first or the last bar.
    void OnTimer(orva::document::COrvaDoc* doc);
    /// The Stop command.
    void Stop(orva::document::COrvaDoc* doc);

    int PlayStep() const { return playStep_; }
    bool Running() const { return running_; }
    int IntervalMs() const { return intervalMs_; }

    /// The stored play-to-end mode (a missing value reads as 2).
    static int PlayToEndMode();
    /// The mode after the button is pressed: 2, 1, 0, 3 and round again.
    static int NextPlayToEndMode(int mode);
    /// The play-to-end button's tooltip for a mode; empty for an unknown mode.
    static std::string PlayToEndTip(int mode);

private:
    void StopTimer();
    PlaybackHost& host_;
    int playStep_ = 1;
    bool running_ = false;
    int intervalMs_ = 0;
};

}  // namespace orva::app
