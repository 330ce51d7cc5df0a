#include "qa/DialogDrive.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace orva::qa {


ModalDialogDriver::ModalDialogDriver(std::string windowName, std::function<void(wxDialog&, int)> act)
    : name_(std::move(windowName)), act_(std::move(act)) {
    Start(100);
}

void ModalDialogDriver::Notify() {
    wxDialog* shown = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == name_ && w->IsShown() && !w->IsBeingDeleted())
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) shown = d;
    if (shown == nullptr) {
        waitingForClose_ = false;
        if (++idleTicks_ > 100) Stop();  // ten seconds without the dialog
        return;
    }
    idleTicks_ = 0;
    if (waitingForClose_) return;
    act_(*shown, runs_++);
    // A dialog the action closed may be followed at once by the next one.
    waitingForClose_ = shown->IsModal();
}

void DrivePress(wxWindow& dialog, int id) {
    wxWindow* control = dialog.FindWindow(id);
    if (control == nullptr) return;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(e);
}

void DriveChoose(wxWindow& dialog, int id, int index) {
    auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(id));
    if (choice == nullptr) return;
    choice->SetSelection(index);
    wxCommandEvent e(wxEVT_CHOICE, id);
    e.SetEventObject(choice);
    e.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(e);
}

void DriveType(wxWindow& dialog, int id, const std::string& text) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id))) edit->SetValue(wxString::FromUTF8(text));
}

void DriveRadio(wxWindow& dialog, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(id));
    if (radio == nullptr) return;
    radio->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, id);
    e.SetEventObject(radio);
    e.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(e);
}

std::string DriveText(wxWindow& dialog, int id) {
    wxWindow* w = dialog.FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue().utf8_string();
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return choice->GetStringSelection().utf8_string();
    if (w != nullptr) return w->GetLabel().utf8_string();
    return {};
}

}  // namespace orva::qa
