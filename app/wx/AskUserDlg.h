#pragma once
// The confirmation dialog through which the book document asks its questions:
// an icon beside the question, a "Don't ask me again." box, OK and Cancel, and
// a "Web Page" button shown only when the owner asks for it. The owner fills
// the public members, runs the dialog modally and reads back the result,
// `dontAskAgain` and `choice`.
#include <wx/artprov.h>
#include <wx/dialog.h>

#include <string>

class wxButton;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

namespace orva::app {

class AskUserDlg : public wxDialog {
public:
    /// Window ids of the controls.
    enum ControlId : int {
        kIdDontAskAgain = 345,
        kIdQuestion = 666,
        kIdWebPage = 670,
        kIdIcon = 682,
    };
    /// Which button closed the dialog.
    enum Choice : int { kChoiceOk = 0, kChoiceCancel = 1, kChoiceWebPage = 2 };

    explicit AskUserDlg(wxWindow* parent = nullptr);

    int dontAskAgain = 0;           ///< the check box, 0 or 1
    std::wstring question;          ///< the text beside the icon
    std::wstring caption;           ///< the window title
    wxArtID icon = wxART_QUESTION;  ///< the icon beside the question
    bool beep = true;               ///< sounds the system beep when the dialog opens
    bool showWebPageButton = false;
    int choice = kChoiceOk;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    /// The document's answer for the button that closed the dialog: 1 OK,
    /// 2 "Web Page", 0 Cancel.
    int DocumentAnswer() const;

    wxButton* WebPageButton() const { return webPage_; }
    wxCheckBox* DontAskAgainBox() const { return dontAsk_; }
    wxStaticText* QuestionText() const { return text_; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void Finish(int closeChoice, int result);

    wxStaticBitmap* icon_ = nullptr;
    wxStaticText* text_ = nullptr;
    wxCheckBox* dontAsk_ = nullptr;
    wxButton* webPage_ = nullptr;
};

/// Runs the dialog for one question of the document: caption and text, the
/// question icon and beep, the "Web Page" button when asked for. Returns 1 OK,
/// 2 "Web Page" or 0 Cancel, and the state of the check box.
int RunAskUserDlg(wxWindow* parent, const std::wstring& caption, const std::wstring& text, bool webPageButton,
                  bool& dontAskAgain);

}  // namespace orva::app
