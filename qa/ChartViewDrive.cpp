#include "qa/ChartViewDrive.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <filesystem>
#include <set>
#include <sstream>

#include "chart/OrvaChart.h"
#include "chartview/ChartAxes.h"
#include "chartview/ChartMenus.h"
#include "chartview/PanelStudies.h"
#include "qa/ChartImageCheck.h"
#include "qa/RealInput.h"
#include "chartview/wx/ChartView.h"
#include "qa/OverlayImageCheck.h"
#include "qa/ToolImageCheck.h"
#include "qa/PanelImageCheck.h"
#include "chartview/wx/TextOptionsDialog.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/ChartsList.h"
#include "panel/wx/ChartsPage.h"
#include "panel/wx/ControlPanel.h"
#include "platform/Utf8.h"
#include "platform/wx/WxSurface.h"
#include "settings/ProgSettings.h"
#include "tools/Tool.h"
#include "trading/OrvaAccount.h"
#include "tools/ToolCrosshair.h"
#include "tools/ToolHnS.h"

namespace orva::qa {

using namespace orva::chartview;

namespace {

/// An item's text as the toolkit's menu shows it (gaps for tabs, no mnemonics).
std::string ShownLabel(const std::string& text) {
    return wxMenuItem::GetLabelText(wxString::FromUTF8(MenuLabelText(text))).utf8_string();
}

bool Has(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

bool HasPrefix(const std::vector<std::string>& labels, const std::string& prefix) {
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

class Driver {
public:
    explicit Driver(ChartView& view) : view_(view), input_(view) {}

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
        image_ = view_.CaptureImage();
        return view_.GetGeometry();
    }

    static wxPoint At(Point p) { return wxPoint(p.x, p.y); }

    /// Between steps: the chart's drawing tools taken away (the menu's way is one step's own check).
    void ClearDrawingTools() { view_.Controller().RunCommand(cmd::kDeleteAllTools); }

    /// Chooses the item at `path` (labels, submenu by submenu) of the menu a
    /// right click at `p` opens, from the keyboard; an empty path closes it.
    /// The menu as it was shown is returned.
    std::unique_ptr<PopupChoice> RightClickMenu(Point p, std::vector<std::string> path) {
        auto choice = std::make_unique<PopupChoice>(view_, std::move(path));
        input_.MoveTo(At(p));
        // Pressed and let go at once, as a click: the menu opens on the press.
        wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
        WaitUntil([&] { return !choice->IsRunning() && (choice->Chosen() || !choice->Problem().empty() || choice->Opened()); });
        WaitUntil([&] { return !view_.HasCapture(); }, 1000);
        wxTheApp->Yield(false);
        return choice;
    }

    static Point Middle(const Rect& r) { return Point{r.left + r.Width() / 2, r.top + r.Height() / 2}; }

    /// Whether the image holds pixels of `colour` (give or take a little, for
    /// anti-aliased text) inside the box.
    bool InkIn(const Rect& box, orva::platform::Color colour, orva::platform::Color background) const {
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
        return ink >= 3;
    }

    /// Pixels within a small distance of `colour` inside the box.
    int CountNear(const Rect& box, orva::platform::Color colour) const {
        int n = 0;
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, image_.GetHeight()); ++y) {
            for (int x = std::max(box.left, 0); x < std::min(box.right, image_.GetWidth()); ++x) {
                const int d = std::abs(image_.GetRed(x, y) - orva::platform::ColorRed(colour)) +
                              std::abs(image_.GetGreen(x, y) - orva::platform::ColorGreen(colour)) +
                              std::abs(image_.GetBlue(x, y) - orva::platform::ColorBlue(colour));
                n += d <= 60 ? 1 : 0;
            }
        }
        return n;
    }

    /// Columns (or rows, for a tall box) of the box holding a pixel nearer
    /// `colour` than `background`: a smoothed one-pixel line spreads over two.
    int LinePixels(const Rect& box, orva::platform::Color colour, orva::platform::Color background) const {
        const bool across = box.Width() >= box.Height();
        int n = 0;
        for (int i = across ? box.left : box.top; i < (across ? box.right : box.bottom); ++i) {
            const Rect cell = across ? Rect{i, box.top, i + 1, box.bottom} : Rect{box.left, i, box.right, i + 1};
            bool ink = false;
            for (int y = std::max(cell.top, 0); !ink && y < std::min(cell.bottom, image_.GetHeight()); ++y) {
                for (int x = std::max(cell.left, 0); !ink && x < std::min(cell.right, image_.GetWidth()); ++x) {
                    const int r = image_.GetRed(x, y), g = image_.GetGreen(x, y), b = image_.GetBlue(x, y);
                    const auto d = [&](orva::platform::Color c) {
                        return std::abs(r - orva::platform::ColorRed(c)) + std::abs(g - orva::platform::ColorGreen(c)) +
                               std::abs(b - orva::platform::ColorBlue(c));
                    };
                    ink = d(colour) < d(background);
                }
            }
            n += ink ? 1 : 0;
        }
        return n;
    }

