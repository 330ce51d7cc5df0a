/*
 * Drives the Preferences tab, the overlay pages and the long-term settings dialog with mouse and
 * key input, and judges the result from chart values, stored settings and pixel counts. The page
 * checks share one pattern: read the value, capture the chart, change a control, capture again,
 * then put the old value back and expect the first picture exactly. DriveOverlayPages applies it
 * to a table of overlays, DrivePrefsTab to the sample studies and the MACD, after which it clicks
 * the tab's buttons, saves the book and works through the modal dialog. CheckPrefsTab reads back
 * the values DrivePrefsTab leaves behind, so it needs the settings and book of such a run. Results
 * gather in a DriveReport.
 */
#include "qa/PrefsDrive.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chart/OrvaChart.h"
#include "chartview/ChartMenus.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/HintRouting.h"
#include "panel/wx/ControlPanel.h"
#include "prefs/BandPages.h"
#include "prefs/CandlePatternPage.h"
#include "prefs/CrestLinesPage.h"
#include "prefs/HistoricalAveragesPage.h"
#include "prefs/IchimokuPage.h"
#include "prefs/MacdPage.h"
#include "prefs/MovingAverageChannelPage.h"
#include "prefs/MovingAveragesPage.h"
#include "prefs/PatternQCalc.h"
#include "prefs/PivotPointsPage.h"
#include "prefs/OverlayHost.h"
#include "prefs/RibbonPage.h"
#include "prefs/StopOverlayPages.h"
#include "prefs/SwitchTrackerPage.h"
#include "prefs/ZigZagPage.h"
#include "prefs/CciCmfPages.h"
#include "prefs/RsiWprPages.h"
#include "prefs/wx/HostPanel.h"
#include "prefs/wx/LongTermDialog.h"
#include "prefs/wx/PrefsTab.h"
#include "prefs/wx/TablePage.h"
#include "qa/ChartMenuInput.h"
#include "qa/DialogDrive.h"
#include "qa/RealInput.h"
#include "settings/ProgSettings.h"
#include "settings/SettingDefaults.h"
#include "settings/SettingIds.h"

