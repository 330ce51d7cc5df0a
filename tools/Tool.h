#pragma once
// The base of every drawing tool and order marker placed on a chart. A chart
// owns its tools (std::unique_ptr, destroyed through the virtual destructor);
// the tool knows the chart it belongs to through the chart's tool interface.
//
// A tool is anchored in chart coordinates (ChartPoint: bar, price, position
// inside the bar with 50 its centre; a tool outside the price chart holds a
// percentage of the panel height, 0 at the top, in place of a price). The
// chart view hands every tool its draw context (the rectangles, the bar
// spacing, the visible prices and bars and the x pixel of the first visible
// bar's centre) before it paints; the tool maps its points with it and draws
// itself on a drawing surface. Its look is the ToolStyle block, kept per tool
// type as a program setting (Tool::GetCommandId).
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/DrawSurface.h"
#include "settings/SettingTypes.h"
#include "settings/TaggedText.h"

namespace orva::tools {

class ToolChart;
class ToolArchive;

using orva::platform::DrawSurface;
using orva::platform::Point;
using orva::platform::Rect;
using orva::settings::ChartPoint;
using orva::settings::ToolStyle;

/// Bits of the option word `flags` shared by several tool classes or the chart view.
namespace toolflag {
constexpr std::uint32_t kShowText = 0x1;
constexpr std::uint32_t kShowPrediction = 0x40;
constexpr std::uint32_t kShowExtensions = 0x80;
constexpr std::uint32_t kShowProjections = 0x100;
constexpr std::uint32_t kShowDayLines = 0x200;
constexpr std::uint32_t kShow23And78 = 0x400;
/// Multi-line tools: always draw the connecting lines. Outline tools: the
/// scaled line width is at least one pixel (rewritten at every drawing).
constexpr std::uint32_t kLineWidth = 0x20000;
constexpr std::uint32_t kParentheses = 0x100000;
constexpr std::uint32_t kCtrlHeld = 0x80000;
constexpr std::uint32_t kFill = 0x1000000;
constexpr std::uint32_t kSnap = 0x2000000;
constexpr std::uint32_t kLocked = 0x10000000;
}  // namespace toolflag

/// Tool type numbers that other code names.
namespace tooltype {
constexpr int kNone = 0;  ///< no tool chosen: a press on the chart selects
constexpr int kLine2 = 1;
constexpr int kLineMulti = 2;
constexpr int kRect = 3;
constexpr int kHeadShoulders = 5;
constexpr int kCircle = 4;
constexpr int kElliot = 6;
constexpr int kFifty = 7;
constexpr int kFibonacci = 8;
constexpr int kHChannel = 9;
constexpr int kTChannel = 10;
constexpr int kOneTwoThree = 11;
constexpr int kDart = 12;
constexpr int kGannFan = 13;
constexpr int kTrendFan = 14;
constexpr int kWedge = 15;
constexpr int kBearBull = 16;
constexpr int kRiskReward = 17;
constexpr int kDollarCalc = 18;
constexpr int kText = 19;
constexpr int kStamp = 20;
constexpr int kArrow = 21;
constexpr int kDayOffset = 22;
constexpr int kFibTimeZone = 23;
constexpr int kPitchfork = 24;
constexpr int kFibArcs = 25;
constexpr int kNPercent = 26;
constexpr int kCrosshair = 27;
constexpr int kOrderFutures = 28;
constexpr int kArc = 29;
constexpr int kBezier = 30;
constexpr int kPan = 31;  ///< the chart drags with the mouse; places no tool
constexpr int kOrderOption = 32;
constexpr int kPlacePut = 33;
constexpr int kPlaceCall = 34;
constexpr int kLineAR = 35;
constexpr int kOrderPhysical = 36;
constexpr int kUnused37 = 37;  ///< a number in the tool range that no tool takes
constexpr int kRegression = 38;
constexpr int kLast = kRegression;  ///< the highest tool type

/// The kinds that mark an account's order (futures, options, option placing
/// and physical orders) rather than a drawing.
constexpr bool IsOrderMarker(int kind) {
    return kind == kOrderFutures || kind == kOrderOption || kind == kPlacePut || kind == kPlaceCall ||
           kind == kOrderPhysical;
}
}  // namespace tooltype

/// What the chart view hands every tool before it paints.
struct ToolDrawContext {
    Rect plotRect;            ///< the indicator panel area; percentages are of its height
    int barSpacing = 0;       ///< pixels from one bar to the next
    Rect priceRect;           ///< the price chart area; prices map onto its height
    float topPrice = 0.0f;    ///< price at priceRect's top edge
    float bottomPrice = 0.0f; ///< price at priceRect's bottom edge
    int firstBar = 0;         ///< first and last visible bar
    int lastBar = 0;
    /// The x pixel of the centre of the first visible bar (the price drawing's
    /// scroll remainder); null: the tool's own value 0.
    const int* originX = nullptr;
    /// False while the window is laid out at sizes the user never sees: at
    /// the start, before the main window stands at its place, its chart
    /// window is painted at a few passing sizes.
    bool atUsersSize = true;

