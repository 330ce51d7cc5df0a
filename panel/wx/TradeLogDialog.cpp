/*
 * Shows an account's trade log for a range of dates and a filter in a four-column grid, and prints
 * or saves it. A change of dates updates range_, refills the filter list and rebuilds the report,
 * while a change of filter only rebuilds it. BuildReport stores its outcome in report_, which the
 * grid, the result line, Print and Save all read, so the output matches what was last built. The
 * filter list must be filled before a report is built, because the report takes its filter from
 * the list's selection.
 */
#include "panel/wx/TradeLogDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/print.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "panel/wx/TradeLogPrintout.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "settings/RegistryServices.h"
#include "trading/OrvaAccount.h"
#include "panel/wx/DateField.h"

namespace orva::panel {

namespace {

// wxDateTime counts months from 0 and VDate from 1, so March goes in as 3 and comes out as 2. A
// date with a year below 1 can't be shown in the picker, and today stands in for it.
wxDateTime TradeLogPickerDate(const marketdata::VDate& date) {
    int y = 0, m = 0, d = 0;
    date.GetYmd(y, m, d);
    if (y < 1) return wxDateTime::Today();
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), static_cast<wxDateTime::Month>(m - 1), y);
}

// The reverse of TradeLogPickerDate: the month gets its 1 back, so wxDateTime's 2 becomes 3 for
// March.
marketdata::VDate TradeLogDateOf(const wxDateTime& picked) {
    marketdata::VDate date;
    date.SetYmd(picked.GetYear(), static_cast<int>(picked.GetMonth()) + 1, picked.GetDay());
    return date;
}

}  // namespace

TradeLogDialog::TradeLogDialog(wxWindow* parent, trading::OrvaAccount& account, std::wstring bookTitle)
    : wxDialog(parent, 173, "Trade Log", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
               kWindowName),
      account_(account),
      bookTitle_(std::move(bookTitle)),
      range_(InitialTradeLogRange(account)) {
    auto* print = new wxButton(this, 163, "Print");
    auto* save = new wxButton(this, 164, "Save");
    from_ = new DateField(this, 503, TradeLogPickerDate(range_.from));
    to_ = new DateField(this, 504, TradeLogPickerDate(range_.to));
    filter_ = new wxChoice(this, 158);
    info_ = new wxButton(this, 160, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    status_ = new wxStaticText(this, 161, wxEmptyString);
    grid_ = new wxGrid(this, 173);
    // Starts with no rows. The four columns are fixed here, and BuildReport writes its headings
    // and cells by the same count.
    grid_->CreateGrid(0, 4);
    grid_->EnableEditing(false);
    grid_->SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    grid_->HideRowLabels();

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(print, 0, wxALL, 4);
    row->Add(save, 0, wxALL, 4);
    row->Add(new wxStaticText(this, 159, "From:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    row->Add(from_, 0, wxALL, 4);
    row->Add(new wxStaticText(this, 167, "To:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    row->Add(to_, 0, wxALL, 4);
    row->Add(new wxStaticText(this, wxID_ANY, "Filter:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    row->Add(filter_, 1, wxALL, 4);
    auto* result = new wxBoxSizer(wxHORIZONTAL);
    result->Add(info_, 0, wxALL, 4);
    result->Add(status_, 1, wxALIGN_CENTER_VERTICAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 0, wxEXPAND);
    sizer->Add(result, 0, wxEXPAND);
    sizer->Add(grid_, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    SetSize(FromDIP(wxSize(760, 420)));

    print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The report goes to the printer through the toolkit's print dialog.
        wxPrinter printer;
        // Built at the click, so it prints the report as it stands then, with the dates and filter
        // last applied.
        TradeLogPrintout printout(report_);
        printer.Print(this, &printout, true);
    });
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveReport(); });
    info_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        orva::platform::ShowMessageBox(result_.detail, L"Report Information",
                                       orva::platform::kMbOk | orva::platform::kMbIconInformation,
                                       orva::platform::PromptOwner::MainWindow);
    });
    from_->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { DatesChanged(); });
    to_->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { DatesChanged(); });
    filter_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { BuildReport(); });
    // Enter does not close the dialog; Escape and the close box do (the
    // dialog has no Cancel button for the toolkit's Escape to press).
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) {}, wxID_OK);
    // Keys other than Escape are skipped so that they still reach the focused control; without
    // that the dialog would swallow typing.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) Close();
        else e.Skip();
    });

    FillFilterList();
    BuildReport();
}

// Sets the range from code. The filter list depends on the range, so it is refilled before the
// report is built.
void TradeLogDialog::SetRange(const TradeLogRange& range) {
    range_ = range;
    from_->SetValue(TradeLogPickerDate(range.from));
    to_->SetValue(TradeLogPickerDate(range.to));
    FillFilterList();
    BuildReport();
}

// Reads both pickers whichever one changed, so range_ matches what the two show.
void TradeLogDialog::DatesChanged() {
    range_.from = TradeLogDateOf(from_->GetValue());
    range_.to = TradeLogDateOf(to_->GetValue());
    FillFilterList();
    BuildReport();
}

void TradeLogDialog::FillFilterList() {
    const int selected = filter_->GetSelection();
    // The choice is remembered by its text, since a new range can move the same item to another
    // position. It has to be read before filterItems_ is replaced below.
    const std::wstring remembered =
        selected >= 0 && static_cast<std::size_t>(selected) < filterItems_.size() ? filterItems_[static_cast<std::size_t>(selected)] : std::wstring();
    filterItems_ = TradeLogFilterItems(account_, range_);
    filter_->Clear();
    for (const std::wstring& item : filterItems_) filter_->Append(wxString(item));
    // Clear dropped the selection, so one is worked out again from the new items and the
    // remembered text, which is empty if nothing was chosen.
    filter_->SetSelection(TradeLogFilterSelection(filterItems_, remembered));
}

