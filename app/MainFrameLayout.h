#pragma once
// The main window's geometry before any window exists: its first size and
// place on the screen, and the width of the control panel column. Pure
// functions, so the rules are tested without a display.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace orva::app {

/// The main window's first rectangle and whether it starts maximized.
struct FirstWindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
};

/// The first window on a screen of `screenWidth` × `screenHeight` pixels: nine
/// tenths of the width and 85 % of the height, truncated, centred; maximized on
/// screens of 800 pixels wide or less, or 600 high or less.
inline FirstWindowPlacement FirstWindowFor(int screenWidth, int screenHeight) {
    FirstWindowPlacement p;
    p.width = static_cast<int>(screenWidth * 9.0 / 10.0);
    p.height = static_cast<int>(screenHeight * 8.5 / 10.0);
    p.left = (screenWidth - p.width) / 2;
    p.top = (screenHeight - p.height) / 2;
    p.maximized = screenHeight <= 600 || screenWidth <= 800;
    return p;
}

/// The factory width of the control panel column at 96 pixels per inch.
inline constexpr int kFactoryControlPanelWidth = 385;

/// The control panel column for the stored width: the factory width is scaled
/// to the screen's pixels per logical inch (in single precision, truncated);
/// any other stored width is the user's own and is kept as it is.
inline int ControlPanelWidth(int storedWidth, int pixelsPerInch) {
    if (storedWidth != kFactoryControlPanelWidth) return storedWidth;
    return static_cast<int>(static_cast<float>(kFactoryControlPanelWidth) *
                            (static_cast<float>(pixelsPerInch) / 96.0f));
}

/// The factory height of the upper row (control panel and chart window).
/// Stored, it is no height the user chose: the settings give it when none is
/// stored.
inline constexpr int kFactoryUpperRowHeight = 250;
/// The lower pane's share of the height, in percent, while the user has not
/// dragged the divider.
inline constexpr int kLowerPaneSharePercent = 40;

/// The least heights of the two rows: the chart window with the least price
/// area and indicator panel it stays readable with, and the lower pane with
/// the Autopilot page's results bar whole and the least of its graph.
struct RowLeastHeights {
    int upper = 0;
    int lower = 0;
};

/// The upper row's height in a splitter whose two rows have `height` pixels
/// while the lower pane (Autopilot or account) shows. `stored` is the height
/// the user dragged the divider to, nothing when none is stored (the factory
/// height, a height below 0 or taller than any window, kMaxWindowSide, count
/// as none); the user's height holds. Without one the lower pane takes its
/// share of the height, each row keeping its least height while the window
/// holds both; in a window too low for both they share it in proportion to
/// their least heights. A height of 0 (not laid out yet) gives the factory
/// height.
inline int UpperRowHeight(std::optional<int> stored, int height, RowLeastHeights least);

/// The height to store after the upper row was resized: only a size the
/// user dragged the divider to while the lower pane shows; while the lower
/// pane is pushed out of sight the row's height is not the user's choice.
inline std::optional<int> UpperRowHeightToStore(int sashPosition, bool userDragged, bool lowerPaneShown);

/// Show commands and flags of a stored window placement.
inline constexpr unsigned kShowNormal = 1;
inline constexpr unsigned kShowMaximized = 3;
inline constexpr unsigned kShowMinimized = 2;
inline constexpr unsigned kShow = 5;
inline constexpr unsigned kRestoreToMaximized = 2;  ///< flag: a minimized window was maximized before

/// The main window's stored placement: the "WindowPos" entry of the profile
/// section "Settings", ten numbers "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d".
struct WindowPlacement {
    unsigned flags = 0;
    unsigned showCommand = kShowNormal;
    int minX = -1, minY = -1;  ///< minimized position
    int maxX = -1, maxY = -1;  ///< maximized position
    int left = 0, top = 0, right = 0, bottom = 0;  ///< the normal (restored) rectangle

    bool operator==(const WindowPlacement&) const = default;
};

inline std::string FormatWindowPlacement(const WindowPlacement& p) {
    char text[160];
    std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCommand, p.minX, p.minY,
                  p.maxX, p.maxY, p.left, p.top, p.right, p.bottom);
    return text;
}

/// The placement of a stored text; nullopt unless all ten numbers are there,
/// each a whole number in range, separated by single commas.
inline std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text) {
    long long v[10];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 10; ++i) {
        if (i > 0) {
            if (p == end || *p != ',') return std::nullopt;
            ++p;
        }
        auto [next, ec] = std::from_chars(p, end, v[i]);
        if (ec != std::errc() || next == p) return std::nullopt;
        const bool unsignedField = i < 2;
        if (unsignedField ? (v[i] < 0 || v[i] > 0xFFFFFFFFLL) : (v[i] < -2147483648LL || v[i] > 2147483647LL))
            return std::nullopt;
        p = next;
    }
    if (p != end) return std::nullopt;
    WindowPlacement w;
    w.flags = static_cast<unsigned>(v[0]);
    w.showCommand = static_cast<unsigned>(v[1]);
    w.minX = static_cast<int>(v[2]);
    w.minY = static_cast<int>(v[3]);
    w.maxX = static_cast<int>(v[4]);
    w.maxY = static_cast<int>(v[5]);
    w.left = static_cast<int>(v[6]);
    w.top = static_cast<int>(v[7]);
    w.right = static_cast<int>(v[8]);
    w.bottom = static_cast<int>(v[9]);
    return w;
}

