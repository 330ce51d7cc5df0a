#include "qa/TradingDialogsDrive.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/FrameShell.h"
#include "app/MainFrame.h"
#include "chart/OrvaChart.h"
#include "chartview/ChartViewGeometry.h"
#include "chartview/wx/ChartView.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VContractMonthOptions.h"
#include "panel/AccountLedger.h"
#include "panel/PanelPages.h"
#include "panel/wx/ControlPanel.h"
#include "panel/wx/ExtendedListCtrl.h"
#include "panel/wx/LedgerPage.h"
#include "platform/Utf8.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/OrderEntryDefaults.h"
#include "trading/OrvaAccount.h"
#include "tradingui/ClosePositionDialog.h"
#include "qa/DialogDrive.h"
#include "tradingui/ExerciseDialog.h"
#include "tradingui/FuturesOrderDialog.h"
#include "tradingui/OptionOrderDialog.h"
#include "tradingui/SpreadOrderDialog.h"
#include "tradingui/TransactionDialog.h"
#include "qa/UnattendedOrderDialogs.h"

namespace orva::qa {

using namespace orva::app;

namespace ui = orva::tradingui;

namespace {

void TradingDriveSay(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string TradingDriveShown(wxDialog& dialog) { return dialog.IsShown() && dialog.IsModal() ? "open" : "closed"; }

/// The futures order tool's command of the menu and toolbar, then a click on
/// the chart window at (x, y).
void TradingDriveOrderToolClick(CMainFrame& frame, int x, int y) {
    orva::chartview::ChartView& view = *frame.GetChartView();
    frame.Shell().RunCommand(32796);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent e(type);
        e.SetEventObject(&view);
        e.SetId(view.GetId());
        e.m_x = x;
        e.m_y = y;
        e.m_leftDown = type == wxEVT_LEFT_DOWN;
        view.GetEventHandler()->ProcessEvent(e);
    }
}

/// Chooses item `index` of the next popup menu `window` shows, with the
/// keyboard as a user would (arrow down to it, Return), once the menu is open.
class TradingDriveMenuChooser {
public:
    TradingDriveMenuChooser(wxWindow& window, int index) : window_(window), index_(index) {
        window_.Bind(wxEVT_MENU_OPEN, &TradingDriveMenuChooser::OnOpen, this);
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxUIActionSimulator keys;
            for (int i = 0; i <= index_; ++i) keys.Char(WXK_DOWN);
            keys.Char(WXK_RETURN);
        });
    }
    ~TradingDriveMenuChooser() {
        timer_.Stop();
        window_.Unbind(wxEVT_MENU_OPEN, &TradingDriveMenuChooser::OnOpen, this);
    }
    bool Opened() const { return opened_; }

private:
    void OnOpen(wxMenuEvent& e) {
        e.Skip();
        if (opened_ || !e.IsPopup()) return;
        opened_ = true;
        timer_.StartOnce(300);
    }

    wxWindow& window_;
    int index_;
    bool opened_ = false;
    wxTimer timer_;
};

std::string TradingDrivePrice(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

}  // namespace