namespace orva::qa {

using namespace orva::prefs;

namespace {

/// Acts on the long-term dialog while it runs modally.
using PrefsModalDriver = NextDialogDriver<LongTermDialog>;

/// Pixels that differ between two images of the same size inside a rectangle.
long PrefsDifferingPixels(const wxImage& a, const wxImage& b, int x0, int y0, int x1, int y1) {
    // Unusable or differently sized images give -1, which fails both kinds of test made on the
    // result: "more than 20 or 50 changed" and "exactly 0 differ". A resized chart therefore
    // cannot pass as unchanged.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return -1;
    // The rectangle is clamped to the image, and its right and bottom edges are exclusive: x from
    // 2 to 5 compares columns 2, 3 and 4. A rectangle that is empty after clamping counts 0.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, a.GetWidth());
    y1 = std::min(y1, a.GetHeight());
    long n = 0;
    // A pixel counts once however many of its channels differ, and there is no tolerance: a
    // difference of 1 in one channel is enough.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                ++n;
    return n;
}

std::int32_t PrefsStored(int id) { return orva::settings::GetProgInt(id); }

/// What is wrong with the long-term dialog's pictures as the screen shows
/// them (empty when nothing): four squares, each shown inside its outline as
/// its painting draws it, outlined in black, with a picture's ink inside (pixels neither the
/// window's colour nor black).
std::string LongTermPicturesFault(const LongTermDialog& dialog) {
    // A wrong number of pictures is reported alone, without looking at the pictures that do exist.
    if (dialog.Pictures().size() != 4) return std::to_string(dialog.Pictures().size()) + " pictures";
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    std::string fault;
    for (LongTermPicture* picture : dialog.Pictures()) {
        // Carries out a pending repaint at once, so that the screen is read with the picture
        // already painted.
        picture->Update();
        const wxImage shown = ScreenPicture(*picture);
        const wxSize size = picture->GetClientSize();
        // The expected image comes from the picture's own Render, drawn off screen at the client
        // size, so the comparison tests what reached the screen and not whether the drawing itself
        // is right. The ink count below covers a drawing that is blank.
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The block ends the memory DC's life before the bitmap is converted; a bitmap should
            // not be read while it is still selected into a DC.
            wxMemoryDC dc(bitmap);
            picture->Render(dc);
        }
        const wxImage drawn = bitmap.ConvertToImage();
        // Inside the outline (whose corners the screen may draw otherwise).
        const long differing = PrefsDifferingPixels(shown, drawn, 1, 1, size.x - 1, size.y - 1);
        long ink = 0;
        // The image's validity is part of the loop condition, so an unreadable screen picture
        // leaves the ink at 0 and is reported as a fault instead of being indexed. The one-pixel
        // border is left out.
        for (int y = 1; shown.IsOk() && y + 1 < size.y; ++y)
            for (int x = 1; x + 1 < size.x; ++x) {
                const int r = shown.GetRed(x, y), g = shown.GetGreen(x, y), b = shown.GetBlue(x, y);
                // Near-black pixels count as black: (30, 30, 30) sums to 90 and is no ink, (31,
                // 30, 30) sums to 91 and is ink unless it equals the window colour.
                if (r + g + b > 90 && (r != window.Red() || g != window.Green() || b != window.Blue())) ++ink;
            }
        const bool outlined = shown.IsOk() && shown.GetRed(0, 0) + shown.GetGreen(0, 0) + shown.GetBlue(0, 0) == 0 &&
                              shown.GetRed(size.x - 1, size.y - 1) == 0;
        // One text collects the faults of all pictures, so a single run names each bad one. A
        // count of -1, from images of unlike size, is a fault here too.
        if (differing != 0 || ink < 8 || !outlined)
            fault += "command " + std::to_string(picture->Command()) + ": " + std::to_string(size.x) + "x" +
                     std::to_string(size.y) + ", " + std::to_string(differing) + " pixels unlike its painting, " +
                     std::to_string(ink) + " of ink, " + (outlined ? "outlined" : "not outlined") + "; ";
    }
    return fault;
}

/// An indicator of the sample book driven through its page: its kind, its
/// name in the steps, the host's caption, its period edit and the period.
struct PrefsStudyDrive {
    int kind;
    const char* name;
    const char* caption;
    // Id of the edit within the study's page, passed to TablePage::ControlWindow; DrivePrefsTab
    // expects a wxTextCtrl there.
    int periodControl;
    // Reads the period from the live chart on each call, so the same entry serves before the
    // typing, after it and after the old period is typed back.
    std::int32_t (*period)(const orva::chart::OrvaChart&);
};

// The MACD is not listed because DrivePrefsTab drives it separately, with more checks. The
// captions are compared for equality with the host's caption, so they must match it letter for
// letter.
const PrefsStudyDrive kPrefsSampleStudies[] = {
    {kRsiKind, "RSI", "Relative Strength Index", oscillator::kPeriod,
     [](const orva::chart::OrvaChart& c) { return c.settings.PERIOD_RSI; }},
    {kCciKind, "CCI", "Commodity Channel Index", cci::kPeriod,
     [](const orva::chart::OrvaChart& c) { return c.settings.PERIOD_CCI; }},
};

// Several rounds, because handling one event can queue further ones, such as a repaint after a
// changed value.
void PrefsPump() {
    for (int i = 0; i < 5; ++i) wxYield();
}

/// The settings page of the study `kind` asked for as a user does: a click
/// in the chart's study panel shows the page of the study it shows; while
/// it shows another, a click on the panel's axis goes on to the next.
bool PrefsClickStudyPanel(chartview::ChartView& view, PrefsTab& prefs, int kind) {
    WindowInput input(view);
    // The loop ends early once the input reports a problem, since further clicks would not help.
    // Twelve rounds limit the walk through the studies if the wanted one never comes up.
    for (int tries = 0; tries < 12 && input.Problems().empty(); ++tries) {
        view.CaptureImage();  // a paint, for the zones shown now
        const auto& zones = view.GetGeometry().zones;
        const auto& panel = zones.panelRect;
        // An empty rectangle means there is no study panel to click, so the search gives up at
        // once.
        if (panel.bottom <= panel.top) return false;
        input.Click(wxPoint((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2));
        // Waits for the page of the wanted study and not just for any page: a timeout here means
        // the panel shows another study, or that the click had no effect.
        if (WaitUntil([&] { return prefs.IndicatorPanel()->ShownPage() == kind; }, 1000)) return true;
        const auto& axis = zones.panelAxisRect;
        // Goes on to the next study; the capture at the start of the next round then refreshes the
        // zones before they are used again.
        input.Click(wxPoint((axis.left + axis.right) / 2, (axis.top + axis.bottom) / 2));
        PrefsPump();
    }
    return false;
}

using orva::chart::OrvaChart;

/// The study switched on as a user does when it is off: its item of the
/// chart menu's Indicators. False with the reason in `problem`.
bool PrefsShowStudy(chartview::ChartView& view, document::BookChart& book, int kind, std::string& problem) {
    // The menu item is a toggle, so choosing it for a study already shown would switch it off. The
    // early return makes the call repeatable.
    if (book.IsStudyShown(kind)) return true;
    if (!ChooseFromChartMenu(view, orva::chartview::cmd::kStudyToggleBase + kind, problem)) return false;
    // The book is polled after the menu choice, so success means that the study is really shown
    // and not merely that the item was clicked.
    if (WaitUntil([&] { return book.IsStudyShown(kind); }, 3000)) return true;
    problem = "the study's item of the chart menu did not show the study";
    return false;
}

/// The overlay's switch turned to `on` as a user turns it: its item of the
/// chart menu's Chart Overlays, chosen when the switch is not so already.
bool PrefsSwitchOverlay(chartview::ChartView& view, OrvaChart& chart, int kind, bool on, std::string& problem) {
    // A negative id means that the overlay has no switch. It must be refused before it is added to
    // kSwitchBase, where it would name some other command.
    const int id = ChartOverlaySwitch(kind);
    if (id < 0) {
        problem = "the chart menu has no switch of the overlay";
        return false;
    }
    // Nothing is clicked when the switch already stands as wanted, because the item would turn it
    // the other way. This lets the drive put an overlay back with the state it noted, whether or
    // not it had to change it.
    if (orva::chartview::SwitchOn(chart, id) == on) return true;
    if (!ChooseFromChartMenu(view, orva::chartview::cmd::kSwitchBase + id, problem)) return false;
    if (WaitUntil([&] { return orva::chartview::SwitchOn(chart, id) == on; }, 3000)) return true;
    problem = "the overlay's item of the chart menu did not switch it";
    return false;
}

/// One overlay page's step of the drive: the overlay, the control the user
/// changes (a text typed into an edit, an item chosen in a list, or a slider
/// moved) and the chart value it sets.
struct OverlayDriveStep {
    int kind;
    // Id of the control within the page. The kind of window found under it decides which of the
    // next three fields is used; a check box uses none of them.
    int control;
    const char* typed;  ///< for an edit
    int select;         ///< for a list (-1 none)
    int slide;          ///< for a slider (-1 none)
    // Must change with the control and return to its old value when the control does, since both
    // are checked.
    std::int32_t (*value)(const orva::chart::OrvaChart&);
};

// The expression is pasted behind "c.", so only its first member gets that prefix; a second one
// has to write it out, as the offsets in the table do. The cast covers the whole expression, so
// ZZ_CHANGE is multiplied by 100 before any fraction is dropped.
#define ORVA_DRIVE_VALUE(expr) [](const OrvaChart& c) { return static_cast<std::int32_t>(c.expr); }
// Where one edit sets two values, both are packed into one number: a period of 9 with an offset of
// 2 reads as 9 * 100 + 2 = 902, so a change in either shows. A new entry needs an input that
// differs from the chart's present value, or the step fails as having changed nothing.
const OverlayDriveStep kOverlayDriveSteps[] = {
    {kBollingerKind, band::kPeriod, "9 2", -1, -1,
     ORVA_DRIVE_VALUE(prefsBollinger.BOLL_PRD * 100 + c.prefsBollinger.BB_OFFSET)},
    {kDonchianKind, band::kPeriod, "7", -1, -1, ORVA_DRIVE_VALUE(settings.DON_PERIOD)},
    {kMovingAveragesKind, movavg::kPeriod[0], "3 2", -1, -1,
     ORVA_DRIVE_VALUE(settings.MAVG_PER1 * 100 + c.settings.MAVG_OFFSET1)},
    {kParabolicSarKind, psar::kInitial, "9", -1, -1,
     ORVA_DRIVE_VALUE(settings.PSAR_INIT)},
    {kAtrStopKind, atrstop::kPeriod, "3", -1, -1,
     ORVA_DRIVE_VALUE(settings.ATRO_PERIOD)},
    {kPivotPointsKind, pivot::kCalculation, nullptr, 2, -1,
     ORVA_DRIVE_VALUE(prefsPivot.PIVOT_TYPE)},
    {kMovingAverageChannelKind, channel::kType[0], nullptr, 2, -1,
     ORVA_DRIVE_VALUE(prefsMAC.TYPE_10X8_1)},
    {kZigZagKind, zigzag::kSlider, nullptr, -1, 300,
     ORVA_DRIVE_VALUE(settings.ZZ_CHANGE * 100)},
    {kAlligatorKind, alligator::kJawsShift, "-4", -1, -1,
     ORVA_DRIVE_VALUE(settings.ALL_JAWS_OFFSET)},
    {kKeltnerKind, band::kPeriod, "6", -1, -1, ORVA_DRIVE_VALUE(settings.KLT_PERIOD)},
    {kSwitchTrackerKind, swtc::kSlider, nullptr, -1, 80,
     ORVA_DRIVE_VALUE(settings.SWTC_PERIOD)},
    {kCrestLinesKind, crest::kPeriod1, "4", -1, -1,
     ORVA_DRIVE_VALUE(settings.CRS_PERIOD)},
    {kRibbonOverlayKind, ribbon::kBaseLength, "4", -1, -1,
     ORVA_DRIVE_VALUE(settings.RBNO_LEGNTH)},
    {kIchimokuKind, ichimoku::kSenkou, "12", -1, -1,
     ORVA_DRIVE_VALUE(settings.IKH_PERIOD_3)},
    {kPatternKind, pattern::kReverse, nullptr, -1, -1,
     ORVA_DRIVE_VALUE(settings.PAT_FILTER_REVERSE)},
    {kHistoricalAveragesKind, histavg::kYears1, nullptr, 0, -1,
     ORVA_DRIVE_VALUE(settings.HISTAVG_YEARS1)},
    {kVolumeByPriceKind, vbp::kBars, "5", -1, -1,
     ORVA_DRIVE_VALUE(prefsVBP.VAL_VOLBP_NUM_BARS)},
};
#undef ORVA_DRIVE_VALUE

/// Changes a control as the user does, with the mouse and the keys; `back`
/// puts its first state back. False when the control did not take it.
bool OverlayDriveAct(TablePage& page, const OverlayDriveStep& step, bool back, wxString& oldText, int& oldIndex) {
    // The call with `back` false records the first state in oldText or oldIndex, and the call with
    // `back` true reads it. The two must come in that order, for the same step and with the same
    // variables.
    wxWindow* w = page.ControlWindow(step.control);
    // A control below the page's fold is scrolled up to first, as a user does.
    if (w == nullptr || !WheelIntoSight(page, *w)) return false;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
        if (!back) oldText = edit->GetValue();
        return TypeInto(*edit, back ? oldText : wxString(step.typed));
    }
    if (auto* slider = dynamic_cast<wxSlider*>(w)) {
        if (!back) oldIndex = slider->GetValue();
        return MoveSliderTo(*slider, back ? oldIndex : step.slide);
    }
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        if (!back) oldIndex = box->GetValue() ? 1 : 0;
        // Going forward the box is flipped from whatever it shows, so its table entry needs no
        // value. Going back it gets the recorded state, kept as 1 or 0.
        return ClickCheck(*box, back ? oldIndex != 0 : !box->GetValue());
    }
    // An editable combo box is tested before the general list because it holds items too but takes
    // typed text. Its text is recorded instead of its selection, as the text need not be one of
    // the items. A read-only combo box goes on to the list branch.
    if (auto* combo = dynamic_cast<wxComboBox*>(w); combo != nullptr && !combo->HasFlag(wxCB_READONLY)) {
        if (!back) oldText = combo->GetValue();
        // The item's index is checked before its text is fetched, since GetString needs a valid
        // index; an index outside the list counts as input not taken.
        return step.select >= 0 && step.select < static_cast<int>(combo->GetCount()) &&
               TypeIntoCombo(*combo, back ? oldText : combo->GetString(static_cast<unsigned>(step.select)));
    }
    if (auto* list = dynamic_cast<wxControlWithItems*>(w)) {
        if (!back) oldIndex = list->GetSelection();
        return ChooseWithKeys(*list, back ? oldIndex : step.select);
    }
    // A control of any other type cannot be driven and makes the step fail.
    return false;
}

