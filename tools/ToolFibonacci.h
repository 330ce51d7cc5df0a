#pragma once
// The Fibonacci ruler: the retracement levels of the move between two
// anchors, optional extensions beyond anchor 0, projections beyond anchor 1,
// an ABCD prediction with a draggable retracement point C (handle 8), time
// zones, and a percentage and a price label for every level. Each level
// family may come from a list of percentages the user typed.
#include <array>
#include <string>
#include <vector>

#include "tools/ToolFifty.h"

namespace orva::tools {

class ToolFibonacci : public ToolFifty {
public:
    explicit ToolFibonacci(ToolChart* owner = nullptr);

    static constexpr std::uint32_t kTimeZones = 0x200;
    static constexpr std::uint32_t kSwapAlignment = 0x200000;
    static constexpr std::uint32_t kUserRetracements = 0x100;  ///< flags2
    static constexpr std::uint32_t kUserExtensions = 0x200;    ///< flags2
    static constexpr std::uint32_t kUserProjections = 0x400;   ///< flags2

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;
    void LoadFactoryDefaults() override;
    void LoadUserDefaults() override;
    void SaveUserDefaults() override;

    /// The three user lists: retracements, extensions, projections.
    enum List { kRetracements = 0, kExtensions = 1, kProjections = 2 };
    const std::wstring& GetList(List list) const { return lists_[list]; }
    void SetList(List list, const std::wstring& text) { lists_[list] = text; }

    /// One item of a list: its value and its own text.
    struct ListItem {
        double value;
        std::string text;
    };
    /// The items of a list text, up to its last comma; an empty item ends it.
    static std::vector<ListItem> ParseList(const std::wstring& list);

    // The label boxes of the last drawing (levels 0 %, 23.6 ... 100 %, C; the
    // extensions; the projections and D).
    const Rect& GetLevelPercentBox(int i) const { return levelPercentBoxes_[static_cast<std::size_t>(i)]; }
    const Rect& GetLevelPriceBox(int i) const { return levelPriceBoxes_[static_cast<std::size_t>(i)]; }
    const Rect& GetProjectionPercentBox(int i) const { return projectionPercentBoxes_[static_cast<std::size_t>(i)]; }
    const Rect& GetPointCBox() const { return pointCBox_; }
    Point GetPointD() const { return pointD_; }
    const std::array<Point, 6>& GetOutline(int i) const { return outlines_[static_cast<std::size_t>(i)]; }

private:
    struct Geometry;
    void PlaceLabelRows(const Geometry& g, int h);
    void PlaceLabelColumn(DrawSurface& dc, const Geometry& g, Rect& box, const std::string& text, bool price,
                          std::array<Point, 6>* outline);
    void DrawTimeZones(DrawSurface& dc, const Geometry& g, int h, double maxExt, double maxProj);
    void LoadLists(bool factory);

    std::array<Rect, 8> levelPriceBoxes_{};
    std::array<Rect, 8> levelPercentBoxes_{};
    std::array<Rect, 4> extensionPriceBoxes_{};
    std::array<Rect, 4> extensionPercentBoxes_{};
    std::array<Rect, 5> projectionPriceBoxes_{};
    std::array<Rect, 5> projectionPercentBoxes_{};
    Rect pointDBox_;
    Point pointD_;
    Rect pointCBox_;
    /// The outlines behind the C percentage, C price, D percentage and D price labels.
    std::array<std::array<Point, 6>, 4> outlines_{};
    std::wstring lists_[3];
};

}  // namespace orva::tools
