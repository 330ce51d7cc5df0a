/*
 * Lets the user enter, change and delete hedge positions through a form on a built-in web page,
 * with a native list of the account's positions below it. The page sends script messages,
 * OnPageMessage routes them, and Answer returns JSON as a script call; a save is parsed into the
 * account, after which the form, the list and the document's views are brought up to date. What
 * the page receives on its next load is held in cached_, so that text is set before LoadPage. The
 * list stores no rows and reads the account by index, so its count has to be refreshed whenever
 * positions change. The web view library must be loaded before the dialog is constructed, which
 * PhysicalCommoditySetup checks.
 */
#include "tradingui/PhysicalSetupDialog.h"

#include <wx/app.h>
#include <wx/stopwatch.h>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <nlohmann/json.hpp>

#include "chart/OrvaChart.h"
#include "chartview/wx/OpenUrl.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "platform/wx/WebViewLibrary.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/HedgeSetupJson.h"
#include "trading/OrvaAccount.h"
#include "trading/PhysicalSetupList.h"
#include "tradingui/HedgeSetupPage.h"
#include "tradingui/WithdrawDialog.h"
#include "document/ActiveDocument.h"

namespace orva::tradingui {

namespace {

// Decides both which page may send messages and which navigation stays in the view. The comparison
// is exact, so LoadPage has to use the same address constant.
bool PhysicalSetupIsPage(const wxString& url) {
    return url == kHedgeSetupPageAddress || url == "about:blank";
}

}  // namespace

/// The positions list: rows produced on request from the account.
class PhysicalSetupList : public wxListCtrl {
public:
    // With wxLC_VIRTUAL the control stores no text: it asks OnGetItemText for each cell it draws,
    // up to the count given to SetItemCount. The document may be null, which gives empty cells.
    PhysicalSetupList(wxWindow* parent, document::COrvaDoc* doc)
        : wxListCtrl(parent, PhysicalSetupDialog::kListId, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES),
          doc_(doc) {}
    wxString OnGetItemText(long item, long column) const override {
        if (!doc_) return {};
        const trading::OrvaAccount& account = doc_->GetAccount();
        // The rows are fetched again for every cell instead of being kept, so no pointer to a
        // deleted position survives between two calls.
        const std::vector<const trading::HedgeInfo*> rows = trading::PhysicalSetupRows(account);
        const auto& columns = trading::PhysicalSetupColumns();
        // The item count is set separately from the account, so the control may ask for a row that
        // has just gone; such a cell is empty.
        if (item < 0 || std::size_t(item) >= rows.size() || column < 0 || std::size_t(column) >= columns.size())
            return {};
        const trading::HedgeInfo& p = *rows[std::size_t(item)];
        return wxString(trading::PhysicalSetupCell(p, columns[std::size_t(column)].dataId,
                                                   trading::PhysicalRemainingQuantity(account, p)));
    }

private:
    document::COrvaDoc* doc_;
};

PhysicalSetupDialog::PhysicalSetupDialog(wxWindow* parent, document::COrvaDoc* doc, std::function<void()> settings)
    : wxDialog(parent, 1236, "Physical Commodities Setup", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "PhysicalCommoditiesSetup"),
      doc_(doc),
      settings_(std::move(settings)) {
    // A form needs no accelerated compositing; without it the view also works on
    // displays without direct rendering (virtual displays, remote sessions).
    if (!wxGetEnv("WEBKIT_DISABLE_COMPOSITING_MODE", nullptr)) wxSetEnv("WEBKIT_DISABLE_COMPOSITING_MODE", "1");
    // The view's library is loaded on first use (the dialog opens only once it is).
    const platform::WebViewLibrary& web = *platform::WebViewLibrary::Get();
    page_ = web.New(this, kPageId);
    page_->SetMinSize(FromDIP(wxSize(960, 450)));
    page_->EnableContextMenu(false);
    // The page posts its messages under this name, and the destructor has to remove the handler
    // under the same one.
    page_->AddScriptMessageHandler("orva");
    list_ = new PhysicalSetupList(this, doc_);
    list_->SetMinSize(FromDIP(wxSize(960, 150)));
    wxItemAttr bold;
    bold.SetFont(list_->GetFont().Bold());
    list_->SetHeaderAttr(bold);
    const int width = FromDIP(960);
    // Each column gets its share of the same 960 units that the list has as its minimum width,
    // scaled for the display.
    for (const auto& c : trading::PhysicalSetupColumns())
        list_->AppendColumn(c.title, c.align == 0 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_CENTRE,
                            trading::PhysicalSetupColumnWidth(width, c.share));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxStaticText(this, wxID_ANY, "To remove the selected row, click Delete."), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    buttons->Add(new wxButton(this, kDeleteId, "Delete"), 0, wxRIGHT, FromDIP(4));
    buttons->Add(new wxButton(this, kSettingsId, "Settings"), 0, wxRIGHT, FromDIP(4));
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, kOkId, "OK");
    buttons->Add(ok);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page_, 1, wxEXPAND | wxALL, FromDIP(6));
    sizer->Add(list_, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(6));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(6));
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);

    // The event types come from the library object, because the web view is loaded at run time.
    // All handlers are bound before LoadPage, so the page's first request finds them.
    page_->Bind(web.scriptMessageReceived, &PhysicalSetupDialog::OnPageMessage, this);
    page_->Bind(web.navigating, &PhysicalSetupDialog::OnNavigating, this);
    page_->Bind(web.newWindow, &PhysicalSetupDialog::OnNewWindow, this);
    // An answer that reaches a page being reloaded fails quietly: the new page asks again.
    page_->Bind(web.scriptResult, [this](wxWebViewEvent& e) {
        if (pendingAnswers_ > 0) --pendingAnswers_;
        if (e.IsError()) platform::LogLine() << "The hedge setup page did not take an answer: " << e.GetString().utf8_string();
    });
    page_->Bind(web.error, [](wxWebViewEvent& e) {
        platform::LogLine() << "The hedge setup page's view reported: " << e.GetString().utf8_string();
    });
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &PhysicalSetupDialog::OnRowClicked, this);
    // Skip comes first so that the list still does its own selecting. A click below the last row
    // hits no item and starts a blank position.
    list_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        e.Skip();
        int flags = 0;
        if (list_->HitTest(e.GetPosition(), flags) == wxNOT_FOUND) ShowNewPosition();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); }, kDeleteId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSettings(); }, kSettingsId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseSetup(); }, kOkId);
    // Enter does not close the dialog: every change was applied when it was made.
    // Escape closes it as OK does, wherever the focus is (the page included).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) CloseSetup();
        else if (e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_NUMPAD_ENTER) e.Skip();
    });

    RefreshPositionList();
    // A selected physical transaction opens its position.
    if (doc_) {
        // The flagged order can be of another kind; the cast lets only physical transactions
        // through.
        if (trading::OrderBase* order = doc_->GetAccount().FindFirstFlaggedOrder())
            if (auto* physical = dynamic_cast<trading::FuturesPhysicalOrder*>(order))
                SelectPosition(physical->contract, physical->userDescription);
    }
    // Needed when no position was selected above. After a selection the page is loaded again and
    // still receives the selected position, since cached_ holds it.
    LoadPage();
}