/// Clicks the Preferences tab's button of that label, as a user does; false
/// when the tab shows no such button.
bool PrefsClickButton(PrefsTab& prefs, const char* label) {
    // The search starts at the tab, so a button with the same label elsewhere in the program is
    // not found. The cast gives null both for no match and for a match that is no button.
    auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByLabel(label, &prefs));
    if (button == nullptr || !button->IsShownOnScreen()) return false;
    ClickOn(*button);
    // Lets the click's handler run, so that the caller can read the chart and the settings right
    // away.
    PrefsPump();
    return true;
}

/// The tab's four buttons clicked on the MACD page, the chart showing the
/// period `period` typed: "Apply To All Charts" gives every chart of the book
/// that period; "Save As My Default" stores it; "QVN Defaults" brings the
/// factory period back into the chart and its field; "My Defaults" the
/// stored one, which leaves the chart as it was before the four.
void PrefsDriveTabButtons(document::COrvaDoc& doc, PrefsTab& prefs, orva::chart::OrvaChart& chart,
                          wxTextCtrl& edit, int period,
                          const std::function<bool(bool, const std::string&, const std::string&)>& check) {
    // The list is built anew on each call, so the checks after a click look at the book as it is
    // then. Entries without a chart object are left out.
    auto charts = [&doc] {
        std::vector<orva::chart::OrvaChart*> all;
        for (document::BookChart* c : doc.Charts())
            if (orva::chart::OrvaChart* object = document::ChartObjectOf(c)) all.push_back(object);
        return all;
    };
    auto periods = [&] {
        std::string list;
        for (orva::chart::OrvaChart* c : charts()) list += " " + std::to_string(c->settings.PERIOD_MACD1);
        return list;
    };
    const auto book = charts();
    // Noted before the click: if all charts already had the period, a button that does nothing
    // would pass the next check. The caller therefore has to type a period that some other chart
    // does not use.
    const bool othersDiffer = std::any_of(book.begin(), book.end(), [&](orva::chart::OrvaChart* c) {
        return c->settings.PERIOD_MACD1 != period;
    });
    const bool applied = PrefsClickButton(prefs, "Apply To All Charts");
    const auto after = charts();
    // More than one chart is required, as a book with a single chart could not show that the
    // period spreads.
    check(applied && othersDiffer && after.size() > 1 &&
              std::all_of(after.begin(), after.end(),
                          [&](orva::chart::OrvaChart* c) { return c->settings.PERIOD_MACD1 == period; }),
          "Apply To All Charts gives every chart of the book the MACD period",
          std::string(applied ? "" : "no button to click; ") + (othersDiffer ? "" : "no other chart had another period; ") +
              "the book's charts' periods:" + periods() + " for " + std::to_string(period));

    namespace id = orva::settings::setting;
    std::int32_t factory = 0;
    // The factory period is read from the defaults and not written here as a number. It must
    // differ from `period`, or the two defaults buttons could not be told apart.
    orva::settings::GetProgDefault(id::PER_MACD1, &factory, sizeof factory);
    // The order of the last three buttons matters: the period has to be stored while the chart
    // still holds it, the factory period then replaces it in the chart, and only after that does
    // bringing back the stored one prove anything.
    const bool saved = PrefsClickButton(prefs, "Save As My Default");
    check(saved && PrefsStored(id::PER_MACD1) == period && factory != period,
          "Save As My Default stores the MACD period as the user's default",
          "stored " + std::to_string(PrefsStored(id::PER_MACD1)) + " for " + std::to_string(period) +
              ", factory period " + std::to_string(factory));
    const bool qvn = PrefsClickButton(prefs, "QVN Defaults");
    // The chart and the edit are both checked, since either could be updated without the other.
    check(qvn && chart.settings.PERIOD_MACD1 == factory && edit.GetValue().utf8_string() == std::to_string(factory),
          "QVN Defaults shows the factory MACD period",
          "the chart holds " + std::to_string(chart.settings.PERIOD_MACD1) + ", the field shows \"" +
              edit.GetValue().utf8_string() + "\" for " + std::to_string(factory));
    // This last click leaves the chart at `period` again, which DrivePrefsTab relies on when it
    // prints the period and saves the book.
    const bool mine = PrefsClickButton(prefs, "My Defaults");
    check(mine && chart.settings.PERIOD_MACD1 == period && edit.GetValue().utf8_string() == std::to_string(period),
          "My Defaults shows the stored MACD period",
          "the chart holds " + std::to_string(chart.settings.PERIOD_MACD1) + ", the field shows \"" +
              edit.GetValue().utf8_string() + "\" for " + std::to_string(period));
}


}  // namespace

