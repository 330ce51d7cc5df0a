#include "platform/wx/WxPrompter.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/thread.h>
#include <wx/window.h>

#include <algorithm>
#include <future>
#include <memory>

#include "platform/Log.h"
#include "platform/wx/LongMessageDialog.h"
#include "platform/UiHost.h"

namespace orva::platform {

namespace {

// Three-button Abort/Retry/Ignore maps onto Yes/No/Cancel with other labels.
constexpr const char* kAbortLabel = "&Abort";
constexpr const char* kRetryLabel = "&Retry";
constexpr const char* kIgnoreLabel = "&Ignore";
constexpr const char* kSaveLabel = "&Save";
constexpr const char* kCloseWithoutSavingLabel = "Close &without Saving";
constexpr const char* kCancelLabel = "&Cancel";

long IconFlag(std::uint32_t type) {
    switch (type & kMbIconMask) {
        case kMbIconError: return wxICON_ERROR;
        case kMbIconQuestion: return wxICON_QUESTION;
        case kMbIconWarning: return wxICON_WARNING;
        case kMbIconInformation: return wxICON_INFORMATION;
        default: return wxICON_NONE;
    }
}

wxString Wide(const std::wstring& text) { return wxString(text.c_str()); }

}  // namespace

WxPromptStyle WxPromptStyleFor(std::uint32_t type) {
    WxPromptStyle s;
    const std::uint32_t def = type & kMbDefButtonMask;
    switch (type & kMbButtonMask) {
        case kMbOkCancel:
            s.style = wxOK | wxCANCEL;
            if (def == kMbDefButton2) s.style |= wxCANCEL_DEFAULT;
            break;
        case kMbAbortRetryIgnore:
            s.style = wxYES_NO | wxCANCEL;
            s.yesLabel = kAbortLabel;
            s.noLabel = kRetryLabel;
            s.cancelLabel = kIgnoreLabel;
            if (def == kMbDefButton2) s.style |= wxNO_DEFAULT;
            else if (def == kMbDefButton3) s.style |= wxCANCEL_DEFAULT;
            break;
        case kMbYesNoCancel:
            s.style = wxYES_NO | wxCANCEL;
            if (def == kMbDefButton2) s.style |= wxNO_DEFAULT;
            else if (def == kMbDefButton3) s.style |= wxCANCEL_DEFAULT;
            break;
        case kMbSaveCloseCancel:
            // The toolkit lays the three out in the desktop's order:
            // Close without Saving, Cancel, Save (the default).
            s.style = wxYES_NO | wxCANCEL;
            s.yesLabel = kSaveLabel;
            s.noLabel = kCloseWithoutSavingLabel;
            s.cancelLabel = kCancelLabel;
            break;
        case kMbYesNo:
            s.style = wxYES_NO;
            if (def == kMbDefButton2) s.style |= wxNO_DEFAULT;
            break;
        case kMbRetryCancel:
            s.style = wxOK | wxCANCEL;
            s.okLabel = kRetryLabel;
            if (def == kMbDefButton2) s.style |= wxCANCEL_DEFAULT;
            break;
        default:
            s.style = wxOK;
            break;
    }
    s.style |= IconFlag(type);
    if (type & kMbTopMost) s.style |= wxSTAY_ON_TOP;
    return s;
}

int WxPromptAnswer(std::uint32_t type, int wxButtonId) {
    switch (type & kMbButtonMask) {
        case kMbOk:
            // Closing the box any way acknowledges it.
            return kIdOk;
        case kMbOkCancel:
            if (wxButtonId == wxID_OK) return kIdOk;
            if (wxButtonId == wxID_CANCEL) return kIdCancel;
            break;
        case kMbAbortRetryIgnore:
            if (wxButtonId == wxID_YES) return kIdAbort;
            if (wxButtonId == wxID_NO) return kIdRetry;
            // Escape or the window's close button closes with wxID_CANCEL,
            // which here is the Ignore button; both count as Ignore.
            if (wxButtonId == wxID_CANCEL) return kIdIgnore;
            break;
        case kMbYesNoCancel:
        case kMbSaveCloseCancel:
            if (wxButtonId == wxID_YES) return kIdYes;
            if (wxButtonId == wxID_NO) return kIdNo;
            if (wxButtonId == wxID_CANCEL) return kIdCancel;
            break;
        case kMbYesNo:
            if (wxButtonId == wxID_YES) return kIdYes;
            if (wxButtonId == wxID_NO) return kIdNo;
            break;
        case kMbRetryCancel:
            if (wxButtonId == wxID_OK) return kIdRetry;
            if (wxButtonId == wxID_CANCEL) return kIdCancel;
            break;
        default: break;
    }
    return SafeAnswer(type);
}

MessageRoom WxMessageRoom(const wxWindow* near) {
    const int at = near != nullptr ? wxDisplay::GetFromWindow(near) : wxNOT_FOUND;
    const wxRect screen = wxDisplay(at == wxNOT_FOUND ? 0u : static_cast<unsigned>(at)).GetClientArea();
    // The box's text is set in the desktop's font: its average letter
    // decides, and half the screen leaves room for letters wider than that.
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxString alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const wxSize extent = dc.GetTextExtent(alphabet);
    const wxSize letter(extent.x / static_cast<int>(alphabet.length()), extent.y);
    MessageRoom room;
    room.lineChars = static_cast<std::size_t>(std::clamp(screen.width / 2 / std::max(letter.x, 1), 20, 80));
    room.lines = static_cast<std::size_t>(std::clamp(screen.height / 2 / std::max(letter.y, 1), 4, 40));
    return room;
}

int WxPrompter::AskOnMainThread(const PromptRequest& request) {
    // A box opens over the program's main window once that is on the screen,
    // whether or not the request names it (a box of no owner, such as the
    // update check's, would otherwise come up wherever the window manager
    // puts a new window, at the screen's corner); before that it is centred
    // on the screen.
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    if (parent != nullptr && !parent->IsShownOnScreen()) parent = nullptr;
    const WxPromptStyle s = WxPromptStyleFor(request.type);
    // The box never grows past its screen, whatever the text (a file name of
    // 100,000 characters made one wider than any screen, its buttons out of
    // reach; a report of many symbols one taller): a text that needs more room
    // than a message box of the screen has is shown whole in a box of that
    // size whose text scrolls.
    const MessageRoom room = WxMessageRoom(parent);
    const ShownMessage shown = FitMessage(request.text, room);
    std::wstring caption = request.caption;
    if (caption.size() > 2 * room.lineChars) caption = caption.substr(0, 2 * room.lineChars) + L"\u2026";
    if (shown.scrolls) {
        LongMessageDialog dialog(parent, caption, shown.text, s, room);
        return WxPromptAnswer(request.type, dialog.ShowModal());
    }
    wxMessageDialog dialog(parent, Wide(shown.text), Wide(caption), s.style | wxCENTRE);
    // The Abort/Retry/Ignore box, the save question and the Retry/Cancel box
    // relabel their buttons.
    if (!s.yesLabel.empty())
        dialog.SetYesNoCancelLabels(wxString(s.yesLabel), wxString(s.noLabel), wxString(s.cancelLabel));
    else if (!s.okLabel.empty())
        dialog.SetOKCancelLabels(wxString(s.okLabel), wxString("Cancel"));
    return WxPromptAnswer(request.type, dialog.ShowModal());
}

int WxPrompter::Ask(const PromptRequest& request) {
    if (wxIsMainThread()) return AskOnMainThread(request);
    if (!wxTheApp) return SafeAnswer(request.type);
    // Another thread: the box is shown by the main loop while this thread waits.
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    wxTheApp->CallAfter([answer, request] { answer->set_value(AskOnMainThread(request)); });
    return result.get();
}

void WxPrompter::Post(const PromptRequest& request) {
    if (!wxTheApp) {
        LogLine() << "Posted message box without a user interface dropped";
        return;
    }
    wxTheApp->CallAfter([request] { AskOnMainThread(request); });
}

}  // namespace orva::platform
