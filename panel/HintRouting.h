#pragma once
// Which control panel pages act on a book update hint, and how: one table of
// rows (hint range, page, action, condition), read in order. A row marked
// `otherwise` applies only when no earlier row of the same page matched the
// hint. The control panel forwards the hints IsForwardedHint names; the
// panel's own actions (selecting a tab, posting to the frame) are rows too.
#include <span>
#include <vector>

#include "document/ViewHints.h"
#include "panel/PanelPages.h"

namespace orva::panel {

/// True for the hints the control panel passes on to its pages: 0, 4090 to
/// 4099, 123123 to 123135, 0xFFF1 and 0xFFF5.
bool IsForwardedHint(int hint);

enum class TabAction {
    // Handled by the panel itself.
    SelectTab,         ///< select the row's page and bring it forward
    PostDeleteOrder,   ///< "QVNPRO_DELETE_ORDER" to the frame
    // Handled by the page.
    Shown,             ///< the page was brought forward (sent by the panel on a tab change)
    Refresh,           ///< re-read the current chart (the page's own refresh)
    SetDocument,       ///< take the active book again and rebuild
    SetChart,          ///< show the current chart of the active book
    Clear,             ///< the book is going: forget its contents
    FillSpecs,         ///< re-read the account's figures
    FillCombos,        ///< fill the commodity combos (with the hint's texts when it carries them)
    RefreshAll,        ///< reload everything after new data
    Sync,              ///< follow the active chart
    ShowToolPage,      ///< show the settings page of the hint's tool type
    ShowStudyPage,     ///< show the settings page of the hint's study kind
    ShowOverlayPage,   ///< show the settings page of the hint's overlay kind
};

enum class RouteWhen {
    Always,             ///< whenever the page exists
    Visible,            ///< only while the page is the one shown
    BookActive,         ///< only while a book is active
    BookActiveVisible,  ///< both
};

struct HintRoute {
    int first;  ///< hint range, inclusive
    int last;
    PageKind page;
    TabAction action;
    RouteWhen when;
    bool otherwise = false;
};

/// The routing table, in the order its rows are applied.
std::span<const HintRoute> HintRoutes();

/// One call the panel makes for a hint.
struct TabCall {
    PageKind page;
    TabAction action;
    bool operator==(const TabCall&) const = default;
};

/// The calls for a hint, in table order, given the page shown and whether a
/// book is active. Pages that do not exist are left to the caller.
std::vector<TabCall> RouteHint(int hint, PageKind visible, bool bookActive);

}  // namespace orva::panel