void DriveFuturesOrderDialog(CMainFrame& frame, orva::document::COrvaDoc& doc) {
    doc.StepCurrentBar(-2);
    orva::chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();
    orva::chartview::ChartView& view = *frame.GetChartView();
    view.CaptureImage();  // a paint, for the geometry of the bars now shown
    const orva::chartview::ChartViewGeometry& g = view.GetGeometry();
    const int bar = chart.GetCurrentBar();
    const double price = static_cast<double>(chart.GetClose(bar)) + 10.0 * static_cast<double>(chart.GetTickSize());
    const int x = g.BarX(bar), y = g.PriceY(price);
    const std::size_t before = doc.GetAccount().Orders().Size();
    const std::size_t markersBefore = doc.GetAccount().MarkedOrders().size();

    using F = ui::FuturesOrderDialog;
    ModalDialogDriver driver(F::kWindowName, [](wxDialog& d, int run) {
        auto& dialog = static_cast<F&>(d);
        if (run == 0) {
            TradingDriveSay("order dialog \"" + dialog.GetTitle().utf8_string() +
                            "\": " + DescribeFuturesOrderEntry(dialog.Answer()));
            TradingDriveSay("futures dialog shows: type " + DriveText(d, F::kTypeId) + ", quantity " +
                            DriveText(d, F::kQuantityId) + ", price " + DriveText(d, F::kPriceId) +
                            ", commission " + DriveText(d, F::kCommissionId) + ", date label " +
                            DriveText(d, F::kDateLabelId));
            // No quantity: the dialog refuses and stays.
            TypeIntoField(d, F::kQuantityId, "0");
            PressButton(d, wxID_OK);
            TradingDriveSay("futures dialog after quantity 0: " + TradingDriveShown(d));
            // A limit to buy above the close: the account refuses it and opens the dialog again.
            TypeIntoField(d, F::kQuantityId, "2");
            ChooseItem(d, F::kTypeId, 2);
            TypeIntoField(d, F::kCommissionId, "$4.25");
            PressButton(d, wxID_OK);
            return;
        }
        TradingDriveSay("futures dialog opened again: type " + DriveText(d, F::kTypeId) + ", quantity " +
                        DriveText(d, F::kQuantityId) + ", commission " + DriveText(d, F::kCommissionId));
        ChooseItem(d, F::kTypeId, 0);  // Market
        PressButton(d, wxID_OK);
    });
    TradingDriveOrderToolClick(frame, x, y);
    driver.Stop();
    const std::size_t placed = doc.GetAccount().Orders().Size();
    TradingDriveSay("futures dialog runs: " + std::to_string(driver.Runs()) + "; marked orders on the chart " +
                    std::to_string(markersBefore) + " before, " +
                    std::to_string(doc.GetAccount().MarkedOrders().size()) + " after");
    doc.StepCurrentBar(1);
    // The new order, a bar later: filled on that bar's date.
    const orva::marketdata::VDate orderedOn = chart.GetBarDate(bar);
    for (const auto& o : doc.GetAccount().Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Futures && o->orderDate == orderedOn && o->description.empty() &&
            !o->TestAssociation(orva::trading::AssocPosition))
            std::printf("new futures order of %s: filled %d on %s; the next bar's date %s\n", orderedOn.Format(1).c_str(),
                        o->IsFilled() ? 1 : 0, o->filledDate.Format(1).c_str(),
                        chart.GetBarDate(chart.GetCurrentBar()).Format(1).c_str());
    std::printf("order placed at bar %d (x %d, y %d): %zu orders before, %zu after; current bar %d\n", bar, x, y,
                before, placed, chart.GetCurrentBar());
    std::fflush(stdout);
}

void DriveAccountDialogs(CMainFrame& /*frame*/, orva::document::COrvaDoc& doc) {
    orva::trading::OrvaAccount& account = doc.GetAccount();
    orva::chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();

    // A deposit: a text that is no number is refused, then an amount in the user's form.
    {
        using T = ui::TransactionDialog;
        const std::size_t before = account.Transactions().size();
        ModalDialogDriver driver(T::kDepositWindowName, [](wxDialog& d, int) {
            TradingDriveSay("deposit dialog \"" + d.GetTitle().utf8_string() + "\": amount " +
                            DriveText(d, T::kDepositAmountId));
            TypeIntoField(d, T::kDepositAmountId, "ten");
            PressButton(d, wxID_OK);
            TradingDriveSay("deposit dialog after \"ten\": " + TradingDriveShown(d));
            TypeIntoField(d, T::kDepositAmountId, "$1,250.50");
            PressButton(d, wxID_OK);
        });
        const bool deposited = account.OnDeposit();
        driver.Stop();
        const auto& t = account.Transactions();
        double last = 0.0;
        for (const auto& one : t)
            if (one.date == account.GetDate()) last = one.amount;
        std::printf("deposit: %d, transactions %zu before, %zu after, amount %.2f on the account date\n", deposited,
                    before, t.size(), last);
        std::fflush(stdout);
    }

    // An option order on the current chart at the strike nearest the close,
    // four weeks back (before the options expire), then closed in part and
    // exercised in part; the current bar then comes back.
    constexpr int kWeeksBack = 20;
    doc.StepCurrentBar(-kWeeksBack);
    DriveOptionDialogs(account, chart);
    doc.StepCurrentBar(kWeeksBack);
}

