#pragma once
// The one engine behind every settings page. It holds what the page's
// controls show (their state), fills them from the target chart through the
// page's rows (LoadControls, under the updating guard, changing no chart
// value), and carries out a change of any control by its row: store the
// value into the chart, correct what must be corrected, drop the study's
// cached series, mark the Autopilot, update the dependent controls, redraw.
// The window of a page feeds its controls' changes in and shows the state;
// the tests drive the same engine with no window at all.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "prefs/PageBindings.h"
#include "prefs/PageModel.h"
#include "prefs/PageRows.h"
#include "prefs/PageServices.h"
#include "prefs/ToolPageFrame.h"
#include "tools/Tool.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::autopilot {
struct AutopilotStrategy;
}

namespace orva::prefs {

class PageEngine;

/// What a page's table cannot say.
struct PageHooks {
    /// After the common filling of LoadControls, with the guard still set.
    std::function<void(PageEngine&, orva::chart::OrvaChart&)> afterLoad;
    /// A change of a control whose handling is the page's own: called with
    /// the target chart (never while the guard is set); returns true when it
    /// handled the change, false for the common handling of its row.
    std::function<bool(PageEngine&, orva::chart::OrvaChart&, const PageRow&)> onChange;
    /// After the common handling of a row stored its value, before the
    /// invalidation and the redraw; `accepted` is false for a corrected value.
    std::function<void(PageEngine&, orva::chart::OrvaChart&, const PageRow&, bool accepted)> afterStore;
    /// The user left an edit (never while the guard is set): the page puts
    /// right what it did not take while the text was typed.
    std::function<void(PageEngine&, orva::chart::OrvaChart&, const PageRow&)> onLeave;
};

/// One page: its study kind (the section its buttons and copy address; -1
/// the chart's display section), its Autopilot signal system (-1 none), its
/// rows and hooks. A drawing-tool page names its Preferences tab page
/// (`toolPage`, 3 to 32): its rows then edit the style block of the page's
/// target (the selected tool of its types, the tool being drawn or the
/// template, ToolPageFrame.h) in place of the chart.
struct PageDef {
    int kind = -1;
    int system = -1;
    std::span<const PageRow> rows;
    PageHooks hooks;
    int toolPage = 0;
};


/// The default buttons on one section of the target chart: the factory or
/// the user's defaults are loaded (the studies shown stay shown), the
/// section's series dropped when `invalidate`, and the chart redrawn. False
/// (and nothing done) without a target chart.
bool LoadSectionDefaults(PageServices& services, int section, bool factory, bool invalidate);
/// Saves the section of the target chart as the user's defaults (shared by every book).
bool SaveSectionDefaults(PageServices& services, int section);

/// Whether a chart's strategy trades a signal system: its system, or its
/// second system while the condition indicator is on.
bool StrategyTrades(const orva::autopilot::AutopilotStrategy& strategy, int system);

class PageEngine : public PageModel {
public:
    /// Checks every row against the setting it names (a row whose setting
    /// does not exist, or does not fit its control, fails here).
    PageEngine(const PageDef& def, PageServices& services);

    const PageDef& Def() const { return def_; }
    std::span<const PageRow> Rows() const override { return def_.rows; }
    bool IsToolPage() const override { return def_.toolPage != 0; }
    PageServices& Services() { return services_; }
    bool Updating() const { return updating_; }

    /// Fills every control from the target chart, or from the tool page's
    /// target, then the enabling rules; nothing while the guard is set. A
    /// tool page without a target shows, while a tool of its types is about
    /// to be drawn, the values that next tool will take (and edits nothing);
    /// otherwise it leaves its controls as they are.
    void LoadControls();
    /// While LoadControls fills a tool page: the tool whose values it shows
    /// (the target tool, or one made as the next tool of the type being
    /// drawn will be, with what it keeps beside its style block); null
    /// otherwise. The pages' own fillings read their extra state from it.
    orva::tools::Tool* ShownTool() const { return shown_; }
    /// Copies the page's section from the target chart to every other chart
    /// of the book; a tool page copies its target's style over every other
    /// tool of its types.
    void ApplyToAllCharts();
    /// A tool page's target, found anew (none for a chart page).
    ToolTarget FindTarget();

    // --- the user's actions: the control shows the new state, then the page handles it
    void Type(int control, std::wstring text) override;
    void Leave(int control) override;
    void Select(int control, int index) override;
    void Check(int control, int state) override;
    void Pick(int control, std::uint32_t colour) override;
    void Slide(int control, int position) override;
    void Click(int control) override;
    void Step(int control, int direction) override;

    /// The state of a control (a control the page does not have fails).
    const ControlState& State(int control) const override;
    ControlState& MutableState(int control);
    bool Has(int control) const { return states_.count(control) != 0; }
    /// The row of a control (null for none).
    const PageRow* RowOf(int control) const override;

    // --- for the pages' hooks
    /// Fills one control from the chart (the guard is set while it runs).
    void Fill(const PageRow& row, orva::chart::OrvaChart& chart);
    /// The common ending of a change: invalidate and the Autopilot rule as
    /// the row's effects say, then the redraw unless the row sends its own hints.
    void Finish(const PageRow& row, orva::chart::OrvaChart& chart, bool computed);
    /// Re-evaluates every enabling rule on the chart.
    void ApplyEnabling(orva::chart::OrvaChart& chart);
    /// A tool page: writes the edited style back into its target (hooks that
    /// write a style field call it before they redraw).
    void CommitStyle();
    /// A tool page: the style being edited (its target's, as loaded or changed
    /// last); enabling rules that follow a bit rather than its box read it.
    const orva::settings::ToolStyle& EditedStyle() const { return style_; }

    /// The chart value of a row as an integer (flags, integers, colours, list
    /// indexes, a pen's style or width); as a double; the pen a row edits.
    std::int64_t ReadInt(const PageRow& row, orva::chart::OrvaChart& chart) const;
    double ReadDouble(const PageRow& row, orva::chart::OrvaChart& chart) const;
    void WriteInt(const PageRow& row, orva::chart::OrvaChart& chart, std::int64_t value) const;
    void WriteDouble(const PageRow& row, orva::chart::OrvaChart& chart, double value) const;

private:
    void Changed(int control);
    void Handle(const PageRow& row, orva::chart::OrvaChart& chart);
    void SyncSameSetting(const PageRow& changed, orva::chart::OrvaChart& chart);
    void* Address(const PageRow& row, orva::chart::OrvaChart& chart) const;
    const PageBinding& BindingOf(const PageRow& row) const;
    /// A tool page takes its target's style to edit; false without a target.
    bool BeginStyle();
    /// A tool page: the tool it shows while it loads (its target tool, or a
    /// tool made as the next drawn one; null when it shows none).
    orva::tools::Tool* ToolToShow();

    const PageDef& def_;
    PageServices& services_;
    std::vector<std::optional<PageBinding>> bound_;  ///< per row, where its value lives (none for labels)
    ToolTarget target_;                               ///< a tool page's target while it is loaded or changed
    orva::settings::ToolStyle style_;                 ///< the style being edited
    std::unique_ptr<orva::tools::Tool> nextTool_;     ///< made to show the next tool's values
    orva::tools::Tool* shown_ = nullptr;              ///< the tool shown while the page loads
    std::map<int, ControlState> states_;
    std::map<int, std::size_t> rowIndex_;
    bool updating_ = false;
};

/// The tool a page shows while it loads, as the class its page edits (null for none or another class).
template <class T>
T* ShownToolAs(const PageEngine& e) {
    return dynamic_cast<T*>(e.ShownTool());
}

}  // namespace orva::prefs
