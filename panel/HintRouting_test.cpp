// The control panel's hint routing: each hint reaches the pages the table
// names, in table order, under the page's condition (shown, book active),
// through the real panel model with recording pages.
#include "panel/ControlPanelModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orva::panel {
namespace {

// The defaulted equality compares page, action and hint together, so comparing two logs checks
// their order and length as well as the calls themselves.
struct Recorded {
    PageKind page;
    TabAction action;
    int hint;
    bool operator==(const Recorded&) const = default;
};

// Spells a log out for failure messages. The scoped enums have no stream output of their own, so
// they are cast and appear as numbers.
std::string Text(const std::vector<Recorded>& calls) {
    std::ostringstream out;
    for (const Recorded& c : calls)
        out << "{page " << static_cast<int>(c.page) << ", action " << static_cast<int>(c.action) << ", hint "
            << c.hint << "} ";
    return out.str();
}

// Every recording page of a panel appends to the same log, so the log shows the order of calls
// across pages and not just within one.
class RecordingTab : public PanelTab {
public:
    RecordingTab(PageKind page, std::vector<Recorded>& log) : page_(page), log_(log) {}
    void OnPanelAction(TabAction action, int hint, void*) override { log_.push_back({page_, action, hint}); }

private:
    PageKind page_;
    // Held by reference: the log must outlive the page and stay at the same address.
    std::vector<Recorded>& log_;
};

// Stands in for the frame side of the panel and just notes each request. SelectPage does not
// report back to the model, so a test that wants another page shown must call PageShown itself.
class RecordingHost : public PanelHost {
public:
    void SelectPage(PageKind kind) override { selected.push_back(kind); }
    void ShowHideAutopilot(int which) override { lowerPane.push_back(which); }
    void RefreshLedger() override { ++ledgerRefreshes; }
    void DeleteOrder() override { ++deleteOrders; }
    std::vector<PageKind> selected;
    std::vector<int> lowerPane;
    int ledgerRefreshes = 0;
    int deleteOrders = 0;
};

/// A panel with a recording page for every kind that has a page.
struct Panel {
    // Declared before the model, which is constructed from it; members are initialised in
    // declaration order.
    RecordingHost host;
    std::vector<Recorded> log;
    ControlPanelModel model{host};
    std::vector<std::unique_ptr<RecordingTab>> tabs;
    Panel() {
        for (const PageInfo& p : Pages()) {
            // A kind with an empty caption gets no recording page, so a call routed to it would
            // not appear in the log.
            if (p.caption.empty()) continue;
            tabs.push_back(std::make_unique<RecordingTab>(p.kind, log));
            // The model is given a raw pointer while the vector keeps ownership. The pointer stays
            // good when the vector grows, because the page itself is on the heap.
            model.AttachTab(p.kind, tabs.back().get());
        }
    }
    // Brings a page forward as the starting state of a test. PageShown itself logs a Shown call
    // and sets the lower pane, so both records are wiped afterwards and what a test reads comes
    // from its hints alone.
    void Show(PageKind kind) {
        model.PageShown(kind);
        log.clear();
        // Assigns over the existing object, so the model goes on talking to the same host, now
        // with empty lists and zero counts.
        host = RecordingHost();
    }
};

using P = PageKind;
using A = TabAction;

struct RouteCase {
    const char* name;
    int hint;
    PageKind shown;
    bool bookActive;
    std::vector<Recorded> expected;  ///< the page calls, in order
};

TEST(HintRouting, EachHintReachesThePagesOfTheTableInOrder) {
    // Several cases come in pairs that differ in one condition. Hint 4092 reaches Cot when Cot is
    // shown and skips it when Charts is. Hint 0xFFF5 with a book active adds SetChart for Key and
    // Refresh for Spreads, each after that page's Clear.
    const std::vector<RouteCase> cases{
        {"chart switched, COT shown: COT re-reads the chart",
         4092, P::Cot, true,
         {{P::Charts, A::Refresh, 4092}, {P::Notes, A::SetChart, 4092}, {P::Cot, A::Refresh, 4092},
          {P::Key, A::SetChart, 4092}}},
        {"chart switched, COT hidden: COT is left alone",
         4092, P::Charts, true,
         {{P::Charts, A::Refresh, 4092}, {P::Notes, A::SetChart, 4092}, {P::Key, A::SetChart, 4092}}},
        {"a study switched, COT shown: the other hints take the book again; Autopilot refreshes",
         123132, P::Cot, true,
         {{P::Notes, A::SetChart, 123132}, {P::Cot, A::SetDocument, 123132}, {P::Autopilot, A::Refresh, 123132}}},
        {"account changed, account page shown",
         4090, P::Account, true,
         {{P::Charts, A::Refresh, 4090}, {P::Account, A::Refresh, 4090}, {P::Notes, A::SetChart, 4090},
          {P::Key, A::FillSpecs, 4090}}},
        {"account changed (4099), Options shown: options follow the chart",
         4099, P::Options, true,
         {{P::Notes, A::SetChart, 4099}, {P::Options, A::Sync, 4099}}},
        {"book unloaded with no book active, Spreads shown",
         0xFFF5, P::Spreads, false,
         {{P::Charts, A::Refresh, 0xFFF5}, {P::Notes, A::SetChart, 0xFFF5}, {P::Key, A::Clear, 0xFFF5},
          {P::Spreads, A::Clear, 0xFFF5}}},
        {"book unloaded with a book active, Spreads shown",
         0xFFF5, P::Spreads, true,
         {{P::Charts, A::Refresh, 0xFFF5}, {P::Notes, A::SetChart, 0xFFF5}, {P::Key, A::Clear, 0xFFF5},
          {P::Key, A::SetChart, 0xFFF5}, {P::Spreads, A::Clear, 0xFFF5}, {P::Spreads, A::Refresh, 0xFFF5}}},
        {"new data: the commodity lists refill, options reload everything",
         123129, P::Charts, true,
         {{P::Charts, A::FillCombos, 123129}, {P::Notes, A::SetChart, 123129}, {P::Spreads, A::FillCombos, 123129}, {P::Options, A::RefreshAll, 123129}}},
        {"spread commodities",
         123124, P::Charts, true,
         {{P::Notes, A::SetChart, 123124}, {P::Spreads, A::FillCombos, 123124}}},
        {"study settings page, tab unchanged",
         123127, P::Charts, true,
         {{P::Prefs, A::ShowStudyPage, 123127}, {P::Notes, A::SetChart, 123127}}},
        {"tool settings page",
         123126, P::Charts, true,
         {{P::Prefs, A::ShowToolPage, 123126}, {P::Notes, A::SetChart, 123126}}},
        {"overlay settings page",
         123128, P::Prefs, true,
         {{P::Prefs, A::ShowOverlayPage, 123128}, {P::Notes, A::SetChart, 123128}}},
        {"hedging switched: the account page takes the other row set",
         123135, P::Charts, true,
         {{P::Account, A::Refresh, 123135}, {P::Notes, A::SetChart, 123135}, {P::Key, A::FillSpecs, 123135}}},
        {"general hint 0, Autopilot shown",
         0, P::Autopilot, true,
         {{P::Charts, A::Refresh, 0}, {P::Notes, A::SetChart, 0}, {P::Key, A::SetChart, 0},
          {P::Autopilot, A::Refresh, 0}}},
        {"a hint the panel does not forward", 2, P::Cot, true, {}},
        {"0xFFF3 is not forwarded either", 0xFFF3, P::Notes, true, {}},
        {"just above the forwarded range", 123136, P::Notes, true, {}},
    };
    // Each case gets a new panel, so neither the shown page nor the log carries over from the case
    // before.
    for (const RouteCase& c : cases) {
        Panel panel;
        // Must precede the hint, since rows that depend on visibility are judged against the page
        // shown at that moment.
        panel.Show(c.shown);
        panel.model.OnDocUpdate(c.hint, nullptr, c.bookActive);
        // An empty expected list is a real check too: 123136, one past the last forwarded hint
        // 123135, must leave the log empty.
        EXPECT_EQ(panel.log, c.expected) << c.name << "\n  hint " << c.hint << "\n  expected " << Text(c.expected)
                                         << "\n  actual   " << Text(panel.log);
    }
}

// Both hints go to one panel without a reset between them, so the host and the log hold the
// results of the two together.
TEST(HintRouting, PanelActionsGoToTheHostNotToPages) {
    Panel panel;
    panel.Show(P::Notes);
    panel.model.OnDocUpdate(123125, nullptr, true);
    EXPECT_EQ(panel.host.selected, std::vector<PageKind>{P::Prefs}) << "123125 selects the preferences tab";
    panel.model.OnDocUpdate(123133, nullptr, true);
    EXPECT_EQ(panel.host.deleteOrders, 1) << "123133 posts QVNPRO_DELETE_ORDER";
    for (const Recorded& r : panel.log)
        EXPECT_TRUE(r.action != A::SelectTab && r.action != A::PostDeleteOrder) << Text(panel.log);
}

// Hint 4092 also has rows for Charts and Key, which are not attached here. The Notes row must
// still be applied, and the absent pages must not be called.
TEST(HintRouting, MissingPagesAreSkipped) {
    RecordingHost host;
    ControlPanelModel model(host);
    std::vector<Recorded> log;
    RecordingTab notes(P::Notes, log);
    model.AttachTab(P::Notes, &notes);
    model.OnDocUpdate(4092, nullptr, true);
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(log, (std::vector<Recorded>{{P::Notes, A::SetChart, 4092}})) << Text(log);
}

TEST(HintRouting, ShowingAPageSetsTheLowerPaneAndTellsThePage) {
    struct Case {
        PageKind page;
        int lowerPane;
    };
    // Account expects lower pane 2 and Autopilot 1; the other pages tried here expect 0.
    for (const Case c : {Case{P::Charts, 0}, Case{P::Account, 2}, Case{P::Autopilot, 1}, Case{P::Prefs, 0},
                         Case{P::Cot, 0}}) {
        Panel panel;
        // Called directly and not through Show, which would erase the very records checked below.
        panel.model.PageShown(c.page);
        EXPECT_EQ(panel.model.GetActivePage(), c.page);
        EXPECT_EQ(panel.host.lowerPane, std::vector<int>{c.lowerPane}) << "page " << static_cast<int>(c.page);
        EXPECT_EQ(panel.log, (std::vector<Recorded>{{c.page, A::Shown, 0}})) << Text(panel.log);
    }
}

TEST(HintRouting, AccountRefreshAlsoRefreshesTheLedger) {
    Panel panel;
    panel.Show(P::Account);
    panel.model.OnDocUpdate(4099, nullptr, true);
    EXPECT_EQ(panel.host.ledgerRefreshes, 1);
    // Also resets the ledger count from 1 to 0, so the final 0 means that the second hint added
    // nothing.
    panel.Show(P::Charts);
    panel.model.OnDocUpdate(4099, nullptr, true);
    EXPECT_EQ(panel.host.ledgerRefreshes, 0) << "the hidden account page is not refreshed";
}

// The failure name cannot be derived from the caption: page 6 is captioned Key but fails as "Label
// Dialog", and Charts and Autopilot have an empty one. Number 5 is not among the cases.
TEST(PanelPages, KindsCaptionsAndFailureNames) {
    struct Case {
        int number;
        const wchar_t* caption;
        const wchar_t* failure;
    };
    for (const Case c : {Case{0, L"Charts", L""}, Case{1, L"Account", L"Account Dialog"},
                         Case{2, L"Notes", L"Notes Dialog"}, Case{3, L"COT", L"Cot Dialog"},
                         Case{4, L"Data", L"Data Dialog"}, Case{6, L"Key", L"Label Dialog"},
                         Case{7, L"Spreads", L"Spreads Dialog"}, Case{8, L"Options", L"Options Dialog"},
                         Case{9, L"Prefs", L"Prefs Dialog"}, Case{10, L"Autopilot", L""}}) {
        const auto kind = PageKindOf(c.number);
        // Asserts instead of expecting, because the lines below dereference the optional.
        ASSERT_TRUE(kind) << c.number;
        EXPECT_EQ(PageOf(*kind).caption, c.caption) << c.number;
        EXPECT_EQ(PageOf(*kind).failureName, c.failure) << c.number;
    }
    // The nearest numbers outside the range tried above, 0 to 10, must give no kind.
    EXPECT_FALSE(PageKindOf(-1));
    EXPECT_FALSE(PageKindOf(11));
}

}  // namespace
}  // namespace orva::panel
