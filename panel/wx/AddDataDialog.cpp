/*
 * Lets the user type or correct one daily bar. The six edits share one order, from open to open
 * interest, in kFieldLabels, FieldValue and fields_, so a field added or moved must change in all
 * three. values_ holds the accepted bar: SetValues and DatePicked write it and then show it, while
 * typed text reaches it through TakeControls alone.
 */
#include "panel/wx/AddDataDialog.h"

#include <wx/button.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <limits>

#include "platform/NumberText.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "panel/wx/DateField.h"

namespace orva::panel {

namespace {

constexpr std::array<const char*, 6> kFieldLabels{"Open", "High", "Low", "Close", "Volume", "Open Interest"};

// An index above 4 lands on open interest, so callers must stay within 0 to 5.
float* FieldValue(AddDataValues& v, int i) {
    switch (i) {
        case 0: return &v.open;
        case 1: return &v.high;
        case 2: return &v.low;
        case 3: return &v.close;
        case 4: return &v.volume;
        default: return &v.openInterest;
    }
}

// An unset date is shown as today. wxDateTime counts months from 0, so month 1 becomes Month(0)
// here and VDateOf adds the 1 again.
wxDateTime WxDate(const marketdata::VDate& date) {
    int y = 0, m = 0, d = 0;
    if (date.IsUnset()) return wxDateTime::Today();
    date.GetYmd(y, m, d);
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), static_cast<wxDateTime::Month>(m - 1), y);
}

marketdata::VDate VDateOf(const wxDateTime& date) {
    return marketdata::VDate::FromYmd(date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
}

}  // namespace

AddDataDialog::AddDataDialog(wxWindow* parent, const chart::OrvaChart& chart)
    : wxDialog(parent, wxID_ANY, "Add Data", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "AddData"),
      chart_(chart) {
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Date"), 0, wxALIGN_CENTER_VERTICAL);
    date_ = new DateField(this, wxID_ANY, wxDefaultDateTime, wxDP_DROPDOWN | wxDP_SHOWCENTURY, "AddDataDate");
    grid->Add(date_, 1, wxEXPAND);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, kFieldLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
        fields_[i] = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                    wxString("AddData") + kFieldLabels[i]);
        grid->Add(fields_[i], 1, wxEXPAND);
    }
    auto* note = new wxStaticText(this, wxID_ANY,
                                  "The volume and open interest entered here is for the previous trading day.");
    note->Wrap(FromDIP(220));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(note, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);
    date_->Bind(wxEVT_DATE_CHANGED, &AddDataDialog::OnDateChanged, this);
    ok->Bind(wxEVT_BUTTON, &AddDataDialog::OnOk, this);
    values_.date = VDateOf(wxDateTime::Today());
    ShowValues();
}

void AddDataDialog::SetValues(const AddDataValues& values) {
    values_ = values;
    ShowValues();
}

void AddDataDialog::ShowValues() {
    date_->SetValue(WxDate(values_.date));
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
        Field(i)->ChangeValue(wxString::FromUTF8(platform::GeneralText(*FieldValue(values_, i), 9)));
}

// A true result overwrites whatever was typed in the edits; after a false one they are left as
// they are.
void AddDataDialog::DatePicked(const marketdata::VDate& date) {
    if (FillAddDataFromChart(chart_, date, values_)) ShowValues();
}

void AddDataDialog::OnDateChanged(wxDateEvent& event) { DatePicked(VDateOf(event.GetDate())); }

// Reads into a copy and assigns values_ after the last field has passed, so a bad volume does not
// leave a new open or close behind.
bool AddDataDialog::TakeControls() {
    AddDataValues read = values_;
    read.date = VDateOf(date_->GetValue());
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
        double value = 0;
        const wxString text = Field(i)->GetValue().Strip(wxString::both);
        // ToCDouble expects a period whatever the locale and refuses leftover text, so "1,5" and
        // an empty field fail. The other two tests stop infinity, NaN and numbers such as 1e39,
        // which a float cannot hold.
        if (!text.ToCDouble(&value) || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            platform::ShowMessageBox(L"Please enter a number.", L"Add Data", platform::kMbOk | platform::kMbIconWarning);
            Field(i)->SetFocus();
            Field(i)->SelectAll();
            return false;
        }
        *FieldValue(read, i) = static_cast<float>(value);
    }
    values_ = read;
    return true;
}

// The event is not skipped, so wxDialog's own handling of wxID_OK cannot close the dialog after a
// refusal.
void AddDataDialog::OnOk(wxCommandEvent&) {
    if (TakeControls()) EndModal(wxID_OK);
}

}  // namespace orva::panel
