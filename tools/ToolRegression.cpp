/*
 * Fits a straight line by least squares to the closes between two anchor bars and lays a channel
 * of equal width above and below it. The user controls only the bars and positions of the two
 * anchors; their prices and the six other points come from the fit. Placing, dragging, moving and
 * loading therefore all end in the same recompute, and drawing and hit testing just read the
 * points it left. The four pens of the channel's edges and extensions are stored apart from the
 * centre line's pen, which is the style's foreground.
 */
#include "tools/ToolRegression.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/PrintScale.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolArchive.h"
#include "tools/ToolChart.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace setting = orva::settings::setting;

namespace {

using PenBlock = std::array<std::uint8_t, 4 * orva::platform::kStoredPenSize>;

// Packs the four pens end to end, pen i at offset i * kStoredPenSize, so that they fit in one
// settings value. LoadPens relies on the same layout.
PenBlock StorePens(const std::array<orva::platform::LogPen, 4>& pens) {
    PenBlock block{};
    for (std::size_t i = 0; i < 4; ++i) {
        const orva::platform::StoredPen one = orva::platform::StorePen(pens[i]);
        std::copy(one.begin(), one.end(), block.begin() + static_cast<std::ptrdiff_t>(i * one.size()));
    }
    return block;
}

void LoadPens(const PenBlock& block, std::array<orva::platform::LogPen, 4>& pens) {
    for (std::size_t i = 0; i < 4; ++i) pens[i] = orva::platform::LoadPen(block.data() + i * orva::platform::kStoredPenSize);
}

}  // namespace

ToolRegression::ToolRegression(ToolChart* owner) : Tool(owner, tooltype::kRegression) {
    points_.fill(ChartPoint{0, 0.0f, 50});
    pointCount_ = 2;
    hasBackground_ = 1;
    // User defaults come second so that they override the factory ones. The calls are made here
    // because a base constructor cannot reach this class's overrides.
    LoadFactoryDefaults();
    LoadUserDefaults();
}

void ToolRegression::LoadFactoryDefaults() {
    Tool::LoadFactoryDefaults();
    // The buffer starts out with the present pens, so if the settings call leaves it untouched,
    // those same pens are loaded back.
    PenBlock block = StorePens(linePens_);
    orva::settings::GetProgDefault(setting::TOOL_PREFS_RaffRegressionChannel_Lines, block.data(), static_cast<int>(block.size()));
    LoadPens(block, linePens_);
}

void ToolRegression::LoadUserDefaults() {
    Tool::LoadUserDefaults();
    PenBlock block = StorePens(linePens_);
    orva::settings::GetProgVal(setting::TOOL_PREFS_RaffRegressionChannel_Lines, block.data(), static_cast<int>(block.size()));
    LoadPens(block, linePens_);
}

void ToolRegression::SaveUserDefaults() {
    Tool::SaveUserDefaults();
    const PenBlock block = StorePens(linePens_);
    orva::settings::SetProgVal(setting::TOOL_PREFS_RaffRegressionChannel_Lines, block.data(), static_cast<int>(block.size()));
}

// An index outside 0 to 3 yields pen 0 here, whereas SetLinePen ignores such an index.
const orva::platform::LogPen& ToolRegression::GetLinePen(int index) const {
    return linePens_[static_cast<std::size_t>(index >= 0 && index < 4 ? index : 0)];
}

void ToolRegression::SetLinePen(int index, std::uint32_t style, int widthX, int widthY, std::uint32_t color) {
    if (index < 0 || index >= 4) return;
    linePens_[static_cast<std::size_t>(index)] = orva::platform::LogPen{style, {widthX, widthY}, color};
}

