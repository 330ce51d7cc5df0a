#pragma once
// The shell's small dialogs: the Hedger or Speculator setup, the licence
// agreement viewer, the live-support meeting dialog and the modeless Quick
// Start window. What they decide and store is in StartupDialogs.
#include <functional>
#include <memory>
#include <string>

#include "document/FrameServices.h"

class wxWindow;

namespace orva::app {

/// Window names, by which the dialogs are found on screen.
inline constexpr const char* kHedgerDialogName = "HedgerOrSpeculator";
inline constexpr const char* kEulaDialogName = "Eula";
inline constexpr const char* kLiveSupportDialogName = "LiveSupport";
inline constexpr const char* kQuickStartName = "QuickStart";

/// Control ids the dialogs share with their stored answers' descriptions.
namespace dialog_control {
inline constexpr int kUpperOk = 1;
inline constexpr int kLowerOk = 2;
inline constexpr int kMeetingId = 512;
inline constexpr int kHedger = 875;
inline constexpr int kSpeculator = 878;
inline constexpr int kAccept = 878;   ///< the agreement's accept choice
inline constexpr int kDecline = 875;  ///< and its decline choice
inline constexpr int kAgreement = 958;
inline constexpr int kSellSide = 997;
inline constexpr int kBuySide = 998;
inline constexpr int kHedgingQuestion = 1008;
inline constexpr int kDontShowAgain = 1796;
inline constexpr int kVideoLink = 214;
inline constexpr int kHelpLink = 213;
}  // namespace dialog_control

using UrlOpener = std::function<void(const std::string&)>;

/// The Hedger or Speculator setup, modal; OK stores the answers.
void RunHedgerOrSpeculator(wxWindow* parent);
/// The licence agreement, modal; `viewOnly` hides the accept and decline choice.
/// True when closed with the agreement accepted (always true when only viewed).
bool RunEula(wxWindow* parent, bool viewOnly);
/// The live-support meeting dialog, modal: OK opens the meeting of the typed id.
void RunLiveSupport(wxWindow* parent, const UrlOpener& openUrl);
/// The modeless Quick Start window; `closed` is called when its window is destroyed.
std::unique_ptr<orva::document::HowToWindow> CreateQuickStart(wxWindow* parent, UrlOpener openUrl,
                                                              std::function<void()> closed);

}  // namespace orva::app
