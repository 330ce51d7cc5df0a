/*
 * Plays a user at a live chart window: sends it hand-made mouse, key and menu events, paints it
 * into an image, and compares the reported geometry, the pixels and the chart's state with what
 * each action should give. Events are handled before the sending call returns, so a result can be
 * read at once, but anything about the layout needs a fresh Paint first. The steps run in a fixed
 * order on one window, each starting from the state the last one left. Outcomes gather in a report
 * of passed steps and failures, and a failed check does not stop the run unless later steps depend
 * on it.
 */
#include "chartview/wx/ChartViewDrive.h"

#include <wx/app.h>
#include <wx/event.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "chart/OrvaChart.h"
#include "chartview/ChartAxes.h"
#include "chartview/ChartMenus.h"
#include "chartview/PanelStudies.h"
#include "chartview/wx/ChartImageCheck.h"
#include "chartview/wx/ChartView.h"
#include "chartview/wx/PanelImageCheck.h"
#include "document/COrvaDoc.h"
#include "platform/Utf8.h"

namespace orva::chartview {

namespace {

// Keeps a reference to the window, which must outlive it, and the image of the latest Paint, which
// InkIn reads. A pixel test therefore speaks of the last Paint and not of events sent since.
class Driver {
public:
    explicit Driver(ChartView& view) : view_(view) {}

    // Gives null if there is no document, no current chart or no chart data behind it, so callers
    // test just one pointer.
    orva::chart::OrvaChart* Chart() {
        orva::document::COrvaDoc* doc = view_.GetDocument();
        orva::document::BookChart* current = doc != nullptr ? doc->GetCurrentChart() : nullptr;
        return current != nullptr ? current->GetOrvaChart() : nullptr;
    }

    void Check(bool ok, const std::string& step, const std::string& detail = {}) {
        (ok ? report.steps : report.failures).push_back(step + (detail.empty() ? "" : ": " + detail));
    }

    /// Paints afresh and returns the geometry of that paint.
    const ChartViewGeometry& Paint() {
        // The capture comes first because it is the paint that the geometry describes. The result
        // refers to the window's own geometry, which later paints change: copy it, or take the
        // numbers out, before painting again.
        image_ = view_.CaptureImage();
        return view_.GetGeometry();
    }

    // Goes straight into the window's event handler, past the system's queue, so the real pointer
    // and keyboard stay out of it. A rotation of 120 equals the delta and means one notch;
    // positive is away from the user.
    void Mouse(wxEventType type, Point p, bool shift = false, bool ctrl = false, int rotation = 0) {
        wxMouseEvent e(type);
        e.SetEventObject(&view_);
        e.SetId(view_.GetId());
        e.m_x = p.x;
        e.m_y = p.y;
        e.SetShiftDown(shift);
        e.SetControlDown(ctrl);
        if (type == wxEVT_MOUSEWHEEL) {
            e.m_wheelRotation = rotation;
            e.m_wheelDelta = 120;
            e.m_linesPerAction = 3;
        }
        // Only the press reports the button as held. A move sent through here counts as a move
        // without a button.
        if (type == wxEVT_LEFT_DOWN) e.m_leftDown = true;
        view_.GetEventHandler()->ProcessEvent(e);
    }

    void KeyEvent(wxEventType type, int code, bool ctrl = false) {
        wxKeyEvent e(type);
        e.SetEventObject(&view_);
        e.m_keyCode = code;
        e.SetControlDown(ctrl);
        view_.GetEventHandler()->ProcessEvent(e);
    }

    // Takes the window's own command id, not a toolkit menu id. With no popup open the window
    // finds no match in its popup map and gives the id to its controller.
    void Command(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(&view_);
        view_.GetEventHandler()->ProcessEvent(e);
    }

    static Point Middle(const Rect& r) { return Point{r.left + r.Width() / 2, r.top + r.Height() / 2}; }

