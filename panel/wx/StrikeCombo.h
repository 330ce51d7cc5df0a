#pragma once
// The main window's option strike list: a drop-down list that takes the
// place of the button of command 32974 on the Advanced Indicator Buttons bar
// (window identifiers stop below that number, so the list is found by its name). Its items read "<strike> <C or P>" (the strike in the chart's
// price notation); the book fills it and reads its choice.
#include <wx/choice.h>

#include <string>
#include <vector>

class wxAuiToolBar;

namespace orva::panel {

class StrikeCombo : public wxChoice {
public:
    /// The command of the button the list replaces.
    static constexpr int kCommand = 32974;
    static constexpr const char* kWindowName = "StrikeCombo32974";

    explicit StrikeCombo(wxWindow* parent);

    /// Replaces the items; returns how many were taken (all of them).
    int Fill(const std::vector<std::wstring>& entries);
    /// Selects the first item that begins with `prefix`; false when none does.
    bool SelectPrefix(const std::wstring& prefix);
};

/// Puts a strike list in place of the bar's last tool `toolId`: the tool goes,
/// and a list 1.5 times its width, in the bar's font enlarged by 2 pixels,
/// comes in its place. Null (the bar unchanged) when the tool is not the
/// bar's last one.
StrikeCombo* PlaceStrikeCombo(wxAuiToolBar& bar, int toolId);

/// The strike list among a window's descendants; null when there is none.
StrikeCombo* FindStrikeCombo(wxWindow& top);

}  // namespace orva::panel
