#pragma once
// The pitchfork: a median line from a pivot (point 0) through the middle of
// two reaction points (1 and 2), two tines parallel to it through the
// reaction points, two sliding warning lines, up to eight fixed warning lines
// beyond the tines at half-tine steps, distance markers along the median and
// the two midpoint marks. Points 3 to 11 are derived.
#include <string>

#include "tools/ToolLineMulti.h"

namespace orva::tools {

class ToolPitchfork : public ToolLineMulti {
public:
    explicit ToolPitchfork(ToolChart* owner = nullptr);

    enum PointIndex { kPivot = 0, kReaction1 = 1, kReaction2 = 2, kMedianEnd = 3, kTine1End = 4, kTine2End = 5,
                      kMidpoint1 = 6, kMidpoint2 = 7, kSlider1Base = 8, kSlider1End = 9, kSlider2Base = 10,
                      kSlider2End = 11 };
    static constexpr int kPoints = 12;
    /// Look bits: sliding warning line one and two shown, distance markers shown.
    static constexpr std::uint32_t kShowSlider1 = 0x80;
    static constexpr std::uint32_t kShowSlider2 = 0x40000;
    static constexpr std::uint32_t kShowMarkers = 0x400000;
    /// flags2 bit: the Fibonacci marker set (clear: the user's list).
    static constexpr std::uint32_t kFibonacciMarkers = 0x100;
    /// Drag handles of the body: a sliding warning line; 7 to 10 pin or re-place one.
    static constexpr int kSlideHandle1 = 5, kSlideHandle2 = 6;

    void Draw(DrawSurface& dc) override;
    /// Stores an anchor (0 to 2) or the median's end (3) in chart points and
    /// derives the rest, as DragHandle does from the screen.
    void SetPoint(int bar, float price, int position, int index, bool placed) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    bool HitTestBody(int x, int y) override;
    void MoveBy(int x, int y) override;
    void Serialize(ToolArchive& archive) override;
    std::string GetSetText(const std::string& text, int version) override;
    void LoadFactoryDefaults() override;
    void LoadUserDefaults() override;
    void SaveUserDefaults() override;

    /// What a press hits: 5 or 6 a sliding warning line (drag that handle),
    /// 1 the median, a tine or the connector, 2 or 3 a midpoint mark, 0 nothing.
    int HitTestBodyCode(int x, int y);
    void ToggleWarningLine(int n);
    bool IsWarningLineShown(int n) const;
    bool IsSliderMoved(int i) const { return i == 0 ? slider1Moved_ : slider2Moved_; }
    const std::wstring& GetUserMarkers() const { return userMarkers_; }
    void SetUserMarkers(const std::wstring& markers) { userMarkers_ = markers; }

    /// The marker ratios and labels drawn along the median.
    struct Marker {
        double ratio;
        std::string label;
    };
    std::vector<Marker> Markers() const;
    /// Where the markers were drawn last (their centres).
    const std::vector<Point>& GetMarkerPoints() const { return markerPoints_; }

private:
    /// Re-derives points 3 to 11 with the median end at q's bar.
    void MedianEndStep(const ChartPoint& q);
    void MedianEndFromScreen();
    void Slide(int x, int y, int line);
    void Reproject(int line);
    void Pin(int line);
    ChartPoint ScreenToChartUnsnapped(int x, int y);
    Point S(int i) const { return ChartToScreen(points_[static_cast<std::size_t>(i)]); }
    void DrawMarkers(DrawSurface& dc);
    void DrawWarningLines(DrawSurface& dc);

    std::wstring userMarkers_;
    bool slider1Moved_ = false;
    bool slider2Moved_ = false;
    std::vector<Point> markerPoints_;
};

}  // namespace orva::tools
