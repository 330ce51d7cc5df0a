/*
 * Plays a user's session on the Preferences tab and the long-term dialog, and sorts each
 * expectation into the steps or failures of a DriveReport. The drive types a new MACD period into
 * the page, compares captured chart pictures, saves the book, then opens the dialog twice, once
 * ending with OK and once with Cancel. Because the dialog runs modally, a timer has to be started
 * before it is opened and does its work from inside the dialog's own event loop. The check is
 * meant for a later run: it prints the MACD values and expects the dialog to show the weekly skip
 * the drive stored.
 */
#include "prefs/wx/PrefsDrive.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdio>

#include "chart/OrvaChart.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/HintRouting.h"
#include "panel/wx/ControlPanel.h"
#include "prefs/MacdPage.h"
#include "prefs/wx/HostPanel.h"
#include "prefs/wx/LongTermDialog.h"
#include "prefs/wx/PrefsTab.h"
#include "prefs/wx/TablePage.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::prefs {

namespace {

/// Acts on the long-term dialog while it runs modally: every tenth of a
/// second it looks for the dialog and, once it is shown, runs the action.
class PrefsModalDriver : public wxTimer {
public:
    // The timer starts on construction, so the driver must exist before the dialog is opened: the
    // opening call does not return until the dialog closes.
    explicit PrefsModalDriver(std::function<void(LongTermDialog&)> act) : act_(std::move(act)) { Start(100); }
    // Stops the timer before acting, because a tick arriving while the action runs would act on
    // the dialog a second time. A dialog that exists but is not shown yet is passed over and
    // looked for again on the next tick.
    void Notify() override {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<LongTermDialog*>(w);
            if (dialog == nullptr || !dialog->IsShown()) continue;
            Stop();
            acted_ = true;
            act_(*dialog);
            return;
        }
        // Counts just the ticks that found no shown dialog; the 101st stops the timer. Acted()
        // then stays false, which the callers report as a failure.
        if (++ticks_ > 100) Stop();  // ten seconds without the dialog
    }
    bool Acted() const { return acted_; }

private:
    std::function<void(LongTermDialog&)> act_;
    int ticks_ = 0;
    bool acted_ = false;
};

// Sends the button event straight to the dialog under the button's id, so no button window is
// looked up. ProcessEvent runs the handlers before it returns.
void PrefsClick(wxWindow& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(click);
}

// SetValue on a wxCheckBox sends no event, so the event a click would cause is made by hand;
// without it the dialog's handlers would not learn of the change.
void PrefsSetCheck(wxCheckBox& box, bool value) {
    box.SetValue(value);
    wxCommandEvent e(wxEVT_CHECKBOX, box.GetId());
    e.SetEventObject(&box);
    e.SetInt(value ? 1 : 0);
    box.GetEventHandler()->ProcessEvent(e);
}

// As with the check box, SetSelection is silent, and the choice event has to follow it with the
// index as its integer.
void PrefsSetChoice(wxChoice& choice, int index) {
    choice.SetSelection(index);
    wxCommandEvent e(wxEVT_CHOICE, choice.GetId());
    e.SetEventObject(&choice);
    e.SetInt(index);
    choice.GetEventHandler()->ProcessEvent(e);
}

/// Pixels that differ between two images of the same size inside a rectangle.
long PrefsDifferingPixels(const wxImage& a, const wxImage& b, int x0, int y0, int x1, int y1) {
    // Pictures that cannot be compared give -1, which passes neither of the drive's tests, more
    // than 50 pixels changed or exactly 0.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return -1;
    // The rectangle is cut to the picture, with right and bottom exclusive: x from -4 to 10 looks
    // at columns 0 to 9. An empty or reversed rectangle counts 0.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, a.GetWidth());
    y1 = std::min(y1, a.GetHeight());
    long n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                ++n;
    return n;
}

// Reads the program setting itself, so a check on it tests what was written and not what the
// dialog displays.
std::int32_t PrefsStored(int id) { return orva::settings::GetProgInt(id); }

// Handling one event may queue another, so the pending events are run in several passes before a
// result is looked at.
void PrefsPump() {
    for (int i = 0; i < 5; ++i) wxYield();
}

}  // namespace