PhysicalSetupDialog::~PhysicalSetupDialog() {
    if (!page_) return;
    // Removed before the wait, so the page cannot ask for more while events are processed. Yield
    // lets the script result handler run, which is what lowers pendingAnswers_; after 3000 ms the
    // wait ends even if answers are still due.
    page_->RemoveScriptMessageHandler("orva");
    // The view would take a late answer's result after it was destroyed: wait
    // for the answers still under way (a few seconds at most).
    const wxStopWatch waited;
    while (pendingAnswers_ > 0 && waited.Time() < 3000) wxTheApp->Yield(true);
}

wxListCtrl* PhysicalSetupDialog::List() const { return list_; }

// EndModal is only valid while ShowModal is running; a dialog shown without it is hidden instead.
void PhysicalSetupDialog::CloseSetup() {
    if (IsModal()) EndModal(wxID_OK);
    else Hide();
}

void PhysicalSetupDialog::LoadPage() { page_->SetPage(wxString::FromUTF8(HedgeSetupPageHtml()), kHedgeSetupPageAddress); }

// The first source that yields a document wins: the cached one, then defaults for the current
// chart's contract, then a blank position. Long-term charts and spreads give no defaults.
// ShowPosition and ShowNewPosition fill cached_, so the chart's defaults serve only until one of
// them has done so.
std::string PhysicalSetupDialog::DocumentForPage() const {
    if (!cached_.empty()) return cached_;
    if (doc_) {
        const chart::OrvaChart* chart = document::ChartObjectOf(doc_->GetCurrentChart());
        if (chart && !chart->IsLongTermChart() && !chart->GetContractKey().IsSpread()) {
            const std::unique_ptr<trading::HedgeInfo> defaults =
                trading::OrvaAccount::MakeDefaultHedgeInfo(chart->GetContractKey());
            if (auto text = trading::BuildDocumentJson(*defaults)) return *text;
        }
    }
    return trading::BuildPositionJson();
}