    /// Whether the image holds pixels of `colour` (give or take a little, for
    /// anti-aliased text) inside the box.
    bool InkIn(const Rect& box, orva::platform::Color colour, orva::platform::Color background) const {
        // A pixel counts as ink when the sum of its red, green and blue distances is smaller to
        // `colour` than to `background`. For black on 0xF0F0F0, a grey of 100 is 300 from black
        // and 420 from the background, so it counts; a grey of 130 gives 390 against 330 and does
        // not. With both colours equal nothing ever counts.
        int ink = 0;
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, image_.GetHeight()); ++y) {
            for (int x = std::max(box.left, 0); x < std::min(box.right, image_.GetWidth()); ++x) {
                const int r = image_.GetRed(x, y), g = image_.GetGreen(x, y), b = image_.GetBlue(x, y);
                const auto near = [&](orva::platform::Color c) {
                    return std::abs(r - orva::platform::ColorRed(c)) + std::abs(g - orva::platform::ColorGreen(c)) +
                           std::abs(b - orva::platform::ColorBlue(c));
                };
                if (near(colour) < near(background)) ++ink;
            }
        }
        // Three pixels are asked for, so one or two stray ones do not pass as text.
        return ink >= 3;
    }

    void Run();
    DriveReport report;

private:
    ChartView& view_;
    wxImage image_;
};