    /// True when the context maps the screen onto the chart as the user
    /// sees it: the window at the user's size, a price area of some width
    /// and height, prices falling from its top to its bottom and bars apart.
    bool MapsTheChart() const {
        return atUsersSize && priceRect.Width() > 0 && priceRect.Height() > 0 && barSpacing > 0 &&
               std::isfinite(topPrice) &&
               std::isfinite(bottomPrice) && topPrice > bottomPrice;
    }
};

class Tool {
public:
    /// A tool of the given type (1 line, 2 multi-line ... 38 regression
    /// channel, 28/32/36 order markers) for a chart (may be null until placed).
    /// It starts in the price chart, with an empty draw context and the
    /// handle sense of setting 47; a chart gives it its tick size. Class tools
    /// then load the factory and the user look of their type.
    explicit Tool(ToolChart* owner = nullptr, int kind = 0);
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;
    virtual ~Tool() = default;

    int GetKind() const { return kind_; }
    ToolChart* GetOwner() const { return owner_; }
    /// A tool that owns tools of its own hands them the chart too.
    virtual void SetOwner(ToolChart* owner) { owner_ = owner; }

    /// The command id by which the look of a tool type is kept (-1 for a type without one).
    static int CommandIdOfType(int type);
    int GetCommandId() const { return CommandIdOfType(kind_); }

    /// Screen coordinates are held within +-16 million pixels (far beyond any
    /// device), so that the drawing arithmetic of far-off points cannot overflow.
    static constexpr int kScreenLimit = 1 << 24;
    /// A computed pixel coordinate (truncated toward zero) held within that range.
    static int ScreenCoord(double v);

    // ---- Draw context --------------------------------------------------------
    /// Stores the context, reads the handle sense again and recomputes what
    /// the tool derives from it (Recalc) once the context maps the screen
    /// onto the chart: what a tool derives from pixels (the action/reaction
    /// pairs of a line read from a book, a stamp's size) is fixed in chart
    /// coordinates from the first context that does.
    void SetDrawContext(const ToolDrawContext& context);
    const ToolDrawContext& GetDrawContext() const { return context_; }

    // ---- Drawing --------------------------------------------------------------
    /// The front layer (called when HasForeground()).
    virtual void Draw(DrawSurface& dc) = 0;
    /// The back layer (called when HasBackground()).
    virtual void DrawBackground(DrawSurface& dc);
    virtual bool HasForeground() const { return hasForeground_ != 0; }
    virtual bool HasBackground() const { return hasBackground_ != 0; }
    /// The label of a physical-commodity order marker, which the chart
    /// drawing asks of every tool of that type in both panes; other tools have none.
    virtual void DrawLabel(DrawSurface& /*dc*/) {}

