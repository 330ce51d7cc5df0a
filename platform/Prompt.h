#pragma once
// Message boxes and questions from core code. The core never shows a window:
// it calls ShowMessageBox(), which hands the request to the Prompter that the
// UI installs at start-up (tests install a fake that scripts the answers and
// records the questions). Without a prompter the request is written to the log
// and answered with the safest button (see SafeAnswer).
//
// The type flags and answers keep the numbers of the stored message-box type
// (a block handed between threads carries the 32-bit type).
#include <cstdint>
#include <string>
#include <string_view>

namespace orva::platform {

// Buttons (low four bits of the type).
constexpr std::uint32_t kMbOk = 0x0;
constexpr std::uint32_t kMbOkCancel = 0x1;
constexpr std::uint32_t kMbAbortRetryIgnore = 0x2;
constexpr std::uint32_t kMbYesNoCancel = 0x3;
constexpr std::uint32_t kMbYesNo = 0x4;
constexpr std::uint32_t kMbRetryCancel = 0x5;
/// The question before a modified book closes, in the desktop's words:
/// "Save" (kIdYes), "Close without Saving" (kIdNo) and "Cancel" (kIdCancel).
constexpr std::uint32_t kMbSaveCloseCancel = 0x7;
constexpr std::uint32_t kMbButtonMask = 0xF;
// Icons.
constexpr std::uint32_t kMbIconError = 0x10;
constexpr std::uint32_t kMbIconQuestion = 0x20;
constexpr std::uint32_t kMbIconWarning = 0x30;
constexpr std::uint32_t kMbIconInformation = 0x40;
constexpr std::uint32_t kMbIconMask = 0xF0;
// Default button.
constexpr std::uint32_t kMbDefButton2 = 0x100;
constexpr std::uint32_t kMbDefButton3 = 0x200;
constexpr std::uint32_t kMbDefButtonMask = 0xF00;
// Modality and placement.
constexpr std::uint32_t kMbTaskModal = 0x2000;
constexpr std::uint32_t kMbTopMost = 0x40000;

// Answers.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdAbort = 3;
constexpr int kIdRetry = 4;
constexpr int kIdIgnore = 5;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

/// Which window a box belongs to.
enum class PromptOwner {
    None,        ///< no owner window
    MainWindow,  ///< the program's main window, when there is one
};

/// One message box: caption, text, type flags and owner.
struct PromptRequest {
    std::wstring caption;
    std::wstring text;
    std::uint32_t type = kMbOk;
    PromptOwner owner = PromptOwner::None;
};

/// Shows message boxes. The UI's implementation may be called from any
/// thread; it shows the box on the main thread and waits for the answer.
class Prompter {
public:
    virtual ~Prompter() = default;
    /// Shows the box and returns the answer (kIdOk, kIdCancel, kIdYes, ...).
    virtual int Ask(const PromptRequest& request) = 0;
    /// Shows the box later, once the current event is handled, without
    /// waiting for it (a posted box, e.g. from drawing code). The UI queues it
    /// on its main loop.
    virtual void Post(const PromptRequest& request) = 0;
};

/// Installs a prompter and returns the previous one (nullptr: none). The
/// caller keeps ownership and keeps it alive while installed.
Prompter* SetPrompter(Prompter* prompter);
Prompter* GetPrompter();

/// Shows a message box through the installed prompter and returns the answer.
int ShowMessageBox(std::wstring_view text, std::wstring_view caption, std::uint32_t type = kMbOk,
                   PromptOwner owner = PromptOwner::None);
/// The same with the request already built.
int ShowMessageBox(const PromptRequest& request);

/// Posts a box owned by the main window (see Prompter::Post). Without a main
/// window the request is dropped; without a prompter it is logged.
void PostMessageBox(PromptRequest request);

/// The most characters of the caption and of the text of a thread message
/// (a 260-byte field of one-byte characters with its terminator).
inline constexpr std::size_t kThreadMessageFieldChars = 259;

/// A posted thread message: caption and text cut to their fields, owned by
/// the main window.
PromptRequest ThreadMessage(std::wstring_view caption, std::wstring_view text, std::uint32_t type = kMbOk);

/// How much text a message box has room for on its screen: characters a
/// line and lines.
struct MessageRoom {
    std::size_t lineChars = 60;
    std::size_t lines = 24;
};

/// A message's text as a box of this room shows it: the whole text, each run
/// of characters without a space that is longer than a line broken over
/// lines of lineChars. A text that needs more lines than the room has
/// `scrolls`: its box shows it in a scrolling area of the room's size, so
/// that every line of a long report can be read.
struct ShownMessage {
    std::wstring text;
    bool scrolls = false;
};
ShownMessage FitMessage(std::wstring_view text, MessageRoom room);

/// The answer given when nobody can be asked: Cancel where there is one, else
/// No, else Abort, else OK; never an answer that goes ahead with a change.
int SafeAnswer(std::uint32_t type);

}  // namespace orva::platform