void DriveOptionDialogs(orva::trading::OrvaAccount& account, orva::chart::OrvaChart& chart) {
    orva::trading::FuturesOptionOrder* option = nullptr;
    if (chart.optionsMonth) {
        const int bar = chart.GetCurrentBar();
        const float close = chart.GetClose(bar);
        float strike = 0.0f;
        for (auto [it, end] = chart.optionsMonth->GetStrikes(); it != end; ++it)
            if (it->first.IsCall() && (strike == 0.0f || std::fabs(it->first.strike - close) < std::fabs(strike - close)))
                strike = it->first.strike;
        using O = ui::OptionOrderDialog;
        ModalDialogDriver driver(O::kWindowName, [](wxDialog& d, int) {
            auto* strikes = dynamic_cast<wxChoice*>(d.FindWindow(O::kStrikeId));
            TradingDriveSay("option dialog \"" + d.GetTitle().utf8_string() + "\": " +
                            std::to_string(strikes ? strikes->GetCount() : 0) + " strikes, first " +
                            (strikes && strikes->GetCount() ? strikes->GetString(0).utf8_string() : "") +
                            ", chosen " + DriveText(d, O::kStrikeId) + ", type " +
                            DriveText(d, O::kPutCallId) + ", premium " + DriveText(d, O::kPremiumId) +
                            ", delta " + DriveText(d, O::kDeltaId) + ", pay label " +
                            DriveText(d, O::kPayLabelId) + ", expiration " + DriveText(d, O::kExpirationId));
            // The next strike down the list, three contracts.
            const int chosen = strikes ? strikes->GetSelection() : -1;
            if (strikes && chosen + 1 < static_cast<int>(strikes->GetCount()))
                ChooseItem(d, O::kStrikeId, chosen + 1);
            TypeIntoField(d, O::kQuantityId, "3");
            const std::string premium = DriveText(d, O::kPremiumId);
            // No premium: the question's No keeps the dialog.
            TypeIntoField(d, O::kPremiumId, "0");
            PressButton(d, wxID_OK);
            TradingDriveSay("option dialog after premium 0: " + TradingDriveShown(d));
            TypeIntoField(d, O::kPremiumId, premium);
            TradingDriveSay("option dialog total for 3: " + DriveText(d, O::kTotalId) + ", strike " +
                            DriveText(d, O::kStrikeId));
            PressButton(d, wxID_OK);
        });
        const std::size_t before = account.Orders().Size();
        option = account.PlaceOptionOrderAtBar(nullptr, bar, strike, true, true,
                                               orva::trading::OrderEntryDefaults(orva::trading::kLookOptionCall));
        driver.Stop();
        std::printf("option order: %s, %zu orders before, %zu after, strike %.2f, quantity %d\n",
                    option ? "placed" : "none", before, account.Orders().Size(), option ? option->GetStrike() : 0.0,
                    option ? static_cast<int>(option->GetQuantity()) : 0);
        std::fflush(stdout);
    } else {
        TradingDriveSay("option order: the current chart has no option chain");
    }
    if (option == nullptr) return;

    // Part of the option position closed: more than it holds is refused.
    {
        using C = ui::ClosePositionDialog;
        ModalDialogDriver driver(C::kWindowName, [](wxDialog& d, int) {
            TradingDriveSay("close dialog \"" + d.GetTitle().utf8_string() + "\": quantity " +
                            DriveText(d, C::kQuantityId));
            TypeIntoField(d, C::kQuantityId, "9");
            PressButton(d, wxID_OK);
            TradingDriveSay("close dialog after 9: " + TradingDriveShown(d));
            TypeIntoField(d, C::kQuantityId, "1");
            PressButton(d, wxID_OK);
        });
        const std::size_t before = account.Orders().Size();
        account.ClosePosition(option);
        driver.Stop();
        std::printf("close position: %zu orders before, %zu after\n", before, account.Orders().Size());
        std::fflush(stdout);
    }

    // One contract exercised into futures.
    {
        using E = ui::ExerciseDialog;
        ModalDialogDriver driver(E::kWindowName, [](wxDialog& d, int) {
            TradingDriveSay("exercise dialog \"" + d.GetTitle().utf8_string() + "\": quantity " +
                            DriveText(d, E::kQuantityId) + ", commission " + DriveText(d, E::kCommissionId));
            TypeIntoField(d, E::kQuantityId, "1");
            TypeIntoField(d, E::kCommissionId, "$5.00");
            PressButton(d, wxID_OK);
        });
        auto exerciseOrders = [&account] {
            std::size_t n = 0;
            for (const auto& o : account.Orders().Orders())
                if (o->Kind() == orva::trading::OrderKind::Option)
                    n += static_cast<const orva::trading::FuturesOptionOrder&>(*o).Children().size();
            return n;
        };
        const std::size_t before = exerciseOrders();
        const bool exercised = account.ExerciseOption(option);
        driver.Stop();
        std::printf("exercise: %d, exercise orders %zu before, %zu after\n", exercised, before, exerciseOrders());
        std::fflush(stdout);
    }
}

