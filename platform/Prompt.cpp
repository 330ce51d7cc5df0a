/*
 * Routes message-box requests to the installed prompter, or logs them and picks a fallback answer
 * when there is none. The text overload of ShowMessageBox builds a PromptRequest and passes it to
 * the request overload, where that choice is made; PostMessageBox checks for a main window first.
 * The prompter pointer is the only state kept here, and it is atomic. ThreadMessage and FitMessage
 * only shape text.
 */
#include "platform/Prompt.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/Log.h"
#include "platform/UiHost.h"

namespace orva::platform {

namespace {
std::atomic<Prompter*> g_prompter{nullptr};

// Wide text for the log line: ASCII as it is, anything else as '?'.
std::string ForLog(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) out += (wc >= 0x20 && wc < 0x7F) || wc == L'\n' ? static_cast<char>(wc) : '?';
    return out;
}
}  // namespace

// The exchange is one atomic step, so the caller gets exactly the pointer it replaced and can put
// it back later.
Prompter* SetPrompter(Prompter* prompter) { return g_prompter.exchange(prompter); }
Prompter* GetPrompter() { return g_prompter.load(); }

int SafeAnswer(std::uint32_t type) {
    // Icon and default-button bits must be masked off first: kMbYesNo | kMbIconQuestion is 0x24,
    // which masks to 0x4 and gives kIdNo.
    switch (type & kMbButtonMask) {
        case kMbOkCancel:
        case kMbYesNoCancel:
        case kMbSaveCloseCancel:
        case kMbRetryCancel: return kIdCancel;
        case kMbYesNo: return kIdNo;
        case kMbAbortRetryIgnore: return kIdAbort;
        default: return kIdOk;
    }
}

int ShowMessageBox(const PromptRequest& request) {
    // Loaded once, so the test and the call use the same pointer even if another thread swaps the
    // prompter in between.
    if (Prompter* p = g_prompter.load()) return p->Ask(request);
    int answer = SafeAnswer(request.type);
    LogLine() << "Message box without a display: [" << ForLog(request.caption) << "] "
              << ForLog(request.text) << " -> " << answer;
    return answer;
}

int ShowMessageBox(std::wstring_view text, std::wstring_view caption, std::uint32_t type,
                   PromptOwner owner) {
    PromptRequest r;
    r.caption = caption;
    r.text = text;
    r.type = type;
    r.owner = owner;
    return ShowMessageBox(r);
}

void PostMessageBox(PromptRequest request) {
    if (!HasMainWindow()) return;  // nobody to own the box: it is dropped
    if (Prompter* p = g_prompter.load()) {
        p->Post(request);
        return;
    }
    ShowMessageBox(request);
}

ShownMessage FitMessage(std::wstring_view text, MessageRoom room) {
    // The minimum also keeps `width` from being zero, since linesOf divides by it.
    const std::size_t width = std::max<std::size_t>(room.lineChars, 8);
    const std::size_t most = std::max<std::size_t>(room.lines, 4);
    // Runs longer than a line are broken; the box wraps the rest at its
    // spaces, in about one line for every `width` characters.
    std::vector<std::wstring> rows(1);
    std::size_t run = 0;
    for (wchar_t c : text) {
        if (c == L'\n') {
            rows.emplace_back();
            run = 0;
            continue;
        }
        run = c == L' ' || c == L'\t' ? 0 : run + 1;
        // With a width of 60, the 61st character of a run opens a new row and counts as 1 there.
        if (run > width) {
            rows.emplace_back();
            run = 1;
        }
        rows.back() += c;
    }
    // Rounds up, and an empty row still takes a line: 0 characters give 1, 60 give 1, 61 give 2.
    const auto linesOf = [&](const std::wstring& row) { return std::max<std::size_t>(1, (row.size() + width - 1) / width); };
    std::size_t needed = 0;
    for (const std::wstring& row : rows) needed += linesOf(row);

    ShownMessage shown;
    shown.scrolls = needed > most;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        shown.text += rows[i];
        if (i + 1 < rows.size()) shown.text += L'\n';
    }
    return shown;
}

PromptRequest ThreadMessage(std::wstring_view caption, std::wstring_view text, std::uint32_t type) {
    PromptRequest r;
    r.caption = caption.substr(0, kThreadMessageFieldChars);
    r.text = text.substr(0, kThreadMessageFieldChars);
    r.type = type;
    r.owner = PromptOwner::MainWindow;
    return r;
}

}  // namespace orva::platform
