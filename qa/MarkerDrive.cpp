/*
 * Works the order markers on the sample book's chart with real mouse and key input, and checks the
 * account's orders as well as the pixels painted. Step is a state machine called repeatedly: it
 * drags the protective stop, waits for a go file, selects and deletes the stop, then exercises a
 * call from its marker and plays the chart back to before the call was bought. The stages share
 * only the document, the frame and a few flags, and look up their order and marker afresh. A
 * failed check sets failed_, which keeps the later stages from running.
 */
#include "qa/MarkerDrive.h"

#include <wx/event.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/FrameShell.h"
#include "app/MainFrame.h"
#include "chart/OrvaChart.h"
#include "chartview/OrderMarkerCommands.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/wx/ColorPickerCB.h"
#include "panel/AccountStats.h"
#include "panel/wx/AccountPage.h"
#include "panel/wx/ControlPanel.h"
#include "prefs/OrderMarkerPage.h"
#include "prefs/wx/PrefsTab.h"
#include "prefs/wx/TablePage.h"
#include "tools/ToolOrderFutures.h"
#include "tools/ToolOrderFuturesOption.h"
#include "platform/Utf8.h"
#include "qa/ControlPanelDrive.h"
#include "qa/DialogDrive.h"
#include "tradingui/ExerciseDialog.h"
#include "qa/RealInput.h"
#include "qa/WindowScript.h"
#include "tradingui/FuturesOrderDialog.h"
#include "trading/OrvaAccount.h"