void DriveSpreadOrderDialogs(CMainFrame& frame, orva::document::COrvaDoc& doc) {
    orva::trading::OrvaAccount& account = doc.GetAccount();
    // The spread of the account's spread order, opened as a chart.
    orva::marketdata::ContractKey spreadKey;
    for (const auto& o : account.Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Futures)
            if (const auto& f = static_cast<const orva::trading::FuturesOrder&>(*o);
                f.TestAssociation(orva::trading::AssocSpreadLeg))
                spreadKey = f.spreadKey;
    if (!spreadKey.IsSpread() || !doc.OpenChart(spreadKey) || !doc.GetCurrentChart() ||
        !doc.GetCurrentChart()->GetOrvaChart()->IsSpread()) {
        TradingDriveSay("spread order: the account's spread opens no spread chart");
        return;
    }
    orva::chart::OrvaChart& chart = *doc.GetCurrentChart()->GetOrvaChart();
    orva::chartview::ChartView& view = *frame.GetChartView();
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);  // the chart window takes the new chart
    view.CaptureImage();
    const orva::chartview::ChartViewGeometry& g = view.GetGeometry();
    const int bar = chart.GetCurrentBar();
    const double close = static_cast<double>(chart.GetClose(bar)), tick = static_cast<double>(chart.GetTickSize());
    const std::size_t before = account.Orders().Size();

    // A new spread order with the order tool: a buy stop at the close is
    // refused by the dialog, which stays; a tick above is placed.
    using S = ui::SpreadOrderDialog;
    {
        ModalDialogDriver driver(S::kWindowName, [close, tick](wxDialog& d, int) {
            auto& dialog = static_cast<S&>(d);
            TradingDriveSay("spread dialog \"" + d.GetTitle().utf8_string() + "\": " +
                            dialog.Leg1Text()->GetLabel().utf8_string() + "; " + DriveText(d, S::kLeg1LabelId) +
                            " " + DriveText(d, S::kLeg1SymbolId) + " ratio " + DriveText(d, S::kLeg1RatioId) +
                            ", " + DriveText(d, S::kLeg2LabelId) + " " + DriveText(d, S::kLeg2SymbolId) +
                            ", type " + DriveText(d, S::kTypeId) + ", side " +
                            (dialog.BuyCtrl()->GetValue() ? "buy" : "sell") + ", fills shown " +
                            std::to_string(dialog.Leg1FillCtrl()->IsShown()));
            ClickRadio(d, dialog.BuyCtrl()->GetId());
            ChooseItem(d, S::kTypeId, 0);
            TypeIntoField(d, S::kPriceId, TradingDrivePrice(close));
            PressButton(d, wxID_OK);
            TradingDriveSay("spread dialog after a buy stop at the close: " + TradingDriveShown(d));
            TypeIntoField(d, S::kQuantityId, "2");
            TypeIntoField(d, S::kPriceId, TradingDrivePrice(close + tick));
            PressButton(d, wxID_OK);
        });
        const double above = close + tick;
        TradingDriveOrderToolClick(frame, g.BarX(bar), g.PriceY(above));
        driver.Stop();
        std::printf("spread order tool click: chart type %d, bar %d of %d at %d,%d (prices %.2f to %.2f), dialog runs %d\n",
                    chart.GetChartType(), bar, chart.GetBarCount(), g.BarX(bar), g.PriceY(above),
                    static_cast<double>(g.drawLow), static_cast<double>(g.drawHigh), driver.Runs());
    }
    orva::trading::FuturesOrder* placed = nullptr;
    for (const auto& o : account.Orders().Orders())
        if (o->Kind() == orva::trading::OrderKind::Futures)
            if (auto& f = static_cast<orva::trading::FuturesOrder&>(*o);
                f.TestAssociation(orva::trading::AssocSpreadLeg) && !f.IsFilled() && f.spreadKey == spreadKey)
                placed = &f;
    std::printf("spread order placed: %zu orders before, %zu after; buy leg %s x %d, sell leg %s x %d, price %.2f "
                "(close %.2f)\n",
                before, account.Orders().Size(), placed ? orva::platform::WideToUtf8(placed->contract.GetText()).c_str() : "-",
                placed ? static_cast<int>(placed->quantity) : 0,
                placed && placed->LinkedOrder() ? orva::platform::WideToUtf8(placed->LinkedOrder()->contract.GetText()).c_str() : "-",
                placed && placed->LinkedOrder() ? static_cast<int>(placed->LinkedOrder()->quantity) : 0,
                placed ? placed->spreadPrice : 0.0, close);
    std::fflush(stdout);
    if (placed == nullptr) return;

    // The pending spread in the ledger: a right click on its row and the
    // menu's "Edit Order" open its dialog, where the quantity changes to 3.
    orva::panel::ControlPanel* panel = frame.GetControlPanelWindow();
    if (panel == nullptr) return;
    panel->SelectPage(orva::panel::PageKind::Account);
    for (int i = 0; i < 50 && !frame.GetLedgerPage(); ++i) wxTheApp->Yield(true);
    orva::panel::LedgerPage* ledger = frame.GetLedgerPage();
    if (ledger == nullptr) {
        TradingDriveSay("spread order edit: no ledger page");
        return;
    }
    ledger->ShowView(orva::panel::kPendingOrders);
    const int row = orva::panel::FindRowOfObject(ledger->Rows(), placed);
    std::printf("spread order in the pending orders: row %d, menu %s\n", row,
                row >= 0 ? orva::platform::WideToUtf8(orva::panel::LedgerMenuItems(orva::panel::kPendingOrders,
                                                                                  &ledger->Rows()[row])
                                                          .front()
                                                          .text)
                               .c_str()
                         : "-");
    std::fflush(stdout);
    if (row < 0) return;
    orva::panel::ExtendedListCtrl& list = *ledger->List();
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ModalDialogDriver driver(S::kWindowName, [](wxDialog& d, int) {
        auto& dialog = static_cast<S&>(d);
        TradingDriveSay("spread edit dialog \"" + d.GetTitle().utf8_string() + "\": quantity " +
                        DriveText(d, S::kQuantityId) + ", type " + DriveText(d, S::kTypeId) + ", price " +
                        DriveText(d, S::kPriceId) + ", date label " + DriveText(d, S::kDateLabelId) +
                        ", fills shown " + std::to_string(dialog.Leg1FillCtrl()->IsShown()));
        TypeIntoField(d, S::kQuantityId, "3");
        PressButton(d, wxID_OK);
    });
    TradingDriveMenuChooser chooser(*ledger, 0);
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, list.GetId());
    click.SetEventObject(&list);
    click.m_itemIndex = row;
    list.GetEventHandler()->ProcessEvent(click);
    driver.Stop();
    std::printf("spread order after the ledger's edit: menu shown %d, dialog runs %d, buy leg x %d, sell leg x %d\n",
                chooser.Opened() ? 1 : 0, driver.Runs(), static_cast<int>(placed->quantity),
                placed->LinkedOrder() ? static_cast<int>(placed->LinkedOrder()->quantity) : 0);
    std::fflush(stdout);
    DriveLedgerDoubleClick(*ledger, doc);
}