    void Run();
    /// The price area's own marks: the header line (F9), the buy/sell
    /// markers, the last-price line and the cursor lines.
    void CheckPriceAreaMarks(orva::chart::OrvaChart& chart);
    /// With F9 on in a book that hedges: the hedge and net position lines
    /// under the header, and a crop hedge's cost line at the top right.
    void CheckHedgeTexts(orva::chart::OrvaChart& chart);
    /// A crosshair drawn with the mouse as the toolbar's tool: it stays in the
    /// chart where it was let go, is painted there and goes with Delete All.
    void CheckDrawingATool(orva::chart::OrvaChart& chart);
    /// A line, a rectangle, a pitchfork and a text block placed with the
    /// mouse, the rectangle dragged; saved and opened again, all four stand
    /// where they were.
    void CheckPlacingTools(orva::chart::OrvaChart& chart);
    DriveReport report;
    const WindowInput& Input() const { return input_; }

private:
    ChartView& view_;
    WindowInput input_;
    wxImage image_;
};

void Driver::Run() {
    orva::chart::OrvaChart* chart = Chart();
    if (chart == nullptr || chart->GetBarCount() <= 0) {
        Check(false, "a chart with bars to drive");
        return;
    }
    // Keys go where the focus is: in the chart window of the active frame.
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&view_));
    if (!WaitUntil([&] { return top != nullptr && top->IsActive(); }, 10000)) {
        Check(false, "the main window is active to take the keys");
        return;
    }
    view_.SetFocus();
    WaitUntil([&] { return wxWindow::FindFocus() == &view_; }, 3000);
    const ChartViewGeometry g = Paint();
    const ChartImageCheck bars = CheckChartImage(image_, g, *chart);
    Check(bars.Passed(), "bars and grid where the layout says", bars.Summary());

    // The price axis: labelled rows whose prices the bars' scale puts there.
    const double tick = chart->isValid && chart->GetTickSize() > 0 ? chart->GetTickSize() : 1.0;
    int labelled = 0;
    std::string wrong;
    const orva::platform::Color rulerText = chart->settings.COLOR_RULER_TEXT & 0xFFFFFF;
    const orva::platform::Color ruler = chart->settings.COLOR_RULER_BKG & 0xFFFFFF;
    for (const AxisLabel& l : g.priceLabels) {
        const double price = PriceAtRow(g.drawHigh, l.at - g.zones.priceAxisRect.top, g.pixelsPerPrice, tick);
        std::string expected = orva::platform::WideToUtf8(chart->FormatPrice(price));
        if (expected.size() > 8) expected.resize(8);
        // The row of the label is the row of its price in the price area (within half a tick).
        const bool onRow = std::abs(g.PriceY(price) - l.at) <= std::max(1.0, tick * g.pixelsPerPrice / 2 + 1);
        const Rect box{g.zones.priceAxisRect.left + 11, l.at - 6, g.zones.priceAxisRect.right, l.at + 6};
        const bool inked = rulerText == ruler || InkIn(box, rulerText, ruler) ||
                           InkIn(box, orva::document::COrvaDoc::GetTextColour(1155), ruler);
        if (l.text == expected && onRow && inked) {
            ++labelled;
        } else if (wrong.empty()) {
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
    input_.MoveTo(At(inArea));
    input_.Wheel(1, wxMOD_SHIFT);
    int now = Paint().drawStart;
    Check(now == start - 5, "Shift+wheel away scrolls five bars", std::to_string(start) + " -> " + std::to_string(now));
    input_.Wheel(-1, wxMOD_SHIFT);
    now = Paint().drawStart;
    Check(now == start, "Shift+wheel toward scrolls back", std::to_string(now));

    // Ctrl with the arrow keys: the bars move by 3 pixels a key.
    const int lastBar = g.drawEnd;
    const int x0 = Paint().BarX(lastBar);
    input_.Hold(WXK_CONTROL);
    input_.Key(WXK_LEFT);
    input_.Key(WXK_LEFT);
    input_.LetGo(WXK_CONTROL);
    const ChartViewGeometry& moved = Paint();
    Check(moved.BarX(lastBar) == x0 - 6, "Ctrl+Left twice moves the bars 6 pixels left",
          std::to_string(x0) + " -> " + std::to_string(moved.BarX(lastBar)));
    // The arrow keys alone step the replay position.
    const int current = chart->GetCurrentBar();
    input_.Key(WXK_LEFT);
    Check(chart->GetCurrentBar() == std::max(current - 1, 0), "Left steps the replay position back",
          std::to_string(current) + " -> " + std::to_string(chart->GetCurrentBar()));
    input_.Key(WXK_RIGHT);
    Check(chart->GetCurrentBar() == current, "Right steps it on again");

    // Zoom: the date axis's left button takes more bars per inch (narrower bars).
    const ChartViewGeometry& before = Paint();
    const int pitch = before.Pitch();
    const Point button = Middle(before.buttons.barSpacingUp);
    input_.Click(At(button));
    const ChartViewGeometry& zoomed = Paint();
    Check(zoomed.Pitch() < pitch || pitch <= 1, "the bar spacing button zooms out",
          std::to_string(pitch) + " -> " + std::to_string(zoomed.Pitch()) + " pixels a bar");
    int onScreen = 0;
    for (int bar = std::max(zoomed.drawStart, 0); bar <= std::min(zoomed.drawEnd, zoomed.barCount - 1); ++bar) {
        const int x = zoomed.BarX(bar);
        onScreen += x >= zoomed.zones.priceAreaRect.left && x < zoomed.zones.priceAreaRect.right ? 1 : 0;
    }
    Check(onScreen > 0, "bars stay on screen after the zoom", std::to_string(onScreen) + " bars");
    const Point other = Middle(zoomed.buttons.barSpacingDown);
    input_.Click(At(other));
    Check(Paint().Pitch() == pitch, "the other button zooms back in");

    CheckPriceAreaMarks(*chart);
    CheckHedgeTexts(*chart);
    CheckDrawingATool(*chart);
    CheckPlacingTools(*chart);

    // Ctrl+click on the corner box between the axes asks the program's sound
    // player for the corner sound (what it plays is checked by the test's
    // record of the player) and leaves the axis where it is.
    const ChartViewGeometry& beforeCorner = Paint();
    const Rect corner = beforeCorner.zones.cornerRect;
    if (corner.Width() > 0 && corner.Height() > 0) {
        const int axisLeft = beforeCorner.zones.priceAxisRect.left;
        input_.Click(At(Middle(corner)), wxMOD_CONTROL);
        Check(Paint().zones.priceAxisRect.left == axisLeft, "Ctrl+click on the corner box asks for the corner sound");
    } else {
        Check(false, "Ctrl+click on the corner box asks for the corner sound", "no corner box");
    }

    // A right click in the price area opens the chart menu; a study switched
    // on from its Indicators submenu shows its caption.
    // The first offered study that is not shown yet, by the label its item shows.
    int study = -1;
    std::string studyLabel;
    for (const MenuItem& item : BuildIndicatorMenu(*chart)) {
        const int n = item.id - cmd::kStudyToggleBase;
        if (FindPanelStudy(n) != nullptr && !item.checked) {
            study = n;
            studyLabel = ShownLabel(item.text);
            break;
        }
    }
    if (study < 0) {
        Check(false, "a study to switch on from the menu");
        return;
    }
    const int popups = view_.GetPopupCount();
    const std::unique_ptr<PopupChoice> chartMenu =
        RightClickMenu(Middle(Paint().zones.priceAreaRect), {"Indicators", studyLabel});
    const std::vector<std::string>& shown = chartMenu->Labels();
    const std::vector<std::string> studies = chartMenu->SubmenuLabels("Indicators");
    const bool opened = view_.GetPopupCount() == popups + 1 && Has(shown, "Indicators") && HasPrefix(shown, "Play To: ") &&
                        Has(studies, studyLabel);
    Check(opened, "a right click in the price area opens the chart menu",
          std::to_string(shown.size()) + " items shown, " + std::to_string(studies.size()) +
              " in Indicators; " + chartMenu->Problem());
    WaitUntil([&] { return chart->IsStudyShown(study); }, 3000);
    const ChartViewGeometry& after = Paint();
    const std::string code = FindPanelStudy(study)->code;
    const bool named = !after.captionLines.empty() && chart->CURRENT_INDICATOR == study;
    const Rect column = after.zones.panelAxisRect;
    Check(chartMenu->Chosen() && named && chart->IsStudyShown(study) && InkIn(column, 0, 0xF0F0F0),
          "switching a study on from the menu shows its caption",
          "\"" + studyLabel + "\" -> " + (after.captionLines.empty() ? "no caption" : after.captionLines.front()));

    // Every indicator panel the chart offers is painted where its drawing says.
    const PanelImageReport panels = CheckIndicatorPanels(view_);
    for (const std::string& line : panels.passed) Check(true, "indicator panel " + line);
    for (const std::string& line : panels.failed) Check(false, "indicator panel " + line);
}

void Driver::CheckHedgeTexts(orva::chart::OrvaChart& chart) {
    orva::document::COrvaDoc* doc = view_.GetDocument();
    if (doc == nullptr) return;
    orva::chart::ChartSettings& s = chart.settings;
    const orva::chart::ChartSettings saved = s;
    const bool savedHedging = doc->IsHedgingEnabled();
    s.SHOW_BUYSELL = 0;
    s.SHOW_LAST_LINE = 0;
    s.SHOW_CUSOR_PRICE = 0;
    s.F9_TOGGLE = 1;
    s.COLOR_ONSCREEN_TEXT = orva::platform::MakeColor(250, 250, 30);
    // The left column's text boxes and those standing against the right edge.
    auto boxes = [](const ChartViewGeometry& g, bool right) {
        const Rect& area = g.zones.priceAreaRect;
        std::vector<Rect> found;
        for (const Rect& r : g.markBoxes) {
            const bool atEdge = right ? r.right == area.right - 10 : r.left == area.left + 10;
            if (atEdge && r.top >= area.top && r.top < area.top + 120) found.push_back(r);
        }
        return found;
    };
    const std::size_t withoutHedging = boxes(Paint(), false).size();
    s.SHOW_SPOT_PRICE = 1;
    s.PEN_SPOT_LINE.color = orva::platform::MakeColor(30, 200, 250);
    const Rect axis = Paint().zones.priceAxisRect;
    const int spotBefore = CountNear(axis, s.PEN_SPOT_LINE.color);
    doc->SetHedgingEnabled(true);
    orva::trading::HedgeInfo& hedge = doc->GetAccount().GetOrCreateHedgeInfo(chart.GetContractKey(), L"Drive field");
    hedge.basis = orva::trading::Money::FromDollars(-0.25);  // a spot price a quarter under the futures
    doc->GetAccount().Refresh();
    const ChartViewGeometry& g = Paint();
    const int spotAfter = CountNear(g.zones.priceAxisRect, s.PEN_SPOT_LINE.color);
    Check(spotBefore == 0 && spotAfter >= 20, "with hedging on the price axis marks the physical position's spot price",
          std::to_string(spotBefore) + " -> " + std::to_string(spotAfter) + " pixels of the spot colour");
    const std::vector<Rect> left = boxes(g, false);
    const std::vector<Rect> right = boxes(g, true);
    int inkedLines = 0;
    for (const Rect& r : left) inkedLines += CountNear(r, s.COLOR_ONSCREEN_TEXT) >= 10 ? 1 : 0;
    const bool cropInked = !right.empty() && CountNear(right.front(), s.COLOR_ONSCREEN_TEXT) >= 10;
    Check(left.size() == withoutHedging + 2 && inkedLines == static_cast<int>(left.size()),
          "with hedging on the hedge and net position lines follow the header",
          std::to_string(withoutHedging) + " -> " + std::to_string(left.size()) + " lines, " +
              std::to_string(inkedLines) + " inked");
    Check(orva::trading::OrvaAccount::IsCropCommodity(chart.GetContractKey()) && cropInked,
          "a crop hedge shows its cost and profit at the top right",
          std::to_string(right.size()) + " lines on a chart of " + orva::platform::WideToUtf8(chart.GetSymbolNameText()));
    doc->SetHedgingEnabled(savedHedging);
    s = saved;
    Paint();
}

void Driver::CheckPriceAreaMarks(orva::chart::OrvaChart& chart) {
    orva::chart::ChartSettings& s = chart.settings;
    const orva::chart::ChartSettings saved = s;
    const int savedStudy = chart.CURRENT_INDICATOR;
    const bool savedShown = chart.IsStudyShown(3);

    // The header line: with F9 on, a text box on a legend line at the top left
    // in the on-screen text colour; with it off, none.
    auto headerBox = [](const ChartViewGeometry& g) -> std::optional<Rect> {
        const Rect& area = g.zones.priceAreaRect;
        for (const Rect& r : g.markBoxes) {
            if (r.left == area.left + 10 && r.top >= area.top + 2 && r.top < area.top + 60) return r;
        }
        return std::nullopt;
    };
    s.SHOW_BUYSELL = 0;
    s.SHOW_LAST_LINE = 0;
    s.SHOW_CUSOR_PRICE = 0;
    s.F9_TOGGLE = 0;
    s.COLOR_ONSCREEN_TEXT = orva::platform::MakeColor(250, 250, 30);
    const bool noneBefore = !headerBox(Paint()).has_value();
    input_.Key(WXK_F9);
    const bool on = s.F9_TOGGLE != 0;
    const std::optional<Rect> header = headerBox(Paint());
    const bool inked = header.has_value() && CountNear(*header, s.COLOR_ONSCREEN_TEXT) >= 10;
    input_.Key(WXK_F9);
    const bool goneWithF9Off = s.F9_TOGGLE == 0 && !headerBox(Paint()).has_value();
    Check(noneBefore && on && inked && goneWithF9Off, "F9 on shows the header line, off hides it",
          std::string(on ? "" : "F9 did not switch the header on; ") +
              (header ? "box " + std::to_string(header->Width()) + "x" + std::to_string(header->Height()) : "no box"));

    // Buy/sell markers of the CCI: an arrow in the CCI's arrow colour under the
    // low (buy) or over the high (sell) of every drawn bar with a CCI signal.
    chart.CURRENT_INDICATOR = 3;
    chart.SetStudyShown(3, true);
    s.SHOW_CCI_AROW = 0;
    s.SHOW_BUYSELL = 1;
    s.FULL_LAST = 1;
    s.PEN_CCI_AROW.color = orva::platform::MakeColor(255, 40, 200);
    Paint();
    const ChartViewGeometry& g = Paint();
    const Rect& area = g.zones.priceAreaRect;
    int signals = 0;
    int arrows = 0;
    std::string missing;
    const int spacing = std::min(g.Pitch(), 12);
    for (int bar = std::max(g.drawStart, 0); bar <= std::min(g.drawEnd, chart.GetBarCount() - 1); ++bar) {
        if (static_cast<std::size_t>(bar) >= chart.signalFlags.size()) break;
        const orva::indicators::SignalFlags& flags = chart.signalFlags[static_cast<std::size_t>(bar)];
        int buys = 0, sells = 0;
        if (!flags.CountBits(0x2, buys, sells)) continue;
        const bool buy = flags.Test(0x2, 0, 0) == 1;
        const int x = g.BarX(bar);
        const int tip = buy ? g.PriceY(chart.GetLow(bar)) + 20 : g.PriceY(chart.GetHigh(bar)) - 20;
        const int length = static_cast<int>(std::sqrt(2.0) * spacing);
        const int head = buy ? tip + spacing : tip - spacing;
        const Rect shaft{x - spacing / 2 + 1, std::min(head, head + (buy ? length : -length)) + 1, x + spacing / 2,
                         std::max(head, head + (buy ? length : -length)) - 1};
        if (shaft.left < area.left || shaft.right > area.right || shaft.top < area.top || shaft.bottom > area.bottom)
            continue;
        ++signals;
        if (CountNear(shaft, s.PEN_CCI_AROW.color) > 0) {
            ++arrows;
        } else if (missing.empty()) {
            missing = ", none at bar " + std::to_string(bar);
        }
    }
    Check(signals > 0 && arrows == signals, "buy/sell markers stand under the lows and over the highs",
          std::to_string(arrows) + " of " + std::to_string(signals) + " CCI signals marked" + missing);
    s.SHOW_BUYSELL = 0;

    // The last-price line across the price area at the current bar's close.
    s.SHOW_LAST_LINE = 1;
    s.COLOR_LAST_LINE = orva::platform::MakeColor(255, 128, 0);
    s.PEN_CURSOR_LINE.style = 0;  // the line takes the cursor pen's style: solid, to count its pixels
    const ChartViewGeometry& withLine = Paint();
    const int y = withLine.PriceY(chart.GetClose(chart.GetCurrentBar()));
    const Rect row{withLine.zones.priceAreaRect.left, y - 1, withLine.zones.priceAreaRect.right, y + 3};
    const int lit = CountNear(row, s.COLOR_LAST_LINE);
    Check(lit >= withLine.zones.priceAreaRect.Width() * 3 / 4, "the last-price line crosses the price area at the close",
          std::to_string(lit) + " pixels at y " + std::to_string(y));
    s.SHOW_LAST_LINE = 0;

    // The cursor lines follow the mouse: from the pointer to the right edge and
    // down through the indicator pane; gone once the mouse left the window.
    s.SHOW_CUSOR_PRICE = 1;
    s.PEN_CURSOR_LINE.color = orva::platform::MakeColor(170, 0, 255);
    const Point at{area.left + area.Width() / 3, area.top + area.Height() / 2};
    input_.MoveTo(At(at));
    const ChartViewGeometry& hovered = Paint();
    const Rect across{at.x + 5, at.y - 1, hovered.zones.priceAreaRect.right, at.y + 2};
    const Rect down{at.x - 1, hovered.zones.panelRect.top, at.x + 2, hovered.zones.panelRect.bottom};
    const int right = CountNear(across, s.PEN_CURSOR_LINE.color);
    const int below = CountNear(down, s.PEN_CURSOR_LINE.color);
    Check(right >= across.Width() * 3 / 4 && below >= down.Height() * 3 / 4,
          "the cursor lines follow the mouse into the indicator pane",
          std::to_string(right) + " pixels across, " + std::to_string(below) + " down the panel");
    // Out over the control panel, left of the chart window.
    input_.LeaveTo(view_.ClientToScreen(wxPoint(-20, at.y)));
    Paint();
    Check(CountNear(across, s.PEN_CURSOR_LINE.color) < across.Width() / 4, "the cursor lines go when the mouse leaves");

    s = saved;
    chart.CURRENT_INDICATOR = savedStudy;
    chart.SetStudyShown(3, savedShown);
    Paint();
}

void Driver::CheckDrawingATool(orva::chart::OrvaChart& chart) {
    orva::document::COrvaDoc* doc = view_.GetDocument();
    std::uint8_t show = 1;
    orva::settings::GetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
    const std::uint8_t on = 1;
    orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &on, sizeof on);
    const ChartViewGeometry g = Paint();
    const Rect& area = g.zones.priceAreaRect;
    const std::size_t before = chart.GetTools().size();
    const int bar = std::max(g.drawStart, 0) + (g.drawEnd - std::max(g.drawStart, 0)) / 3;
    const Point press{g.BarX(bar), area.top + area.Height() / 3};
    const Point release{g.BarX(bar + 4), area.top + area.Height() / 2};
    doc->SetActiveToolKind(orva::tools::tooltype::kCrosshair);
    input_.Drag(At(press), At(release));
    const bool added = chart.GetTools().size() == before + 1 &&
                       chart.GetTools().front()->GetKind() == orva::tools::tooltype::kCrosshair;
    // The crosshair's lines (horizontal by default) run through its centre,
    // which is the release point snapped to the bar's prices.
    auto* cross = added ? dynamic_cast<orva::tools::ToolCrosshair*>(chart.GetTools().front().get()) : nullptr;
    int lit = 0;
    int expected = 1;
    Point centre{-1, -1};
    if (cross != nullptr) {
        const orva::platform::Color colour = cross->GetStyle().foreground.color & 0xFFFFFF;
        Paint();
        centre = cross->ChartToScreen(cross->GetCentre());
        using orva::tools::ToolCrosshair;
        const orva::platform::Color background = chart.settings.COLOR_CHART_BKG & 0xFFFFFF;
        if (cross->HasFlag(ToolCrosshair::kHorizontal)) {
            lit += LinePixels(Rect{area.left + 1, centre.y - 1, area.right - 1, centre.y + 2}, colour, background);
            expected = (area.Width() - 2) * 2 / 3;
        }
        if (cross->HasFlag(ToolCrosshair::kVertical)) {
            lit += LinePixels(Rect{centre.x - 1, area.top + 1, centre.x + 2, area.bottom - 1}, colour, background);
            expected += (area.Height() - 2) * 2 / 3;
        }
    }
    Check(cross != nullptr && centre.x == release.x && lit >= expected,
          "a crosshair drawn with the mouse stands where it was let go",
          std::to_string(chart.GetTools().size() - before) + " tool added at (" + std::to_string(centre.x) + "," +
              std::to_string(centre.y) + "), " + std::to_string(lit) + " pixels of its lines");
    if (cross != nullptr && cross->HasFlag(orva::tools::ToolCrosshair::kHorizontal)) {
        // A right press on its line opens the tool's menu; its Lock item locks it.
        const Point onLine{std::min(centre.x + 30, area.right - 5), centre.y};
        const int popups = view_.GetPopupCount();
        const std::unique_ptr<PopupChoice> toolMenu = RightClickMenu(onLine, {"Lock"});
        const std::vector<std::string>& shown = toolMenu->Labels();
        const bool isToolMenu = view_.GetPopupCount() == popups + 1 && Has(shown, "Lock") &&
                                Has(shown, "Send To Back") && !HasPrefix(shown, "Play To");
        WaitUntil([&] { return cross->HasFlag(orva::tools::toolflag::kLocked); }, 3000);
        Check(isToolMenu && toolMenu->Chosen() && cross->IsSelected() &&
                  cross->HasFlag(orva::tools::toolflag::kLocked),
              "a right press on a tool opens its menu and Lock locks it",
              std::to_string(shown.size()) + " items shown; " + toolMenu->Problem());
        // Lock again lets it go (a locked tool stays through Delete Drawing Tools).
        RightClickMenu(onLine, {"Lock"});
        WaitUntil([&] { return !cross->HasFlag(orva::tools::toolflag::kLocked); }, 3000);
    }
    // The keypad changes the quantity of a selected dollar calculator.
    const Point from{g.BarX(bar + 8), area.top + area.Height() / 4};
    const Point to{g.BarX(bar + 20), area.top + area.Height() * 2 / 3};
    doc->SetActiveToolKind(orva::tools::tooltype::kDollarCalc);
    input_.Drag(At(from), At(to));
    Paint();
    orva::tools::Tool* calc = chart.GetTools().empty() ? nullptr : chart.GetTools().front().get();
    if (calc != nullptr && calc->GetKind() == orva::tools::tooltype::kDollarCalc) {
        input_.Click(At(to));
        const int quantity = calc->GetOptional();
        input_.Key(WXK_NUMPAD_ADD);
        input_.Key(WXK_NUMPAD_ADD);
        const int raised = calc->GetOptional();
        input_.Key(WXK_NUMPAD_SUBTRACT);
        Check(calc->IsSelected() && raised == quantity + 2 && calc->GetOptional() == quantity + 1,
              "keypad + and - change a selected dollar calculator's quantity",
              std::to_string(quantity) + " -> " + std::to_string(raised) + " -> " + std::to_string(calc->GetOptional()));
    } else {
        Check(false, "keypad + and - change a selected dollar calculator's quantity", "no dollar calculator drawn");
    }
    // Chosen from the chart menu, opened at the top left of the price area,
    // away from the tools (the menu opens below and right of the pointer).
    doc->SetActiveToolKind(0);
    const std::unique_ptr<PopupChoice> deleteAll =
        RightClickMenu(Point{area.left + area.Width() / 30, area.top + area.Height() / 20},
                       {"Delete Drawing Tools"});
    Paint();
    // Only order markers outlive Delete Drawing Tools.
    const bool onlyOrders = std::all_of(chart.GetTools().begin(), chart.GetTools().end(), [](const auto& t) {
        const int k = t->GetKind();
        return k == orva::tools::tooltype::kOrderFutures || k == orva::tools::tooltype::kOrderOption ||
               k == orva::tools::tooltype::kOrderPhysical;
    });
    Check(deleteAll->Chosen() && onlyOrders, "Delete Drawing Tools removes it",
          std::to_string(chart.GetTools().size()) + " tools left; " + deleteAll->Problem());
    orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
    doc->SetActiveToolKind(0);
}