// Finds the tab by its page window and not by a fixed position, so the order of the tabs does not
// matter. False when the panel has no notebook or no Preferences page, when the notebook does not
// hold that page, or when the click fails.
bool ClickPrefsTab(orva::panel::ControlPanel& panel) {
    wxNotebook* tabs = panel.Notebook();
    wxWindow* page = panel.GetPageWindow(orva::panel::PageKind::Prefs);
    const int index = tabs != nullptr && page != nullptr ? tabs->FindPage(page) : wxNOT_FOUND;
    return index != wxNOT_FOUND && ClickTab(*tabs, index);
}

// `askPage` opens the settings page of an overlay kind and gives its reason on failure;
// `imageBase` is the start of the names of the pictures saved for a failing step. Each step
// restores the control and the overlay's switch before the next, so the steps do not build on one
// another.
DriveReport DriveOverlayPages(orva::panel::ControlPanel& panel, document::COrvaDoc& doc,
                                         chartview::ChartView& view,
                                         const std::function<bool(int, std::string&)>& askPage,
                                         const std::string& imageBase) {
    DriveReport report;
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return report.Check(ok, step, detail);
    };
    OrvaChart* chart = document::ChartObjectOf(doc.GetCurrentChart());
    auto* prefs = dynamic_cast<PrefsTab*>(panel.GetPageWindow(orva::panel::PageKind::Prefs));
    if (!check(chart != nullptr && chart->GetBarCount() > 0 && prefs != nullptr,
               "the book has a current chart and the control panel a Preferences tab", "none"))
        return report;
    for (const OverlayDriveStep& step : kOverlayDriveSteps) {
        // Each kind in the step table needs its page info here: the caption names the step in the
        // report and is also what the host must show.
        const OverlayPageInfo* info = OverlayPageOf(step.kind);
        const std::string name = wxString(std::wstring(info->caption)).utf8_string();
        // The user switches the overlay on and asks for its settings.
        const int switchId = ChartOverlaySwitch(step.kind);
        // The overlay's first state, used on both ways out of the step to leave the chart as it
        // was found.
        const bool wasShown = switchId >= 0 && orva::chartview::SwitchOn(*chart, switchId);
        std::string askProblem;
        const bool switched = PrefsSwitchOverlay(view, *chart, step.kind, true, askProblem);
        PrefsPump();
        // The page is asked for only once the overlay is on, so askProblem keeps the reason from
        // the switch if that was what failed.
        const bool asked = switched && askPage(step.kind, askProblem);
        PrefsPump();
        const bool tabClicked = ClickPrefsTab(panel);
        PrefsPump();
        HostPanel* host = prefs->OverlayPanel();
        auto* page = host ? dynamic_cast<TablePage*>(host->PageWindow(step.kind)) : nullptr;
        wxWindow* control = page ? page->ControlWindow(step.control) : nullptr;
        if (!check(asked && tabClicked && host != nullptr && host->ShownPage() == step.kind && page != nullptr &&
                       page->IsShownOnScreen() && host->Caption() == wxString(std::wstring(info->caption)) &&
                       control != nullptr,
                   "the Preferences tab shows the page of " + name,
                   askProblem + (askProblem.empty() ? "" : "; ") +
                       std::string(tabClicked ? "" : "a click on the Preferences tab did not show it; ") + "kind " +
                       std::to_string(host ? host->ShownPage() : -1) + ", caption \"" +
                       (host ? host->Caption().utf8_string() : std::string()) + "\"")) {
            // Even without a usable page the overlay goes back to its first state, or it would
            // still be drawn in the next steps' pictures. The failure is already reported, so a
            // problem with this switch is dropped.
            std::string ignored;
            PrefsSwitchOverlay(view, *chart, step.kind, wasShown, ignored);
            continue;
        }
        const std::int32_t oldValue = step.value(*chart);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
            // The pointer and the focus go to the field before the first picture.
            ClickOn(*edit);
            WaitUntil([&] { return wxWindow::FindFocus() == edit; }, 3000);
        }
        const wxImage before = view.CaptureImage();
        const auto& area = view.GetGeometry().zones.priceAreaRect;
        wxString oldText;
        int oldIndex = -1;
        const bool taken = OverlayDriveAct(*page, step, false, oldText, oldIndex);
        PrefsPump();
        const std::int32_t newValue = step.value(*chart);
        const wxImage after = view.CaptureImage();
        // Only the price area counts here, so a change elsewhere in the window cannot pass for a
        // repainted overlay.
        const long changed = PrefsDifferingPixels(before, after, area.left, area.top, area.right, area.bottom);
        check(taken && newValue != oldValue && changed > 20,
              "a value changed on the page of " + name + " repaints the overlay",
              std::string(taken ? "" : "the control did not take the input; ") + "value " + std::to_string(oldValue) + " -> " + std::to_string(newValue) + ", " +
                  std::to_string(changed) + " price-area pixels changed");
        // The pictures are saved only when too little changed, which includes a failed comparison
        // (-1). With an imageBase of "out" and kind 7 the first is out.overlay-7-before.png.
        if (changed <= 20) {
            before.SaveFile(wxString::FromUTF8(imageBase + ".overlay-" + std::to_string(step.kind) + "-before.png"),
                            wxBITMAP_TYPE_PNG);
            after.SaveFile(wxString::FromUTF8(imageBase + ".overlay-" + std::to_string(step.kind) + "-after.png"),
                           wxBITMAP_TYPE_PNG);
        }
        // The old value put back paints the first picture again.
        const bool takenBack = OverlayDriveAct(*page, step, true, oldText, oldIndex);
        PrefsPump();
        const wxImage back = view.CaptureImage();
        // The whole picture is compared this time, not just the price area, and must match to the
        // pixel, so anything the change left behind shows up.
        const long backChanged = PrefsDifferingPixels(before, back, 0, 0, before.GetWidth(), before.GetHeight());
        check(takenBack && step.value(*chart) == oldValue && backChanged == 0,
              "the old value put back on the page of " + name + " paints the first picture",
              std::to_string(backChanged) + " pixels differ, value " + std::to_string(step.value(*chart)));
        // The overlay switched off again as it was, from the chart menu.
        std::string offProblem;
        check(PrefsSwitchOverlay(view, *chart, step.kind, wasShown, offProblem),
              "the chart menu switches " + name + " back as it was", offProblem);
        PrefsPump();
        std::printf("overlay page %d %s driven\n", step.kind, name.c_str());
    }
    return report;
}