// Only the text built from the position is kept, so the record may change or go once this returns.
void PhysicalSetupDialog::ShowPosition(const trading::HedgeInfo& position) {
    if (auto text = trading::BuildDocumentJson(trading::PageCopyOf(position))) {
        cached_ = *text;
        LoadPage();
    }
    // A position whose symbol is gone keeps the page as it is.
}

void PhysicalSetupDialog::ShowNewPosition() {
    cached_ = trading::BuildPositionJson();
    LoadPage();
}

// Returns false and changes nothing when there is no document or no matching position. The index
// from PhysicalSetupRowOf is used both in PhysicalSetupRows and in the list, so all three must
// keep the same order.
bool PhysicalSetupDialog::SelectPosition(const orva::marketdata::ContractKey& contract, const std::wstring& description) {
    if (!doc_) return false;
    const int row = trading::PhysicalSetupRowOf(doc_->GetAccount(), contract, description);
    if (row < 0) return false;
    ShowPosition(*trading::PhysicalSetupRows(doc_->GetAccount())[std::size_t(row)]);
    list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list_->EnsureVisible(row);
    return true;
}

// Dumping the JSON text as a JSON string adds the quotes and escapes: {"a":1} is sent as
// receiveDocument("{\"a\":1}"); so the page receives a string. Non-ASCII characters are escaped
// too, and invalid UTF-8 is replaced where dump would otherwise throw.
void PhysicalSetupDialog::Answer(const char* function, const std::string& json) {
    // The document goes to the page as one string literal.
    const std::string literal = nlohmann::json(json).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    // Counted before the script starts; the script result handler counts it down again, and the
    // destructor waits for 0.
    ++pendingAnswers_;
    page_->RunScriptAsync(wxString::FromUTF8(std::string(function) + "(" + literal + ");"));
}

void PhysicalSetupDialog::OnPageMessage(wxWebViewEvent& event) {
    // Only the built-in page is answered.
    if (!PhysicalSetupIsPage(page_->GetCurrentURL())) {
        platform::LogLine() << "A message from a page that is not the hedge setup page was ignored";
        return;
    }
    const std::optional<trading::HedgePageMessage> message =
        trading::ReadHedgePageMessage(event.GetString().utf8_string());
    if (!message) return;
    // This refers into message, which ends with the handler. The deferred save therefore captures
    // its own copy of the text.
    const std::string& document = message->document;
    if (message->call == "OnLoadDocument") {
        ++pageLoads_;
        Answer("receiveDocument", DocumentForPage());
    } else if (message->call == "OnChangeCommodity") {
        Answer("receiveCommodity", trading::ChangeCommodityJson(document));
    } else if (message->call == "OnSave") {
        // The page is reloaded after the save; do it once this message is done.
        CallAfter([this, document] { SaveDocument(document); });
    }
}

// An address other than the built-in page's is vetoed and counted. Of these only http and https
// addresses go to the browser; any other scheme is dropped.
void PhysicalSetupDialog::OnNavigating(wxWebViewEvent& event) {
    if (PhysicalSetupIsPage(event.GetURL())) return;
    // The view keeps the built-in page; a link opens in the browser.
    event.Veto();
    ++refused_;
    const std::string url = event.GetURL().utf8_string();
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) chartview::OpenUrl(url);
}

// No second view is created for a link that wants its own window; web addresses go to the browser
// under the same rule as in OnNavigating.
void PhysicalSetupDialog::OnNewWindow(wxWebViewEvent& event) {
    ++refused_;
    const std::string url = event.GetURL().utf8_string();
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) chartview::OpenUrl(url);
}

// When the entries are refused, the message is shown and the page is not reloaded, so the user can
// correct what was typed. Only a successful save marks the document as modified and clears the
// form.
bool PhysicalSetupDialog::SaveDocument(const std::string& pageJson) {
    if (!doc_) return false;
    const trading::HedgeSaveResult result = trading::ParsePositionJson(doc_->GetAccount(), pageJson);
    if (!result.record) {
        platform::ShowMessageBox(result.message, L"Error", platform::kMbOk | platform::kMbIconWarning,
                                 platform::PromptOwner::MainWindow);
        return false;
    }
    // Contract and description are copied because the later steps refresh the list, the account
    // and the charts and should not depend on the record staying where it is.
    const orva::marketdata::ContractKey contract = result.record->contract;
    const std::wstring description = result.record->description;
    doc_->SetModifiedFlag(true);
    ShowNewPosition();
    OnHedgePositionSaved(contract, description);
    return true;
}