void Driver::CheckPlacingTools(orva::chart::OrvaChart& chart) {
    namespace tooltype = orva::tools::tooltype;
    orva::document::COrvaDoc* doc = view_.GetDocument();
    std::uint8_t show = 1;
    orva::settings::GetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
    const std::uint8_t on = 1;
    orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &on, sizeof on);
    ClearDrawingTools();
    const ChartViewGeometry g = Paint();
    const Rect& area = g.zones.priceAreaRect;
    const int first = std::max(g.drawStart, 0);
    const int span = std::max(g.drawEnd - first, 40);
    auto at = [&](double across, double down) {
        return Point{g.BarX(first + static_cast<int>(span * across)), area.top + static_cast<int>(area.Height() * down)};
    };
    auto drag = [&](int kind, Point from, Point to) {
        doc->SetActiveToolKind(kind);
        input_.Drag(At(from), At(to));
        Paint();
    };
    drag(tooltype::kLine2, at(0.05, 0.2), at(0.15, 0.4));
    drag(tooltype::kRect, at(0.2, 0.2), at(0.3, 0.45));
    // The pitchfork: a click for the pivot, each reaction point and the median's end.
    doc->SetActiveToolKind(tooltype::kPitchfork);
    for (const Point p : {at(0.35, 0.5), at(0.45, 0.25), at(0.5, 0.7), at(0.62, 0.45)}) input_.Click(At(p));
    Paint();
    {
        // The regression channel: a plain click, without a drag, spans no
        // bars and makes no channel.
        const std::size_t before = chart.GetTools().size();
        doc->SetActiveToolKind(tooltype::kRegression);
        input_.Click(At(at(0.66, 0.92)));
        Paint();
        std::string made;
        for (std::size_t i = 0; i + before < chart.GetTools().size(); ++i)
            made += (made.empty() ? "" : ", ") + std::to_string(chart.GetTools()[i]->GetKind());
        Check(chart.GetTools().size() == before && doc->GetPendingTool() == nullptr,
              "a plain click with the regression channel makes no tool",
              std::to_string(chart.GetTools().size() - before) + " tools made (kinds " + made + ")" +
                  (doc->GetPendingTool() != nullptr ? ", one still being placed" : ""));
    }
    {
        // The text block asks for its text as it is placed: typed into its
        // box, which shows it, and taken with OK.
        std::string typed;
        WhenShown answer([](wxWindow& w) { return dynamic_cast<TextOptionsDialog*>(&w) != nullptr; },
                         [&typed](wxWindow& w) {
                             auto& d = static_cast<TextOptionsDialog&>(w);
                             ClickOn(*d.TextBox());
                             WaitUntil([&] { return wxWindow::FindFocus() == d.TextBox(); }, 3000);
                             TypeKeys("Note");
                             WaitUntil([&] { return d.TextBox()->GetValue() == "Note"; }, 3000);
                             typed = d.TextBox()->GetValue().utf8_string();
                             if (wxWindow* ok = d.FindWindow(wxID_OK)) ClickOn(*ok);
                         });
        drag(tooltype::kText, at(0.7, 0.2), at(0.9, 0.35));
        bool noted = false;
        for (const auto& t : chart.GetTools())
            if (t->GetKind() == tooltype::kText) noted = t->GetSetText("<GET>", 22).find("Note") != std::string::npos;
        Check(answer.Acted() && typed == "Note" && noted,
              "the text block placed asks for its text in its options dialog",
              answer.Acted() ? "the box showed \"" + typed + "\"" + (noted ? "" : ", the block does not hold it")
                             : "no dialog");
    }
    doc->SetActiveToolKind(0);
    // The account's order markers stand beside the drawing tools.
    std::multiset<int> kinds;
    for (const auto& t : chart.GetTools())
        if (!tooltype::IsOrderMarker(t->GetKind())) kinds.insert(t->GetKind());
    const std::multiset<int> placed = {tooltype::kLineAR, tooltype::kRect, tooltype::kPitchfork, tooltype::kText};
    Check(kinds == placed, "a line, a rectangle, a pitchfork and a text block placed with the mouse",
          std::to_string(chart.GetTools().size()) + " tools");

    // The rectangle, pressed inside and dragged three bars on.
    orva::tools::Tool* rect = nullptr;
    for (const auto& t : chart.GetTools())
        if (t->GetKind() == tooltype::kRect) rect = t.get();
    const int barBefore = rect != nullptr ? rect->GetHandleChartPoint(0).bar : 0;
    const Point inside = at(0.25, 0.33);
    input_.Drag(At(inside), At(Point{inside.x + 3 * g.Pitch(), inside.y}));
    Paint();
    const int barAfter = rect != nullptr ? rect->GetHandleChartPoint(0).bar : 0;
    Check(rect != nullptr && barAfter == barBefore + 3, "a rectangle dragged with the mouse moves with it",
          "corner 0 from bar " + std::to_string(barBefore) + " to " + std::to_string(barAfter));

    // Saved and opened again: the same four tools, to the byte.
    std::multiset<std::string> texts;
    for (const auto& t : chart.GetTools())
        if (!tooltype::IsOrderMarker(t->GetKind())) texts.insert(t->GetSetText("<GET>", 22));
    const std::filesystem::path path = doc->GetPathName().parent_path() / "placed-tools.qvn";
    const bool saved = doc->SaveBookFile(path);
    std::multiset<std::string> reread;
    {
        orva::document::COrvaDoc reopened;
        if (saved && reopened.OpenBookFile(path)) {
            if (const orva::chart::OrvaChart* again =
                    orva::document::ChartObjectOf(reopened.FindChartByName(doc->GetCurrentChart()->GetContractKey())))
                for (const auto& t : again->GetTools())
                    if (!tooltype::IsOrderMarker(t->GetKind())) reread.insert(t->GetSetText("<GET>", 22));
        }
    }
    Check(saved && reread == texts && reread.size() == 4, "saved and opened again, the four tools stand where they were",
          std::to_string(reread.size()) + " tools read back");
    ClearDrawingTools();
    Paint();

    // A line drawn with Ctrl held down from the press on: a shallow drag gives
    // a level line, at the first end's price, painted along its row.
    const Point levelFrom = at(0.1, 0.6), levelTo = at(0.4, 0.63);
    doc->SetActiveToolKind(tooltype::kLine2);
    input_.MoveTo(At(levelFrom));
    input_.Press();
    input_.Hold(WXK_CONTROL);
    input_.MoveTo(At(levelTo));
    input_.Release();
    input_.LetGo(WXK_CONTROL);
    doc->SetActiveToolKind(0);
    const ChartViewGeometry& level = Paint();
    orva::tools::Tool* levelLine = chart.GetTools().empty() ? nullptr : chart.GetTools().front().get();
    bool isLevel = levelLine != nullptr && levelLine->GetKind() == tooltype::kLineAR &&
                   levelLine->GetHandleChartPoint(0).price == levelLine->GetHandleChartPoint(1).price;
    std::string levelDetail = "not level";
    if (isLevel) {
        const int row = level.PriceY(levelLine->GetHandleChartPoint(0).price);
        const orva::platform::Color pen = levelLine->GetStyle().foreground.color & 0xFFFFFF;
        const orva::platform::Color background = chart.settings.COLOR_CHART_BKG & 0xFFFFFF;
        int shown = 0, sampled = 0;
        for (int x = levelFrom.x + 6; x < levelTo.x - 6; x += 5, ++sampled)
            shown += LineColourNear(image_, x, row, pen, background) ? 1 : 0;
        isLevel = sampled > 0 && shown * 10 >= sampled * 8;
        levelDetail = std::to_string(shown) + " of " + std::to_string(sampled) + " pixels of row " + std::to_string(row);
    }
    Check(isLevel, "a line drawn with Ctrl held stays level", levelDetail);
    ClearDrawingTools();
    Paint();

    // A head and shoulders pattern: five clicks; the right trough's click
    // places the neckline, which ends on the line through the two troughs,
    // and the pattern is painted where its drawing puts it.
    doc->SetActiveToolKind(tooltype::kHeadShoulders);
    const Point pattern[5] = {at(0.1, 0.5), at(0.2, 0.7), at(0.3, 0.3), at(0.4, 0.68), at(0.5, 0.5)};
    for (const Point p : pattern) input_.Click(At(p));
    doc->SetActiveToolKind(0);
    Paint();
    auto* hns = chart.GetTools().empty() ? nullptr : dynamic_cast<orva::tools::ToolHnS*>(chart.GetTools().front().get());
    bool onTroughs = hns != nullptr && hns->GetHandlesPlaced() == 5 && hns->Neckline().GetHandlesPlaced() == 2;
    std::string hnsDetail = hns == nullptr ? "no pattern" : std::to_string(hns->GetHandlesPlaced()) + " points";
    if (onTroughs) {
        const Point t1 = hns->ChartToScreen(hns->GetPoint(1)), t3 = hns->ChartToScreen(hns->GetPoint(3));
        for (int end = 0; end < 2; ++end) {
            const Point n = hns->Neckline().GetHandleScreenPoint(end);
            const double y = t1.y + static_cast<double>(t3.y - t1.y) * (n.x - t1.x) / std::max(1, t3.x - t1.x);
            // (Its snapping may move an end up to 8 pixels onto a price of the bar under it.)
            if (std::abs(n.y - y) > 9.0) {
                onTroughs = false;
                hnsDetail = "neckline end " + std::to_string(end) + " at (" + std::to_string(n.x) + ", " +
                            std::to_string(n.y) + "), off the trough line";
            }
        }
        const ToolFinding drawn = FindToolsInImage(image_, view_.Renderer().PriceDraw());
        onTroughs = onTroughs && drawn.Found(80);
        if (!drawn.Found(80)) hnsDetail = std::to_string(drawn.found) + " of " + std::to_string(drawn.checked) + " points painted";
    }
    Check(onTroughs, "a head and shoulders placed with five clicks has its neckline on the troughs", hnsDetail);
    ClearDrawingTools();
    Paint();

    // A rectangle being dragged out when Tab shows the next chart goes with
    // the chart it was drawn on: the release adds it to neither chart.
    {
        orva::document::BookChart* drawnOn = doc->GetCurrentChart();
        doc->SetActiveToolKind(tooltype::kRect);
        input_.MoveTo(At(at(0.2, 0.3)));
        input_.Press();
        input_.MoveTo(At(at(0.35, 0.5)));
        const bool drawing = doc->GetPendingTool() != nullptr;
        input_.Key(WXK_TAB);
        orva::document::BookChart* shown = doc->GetCurrentChart();
        Paint();
        input_.MoveTo(At(at(0.4, 0.5)));
        input_.Release();
        Paint();
        auto drawingTools = [](orva::document::BookChart* book) {
            std::size_t n = 0;
            if (const orva::chart::OrvaChart* c = orva::document::ChartObjectOf(book))
                for (const auto& t : c->GetTools()) n += tooltype::IsOrderMarker(t->GetKind()) ? 0 : 1;
            return n;
        };
        const std::size_t onShown = drawingTools(shown), onFirst = drawingTools(drawnOn);
        Check(drawing && shown != drawnOn && doc->GetPendingTool() == nullptr && onShown == 0 && onFirst == 0,
              "a tool being drawn when Tab shows the next chart is dropped",
              std::string(drawing ? "" : "nothing was being drawn; ") + (shown != drawnOn ? "" : "no other chart; ") +
                  std::to_string(onShown) + " tools on the chart shown, " + std::to_string(onFirst) +
                  " on the first");
        doc->SetActiveToolKind(0);
        if (drawnOn != nullptr) doc->OpenChartAndModify(drawnOn->GetContractKey());
        Paint();
    }
    orva::settings::SetProgVal(orva::settings::setting::SHOW_TOOLS, &show, sizeof show);
}

}  // namespace