    // ---- Placing, dragging and hit tests ------------------------------------------
    /// Stores a point; with `placed` the count of placed handles grows first;
    /// index -1 stores at the index of the placed count.
    virtual void SetPoint(int bar, float price, int position, int index, bool placed) = 0;
    /// Moves handle `handle` (-1: the next one not yet placed) to the screen
    /// point; `add` commits it (the count of placed handles grows first).
    virtual void DragHandle(int x, int y, int handle, bool add) = 0;
    /// Index of the handle under the point, -1 when none.
    virtual int HitTestHandle(int x, int y) = 0;
    /// Whether the point lies on the tool.
    virtual bool HitTestBody(int x, int y) = 0;
    /// Moves the whole tool by the chart offset between the point and the
    /// anchor of the move, then makes the point the anchor.
    virtual void MoveBy(int x, int y) = 0;
    /// Stores the chart point of (x, y) as the anchor of a move.
    virtual void CacheAnchor(int x, int y);
    /// Order markers: whether the marker follows the mouse (while it is
    /// placed or dragged), and whether it shows an order the Autopilot made.
    /// Other tools keep no such state.
    virtual void SetDragging(bool /*dragging*/) {}
    virtual bool IsAutopilotOrder() const { return false; }
    virtual Point GetHandleScreenPoint(int index) = 0;
    virtual ChartPoint GetHandleChartPoint(int index) = 0;
    /// Recomputes what the class derives from its points and the draw context.
    virtual void Recalc();
    /// The tool's own dialog (the text tool's text options); none here.
    virtual void EditProperties();
    /// The colour dialog the window layer installs: asks for a colour
    /// starting from the given one; nullopt when cancelled. Without one no
    /// colour is chosen.
    using ColourAsker = std::function<std::optional<std::uint32_t>(std::uint32_t start)>;
    static void SetColourAsker(ColourAsker asker);
    /// The colour dialog on the background pen's colour (the foreground
    /// pen's): on OK the colour is stored in the pen and returned; on cancel
    /// nothing changes and 0xFFFFFF is returned.
    virtual std::uint32_t ChooseBackgroundColor();
    virtual std::uint32_t ChooseForegroundColor();
    /// The installed colour dialog, starting from a colour; nullopt when
    /// cancelled or when none is installed.
    static std::optional<std::uint32_t> AskColour(std::uint32_t start);

    // ---- Coordinates ------------------------------------------------------------
    /// The chart point under a screen point: the bar and the position inside
    /// it (50 with the snap option), the price on the tick grid (or the
    /// percentage of the plot height, 0 to 100, outside the price chart).
    virtual ChartPoint ScreenToChart(int x, int y);
    /// The screen point of a chart point.
    virtual Point ChartToScreen(int bar, float price, int position) const;
    Point ChartToScreen(const ChartPoint& p) const { return ChartToScreen(p.bar, p.price, p.position); }
    /// Whether the point lies in the rectangle grown by the handle sense on every side.
    bool PtInHandle(const Rect& handle, Point p) const;
    /// Whether the pixel p lies inside the polygon under the winding rule.
    static bool InPolygon(std::span<const Point> polygon, Point p);
    /// Whether (px, py) lies within `tolerance` pixels of the segment (x1, y1)-(x2, y2).
    static bool HitTestSegment(int x1, int y1, int x2, int y2, int px, int py, int tolerance);
    /// With the snap option, a point within 8 pixels of the bar's high, low,
    /// close or open (in that order) moves onto it; otherwise it stays.
    Point SnapToBarPrice(int x, int y);

    // ---- Persistence --------------------------------------------------------------
    /// "<GET>" gives the tool's element; any other text is the element's
    /// content, read into the tool: "<SUCCESS>", or "<ERROR>" when the class
    /// cannot use it. `version` is the book's format version.
    virtual std::string GetSetText(const std::string& text, int version);
    /// Stores or loads the binary record.
    virtual void Serialize(ToolArchive& archive);
    /// The look of the tool's type: factory values, the user's (the factory
    /// value for what was never saved), and saving as the user's.
    virtual void LoadFactoryDefaults();
    virtual void LoadUserDefaults();
    virtual void SaveUserDefaults();
    /// The same on a look block of its own, by command id: the factory values
    /// (or the user's over them, `user`) loaded into `style`, or `style`
    /// stored as the user's. The order markers' ids keep one setting per field.
    static void LoadLookOfCommand(int commandId, bool user, ToolStyle& style);
    static void SaveLookOfCommand(int commandId, const ToolStyle& style);

