#pragma once
// What the chart window does with its input, its commands and the book's
// update hints, apart from the window itself: the mouse modes and the zone
// rules of a press, the drags, the hover, the key and wheel rules, the popup
// menus and the commands of their items, and the reaction to each update
// hint. It moves the visible range through the renderer's scale and the
// chart's view fields. The window (chartview/wx/ChartView) hands it toolkit
// events as plain values and carries out what the answers ask (repaint,
// capture, show a menu, start a timer).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chartview/ChartMenus.h"
#include "chartview/HelpAddress.h"
#include "chartview/ChartViewInput.h"
#include "chartview/ToolPlacement.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document
namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview {

class ChartViewRenderer;

/// What the window must do after an input step.
struct InputResult {
    bool repaint = false;
    bool capture = false;      ///< capture the mouse until the button goes up
    bool release = false;      ///< release the capture
    bool passOn = false;       ///< default processing of the event
    bool takeFocus = false;
    bool startAutoRepeat = false;  ///< start the scale buttons' 200 ms repeat
    bool stopAutoRepeat = false;
    std::optional<std::vector<MenuItem>> popup;  ///< a menu to show at the point
};

/// Which popup the window opened last; the dynamic command ids are read by it.
enum class PopupSource { None, Chart, Panel, PanelAxis, Tool };

class ChartViewController {
public:
    explicit ChartViewController(ChartViewRenderer& renderer);

    void SetDocument(orva::document::COrvaDoc* document) {
        document_ = document;
        placement_.SetDocument(document);
    }
    orva::document::COrvaDoc* GetDocument() const { return document_; }

    // ---- Moving the visible range ------------------------------------------
    /// Horizontal scroll: positive dx brings earlier bars into view (the
    /// content moves right). The drawn range is held so that at least one bar
    /// stays on screen. False without a chart with bars.
    bool ScrollByPixels(int dx);
    bool ScrollByPixelsBack(int dx) { return ScrollByPixels(-dx); }
    /// The window's client area is now `width` x `height` pixels. The right
    /// edge stays anchored: the drawn bars keep their distance from it, so a
    /// window that grows shows earlier bars and one that shrinks fewer (a bar
    /// stays on screen). A range still to be placed is placed at the next
    /// paint for the new size. False when the size did not change.
    bool OnResize(int width, int height);
    /// The visible price range moves down (lower prices come into view, the
    /// content moves up) or up by dy pixels' worth of price; -1 is one bar spacing.
    bool ShiftPriceRangeDown(int dy);
    bool ShiftPriceRangeUp(int dy);
    /// Zoom: the current chart's bars per inch one step up (`increase`:
    /// narrower bars, more of them) or down, through 2, 3, 4, 6, 8, 12, 16,
    /// 24, 32, 48, 96; the current bar (or the bar at the right edge) keeps
    /// its column. hint::kRedraw.
    bool StepBarSpacing(bool increase);
    /// The vertical scale one step up or down by a step code (1, 2, 4, 10, 20);
    /// autoscale goes off first; the middle of the visible prices stays. hint::kRedraw.
    bool StepScale(bool up, int code, const Modifiers& keys = {});
    /// The panel height from the splitter's y, held within the window.
    void DragDivider(int y);
    /// The bar and price under the point and the bar highlight.
    bool TrackHover(Point p, const Modifiers& keys);

    // ---- Input -------------------------------------------------------------
    InputResult LeftDown(Point p, const Modifiers& keys);
    InputResult LeftUp(Point p);
    InputResult MouseMove(Point p, const Modifiers& keys, bool leftDown);
    InputResult MouseLeave();
    InputResult RightDown(Point p, const Modifiers& keys);
    InputResult RightUp(Point p);
    InputResult KeyDown(Key key, const Modifiers& keys);
    InputResult KeyUp(Key key);
    /// The window lost the keyboard: a Ctrl let go elsewhere (in a dialog
    /// that Ctrl+P opened) never reaches it, so the Ctrl flag goes off now.
    void FocusLost();
    InputResult Wheel(int delta, const Modifiers& keys);
    /// One firing of the scale buttons' repeat timer.
    InputResult AutoRepeatTick();
    /// The cursor over the point.
    CursorShape CursorAt(Point p, const Modifiers& keys) const;
    /// Playback ran past the first or last bar: stopped, hint::kChartDisplay.
    void StopPlayback();

    // ---- Commands and hints ------------------------------------------------
    /// Runs a command of the window's menus; false for an id it does not
    /// handle (the dynamic ids only while their popup was the last one opened).
    bool RunCommand(int commandId);
    /// The window's reaction to an update hint; true when the window repaints.
    bool OnHint(int hint, void* argument);

    // ---- Switches reached from the menus and the frame ---------------------
    void ToggleStudy(int study);
    void ShowStudyInPanel(int study);
    /// Inverts the chart's switch of a setting id; returns the overlay id it selected (-1 none).
    int ToggleOverlay(int settingId);
    void SetPriceBarType(int type);
    void OpenOverlayPrefs(int overlayId);

    MouseMode Mode() const { return mode_; }
    PopupSource LastPopup() const { return popup_; }
    int MenuBar() const { return menuBar_; }
    bool CtrlHeld() const { return ctrlHeld_; }
    /// The drawing tools: how a tool of a type is made for placement (null
    /// for a type without a tool class) and where a finished one goes. By
    /// default the tool classes of the type, placed in the current chart's
    /// geometry, and the head of the chart's tool list.
    void SetToolHandlers(ToolMaker maker, std::function<void(std::unique_ptr<Tool>)> finished) {
        placement_ = ToolPlacement(std::move(maker), document_);
        toolFinished_ = std::move(finished);
    }
    const ToolPlacement& Placement() const { return placement_; }
    /// Opens web addresses (the Help command); the window installs the real one.
    void SetUrlOpener(std::function<void(const std::string&)> opener) { openUrl_ = std::move(opener); }
    /// What moving the replay position asks of the main window: the
    /// Autopilot pane shows the trades up to the new current bar.
    void SetAutopilotRefresh(std::function<void()> refresh) { refreshAutopilot_ = std::move(refresh); }

private:
    /// The hidden greeting's steps on a switch of overlay setting `s`.
    void StepHiddenGreeting(const orva::chart::OrvaChart& chart, int s);
    orva::chart::OrvaChart* Chart() const;
    void Hint(int hint, int value);
    void Hint(int hint);
    void Modified();
    /// The replay position moved: the Autopilot pane is refreshed.
    void ReplayMoved();
    /// The Ctrl flag goes off, and the tool flag it set with it.
    void ReleaseCtrl();
    void AutoscaleOff();
    /// Moves both edges of the visible price range by `pixels` worth of price
    /// (up for positive). The view's own follow-ups of a hint (`byUser`
    /// false) leave the book unmodified: a book only opened and looked at
    /// asks no save question.
    bool ShiftPrices(int pixels, bool byUser = true);
    bool Scroll(int dx, bool byUser);
    int BarsFit() const;
    int Pitch() const;
    int BarAt(Point p) const;
    /// An order tool let go at `p`: the account enters an order of that kind
    /// through its dialogs, on the marker's bar (`bar`; none or outside the
    /// bars: the current bar) at the price of the point.
    /// `price`: the order's price when the preview gave one, else the point's.
    void EnterOrderAt(OrderEntry kind, Point p, std::optional<float> price = std::nullopt,
                      std::optional<int> bar = std::nullopt);
    void VerticalAdjust(orva::chart::OrvaChart& chart, bool either);
    /// Brings the target bar to the last-bar position and fits the prices
    /// from the first drawn bar to it (the chart's autoscale goes on).
    bool ShowBar(int target);
    /// Brings the current bar to the last-bar position and fits the drawn
    /// bars with the room of their buy/sell markers.
    void FitDrawnExtremes(orva::chart::OrvaChart& chart);
    InputResult ApplyKey(const KeyRule& rule, Key key, const Modifiers& keys);
    /// Carries out what a placement step reports; true when the window repaints.
    bool Apply(PlacementEffects& fx);
    /// A press on the chart's tools: the first tool of the list under the
    /// point is selected (its handle, else its body); every other is
    /// deselected. True when a tool was hit.
    bool SelectToolAt(orva::chart::OrvaChart& chart, Point p, bool inPrice);
    /// The selected tool is let go of once the chart no longer holds it.
    void DropVanishedSelection();
    /// A right press selects the first tool of the list whose body is under
    /// the point (drawing tools only while they are shown); null for none.
    Tool* SelectToolByRightPress(orva::chart::OrvaChart& chart, Point p, bool inPrice);
    /// The redraw after a command on the selected tool.
    void RedrawAfterToolCommand();
    /// Deletes the selected drawing tool; an order marker's order is handed
    /// to the main frame (hint::kDeleteOrder). False without a selected tool.
    bool DeleteSelectedTool();
    /// A pitchfork from the selected one's Schiff pivot: handle 0 at the
    /// midpoint mark of schiffHandle_, the reaction points kept (2) or swapped.
    void AddSchiffMedian(orva::chart::OrvaChart& chart);

    ChartViewRenderer& renderer_;
    orva::document::COrvaDoc* document_ = nullptr;
    int clientWidth_ = 0;   ///< the client size of the last resize
    int clientHeight_ = 0;
    MouseMode mode_ = MouseMode::None;
    int buttonFlags_ = 0;
    Point pressPoint_;
    Point dragPoint_;
    Point rightPoint_;
    Point lastMousePoint_;
    bool ctrlHeld_ = false;
    bool keyStepHold_ = false;
    bool highlightShown_ = true;
    bool repaintOnMove_ = false;
    bool trackingMouse_ = false;
    int menuBar_ = 0;
    PopupSource popup_ = PopupSource::None;
    bool autoRepeatUp_ = false;
    bool autoRepeatDown_ = false;
    int autoRepeatCount_ = 0;
    std::function<void(const std::string&)> openUrl_;
    std::function<void()> refreshAutopilot_;
    ToolPlacement placement_;
    std::function<void(std::unique_ptr<Tool>)> toolFinished_;
    /// The midpoint mark of the selected pitchfork that the last right press
    /// fell on (2 or more), which "Add Schiff Median" starts from; -1 none.
    int schiffHandle_ = -1;
};

/// The quantity of a risk/reward or dollar calculator tool after a keypad
/// + (`step` 1: no upper bound) or - (`step` -1: never below 1).
int StepToolQuantity(int quantity, int step);

/// The bars-per-inch step of the zoom: the next value up or down the ladder;
/// values off the ladder go to 96 (up) or 2 (down).
int NextBarSpacing(int gridValue, bool increase);

/// The help page of a tool type (-1: no tool selected; a futures order
/// marker's topic depends on who placed its order).
std::string HelpTopicFor(int toolType, bool autopilotOrder);

}  // namespace orva::chartview
