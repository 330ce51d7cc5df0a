/*
 * Draws a toolbar button's picture with lines, shapes and short text: DrawButtonIcon looks the
 * command up in kIcons, wraps the surface in a Canvas that carries the colour and the scale, and
 * lets DrawGlyph issue the strokes. Glyph coordinates run from 0 to 100 and Canvas turns them into
 * pixels of the box, so one description serves the different icon sizes. The pen, brush, font and
 * text settings changed on the way are bracketed by Save and Restore on the surface. A command
 * without a table row, or a box without area, draws nothing.
 */
#include "app/ToolbarIcons.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace orva::app {

namespace {

using orva::platform::Brush;
using orva::platform::Color;
using orva::platform::DrawSurface;
using orva::platform::Pen;
using orva::platform::Point;
using orva::platform::Rect;

// Colours (Windows order: red in the low byte).
constexpr Color kInk = 0x303030;
// Reads as blue C0, green 60, red 20 from the high byte down, the reverse of the usual web
// notation.
constexpr Color kBlue = 0xC06020;
constexpr Color kGreen = 0x309030;
constexpr Color kRed = 0x2020C0;
constexpr Color kGold = 0x10A0E0;
constexpr Color kPurple = 0x903070;

// Names the drawing, apart from the command: several commands may share one glyph, as the five
// Order rows do, and then differ by label and colour. A new value also needs a case in DrawGlyph,
// whose switch has no default and would silently draw nothing.
enum class Glyph {
    Label,        ///< the text only, on a rounded plate
    Page, Folder, Disk, Camera, Checklist, Download, Pointer, Hand,
    Cross, Line, MultiLine, Pattern123, HeadShoulders, Channel, Half, TrendChannel, Regression, Wedge, Fan,
    Wave, Dart, GannFan, Pitchfork, FibRuler, FibArcs, FibZones, DayOffset, Arc,
    Arrow, Flag, Text, Rect, Circle, Dollar, RiskReward,
    Order, Taller, Shorter, Narrower, Wider, Center,
    PlayToEnd, ToStart, Back20, Back1, Rewind, PlayBack, Stop, Play, FastForward, Step1, Step20, ToEnd,
    Daily, LongDaily, LongWeekly, LongMonthly,
};

// One row of the picture table. The label is an empty string for glyphs drawn without text, and
// setting it has no effect unless the glyph's case in DrawGlyph passes it to Canvas::Label.
struct Icon {
    int command;
    Glyph glyph;
    Color color;
    const char* label;  ///< drawn on Label glyphs and beside some others
};

// The command numbers must match those of the button tables in Toolbars.cpp: a button added there
// without a row here comes out blank. Row order does not matter to the drawing, but if a command
// stood here twice the first row would win. Buttons of one bar have to end up with pictures that
// can be told apart, so give a new row a glyph, label or colour its neighbours do not share.
constexpr Icon kIcons[] = {
    {57600, Glyph::Page, kInk, ""},          {57601, Glyph::Folder, kGold, ""},
    {57603, Glyph::Disk, kBlue, ""},         {32848, Glyph::Camera, kInk, ""},
    {32936, Glyph::Checklist, kGreen, ""},   {32836, Glyph::Download, kBlue, ""},
    {32801, Glyph::Pointer, kInk, ""},       {32852, Glyph::Hand, kInk, ""},
    {32829, Glyph::Cross, kRed, ""},         {32873, Glyph::Line, kBlue, ""},
    {32874, Glyph::MultiLine, kBlue, ""},    {32792, Glyph::Pattern123, kGreen, "123"},
    {32860, Glyph::HeadShoulders, kPurple, ""}, {32863, Glyph::Channel, kBlue, ""},
    {32881, Glyph::Half, kGreen, "50"},      {32934, Glyph::TrendChannel, kRed, ""},
    {33972, Glyph::Regression, kPurple, ""}, {32989, Glyph::Wedge, kGreen, ""},
    {32933, Glyph::Fan, kRed, ""},           {32838, Glyph::Wave, kBlue, ""},
    {32830, Glyph::Dart, kRed, ""},          {32851, Glyph::GannFan, kGold, ""},
    {32892, Glyph::Pitchfork, kPurple, ""},  {32841, Glyph::FibRuler, kGold, ""},
    {32840, Glyph::FibArcs, kGold, ""},      {32842, Glyph::FibZones, kGold, ""},
    {32831, Glyph::DayOffset, kBlue, ""},    {32800, Glyph::Arc, kGreen, ""},
    {32802, Glyph::Arrow, kRed, ""},         {32925, Glyph::Flag, kRed, ""},
    {32932, Glyph::Text, kInk, "A"},         {32908, Glyph::Rect, kBlue, ""},
    {32822, Glyph::Circle, kGreen, ""},      {32835, Glyph::Dollar, kGreen, "$"},
    {32909, Glyph::RiskReward, kRed, ""},    {32796, Glyph::Order, kBlue, "FUT"},
    {32794, Glyph::Order, kGreen, "CALL"},   {32795, Glyph::Order, kRed, "PUT"},
    {33958, Glyph::Order, kGold, "CASH"},    {33962, Glyph::Order, kPurple, "PHYS"},
    {32818, Glyph::Taller, kBlue, ""},       {32817, Glyph::Shorter, kBlue, ""},
    {32819, Glyph::Narrower, kBlue, ""},     {32820, Glyph::Wider, kBlue, ""},
    {32772, Glyph::Center, kRed, ""},        {32935, Glyph::PlayToEnd, kGreen, ""},
    {32785, Glyph::ToStart, kBlue, ""},      {32790, Glyph::Back20, kBlue, ""},
    {32789, Glyph::Back1, kBlue, ""},        {32787, Glyph::Rewind, kBlue, ""},
    {32788, Glyph::PlayBack, kGreen, ""},    {32791, Glyph::Stop, kRed, ""},
    {32784, Glyph::Play, kGreen, ""},        {32781, Glyph::FastForward, kBlue, ""},
    {32782, Glyph::Step1, kBlue, ""},        {32783, Glyph::Step20, kBlue, ""},
    {32786, Glyph::ToEnd, kBlue, ""},        {32777, Glyph::Daily, kInk, "D"},
    {32990, Glyph::LongDaily, kBlue, "LD"},  {32778, Glyph::LongWeekly, kBlue, "LW"},
    {32776, Glyph::LongMonthly, kBlue, "LM"},
    // The overlay buttons.
    {33912, Glyph::Label, kPurple, "CRS"},   {33913, Glyph::Label, kPurple, "HTD"},
    {33914, Glyph::Label, kPurple, "CNDL"},  {33917, Glyph::Label, kPurple, "RBN"},
    {33918, Glyph::Label, kPurple, "AL"},    {33953, Glyph::Label, kPurple, "ATRO"},
    {33919, Glyph::Label, kPurple, "BB"},    {33920, Glyph::Label, kPurple, "DON"},
    {33921, Glyph::Label, kPurple, "HIST"},  {33922, Glyph::Label, kPurple, "IKH"},
    {33923, Glyph::Label, kPurple, "KLT"},   {33927, Glyph::Label, kPurple, "MA"},
    {33929, Glyph::Label, kPurple, "MAC"},   {33928, Glyph::Label, kPurple, "PSAR"},
    {33924, Glyph::Label, kPurple, "PVTD"},  {33925, Glyph::Label, kPurple, "PVTW"},
    {33926, Glyph::Label, kPurple, "PVTM"},  {33930, Glyph::Label, kPurple, "VBP"},
    {33931, Glyph::Label, kPurple, "ZZ"},
    // The indicator buttons.
    {32774, Glyph::Label, kInk, "ONE"},      {32773, Glyph::Label, kInk, "ALL"},
    {32954, Glyph::Label, kBlue, "AD"},      {32955, Glyph::Label, kBlue, "ATR"},
    {32956, Glyph::Label, kBlue, "BW"},      {32957, Glyph::Label, kBlue, "CCI"},
    {32958, Glyph::Label, kBlue, "CMF"},     {32960, Glyph::Label, kBlue, "DMI"},
    {32962, Glyph::Label, kBlue, "FSTO"},    {32963, Glyph::Label, kBlue, "GTR"},
    {32964, Glyph::Label, kBlue, "HVOL"},    {32965, Glyph::Label, kBlue, "KST"},
    {32966, Glyph::Label, kBlue, "MACD"},    {32967, Glyph::Label, kBlue, "MFI"},
    {32968, Glyph::Label, kBlue, "MOM"},     {32970, Glyph::Label, kBlue, "OBV"},
    {32975, Glyph::Label, kBlue, "PPO"},     {32976, Glyph::Label, kBlue, "%R"},
    {32977, Glyph::Label, kBlue, "%B"},      {32978, Glyph::Label, kBlue, "PVO"},
    {32979, Glyph::Label, kBlue, "ROC"},     {32980, Glyph::Label, kBlue, "RSI"},
    {32982, Glyph::Label, kBlue, "SRSI"},    {32983, Glyph::Label, kBlue, "SSTO"},
    {32985, Glyph::Label, kBlue, "TRIX"},    {32986, Glyph::Label, kBlue, "ULT"},
    {32811, Glyph::Label, kBlue, "VOI"},     {33911, Glyph::Label, kBlue, "QZ9"},
    {32981, Glyph::Label, kGreen, "SEAS"},   {32969, Glyph::Label, kGreen, "PROB"},
    {32959, Glyph::Label, kGreen, "COT"},    {32973, Glyph::Label, kGreen, "OSV"},
    {32984, Glyph::Label, kGreen, "STRK"},   {32974, Glyph::Label, kGreen, "K"},
};

// Linear search, short enough for a table of this size. The pointer refers to the constant table,
// so it stays valid for the whole run; null means the command has no picture.
const Icon* FindIcon(int command) {
    for (const Icon& i : kIcons)
        if (i.command == command) return &i;
    return nullptr;
}

// Draws in a unit square of 100 x 100 mapped onto the box.
class Canvas {
public:
    // Leaves the surface with the icon's pen and a hollow brush, which is the state the drawing
    // methods start from: shapes come out as outlines unless a method selects the solid brush, and
    // such a method puts the hollow one back.
    Canvas(DrawSurface& dc, PixelSize size, Color color) : dc_(dc), size_(size), color_(color) {
        // Strokes thicken with the icon: heights 20, 30 and 40 give widths 1, 2 and 3. The lower
        // limit of 1 covers boxes under 12 pixels high, where the division yields 0.
        const int width = std::max(1, size.height / 12);
        dc_.SelectPen(Pen::Solid(color, width));
        dc_.SelectBrush(Brush::Hollow());
    }
    // Maps unit coordinates to pixels. In a 60 x 20 box the side is 20 and the left margin 20, so
    // (0, 0) becomes (20, 0) and (100, 100) becomes (39, 19).
    Point P(int x, int y) const {
        // Square glyphs stand in the middle of a wider box.
        const int side = std::min(size_.width, size_.height);
        // Just x gets a margin; in a box taller than it is wide the glyph would sit at the top.
        const int left = (size_.width - side) / 2;
        // Scaling by side - 1 puts coordinate 100 on the last pixel of the square instead of one
        // past it. The multiplication comes before the division, since x / 100 alone would be 0
        // for nearly the whole range.
        return Point{left + x * (side - 1) / 100, y * (side - 1) / 100};
    }
    void Line(int x1, int y1, int x2, int y2) { dc_.Line(P(x1, y1), P(x2, y2)); }
    // Takes x, y pairs in one flat list, so the count must be even: the loop reads the element
    // after each step. The line stays open; to close an outline, repeat the first point at the
    // end, as the Page and Folder glyphs do.
    void Poly(std::initializer_list<int> xy) {
        std::vector<Point> pts;
        for (auto it = xy.begin(); it != xy.end(); it += 2) pts.push_back(P(*it, *(it + 1)));
        dc_.Polyline(pts);
    }
    // Same flat list of pairs as Poly, but for a filled shape, so callers do not repeat the first
    // point. The outline is still drawn with the current pen, which makes small arrowheads
    // slightly larger than their coordinates.
    void Fill(std::initializer_list<int> xy) {
        std::vector<Point> pts;
        for (auto it = xy.begin(); it != xy.end(); it += 2) pts.push_back(P(*it, *(it + 1)));
        dc_.SelectBrush(Brush::Solid(color_));
        dc_.Polygon(pts);
        // Back to hollow, or the next Oval or unfilled Box would come out solid.
        dc_.SelectBrush(Brush::Hollow());
    }
    // The corners go through P one by one, so a box edge lines up with a Line drawn at the same
    // coordinate.
    void Box(int l, int t, int r, int b, bool filled = false) {
        if (filled) dc_.SelectBrush(Brush::Solid(color_));
        const Point a = P(l, t), z = P(r, b);
        dc_.Rectangle(Rect{a.x, a.y, z.x, z.y});
        // Runs for outlines as well, where it changes nothing, so the hollow brush holds after
        // either path.
        dc_.SelectBrush(Brush::Hollow());
    }
    // Has no fill option and selects no brush itself; it is an outline because the other methods
    // leave the hollow brush selected.
    void Oval(int l, int t, int r, int b) {
        const Point a = P(l, t), z = P(r, b);
        dc_.Ellipse(Rect{a.x, a.y, z.x, z.y});
    }
    // A label centred in the whole box (or in the part right of `fromX` percent of it).
    void Label(const char* text, int fromX = 0) {
        // Returns before any font or colour is touched, so rows with an empty label can share code
        // that calls this.
        if (text == nullptr || *text == 0) return;
        orva::platform::LogFont font;
        // Counts bytes, which equals characters as long as the labels are plain ASCII like those
        // in kIcons.
        const int len = static_cast<int>(std::string(text).size());
        // Labels of four or more characters start smaller: in a box 20 high "RSI" starts at 11
        // pixels and "MACD" at 9.
        int px = size_.height * (len > 3 ? 45 : 55) / 100;
        // Wide labels fit the box's width.
        const int room = size_.width * (100 - fromX) / 100;
        // Takes a character to be about 0.6 of the font height wide and shrinks the text to fit,
        // but not below 6 pixels. For "123" from 55 percent of a 20 x 20 box the room is 9 pixels,
        // which gives 9 * 10 / 18 = 5, raised to 6; that replaces the starting 11.
        px = std::min(px, std::max(6, room * 10 / (6 * std::max(len, 1))));
        // At 96 pixels per inch 11 pixels become 7920 / 96 = 82, or 8.2 points. The limit of 1
        // avoids a division by zero when the surface reports no resolution.
        font.height = px * 720 / std::max(1, dc_.PixelsPerInch().cy);  // tenths of a point
        font.weight = 700;
        font.SetFaceName(L"Sans");
        dc_.SelectFont(font);
        dc_.SetTextColor(color_);
        // Keeps the text from painting a box behind its letters, as the button's background must
        // stay untouched.
        dc_.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
        // Has to follow SelectFont, because the extent depends on the font selected at that
        // moment.
        const auto extent = dc_.TextExtent(text);
        const int left = size_.width * fromX / 100;
        // Centres on the measured size, not on the estimate above. Text wider than its room gets a
        // negative offset and sticks out evenly on both sides.
        dc_.TextOut(left + (room - extent.cx) / 2, (size_.height - extent.cy) / 2, text);
    }

private:
    // Held by reference, so a Canvas must not outlive its surface; DrawButtonIcon keeps it local
    // to one call.
    DrawSurface& dc_;
    PixelSize size_;
    Color color_;
};

// A filled arrowhead from 20 to 80 in height with its tip at 50. `left` is the left edge whichever
// way it points: with left 30 and width 50 a right arrow has its tip at x = 80, a left arrow at x
// = 30.
void Triangle(Canvas& c, bool right, int left, int width) {
    if (right)
        c.Fill({left, 20, left + width, 50, left, 80});
    else
        c.Fill({left + width, 20, left, 50, left + width, 80});
}

// Issues the strokes of one glyph in unit coordinates. `mode` matters to PlayToEnd alone; the
// other cases ignore it. Later strokes land on top of earlier ones, so the order within a case
// counts where shapes overlap.
void DrawGlyph(Canvas& c, const Icon& icon, int mode) {
    switch (icon.glyph) {
        case Glyph::Label: c.Label(icon.label); break;
        case Glyph::Page: c.Poly({25, 10, 60, 10, 78, 28, 78, 90, 25, 90, 25, 10}); c.Poly({60, 10, 60, 28, 78, 28}); break;
        case Glyph::Folder: c.Poly({10, 25, 40, 25, 48, 35, 90, 35, 90, 85, 10, 85, 10, 25}); break;
        case Glyph::Disk: c.Box(15, 15, 85, 85); c.Box(30, 15, 70, 40, true); c.Box(28, 58, 72, 85); break;
        case Glyph::Camera: c.Box(10, 30, 90, 80); c.Oval(35, 40, 65, 70); c.Box(30, 20, 50, 30, true); break;
        case Glyph::Checklist:
            // Three rows of a tick and a line; for y = 25 the tick runs (10, 25), (18, 33), (30,
            // 17).
            for (int y : {25, 50, 75}) {
                c.Poly({10, y, 18, y + 8, 30, y - 8});
                c.Line(40, y, 90, y);
            }
            break;
        case Glyph::Download: c.Line(50, 10, 50, 65); c.Fill({30, 50, 70, 50, 50, 75}); c.Line(15, 88, 85, 88); break;
        case Glyph::Pointer: c.Fill({30, 10, 30, 80, 45, 65, 58, 90, 68, 85, 55, 60, 75, 60}); break;
        case Glyph::Hand:
            c.Line(50, 10, 50, 90); c.Line(10, 50, 90, 50);
            c.Fill({50, 5, 42, 18, 58, 18}); c.Fill({50, 95, 42, 82, 58, 82});
            c.Fill({5, 50, 18, 42, 18, 58}); c.Fill({95, 50, 82, 42, 82, 58});
            break;
        case Glyph::Cross: c.Line(50, 5, 50, 95); c.Line(5, 50, 95, 50); c.Oval(35, 35, 65, 65); break;
        case Glyph::Line: c.Line(10, 85, 90, 15); break;
        case Glyph::MultiLine: c.Poly({10, 80, 35, 40, 60, 65, 90, 15}); break;
        // The label gets the right 45 percent of the box, so at small sizes it is drawn at the 6
        // pixel minimum over the end of the zigzag.
        case Glyph::Pattern123: c.Poly({10, 20, 40, 80, 70, 40}); c.Label(icon.label, 55); break;
        case Glyph::HeadShoulders: c.Poly({5, 80, 22, 45, 35, 70, 50, 15, 65, 70, 78, 45, 95, 80}); c.Line(5, 72, 95, 72); break;
        case Glyph::Channel: c.Line(10, 35, 90, 35); c.Line(10, 65, 90, 65); break;
        case Glyph::Half: c.Line(10, 20, 90, 20); c.Line(10, 80, 90, 80); c.Label(icon.label); break;
        case Glyph::TrendChannel: c.Line(10, 60, 90, 15); c.Line(10, 90, 90, 45); break;
        case Glyph::Regression: c.Line(10, 55, 90, 25); c.Line(10, 80, 90, 50); c.Line(10, 30, 90, 5); break;
        case Glyph::Wedge: c.Line(10, 15, 90, 45); c.Line(10, 85, 90, 55); break;
        case Glyph::Fan: c.Line(10, 90, 90, 10); c.Line(10, 90, 90, 40); c.Line(10, 90, 90, 70); break;
        case Glyph::Wave: c.Poly({5, 80, 22, 40, 35, 60, 60, 10, 75, 45, 95, 25}); break;
        case Glyph::Dart: c.Line(15, 85, 75, 25); c.Fill({85, 15, 60, 25, 75, 40}); break;
        case Glyph::GannFan:
            c.Line(10, 90, 90, 10); c.Line(10, 90, 90, 50); c.Line(10, 90, 50, 10); c.Line(10, 90, 90, 75);
            break;
        case Glyph::Pitchfork:
            c.Line(10, 50, 90, 50); c.Line(10, 50, 40, 20); c.Line(10, 50, 40, 80);
            c.Line(40, 20, 90, 20); c.Line(40, 80, 90, 80);
            break;
        case Glyph::FibRuler:
            for (int y : {10, 34, 50, 66, 90}) c.Line(10, y, 90, y);
            break;
        case Glyph::FibArcs: c.Oval(10, 10, 90, 90); c.Oval(25, 25, 75, 75); c.Oval(40, 40, 60, 60); break;
        case Glyph::FibZones:
            // The positions are 1, 2, 3, 5 and 8 times ten, so the gaps widen as the Fibonacci
            // numbers do.
            for (int x : {10, 20, 30, 50, 80}) c.Line(x, 10, x, 90);
            break;
        case Glyph::DayOffset: c.Line(15, 10, 15, 90); c.Line(85, 10, 85, 90); c.Line(15, 50, 85, 50); break;
        case Glyph::Arc: c.Poly({10, 85, 20, 45, 50, 20, 80, 45, 90, 85}); break;
        case Glyph::Arrow: c.Line(15, 85, 80, 20); c.Fill({90, 10, 60, 20, 80, 40}); break;
        case Glyph::Flag: c.Line(25, 10, 25, 90); c.Fill({25, 10, 85, 25, 25, 45}); break;
        case Glyph::Text: c.Label(icon.label); break;
        case Glyph::Rect: c.Box(12, 22, 88, 78); break;
        case Glyph::Circle: c.Oval(12, 12, 88, 88); break;
        case Glyph::Dollar: c.Label(icon.label); c.Box(8, 8, 92, 92); break;
        case Glyph::RiskReward: c.Box(20, 10, 80, 45, true); c.Box(20, 55, 80, 90); break;
        case Glyph::Order: c.Label(icon.label); break;
        // Arrowheads point outwards, with tips at 5 and 95. Shorter turns them inwards, with tips
        // at 30 and 70, and the next two cases repeat the pair sideways.
        case Glyph::Taller: c.Line(50, 10, 50, 90); c.Fill({35, 25, 65, 25, 50, 5}); c.Fill({35, 75, 65, 75, 50, 95}); break;
        case Glyph::Shorter: c.Line(50, 30, 50, 70); c.Fill({35, 10, 65, 10, 50, 30}); c.Fill({35, 90, 65, 90, 50, 70}); break;
        case Glyph::Narrower: c.Line(30, 50, 70, 50); c.Fill({10, 35, 10, 65, 30, 50}); c.Fill({90, 35, 90, 65, 70, 50}); break;
        case Glyph::Wider: c.Line(10, 50, 90, 50); c.Fill({25, 35, 25, 65, 5, 50}); c.Fill({75, 35, 75, 65, 95, 50}); break;
        // The same cross lines as the Cross glyph; the wider circle is what sets the two apart.
        case Glyph::Center: c.Oval(20, 20, 80, 80); c.Line(50, 5, 50, 95); c.Line(5, 50, 95, 50); break;
        case Glyph::PlayToEnd:
            // The four play-to-end modes: never (a barred arrow), new charts,
            // all charts, and charts locked to one date (a padlock bar).
            Triangle(c, true, 15, 40);
            c.Line(70, 15, 70, 85);
            // The arrow and bar above are common to the modes and the marks below tell them apart.
            // Mode 1 has the lower filled box and mode 2 adds a second one above it. A value
            // outside 0 to 3 draws the arrow and bar with no mark.
            if (mode == 0) c.Line(10, 90, 90, 10);
            if (mode == 1) c.Box(78, 70, 95, 90, true);
            if (mode == 2) { c.Box(78, 40, 95, 55, true); c.Box(78, 70, 95, 90, true); }
            if (mode == 3) c.Box(76, 15, 96, 40);
            break;
        // From here the backward and forward buttons are mirror images about x = 50: ToStart and
        // ToEnd, Back20 and Step20, Back1 and Step1, Rewind and FastForward, PlayBack and Play.
        // Back1 has its bar at 75 to 85 and Step1 at 15 to 25. Change both of a pair together.
        case Glyph::ToStart: c.Box(15, 20, 25, 80, true); Triangle(c, false, 30, 50); break;
        case Glyph::Back20: Triangle(c, false, 10, 35); Triangle(c, false, 45, 35); c.Box(82, 20, 90, 80, true); break;
        case Glyph::Back1: Triangle(c, false, 30, 40); c.Box(75, 20, 85, 80, true); break;
        case Glyph::Rewind: Triangle(c, false, 10, 40); Triangle(c, false, 50, 40); break;
        case Glyph::PlayBack: Triangle(c, false, 25, 50); break;
        case Glyph::Stop: c.Box(22, 22, 78, 78, true); break;
        case Glyph::Play: Triangle(c, true, 25, 50); break;
        case Glyph::FastForward: Triangle(c, true, 10, 40); Triangle(c, true, 50, 40); break;
        case Glyph::Step1: c.Box(15, 20, 25, 80, true); Triangle(c, true, 30, 40); break;
        case Glyph::Step20: c.Box(10, 20, 18, 80, true); Triangle(c, true, 20, 35); Triangle(c, true, 55, 35); break;
        case Glyph::ToEnd: Triangle(c, true, 20, 50); c.Box(75, 20, 85, 80, true); break;
        // These four share one framed label, so the text from the table has to tell them apart.
        case Glyph::Daily:
        case Glyph::LongDaily:
        case Glyph::LongWeekly:
        case Glyph::LongMonthly:
            c.Box(8, 8, 92, 92);
            c.Label(icon.label);
            break;
    }
}

}  // namespace

// Checks command and size before touching the surface, so a refused call leaves it exactly as it
// was.
void DrawButtonIcon(DrawSurface& surface, int command, PixelSize size, int mode) {
    const Icon* icon = FindIcon(command);
    if (icon == nullptr || size.width <= 0 || size.height <= 0) return;
    // Must come before the Canvas, whose constructor already selects a pen and a brush.
    surface.Save();
    Canvas canvas(surface, size, icon->color);
    DrawGlyph(canvas, *icon, mode);
    surface.Restore();
}

}  // namespace orva::app