void DriveLedgerDoubleClick(orva::panel::LedgerPage& ledger, orva::document::COrvaDoc& doc) {
    // An open position of a single contract (a spread's legs would ask which
    // chart to open) whose chart is not the current one, from the first chart
    // of the book that lists one.
    long row = -1;
    const orva::trading::OrderBase* order = nullptr;
    for (orva::document::BookChart* chart : doc.Charts()) {
        const orva::marketdata::ContractKey shown = chart->GetContractKey();
        if (shown.IsSpread() || !doc.OpenChart(shown)) continue;
        ledger.ShowView(orva::panel::kOpenPositions);
        for (std::size_t i = 0; i < ledger.Rows().size() && row < 0; ++i) {
            const orva::trading::OrderBase* o = ledger.Rows()[i].Order();
            const orva::trading::FuturesOrder* f = ledger.Rows()[i].FuturesOrder();
            if (o == nullptr || o->contract == shown ||
                (f && (f->positionHasLegs || f->TestAssociation(orva::trading::AssocSpreadLeg))))
                continue;
            row = static_cast<long>(i);
            order = o;
        }
        if (row >= 0) break;
    }
    if (row < 0) {
        TradingDriveSay("ledger double-click: no open position of a single contract off the current chart");
        return;
    }
    const orva::marketdata::ContractKey key = order->contract;
    // The list's activation of the row, as a double-click on it sends.
    orva::panel::ExtendedListCtrl& list = *ledger.List();
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list.GetId());
    activate.SetEventObject(&list);
    activate.m_itemIndex = row;
    list.GetEventHandler()->ProcessEvent(activate);
    auto current = [&doc, &key] { return doc.GetCurrentChart() && doc.GetCurrentChart()->GetContractKey() == key; };
    for (int i = 0; i < 40 && !current(); ++i) {
        wxMilliSleep(50);
        wxTheApp->Yield(true);
    }
    const bool opened = current();
    bool selected = false;
    for (const orva::trading::OrderBase* o : doc.GetAccount().MarkedOrders())
        if (o == order) selected = order->TestAssociation(orva::trading::AssocSelected);
    std::printf("ledger double-click on %s: its chart current %d, its marker selected %d\n",
                orva::platform::WideToUtf8(key.GetText()).c_str(), opened ? 1 : 0, selected ? 1 : 0);
    std::fflush(stdout);
}

}  // namespace orva::qa
