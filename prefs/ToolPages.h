#pragma once
// The drawing-tool and order-marker pages that are built as tables: one line
// per page in ToolPageDef. The Preferences tab makes an engine and a window
// for each page that has a table (an empty page for the others), loads it
// when its tool is selected or picked for drawing, and routes its four
// buttons and its Help button through the tool page frame.
//
// The identifiers the drawing-tool pages' own rules name are here; the
// controls every page shares carry the same identifiers (toolctl).
#include <string>

#include "prefs/PageEngine.h"

namespace orva::tools {
class Tool;
}

namespace orva::prefs {

/// The table of a drawing-tool or order-marker page (3 to 32); null for a
/// page not built as a table yet.
const PageDef* ToolPageDef(int page);

/// What "Apply To All Charts" copies beside the style block from a tool to
/// another tool of its page (the Fibonacci ruler's level texts, the
/// pitchfork's marker list, the regression channel's line pens).
void CopyToolPageExtras(int page, orva::tools::Tool& from, orva::tools::Tool& to);
/// After its defaults or a copy changed a tool: a tool whose geometry comes
/// from its settings (the regression channel) fits itself again.
void RefitToolOfPage(int page, orva::tools::Tool& tool);

namespace toolctl {
inline constexpr int kLineColour = 460, kLineStyle = 818, kLineWidth = 845, kSnap = 439;
inline constexpr int kFontFace = 604, kFontSize = 273, kTextColour = 245, kBold = 427, kItalic = 431;
inline constexpr int kShowText = 392, kLabelSet = 278;
inline constexpr int kBackground = 448, kFillBackground = 338, kShowArcs = 310, kAlwaysShowLines = 879;
}  // namespace toolctl

namespace page123 {
inline constexpr int kShowAB = 434, kShowBC = 435, kShowCD = 436, kProjections = 428;
inline constexpr int kFibAB = 745, kUserAB = 746, kEditAB = 558, kLabelsAB = 965, kModeAB = 238, kReverseAB = 873;
inline constexpr int kRetraceBC = 876, kFibBC = 749, kUserBC = 750, kEditBC = 561, kLabelsBC = 966, kModeBC = 240,
                     kReverseBC = 874;
inline constexpr int kFibCD = 751, kUserCD = 753, kEditCD = 562, kLabelsCD = 967, kModeCD = 243, kReverseCD = 875;
inline constexpr int kFibCD2 = 752, kUserCD2 = 754, kEditCD2 = 563;
}  // namespace page123

namespace pageline {
inline constexpr int kActionReaction = 277, kLock = 432, kExtensions = 430;
}

namespace pagefib {
inline constexpr int kUserRetracements = 873, kUserExtensions = 874, kUserProjections = 875;
inline constexpr int kEditRetracements = 597, kEditExtensions = 598, kEditProjections = 599;
inline constexpr int kShowExtensions = 388, kShowProjections = 385, kShowPredictions = 384, kShowTimeZones = 400,
                     kShow23And78 = 366;
}  // namespace pagefib

namespace pagefork {
inline constexpr int kWarningLine1 = 419;  ///< boxes "1" to "8" are 419 to 426
inline constexpr int kSlidingColour = 464, kSlidingStyle = 822, kSlidingWidth = 849;
inline constexpr int kWarningOne = 437, kWarningTwo = 438, kDistanceMarkers = 433, kFibMarkers = 756,
                     kUserMarkers = 764, kMarkerEdit = 597, kSchiffColour = 872;
}  // namespace pagefork

namespace pageshape {
inline constexpr int kArrowFill = 464, kArrowPoint = 490, kExtend = 336, kShowBorder = 374;
inline constexpr int kCrossColour = 451, kCrossStyle = 817, kCrossWidth = 844, kShowHorizontal = 380,
                     kShowVertical = 401, kCrossExtend = 429;
}  // namespace pageshape

/// A level text as the 123 tool keeps it: the text typed with ", " after it (nothing for an empty text).
std::wstring Tool123LevelText(const std::wstring& typed);

}  // namespace orva::prefs