DriveReport DriveChartView(ChartView& view) {
    Driver driver(view);
    driver.Run();
    for (const std::string& problem : driver.Input().Problems()) driver.report.failures.push_back("input: " + problem);
    return driver.report;
}

namespace {

/// The date axis of the chart as the screen shows it now: in each of its two
/// rows the labels, measured in the ruler font, keep apart (the day numbers
/// and month initials, centred on their bars, above; the month and year
/// labels, starting at their bars, below), and in the lower row, which no
/// tick reaches, every pixel of text lies on a label the axis drew, each of
/// which shows.
void CheckDateLabelsApart(ChartView& view, DriveReport& report) {
    const std::string step = "zoomed out, the date axis labels keep apart";
    const orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(view.GetDocument()->GetCurrentChart());
    const wxImage picture = view.CaptureImage();
    const ChartViewGeometry& g = view.GetGeometry();
    if (chart == nullptr || !picture.IsOk()) {
        report.Check(false, step, "no chart or no picture");
        return;
    }
    wxBitmap scratch(1, 1);
    wxMemoryDC measure(scratch);
    measure.SetFont(orva::platform::WxFontOf(chart->settings.RULER_FONT, measure.GetPPI().y));
    struct Extent {
        int left, right;
        std::string text;
    };
    std::vector<Extent> rows[2];
    for (const AxisLabel& l : g.dateLabels) {
        const int w = measure.GetTextExtent(wxString::FromUTF8(l.text)).x;
        const bool lower = l.text.find(' ') != std::string::npos || l.text.size() == 4;
        rows[lower ? 1 : 0].push_back(lower ? Extent{l.at, l.at + w, l.text}
                                            : Extent{l.at - w / 2, l.at + (w + 1) / 2, l.text});
    }
    std::string wrong;
    for (auto& row : rows) {
        std::sort(row.begin(), row.end(), [](const Extent& a, const Extent& b) { return a.left < b.left; });
        for (std::size_t i = 1; i < row.size() && wrong.empty(); ++i)
            if (row[i].left < row[i - 1].right + 1)
                wrong = "\"" + row[i - 1].text + "\" at " + std::to_string(row[i - 1].left) + "-" +
                        std::to_string(row[i - 1].right) + " and \"" + row[i].text + "\" at " +
                        std::to_string(row[i].left) + "-" + std::to_string(row[i].right) + " overlap";
    }
    // The lower row's text pixels, the axis buttons at its ends left out.
    const Rect axis = g.zones.dateAxisRect;
    const Rect lowerRow{g.buttons.barSpacingUp.right, axis.top + axis.Height() / 2 + 1, g.buttons.barSpacingDown.left,
                        axis.bottom};
    const orva::platform::Color text = chart->settings.COLOR_RULER_TEXT & 0xFFFFFF;
    const orva::platform::Color ground = chart->settings.COLOR_RULER_BKG & 0xFFFFFF;
    auto inked = [&](int x) {
        for (int y = std::max(lowerRow.top, 0); y < std::min(lowerRow.bottom, picture.GetHeight()); ++y) {
            const int r = picture.GetRed(x, y), gr = picture.GetGreen(x, y), b = picture.GetBlue(x, y);
            auto near = [&](orva::platform::Color c) {
                return std::abs(r - orva::platform::ColorRed(c)) + std::abs(gr - orva::platform::ColorGreen(c)) +
                       std::abs(b - orva::platform::ColorBlue(c));
            };
            if (near(text) < near(ground)) return true;
        }
        return false;
    };
    int shown = 0;
    for (const Extent& e : rows[1]) {
        bool any = false;
        for (int x = std::max(e.left, lowerRow.left); x < std::min(e.right, lowerRow.right) && !any; ++x) any = inked(x);
        if (any) ++shown;
    }
    int stray = -1;
    for (int x = std::max(lowerRow.left, 0); x < std::min(lowerRow.right, picture.GetWidth()) && stray < 0; ++x) {
        const bool onLabel = std::any_of(rows[1].begin(), rows[1].end(),
                                         [&](const Extent& e) { return x >= e.left - 1 && x <= e.right; });
        if (!onLabel && inked(x)) stray = x;
    }
    report.Check(wrong.empty() && rows[0].size() >= 3 && rows[1].size() >= 3 && stray < 0 &&
                     shown == static_cast<int>(rows[1].size()),
                 step,
                 std::to_string(rows[0].size()) + " labels above, " + std::to_string(rows[1].size()) + " below (" +
                     std::to_string(shown) + " in the picture)" + (wrong.empty() ? "" : "; " + wrong) +
                     (stray < 0 ? "" : "; text on no label at x " + std::to_string(stray)));
}

}  // namespace

