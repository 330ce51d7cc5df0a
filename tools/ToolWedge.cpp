#include "tools/ToolWedge.h"

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;

ToolWedge::ToolWedge(ToolChart* owner, int kind) : ToolTChannel(owner, kind) {
    pointCount_ = 3;
    SetKind(tooltype::kWedge);  // the bear/bull tool takes the wedge's look
    LoadFactoryDefaults();
    LoadUserDefaults();
    SetKind(kind);
}

void ToolWedge::Draw(DrawSurface& dc) {
    {
        orva::platform::SurfaceStateGuard guard(dc);
        // While the third point follows the pointer, the second side runs from the apex to it.
        const bool placingEnd = handlesPlaced_ == 2 && style_.foreground.width.x != 0;
        if (placingEnd || (IsSelected() && !dc.IsPrinting())) {
            const std::int64_t w = static_cast<std::int64_t>(style_.foreground.width.x) * orva::platform::PrintScale();
            dc.SelectPen(GeometricPen(style_.foreground.style, static_cast<int>(std::clamp<std::int64_t>(w, 1, 1 << 16)),
                                      style_.foreground.color));
            dc.Line(ChartToScreen(points_[0]), ChartToScreen(points_[2]));
        }
    }
    JoinEnds();
    ToolTChannel::Draw(dc);
}

void ToolWedge::DragHandle(int x, int y, int handle, bool add) {
    ToolTChannel::DragHandle(x, y, handle, add);
    if (handle == 2) ToolTChannel::DragHandle(x, y, 3, add);
}

void ToolWedge::MoveBy(int x, int y) {
    ToolTChannel::MoveBy(x, y);
    JoinEnds();
}

void ToolWedge::Serialize(ToolArchive& archive) {
    ToolTChannel::Serialize(archive);
    if (!archive.IsStoring()) JoinEnds();
}

std::string ToolWedge::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        const std::string inner = ToolTChannel::GetSetText(text, version);
        return tooltext::Wrap("<TOOL_WEDGE>", inner == kTagError ? std::string() : inner);
    }
    // The chart reader hands over the element's content; a text that still
    // carries the wedge's own tags (a bear/bull tool's) is unwrapped first.
    int cursor = 0;
    std::string content = ExtractTagValue(text, "<TOOL_WEDGE>", cursor);
    if (content == kTagError) content = text;
    cursor = 0;
    const std::string channel = ExtractTagValue(content, "<TOOL_TREND_CHANNEL>", cursor);
    const std::string result = channel == kTagError ? std::string(kTagError) : ToolTChannel::GetSetText(channel, version);
    JoinEnds();
    return result;
}

ToolBearBull::ToolBearBull(ToolChart* owner) : ToolWedge(owner, tooltype::kBearBull) {}

void ToolBearBull::DragHandle(int x, int y, int handle, bool add) {
    if (handle == 0 && handlesPlaced_ > 0) x = ChartToScreen(points_[1]).x;
    if (handle == 1 || (handle == -1 && handlesPlaced_ == 1)) x = ChartToScreen(points_[0]).x;
    ToolWedge::DragHandle(x, y, handle, add);
}

std::string ToolBearBull::GetSetText(const std::string& text, int version) {
    // Its own element around the wedge's, so that a book gives it back as a bear/bull tool.
    if (text == tooltext::kGet) return tooltext::Wrap("<TOOL_BEAR_BULL>", ToolWedge::GetSetText(text, version));
    return ToolWedge::GetSetText(text, version);
}

}  // namespace orva::tools
