/*
 * Runs the option strategy calculator window: a list of legs, a profit graph, a printout of both
 * and the modal call that gives the legs back to the account. The dialog owns one calculator,
 * filled first from the chart's facts and then with the incoming chain; the list, graph and
 * printout refer to it and keep no legs of their own. Adding, modifying or deleting changes the
 * calculator and then calls ShowLegs, so that the list and graph ask it again. After OK the caller
 * has to fetch the legs with TakeChain while the dialog still exists.
 */
#include "tradingui/OptionStrategyDialog.h"
#include "chartview/HelpAddress.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/app.h>
#include <wx/panel.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewController.h"
#include "chartview/wx/OpenUrl.h"
#include "marketdata/VContractMonthOptions.h"
#include "platform/Prompt.h"
#include "platform/wx/WxSurface.h"
#include "document/ActiveDocument.h"
#include "trading/AccountDialogs.h"
#include "tradingui/WithdrawDialog.h"

namespace orva::tradingui {

/// The legs list: each cell asks the calculator.
class StrategyLegList : public wxListCtrl {
public:
    // With wxLC_VIRTUAL the control stores no text and asks OnGetItemText for the cells it draws.
    // A changed leg therefore needs only a repaint, but the number of rows has to be set with
    // SetItemCount.
    StrategyLegList(wxWindow* parent, const orva::trading::OptionStrategyCalc& calc)
        : wxListCtrl(parent, OptionStrategyDialog::kLegsId, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES),
          calc_(calc) {}
    wxString OnGetItemText(long item, long column) const override {
        return wxString(calc_.Cell(int(item), int(column)));
    }
    // Starting from -1 means before the first row, so the rows come back in ascending order: with
    // rows 0 and 2 selected the result is {0, 2}, and with no selection it is empty.
    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
             i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            rows.push_back(int(i));
        return rows;
    }

private:
    const orva::trading::OptionStrategyCalc& calc_;
};

/// The profitability graph, painted through the drawing surface.
class StrategyGraph : public wxPanel {
public:
    // The graph is fitted to the client area, so a resize has to repaint the whole panel and not
    // just the newly uncovered strip.
    StrategyGraph(wxWindow* parent, const orva::trading::OptionStrategyCalc& calc)
        : wxPanel(parent, OptionStrategyDialog::kGraphId, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
          calc_(calc) {
        // wxAutoBufferedPaintDC requires this style; it also keeps the system from erasing the
        // background before the paint handler runs, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            Draw(dc);
        });
    }
    // Takes any DC so that PaintGraph can reuse it for a bitmap. The rectangle comes from the
    // panel's client size and not from the DC, so another target must have that same size to hold
    // the whole graph.
    void Draw(wxDC& dc) const {
        orva::platform::WxSurface surface(dc);
        const wxSize size = GetClientSize();
        orva::trading::DrawStrategyGraph(surface, orva::platform::Rect{0, 0, size.x, size.y}, calc_.Table());
    }

private:
    const orva::trading::OptionStrategyCalc& calc_;
};

orva::trading::OptionStrategyCalc::ChartFacts StrategyFactsOf(const chart::OrvaChart& chart) {
    orva::trading::OptionStrategyCalc::ChartFacts facts;
    const int bar = chart.GetCurrentBar();
    facts.contractText = chart.GetContractText();
    facts.barDate = chart.GetBarDate(bar);
    facts.expiration = chart.GetOptionsExpirationDate();
    // A close that cannot be read must not keep the dialog from opening: the failure is logged and
    // the calculator works with a close of 0.
    try {
        facts.close = chart.GetClose(bar);
    } catch (const std::exception& e) {
        chart.LogFailure("the option strategy has no close at bar " + std::to_string(bar), e);
        facts.close = 0;
    }
    facts.pointValue = chart.GetPointValue();
    facts.centsMode = chart.IsGrainSymbol();
    return facts;
}