// Needs the anchors' bars and overwrites their prices. Without a chart, or when no bar lies in the
// range, it returns early and leaves the points as they were.
void ToolRegression::RecomputeChannel() {
    ToolChart* chart = GetOwner();
    if (chart == nullptr) return;
    const int a = points_[kFirst].bar, b = points_[kSecond].bar;
    const int count = chart->GetBarCount();
    // The anchors may come in either order and lie outside the data. With 40 bars and anchors at
    // 45 and -3 the fit runs over bars 0 to 39.
    const int start = std::min(a, b) >= 1 ? std::min(a, b) : 0;
    const int end = std::max(a, b) < count - 1 ? std::max(a, b) : count - 1;
    if (count - 1 < start || end < start) return;
    double sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (int j = start; j <= end; ++j) {
        const double close = chart->GetClose(j);
        sx += j;
        sxx += static_cast<double>(j) * j;
        sy += close;
        sxy += j * close;
    }
    const double n = static_cast<double>(end) - start + 1;
    const double d = n * sxx - sx * sx;
    double k = 0.0, c = 0.0;
    if (d != 0.0) {
        // Closes 10, 12 and 14 on bars 0 to 2 give sx 3, sxx 5, sy 36, sxy 40 and d = 3 * 5 - 9 =
        // 6, so c = (180 - 120) / 6 = 10 and k = (120 - 108) / 6 = 2. Two or more bars make d
        // positive; a single bar makes it 0.
        c = (sy * sxx - sx * sxy) / d;
        k = (n * sxy - sx * sy) / d;
    } else {
        c = sy / n;  // one bar: a level line at its close
    }
    auto line = [&](int j) { return j * k + c; };
    double w = 0.0;
    // This mode measures the spread around the mean close, not around the line: closes 10, 12 and
    // 14 give 2 * sqrt(8 / 3), about 3.27. The other mode takes the largest reach of a high above
    // or a low below the line and uses it on both sides.
    if (GetOptional() == kTwoDeviations) {
        const double mean = sy / n;
        double sum = 0.0;
        for (int j = start; j <= end; ++j) {
            const double e = static_cast<double>(chart->GetClose(j)) - mean;
            sum += e * e;
        }
        w = 2.0 * std::sqrt(sum / n);
    } else {
        for (int j = start; j <= end; ++j)
            w = std::max({w, chart->GetHigh(j) - line(j), line(j) - chart->GetLow(j)});
    }
    const float fw = tooltext::ToFloat(w);
    ChartPoint& p0 = points_[kFirst];
    ChartPoint& p1 = points_[kSecond];
    // The line is evaluated at the anchor's own bar, even one outside the fitted range, so the
    // channel still reaches it.
    p0.price = tooltext::ToFloat(line(p0.bar));
    p1.price = tooltext::ToFloat(line(p1.bar));
    points_[kUpperFirst] = {p0.bar, p0.price + fw, p0.position};
    points_[kLowerFirst] = {p0.bar, p0.price - fw, p0.position};
    points_[kUpperSecond] = {p1.bar, p1.price + fw, p1.position};
    points_[kLowerSecond] = {p1.bar, p1.price - fw, p1.position};
    // The extension is counted from the second anchor, whichever side it is on: bar 20 with 10
    // extra bars ends at 30. The 64-bit sum and the clamp keep an extreme setting from
    // overflowing.
    const auto e = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(p1.bar) + style_.optional[1],
                                                                      INT32_MIN, INT32_MAX));
    points_[kUpperEnd] = {e, tooltext::ToFloat(line(e) + w), points_[kUpperEnd].position};
    points_[kLowerEnd] = {e, tooltext::ToFloat(line(e) - w), points_[kUpperEnd].position};
}

void ToolRegression::ComputeHandleRects() {
    for (int i = 0; i < 2; ++i) {
        const Point p = ChartToScreen(points_[static_cast<std::size_t>(i)]);
        handleRects_[static_cast<std::size_t>(i)] = Rect{p.x - 2, p.y - 2, p.x + 2, p.y + 2};
    }
}

