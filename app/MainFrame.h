#pragma once
// The program's one top-level window: the control panel on the left beside the
// chart window, both above the Autopilot pane, with the menu bar and the status
// bar. Panes whose windows are not built yet hold placeholder windows.
#include <wx/frame.h>

class wxSplitterWindow;

namespace orva::app {

/// Window names of the panes, by which the frame finds their occupants.
inline constexpr const char* kControlPanelPaneName = "ControlPanel";  ///< left of the upper row
inline constexpr const char* kChartPaneName = "ChartView";            ///< right of the upper row
inline constexpr const char* kAutopilotPaneName = "AutopilotPane";    ///< across the bottom

class CMainFrame : public wxFrame {
public:
    /// The application's title, shown in the window title and message boxes.
    static constexpr const char* kAppTitle = "QVN Commodities & Futures";

    CMainFrame();

    /// The window in the chart pane, and in the control panel pane; looked up
    /// on every call, since panes can change their occupant.
    wxWindow* GetChartPane() const;
    wxWindow* GetControlPanel() const;
    wxWindow* GetAutopilotPane() const;

    /// The window title for a book of this title, modified or not.
    static wxString TitleFor(const wxString& bookTitle, bool modified);

    /// The profile section and entry of the stored window placement.
    static constexpr const char* kPlacementSection = "Settings";
    static constexpr const char* kPlacementEntry = "WindowPos";

private:
    bool CreateClient();
    void RestoreWindowPlacement();
    void SaveWindowPlacement();
    void TrackNormalRect();
    void CreateMenus();
    void OnOpen(wxCommandEvent&);
    void OnSave(wxCommandEvent&);
    void OnSaveAs(wxCommandEvent&);
    void OnExit(wxCommandEvent&);
    void OnAbout(wxCommandEvent&);
    void OnClose(wxCloseEvent& event);

    wxSplitterWindow* mainSplitter_ = nullptr;   ///< upper row over the Autopilot pane
    wxSplitterWindow* panelSplitter_ = nullptr;  ///< control panel beside the chart window
    int upperRowHeight_ = 250;
    int panelWidth_ = 385;
    wxRect normalRect_;             ///< the last rectangle while neither maximized nor minimized
    bool maximizedWhenShown_ = false;  ///< maximized before the last minimize
};

}  // namespace orva::app