OptionStrategyDialog::OptionStrategyDialog(wxWindow* parent, chart::OrvaChart& chart,
                                           std::vector<std::unique_ptr<orva::trading::FuturesOptionOrder>>& chain)
    : wxDialog(parent, 212, "Option Strategy Calculator", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      chart_(chart),
      calc_(StrategyFactsOf(chart)) {
    // The chain goes in before the controls are built, because the title text and the row count
    // are read from the calculator further down.
    calc_.TakeChain(chain);

    // Five columns for exactly five items make a single row; a sixth item would start a second
    // one.
    auto* header = new wxFlexGridSizer(5, FromDIP(wxSize(8, 2)));
    header->Add(new wxStaticText(this, wxID_ANY, "Calculate options strategies for commodity:"));
    header->Add(new wxStaticText(this, kContractId, wxString(calc_.ContractText())));
    header->Add(new wxStaticText(this, kDateId, wxString(calc_.DateText())));
    header->Add(new wxStaticText(this, wxID_ANY, "Market closed at:"), 0, wxALIGN_RIGHT);
    header->Add(new wxStaticText(this, kCloseId, wxString(calc_.CloseText())));
    auto* stepRow = new wxBoxSizer(wxHORIZONTAL);
    stepRow->AddStretchSpacer();
    stepRow->Add(new wxStaticText(this, wxID_ANY, "Graph Increment (in points):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    // The starting text is given here and the text handler is bound at the end, so opening the
    // dialog does not run OnStepText.
    step_ = new wxTextCtrl(this, kStepId, wxString(calc_.StepText()), wxDefaultPosition, FromDIP(wxSize(60, -1)));
    stepRow->Add(step_);

    legs_ = new StrategyLegList(this, calc_);
    wxItemAttr bold;
    bold.SetFont(legs_->GetFont().Bold());
    legs_->SetHeaderAttr(bold);
    // The position in StrategyColumns becomes the column number passed to Cell, the first being 0,
    // so both have to keep the same order.
    for (const auto& c : orva::trading::StrategyColumns())
        legs_->AppendColumn(c.heading, wxLIST_FORMAT_CENTRE, FromDIP(c.width));
    graph_ = new StrategyGraph(this, calc_);
    graph_->SetMinSize(FromDIP(wxSize(480, 300)));
    title_ = new wxStaticText(this, kTitleId, wxString(calc_.TitleText()), wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL);

    auto* legButtons = new wxBoxSizer(wxHORIZONTAL);
    legButtons->Add(new wxButton(this, kDeleteId, "Delete Selected"), 1, wxRIGHT, FromDIP(4));
    legButtons->Add(new wxButton(this, kModifyId, "Modify Selected"), 1, wxRIGHT, FromDIP(4));
    legButtons->Add(new wxButton(this, kAddId, "Add New"), 1);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Option Strategy:"));
    left->Add(legs_, 1, wxEXPAND | wxTOP, FromDIP(4));
    left->Add(legButtons, 0, wxEXPAND | wxTOP, FromDIP(4));
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(title_, 0, wxEXPAND);
    right->Add(graph_, 1, wxEXPAND | wxTOP, FromDIP(4));
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    // The list and the graph share the width 2 to 5: of 700 pixels the list gets about 200 and the
    // graph 500, and both grow with the window.
    middle->Add(left, 2, wxEXPAND | wxRIGHT, FromDIP(6));
    middle->Add(right, 5, wxEXPAND);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    auto* help = new wxButton(this, kHelpId, "Help");
    bottom->Add(help, 0, wxRIGHT, FromDIP(4));
    auto* print = new wxButton(this, kPrintId, "Print Graph...");
    bottom->Add(print);
    bottom->AddStretchSpacer();
    // Cancel and OK have no handler here. wxDialog ends the modal loop itself with the button's
    // id, which OptionStrategyCalculator compares with wxID_OK.
    bottom->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, FromDIP(4));
    auto* place = new wxButton(this, wxID_OK, "Place Order(s)");
    place->SetDefault();
    bottom->Add(place);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxALL, FromDIP(6));
    sizer->Add(stepRow, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(6));
    sizer->Add(middle, 1, wxEXPAND | wxALL, FromDIP(6));
    sizer->Add(bottom, 0, wxEXPAND | wxALL, FromDIP(6));
    SetSizerAndFit(sizer);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddNewLeg(); }, kAddId);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { orva::chartview::OpenUrl(HelpAddress()); }, kHelpId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PrintGraph(); }, kPrintId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ModifySelected(); }, kModifyId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); }, kDeleteId);
    step_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnStepText(); });
    // Has to come after the list and the graph exist, since it uses both; it gives the list its
    // first row count.
    ShowLegs();
}

