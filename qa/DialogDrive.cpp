#include "qa/DialogDrive.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <cstdio>

#include "qa/RealInput.h"

namespace orva::qa {

namespace {

/// What a step of a dialog could not do, in the run's output.
bool Report(bool done, wxWindow& dialog, const std::string& what) {
    if (!done) {
        std::printf("dialog input failed on \"%s\": %s\n", dialog.GetName().utf8_string().c_str(), what.c_str());
        std::fflush(stdout);
    }
    return done;
}

/// Ticks of the driver a dialog's rectangle must hold before it is acted on.
constexpr int kStillTicks = 3;

}  // namespace

ModalDialogDriver::ModalDialogDriver(std::string windowName, std::function<void(wxDialog&, int)> act)
    : name_(std::move(windowName)), act_(std::move(act)) {
    Start(100);
}

void ModalDialogDriver::Notify() {
    if (acting_) return;
    wxDialog* shown = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == name_ && w->IsShown() && !w->IsBeingDeleted())
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) shown = d;
    if (shown == nullptr) {
        waitingForClose_ = false;
        settling_ = nullptr;
        if (++idleTicks_ > 100) Stop();  // ten seconds without the dialog
        return;
    }
    idleTicks_ = 0;
    if (waitingForClose_) return;
    // Placed by the window manager and given the focus: its rectangle the
    // same a few ticks running while it is the active window.
    const wxRect rect = shown->GetScreenRect();
    if (shown != settling_ || rect != lastRect_ || !shown->IsActive()) {
        settling_ = shown;
        lastRect_ = rect;
        stillTicks_ = 0;
        return;
    }
    if (++stillTicks_ < kStillTicks) return;
    acting_ = true;
    act_(*shown, runs_++);
    acting_ = false;
    settling_ = nullptr;
    // A dialog the action closed may be followed at once by the next one.
    waitingForClose_ = shown->IsModal();
}

bool PressButton(wxWindow& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    if (button == nullptr) return Report(false, dialog, "no button " + std::to_string(id));
    int clicks = 0;
    auto count = [&clicks](wxCommandEvent& e) {
        ++clicks;
        e.Skip();
    };
    button->Bind(wxEVT_BUTTON, count);
    // The button's own handler runs first; the dialog's runs in the same
    // dispatch, so once the count moves and the wait has returned it is done.
    const bool clicked = ClickButton(dialog, id) && WaitUntil([&] { return clicks > 0; });
    button->Unbind(wxEVT_BUTTON, count);
    return Report(clicked, dialog, "the button " + std::to_string(id) + " never had the click");
}

bool TypeIntoField(wxWindow& dialog, int id, const std::string& text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    return Report(edit != nullptr && TypeInto(*edit, wxString::FromUTF8(text)), dialog,
                  "typing \"" + text + "\" into the field " + std::to_string(id) + " left it \"" +
                      (edit ? edit->GetValue().utf8_string() : std::string("(none)")) + "\"");
}

bool ChooseItem(wxWindow& dialog, int id, int index) {
    auto* list = dynamic_cast<wxChoice*>(dialog.FindWindow(id));
    return Report(list != nullptr && ChooseWithKeys(*list, index), dialog,
                  "the keys did not reach item " + std::to_string(index) + " of the list " + std::to_string(id));
}

bool ClickRadio(wxWindow& dialog, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(id));
    if (radio == nullptr) return Report(false, dialog, "no radio button " + std::to_string(id));
    if (!radio->GetValue()) ClickOn(*radio);
    return Report(WaitUntil([&] { return radio->GetValue(); }), dialog,
                  "a click did not choose the radio button " + std::to_string(id));
}

std::string DriveText(wxWindow& dialog, int id) {
    wxWindow* w = dialog.FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue().utf8_string();
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return choice->GetStringSelection().utf8_string();
    if (w != nullptr) return w->GetLabel().utf8_string();
    return {};
}

}  // namespace orva::qa
