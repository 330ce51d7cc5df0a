#include "panel/HintRouting.h"

#include <array>

namespace orva::panel {

using namespace orva::document::hint;

bool IsForwardedHint(int hint) {
    return hint == kGeneral || (hint >= kChartDisplay && hint <= kTransactionsChanged) ||
           (hint >= kChartListChanged && hint <= kHedgingChanged) || hint == kBookOpened || hint == kBookUnloaded;
}

namespace {

using P = PageKind;
using A = TabAction;
using W = RouteWhen;

// Rows for the "general refresh" hints (0, 4091, 4092, 0xFFF1, 0xFFF5 and
// 123123) repeat per hint, since the hints are not one range.
constexpr std::array kRoutes{
    // The panel itself.
    HintRoute{kSelectPrefs, kSelectPrefs, P::Prefs, A::SelectTab, W::Always},
    HintRoute{kDeleteOrder, kDeleteOrder, P::Account, A::PostDeleteOrder, W::Always},
    // Preferences: the settings page of a tool, a study or an overlay kind
    // (the selected tab stays).
    HintRoute{kToolPage, kToolPage, P::Prefs, A::ShowToolPage, W::Always},
    HintRoute{kStudyPage, kStudyPage, P::Prefs, A::ShowStudyPage, W::Always},
    HintRoute{kOverlayPage, kOverlayPage, P::Prefs, A::ShowOverlayPage, W::Always},
    // Charts: the list of the book's charts and its current chart.
    HintRoute{kGeneral, kGeneral, P::Charts, A::Refresh, W::Always},
    HintRoute{kChartDisplay, kCurrentChanged, P::Charts, A::Refresh, W::Always},
    HintRoute{kChartListChanged, kChartListChanged, P::Charts, A::Refresh, W::Always},
    HintRoute{kBookOpened, kBookOpened, P::Charts, A::Refresh, W::Always},
    HintRoute{kBookUnloaded, kBookUnloaded, P::Charts, A::Refresh, W::Always},
    // Its commodity list after new data or a new choice of commodities.
    HintRoute{kDataReloaded, kDataReloaded, P::Charts, A::FillCombos, W::Always},
    // Account: its readouts on the account hints, while shown.
    HintRoute{kChartDisplay, kChartDisplay, P::Account, A::Refresh, W::Visible},
    HintRoute{kTransactionsChanged, kTransactionsChanged, P::Account, A::Refresh, W::Visible},
    // The hedging mode switched: the account page takes its other row set, shown or not.
    HintRoute{kHedgingChanged, kHedgingChanged, P::Account, A::Refresh, W::Always},
    // Notes: every forwarded hint, shown or not.
    HintRoute{kGeneral, kGeneral, P::Notes, A::SetChart, W::Always},
    HintRoute{kChartDisplay, kTransactionsChanged, P::Notes, A::SetChart, W::Always},
    HintRoute{kChartListChanged, kHedgingChanged, P::Notes, A::SetChart, W::Always},
    HintRoute{kBookOpened, kBookOpened, P::Notes, A::SetChart, W::Always},
    HintRoute{kBookUnloaded, kBookUnloaded, P::Notes, A::SetChart, W::Always},
    // COT, while shown: a changed chart list re-reads the current chart,
    // any other forwarded hint takes the active book again.
    HintRoute{kChartInserted, kCurrentChanged, P::Cot, A::Refresh, W::Visible},
    HintRoute{kGeneral, kGeneral, P::Cot, A::SetDocument, W::Visible, true},
    HintRoute{kChartDisplay, kTransactionsChanged, P::Cot, A::SetDocument, W::Visible, true},
    HintRoute{kChartListChanged, kHedgingChanged, P::Cot, A::SetDocument, W::Visible, true},
    HintRoute{kBookOpened, kBookOpened, P::Cot, A::SetDocument, W::Visible, true},
    HintRoute{kBookUnloaded, kBookUnloaded, P::Cot, A::SetDocument, W::Visible, true},
    // Data, while shown: the current chart's bars again after any forwarded hint.
    HintRoute{kGeneral, kGeneral, P::Data, A::Refresh, W::Visible},
    HintRoute{kChartDisplay, kTransactionsChanged, P::Data, A::Refresh, W::Visible},
    HintRoute{kChartListChanged, kHedgingChanged, P::Data, A::Refresh, W::Visible},
    HintRoute{kBookOpened, kBookOpened, P::Data, A::Refresh, W::Visible},
    HintRoute{kBookUnloaded, kBookUnloaded, P::Data, A::Refresh, W::Visible},
    // Key.
    HintRoute{kBookUnloaded, kBookUnloaded, P::Key, A::Clear, W::Always},
    HintRoute{kChartDisplay, kChartDisplay, P::Key, A::FillSpecs, W::Always},
    HintRoute{kHedgingChanged, kHedgingChanged, P::Key, A::FillSpecs, W::Always},
    HintRoute{kGeneral, kGeneral, P::Key, A::SetChart, W::BookActive},
    HintRoute{kChartInserted, kCurrentChanged, P::Key, A::SetChart, W::BookActive},
    HintRoute{kBookOpened, kBookOpened, P::Key, A::SetChart, W::BookActive},
    HintRoute{kBookUnloaded, kBookUnloaded, P::Key, A::SetChart, W::BookActive},
    HintRoute{kChartListChanged, kChartListChanged, P::Key, A::SetChart, W::BookActive},
    // Spreads.
    HintRoute{kBookUnloaded, kBookUnloaded, P::Spreads, A::Clear, W::Always},
    HintRoute{kSpreadCommodities, kSpreadCommodities, P::Spreads, A::FillCombos, W::Always},
    HintRoute{kDataReloaded, kDataReloaded, P::Spreads, A::FillCombos, W::Always},
    HintRoute{kGeneral, kGeneral, P::Spreads, A::Refresh, W::BookActiveVisible},
    HintRoute{kChartInserted, kCurrentChanged, P::Spreads, A::Refresh, W::BookActiveVisible},
    HintRoute{kBookOpened, kBookOpened, P::Spreads, A::Refresh, W::BookActiveVisible},
    HintRoute{kBookUnloaded, kBookUnloaded, P::Spreads, A::Refresh, W::BookActiveVisible},
    HintRoute{kChartListChanged, kChartListChanged, P::Spreads, A::Refresh, W::BookActiveVisible},
    // Options: everything after new data; while shown, the chart list's
    // changes refresh and any other forwarded hint follows the active chart.
    HintRoute{kDataReloaded, kDataReloaded, P::Options, A::RefreshAll, W::Always},
    HintRoute{kChartInserted, kCurrentChanged, P::Options, A::Refresh, W::Visible},
    HintRoute{kGeneral, kGeneral, P::Options, A::Sync, W::Visible, true},
    HintRoute{kChartDisplay, kTransactionsChanged, P::Options, A::Sync, W::Visible, true},
    HintRoute{kChartListChanged, kHedgingChanged, P::Options, A::Sync, W::Visible, true},
    HintRoute{kBookOpened, kBookOpened, P::Options, A::Sync, W::Visible, true},
    HintRoute{kBookUnloaded, kBookUnloaded, P::Options, A::Sync, W::Visible, true},
    // Autopilot: a study switched on or off refreshes it whenever it exists;
    // the general refresh hints while it is shown.
    HintRoute{kStudyToggled, kStudyToggled, P::Autopilot, A::Refresh, W::Always},
    HintRoute{kGeneral, kGeneral, P::Autopilot, A::Refresh, W::Visible},
    HintRoute{kChartInserted, kCurrentChanged, P::Autopilot, A::Refresh, W::Visible},
    HintRoute{kBookOpened, kBookOpened, P::Autopilot, A::Refresh, W::Visible},
    HintRoute{kBookUnloaded, kBookUnloaded, P::Autopilot, A::Refresh, W::Visible},
    HintRoute{kChartListChanged, kChartListChanged, P::Autopilot, A::Refresh, W::Visible},
};

bool Applies(RouteWhen when, bool visible, bool bookActive) {
    switch (when) {
        case RouteWhen::Always: return true;
        case RouteWhen::Visible: return visible;
        case RouteWhen::BookActive: return bookActive;
        case RouteWhen::BookActiveVisible: return bookActive && visible;
    }
    return false;
}

}  // namespace

std::span<const HintRoute> HintRoutes() { return kRoutes; }

std::vector<TabCall> RouteHint(int hint, PageKind visible, bool bookActive) {
    std::vector<TabCall> calls;
    std::array<bool, kPageKindCount> matched{};
    for (const HintRoute& r : kRoutes) {
        if (hint < r.first || hint > r.last) continue;
        auto& pageMatched = matched[static_cast<std::size_t>(r.page)];
        if (r.otherwise && pageMatched) continue;
        pageMatched = true;
        if (Applies(r.when, r.page == visible, bookActive)) calls.push_back({r.page, r.action});
    }
    return calls;
}

}  // namespace orva::panel