// Defined here and not in the header, where the list and graph classes are only forward declared
// and could not be converted to their wx base classes.
wxListCtrl* OptionStrategyDialog::Legs() const { return legs_; }
wxWindow* OptionStrategyDialog::Graph() const { return graph_; }

// Null when the chart has no options month or the month has no strikes, so the default option is
// asked for only when there is at least one strike.
std::unique_ptr<orva::trading::FuturesOptionOrder> OptionStrategyDialog::NewLegProposal() const {
    if (!chart_.optionsMonth || chart_.optionsMonth->GetStrikeCount() < 1) return nullptr;
    auto leg = std::make_unique<orva::trading::FuturesOptionOrder>();
    const auto& key = chart_.optionsMonth->GetDefaultOption().GetOptionKey();
    // The two flags are call and buy, in the order ModifySelected passes them: true, true is a
    // bought call.
    leg->SetFill(chart_.GetContractKey(), key.strike, chart_.GetBarDate(chart_.GetCurrentBar()), true, true);
    return leg;
}

// The leg stays owned by this function while the request carries a plain pointer to it. If the
// order dialog is cancelled, the leg is freed on return and the calculator is untouched.
bool OptionStrategyDialog::AddNewLeg() {
    std::unique_ptr<orva::trading::FuturesOptionOrder> leg = NewLegProposal();
    orva::trading::AccountDialogs* dialogs = orva::trading::GetAccountDialogs();
    if (!leg || !dialogs) return false;
    orva::trading::OptionOrderRequest request;
    request.order = leg.get();
    request.isNew = true;
    if (!dialogs->EditOptionOrder(request).ok) return false;
    AddLeg(std::move(leg));
    return true;
}

void OptionStrategyDialog::AddLeg(std::unique_ptr<orva::trading::FuturesOptionOrder> leg) {
    if (!leg) return;
    // The option date follows the order date as the order dialog left it, so it has to be set
    // after the edit and before the calculator takes the leg.
    leg->SetOptionDate(leg->GetOrderDate());
    calc_.AddLeg(std::move(leg));
    ShowLegs();
}

// Opens the order dialog once for every selected row that has a leg; cancelling one keeps that leg
// and goes on with the next.
void OptionStrategyDialog::ModifySelected() {
    orva::trading::AccountDialogs* dialogs = orva::trading::GetAccountDialogs();
    if (!dialogs) return;
    for (int row : legs_->Selected()) {
        const orva::trading::FuturesOptionOrder* old = calc_.Leg(row);
        if (!old) continue;
        // The edit works on a fresh leg, so a cancelled dialog leaves the old one as it was.
        // SetFill takes no quantity, which is why it is copied separately; anything else that
        // should survive an edit has to be copied here too.
        auto leg = std::make_unique<orva::trading::FuturesOptionOrder>();
        leg->SetFill(old->contract, old->GetStrike(), old->GetOrderDate(), old->IsCall(), old->IsBuy());
        leg->SetQuantity(old->GetQuantity());
        orva::trading::OptionOrderRequest request;
        request.order = leg.get();
        // The new leg is handed over here, so neither `leg` nor `old` may be used after this call.
        if (dialogs->EditOptionOrder(request).ok) calc_.ReplaceLeg(row, std::move(leg));
    }
    ShowLegs();
}

void OptionStrategyDialog::DeleteSelected() {
    calc_.DeleteLegs(legs_->Selected());
    // A virtual list keeps its selection by row number, so a selected row 1 would stay selected
    // and point at the leg that moved up into it. The loop runs before ShowLegs lowers the count,
    // so it still covers all the old rows.
    for (long i = 0; i < legs_->GetItemCount(); ++i) legs_->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    ShowLegs();
}

// Runs on every change of the text, so the calculator also sees half-typed values. The list is not
// refreshed here.
void OptionStrategyDialog::OnStepText() {
    calc_.SetPriceStepText(step_->GetValue().ToStdWstring());
    graph_->Refresh();
}

// Call after any change to the legs. The explicit refresh matters when the count stays the same,
// as after a modified leg.
void OptionStrategyDialog::ShowLegs() {
    legs_->SetItemCount(calc_.LegCount());
    legs_->Refresh();
    graph_->Refresh();
}

