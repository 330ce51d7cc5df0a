#pragma once
// What the shell's small dialogs decide, apart from their windows: the
// Hedger or Speculator setup (its stored answers and the commodity groups a
// hedger trades), the live-support meeting address, the Quick Start
// window's closing, and the About box's version text.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orva::app {

/// The commodity groups a hedger may trade, one bit each of "HEDGING_GROUPS".
struct HedgingGroup {
    int bit;
    const char* name;
    int checkBox;  ///< the dialog's check box
};
inline constexpr int kHedgingGroupCount = 8;
std::span<const HedgingGroup> HedgingGroups();
using HedgingGroupFlags = std::array<bool, kHedgingGroupCount>;  ///< by bit
std::uint32_t PackHedgingGroups(const HedgingGroupFlags& groups);
HedgingGroupFlags UnpackHedgingGroups(std::uint32_t packed);

/// The answers of the Hedger or Speculator setup.
struct HedgerChoice {
    bool hedger = false;  ///< the activity: Hedger, else Speculator
    int side = 0;         ///< 0 sell-side producer, 1 buy-side commercial consumer
    HedgingGroupFlags groups{};
    bool operator==(const HedgerChoice&) const = default;
};
/// The dialog's first answers from the stored settings.
HedgerChoice LoadHedgerChoice();
/// OK: stores the activity; a hedger's also hides filled orders on a
/// position line, reopens the last book at start-up and keeps the side and
/// groups. A speculator's leaves everything else as it was.
void StoreHedgerChoice(const HedgerChoice& choice);

/// The live-support service's join address (HTTPS), followed by the meeting id.
inline constexpr const char* kLiveSupportJoin = "https://meet.quorvane.example/join/";
/// The address that joins the meeting whose id was typed: spaces and hyphens
/// are dropped; nothing (no address) unless what is left is digits only.
std::optional<std::string> MeetingJoinAddress(std::string_view typedId);

/// The Quick Start window's two links: the video page and the help site's start topic.
inline constexpr const char* kQuickStartHelpTopic = "node/1457";
/// The link buttons' text colours (red, green, blue): unvisited and visited.
inline constexpr std::uint32_t kLinkColour = 0x0000EE;
inline constexpr std::uint32_t kVisitedLinkColour = 0x551A8B;
/// Closing the Quick Start window (Close or Cancel) stores whether it opens at the next start.
void CloseQuickStart(bool dontShowAgain);

/// The height of a dialog's picture stretched to the dialog's width: the
/// picture's height times the target width over its width, truncated; 0 for
/// a picture without width.
int ScaledPictureHeight(int pictureWidth, int pictureHeight, int targetWidth);

/// One file of the program and its version.
struct FileVersion {
    std::string name;
    std::string version;
};
/// One line per file: its name, " v", its version and "\r\n".
std::string FileVersionLines(const std::vector<FileVersion>& files);
/// The About box's version text: "\r\nVersion: ", the lines without their
/// last line break, and "\r\n".
std::string AboutVersionText(const std::vector<FileVersion>& files);

}  // namespace orva::app
