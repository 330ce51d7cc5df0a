/*
 * Keeps one fixed table with the tab caption and failure name of each page kind, and answers
 * lookups on it. PageOf uses the kind's number directly as an index into the table, so the rows
 * must stay in the order of the enum's values. PageKindOf is the way in for plain numbers and
 * turns those out of range into nullopt, whereas PageOf treats them as an error.
 */
#include "panel/PanelPages.h"

#include "platform/Error.h"

namespace orva::panel {

const std::array<PageInfo, kPageKindCount>& Pages() {
    static constexpr std::array<PageInfo, kPageKindCount> kPages{{
        {PageKind::Charts, L"Charts", L""},
        {PageKind::Account, L"Account", L"Account Dialog"},
        {PageKind::Notes, L"Notes", L"Notes Dialog"},
        {PageKind::Cot, L"COT", L"Cot Dialog"},
        {PageKind::Data, L"Data", L"Data Dialog"},
        {PageKind::Reserved, L"", L""},
        {PageKind::Key, L"Key", L"Label Dialog"},
        {PageKind::Spreads, L"Spreads", L"Spreads Dialog"},
        {PageKind::Options, L"Options", L"Options Dialog"},
        {PageKind::Prefs, L"Prefs", L"Prefs Dialog"},
        {PageKind::Autopilot, L"Autopilot", L""},
    }};
    return kPages;
}

const PageInfo& PageOf(PageKind kind) {
    const int n = static_cast<int>(kind);
    ORVA_REQUIRE(n >= 0 && n < kPageKindCount, "Unknown control panel page kind");
    return Pages()[static_cast<std::size_t>(n)];
}

std::optional<PageKind> PageKindOf(int number) {
    if (number < 0 || number >= kPageKindCount) return std::nullopt;
    return static_cast<PageKind>(number);
}

int LowerPaneFor(PageKind kind) {
    if (kind == PageKind::Account) return 2;
    if (kind == PageKind::Autopilot) return 1;
    return 0;
}

}  // namespace orva::panel