chartview::DriveReport DrivePrefsTab(orva::panel::ControlPanel& panel, document::COrvaDoc& doc,
                                     chartview::ChartView& view, const std::function<void()>& openLongTerm,
                                     const std::string& imageBase) {
    chartview::DriveReport report;
    // Files the step as passed or failed and hands the result back, so the caller can leave where
    // the next lines would use a null pointer. The detail text is put together even when the step
    // passes.
    auto check = [&](bool ok, const std::string& step, const std::string& detail) {
        if (ok) report.steps.push_back(step);
        else report.failures.push_back(step + ": " + detail);
        return ok;
    };
    document::BookChart* book = doc.GetCurrentChart();
    orva::chart::OrvaChart* chart = document::ChartObjectOf(book);
    if (!check(chart != nullptr && chart->GetBarCount() > 0, "the book has a current chart with bars", "none"))
        return report;
    auto* prefs = dynamic_cast<PrefsTab*>(panel.GetPageWindow(orva::panel::PageKind::Prefs));
    if (!check(prefs != nullptr, "the control panel has a Preferences tab", "no Prefs tab")) return report;

    // The user switches the MACD on and asks for its settings.
    if (!book->IsStudyShown(kMacdKind)) doc.ToggleIndicator(kMacdKind);
    else {
        // A MACD already shown must not be toggled, as that would switch it off; its settings are
        // asked for by hint instead. The hint carries the kind by address, so it needs a variable
        // that lives through the call.
        int kind = kMacdKind;
        doc.UpdateAllViews(orva::panel::panelhint::kStudySettings, &kind);
    }
    doc.UpdateAllViews(orva::panel::panelhint::kSelectPrefs);
    PrefsPump();
    TablePage* page = prefs->IndicatorPage(kMacdKind);
    // Stays null when the page is missing or the control is no text field; the check below allows
    // for both, and the drive then ends, since the later steps type into this field.
    auto* period = page ? dynamic_cast<wxTextCtrl*>(page->ControlWindow(macd::kPeriod1)) : nullptr;
    // Kept as text because it is both compared with the field now and typed back later.
    const std::string oldPeriod = std::to_string(chart->settings.PERIOD_MACD1);
    check(panel.GetActivePage() == orva::panel::PageKind::Prefs && prefs->Model().CurrentPage() == kIndicatorHostPage &&
              prefs->IndicatorPanel()->ShownPage() == kMacdKind && page != nullptr && page->IsShownOnScreen() &&
              prefs->IndicatorPanel()->Caption() == "Moving Average Convergence / Divergence" && period != nullptr &&
              period->GetValue().utf8_string() == oldPeriod,
          "the Preferences tab shows the MACD page of the chart showing the MACD",
          "page " + std::to_string(prefs->Model().CurrentPage()) + ", kind " +
              std::to_string(prefs->IndicatorPanel()->ShownPage()) + ", caption \"" +
              prefs->IndicatorPanel()->Caption().utf8_string() + "\", period " +
              (period ? period->GetValue().utf8_string() : std::string("none")) + " for " + oldPeriod);
    if (period == nullptr) return report;

    const wxImage before = view.CaptureImage();
    const orva::chartview::ViewZones zones = view.GetGeometry().zones;
    // The user types a new first period.
    const int newPeriod = chart->settings.PERIOD_MACD1 == 5 ? 6 : 5;
    // Unlike the check box and the choice, SetValue on a text field does send its change event, so
    // nothing is sent by hand. The new number differs from the old one in either case: 12 becomes
    // 5, and 5 becomes 6.
    period->SetValue(std::to_string(newPeriod));
    PrefsPump();
    const wxImage after = view.CaptureImage();
    // Both pictures are saved before the checks on them, so they are there to look at when a check
    // fails.
    before.SaveFile(wxString::FromUTF8(imageBase + ".macd-before.png"), wxBITMAP_TYPE_PNG);
    after.SaveFile(wxString::FromUTF8(imageBase + ".macd-after.png"), wxBITMAP_TYPE_PNG);
    const auto& p = zones.panelRect;
    const long panelChanged = PrefsDifferingPixels(before, after, p.left, p.top, p.right, p.bottom);
    // The panel's scale names the periods ("12 - 26"); the MACD's arrows on
    // the price bars may move with the new signals too.
    check(chart->settings.PERIOD_MACD1 == newPeriod, "the typed period is the chart's",
          "the chart holds " + std::to_string(chart->settings.PERIOD_MACD1));
    // Typing the old period back paints exactly the first picture: what
    // changed was the series of the period.
    period->SetValue(oldPeriod);
    PrefsPump();
    const wxImage back = view.CaptureImage();
    const long backChanged = PrefsDifferingPixels(before, back, 0, 0, before.GetWidth(), before.GetHeight());
    // An empty panel rectangle fails at once. The change is counted inside the panel, but the
    // return to the old period must match over the whole picture, so one stray pixel anywhere
    // fails the step.
    check(p.bottom > p.top && panelChanged > 50 && backChanged == 0, "the MACD panel is repainted with the new series",
          std::to_string(panelChanged) + " panel pixels changed; " + std::to_string(backChanged) +
              " pixels differ with the old period typed back");
    // The comparison left the old period in place, so the new one is typed again before the book
    // is saved with it.
    period->SetValue(std::to_string(newPeriod));
    PrefsPump();
    std::printf("prefs drive macd %s period %d\n", document::ChartObjectOf(book)->GetContractKey().GetContractCode().c_str(),
                newPeriod);
    check(doc.SaveBookFile(doc.GetPathName()), "the book is saved with the new period", "the save failed");

    // The long-term settings: OK writes, Cancel does not.
    namespace id = orva::settings::setting;
    bool okShown = false;
    {
        // The action runs inside openLongTerm(), so okShown is set by the time that call returns.
        // The surrounding block ends this driver before the second one starts.
        PrefsModalDriver driver([&](LongTermDialog& d) {
            // The stored value is compared first, before the action changes any control.
            okShown = d.FromChoice(LongTermPeriod::Weekly)->GetSelection() == PrefsStored(id::WEEKLY_FROM);
            PrefsSetCheck(*d.SkipCheck(LongTermPeriod::Weekly), true);
            d.SkipEdit(LongTermPeriod::Weekly)->SetValue("3");
            PrefsSetChoice(*d.FromChoice(LongTermPeriod::Monthly), 1);
            PrefsClick(d, wxID_OK);
        });
        openLongTerm();
        check(driver.Acted() && okShown, "the View menu opens the long-term settings", "the dialog was not seen");
    }
    // The ticked weekly box with "3" typed must be stored as 3, and the monthly choice as its
    // index 1. The daily skip was not touched, so the step also needs it to be 0 before the drive
    // begins.
    check(PrefsStored(id::WEEKLY_SKIP) == 3 && PrefsStored(id::MONTHLY_FROM) == 1 && PrefsStored(id::DAILY_SKIP) == 0,
          "OK writes the long-term values",
          "weekly skip " + std::to_string(PrefsStored(id::WEEKLY_SKIP)) + ", monthly from " +
              std::to_string(PrefsStored(id::MONTHLY_FROM)));
    bool reopened = false;
    {
        // A stored skip of 3 must come back as a ticked box and an enabled field reading "3". The
        // changes made after that are there to be thrown away by Cancel.
        PrefsModalDriver driver([&](LongTermDialog& d) {
            reopened = d.SkipCheck(LongTermPeriod::Weekly)->GetValue() &&
                       d.SkipEdit(LongTermPeriod::Weekly)->GetValue() == "3" &&
                       d.SkipEdit(LongTermPeriod::Weekly)->IsEnabled() &&
                       d.FromChoice(LongTermPeriod::Monthly)->GetSelection() == 1;
            PrefsSetCheck(*d.SkipCheck(LongTermPeriod::Weekly), false);
            PrefsSetChoice(*d.FromChoice(LongTermPeriod::Daily), 1);
            PrefsClick(d, wxID_CANCEL);
        });
        openLongTerm();
        check(driver.Acted() && reopened, "the dialog shows the stored values when it opens again",
              "the dialog did not show them");
    }
    // Had Cancel written, the daily choice would now be 1. The test therefore relies on the daily
    // value being 0 when the drive starts.
    check(PrefsStored(id::WEEKLY_SKIP) == 3 && PrefsStored(id::DAILY_FROM) == 0, "Cancel writes nothing",
          "weekly skip " + std::to_string(PrefsStored(id::WEEKLY_SKIP)) + ", daily from " +
              std::to_string(PrefsStored(id::DAILY_FROM)));
    return report;
}