void ToolRegression::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    SetFlag(toolflag::kLineWidth, static_cast<std::int64_t>(style_.foreground.width.x) * s >= 1);
    Point p[8];
    for (int i = 0; i < 8; ++i) p[i] = ChartToScreen(points_[static_cast<std::size_t>(i)]);
    if (HasFlag(toolflag::kLineWidth) && handlesPlaced_ >= 1) {
        auto pen = [&](const orva::platform::LogPen& record) {
            const std::int64_t w = static_cast<std::int64_t>(record.width.x) * s;
            // The lower limit keeps a pen with a stored width of 0 visible at one pixel, as long
            // as the foreground width lets the channel be drawn at all.
            return GeometricPen(record.style, static_cast<int>(std::clamp<std::int64_t>(w, 1, 1 << 16)), record.color);
        };
        dc.SelectPen(pen(style_.foreground));
        dc.Line(p[kFirst], p[kSecond]);
        dc.SelectPen(pen(linePens_[kUpperPen]));
        dc.Line(p[kUpperFirst], p[kUpperSecond]);
        if (HasFlag(toolflag::kShowExtensions)) {
            dc.SelectPen(pen(linePens_[kUpperExtensionPen]));
            dc.Line(p[kUpperSecond], p[kUpperEnd]);
        }
        dc.SelectPen(pen(linePens_[kLowerPen]));
        dc.Line(p[kLowerFirst], p[kLowerSecond]);
        if (HasFlag(toolflag::kShowExtensions)) {
            dc.SelectPen(pen(linePens_[kLowerExtensionPen]));
            dc.Line(p[kLowerSecond], p[kLowerEnd]);
        }
    }
    if (IsSelected() && !dc.IsPrinting()) {
        dc.SelectPen(orva::platform::Pen::Solid(style_.foreground.color));
        dc.SelectBrush(orva::platform::Brush::Hollow());
        ComputeHandleRects();
        // With one anchor placed m is already 1, so the second anchor's box shows while it is
        // still being positioned. With none placed only box 0 is drawn.
        const int m = std::min(handlesPlaced_ == pointCount_ ? handlesPlaced_ - 1 : handlesPlaced_, 1);
        for (int i = 0; i <= m; ++i) dc.Rectangle(handleRects_[static_cast<std::size_t>(i)]);
    }
}

void ToolRegression::DrawBackground(DrawSurface& dc) {
    if (!HasFlag(toolflag::kFill) || handlesPlaced_ < 1 || handlesPlaced_ > 2) return;
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundColor(style_.background.color);
    dc.SelectPen(orva::platform::Pen{orva::platform::kPenStyleNull});
    dc.SelectBrush(orva::platform::Brush::Solid(style_.background.color));
    // The corners go round the channel: down at the first anchor, across, and up at the second.
    // Swapping two neighbours would make the edges cross.
    const Point shape[4] = {ChartToScreen(points_[kUpperFirst]), ChartToScreen(points_[kLowerFirst]),
                            ChartToScreen(points_[kLowerSecond]), ChartToScreen(points_[kUpperSecond])};
    dc.Polygon(shape, orva::platform::FillMode::Winding);
}

void ToolRegression::SetPoint(int bar, float price, int position, int index, bool placed) {
    if (placed) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    // The count has already been raised here, so with index -1 the first placed call writes slot
    // 1. Once both are placed the slot is 2, and the call returns with the anchors as earlier
    // moves left them.
    const int slot = index == -1 ? handlesPlaced_ : index;
    if (slot != 0 && slot != 1) return;
    points_[static_cast<std::size_t>(slot)] = ChartPoint{bar, price, position};
    RecomputeChannel();
}

// Only the pointer's bar and position last, since the recompute replaces the price. A handle other
// than 0 or 1 writes the slot after the placed ones, counted after the add.
void ToolRegression::DragHandle(int x, int y, int handle, bool add) {
    const ChartPoint p = ScreenToChart(x, y);
    if (add) handlesPlaced_ = std::min(handlesPlaced_ + 1, pointCount_);
    if (handle == 0 || handle == 1)
        points_[static_cast<std::size_t>(handle)] = p;
    else
        points_[static_cast<std::size_t>(std::clamp(handlesPlaced_, 0, 7))] = p;
    RecomputeChannel();
}

