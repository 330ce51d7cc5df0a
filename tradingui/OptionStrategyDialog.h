#pragma once
// "Option Strategy Calculator": the legs of a strategy on the current chart's
// contract in a list, their profit at expiration as a graph over 21 prices
// around the last close, and "Place Order(s)", which hands the legs to the
// account. Each leg is entered in the account's option order dialog.
#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "trading/OptionStrategy.h"

class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

namespace orva::chart {
class OrvaChart;
}

namespace orva::tradingui {

class StrategyLegList;
class StrategyGraph;

class OptionStrategyDialog : public wxDialog {
public:
    enum ControlId {
        kContractId = 798,
        kDateId = 799,
        kCloseId = 797,
        kStepId = 533,
        kTitleId = 700,
        kLegsId = 664,
        kGraphId = 188,
        kDeleteId = 185,
        kModifyId = 192,
        kAddId = 171,
        kHelpId = 189,
        kPrintId = 199,
    };

    /// The calculator of `chart` (not owned), listing the legs of `chain` (taken over).
    OptionStrategyDialog(wxWindow* parent, chart::OrvaChart& chart,
                         std::vector<std::unique_ptr<orva::trading::FuturesOptionOrder>>& chain);

    /// "Add New": a bought call of the chain's default option at the current
    /// bar, edited in the option order dialog; false when it was not added.
    bool AddNewLeg();
    /// "Add New" with the option order dialog's answer given: the leg as the dialog returned it.
    void AddLeg(std::unique_ptr<orva::trading::FuturesOptionOrder> leg);
    /// "Modify Selected" and "Delete Selected".
    void ModifySelected();
    void DeleteSelected();
    /// "Place Order(s)": the legs as the account's chain (the last row first).
    std::vector<std::unique_ptr<orva::trading::FuturesOptionOrder>> TakeChain() { return calc_.PlaceChain(); }

    const orva::trading::OptionStrategyCalc& Calc() const { return calc_; }
    wxListCtrl* Legs() const;
    wxWindow* Graph() const;
    wxStaticText* Title() const { return title_; }
    /// "Print Graph...": the legs and the graph through the print dialog.
    void PrintGraph();
    /// One printed page as the printer gets it, drawn on a white page of this size.
    wxBitmap PaintPrintPage(const wxSize& page, int pageIndex) const;
    /// The page "Help" opens in the browser.
    static std::string HelpAddress();
    /// The graph as the window paints it, at the graph's size.
    wxBitmap PaintGraph() const;

    /// A new bought call of the chain's default option on the current bar (null without options).
    std::unique_ptr<orva::trading::FuturesOptionOrder> NewLegProposal() const;

private:
    void ShowLegs();
    void OnStepText();

    chart::OrvaChart& chart_;
    orva::trading::OptionStrategyCalc calc_;
    StrategyLegList* legs_ = nullptr;
    StrategyGraph* graph_ = nullptr;
    wxStaticText* title_ = nullptr;
    wxTextCtrl* step_ = nullptr;
};

/// The facts of the calculator's header and table for a chart.
orva::trading::OptionStrategyCalc::ChartFacts StrategyFactsOf(const chart::OrvaChart& chart);

}  // namespace orva::tradingui