    // ---- State ----------------------------------------------------------------------
    /// Sets the selected state and returns the previous one (an order marker
    /// also keeps it in its order).
    virtual bool SetSelected(bool selected) {
        const bool previous = selected_;
        selected_ = selected;
        return previous;
    }
    bool IsSelected() const { return selected_; }

    /// Marked tools are removed by the chart at the start of its next drawing.
    bool IsMarkedForDeletion() const { return markedForDeletion_ != 0; }
    void MarkForDeletion(bool marked = true) { markedForDeletion_ = marked ? 1 : 0; }

    bool IsInPriceChart() const { return inPriceChart_ != 0; }
    void SetInPriceChart(bool inPriceChart) { inPriceChart_ = inPriceChart ? 1 : 0; }
    int GetHandlesPlaced() const { return handlesPlaced_; }
    int GetPointCount() const { return pointCount_; }
    int GetHandleSense() const { return handleSense_; }
    float GetTickSize() const { return tickSize_; }

    // ---- Look ---------------------------------------------------------------------------
    const ToolStyle& GetStyle() const { return style_; }
    void SetStyle(const ToolStyle& style) { style_ = style; }
    std::uint32_t GetFlags() const { return style_.flags; }
    bool HasFlag(std::uint32_t bit) const { return (style_.flags & bit) != 0; }
    void SetFlag(std::uint32_t bit, bool on) { style_.flags = on ? (style_.flags | bit) : (style_.flags & ~bit); }
    int GetOptional() const { return style_.optional[0]; }
    /// Sets or clears the show-text option; returns the previous state (an
    /// order marker sets it in the look it paints with).
    virtual bool SetShowText(bool show);
    /// The label's text colour and font. An order marker that shows an order
    /// answers with (and changes) the look its order paints with.
    virtual std::uint32_t GetFontColor() const { return style_.fontColor; }
    virtual void SetFontColor(std::uint32_t color) { style_.fontColor = color; }
    virtual orva::platform::LogFont GetLogFont() const { return style_.font; }
    virtual void SetLogFont(const orva::platform::LogFont& font) { style_.font = font; }

    bool ShowPrediction() const { return HasFlag(toolflag::kShowPrediction); }
    void SetShowPrediction(bool on) { SetFlag(toolflag::kShowPrediction, on); }
    bool ShowExtensions() const { return HasFlag(toolflag::kShowExtensions); }
    void SetShowExtensions(bool on) { SetFlag(toolflag::kShowExtensions, on); }
    void ToggleShowExtensions() { SetShowExtensions(!ShowExtensions()); }
    bool ShowProjections() const { return HasFlag(toolflag::kShowProjections); }
    void SetShowProjections(bool on) { SetFlag(toolflag::kShowProjections, on); }
    bool ShowDayLines() const { return HasFlag(toolflag::kShowDayLines); }
    void SetShowDayLines(bool on) { SetFlag(toolflag::kShowDayLines, on); }
    bool Show23And78() const { return HasFlag(toolflag::kShow23And78); }
    void SetShow23And78(bool on) { SetFlag(toolflag::kShow23And78, on); }

protected:
    /// The x pixel of the first visible bar's centre.
    int OriginX() const { return context_.originX ? *context_.originX : ownOriginX_; }
    /// The type a constructor gives its tool.
    void SetKind(int kind) { kind_ = kind; }
    /// The wide font record of the binary form (92 bytes).
    static void TransferFont(ToolArchive& archive, orva::platform::LogFont& font);
    /// A point count held within a class's room (for counts read from a book).
    static int ClampCount(int count, int capacity);
    /// Moves a chart point by the offset between two others (the pointer now
    /// and the anchor of the move); bars and positions stay within int.
    static void Offset(ChartPoint& point, const ChartPoint& to, const ChartPoint& from);