namespace {

/// The legs and the graph on paper: the printer's whole page, the pages as
/// the calculator lays them out.
class StrategyPrintout final : public wxPrintout {
public:
    explicit StrategyPrintout(const orva::trading::OptionStrategyCalc& calc)
        : wxPrintout(wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Option Strategy")), calc_(calc) {}
    // wxWidgets calls this before it asks for the page range, so the layout is ready for
    // GetPageInfo, HasPage and OnPrintPage. Without a DC the layout stays as constructed.
    void OnPreparePrinting() override {
        wxDC* dc = GetDC();
        if (!dc) return;
        orva::platform::WxSurface surface(*dc, PrintSurfaceOptions());
        layout_ = orva::trading::LayoutStrategyPrint(surface, PageRect(), calc_.LegCount());
    }
    // The range is at least one page: a layout of 3 pages gives 1 to 3, and one of 0 pages gives 1
    // to 1, where HasPage then refuses page 1.
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = *from = 1;
        *maxPage = *to = std::max(1, layout_.PageCount());
    }
    bool HasPage(int page) override { return page >= 1 && page <= layout_.PageCount(); }
    bool OnPrintPage(int page) override {
        wxDC* dc = GetDC();
        if (!dc) return false;
        orva::platform::WxSurface surface(*dc, PrintSurfaceOptions());
        // wxWidgets counts pages from 1 and the drawing code from 0, so page 1 is drawn as index
        // 0.
        orva::trading::DrawStrategyPrintPage(surface, PageRect(), calc_, layout_, page - 1);
        return true;
    }

private:
    // Shared by the layout and the drawing, so that text is measured under the same options it is
    // drawn with.
    static orva::platform::WxSurface::Options PrintSurfaceOptions() {
        orva::platform::WxSurface::Options options;
        options.printing = true;
        return options;
    }
    orva::platform::Rect PageRect() {
        int w = 0, h = 0;
        GetPageSizePixels(&w, &h);
        return orva::platform::Rect{0, 0, w, h};
    }
    const orva::trading::OptionStrategyCalc& calc_;
    orva::trading::StrategyPrintLayout layout_;
};

}  // namespace

void OptionStrategyDialog::PrintGraph() {
    wxPrintDialogData options;
    options.EnablePageNumbers(false);
    options.EnableSelection(false);
    options.EnablePrintToFile(false);
    options.SetAllPages(true);
    wxPrinter printer(&options);
    StrategyPrintout printout(calc_);
    // Print also returns false when the user cancels the print dialog; only a real printer error
    // gets the message.
    if (!printer.Print(this, &printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        platform::ShowMessageBox(L"The graph could not be printed.", L"Print Graph",
                                 platform::kMbOk | platform::kMbIconWarning);
}

wxBitmap OptionStrategyDialog::PaintPrintPage(const wxSize& page, int pageIndex) const {
    // A bitmap needs a positive size, so a width or height of 0 becomes 1.
    wxBitmap bitmap(std::max(page.x, 1), std::max(page.y, 1), 24);
    {
        // The inner block ends the DC's life before the bitmap is returned; while selected into a
        // DC the bitmap is not free for other use.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        orva::platform::WxSurface surface(dc);
        const orva::platform::Rect rect{0, 0, page.x, page.y};
        const orva::trading::StrategyPrintLayout layout =
            orva::trading::LayoutStrategyPrint(surface, rect, calc_.LegCount());
        orva::trading::DrawStrategyPrintPage(surface, rect, calc_, layout, pageIndex);
    }
    return bitmap;
}

std::string OptionStrategyDialog::HelpAddress() {
    return orva::chartview::HelpPageAddress(orva::trading::kOptionStrategyHelpPage);
}

wxBitmap OptionStrategyDialog::PaintGraph() const {
    // Draw fits the graph to this same client size, so the picture fills the bitmap exactly.
    const wxSize size = graph_->GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        graph_->Draw(dc);
    }
    return bitmap;
}

// Returns false without touching the orders when no chart is active. Otherwise the dialog takes
// them over, and the caller gets legs back only after OK.
bool WxAccountDialogs::OptionStrategyCalculator(
    std::vector<std::unique_ptr<orva::trading::FuturesOptionOrder>>& orders) {
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!chart) return false;
    OptionStrategyDialog dialog(parent_, *chart, orders);
    // Cancel deletes the legs with the dialog.
    if (dialog.ShowModal() != wxID_OK) return false;
    orders = dialog.TakeChain();
    return true;
}


}  // namespace orva::tradingui