int ToolRegression::HitTestHandle(int x, int y) {
    ComputeHandleRects();
    for (int i = 0; i < 2; ++i)
        if (PtInHandle(handleRects_[static_cast<std::size_t>(i)], Point{x, y})) return i;
    return -1;
}

bool ToolRegression::HitTestBody(int x, int y) {
    const Point shape[4] = {ChartToScreen(points_[kUpperFirst]), ChartToScreen(points_[kLowerFirst]),
                            ChartToScreen(points_[kLowerSecond]), ChartToScreen(points_[kUpperSecond])};
    return InPolygon(shape, Point{x, y});
}

// Shifts both anchors by the step since the previous call, which is why anchor_ must be brought up
// to the pointer each time. The channel is refitted to the bars it lands on, so a purely vertical
// move is undone by the recompute.
void ToolRegression::MoveBy(int x, int y) {
    const ChartPoint p = ScreenToChart(x, y);
    Offset(points_[kFirst], p, anchor_);
    Offset(points_[kSecond], p, anchor_);
    anchor_ = p;
    RecomputeChannel();
}

Point ToolRegression::GetHandleScreenPoint(int index) {
    if ((index == 0 && handlesPlaced_ >= 1) || (index == 1 && handlesPlaced_ >= 2))
        return ChartToScreen(points_[static_cast<std::size_t>(index)]);
    return Point{-1, -1};
}

ChartPoint ToolRegression::GetHandleChartPoint(int index) {
    if ((index == 0 && handlesPlaced_ >= 1) || (index == 1 && handlesPlaced_ >= 2))
        return points_[static_cast<std::size_t>(index)];
    return ChartPoint{-1, -1.0f, 0};
}

std::string ToolRegression::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::PointLines(std::span(points_).first(2));
        for (int i = 0; i < 4; ++i) {
            const std::string tag = "<PEN_" + std::to_string(i) + ">";
            inner += tag + orva::settings::FormatPen(linePens_[static_cast<std::size_t>(i)]) + "</" + tag.substr(1);
        }
        const std::string root = Tool::GetSetText(text, version);
        if (root != kTagError) inner += root;
        return tooltext::Wrap("<TOOL_RAFF_REGRESSION_CHANNEL>", inner);
    }
    int cursor = 0;
    if (!tooltext::ReadPointLines(text, cursor, std::span(points_).first(2))) return kTagError;
    for (int i = 0; i < 4; ++i) {
        const std::string pen = ExtractTagValue(text, "<PEN_" + std::to_string(i) + ">", cursor);
        // A missing pen tag keeps the present pen, while missing points or a missing tool block
        // make the whole read report an error.
        if (pen != kTagError) linePens_[static_cast<std::size_t>(i)] = orva::settings::ParsePen(pen);
    }
    const std::string root = ExtractTagValue(text, "<TOOL>", cursor);
    const std::string result = root == kTagError ? std::string(kTagError) : Tool::GetSetText(root, version);
    // Comes after the base class has read its part, and runs even when that failed, because the
    // anchors may already have changed.
    RecomputeChannel();
    return result;
}

void ToolRegression::Serialize(ToolArchive& archive) {
    Tool::Serialize(archive);
    archive.TransferPoint(points_[kFirst]);
    archive.TransferPoint(points_[kSecond]);
    for (orva::platform::LogPen& pen : linePens_) {
        // The archive transfers signed values, so style and color pass through locals and are
        // copied back afterwards. When storing, that copy changes nothing. The order of the
        // transfers is the record's layout.
        auto style = static_cast<std::int32_t>(pen.style);
        auto color = static_cast<std::int32_t>(pen.color);
        archive.Transfer(style);
        archive.Transfer(pen.width.x);
        archive.Transfer(pen.width.y);
        archive.Transfer(color);
        pen.style = static_cast<std::uint32_t>(style);
        pen.color = static_cast<std::uint32_t>(color);
    }
    // The record holds only the two anchors, so the other six points are derived again after
    // loading.
    if (!archive.IsStoring()) RecomputeChannel();
}

}  // namespace orva::tools
