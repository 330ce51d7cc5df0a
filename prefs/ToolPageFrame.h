#pragma once
// What every drawing-tool settings page shares: the page of each tool type,
// its help page, which object a page edits (its target: the selected tool of
// its type on the current chart, the tool being drawn, or the style the next
// drawn tool starts from), the default buttons and "Apply To All Charts" on
// that target, and the font group's label sets. A tool page's own controls
// write into the target's style block and repaint (hint::kRedraw).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingTypes.h"

namespace orva::chart {
class OrvaChart;
}
namespace orva::tools {
class Tool;
}

namespace orva::prefs {

class PageServices;

struct ToolPageInfo {
    int page;                   ///< the Preferences tab's page number
    std::span<const int> types; ///< the tool types the page edits
    std::string_view helpPath;
};

/// The drawing-tool and order-marker pages (tab pages 3 to 32).
std::span<const ToolPageInfo> ToolPages();
const ToolPageInfo* ToolPageOf(int page);
/// The help site's page of a tool page (the site alone for a page without one).
std::string ToolPageHelpAddress(int page);
/// The program value that holds a page's style block (its first type's), -1 for none.
int ToolPageSettingsId(int page);
/// Whether a page edits the style the next tool starts from (the stamp and
/// regression channel pages edit placed tools only).
bool ToolPageHasTemplate(int page);

/// Where the user is in drawing: the tool being drawn (null for none), the
/// tool type picked for drawing (-1 none) and the style the next tool starts
/// from (null when the program keeps none).
struct ToolDrawingState {
    orva::tools::Tool* beingDrawn = nullptr;
    int drawingType = -1;
    orva::settings::ToolStyle* nextStyle = nullptr;
};

struct ToolTarget {
    enum class Kind { None, Tool, Template };
    Kind kind = Kind::None;
    orva::tools::Tool* tool = nullptr;
    orva::settings::ToolStyle* style = nullptr;  ///< the template's block
};

/// The first selected tool of a type in `types` on the chart, else the tool
/// being drawn when its type is one of them, else the template while such a
/// type is picked for drawing (unless `withTemplate` is false); none without a chart.
ToolTarget FindToolTarget(orva::chart::OrvaChart* chart, std::span<const int> types, const ToolDrawingState& drawing,
                          bool withTemplate = true);

/// The style a target shows; a default block for none.
orva::settings::ToolStyle TargetStyle(const ToolTarget& target);
/// Writes a whole style block into the target.
void SetTargetStyle(const ToolTarget& target, const orva::settings::ToolStyle& style);

/// The four buttons on a page's target (nothing for none), each ending with a
/// repaint; the caller reloads the page's controls after the first two. A
/// tool runs its own default operations (which also cover what it keeps
/// beside its style block); the template takes the page's stored block (the
/// stamp and regression channel pages have none, so only tools move there).
void ToolQvnDefaults(int page, const ToolTarget& target, PageServices& services);
void ToolMyDefaults(int page, const ToolTarget& target, PageServices& services);
void ToolSaveAsMyDefault(int page, const ToolTarget& target, PageServices& services);
/// Copies the target's style over every other tool of the page's types on
/// every chart of the book. The line pages copy field by field and leave the
/// third and fourth optional words and the last word alone.
/// From a tool, what its page keeps beside the block goes along (the
/// Fibonacci ruler's texts, the pitchfork's markers, the regression channel's
/// line pens, which then fits itself again).
void ToolApplyToAllCharts(int page, const ToolTarget& target, PageServices& services);


/// The label sets of the font group ("123", "(1)(2)(3)" ...), their index is the stored value.
std::span<const std::wstring_view> ToolLabelSets();
/// Chooses a label set: the first optional word takes the index; the labels
/// are in parentheses for an odd index.
void ChooseLabelSet(orva::settings::ToolStyle& style, int index);

}  // namespace orva::prefs
