/*
 * Turns playback command ids into moves of the current chart's bar. A table describes each
 * command: Run finds the row and starts the host's timer, steps, jumps or stops, and Update reads
 * the same row for the enabled and checked state. A play moves nothing by itself. Run leaves the
 * direction in playStep_, and each OnTimer call then moves by it until an end is reached. The
 * pressed button is kept in the document, the play-to-end mode in the program settings.
 */
#include "app/Playback.h"

#include <cstdint>

#include "document/BookChart.h"
#include "document/COrvaDoc.h"
#include "settings/ProgSettings.h"

namespace orva::app {

namespace {

namespace st = playback_state;
namespace id = playback_cmd;
using orva::document::CommandState;

// Jumps carry step 0 because Run works out their distance from the chart. The play-to-end row's
// state 0 equals kAtBeginning, but Update returns for that kind before it compares states.
constexpr PlaybackCommand kPlaybackCommands[] = {
    {id::kFastForward, PlaybackKind::Play, st::kFastForward, 1, settings::setting::VCR_SPEED_FAST, true},
    {id::kPlay, PlaybackKind::Play, st::kPlaying, 1, settings::setting::VCR_SPEED_PLAY, true},
    {id::kRewind, PlaybackKind::Play, st::kFastReverse, -1, settings::setting::VCR_SPEED_FAST, false},
    {id::kPlayBackward, PlaybackKind::Play, st::kPlayingBackward, -1, settings::setting::VCR_SPEED_PLAY, false},
    {id::kStep1, PlaybackKind::Step, st::kForward1, 1, 0, true},
    // The twenty-bar steps (their button texts say 28; they move 20).
    {id::kStep20, PlaybackKind::Step, st::kForward20, 20, 0, true},
    {id::kBack1, PlaybackKind::Step, st::kBack1, -1, 0, false},
    {id::kBack20, PlaybackKind::Step, st::kBack20, -20, 0, false},
    {id::kBeginning, PlaybackKind::Jump, st::kAtBeginning, 0, 0, false},
    {id::kEnd, PlaybackKind::Jump, st::kAtEnd, 0, 0, true},
    {id::kStop, PlaybackKind::Stop, st::kStopped, 0, 0, true},
    {id::kPlayToEnd, PlaybackKind::PlayToEnd, 0, 0, 0, true},
};


// 1 at the first bar, 2 at the last, else 0 (the first wins on a chart of one bar).
int BarPosition(const orva::document::BookChart& chart) {
    const int bar = chart.GetCurrentBar();
    if (bar == 0) return 1;
    // Bars count from 0, so on a chart of 300 bars the last is 299.
    if (bar == chart.GetBarCount() - 1) return 2;
    return 0;
}

}  // namespace

std::span<const PlaybackCommand> PlaybackCommands() { return kPlaybackCommands; }

// The pointer leads into the constant table, so it stays valid and nobody frees it. Null means the
// id is not a playback command.
const PlaybackCommand* FindPlaybackCommand(int commandId) {
    for (const PlaybackCommand& c : kPlaybackCommands)
        if (c.id == commandId) return &c;
    return nullptr;
}

int Playback::PlayToEndMode() {
    std::int32_t mode = 2;
    // A result of 0 counts as no value. The default is set again so that nothing the call may have
    // left in mode gets through.
    if (settings::GetProgVal(settings::setting::PLAY_END_TWO, &mode, sizeof mode) == 0) mode = 2;
    return mode;
}

int Playback::NextPlayToEndMode(int mode) {
    switch (mode) {
        case 0: return 3;
        case 1: return 0;
        case 2: return 1;
        // Takes both 3 and unknown values, so a stored 9 joins the cycle again at 2 on the next
        // press.
        default: return 2;
    }
}

std::string Playback::PlayToEndTip(int mode) {
    switch (mode) {
        case 0: return "Play to end: Never";
        case 1: return "Play to end: New charts";
        case 2: return "Play to end: All charts";
        case 3: return "Lock charts to date";
        default: return {};
    }
}

// Leaves the document's motion and playStep_ alone; callers set the motion themselves.
void Playback::StopTimer() {
    host_.Stop();
    running_ = false;
}

void Playback::Stop(orva::document::COrvaDoc* doc) {
    if (doc == nullptr) return;
    doc->SetPlaybackMotion(st::kStopped);
    StopTimer();
}

bool Playback::Run(int commandId, orva::document::COrvaDoc* doc) {
    const PlaybackCommand* c = FindPlaybackCommand(commandId);
    if (c == nullptr) return false;
    // Handled before the book is looked at: the mode is a program setting, so the button works
    // with no book open.
    if (c->kind == PlaybackKind::PlayToEnd) {
        const std::int32_t next = NextPlayToEndMode(PlayToEndMode());
        settings::SetProgVal(settings::setting::PLAY_END_TWO, &next, sizeof next);
        return true;
    }
    // True says only that the id was a playback command, not that a bar moved.
    if (doc == nullptr) return true;
    orva::document::BookChart* chart = doc->GetCurrentChart();
    switch (c->kind) {
        case PlaybackKind::Play: {
            if (chart == nullptr) break;
            // Ends a play that is still running, so that the timer starts afresh with the new
            // interval.
            StopTimer();
            doc->SetPlaybackMotion(c->state);
            playStep_ = c->step;
            // Steps per second; a stored speed below 1 plays one step a second.
            std::int32_t speed = settings::GetProgInt(c->speedSetting);
            // Also keeps the division below from dividing by zero.
            if (speed < 1) speed = 1;
            // Whole milliseconds, rounded down: 7 steps a second give 142.
            intervalMs_ = 1000 / speed;
            host_.Start(intervalMs_);
            running_ = true;
            break;
        }
        case PlaybackKind::Step:
            StopTimer();
            // The step's own state holds only while the bar moves; afterwards the document is back
            // at stopped.
            doc->SetPlaybackMotion(c->state);
            playStep_ = c->step;
            doc->StepCurrentBar(c->step);
            doc->SetPlaybackMotion(st::kStopped);
            host_.RefreshAutopilot();
            break;
        case PlaybackKind::Jump: {
            if (chart == nullptr) break;
            // The book's own step to the first or last bar: the Autopilot is
            // marked for recalculation, the account checks for a margin call
            // at the new bar's date and the views hear of it.
            const int target = c->state == st::kAtBeginning ? 0 : chart->GetBarCount() - 1;
            doc->SetPlaybackMotion(c->state);
            // StepCurrentBar takes a distance, not a bar: from bar 150 of 300, End passes 149 and
            // Beginning -150.
            doc->StepCurrentBar(target - chart->GetCurrentBar());
            doc->SetPlaybackMotion(st::kStopped);
            host_.RefreshAutopilot();
            break;
        }
        case PlaybackKind::Stop: Stop(doc); break;
        case PlaybackKind::PlayToEnd: break;
    }
    return true;
}

void Playback::OnTimer(orva::document::COrvaDoc* doc) {
    if (doc == nullptr || doc->IsDownloading()) return;  // the timer keeps running
    orva::document::BookChart* chart = doc->GetCurrentChart();
    if (chart == nullptr) return;
    // Playing on past the first or the last bar ends the playback.
    const int position = BarPosition(*chart);
    // BarPosition cannot serve here: on a chart of one bar it answers 1, and a forward play would
    // never see the end.
    const bool atLast = chart->GetCurrentBar() >= chart->GetBarCount() - 1;
    // Tested before the step, so reaching the last bar does not end the play; the next firing
    // does.
    if ((playStep_ > 0 && atLast) || (playStep_ < 0 && position == 1)) {
        Stop(doc);
        // No step is made on this path, so the views are told here.
        doc->UpdateAllViews(orva::document::hint::kChartDisplay);
        return;
    }
    doc->StepCurrentBar(playStep_);
    host_.RefreshAutopilot();
}

CommandState Playback::Update(int commandId, const orva::document::COrvaDoc* doc) const {
    const PlaybackCommand* c = FindPlaybackCommand(commandId);
    if (c == nullptr || doc == nullptr) return {};
    const orva::document::BookChart* chart = doc->GetCurrentChart();
    const int state = doc->GetPlaybackMotion();
    switch (c->kind) {
        case PlaybackKind::PlayToEnd: return {true, false};
        case PlaybackKind::Stop: return {chart != nullptr, state == st::kStopped};
        default: break;
    }
    // A chart of one bar counts as the first bar, so its forward commands stay enabled and its
    // backward ones do not.
    const bool enabled = chart != nullptr && BarPosition(*chart) != (c->forward ? 2 : 1);
    return {enabled, state == c->state};
}

}  // namespace orva::app
