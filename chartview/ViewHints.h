#pragma once
// The update hints the chart window sends and answers (the argument of the
// document's UpdateAllViews), named once for the chart view's sources.

namespace orva::chartview {

inline constexpr int kHintKeepInSight = 1;
inline constexpr int kHintToolChanged = 4;
inline constexpr int kHintToolChosen = 4090;
inline constexpr int kHintCurrentChanged = 4092;
inline constexpr int kHintRebuildDrawCaches = 4093;
inline constexpr int kHintShowCurrentBar = 4095;
inline constexpr int kHintToolGone = 4097;
inline constexpr int kHintRedrawAll = 0xFFF1;
inline constexpr int kHintRedrawAll2 = 0xFFF5;
inline constexpr int kHintShowStudy = 0xFFF6;
inline constexpr int kHintChartLists = 123123;
inline constexpr int kHintPreferences = 123125;
inline constexpr int kHintToolPage = 123126;
inline constexpr int kHintOverlayPage = 123128;
inline constexpr int kHintShowMarkedBar = 123131;
inline constexpr int kHintDeleteOrder = 123133;

}  // namespace orva::chartview