namespace orva::qa {

using namespace orva::app;

namespace {

// The stop is recognised by this text alone, so it must equal the description stored in the sample
// book.
constexpr const wchar_t* kStopDescription = L"Protective stop";
/// The View menu's item that hides the positions' markers.
constexpr const char* kHideAllPositions = "Hide All Positions";

// Gives the first futures order with the stop's description, or null. The kind is tested before
// the static_cast, which makes the cast valid. The account keeps ownership, so callers search
// again after steps that may remove the order; the WaitForDelete stage takes null as the sign that
// the deletion happened.
orva::trading::FuturesOrder* FindStop(orva::document::COrvaDoc& doc) {
    for (const auto& o : doc.GetAccount().Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Futures && o->description == kStopDescription)
            return static_cast<orva::trading::FuturesOrder*>(o.get());
    return nullptr;
}

// Matches on the identity of the order, not on its price or date, so a marker is still found after
// its order was moved. Tools already marked for deletion can still be in the chart's list and are
// passed over.
orva::tools::ToolOrderFutures* MarkerOf(const orva::chart::OrvaChart& chart, const orva::trading::OrderBase* order) {
    for (const auto& t : chart.GetTools())
        if (auto* m = dynamic_cast<orva::tools::ToolOrderFutures*>(t.get());
            m != nullptr && !m->IsMarkedForDeletion() && orva::chartview::OrderOfMarker(m) == order)
            return m;
    return nullptr;
}

/// Pixels of a stored colour (red in the low byte) inside a rectangle of the image.
int PixelsOf(const wxImage& image, const orva::platform::Rect& r, std::uint32_t color) {
    // The stored value 0x00C08040 gives red 0x40, green 0x80 and blue 0xC0. Only exact matches
    // count, so a pixel blended with its neighbour is not included.
    const unsigned char red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    int count = 0;
    // Both edges belong to the rectangle: left 5 and right 7 cover three columns. Clipping to the
    // image keeps the pixel reads in range, and a rectangle wholly outside it counts zero.
    for (int y = std::max(r.top, 0); y <= std::min(r.bottom, image.GetHeight() - 1); ++y)
        for (int x = std::max(r.left, 0); x <= std::min(r.right, image.GetWidth() - 1); ++x)
            if (image.GetRed(x, y) == red && image.GetGreen(x, y) == green && image.GetBlue(x, y) == blue) ++count;
    return count;
}

std::string DayText(const orva::marketdata::VDate& d) { return std::to_string(d.GetYyyymmdd()); }

// Finds the first option order that is held as a position. Null means that no option is held on
// the current bar, which is the answer CheckPlayToBeforeTheCall wants after playing back.
orva::trading::FuturesOptionOrder* FindCall(orva::document::COrvaDoc& doc) {
    for (const auto& o : doc.GetAccount().Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Option && o->TestAssociation(orva::trading::AssocPosition))
            return static_cast<orva::trading::FuturesOptionOrder*>(o.get());
    return nullptr;
}

/// The exercise orders of every option of the account (they hang under the options exercised).
std::size_t ExerciseOrdersOf(orva::document::COrvaDoc& doc) {
    // Only the growth of this sum matters: an exercise adds a child under its option, so the
    // caller compares the sum before and after.
    std::size_t n = 0;
    for (const auto& o : doc.GetAccount().Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Option)
            n += static_cast<const orva::trading::FuturesOptionOrder&>(*o).Children().size();
    return n;
}

}  // namespace

// The same search as MarkerOf for the option tool's class, placed outside the unnamed namespace so
// that other sources can link to it.
orva::tools::ToolOrderFuturesOption* OptionMarkerOf(const orva::chart::OrvaChart& chart,
                                                    const orva::trading::OrderBase* order) {
    for (const auto& t : chart.GetTools())
        if (auto* m = dynamic_cast<orva::tools::ToolOrderFuturesOption*>(t.get());
            m != nullptr && !m->IsMarkedForDeletion() && orva::chartview::OrderOfMarker(m) == order)
            return m;
    return nullptr;
}

// The frame and the document are kept by reference and must outlive the drive.
MarkerDrive::MarkerDrive(CMainFrame& frame, orva::document::COrvaDoc& doc, std::filesystem::path goFile)
    : frame_(frame), doc_(doc), goFile_(std::move(goFile)) {}

// Prints the detail for a step that held as well, so a log shows the measured values either way.
// The flush lets a process reading the output follow along. A failure sticks: a later success does
// not clear failed_.
void MarkerDrive::Check(bool ok, const std::string& step, const std::string& detail) {
    std::printf("marker drive %s: %s%s%s\n", ok ? "ok" : "failed", step.c_str(), detail.empty() ? "" : ": ",
                detail.c_str());
    std::fflush(stdout);
    if (!ok) failed_ = true;
}

// Answers true while it wants to be called again and false once the drive is over, whether it
// passed or failed.
bool MarkerDrive::Step() {
    // Capturing the chart window runs the event loop, whose idle handler calls
    // in again: an action under way finishes before the next step.
    if (busy_) return true;
    // Clears the flag on every way out of the function, an exception included; a flag left set
    // would make all later calls return at once and the drive would stand still.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(busy_);
    switch (stage_) {
        case Stage::Start:
            StartDrive();
            stage_ = failed_ ? Stage::Done : Stage::WaitForGo;
            // The line goes out after the stop has been moved, so whoever creates the go file
            // knows that the drag is finished.
            if (stage_ == Stage::WaitForGo) {
                std::printf("marker drive waiting for %s\n", goFile_.string().c_str());
                std::fflush(stdout);
            }
            break;
        case Stage::WaitForGo:
            // Looked for once per step, so the event loop keeps running between two looks and the
            // program can go on with its own work, such as the autosave.
            if (std::filesystem::exists(goFile_)) {
                SelectAndDelete();
                // SelectAndDelete only presses the key; whether the order goes is decided over the
                // following steps, counted from zero here.
                stage_ = failed_ ? Stage::Done : Stage::WaitForDelete;
                idleSteps_ = 0;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the test looks at the autosave
            }
            break;
        case Stage::WaitForDelete:
            // The control panel hands the deletion to the main frame after the key.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Searched by description each time, because a pointer kept from before the key press
            // could refer to an order that is gone.
            if (FindStop(doc_) == nullptr) {
                Check(true, "Delete on the selected marker removes its order", "");
                stage_ = Stage::Options;
            } else if (++idleSteps_ > 400) {
                // Reached on the 401st step without success, which is at least two seconds at 5 ms
                // a step.
                Check(false, "Delete on the selected marker removes its order", "the stop is still in the account");
                stage_ = Stage::Done;
            }
            break;
        case Stage::Options:
            // Runs in full within this one step, so the drive is done afterwards whatever came of
            // it.
            DriveOptionMarker();
            stage_ = Stage::Done;
            break;
        case Stage::Done: return false;
    }
    // Printed once, by the step that arrives at Done; a later call leaves through the switch
    // above.
    if (stage_ == Stage::Done) {
        std::printf(failed_ ? "marker drive ended with failures\n" : "marker drive passed\n");
        std::fflush(stdout);
    }
    return stage_ != Stage::Done;
}

// Leaves the document one bar back with the stop moved, and the later stages carry on from that
// state.
void MarkerDrive::StartDrive() {
    orva::chartview::ChartView* view = frame_.GetChartView();
    orva::chart::OrvaChart* chart = doc_.GetCurrentChart() ? doc_.GetCurrentChart()->GetOrvaChart() : nullptr;
    if (view == nullptr || chart == nullptr) {
        Check(false, "the sample book shows a chart", "no chart window or chart");
        return;
    }
    // A day back the protective stop waits: an outlined triangle on its own bar.
    doc_.StepCurrentBar(-1);
    // A filled stop is no longer a waiting order that could be dragged to another price, so the
    // drive ends here.
    orva::trading::FuturesOrder* stop = FindStop(doc_);
    if (stop == nullptr || stop->IsFilled()) {
        Check(false, "the sample account's stop waits a day back", stop == nullptr ? "no stop" : "filled");
        return;
    }
    // The capture paints the chart at its new bar first, so that the geometry and the marker's
    // rectangle read below belong to this picture.
    wxImage shown = view->CaptureImage();
    const orva::chartview::ChartViewGeometry g = view->GetGeometry();
    orva::tools::ToolOrderFutures* marker = MarkerOf(*chart, stop);
    if (marker == nullptr) {
        Check(false, "the stop has a marker on its chart", "none among the chart's tools");
        return;
    }
    // The expected place comes from the order's own date and price, apart from the marker's
    // anchor, so the comparison can tell when the two disagree.
    const int bar = chart->FindBarByDate(stop->orderDate);
    const orva::platform::Point at = marker->ChartToScreen(marker->GetAnchor());
    const int x = g.BarX(bar), y = g.PriceY(stop->orderPrice);
    const std::uint32_t pen = stop->look.shortOutlinePen.color;  // a sell order's outline
    const orva::platform::Rect box = marker->GetMarkerRect();
    // Counts the sell outline's colour in the marker's box. Bars or grid lines may have the same
    // colour, which is why the same box is counted again with the positions hidden.
    const int withMarker = PixelsOf(shown, box, pen);
    // The View menu's "Hide All Positions", chosen with the keys, twice: hidden, then shown again.
    std::string problem;
    ChooseFromMenuBar(frame_, "View", kHideAllPositions, problem);
    const int hidden = PixelsOf(view->CaptureImage(), box, pen);
    // The second choice turns the markers back on. It is left out when the first did not reach the
    // menu item, since it would then hide them.
    if (problem.empty()) ChooseFromMenuBar(frame_, "View", kHideAllPositions, problem);
    // Paints the markers again before the drag needs one to take hold of.
    view->CaptureImage();
    if (!problem.empty()) {
        Check(false, "the View menu hides the positions and shows them again", problem);
        return;
    }
    // One pixel of difference allows for rounding. With 30 pixels shown and 5 hidden the marker is
    // proved; 30 and 30 would mean that the colour comes from something else in the box.
    Check(std::abs(at.x - x) <= 1 && std::abs(at.y - y) <= 1 && withMarker >= 8 && withMarker > hidden,
          "the stop's marker stands at its bar and price",
          "marker at (" + std::to_string(at.x) + "," + std::to_string(at.y) + "), the order's bar and price at (" +
              std::to_string(x) + "," + std::to_string(y) + "); " + std::to_string(withMarker) +
              " pixels of its pen there, " + std::to_string(hidden) + " with the positions hidden");
    if (failed_) return;

    // Dragged below the close: a sell stop there is accepted, on the current bar.
    const int current = chart->GetCurrentBar();
    // A chart without a positive tick size falls back to a quarter point, which keeps the target
    // below the close and the tolerance above zero.
    const float tick = chart->GetTickSize() > 0.0f ? chart->GetTickSize() : 0.25f;
    // With a close of 100 and a tick of 0.25 the target is 95.
    const double target = static_cast<double>(chart->GetClose(current)) - 20.0 * tick;
    // The pointer also goes three bars to the left, yet the check below expects the current bar's
    // date: the drop's height sets the price, while its horizontal place must not become the
    // order's date.
    const orva::platform::Point from{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    const orva::platform::Point to{from.x - 3 * g.Pitch(), g.PriceY(target)};
    {
        WindowInput input(*view);
        input.Drag(wxPoint(from.x, from.y), wxPoint(to.x, to.y));
        for (const std::string& missed : input.Problems()) Check(false, "the marker dragged with the mouse", missed);
    }
    view->CaptureImage();
    // The pointer moves in whole pixels, so the new price can miss the target slightly; two ticks
    // either way are accepted, 94.5 to 95.5 in the example of a target of 95.
    const bool moved = std::fabs(stop->orderPrice - target) <= 2.0 * tick &&
                       stop->orderPrice < chart->GetClose(current) && stop->orderDate == chart->GetBarDate(current);
    char price[64];
    std::snprintf(price, sizeof price, "%.6f", stop->orderPrice);
    Check(moved, "dragging the marker moves the stop to the current bar at the new price",
          std::string("the stop at ") + price + " on " + DayText(stop->orderDate) + ", the pointer at " +
              std::to_string(target));
    // Gives a watching process the exact price now held by the order, before the wait for the go
    // file begins.
    if (moved) {
        std::printf("marker drive moved the stop to ORDER_PRICE %s\n", price);
        std::fflush(stdout);
    }
}

// Selects the stop with a click, checks its Preferences page, opens its order dialog from the menu
// and finally presses Delete. The order matters: the page check relies on the selection, and the
// deletion has to come last because the steps before it use the stop.
void MarkerDrive::SelectAndDelete() {
    orva::chartview::ChartView* view = frame_.GetChartView();
    orva::chart::OrvaChart* chart = doc_.GetCurrentChart() ? doc_.GetCurrentChart()->GetOrvaChart() : nullptr;
    orva::trading::FuturesOrder* stop = FindStop(doc_);
    orva::tools::ToolOrderFutures* marker = chart != nullptr ? MarkerOf(*chart, stop) : nullptr;
    if (view == nullptr || marker == nullptr) {
        Check(false, "the moved stop keeps a marker", "none");
        return;
    }
    // Painted first so that the rectangle is the marker's present place after the drag.
    view->CaptureImage();
    const orva::platform::Rect box = marker->GetMarkerRect();
    const orva::platform::Point p{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    WindowInput input(*view);
    input.Click(wxPoint(p.x, p.y));
    // The selection follows when the events are processed, hence the wait; the check after it
    // decides, and wants both the marker and its order to carry the selection.
    WaitUntil([&] { return marker->IsSelected(); }, 2000);
    Check(marker->IsSelected() && stop->TestAssociation(orva::trading::AssocSelected),
          "a click selects the marker and its order", "");
    CheckMarkerPage();
    if (failed_) return;

    // The marker's right-click menu: Edit Order opens the stop's order dialog, cancelled.
    std::string editTitle, problem;
    {
        // Must exist before the menu is used, since the order dialog is modal and its answer comes
        // from this callback. The title is taken before Cancel closes the dialog.
        ModalDialogDriver driver(orva::tradingui::FuturesOrderDialog::kWindowName, [&](wxDialog& d, int) {
            editTitle = d.GetTitle().utf8_string();
            PressButton(d, wxID_CANCEL);
        });
        // Painted and measured again, because the work on the Preferences page may have changed
        // the window since the first click.
        view->CaptureImage();
        const orva::platform::Rect now = marker->GetMarkerRect();
        RightClickChoose(*view, wxPoint((now.left + now.right) / 2, (now.top + now.bottom) / 2), *view,
                         {"Edit Order"}, problem);
        driver.Stop();
    }
    // The title shows that the dialog came, and the unchanged pointer that cancelling left the
    // same order in the account.
    Check(!editTitle.empty() && FindStop(doc_) == stop, "Edit Order on the stop's marker opens its order dialog",
          "title \"" + editTitle + "\"" + (problem.empty() ? "" : "; " + problem));
    if (failed_) return;

    // The Delete key in the chart window, which a click on the marker gives the focus.
    view->CaptureImage();
    const orva::platform::Rect again = marker->GetMarkerRect();
    input.Click(wxPoint((again.left + again.right) / 2, (again.top + again.bottom) / 2));
    // A key goes to the window with the focus, which may still be the colour list or another
    // control used before; Delete has to reach the chart.
    WaitUntil([&] { return wxWindow::FindFocus() == view; }, 2000);
    input.Key(WXK_DELETE);
    for (const std::string& missed : input.Problems()) Check(false, "the marker clicked and Delete pressed", missed);
}

// Expects the stop's marker to be selected already. First the page must show the stop's own look,
// then a colour picked there must arrive in the order and in the painted marker, so both
// directions between page and order are covered.
void MarkerDrive::CheckMarkerPage() {
    namespace mp = orva::prefs::markerpage;
    // Serves both to fetch the page's table and to compare with the page the tab has open, so the
    // two cannot drift apart.
    constexpr int kFuturesMarkerPage = 29;
    orva::chartview::ChartView* view = frame_.GetChartView();
    orva::chart::OrvaChart* chart = doc_.GetCurrentChart() ? doc_.GetCurrentChart()->GetOrvaChart() : nullptr;
    orva::trading::FuturesOrder* stop = FindStop(doc_);
    orva::tools::ToolOrderFutures* marker = chart != nullptr ? MarkerOf(*chart, stop) : nullptr;
    orva::panel::ControlPanel* panel = frame_.GetControlPanelWindow();
    // Each lookup from here on passes a null along, so one test below covers a missing panel, tab,
    // page or control.
    auto* prefs = panel != nullptr
                      ? dynamic_cast<orva::prefs::PrefsTab*>(panel->GetPageWindow(orva::panel::PageKind::Prefs))
                      : nullptr;
    orva::prefs::TablePage* table = prefs != nullptr ? prefs->ToolTable(kFuturesMarkerPage) : nullptr;
    auto* caption = table != nullptr ? dynamic_cast<wxStaticText*>(table->ControlWindow(mp::kCaption)) : nullptr;
    auto* picker =
        table != nullptr ? dynamic_cast<orva::panel::ColorPickerCB*>(table->ControlWindow(mp::kShortColour)) : nullptr;
    if (view == nullptr || marker == nullptr || picker == nullptr || caption == nullptr) {
        Check(false, "selecting the stop's marker shows the futures order page with the stop's look",
              prefs == nullptr ? "no Preferences tab" : "no futures order page with its caption and colours");
        return;
    }
    // The stop sells: its marker is drawn in the short line's colour.
    const std::uint32_t before = stop->look.shortOutlinePen.color;
    // The page alone is not enough: the caption and the colour show that it was filled from this
    // order.
    const bool shown = prefs->Model().CurrentPage() == kFuturesMarkerPage && caption->GetLabel() == "Futures Order" &&
                       picker->GetSelectedColor() == before;
    Check(shown, "selecting the stop's marker shows the futures order page with the stop's look",
          "page " + std::to_string(prefs->Model().CurrentPage()) + " captioned \"" +
              caption->GetLabel().ToStdString() + "\", short line colour " + std::to_string(picker->GetSelectedColor()) +
              " for the stop's " + std::to_string(before));
    if (!shown) return;

    // The rectangle and the earlier picture are taken before the colour changes, and the same
    // rectangle is used on the later picture, so the two counts compare the same spot.
    const orva::platform::Rect box = marker->GetMarkerRect();
    const wxImage earlier = view->CaptureImage();
    // The Preferences tab brought forward with a click on its tab, the list
    // turned into sight with the wheel, and the next named colour reached
    // with the arrow keys (the list's first entry, Custom..., would ask for
    // a colour in a dialog).
    wxNotebook* tabs = panel->Notebook();
    // A tab already in front is not clicked again; a missing notebook or page ends the step
    // without touching the mouse.
    const int tab = tabs != nullptr ? tabs->FindPage(prefs) : wxNOT_FOUND;
    if (tab == wxNOT_FOUND || (tabs->GetSelection() != tab && !ClickTab(*tabs, tab)) ||
        !WheelIntoSight(*table, *picker)) {
        Check(false, "a colour picked on the page repaints the stop's marker in it",
              "the Preferences tab's colour list was not brought into sight");
        return;
    }
    const int at = picker->GetSelection();
    // Takes the entry after the current one, or the one before it at the end of the list: of 16
    // entries, 3 leads to 4 and 15 leads to 14. Anything below 1 is refused, as entry 0 would open
    // the colour dialog.
    const int next = at + 1 < static_cast<int>(picker->GetCount()) ? at + 1 : at - 1;
    // An entry out of reach yields the old colour, so the list is not asked for an index it lacks
    // and the next test stops the step. A neighbour with the same colour is refused too, since a
    // repaint in it could not be told apart.
    const std::uint32_t picked = next >= 1 ? picker->Model().ItemColor(static_cast<std::size_t>(next)) : before;
    if (next < 1 || picked == before) {
        Check(false, "a colour picked on the page repaints the stop's marker in it", "no other named colour to pick");
        return;
    }
    if (!ChooseWithKeys(*picker, next)) {
        Check(false, "a colour picked on the page repaints the stop's marker in it",
              "the arrow keys did not reach item " + std::to_string(next) + " of the colour list");
        return;
    }
    // The order's look changes first; the picture is taken after that, so it can show the new
    // colour.
    WaitUntil([&] { return stop->look.shortOutlinePen.color == picked; }, 3000);
    const wxImage later = view->CaptureImage();
    const int newBefore = PixelsOf(earlier, box, picked), newAfter = PixelsOf(later, box, picked);
    // Wants the colour in the order and in the picture. The rise over the earlier count rules out
    // pixels that had this colour before the pick.
    Check(stop->look.shortOutlinePen.color == picked && newAfter >= 8 && newAfter > newBefore,
          "a colour picked on the page repaints the stop's marker in it",
          "the stop's short line colour " + std::to_string(stop->look.shortOutlinePen.color) + ", picked " +
              std::to_string(picked) + "; " + std::to_string(newBefore) + " pixels of it in the marker box before, " +
              std::to_string(newAfter) + " after");
}

// Steps 20 bars back, where the call is still held, and works on its marker there: place,
// selection, exercise, and then a play back to before its purchase. A run that gets to the end
// steps the same number of bars forward again.
void MarkerDrive::DriveOptionMarker() {
    namespace ui = orva::tradingui;
    constexpr int kWeeksBack = 20;  // bars: the sample's options expire before the book's last bars
    orva::chartview::ChartView* view = frame_.GetChartView();
    orva::chart::OrvaChart* chart = doc_.GetCurrentChart() ? doc_.GetCurrentChart()->GetOrvaChart() : nullptr;
    if (view == nullptr || chart == nullptr) return;
    doc_.StepCurrentBar(-kWeeksBack);
    // Paints the chart at the earlier bar before its markers are looked up.
    view->CaptureImage();
    orva::trading::FuturesOptionOrder* call = FindCall(doc_);
    orva::tools::ToolOrderFuturesOption* marker = chart != nullptr ? OptionMarkerOf(*chart, call) : nullptr;
    if (call == nullptr || marker == nullptr) {
        Check(false, "the call's marker stands at its strike", call == nullptr ? "no call position in the account" : "no marker");
        return;
    }
    const wxImage shown = view->CaptureImage();
    const orva::chartview::ChartViewGeometry g = view->GetGeometry();
    const orva::platform::Rect box = marker->GetMarkerRect();
    const int y = g.PriceY(call->GetStrike());
    const int pen = PixelsOf(shown, box, call->look.outlinePen.color);
    // The strike's pixel row has to fall inside the marker's box, edges included, and at least
    // four pixels of the outline colour must be there, so a marker that exists but is not painted
    // fails.
    Check(box.top <= y && y <= box.bottom && pen >= 4, "the call's marker stands at its strike",
          "marker box " + std::to_string(box.top) + ".." + std::to_string(box.bottom) + ", the strike at y " +
              std::to_string(y) + ", " + std::to_string(pen) + " pixels of its buy pen there");
    if (failed_) return;

    // A click selects it and the Preferences tab shows the option page of a call.
    const wxPoint p{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    WindowInput input(*view);
    input.Click(p);
    WaitUntil([&] { return marker->IsSelected(); }, 2000);
    orva::panel::ControlPanel* panel = frame_.GetControlPanelWindow();
    auto* prefs = panel != nullptr
                      ? dynamic_cast<orva::prefs::PrefsTab*>(panel->GetPageWindow(orva::panel::PageKind::Prefs))
                      : nullptr;
    // The same number is compared with the open page below; change both together.
    orva::prefs::TablePage* table = prefs != nullptr ? prefs->ToolTable(30) : nullptr;
    auto* caption = table != nullptr
                        ? dynamic_cast<wxStaticText*>(table->ControlWindow(orva::prefs::markerpage::kOptionCaption))
                        : nullptr;
    // Stays empty when the page or its caption is missing, which makes the check fail instead of
    // reading through a null pointer.
    const std::string captionText = caption != nullptr ? caption->GetLabel().ToStdString() : "";
    Check(marker->IsSelected() && prefs != nullptr && prefs->Model().CurrentPage() == 30 &&
              captionText == "Option Position (Call)",
          "selecting the call's marker shows the option page of a call",
          "page " + std::to_string(prefs ? prefs->Model().CurrentPage() : -1) + " captioned \"" + captionText + "\"");
    if (failed_) return;

    // Exercise from the marker's right-click menu, through its dialog.
    UnattendedPrompter answers;  // a message of a dialog is answered, not left waiting
    // The earlier prompter is kept so that it can be put back once the exercise is over.
    orva::platform::Prompter* previous = orva::platform::SetPrompter(&answers);
    std::string exerciseQuantity, problem;
    {
        // Reads the quantity the dialog proposes before typing over it; the check below is about
        // the proposal, while the typed 1 settles what is exercised.
        ModalDialogDriver driver(ui::ExerciseDialog::kWindowName, [&](wxDialog& d, int) {
            exerciseQuantity = DriveText(d, ui::ExerciseDialog::kQuantityId);
            TypeIntoField(d, ui::ExerciseDialog::kQuantityId, "1");
            PressButton(d, wxID_OK);
        });
        // Taken before the menu is used, so only orders made by this exercise raise the count.
        const std::size_t before = ExerciseOrdersOf(doc_);
        RightClickChoose(*view, p, *view, {"Exercise"}, problem);
        driver.Stop();
        Check(exerciseQuantity == "1" && ExerciseOrdersOf(doc_) > before,
              "Exercise on the call's marker exercises through the exercise dialog",
              "quantity shown \"" + exerciseQuantity + "\", exercise orders " + std::to_string(before) + " before, " +
                  std::to_string(ExerciseOrdersOf(doc_)) + " after" + (problem.empty() ? "" : "; " + problem));
    }
    orva::platform::SetPrompter(previous);
    CheckPlayToBeforeTheCall();
    // Relative to the bar this function worked on, which is why CheckPlayToBeforeTheCall has to
    // return to the bar it started from.
    doc_.StepCurrentBar(kWeeksBack);
}

// Plays the chart to three bars before the call's order through the right-click menu, then
// compares four places that could still show the option: the markers, the account's orders, and
// the Account tab's date and open options rows.
void MarkerDrive::CheckPlayToBeforeTheCall() {
    const std::string step = "played to a bar before the call was bought, nothing shows it held";
    orva::chartview::ChartView* view = frame_.GetChartView();
    orva::chart::OrvaChart* chart = doc_.GetCurrentChart() ? doc_.GetCurrentChart()->GetOrvaChart() : nullptr;
    // There is no break in the loop, so the last option order that is not itself a position is
    // used; its order date tells when the call was bought.
    const orva::trading::FuturesOptionOrder* bought = nullptr;
    for (const auto& o : doc_.GetAccount().Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Option && !o->TestAssociation(orva::trading::AssocPosition))
            bought = static_cast<const orva::trading::FuturesOptionOrder*>(o.get());
    if (view == nullptr || chart == nullptr || bought == nullptr) {
        Check(false, step, "no call order in the account");
        return;
    }
    // Remembered for the way back at the end.
    const int current = chart->GetCurrentBar();
    // Three bars before the call's order date, with the chart's right-click
    // menu's "Play To" on that bar, high in the price area (clear of the markers).
    view->CaptureImage();
    const orva::chartview::ChartViewGeometry g = view->GetGeometry();
    // An order on bar 120 gives bar 117. The result is negative when the order lies within the
    // chart's first three bars, and a negative x means that the bar is scrolled out on the left;
    // neither can be clicked.
    const int bar = chart->FindBarByDate(bought->orderDate) - 3;
    if (bar < 0 || g.BarX(bar) < 0) {
        Check(false, step, "the bar before the call's order is not in sight");
        return;
    }
    // The menu item contains the bar's date, so the text is built from the chart's own date text
    // for that bar.
    const std::string item = "Play To: " + orva::platform::WideToUtf8(chart->GetBarDateText(bar));
    std::string problem;
    // The click goes 12 pixels below the top of the drawn price range, in the column of the wanted
    // bar.
    RightClickChoose(*view, wxPoint(g.BarX(bar), g.PriceY(g.drawHigh) + 12), *view, {item}, problem);
    // A play that does not arrive in three seconds is not reported here; the final check compares
    // the bar again.
    WaitUntil([&] { return chart->GetCurrentBar() == bar; }, 3000);
    view->CaptureImage();  // the paint the user sees, with the markers as it leaves them
    // The markers drawn: none of an option held or filled.
    std::string held;
    // Gathers the descriptions of offending markers rather than a yes or no, so that a failure
    // names them. Markers about to be deleted and markers without an order do not count.
    for (const auto& t : chart->GetTools())
        if (auto* m = dynamic_cast<orva::tools::ToolOrderFuturesOption*>(t.get()); m != nullptr && !m->IsMarkedForDeletion())
            if (const orva::trading::OrderBase* o = orva::chartview::OrderOfMarker(m);
                o != nullptr && (o->TestAssociation(orva::trading::AssocPosition) || o->IsFilled()))
                held += std::string(held.empty() ? "" : ", ") + orva::platform::WideToUtf8(o->description);
    orva::panel::ControlPanel* panel = frame_.GetControlPanelWindow();
    orva::panel::AccountPage* stats = nullptr;
    // Without a panel, or when the tab cannot be clicked, both texts stay "-" and the final check
    // fails.
    if (panel != nullptr && ClickPanelTab(*panel, orva::panel::PageKind::Account)) stats = panel->Account();
    std::string date = "-", options = "-";
    if (stats != nullptr)
        for (std::size_t i = 0; i < stats->ShownKinds().size(); ++i) {
            // Row i of the table belongs to entry i of ShownKinds, so a row is recognised by its
            // kind and not by its position, which depends on the rows shown.
            const std::string text = orva::platform::WideToUtf8(stats->CellText(static_cast<long>(i), orva::panel::kStatsTotal));
            if (stats->ShownKinds()[i] == 0) date = text;
            if (stats->ShownKinds()[i] == 4) options = text;
        }
    // Has to be the date format of the Account tab, as the two texts are compared character by
    // character.
    const std::string barDate = chart->GetBarDate(bar).Format(1);
    // Each part catches another leftover of the option: a painted marker, a position still in the
    // account, or statistics kept from the later bar. An amount of "0.00" means that no open
    // option is valued any more.
    Check(problem.empty() && chart->GetCurrentBar() == bar && held.empty() && FindCall(doc_) == nullptr &&
              date == barDate && options == "0.00",
          step,
          "current bar " + std::to_string(chart->GetCurrentBar()) + " (asked " + std::to_string(bar) + " of " + barDate +
              "); markers drawn as held: " + (held.empty() ? "none" : held) + "; option position " +
              (FindCall(doc_) != nullptr ? "kept" : "none") + "; Account tab date " + date + ", open options P/L " +
              options + (problem.empty() ? "" : "; " + problem));
    // Steps by the difference, so it also holds when the play did not happen: from 117 back to 130
    // is 13 bars, from 130 it is none.
    doc_.StepCurrentBar(current - chart->GetCurrentBar());
}

}  // namespace orva::qa
