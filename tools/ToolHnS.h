#pragma once
// The head-and-shoulders pattern: five points placed in order (left
// shoulder, left trough, head, right trough, right shoulder) joined as a
// polyline, labelled "LS", "H" and "RS", with a neckline through the two
// troughs. The neckline is a two-point line the pattern owns; it keeps it on
// the line through the troughs while a trough or a neckline end is dragged.
#include <memory>
#include <string>

#include "tools/ToolLine2.h"
#include "tools/ToolLineMulti.h"

namespace orva::tools {

class ToolHnS : public ToolLineMulti {
public:
    explicit ToolHnS(ToolChart* owner = nullptr);
    ~ToolHnS() override;

    enum Slot { kLeftShoulder = 0, kLeftTrough = 1, kHead = 2, kRightTrough = 3, kRightShoulder = 4 };
    static constexpr int kPoints = 5;
    /// Handles of the neckline's ends 0 (on the right) and 1 (on the left).
    static constexpr int kNecklineEnd0 = 5, kNecklineEnd1 = 6;

    void SetOwner(ToolChart* owner) override;
    /// The neckline's colour dialog on its background (foreground) pen; the
    /// colour chosen also becomes the pattern's background (foreground) pen colour.
    std::uint32_t ChooseBackgroundColor() override;
    std::uint32_t ChooseForegroundColor() override;
    void Draw(DrawSurface& dc) override;
    /// Stores a point in chart coordinates; storing the right trough also
    /// places the neckline as a click there does: its end 1 at the left
    /// shoulder's bar, its end 0 at the left trough mirrored through the
    /// right trough, both on the line through the troughs.
    void SetPoint(int bar, float price, int position, int index, bool placed) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    void MoveBy(int x, int y) override;
    void CacheAnchor(int x, int y) override;
    /// Hands the neckline the pattern's draw context.
    void Recalc() override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;

    /// The neckline (drawn once both its ends are placed).
    const ToolLine2& Neckline() const { return *neckline_; }
    ToolLine2& Neckline() { return *neckline_; }

    /// The label of a slot: "LS", "H", "RS" for the shoulders and the head,
    /// nothing for the troughs.
    static const char* LabelOf(int slot);

private:
    /// Drags a neckline end to (x, y) on the screen, truncating a computed coordinate.
    void DragNeckline(double x, double y, int end, bool add);

    std::unique_ptr<ToolLine2> neckline_;
};

}  // namespace orva::tools