DriveReport DriveZoomThenAnotherChart(panel::ControlPanel& panel, ChartView& view) {
    DriveReport report;
    const std::string step = "a chart chosen in the Charts list after another was zoomed out shows its own bars";
    orva::document::COrvaDoc* doc = view.GetDocument();
    wxListCtrl* list = panel.Charts() != nullptr ? panel.Charts()->List() : nullptr;
    wxNotebook* tabs = panel.Notebook();
    if (doc == nullptr || list == nullptr || tabs == nullptr) {
        report.Check(false, step, "no book, Charts list or tabs");
        return report;
    }
    const std::vector<orva::document::BookChart*> charts = doc->Charts();
    auto rowOf = [&](auto&& match) {
        for (std::size_t i = 0; i < charts.size(); ++i)
            if (match(*charts[i])) return static_cast<int>(i);
        return -1;
    };
    const int oil = rowOf([](const orva::document::BookChart& c) { return c.GetChartType() == chart::chart_type::kLongTermDaily; });
    const int corn = rowOf([](const orva::document::BookChart& c) {
        return c.GetContractKey().GetContractCode() == "2026H" && c.GetChartType() == chart::chart_type::kContractDaily;
    });
    const int start = orva::panel::CurrentChartRow(*doc);
    if (oil < 0 || corn < 0) {
        report.Check(false, step, "the book has no long-term daily chart or no March 2026 contract chart");
        return report;
    }
    // The Charts tab clicked when another is shown, then the rows.
    const int chartsTab = tabs->FindPage(panel.Charts());
    if (!list->IsShownOnScreen() && (chartsTab == wxNOT_FOUND || !ClickTab(*tabs, chartsTab))) {
        report.Check(false, step, "the Charts tab did not come up on a click");
        return report;
    }
    // The Commodity column shows each chart's commodity as it is named (an
    // "&" of the name once, the list takes no mnemonics).
    {
        std::string wrong;
        bool ampersand = false;
        for (std::size_t i = 0; i < charts.size(); ++i) {
            const orva::chart::OrvaChart* c = orva::document::ChartObjectOf(charts[i]);
            if (c == nullptr || c->GetSymbol() == nullptr) continue;
            const std::string shown = list->GetItemText(static_cast<long>(i), 1).utf8_string();
            ampersand = ampersand || shown.find('&') != std::string::npos;
            if (shown != c->GetSymbol()->GetName() && wrong.empty())
                wrong = "row " + std::to_string(i) + " shows \"" + shown + "\" for \"" + c->GetSymbol()->GetName() + "\"";
        }
        report.Check(wrong.empty() && ampersand, "the Charts list names each chart's commodity as it is named",
                     wrong.empty() ? "no commodity with an \"&\" in the book" : wrong);
    }
    auto choose = [&](int row) {
        return ClickListRow(*list, row) &&
               WaitUntil([&] { return doc->GetCurrentChart() == charts[static_cast<std::size_t>(row)]; });
    };
    if (!choose(oil)) {
        report.Check(false, step, "a click on the long-term chart's row did not choose it");
        return report;
    }
    // The date axis's left button, eight times: one pixel a bar.
    WindowInput input(view);
    for (int click = 0; click < 8; ++click) {
        view.CaptureImage();
        const Rect button = view.GetGeometry().buttons.barSpacingUp;
        input.Click(wxPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    }
    CheckDateLabelsApart(view, report);
    const int oilPitch = view.GetGeometry().Pitch();
    if (!choose(corn)) {
        report.Check(false, step, "a click on the March 2026 corn chart's row did not choose it");
        return report;
    }
    // What the screen shows of the chart window, painted again.
    const int paints = view.GetPaintCount();
    view.Refresh(false);
    WaitUntil([&] { return view.GetPaintCount() > paints; }, 3000);
    const wxImage onScreen = ScreenPicture(view);
    const ChartViewGeometry& g = view.GetGeometry();
    const orva::chart::OrvaChart* cornChart = orva::document::ChartObjectOf(charts[static_cast<std::size_t>(corn)]);
    const ChartImageCheck seen = CheckChartImage(onScreen, g, *cornChart);
    report.Check(oilPitch == 1 && onScreen.IsOk() && seen.Passed() && seen.barsFound > 20, step,
                 "the long-term chart at " + std::to_string(oilPitch) + " pixels a bar; corn drawn from bar " +
                     std::to_string(g.drawStart) + " to " + std::to_string(g.drawEnd) + " at " +
                     std::to_string(g.Pitch()) + " pixels a bar, on the screen " + seen.Summary());
    for (const std::string& problem : input.Problems()) report.failures.push_back("input: " + problem);
    // The chart the drive started on, chosen again.
    if (start >= 0 && start != corn && !choose(start))
        report.failures.push_back("a click on the first chart's row did not choose it again");
    return report;
}

}  // namespace orva::qa
