#pragma once
// The Options tab: the active chart's option chain on the current bar, one
// option's history, or the interest rates, chosen by three push buttons;
// "Calculate" opens the option strategy calculator through the account. The
// lists ask the tab's model for every cell (OptionsTabModel).
#include <wx/panel.h>

#include <filesystem>
#include <string>
#include <vector>

#include "panel/ControlPanelModel.h"
#include "panel/OptionsTab.h"

class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxKeyEvent;
class wxStaticText;
class wxToggleButton;

namespace orva::panel {

class OptionsList;

class OptionsPage : public wxPanel, public PanelTab {
public:
    enum ControlId {
        kExportId = 223,
        kCalculateId = 767,
        kDateId = 768,
        kStrikeId = 769,
        kRateId = 770,
        kTitleId = 804,
        kDateLineId = 510,
        kStrikeComboId = 280,
        kDeleteRateId = 184,
        kAddRateId = 196,
        kDateListId = 661,
        kStrikeListId = 662,
        kRateListId = 663,
        kNoteId = 877,
    };

    explicit OptionsPage(wxWindow* parent);

    void OnPanelAction(TabAction action, int hint, void* argument) override;

    /// The chart whose contract differs from the one last shown: refill, then follow it.
    void RefreshTab();
    /// Everything again after new data: the by-date list, the rates, the strike list, the note.
    void RefreshAll();
    /// Follows the active book's current chart.
    void SyncWithActiveChart();
    /// Shows a view (a chart without options shows the rates).
    void ShowView(OptionsView view);
    /// The history of the option chosen in the strike list.
    void FillStrikeHistory();
    /// "Calculate": the account's option strategy command.
    void Calculate();
    /// Writes an export choice (OptionsExportChoices) to a file; empty on
    /// success, else what went wrong (an existing file is kept).
    std::string ExportTo(const std::filesystem::path& file, int choice);
    /// The strike list's items ("Select Strike Price" first), for the main window.
    std::vector<std::wstring> StrikeChoiceTexts() const;
    /// Selects an item of the strike list (as the main window's strike list
    /// changed) and lists that option's history; the chart is not told again.
    void SelectStrikeChoice(int item);

    const OptionsTabModel& Model() const { return model_; }
    wxListCtrl* DateList() const;
    wxListCtrl* StrikeList() const;
    wxListCtrl* RateList() const;
    wxChoice* StrikeChoice() const { return strikes_; }
    wxStaticText* Note() const { return note_; }
    wxStaticText* Title() const { return title_; }
    wxStaticText* DateLine() const { return dateLine_; }
    wxButton* CalculateButton() const { return calculate_; }
    /// The selected rows of the view's list as the clipboard gets them.
    std::wstring SelectionText() const;

private:
    chart::OrvaChart* ActiveChart() const;
    void FillDateList();
    void FillRateList();
    void FillStrikeCombo();
    void UpdateNote();
    void OnViewButton(OptionsView view);
    void OnStrikeChosen();
    void OnExport();
    void OnAddRate();
    void OnDeleteRates();
    void OnDateHeader(wxListEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    wxListCtrl* ListOf(OptionsView view) const;

    OptionsTabModel model_;
    wxButton* export_ = nullptr;
    wxButton* calculate_ = nullptr;
    wxToggleButton* viewButtons_[3] = {};
    wxStaticText* title_ = nullptr;
    wxStaticText* dateLine_ = nullptr;
    wxChoice* strikes_ = nullptr;
    wxButton* deleteRate_ = nullptr;
    wxButton* addRate_ = nullptr;
    OptionsList* lists_[3] = {};
    wxStaticText* note_ = nullptr;
    OptionsView shown_ = OptionsView::Date;
};

}  // namespace orva::panel
