#include "platform/Prompt.h"

#include <atomic>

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

Prompter* SetPrompter(Prompter* prompter) { return g_prompter.exchange(prompter); }
Prompter* GetPrompter() { return g_prompter.load(); }

int SafeAnswer(std::uint32_t type) {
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

PromptRequest ThreadMessage(std::wstring_view caption, std::wstring_view text, std::uint32_t type) {
    PromptRequest r;
    r.caption = caption.substr(0, kThreadMessageFieldChars);
    r.text = text.substr(0, kThreadMessageFieldChars);
    r.type = type;
    r.owner = PromptOwner::MainWindow;
    return r;
}

}  // namespace orva::platform
