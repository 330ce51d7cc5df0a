#pragma once
// "Physical Commodities Setup": the hedge setup page above (one position
// entered or edited in the program's own HTML form, shown in a web view) and
// the account's hedge positions below, one row each. Every change is applied
// to the account when it is made; OK only closes the dialog.
//
// The web view's page is outside input: only the built-in page is shown (any
// other navigation is refused inside the view; links open in the browser),
// its messages are answered only while it is the page shown, and what it
// sends is checked before it reaches the account.
#include <wx/dialog.h>

#include <functional>
#include <string>

#include "marketdata/ContractKey.h"
#include "trading/HedgeInfo.h"

class wxListCtrl;
class wxListEvent;
class wxWebView;
class wxWebViewEvent;

namespace orva::document {
class COrvaDoc;
}

namespace orva::tradingui {

class PhysicalSetupList;

class PhysicalSetupDialog : public wxDialog {
public:
    enum ControlId { kListId = 916, kDeleteId = 1185, kSettingsId = 1083, kOkId = 1020, kHelpId = 189, kPageId = 1014 };

    /// The dialog over the book `doc` (null: no book; the list stays empty).
    /// `settings` runs the hedger-or-speculator question (empty: the button does nothing but clear the page).
    PhysicalSetupDialog(wxWindow* parent, document::COrvaDoc* doc, std::function<void()> settings = {});
    ~PhysicalSetupDialog() override;

    /// The page shows a copy of a position / a blank new position (the page is reloaded).
    void ShowPosition(const orva::trading::HedgeInfo& position);
    void ShowNewPosition();
    /// Shows the position of a contract and description and selects its row; false when there is none.
    bool SelectPosition(const orva::marketdata::ContractKey& contract, const std::wstring& description);

    /// The page's document stored in the account (what the page's Save sends):
    /// refused documents are reported and change nothing.
    bool SaveDocument(const std::string& pageJson);
    /// After a stored position: the list, its row, the account and the views follow.
    void OnHedgePositionSaved(const orva::marketdata::ContractKey& contract, const std::wstring& description);
    /// "Delete": the selected position and its transactions.
    void DeleteSelected();
    void RefreshPositionList();

    wxListCtrl* List() const;
    wxWebView* Page() const { return page_; }
    /// How many times the page asked for its document (once per load).
    int PageLoads() const { return pageLoads_; }
    /// The answer the page gets when it asks for its document.
    std::string DocumentForPage() const;
    /// Navigations the view refused.
    int RefusedNavigations() const { return refused_; }

private:
    /// Closes the dialog as its OK button does (changes are kept as they are made).
    void CloseSetup();
    void LoadPage();
    void OnPageMessage(wxWebViewEvent& event);
    void OnNavigating(wxWebViewEvent& event);
    void OnNewWindow(wxWebViewEvent& event);
    void OnRowClicked(wxListEvent& event);
    void OnSettings();
    void Answer(const char* function, const std::string& json);
    /// hint::kRedraw when the current chart shows the contract, else the contract's chart is opened (then `opened`).
    void FollowContract(const orva::marketdata::ContractKey& contract, int opened);

    document::COrvaDoc* doc_;
    std::function<void()> settings_;
    wxWebView* page_ = nullptr;
    /// Answers sent to the page whose result has not come back yet: the view
    /// hands each result to itself, so it must outlive them.
    int pendingAnswers_ = 0;
    PhysicalSetupList* list_ = nullptr;
    std::string cached_;  ///< the document for the page's next load (empty: none prepared)
    int pageLoads_ = 0;
    int refused_ = 0;
};

}  // namespace orva::tradingui