void PhysicalSetupDialog::OnHedgePositionSaved(const orva::marketdata::ContractKey& contract,
                                               const std::wstring& description) {
    // The count must include a newly saved position before its row can be selected below.
    RefreshPositionList();
    if (!doc_) return;
    const int row = trading::PhysicalSetupRowOf(doc_->GetAccount(), contract, description);
    if (row >= 0) {
        list_->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        list_->EnsureVisible(row);
    }
    doc_->GetAccount().Refresh();
    FollowContract(contract, orva::document::hint::kChartChanged);
    doc_->UpdateAllViews(orva::document::hint::kTransactionsChanged);
}

// Brings the contract's chart to the front. If it is already current, the views are only redrawn;
// otherwise the chart is opened, and the hint in opened is sent if that succeeded. An opened of 0
// still opens the chart but sends no hint.
void PhysicalSetupDialog::FollowContract(const orva::marketdata::ContractKey& contract, int opened) {
    if (!doc_) return;
    const document::BookChart* current = doc_->GetCurrentChart();
    if (current && current->GetContractKey() == contract) {
        doc_->UpdateAllViews(orva::document::hint::kRedraw);
    } else if (doc_->OpenChartAndModify(contract) && opened != 0) {
        doc_->UpdateAllViews(opened);
    }
}

void PhysicalSetupDialog::DeleteSelected() {
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (doc_ && row >= 0) {
        const std::vector<const trading::HedgeInfo*> rows = trading::PhysicalSetupRows(doc_->GetAccount());
        if (std::size_t(row) < rows.size()) {
            // Copies, because the deletion removes the record that the row pointer leads to, and
            // FollowContract needs the contract afterwards.
            const orva::marketdata::ContractKey contract = rows[std::size_t(row)]->contract;
            const std::wstring description = rows[std::size_t(row)]->description;
            doc_->GetAccount().DeletePhysicalPositions(contract, description);
            doc_->SetModifiedFlag(true);
            // The selection belongs to the index, not to the position. With rows 0 to 2 and row 1
            // deleted, the former row 2 moves to index 1 and would appear selected, so a second
            // Delete would remove it.
            list_->SetItemState(row, 0, wxLIST_STATE_SELECTED);
            RefreshPositionList();
            FollowContract(contract, 0);
        }
    }
    // Reached in every case, so Delete with nothing selected still clears the form.
    ShowNewPosition();
}

void PhysicalSetupDialog::OnSettings() {
    if (doc_ && settings_) {
        // The callback has to return before the setting is read, so that a choice made in it
        // reaches the document and its views.
        settings_();
        std::uint8_t hedging = 0;
        settings::GetProgVal(settings::setting::IS_HEDGING_ENABLED, &hedging, sizeof hedging);
        doc_->SetHedgingEnabled(hedging != 0);
        doc_->UpdateAllViews(orva::document::hint::kHedgingChanged);
    }
    ShowNewPosition();
}

void PhysicalSetupDialog::OnRowClicked(wxListEvent& event) {
    if (!doc_) return;
    const std::vector<const trading::HedgeInfo*> rows = trading::PhysicalSetupRows(doc_->GetAccount());
    const long row = event.GetIndex();
    if (row < 0 || std::size_t(row) >= rows.size()) return;
    // A copy, since the contract is still needed after the page was reloaded, while FollowContract
    // changes the document's current chart.
    const trading::HedgeInfo position = *rows[std::size_t(row)];
    ShowPosition(position);
    FollowContract(position.contract, 0);
}

// Has to follow every change to the account's positions. Refresh is needed besides the count,
// because editing a position changes its cells but not the number of rows.
void PhysicalSetupDialog::RefreshPositionList() {
    const long count = doc_ ? long(doc_->GetAccount().HedgeRecords().size()) : 0;
    list_->SetItemCount(count);
    list_->Refresh();
}

void WxAccountDialogs::PhysicalCommoditySetup(const orva::marketdata::ContractKey& contract,
                                              const std::wstring& description) {
    if (platform::WebViewLibrary::Get() == nullptr) {
        platform::ShowMessageBox(L"The Physical Commodities Setup cannot open: its page needs the web view, and " +
                                     platform::WebViewLibrary::LoadError().ToStdWstring() + L".",
                                 L"Physical Commodities Setup", platform::kMbOk | platform::kMbIconError);
        return;
    }
    PhysicalSetupDialog dialog(parent_, document::GetActiveChartDoc(), hedgerQuestion_);
    // Runs after the constructor, so a position named by the caller replaces one chosen there from
    // a flagged order. If it is not found, the constructor's choice stays.
    if (!description.empty()) dialog.SelectPosition(contract, description);
    dialog.ShowModal();
}

}  // namespace orva::tradingui
