#pragma once
// The "Add Data" dialog: one daily bar typed by hand (date, open, high, low,
// close, volume, open interest). Picking a weekday fills the six fields from
// the chart's bar of that date, so that a bar can also be reviewed and
// corrected; OK refuses a field that is not a number and stays open.
#include <wx/dialog.h>

#include <array>

#include "panel/AddDayOfData.h"

class wxDatePickerCtrl;
class wxDateEvent;
class wxTextCtrl;

namespace orva::chart {
class OrvaChart;
}

namespace orva::panel {

class AddDataDialog : public wxDialog {
public:
    AddDataDialog(wxWindow* parent, const chart::OrvaChart& chart);

    /// Shows `values` in the controls (the caller's preset date included).
    void SetValues(const AddDataValues& values);
    const AddDataValues& Values() const { return values_; }
    /// What OK does: reads every control into the values; false (after the
    /// message naming the field) when a field holds no number.
    bool TakeControls();
    /// The picker's date changed to `date`: the fill step.
    void DatePicked(const marketdata::VDate& date);

    wxDatePickerCtrl* DatePicker() const { return date_; }
    /// The edits of open, high, low, close, volume and open interest.
    wxTextCtrl* Field(int i) const { return fields_.at(static_cast<std::size_t>(i)); }

private:
    void OnDateChanged(wxDateEvent& event);
    void OnOk(wxCommandEvent& event);
    void ShowValues();

    const chart::OrvaChart& chart_;
    AddDataValues values_;
    wxDatePickerCtrl* date_ = nullptr;
    std::array<wxTextCtrl*, 6> fields_{};
};

}  // namespace orva::panel
