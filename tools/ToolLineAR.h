#pragma once
// The line the user places: a two-point line with up to eight pairs of
// parallel action/reaction lines, one line of each pair on either side of
// the main line at the same perpendicular distance in pixels.
#include <algorithm>
#include <array>

#include "tools/ToolLine2.h"

namespace orva::tools {

class ToolLineAR : public ToolLine2 {
public:
    explicit ToolLineAR(ToolChart* owner = nullptr);

    static constexpr int kPairs = 8;
    /// The largest distance in bars a book may give a pair.
    static constexpr double kMaxDistance = 1e7;
    /// Dragging one pair spaces all pairs equally; setting the count spaces
    /// them in multiples of the first distance.
    static constexpr std::uint32_t kLockSpacing = 0x40000;

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    void MoveBy(int x, int y) override;
    void Recalc() override;
    std::string GetSetText(const std::string& text, int version) override;
    void LoadFactoryDefaults() override;
    void LoadUserDefaults() override;
    void SaveUserDefaults() override;

    /// Shows the first n pairs (0 to 8) and spaces all eight.
    void SetLineCount(int n);
    int GetLineCount() const;
    /// Inverts the spacing lock; returns the new flags.
    std::uint32_t ToggleLock();
    bool IsLocked() const { return HasFlag(kLockSpacing); }

    double GetDistance(int i) const { return distances_[static_cast<std::size_t>(PairIndex(i))]; }
    std::int8_t GetMask() const { return mask_; }
    /// Pair i's two lines in chart points: A-B on one side, C-D on the other.
    const std::array<ChartPoint, 4>& GetPair(int i) const { return pairs_[static_cast<std::size_t>(PairIndex(i))]; }

private:
    static int PairIndex(int i) { return std::clamp(i, 0, kPairs - 1); }
    bool Shown(int i) const { return (static_cast<std::uint8_t>(mask_) >> i) & 1U; }
    void Rebuild(int i);
    void RebuildAll();
    /// The ends of the main line, carried to the price panel's edges when extended.
    void ExtendedEnds(Point& e0, Point& e1) const;
    bool OnPair(int i, int x, int y) const;

    std::array<double, kPairs> distances_{};
    std::array<std::array<ChartPoint, 4>, kPairs> pairs_{};
    std::int8_t mask_ = 0;
    bool pendingRebuild_ = false;
};

}  // namespace orva::tools