// Without a current chart it returns before opening the dialog. The MACD line is printed and not
// judged here; the pass or failure comes from the weekly box and its field.
chartview::DriveReport CheckPrefsTab(document::COrvaDoc& doc, const std::function<void()>& openLongTerm) {
    chartview::DriveReport report;
    orva::chart::OrvaChart* chart = document::ChartObjectOf(doc.GetCurrentChart());
    if (chart == nullptr) {
        report.failures.push_back("the book has no current chart");
        return report;
    }
    std::printf("prefs check macd %s period %d shown %d\n", chart->GetContractKey().GetContractCode().c_str(),
                chart->settings.PERIOD_MACD1, static_cast<int>(chart->settings.SHOW_MACD));
    namespace id = orva::settings::setting;
    std::printf("prefs check long term weekly skip %d monthly from %d daily from %d\n", PrefsStored(id::WEEKLY_SKIP),
                PrefsStored(id::MONTHLY_FROM), PrefsStored(id::DAILY_FROM));
    bool shown = false;
    PrefsModalDriver driver([&](LongTermDialog& d) {
        shown = d.SkipCheck(LongTermPeriod::Weekly)->GetValue() && d.SkipEdit(LongTermPeriod::Weekly)->GetValue() == "3";
        // Leaves by Cancel, so the check does not alter the values it has read.
        PrefsClick(d, wxID_CANCEL);
    });
    openLongTerm();
    // A dialog that was not seen and one with other values end in the same failure.
    if (driver.Acted() && shown) report.steps.push_back("the long-term dialog shows the values of the first run");
    else report.failures.push_back("the long-term dialog does not show the values of the first run");
    return report;
}

}  // namespace orva::prefs