    /// The text form of a class that adds no tags of its own: writing wraps
    /// its base's element in `tag`; reading hands the content of the base's
    /// element `baseTag` to the base's reader ("<ERROR>" when it is missing).
    template <class Base>
    std::string NestedText(const char* tag, const char* baseTag, const std::string& text, int version) {
        Base& base = static_cast<Base&>(*this);
        if (text == "<GET>") {
            const std::string inner = base.Base::GetSetText(text, version);
            return WrapElement(tag, inner == orva::settings::kTagError ? std::string() : inner);
        }
        int cursor = 0;
        const std::string inner = orva::settings::ExtractTagValue(text, baseTag, cursor);
        if (inner == orva::settings::kTagError) return orva::settings::kTagError;
        return base.Base::GetSetText(inner, version);
    }
    static std::string WrapElement(const std::string& tag, const std::string& inner);

    /// Price text of the chart's price format, or with two decimals without a chart.
    std::string PriceText(double price) const;
    /// The dollars of the price gap between two prices for `quantity`
    /// contracts: the gap in whole ticks of the chart (the tool's points
    /// stand on them; float noise is dropped), times the tick, the quantity
    /// and the chart's point value, rounded to the cent. 0 without a chart.
    double GapDollars(float from, float to, int quantity) const;
    /// A geometric pen of the given style word and width (at least 1) in a colour.
    static orva::platform::Pen GeometricPen(std::uint32_t style, int width, std::uint32_t color);
    /// The foreground pen width times the drawing scale; below 1 it counts as 1.
    int ScaledPenWidth() const;
    /// A stored foreground width below 1 becomes 1 (the drawing of several classes does this).
    void RaisePenWidth();

    int ownOriginX_ = 0;
    ToolStyle style_;
    ToolDrawContext context_;
    std::int32_t inPriceChart_ = 1;
    std::int32_t handleSense_ = 1;
    std::int32_t hasForeground_ = 1;
    std::int32_t hasBackground_ = 0;
    std::int32_t pointCount_ = 0;
    std::int32_t handlesPlaced_ = 0;
    std::uint8_t markerState_ = 0;
    ChartPoint anchor_{0, 0.0f, 50};
    float tickSize_ = 0.0f;

private:
    /// The root's "<TOOL>" element and its reader.
    std::string WriteRootElement() const;
    void ReadRootElement(const std::string& text, int version);

    ToolChart* owner_;
    int kind_;
    bool selected_ = true;  ///< a new tool starts selected; reading one clears it
    std::uint8_t markedForDeletion_ = 0;
};

/// Hands every tool of a chart's list the same draw context.
void SetDrawContextAll(const std::vector<std::unique_ptr<Tool>>& tools, const ToolDrawContext& context);

/// Text element helpers of the tool classes.
namespace tooltext {
inline constexpr const char* kGet = "<GET>";
inline constexpr const char* kSuccess = "<SUCCESS>";
/// "<TAG>\r\n", the inner text, "</TAG>\r\n".
std::string Wrap(const std::string& tag, const std::string& inner);
/// "<TAG>value</TAG>\r\n".
std::string Line(const std::string& tag, const std::string& value);
/// "%X" of a 32-bit word.
std::string Hex(std::uint32_t value);
/// A number read from a book as a float, held within the float range.
float ToFloat(double value);
/// Reads "%X": false (and `out` unchanged) when the text does not start with a hexadecimal digit.
bool ReadHex(std::string_view text, std::uint32_t& out);
/// "<POINT_0>bar,price,position</POINT_0>\r\n" and so on, one line per point.
std::string PointLines(std::span<const ChartPoint> points);
/// Reads the elements "<POINT_0>" onward from the cursor into the points;
/// a missing element keeps its point. False when an element holds no chart
/// point (a bar, a finite price and a position that fit their fields): the
/// tool is damaged and is not to be shown as it was saved.
[[nodiscard]] bool ReadPointLines(const std::string& text, int& cursor, std::span<ChartPoint> points);
/// Reads a decimal flag value ("SHOW_TEXT" and the like) into one bit when present.
void ReadFlagBit(const std::string& text, const std::string& tag, int& cursor, std::uint32_t& flags,
                 std::uint32_t bit);
}  // namespace tooltext

}  // namespace orva::tools