// Needs the item's whole text, and leaves selection and report alone when there is none.
// SetSelection sends no choice event, so the report is rebuilt explicitly.
bool TradeLogDialog::SelectFilter(const std::wstring& text) {
    for (std::size_t i = 0; i < filterItems_.size(); ++i)
        if (filterItems_[i] == text) {
            filter_->SetSelection(static_cast<int>(i));
            BuildReport();
            return true;
        }
    return false;
}

void TradeLogDialog::BuildReport() {
    const int selected = filter_->GetSelection();
    // Item 0 stands for no filter: it gives an empty text, as does no selection at all (-1). Only
    // items from index 1 on pass their own text to BuildTradeLog.
    const std::wstring filter =
        selected > 0 && static_cast<std::size_t>(selected) < filterItems_.size() ? filterItems_[static_cast<std::size_t>(selected)] : std::wstring();
    report_ = BuildTradeLog(account_, range_, filter);
    // Holds back repainting while rows are replaced; it must be paired with the EndBatch below, or
    // the grid stays frozen.
    grid_->BeginBatch();
    if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
    const std::vector<std::wstring> header = TradeLogHeader();
    // TradeLogHeader must give at least four entries, as they are indexed without a check.
    for (int c = 0; c < 4; ++c) grid_->SetColLabelValue(c, wxString(header[static_cast<std::size_t>(c)]));
    grid_->AppendRows(static_cast<int>(report_.rows.size()));
    for (std::size_t r = 0; r < report_.rows.size(); ++r) {
        const TradeLogRow& row = report_.rows[r];
        const std::wstring cells[4] = {row.placement, row.activity, row.contract, row.detail};
        // Rows of one order share a colour; displayed orders alternate, the first grey.
        const wxColour background = row.order % 2 == 0 ? wxColour(230, 230, 230) : *wxWHITE;
        for (int c = 0; c < 4; ++c) {
            const int gr = static_cast<int>(r);
            grid_->SetCellValue(gr, c, wxString(cells[c]));
            grid_->SetCellBackgroundColour(gr, c, background);
            grid_->SetCellTextColour(gr, c, *wxBLACK);
        }
    }
    grid_->EndBatch();
    ShowResult();
    // Comes after the cells are filled, because the widths are measured from their text.
    FitColumns();
}

// Keeps the result in result_ for the information button, which shows its detail when clicked. A
// picture other than 1 or 2 leaves the button's bitmap as it is.
void TradeLogDialog::ShowResult() {
    result_ = TradeLogResultOf(report_);
    status_->SetLabel(wxString(result_.status));
    if (result_.picture == 1) info_->SetBitmap(wxArtProvider::GetBitmap(wxART_TICK_MARK, wxART_BUTTON));
    else if (result_.picture == 2) info_->SetBitmap(wxArtProvider::GetBitmap(wxART_CROSS_MARK, wxART_BUTTON));
}

void TradeLogDialog::FitColumns() {
    if (grid_->GetNumberRows() == 0 && grid_->GetNumberCols() == 0) return;
    // False keeps the fitted widths from becoming minimum widths, so the user can still narrow a
    // column.
    grid_->AutoSizeColumns(false);
    for (int c = 0; c < grid_->GetNumberCols(); ++c) grid_->SetColSize(c, grid_->GetColSize(c) + 15);
    const int rest = grid_->GetClientSize().x - grid_->GetColSize(0) - grid_->GetColSize(1);
    // The last column takes the space left over but never shrinks below its own text. With a
    // client width of 700 and columns of 100, 120, 80 and 200, rest is 480 and the last one grows
    // to 400, filling the grid exactly.
    if (rest > 0 && grid_->GetNumberCols() == 4) grid_->SetColSize(3, std::max(grid_->GetColSize(3), rest - grid_->GetColSize(2)));
}

// Returns an empty text on success and the error otherwise. The folder is remembered only after a
// successful save, and SaveReport starts from it next time.
std::string TradeLogDialog::SaveTo(const std::filesystem::path& file) {
    const std::string error = SaveTradeLog(report_, file);
    if (error.empty()) settings::WriteProfileText("Last OpenSave", "reports", file.parent_path().string());
    return error;
}

void TradeLogDialog::SaveReport() {
    const std::filesystem::path folder = settings::GetLastOpenSaveFolder("Last OpenSave", "reports");
    wxFileDialog ask(this, "Save Brokers Report", folder.empty() ? wxString() : wxString::FromUTF8(folder.string()),
                     wxString(TradeLogFileName(bookTitle_)),
                     "Text File: Tab Seperated   (*.txt)|*.txt|Text File: Comma Seperated (*.csv)|*.csv",
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (ask.ShowModal() != wxID_OK) return;
    std::filesystem::path file = ask.GetPath().utf8_string();
    // A name typed without an extension becomes a text file: "report" turns into "report.txt".
    // This must happen before saving, since the format is judged from the path.
    if (file.extension().empty()) file += ".txt";
    const std::string error = SaveTo(file);
    if (error.empty()) return;
    // The format only decides the box's title and icon; the message is the error that SaveTo
    // returned.
    const bool unsupported = TradeLogFormatOf(file) == TradeLogFormat::Unsupported;
    orva::platform::ShowMessageBox(orva::platform::Utf8ToWide(error),
                                   unsupported ? L"Unsupported Format" : L"Save Brokers Report",
                                   orva::platform::kMbOk | (unsupported ? orva::platform::kMbIconWarning
                                                                        : orva::platform::kMbIconError),
                                   orva::platform::PromptOwner::MainWindow);
}

}  // namespace orva::panel
