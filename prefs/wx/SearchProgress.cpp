/*
 * Keeps one progress window between calls: a negative count destroys it, and any other count opens
 * it if needed and moves its bar.
 */
#include "prefs/wx/SearchProgress.h"

#include <wx/app.h>
#include <wx/progdlg.h>

#include <algorithm>
#include <memory>

namespace orva::prefs {

namespace {
constexpr int kSearchProgressSteps = 1000;
std::unique_ptr<wxProgressDialog>& SearchProgressWindow() {
    static std::unique_ptr<wxProgressDialog> window;
    return window;
}
}  // namespace

bool ShowSearchProgress(std::int64_t done, std::int64_t total) {
    std::unique_ptr<wxProgressDialog>& window = SearchProgressWindow();
    if (done < 0) {
        window.reset();
        return true;
    }
    if (!window)
        window = std::make_unique<wxProgressDialog>(
            "Q-Calc", "Searching the best parameters...", kSearchProgressSteps,
            wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
    // The bar stops at 999 because wxProgressDialog without wxPD_AUTO_HIDE turns modal at its
    // maximum: 3 of 8 gives 375, 8 of 8 gives 999.
    const std::int64_t step =
        total > 0 ? std::clamp<std::int64_t>(done * kSearchProgressSteps / total, 0, kSearchProgressSteps - 1) : 0;
    return window->Update(static_cast<int>(step));
}

}  // namespace orva::prefs