// `openLongTerm` must open the long-term dialog modally and return once it is closed. The parts
// build on each other: the MACD period typed here is the one the tab's buttons spread and the book
// is saved with, and the values written by OK are those the reopened dialog must show.
DriveReport DrivePrefsTab(orva::panel::ControlPanel& panel, document::COrvaDoc& doc,
                                     chartview::ChartView& view, const std::function<void()>& openLongTerm,
                                     const std::string& imageBase) {
    DriveReport report;
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return report.Check(ok, step, detail);
    };
    document::BookChart* book = doc.GetCurrentChart();
    orva::chart::OrvaChart* chart = document::ChartObjectOf(book);
    if (!check(chart != nullptr && chart->GetBarCount() > 0, "the book has a current chart with bars", "none"))
        return report;
    auto* prefs = dynamic_cast<PrefsTab*>(panel.GetPageWindow(orva::panel::PageKind::Prefs));
    if (!check(prefs != nullptr, "the control panel has a Preferences tab", "no Prefs tab")) return report;

    // Each other indicator of the sample book: its page opens from the
    // Preferences tab and a new period typed into it repaints its panel.
    for (const PrefsStudyDrive& study : kPrefsSampleStudies) {
        std::string shownProblem;
        const bool switchedOn = PrefsShowStudy(view, *book, study.kind, shownProblem);
        PrefsPump();
        // The clicks are chained: the tab is clicked only after the study panel brought up the
        // right page, so a failure stops at the first step that did not work.
        const bool clicked = switchedOn && PrefsClickStudyPanel(view, *prefs, study.kind) && ClickPrefsTab(panel);
        PrefsPump();
        TablePage* studyPage = prefs->IndicatorPage(study.kind);
        auto* edit = studyPage ? dynamic_cast<wxTextCtrl*>(studyPage->ControlWindow(study.periodControl)) : nullptr;
        const std::int32_t old = study.period(*chart);
        check(clicked && prefs->IndicatorPanel()->ShownPage() == study.kind && studyPage != nullptr &&
                  studyPage->IsShownOnScreen() && prefs->IndicatorPanel()->Caption() == study.caption &&
                  edit != nullptr && edit->GetValue().utf8_string() == std::to_string(old),
              std::string("the ") + study.name + " page opens from the Preferences tab",
              shownProblem + (shownProblem.empty() ? "" : "; ") +
                  std::string(clicked ? "" : "the clicks on the panel and the tab did not show it; ") + "kind " +
                  std::to_string(prefs->IndicatorPanel()->ShownPage()) + ", caption \"" +
                  prefs->IndicatorPanel()->Caption().utf8_string() + "\", period " +
                  (edit ? edit->GetValue().utf8_string() : std::string("none")) + " for " + std::to_string(old));
        // The check above has already reported the missing edit; the other studies are still
        // driven.
        if (edit == nullptr) continue;
        // The pointer and the focus go to the field first: the picture to
        // compare with is the chart as it shows while the user types.
        ClickOn(*edit);
        WaitUntil([&] { return wxWindow::FindFocus() == edit; }, 3000);
        const wxImage shown = view.CaptureImage();
        const auto& rect = view.GetGeometry().zones.panelRect;
        // Always differs from the old period: 5 becomes 6, and any other, such as 14, becomes 5.
        const std::int32_t typed = old == 5 ? 6 : 5;
        const bool typedIn = TypeInto(*edit, std::to_string(typed));
        PrefsPump();
        const wxImage changed = view.CaptureImage();
        const long differing = PrefsDifferingPixels(shown, changed, rect.left, rect.top, rect.right, rect.bottom);
        // Read before the old period is typed back, as the chart then no longer holds the new one.
        const bool stored = study.period(*chart) == typed;
        const bool typedBack = TypeInto(*edit, std::to_string(old));
        PrefsPump();
        // Taken over the whole picture, while `differing` covers only the panel: the new period
        // must show in the panel, and the old one must restore everything.
        const long back = PrefsDifferingPixels(shown, view.CaptureImage(), 0, 0, shown.GetWidth(), shown.GetHeight());
        check(typedIn && typedBack && stored && rect.bottom > rect.top && differing > 50 && back == 0,
              std::string("a new ") + study.name + " period repaints its panel",
              std::string(typedIn && typedBack ? "" : "the edit did not take the typing; ") +
                  (stored ? "" : "the period was not stored; ") + std::to_string(differing) +
                  " panel pixels changed; " + std::to_string(back) + " pixels differ with the old period typed back");
    }

    // The user switches the MACD on and asks for its settings.
    std::string macdProblem;
    const bool macdOn = PrefsShowStudy(view, *book, kMacdKind, macdProblem);
    PrefsPump();
    const bool macdClicked = macdOn && PrefsClickStudyPanel(view, *prefs, kMacdKind) && ClickPrefsTab(panel);
    PrefsPump();
    TablePage* page = prefs->IndicatorPage(kMacdKind);
    auto* period = page ? dynamic_cast<wxTextCtrl*>(page->ControlWindow(macd::kPeriod1)) : nullptr;
    // Kept as text because it serves twice, to compare with what the field shows and to be typed
    // back later.
    const std::string oldPeriod = std::to_string(chart->settings.PERIOD_MACD1);
    check(macdClicked && panel.GetActivePage() == orva::panel::PageKind::Prefs &&
              prefs->Model().CurrentPage() == kIndicatorHostPage &&
              prefs->IndicatorPanel()->ShownPage() == kMacdKind && page != nullptr && page->IsShownOnScreen() &&
              prefs->IndicatorPanel()->Caption() == "Moving Average Convergence / Divergence" && period != nullptr &&
              period->GetValue().utf8_string() == oldPeriod,
          "the Preferences tab shows the MACD page of the chart showing the MACD",
          macdProblem + (macdProblem.empty() ? "" : "; ") +
              std::string(macdClicked ? "" : "the clicks on the panel and the tab did not show it; ") + "page " +
              std::to_string(prefs->Model().CurrentPage()) + ", kind " +
              std::to_string(prefs->IndicatorPanel()->ShownPage()) + ", caption \"" +
              prefs->IndicatorPanel()->Caption().utf8_string() + "\", period " +
              (period ? period->GetValue().utf8_string() : std::string("none")) + " for " + oldPeriod);
    // Everything after this needs the field, so the drive ends here, the long-term dialog
    // included.
    if (period == nullptr) return report;

    // The pointer leaves the chart for the field first, as for the other
    // studies: the picture compared is the chart as it shows while typing.
    ClickOn(*period);
    WaitUntil([&] { return wxWindow::FindFocus() == period; }, 3000);
    const wxImage before = view.CaptureImage();
    // A copy, so that `p` below keeps the layout belonging to `before` whatever the later captures
    // do.
    const orva::chartview::ViewZones zones = view.GetGeometry().zones;
    // The user types a new first period.
    const int newPeriod = chart->settings.PERIOD_MACD1 == 5 ? 6 : 5;
    const bool typedIn = TypeInto(*period, std::to_string(newPeriod));
    PrefsPump();
    const wxImage after = view.CaptureImage();
    // Unlike the overlay pictures, these two are saved on every run, whether or not the checks
    // pass.
    before.SaveFile(wxString::FromUTF8(imageBase + ".macd-before.png"), wxBITMAP_TYPE_PNG);
    after.SaveFile(wxString::FromUTF8(imageBase + ".macd-after.png"), wxBITMAP_TYPE_PNG);
    const auto& p = zones.panelRect;
    const long panelChanged = PrefsDifferingPixels(before, after, p.left, p.top, p.right, p.bottom);
    // The panel's scale names the periods ("12 - 26"); the MACD's arrows on
    // the price bars may move with the new signals too.
    check(typedIn && chart->settings.PERIOD_MACD1 == newPeriod, "the typed period is the chart's",
          "the edit shows \"" + period->GetValue().utf8_string() + "\", the chart holds " +
              std::to_string(chart->settings.PERIOD_MACD1));
    // Typing the old period back paints exactly the first picture: what
    // changed was the series of the period.
    const bool typedBack = TypeInto(*period, oldPeriod);
    PrefsPump();
    const wxImage back = view.CaptureImage();
    const long backChanged = PrefsDifferingPixels(before, back, 0, 0, before.GetWidth(), before.GetHeight());
    check(typedBack && p.bottom > p.top && panelChanged > 50 && backChanged == 0,
          "the MACD panel is repainted with the new series",
          std::to_string(panelChanged) + " panel pixels changed; " + std::to_string(backChanged) +
              " pixels differ with the old period typed back");
    // The new period goes in a third time because the old one was just restored, and
    // PrefsDriveTabButtons expects the chart to hold the period it is given.
    TypeInto(*period, std::to_string(newPeriod));
    PrefsPump();
    PrefsDriveTabButtons(doc, *prefs, *chart, *period, newPeriod, check);
    std::printf("prefs drive macd %s period %d\n", document::ChartObjectOf(book)->GetContractKey().GetContractCode().c_str(),
                newPeriod);
    // Writes to the book's own path, replacing the file that was there, so the drive should be
    // given a book that may be changed.
    check(doc.SaveBookFile(doc.GetPathName()), "the book is saved with the new period", "the save failed");

    // The long-term settings: OK writes, Cancel does not.
    namespace id = orva::settings::setting;
    // Both results start out as failures and are set only inside the driver's callback, so a
    // dialog that never appears cannot pass.
    bool okShown = false;
    std::string picturesFault = "the dialog was not seen";
    {
        // The driver has to exist before openLongTerm is called: that call returns only when the
        // dialog has closed, so the callback must act while it is running.
        PrefsModalDriver driver([&](LongTermDialog& d) {
            // Read before any input, to compare the dialog's first state with the stored setting.
            okShown = d.FromChoice(LongTermPeriod::Weekly)->GetSelection() == PrefsStored(id::WEEKLY_FROM);
            // Typed keys go to the active window, so the input waits until the dialog is that
            // window.
            WaitUntil([&] { return d.IsActive(); });
            picturesFault = LongTermPicturesFault(d);
            // The box is ticked before its edit is typed into; the second opening expects the edit
            // to be enabled together with the ticked box.
            ClickCheck(*d.SkipCheck(LongTermPeriod::Weekly), true);
            TypeInto(*d.SkipEdit(LongTermPeriod::Weekly), "3");
            ChooseWithKeys(*d.FromChoice(LongTermPeriod::Monthly), 1);
            // If the button cannot be clicked, the dialog is ended by code, since openLongTerm
            // would otherwise not return. It ends as cancelled, so the check of the stored values
            // then fails instead of hanging the run.
            if (!ClickButton(d, wxID_OK)) d.EndModal(wxID_CANCEL);
        });
        openLongTerm();
        check(driver.Acted() && okShown, "the View menu opens the long-term settings", "the dialog was not seen");
        check(picturesFault.empty(), "the long-term groups show their chart types' pictures", picturesFault);
    }
    // The daily skip was not touched and must still be 0, which shows that OK does not spill one
    // group's value into another. The drive must therefore start from settings where it is 0.
    check(PrefsStored(id::WEEKLY_SKIP) == 3 && PrefsStored(id::MONTHLY_FROM) == 1 && PrefsStored(id::DAILY_SKIP) == 0,
          "OK writes the long-term values",
          "weekly skip " + std::to_string(PrefsStored(id::WEEKLY_SKIP)) + ", monthly from " +
              std::to_string(PrefsStored(id::MONTHLY_FROM)));
    bool reopened = false;
    {
        PrefsModalDriver driver([&](LongTermDialog& d) {
            reopened = d.SkipCheck(LongTermPeriod::Weekly)->GetValue() &&
                       d.SkipEdit(LongTermPeriod::Weekly)->GetValue() == "3" &&
                       d.SkipEdit(LongTermPeriod::Weekly)->IsEnabled() &&
                       d.FromChoice(LongTermPeriod::Monthly)->GetSelection() == 1;
            WaitUntil([&] { return d.IsActive(); });
            // Two changes are made so that there is something for Cancel to discard: if they were
            // written, the weekly skip would no longer read 3 or the daily choice would read 1.
            ClickCheck(*d.SkipCheck(LongTermPeriod::Weekly), false);
            ChooseWithKeys(*d.FromChoice(LongTermPeriod::Daily), 1);
            if (!ClickButton(d, wxID_CANCEL)) d.EndModal(wxID_CANCEL);
        });
        openLongTerm();
        check(driver.Acted() && reopened, "the dialog shows the stored values when it opens again",
              "the dialog did not show them");
    }
    // The daily choice must be 0 when the drive starts, since that is the value taken to mean "not
    // written".
    check(PrefsStored(id::WEEKLY_SKIP) == 3 && PrefsStored(id::DAILY_FROM) == 0, "Cancel writes nothing",
          "weekly skip " + std::to_string(PrefsStored(id::WEEKLY_SKIP)) + ", daily from " +
              std::to_string(PrefsStored(id::DAILY_FROM)));
    return report;
}

// Changes nothing: the dialog is closed with Cancel and the book is not saved. Only the dialog's
// weekly values decide the result; the MACD and the other stored values are just printed for
// whoever reads the output.
DriveReport CheckPrefsTab(document::COrvaDoc& doc, const std::function<void()>& openLongTerm) {
    DriveReport report;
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
        // The ticked box and the "3" are what DrivePrefsTab stored through OK, so against other
        // settings this check fails.
        shown = d.SkipCheck(LongTermPeriod::Weekly)->GetValue() && d.SkipEdit(LongTermPeriod::Weekly)->GetValue() == "3";
        WaitUntil([&] { return d.IsActive(); });
        if (!ClickButton(d, wxID_CANCEL)) d.EndModal(wxID_CANCEL);
    });
    openLongTerm();
    // Acted() is tested as well, to separate a dialog that was really seen from a callback that
    // never ran; both cases end in the same failure text.
    if (driver.Acted() && shown) report.steps.push_back("the long-term dialog shows the values of the first run");
    else report.failures.push_back("the long-term dialog does not show the values of the first run");
    return report;
}

}  // namespace orva::qa
