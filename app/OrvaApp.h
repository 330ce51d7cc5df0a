#pragma once
// The application object: prepares the process (number locale, the platform
// services' wx implementations, the user's settings store, the data folder
// switch), creates and shows the main frame, and ends the program with it.
#include <wx/app.h>

#include <memory>

#include "app/StartupSequence.h"
#include "platform/wx/WxPrompter.h"
#include "platform/wx/WxUiHost.h"

namespace orva::app {

class CMainFrame;

class COrvaApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    int OnRun() override;

    /// The environment variable that makes the program close its main frame
    /// as soon as it has been shown and checked (the window test sets it).
    static constexpr const char* kCloseWhenShownVariable = "ORVA_CLOSE_WHEN_SHOWN";

private:
    void CloseWhenShown();

    platform::WxPrompter prompter_;
    std::unique_ptr<StartupSequence> startup_;  ///< kept for the process's life (log, autosave slot)
    platform::WxUiHost uiHost_;
    CMainFrame* frame_ = nullptr;
    bool closeWhenShown_ = false;
    bool closeScheduled_ = false;
    bool exitWithoutWindow_ = false;  ///< start-up ended the program (maintenance, failure)
    int exitCode_ = 0;
};

}  // namespace orva::app