/// The placement stored when the window closes: a minimized window reopens
/// shown, maximized when it was maximized before it was minimized.
inline WindowPlacement PlacementOnClose(bool minimized, bool maximized, bool wasMaximizedBeforeMinimized,
                                        int left, int top, int right, int bottom) {
    WindowPlacement p;
    p.flags = minimized && wasMaximizedBeforeMinimized ? kRestoreToMaximized : 0;
    p.showCommand = maximized ? kShowMaximized : kShowNormal;
    if (minimized) p.showCommand = kShow;
    if (p.flags & kRestoreToMaximized) p.showCommand = kShowMaximized;
    p.left = left;
    p.top = top;
    p.right = right;
    p.bottom = bottom;
    return p;
}

/// The smallest main window that still shows the control panel beside a
/// chart: a stored or tracked size below it is never used.
inline constexpr int kMinWindowWidth = 640;
inline constexpr int kMinWindowHeight = 400;
/// The largest window side taken from a stored placement.
inline constexpr int kMaxWindowSide = 1 << 15;
/// How much of a restored window must lie on one screen (its title bar
/// within reach): this wide and this high.
inline constexpr int kMinVisibleWidth = 160;
inline constexpr int kMinVisibleHeight = 48;

/// A rectangle in screen pixels: left, top, width, height.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

/// Whether a window of this size is large enough to be used.
inline bool IsUsableWindowSize(int width, int height) {
    return width >= kMinWindowWidth && height >= kMinWindowHeight && width <= kMaxWindowSide &&
           height <= kMaxWindowSide;
}

/// Whether `rect` lies on one of `screens` far enough to be reached: its top
/// edge within that screen, and at least kMinVisibleWidth × kMinVisibleHeight
/// of it on that screen.
inline bool IsReachableOnScreens(const ScreenRect& rect, const std::vector<ScreenRect>& screens) {
    for (const ScreenRect& s : screens) {
        const long long left = std::max<long long>(rect.x, s.x);
        const long long right = std::min<long long>(static_cast<long long>(rect.x) + rect.width,
                                                    static_cast<long long>(s.x) + s.width);
        const long long top = std::max<long long>(rect.y, s.y);
        const long long bottom = std::min<long long>(static_cast<long long>(rect.y) + rect.height,
                                                     static_cast<long long>(s.y) + s.height);
        const bool topEdgeOnScreen = rect.y >= s.y && rect.y < static_cast<long long>(s.y) + s.height;
        if (topEdgeOnScreen && right - left >= kMinVisibleWidth && bottom - top >= kMinVisibleHeight) return true;
    }
    return false;
}

/// The normal (restored) rectangle of a stored placement when it can be used:
/// a usable size, reachable on one of the present screens. Nothing otherwise:
/// the window then keeps its first place and size.
inline std::optional<ScreenRect> UsableNormalRect(const WindowPlacement& p, const std::vector<ScreenRect>& screens) {
    const long long width = static_cast<long long>(p.right) - p.left;
    const long long height = static_cast<long long>(p.bottom) - p.top;
    if (width < kMinWindowWidth || height < kMinWindowHeight || width > kMaxWindowSide || height > kMaxWindowSide)
        return std::nullopt;
    const ScreenRect rect{p.left, p.top, static_cast<int>(width), static_cast<int>(height)};
    if (!IsReachableOnScreens(rect, screens)) return std::nullopt;
    return rect;
}

/// The normal rectangle to store when the window closes: the tracked one when
/// it is usable, else `fallback` (the first window's rectangle), so that a
/// window squeezed by accident never reopens squeezed.
inline ScreenRect NormalRectToStore(const ScreenRect& tracked, const ScreenRect& fallback) {
    return IsUsableWindowSize(tracked.width, tracked.height) ? tracked : fallback;
}

inline int UpperRowHeight(std::optional<int> stored, int height, RowLeastHeights least) {
    if (height <= 0) return kFactoryUpperRowHeight;
    if (stored && *stored >= 0 && *stored <= kMaxWindowSide && *stored != kFactoryUpperRowHeight) return *stored;
    const long long upper = std::max(least.upper, 0), lower = std::max(least.lower, 0);
    if (height < upper + lower)
        return static_cast<int>(static_cast<long long>(height) * upper / (upper + lower));
    const int share = height - static_cast<int>(static_cast<long long>(height) * kLowerPaneSharePercent / 100);
    return std::clamp(share, static_cast<int>(upper), height - static_cast<int>(lower));
}

inline std::optional<int> UpperRowHeightToStore(int sashPosition, bool userDragged, bool lowerPaneShown) {
    if (!userDragged || !lowerPaneShown || sashPosition < 0 || sashPosition > kMaxWindowSide) return std::nullopt;
    return sashPosition;
}

}  // namespace orva::app
