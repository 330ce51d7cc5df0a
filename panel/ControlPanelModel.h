#pragma once
// The control panel without its window: the pages it holds by kind, the page
// shown, and what a book update hint makes it do. Hints pass through the one
// routing table (HintRouting); the panel's own actions go to its host (the
// window that selects tabs and posts to the main frame).
#include <array>

#include "panel/HintRouting.h"
#include "panel/PanelPages.h"

namespace orva::panel {

/// A page of the control panel, as the panel drives it.
class PanelTab {
public:
    virtual ~PanelTab() = default;
    /// One action of the routing table (or Shown); `hint` and `argument` are
    /// those of the hint that caused it (0 and null for Shown).
    virtual void OnPanelAction(TabAction action, int hint, void* argument) = 0;
};

/// What the panel asks of its window and of the main frame.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    /// Bring the page of that kind forward (the window then reports it with PageShown).
    virtual void SelectPage(PageKind kind) = 0;
    /// "QVNPRO_SHOWHIDE_AUTOPILOT": the lower pane for the page shown (LowerPaneFor).
    virtual void ShowHideAutopilot(int which) = 0;
    /// "QVNPRO_REFRESH_LEDGER".
    virtual void RefreshLedger() = 0;
    /// "QVNPRO_DELETE_ORDER".
    virtual void DeleteOrder() = 0;
};

class ControlPanelModel {
public:
    explicit ControlPanelModel(PanelHost& host) : host_(host) {}

    /// Registers the page of a kind (null: the kind has no page).
    void AttachTab(PageKind kind, PanelTab* tab);
    PanelTab* GetTab(PageKind kind) const;

    /// The kind of the page shown (the Charts page until another is shown).
    PageKind GetActivePage() const { return active_; }

    /// The window brought a page forward (the user's tab choice or SelectPage):
    /// the lower pane follows and the page is told it is shown.
    void PageShown(PageKind kind);

    /// A book update hint: the calls of the routing table, made on the pages
    /// that exist. Hints the panel does not forward are ignored.
    void OnDocUpdate(int hint, void* argument, bool bookActive);

    /// The account page was refreshed: the ledger follows.
    void AccountRefreshed() { host_.RefreshLedger(); }

private:
    PanelHost& host_;
    std::array<PanelTab*, kPageKindCount> tabs_{};
    PageKind active_ = PageKind::Charts;
};

}  // namespace orva::panel
