#pragma once
// What the window of a settings page needs of the page's logic: the rows it
// builds its controls from, what each control shows, and the user's changes.
// The chart-settings pages (PageEngine) and the order-marker pages
// (OrderMarkerPage) both answer it, so one window class (TablePage) serves them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "prefs/PageRows.h"

namespace orva::prefs {

/// What a control shows.
struct ControlState {
    std::wstring text;     ///< edits, the size lists' edit part, the font list's face; a caption that changes
    int selection = -1;    ///< lists: the selected item, -1 none
    int check = 0;         ///< check boxes and radio buttons: 0, 1 (or 2 for three-state boxes)
    std::uint32_t colour = 0;
    int position = 0;      ///< sliders
    double low = 0;        ///< sliders and spins: the range
    double high = 100;
    bool enabled = true;
    bool visible = true;
    std::vector<std::wstring> items;     ///< a list filled at run time (`PageRow::runtimeItems`)
    std::vector<std::int64_t> itemData;  ///< what each of those items stands for (the page's hooks read it)
};

class PageModel {
public:
    virtual ~PageModel() = default;
    /// The page's rows in layout order.
    virtual std::span<const PageRow> Rows() const = 0;
    /// The state of a control (a control the page does not have fails).
    virtual const ControlState& State(int control) const = 0;
    /// The row of a control (null for none).
    virtual const PageRow* RowOf(int control) const = 0;
    /// A drawing-tool or order-marker page (its font list finds a face ignoring case).
    virtual bool IsToolPage() const = 0;
    // The user's actions: the control shows the new state, then the page handles it.
    virtual void Type(int control, std::wstring text) = 0;
    /// The focus left a control the user may have typed into.
    virtual void Leave(int control) = 0;
    virtual void Select(int control, int index) = 0;
    virtual void Check(int control, int state) = 0;
    virtual void Pick(int control, std::uint32_t colour) = 0;
    /// A slider moved to a position (kept inside its range).
    virtual void Slide(int /*control*/, int /*position*/) {}
    /// A click of a push button.
    virtual void Click(int /*control*/) {}
    /// A click of a spin's up (+1) or down (-1) arrow: the number of its edit
    /// moves by the step inside the spin's range and is typed into the edit
    /// (nothing when it does not change).
    virtual void Step(int /*control*/, int /*direction*/) {}
};

}  // namespace orva::prefs
