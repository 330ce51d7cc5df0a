/*
 * Keeps the panel's pages by kind and turns page changes and book update hints into calls on those
 * pages and on the host. Pages must be attached before they can receive calls; a kind without one
 * is passed over.
 */
#include "panel/ControlPanelModel.h"

namespace orva::panel {

void ControlPanelModel::AttachTab(PageKind kind, PanelTab* tab) {
    tabs_[static_cast<std::size_t>(PageOf(kind).kind)] = tab;
}

PanelTab* ControlPanelModel::GetTab(PageKind kind) const {
    return tabs_[static_cast<std::size_t>(PageOf(kind).kind)];
}

void ControlPanelModel::PageShown(PageKind kind) {
    // Set before the calls below, so code they run already reads the new page.
    active_ = kind;
    host_.ShowHideAutopilot(LowerPaneFor(kind));
    if (PanelTab* tab = GetTab(kind)) tab->OnPanelAction(TabAction::Shown, 0, nullptr);
}

void ControlPanelModel::OnDocUpdate(int hint, void* argument, bool bookActive) {
    if (!IsForwardedHint(hint)) return;
    for (const TabCall& call : RouteHint(hint, active_, bookActive)) {
        switch (call.action) {
            case TabAction::SelectTab:
                host_.SelectPage(call.page);
                break;
            case TabAction::PostDeleteOrder:
                host_.DeleteOrder();
                break;
            default:
                // The ledger follows only an attached account page, after its own refresh.
                if (PanelTab* tab = GetTab(call.page)) {
                    tab->OnPanelAction(call.action, hint, argument);
                    if (call.page == PageKind::Account && call.action == TabAction::Refresh) AccountRefreshed();
                }
                break;
        }
    }
}

}  // namespace orva::panel
