#pragma once
// The 1-2-3 pattern: three swing points placed in turn, with the levels of
// the 1 - 2 leg, the 2 - 3 leg and the 3 - 4 prediction leg that repeats the
// 1 - 2 swing from point 3 (kept in point 3), and projections beyond it.
// Each leg takes the Fibonacci levels or a list of percentages the user typed.
#include <string>
#include <vector>

#include "tools/ToolLineMulti.h"

namespace orva::tools {

class Tool123 : public ToolLineMulti {
public:
    explicit Tool123(ToolChart* owner = nullptr);

    // Option bits of `flags` and `flags2`.
    static constexpr std::uint32_t kLevelsBC = 0x20;
    static constexpr std::uint32_t kPrediction = 0x40;
    static constexpr std::uint32_t kLevelsAB = 0x80;
    static constexpr std::uint32_t kProjections = 0x100;
    static constexpr std::uint32_t kFibAB = 0x100;
    static constexpr std::uint32_t kFibBC = 0x200;
    static constexpr std::uint32_t kFibCD = 0x400;
    static constexpr std::uint32_t kFibProjections = 0x800;
    static constexpr std::uint32_t kReverseAB = 0x1000;
    static constexpr std::uint32_t kReverseBC = 0x2000;
    static constexpr std::uint32_t kReverseCD = 0x4000;
    static constexpr std::uint32_t kRetracementBC = 0x8000;
    /// The ratio of the first projection, the level labelled "130.9%".
    static constexpr double kFirstProjection = 1.309;

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    void Recalc() override;
    std::string GetSetText(const std::string& text, int version) override;
    void LoadFactoryDefaults() override;
    void LoadUserDefaults() override;
    void SaveUserDefaults() override;

    bool ShowLevelsAB() const { return HasFlag(kLevelsAB); }
    bool ShowLevelsBC() const { return HasFlag(kLevelsBC); }
    bool ShowLevelsCD() const { return HasFlag(kPrediction); }
    bool ShowProjectionLevels() const { return HasFlag(kProjections); }
    void ToggleLevelsAB() { SetFlag(kLevelsAB, !ShowLevelsAB()); }
    void ToggleLevelsBC() { SetFlag(kLevelsBC, !ShowLevelsBC()); }
    void ToggleLevelsCD() { SetFlag(kPrediction, !ShowLevelsCD()); }
    void ToggleProjectionLevels() { SetFlag(kProjections, !ShowProjectionLevels()); }

    /// Point 3 becomes point 3 plus the 1 - 2 swing (with two points placed).
    void ComputeProjection();

    /// The four user lists: 1 - 2, 2 - 3, prediction, projections.
    enum List { kAB = 0, kBC = 1, kCD = 2, kCD2 = 3 };
    const std::wstring& GetList(List list) const { return lists_[list]; }
    void SetList(List list, const std::wstring& text) { lists_[list] = text; }

    /// One level of a user list: its ratio and the text typed for it.
    struct ListLevel {
        double ratio;
        std::string text;
    };
    /// The levels of a list text (each item up to its comma, as a percentage).
    static std::vector<ListLevel> ParseList(const std::wstring& list);
    /// The text of point label i (0 to 2) for a label kind and the parentheses option.
    static std::string PointLabel(int i, int kind, bool parentheses);
    /// The label rectangles of points 1 to 3 for a label height.
    void LayoutLabels(DrawSurface& dc, int h);

private:
    struct Level {
        Point at;
        double ratio;
        std::string label;  ///< "23.6%" or the typed text with "%"
    };
    void LoadLists(bool factory);
    void DrawLevels(DrawSurface& dc, const std::vector<Level>& levels, int mode, int t);

    std::wstring lists_[4];
};

}  // namespace orva::tools