void Driver::Run() {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr || chart->GetBarCount() <= 0) {
        Check(false, "a chart with bars to drive");
        return;
    }
    // Opening a real menu would block the run. The window still records the menu and counts it,
    // and the right-click step below relies on that.
    view_.SetShowPopups(false);
    // A copy, unlike the references further down: its zones and last bar are used after several
    // more paints.
    const ChartViewGeometry g = Paint();
    const ChartImageCheck bars = CheckChartImage(image_, g, *chart);
    Check(bars.Passed(), "bars and grid where the layout says", bars.Summary());

    // The price axis: labelled rows whose prices the bars' scale puts there.
    const double tick = chart->isValid && chart->GetTickSize() > 0 ? chart->GetTickSize() : 1.0;
    int labelled = 0;
    std::string wrong;
    // The mask keeps the low 24 bits, the colour itself, so that the comparison with pixels is not
    // upset by higher bits.
    const orva::platform::Color rulerText = chart->settings.COLOR_RULER_TEXT & 0xFFFFFF;
    const orva::platform::Color ruler = chart->settings.COLOR_RULER_BKG & 0xFFFFFF;
    for (const AxisLabel& l : g.priceLabels) {
        // Works back from the label's row to a price, then checks that price both as text and as a
        // row. With a tick of 0.25 and 40 pixels per unit of price, the row may be off by 0.25 *
        // 40 / 2 + 1 = 6 pixels.
        const double price = PriceAtRow(g.drawHigh, l.at - g.zones.priceAxisRect.top, g.pixelsPerPrice, tick);
        std::string expected = orva::platform::WideToUtf8(chart->FormatPrice(price));
        // Labels are compared by their first eight characters: "12345.6789" is expected as
        // "12345.67".
        if (expected.size() > 8) expected.resize(8);
        // The row of the label is the row of its price in the price area (within half a tick).
        const bool onRow = std::abs(g.PriceY(price) - l.at) <= std::max(1.0, tick * g.pixelsPerPrice / 2 + 1);
        // The box spans six pixels above and below the row. If the text and ruler colours are the
        // same there is no ink to find, so that case passes without looking; otherwise either of
        // two text colours will do.
        const Rect box{g.zones.priceAxisRect.left + 11, l.at - 6, g.zones.priceAxisRect.right, l.at + 6};
        const bool inked = rulerText == ruler || InkIn(box, rulerText, ruler) ||
                           InkIn(box, orva::document::COrvaDoc::GetTextColour(1155), ruler);
        if (l.text == expected && onRow && inked) {
            ++labelled;
        } else if (wrong.empty()) {
            // Keeps the first mismatch only, but that alone fails the check below, however many
            // labels were right.
            wrong = "label \"" + l.text + "\" at y " + std::to_string(l.at) + ", expected \"" + expected + "\"";
        }
    }
    Check(labelled >= 3 && wrong.empty(), "price axis labels on the rows of their prices",
          std::to_string(labelled) + " labels " + wrong);
    Check(!g.dateLabels.empty(), "date axis labels", std::to_string(g.dateLabels.size()) + " labels, first \"" +
                                                         (g.dateLabels.empty() ? "" : g.dateLabels.front().text) + "\"");

    // The caption names the shown study.
    if (chart->CURRENT_INDICATOR >= 0 && chart->IsStudyShown(chart->CURRENT_INDICATOR)) {
        Check(!g.captionLines.empty(), "the caption names the shown study",
              g.captionLines.empty() ? "no caption" : g.captionLines.front());
    }

    // The wheel with Shift, turned away from the user: five bars earlier.
    const Point inArea = Middle(g.zones.priceAreaRect);
    view_.Controller().ScrollByPixels(10 * g.Pitch());  // room on both sides of the current bar
    int start = Paint().drawStart;
    // One notch away must lower the first drawn bar by five, from 100 to 95 for example, and the
    // opposite notch must restore the starting number exactly.
    Mouse(wxEVT_MOUSEWHEEL, inArea, true, false, 120);
    int now = Paint().drawStart;
    Check(now == start - 5, "Shift+wheel away scrolls five bars", std::to_string(start) + " -> " + std::to_string(now));
    Mouse(wxEVT_MOUSEWHEEL, inArea, true, false, -120);
    now = Paint().drawStart;
    Check(now == start, "Shift+wheel toward scrolls back", std::to_string(now));

    // Ctrl with the arrow keys: the bars move by 3 pixels a key.
    const int lastBar = g.drawEnd;
    // The same bar index is looked up before and after, so the difference in x is purely the shift
    // of the picture: two keys of 3 pixels each make 6.
    const int x0 = Paint().BarX(lastBar);
    // Control gets key events of its own around the arrows, as on a real keyboard, and the arrows
    // carry the Ctrl flag besides.
    KeyEvent(wxEVT_KEY_DOWN, WXK_CONTROL, true);
    KeyEvent(wxEVT_KEY_DOWN, WXK_LEFT, true);
    KeyEvent(wxEVT_KEY_DOWN, WXK_LEFT, true);
    KeyEvent(wxEVT_KEY_UP, WXK_CONTROL);
    const ChartViewGeometry& moved = Paint();
    Check(moved.BarX(lastBar) == x0 - 6, "Ctrl+Left twice moves the bars 6 pixels left",
          std::to_string(x0) + " -> " + std::to_string(moved.BarX(lastBar)));
    // The arrow keys alone step the replay position.
    const int current = chart->GetCurrentBar();
    // No paint is needed to see the result, since the position is read from the chart itself. At
    // bar 0 the expected value stays 0.
    KeyEvent(wxEVT_KEY_DOWN, WXK_LEFT);
    Check(chart->GetCurrentBar() == std::max(current - 1, 0), "Left steps the replay position back",
          std::to_string(current) + " -> " + std::to_string(chart->GetCurrentBar()));
    KeyEvent(wxEVT_KEY_DOWN, WXK_RIGHT);
    Check(chart->GetCurrentBar() == current, "Right steps it on again");

    // Zoom: the date axis's left button takes more bars per inch (narrower bars).
    const ChartViewGeometry& before = Paint();
    // Read before the click: `before` refers to geometry that the next Paint replaces.
    const int pitch = before.Pitch();
    const Point button = Middle(before.buttons.barSpacingUp);
    // Press and release follow each other without the event loop running, so no auto-repeat tick
    // can slip in and the click counts once.
    Mouse(wxEVT_LEFT_DOWN, button);
    Mouse(wxEVT_LEFT_UP, button);
    const ChartViewGeometry& zoomed = Paint();
    // Bars already one pixel wide cannot get narrower, so an unchanged pitch passes there.
    Check(zoomed.Pitch() < pitch || pitch <= 1, "the bar spacing button zooms out",
          std::to_string(pitch) + " -> " + std::to_string(zoomed.Pitch()) + " pixels a bar");
    int onScreen = 0;
    // The drawn range is cut to bars that exist, from 0 to barCount - 1, before their x positions
    // are tested against the price area.
    for (int bar = std::max(zoomed.drawStart, 0); bar <= std::min(zoomed.drawEnd, zoomed.barCount - 1); ++bar) {
        const int x = zoomed.BarX(bar);
        onScreen += x >= zoomed.zones.priceAreaRect.left && x < zoomed.zones.priceAreaRect.right ? 1 : 0;
    }
    Check(onScreen > 0, "bars stay on screen after the zoom", std::to_string(onScreen) + " bars");
    // The position comes from the geometry after the zoom, so the click lands where the button is
    // now.
    const Point other = Middle(zoomed.buttons.barSpacingDown);
    Mouse(wxEVT_LEFT_DOWN, other);
    Mouse(wxEVT_LEFT_UP, other);
    Check(Paint().Pitch() == pitch, "the other button zooms back in");

    // A right click in the price area opens the chart menu; a study switched
    // on from its Indicators submenu shows its caption.
    const int popups = view_.GetPopupCount();
    Mouse(wxEVT_RIGHT_DOWN, Middle(Paint().zones.priceAreaRect));
    Mouse(wxEVT_RIGHT_UP, Middle(view_.GetGeometry().zones.priceAreaRect));
    // The recorded popup is a bare list. Hanging it under a made-up root item makes the item's own
    // search functions usable on the whole menu.
    MenuItem root;
    root.text = "popup";
    root.submenu = view_.GetLastPopup();
    // The count must have grown by exactly one, or the list could be left over from an earlier
    // popup.
    const bool opened = view_.GetPopupCount() == popups + 1 && root.FindSubmenu("Indicators") != nullptr &&
                        root.Find(cmd::kPlayTo) != nullptr;
    Check(opened, "a right click in the price area opens the chart menu");
    // The first offered study that is not shown yet.
    int study = -1;
    const MenuItem* indicators = root.FindSubmenu("Indicators");
    for (const MenuItem& item : indicators != nullptr ? indicators->submenu : std::vector<MenuItem>{}) {
        // The command ids of studies are a base plus the study number, so subtracting the base
        // gives the number back. Entries that are not studies give a number FindPanelStudy does
        // not know and are passed over.
        const int n = item.id - cmd::kStudyToggleBase;
        if (FindPanelStudy(n) != nullptr && !item.checked) {
            study = n;
            break;
        }
    }
    // The remaining steps need a study to work with, so the run ends here with a failure.
    if (study < 0) {
        Check(false, "a study to switch on from the menu");
        return;
    }
    Command(cmd::kStudyToggleBase + study);
    const ChartViewGeometry& after = Paint();
    const std::string code = FindPanelStudy(study)->code;
    const bool named = !after.captionLines.empty() && chart->CURRENT_INDICATOR == study;
    const Rect column = after.zones.panelAxisRect;
    // Four things must hold together: a caption exists, the study is the current one, it is marked
    // as shown, and the panel's axis column holds dark pixels on light grey.
    Check(named && chart->IsStudyShown(study) && InkIn(column, 0, 0xF0F0F0),
          "switching a study on from the menu shows its caption",
          code + " -> " + (after.captionLines.empty() ? "no caption" : after.captionLines.front()));
    view_.SetShowPopups(true);

    // Every indicator panel the chart offers is painted where its drawing says.
    const PanelImageReport panels = CheckIndicatorPanels(view_);
    // The panel check reports in its own lists, which are carried over line by line so that the
    // caller reads one report.
    for (const std::string& line : panels.passed) Check(true, "indicator panel " + line);
    for (const std::string& line : panels.failed) Check(false, "indicator panel " + line);
}

}  // namespace

// A window without a chart or bars gives a report with a single failure and no passed steps.
DriveReport DriveChartView(ChartView& view) {
    Driver driver(view);
    driver.Run();
    return driver.report;
}

}  // namespace orva::chartview
