#pragma once
// The pages of the control panel by their page kind (0 to 10), the number the
// rest of the program asks for (the account page 1, the preferences tab 9,
// the Autopilot tab 10), with each page's tab caption and the name its
// creation failure message gives.
#include <array>
#include <optional>
#include <string_view>

namespace orva::panel {

enum class PageKind : int {
    Charts = 0,
    Account = 1,
    Notes = 2,
    Cot = 3,
    Data = 4,
    Reserved = 5,  ///< a kind no page of this program has
    Key = 6,
    Spreads = 7,
    Options = 8,
    Prefs = 9,
    Autopilot = 10,
};

inline constexpr int kPageKindCount = 11;

struct PageInfo {
    PageKind kind;
    std::wstring_view caption;      ///< the tab's text; empty for a kind without a page
    std::wstring_view failureName;  ///< what "Failure to create dialog" names; empty when none
};

/// Every page kind, in kind order.
const std::array<PageInfo, kPageKindCount>& Pages();
const PageInfo& PageOf(PageKind kind);
/// The kind of a number 0 to 10; nullopt for any other.
std::optional<PageKind> PageKindOf(int number);

/// The caption of the message box shown when a page cannot be created.
inline constexpr const wchar_t* kCreateFailureCaption = L"Failure to create dialog";

/// What showing a page asks of the main frame's lower pane
/// ("QVNPRO_SHOWHIDE_AUTOPILOT"): 2 the account pane for the account page,
/// 1 the Autopilot pane for the Autopilot tab, 0 none for any other page.
int LowerPaneFor(PageKind kind);

}  // namespace orva::panel
