/*
 * Builds the strategy results pane: a settings bar on top, a two-row statistics list, and below it
 * either the balance graph or the trades list. Edits in the bar go through the ResultsBar
 * functions into the document, and a true result is handed to the frame's callback. The way back
 * is RefreshPage, which widens the statistics, loads the page on show and, on a full refresh,
 * refills the bar's fields. The lists hold no figures: each cell is built from the engine when
 * asked for, while the graph keeps its own copy of the curve.
 */
#include "panel/wx/AutopilotPane.h"

#include <filesystem>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "autopilot/AutopilotEngine.h"
#include "chart/OrvaChart.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "panel/AutopilotResultsBar.h"
#include "panel/AutopilotStatsColumns.h"
#include "panel/AutopilotTrades.h"
#include "panel/wx/AutopilotDialogs.h"
#include "panel/wx/AutopilotPrintDialog.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "platform/wx/ControlWidth.h"
#include "platform/wx/WxSurface.h"
#include "panel/wx/DateField.h"

namespace orva::panel {

namespace {

// The pop-up menus' item numbers, below the toolkit's limit of 32767.
enum AutopilotGraphCommand { kGraphLine = 23907, kGraphHistogram = 23908, kGraphFill = 23909, kGraphProfitLoss = 23910 };

// Falls back to 96 when the display reports no resolution, so column widths are never scaled by
// zero or a negative figure.
int AutopilotScreenPpi() {
    const int ppi = wxGetDisplayPPI().x;
    return ppi > 0 ? ppi : 96;
}

}  // namespace

/// The statistics list: two rows whose cells are asked of the engine when painted.
class AutopilotStatsList : public wxListCtrl {
public:
    // A virtual list: wxWidgets stores no cell text and calls OnGetItemText for what it shows.
    // doc_ must therefore be set before BuildColumns runs, since measuring cells may already ask
    // for text.
    AutopilotStatsList(wxWindow* parent, document::COrvaDoc& doc)
        : wxListCtrl(parent, 894, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES |
                                                                           wxLC_VRULES | wxLC_SINGLE_SEL),
          doc_(doc) {
        BuildColumns();
        // A right click on a column's header offers the column setup.
        Bind(wxEVT_LIST_COL_RIGHT_CLICK, [this](wxListEvent& e) {
            // The column is -1 when the click lands on the header beyond the last column.
            if (e.GetColumn() < 0) return;
            wxMenu menu;
            menu.Append(kColumnSetupCommand, "Column Setup");
            // The callback runs only after OK. It leads to RebuildStatsColumns, which reads the
            // stored flags anew, so Cancel leaves the columns as they are.
            menu.Bind(wxEVT_MENU, [this](wxCommandEvent&) {
                StatsColumnsDialog dialog(wxGetTopLevelParent(this));
                if (dialog.ShowModal() == wxID_OK && onColumnsChanged) onColumnsChanged();
            }, kColumnSetupCommand);
            PopupMenu(&menu);
        });
    }

    static constexpr int kColumnSetupCommand = 23906;
    std::function<void()> onColumnsChanged;

    /// The columns of the stored choice, then the two rows.
    void BuildColumns() {
        flags_ = ReadStatsColumnFlags();
        DeleteAllColumns();
        const int ppi = AutopilotScreenPpi();
        // Hidden columns are skipped, so a list column is a position among the shown ones. With
        // only columns 0, 2 and 5 flagged, three are appended and list column 1 stands for
        // statistics column 2.
        for (int c = 0; c < kStatsColumnCount; ++c) {
            if (!flags_[c]) continue;
            const StatsColumnInfo& info = StatsColumns()[c];
            AppendColumn(wxString(info.header), wxLIST_FORMAT_RIGHT, ScaledColumnWidth(info.width, ppi));
        }
        // The count is set after the columns exist and before ShowResults measures the cells.
        SetItemCount(2);
        ShowResults();
    }

    /// The figures of the last run, each column as wide as its heading and its figures.
    void ShowResults() {
        platform::WidenColumnsToCells(*this);
        Refresh();
    }

    // Runs for each cell the list asks for and gives an empty text when there is no engine or the
    // position maps to no statistics column. It starts no calculation through EnsureCalculated,
    // unlike the graph's and the trades list's loading.
    wxString OnGetItemText(long item, long column) const override {
        document::BookAutopilot ap(&doc_);
        if (ap.Engine() == nullptr) return {};
        const int c = StatsColumnOfListColumn(ReadStatsColumnFlags(), static_cast<int>(column));
        if (c < 0) return {};
        StatsTextSource source;
        // The lambda refers to the local `ap`, so `source` must not outlive this call.
        source.statistic = [&ap](int index) { return ap.Statistic(index); };
        source.pointValue = ap.PointValue();
        source.tickSize = ap.TickSize();
        source.initialBalance = ap.Engine()->InitialBalance;
        return wxString(StatsCellText(c, static_cast<int>(item), source));
    }

private:
    document::COrvaDoc& doc_;
    StatsColumnFlags flags_{};
};

/// The balance graph: the curve copied from the engine on each refresh,
/// drawn with the chart's look into a buffer on every paint.
class AutopilotGraphPanel : public wxPanel {
public:
    AutopilotGraphPanel(wxWindow* parent, document::COrvaDoc& doc)
        : wxPanel(parent, 904, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE), doc_(doc) {
        // wxAutoBufferedPaintDC requires this background style; it also stops the background from
        // being erased before each paint, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            Draw(dc);
        });
        // Moving the mouse only stores the position and repaints from the copied curve; the engine
        // isn't asked for the curve again. Skip lets the default handling go on.
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            cursor_ = platform::Point{e.GetX(), e.GetY()};
            Refresh(false);
            e.Skip();
        });
        Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
            ShowMenu();
            e.Skip();
        });
        Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnCommand(e.GetId()); });
    }

    // Clears the old curve first, so when EnsureCalculated fails the graph is drawn empty instead
    // of showing the previous chart's balance. The points are copied, so painting doesn't depend
    // on the engine's own curve staying unchanged.
    void LoadCurve() {
        data_ = EquityGraphData{};
        hasChart_ = false;
        document::BookAutopilot ap(&doc_);
        if (ap.EnsureCalculated()) {
            hasChart_ = true;
            data_.points = ap.Engine()->EquityCurve();
            data_.title = EquityGraphTitleOf(*ap.Chart());
            data_.systemName = autopilot::SystemName(ap.Engine()->strategy.System);
        }
        Refresh();
    }

    const EquityGraphData& Data() const { return data_; }
    int PaintCount() const { return paints_; }

    // Used by the paint event and by CaptureGraph, so both raise the paint count. The caller
    // supplies the device; the area is always the panel's client size.
    void Draw(wxDC& dc) {
        ++paints_;
        platform::WxSurface surface(dc);
        const wxSize size = GetClientSize();
        const platform::Rect area{0, 0, size.x, size.y};
        document::BookAutopilot ap(&doc_);
        // The chart is looked up again here because it may have gone since LoadCurve ran. Without
        // it, or without a loaded curve, the graph gets no data and a default look.
        if (ap.Chart() == nullptr || !hasChart_) {
            DrawEquityGraph(surface, area, nullptr, EquityGraphLook{}, style_, cursor_);
            return;
        }
        DrawEquityGraph(surface, area, &data_, EquityGraphLookOf(*ap.Chart()), style_, cursor_);
    }

private:
    // Line and Histogram are two checks on one flag, so exactly one is ticked. Fill applies to the
    // line only: in histogram mode it is greyed and unticked, but style_.fill keeps its value and
    // is back when Line is chosen.
    void ShowMenu() {
        document::BookAutopilot ap(&doc_);
        if (ap.Chart() == nullptr) return;
        wxMenu menu;
        menu.AppendCheckItem(kGraphLine, "Line")->Check(!style_.histogram);
        menu.AppendCheckItem(kGraphHistogram, "Histogram")->Check(style_.histogram);
        menu.AppendSeparator();
        wxMenuItem* fill = menu.AppendCheckItem(kGraphFill, "Fill");
        fill->Check(!style_.histogram && style_.fill);
        fill->Enable(!style_.histogram);
        menu.AppendSeparator();
        menu.AppendCheckItem(kGraphProfitLoss, "Profit/Loss Only")->Check(style_.profitLossOnly);
        PopupMenu(&menu);
    }

    // Line and Histogram set the flag, so choosing the ticked one changes nothing, whereas Fill
    // and Profit/Loss Only flip theirs. Other command numbers return without reloading the curve.
    void OnCommand(int id) {
        switch (id) {
        case kGraphLine: style_.histogram = false; break;
        case kGraphHistogram: style_.histogram = true; break;
        case kGraphFill: style_.fill = !style_.fill; break;
        case kGraphProfitLoss: style_.profitLossOnly = !style_.profitLossOnly; break;
        default: return;
        }
        LoadCurve();
    }

    document::COrvaDoc& doc_;
    EquityGraphData data_;
    // The user's choice of look; LoadCurve replaces data_ but leaves this alone, so it survives a
    // new run or another chart.
    EquityGraphStyle style_;
    // Last mouse position in the panel's client pixels, handed to every draw.
    platform::Point cursor_{0, 0};
    bool hasChart_ = false;
    int paints_ = 0;
};

/// The trades page: the last run's trades, newest first, whose cells are
/// built from the engine's records when painted; a right click offers the export.
class AutopilotTradesList : public wxListCtrl {
public:
    // The columns are fixed and made once here; the rows come later from RefreshTrades. An
    // alignment of 0 means left, 1 centre and any other value right.
    AutopilotTradesList(wxWindow* parent, document::COrvaDoc& doc)
        : wxListCtrl(parent, 653, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES),
          doc_(doc) {
        const int ppi = AutopilotScreenPpi();
        for (const TradeColumnInfo& c : TradeColumns())
            AppendColumn(wxString(c.header),
                         c.alignment == 0 ? wxLIST_FORMAT_LEFT : c.alignment == 1 ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_RIGHT,
                         ScaledColumnWidth(c.width, ppi));
        Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [this](wxListEvent&) { ShowMenu(); });
        Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) {
            ShowMenu();
            e.Skip();
        });
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { ExportTrades(); }, kExportTradesCommand);
        Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { ShowTradeOnChart(e.GetIndex()); });
    }

    /// A double click on row `row`: the chart scrolls to the trade's signal
    /// bar and singles out its signal marker.
    bool ShowTradeOnChart(long row) {
        document::BookAutopilot ap(&doc_);
        if (ap.Engine() == nullptr) return false;
        const auto& trades = ap.Engine()->Trades();
        const long n = static_cast<long>(trades.size());
        // The list may ask for a row that the current trades no longer have, or for -1, so the
        // range is checked before indexing.
        if (row < 0 || row >= n) return false;
        // The engine keeps the oldest trade first and the list shows the newest first, so the
        // index is mirrored. With 5 trades, row 0 reads trades[4] and row 4 reads trades[0].
        const autopilot::AutopilotTrade& t = trades[static_cast<std::size_t>(n - 1 - row)];
        // The marker is set before the views are told, so that they find it when they handle the
        // hint.
        ap.Chart()->SetTradeMarker(t.EntryBar, TradeMarkerKindOfSystem(ap.Engine()->strategy.System));
        doc_.UpdateAllViews(orva::document::hint::kShowMarkedBar);
        return true;
    }

    static constexpr int kExportTradesCommand = 23905;

    // Brings the results up to date, then sets one row per trade, or none when EnsureCalculated
    // fails. The count has to be set before the columns are measured, as it decides which cells
    // exist.
    void RefreshTrades() {
        document::BookAutopilot ap(&doc_);
        SetItemCount(ap.EnsureCalculated() ? static_cast<long>(ap.Engine()->Trades().size()) : 0);
        // Each column as wide as its heading and its longest cell.
        platform::WidenColumnsToCells(*this);
        Refresh();
    }

    wxString OnGetItemText(long item, long column) const override {
        document::BookAutopilot ap(&doc_);
        if (ap.Engine() == nullptr) return {};
        return wxString(TradeCellText(ap.Engine()->Trades(), static_cast<int>(item), static_cast<int>(column), Source(ap)));
    }

    /// Writes the export file; false with the reason when it could not be written.
    bool ExportTo(const std::filesystem::path& file, std::string* error) const {
        document::BookAutopilot ap(&doc_);
        if (ap.Engine() == nullptr) {
            if (error) *error = "there is no chart";
            return false;
        }
        // Kept as a statement of its own so that any new run has ended before Trades() is read;
        // C++ doesn't fix the order in which a call's arguments are evaluated.
        const TradeTextSource source = Source(ap);  // runs the back-test first when stale
        return platform::WriteFileAtomically(file, TradesCsvText(ap.Engine()->Trades(), source),
                                             platform::AtomicWriteOptions{}, error);
    }

    void ExportTrades() {
        document::BookAutopilot ap(&doc_);
        if (ap.Chart() == nullptr) return;
        wxFileDialog dialog(this, "Save Trades to file - ", wxEmptyString,
                            wxString(TradesExportFileName(ap.Chart()->GetContractKey().GetText())),
                            "Comma Seperated Values (*.csv)|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK) return;
        std::filesystem::path file = dialog.GetPath().ToStdWstring();
        // Only a name without an extension gets one: "trades" becomes "trades.csv", while
        // "trades.txt" stays as typed.
        if (file.extension().empty()) file += ".csv";
        std::string error;
        if (!ExportTo(file, &error))
            platform::ShowMessageBox(L"The trades could not be written to " + file.wstring() + L":\n" +
                                         platform::Utf8ToWide(error),
                                     L"Export Trades", platform::kMbOk | platform::kMbIconWarning,
                                     platform::PromptOwner::MainWindow);
    }

private:
    // Gathers what the cell and export texts need besides the trades. The price formatter holds a
    // plain pointer to the chart, so the result is for use within the caller's function and must
    // not be stored.
    TradeTextSource Source(document::BookAutopilot& ap) const {
        TradeTextSource source;
        source.feePerSide = ap.Statistic(autopilot::kFeePerSide);
        const chart::OrvaChart* chart = ap.Chart();
        source.formatPrice = [chart](double price) { return chart->FormatPrice(price); };
        return source;
    }
    void ShowMenu() {
        wxMenu menu;
        menu.Append(kExportTradesCommand, "Export Trades");
        PopupMenu(&menu);
    }

    document::COrvaDoc& doc_;
};

// The order matters here: all controls are created first, because ShowPage calls RefreshPage,
// which touches the lists, the graph and the bar's buttons. The bar's handlers are bound after
// that, and a full refresh at the end fills the fields from the document.
AutopilotPane::AutopilotPane(wxWindow* parent, document::COrvaDoc& doc, std::function<void(bool)> postRefresh,
                             const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name),
      doc_(doc),
      postRefresh_(std::move(postRefresh)) {
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    auto label = [this, bar](const char* text) {
        bar->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    };
    label("Initial Balance:");
    balance_ = new wxTextCtrl(this, 1154, "", wxDefaultPosition, wxSize(FromDIP(80), -1), wxTE_RIGHT);
    bar->Add(balance_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    label("Fees:");
    fee_ = new wxTextCtrl(this, 1155, "", wxDefaultPosition, wxSize(FromDIP(60), -1), wxTE_RIGHT);
    bar->Add(fee_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    label("Start Analysis:");
    date_ = new DateField(this, 1150, wxDefaultDateTime, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    bar->Add(date_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 3);
    autoRecalc_ = new wxCheckBox(this, 1160, "Auto Recalc.");
    bar->Add(autoRecalc_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    calculate_ = new wxButton(this, 1161, "Calculate");
    bar->Add(calculate_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    showOrders_ = new wxToggleButton(this, 878, "Show Orders");
    bar->Add(showOrders_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);

    stats_ = new AutopilotStatsList(this, doc_);
    graph_ = new AutopilotGraphPanel(this, doc_);
    trades_ = new AutopilotTradesList(this, doc_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 0, wxEXPAND | wxTOP | wxBOTTOM, 3);
    sizer->Add(new wxStaticLine(this, 903), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    // The page buttons beside the statistics: two rows, the header and room
    // for a horizontal scroll bar.
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    graphButton_ = new wxToggleButton(this, 905, "Graph");
    tradesButton_ = new wxToggleButton(this, 189, "Trades");
    printButton_ = new wxButton(this, 190, "Print");
    for (wxWindow* b : {static_cast<wxWindow*>(graphButton_), static_cast<wxWindow*>(tradesButton_),
                        static_cast<wxWindow*>(printButton_)})
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 2);
    middle->Add(buttons, 0, wxLEFT | wxTOP, 4);
    // Three lines of 24 units (the header and two rows), the scroll bar's height and one spare
    // pixel. Unscaled, with a scroll bar 17 pixels high, that is 72 + 17 + 1 = 90.
    const int listHeight = FromDIP(24) * 3 + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y) + 1;
    middle->Add(stats_, 1, wxEXPAND | wxALL, 4);
    stats_->SetMinSize(wxSize(-1, listHeight));
    sizer->Add(middle, 0, wxEXPAND);
    // The graph and the trades list take what the results bar leaves, however
    // little: the frame gives the page its least height (LeastHeight).
    for (wxWindow* page : {static_cast<wxWindow*>(graph_), static_cast<wxWindow*>(trades_)}) {
        page->SetMinSize(wxSize(-1, 0));
        sizer->Add(page, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    }
    SetSizer(sizer);
    // The two toggle buttons act as a pair of which one is down. ShowPage sets both states itself,
    // so pressing the button that is already down doesn't release it.
    graphButton_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ShowPage(1); });
    tradesButton_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ShowPage(0); });
    printButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrint(); });
    stats_->onColumnsChanged = [this] { RebuildStatsColumns(); };
    ShowPage(shownPage_);
    // The frame pushes the lower pane out of sight; the splitter keeps a
    // pane's minimal size, so the page asks for none.
    SetMinSize(wxSize(1, 1));

    // wxEVT_TEXT comes with every change of the text, so each keystroke is passed to the document
    // at once, including half-typed amounts. The refreshing_ test here and in the handlers below
    // keeps values filled in by RefreshPage from being written back as user edits.
    balance_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (refreshing_) return;
        Post(ResultsBarSetInitialBalance(&doc_, balance_->GetValue().ToStdWstring()));
    });
    fee_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (refreshing_) return;
        Post(ResultsBarSetFee(&doc_, fee_->GetValue().ToStdWstring()));
    });
    date_->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent& e) {
        if (refreshing_) return;
        const wxDateTime d = e.GetDate();
        if (!d.IsValid()) return;
        // wxDateTime counts months from 0 and the document side from 1, so January goes out as 0 +
        // 1 = 1. RefreshPage takes the 1 off again.
        Post(ResultsBarSetStartDate(&doc_, d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay()));
    });
    // Calculate is for manual runs only, so it is disabled while automatic recalculation is
    // ticked. Unlike the other handlers, this one posts no refresh and sets the button directly.
    autoRecalc_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (refreshing_) return;
        ResultsBarSetAutoRecalc(&doc_, autoRecalc_->GetValue());
        calculate_->Enable(!autoRecalc_->GetValue());
    });
    calculate_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (refreshing_) return;
        Post(ResultsBarCalculate(&doc_));
    });
    showOrders_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnShowOrders(); });
    RefreshPage(true);
}

// The graph and the trades list have a minimal height of 0, so the sizer's minimum covers just the
// bar, the line, the statistics and the borders. The least graph height has to be added on top.
int AutopilotPane::LeastHeight() const {
    return GetSizer()->CalcMin().y + FromDIP(kLeastGraphHeight);
}

// A false `refresh` means nothing needs redrawing and is dropped here, so callers can pass a
// ResultsBar function's result straight in. An empty callback is allowed.
void AutopilotPane::Post(bool refresh, bool full) {
    if (refresh && postRefresh_) postRefresh_(full);
}

// The click has already flipped the toggle button, but its state and caption are read back from
// the document after the change, so the button shows what the document holds. When there are no
// controls to read, both are left alone.
void AutopilotPane::OnShowOrders() {
    if (refreshing_) return;
    const bool refresh = ResultsBarToggleShowOrders(&doc_);
    if (const auto controls = ResultsBarControlsOf(&doc_)) {
        showOrders_->SetValue(controls->showOrders);
        showOrders_->SetLabel(wxString(controls->showOrdersCaption));
    }
    Post(refresh);
}

// Page 0 is the trades list and any other number the graph, so ShowPage(7) stores 1. Layout
// follows the Show calls because a sizer gives no room to hidden windows. The page now visible is
// then loaded, as it wasn't refreshed while hidden; the settings fields are not refilled.
void AutopilotPane::ShowPage(int page) {
    shownPage_ = page == 0 ? 0 : 1;
    trades_->Show(shownPage_ == 0);
    graph_->Show(shownPage_ == 1);
    graphButton_->SetValue(shownPage_ == 1);
    tradesButton_->SetValue(shownPage_ == 0);
    Layout();
    RefreshPage(false);
    stats_->Refresh();
}

wxListCtrl* AutopilotPane::TradesList() const { return trades_; }

// New columns can change what the list needs, so the pane is laid out again after the rebuild.
void AutopilotPane::RebuildStatsColumns() {
    stats_->BuildColumns();
    Layout();
    Refresh();
}

void AutopilotPane::OnPrint() {
    if (ResultsBarControlsOf(&doc_) == std::nullopt) return;
    AutopilotPrintDialog dialog(wxGetTopLevelParent(this), doc_);
    dialog.ShowModal();
}

// With `full` false, only the results and the two buttons are updated, and the fields keep their
// text, so what the user is typing isn't overwritten. With `full` true, the fields are refilled
// from the document as well.
void AutopilotPane::RefreshPage(bool full) {
    ++refreshCount_;
    stats_->ShowResults();
    // Only the visible page is loaded. The other one may hold older rows or an older curve until
    // ShowPage brings it up.
    if (shownPage_ == 0) trades_->RefreshTrades();
    else graph_->LoadCurve();
    // Empty when the document has no controls to offer; both buttons are then disabled.
    const auto controls = ResultsBarControlsOf(&doc_);
    calculate_->Enable(controls && controls->calculateEnabled);
    showOrders_->Enable(controls.has_value());
    if (!full) return;
    // A book without a chart (a new book) shows a new strategy's settings,
    // never those of the chart shown before.
    const ResultsBarControls shown = controls ? *controls : ResultsBarNewControls();
    // From here until the flag is cleared the bar's handlers return at once. An early return added
    // in between would leave them dead, so every path must reach the reset below.
    refreshing_ = true;
    balance_->ChangeValue(wxString(shown.initialBalance));
    fee_->ChangeValue(wxString(shown.fee));
    showOrders_->SetValue(shown.showOrders);
    showOrders_->SetLabel(wxString(shown.showOrdersCaption));
    // A year of 0 or less means no start date is set, and the field shows today. Otherwise the
    // month goes back to counting from 0, so December, 12, becomes 11. A date that doesn't exist
    // leaves the field as it was.
    if (shown.year > 0) {
        const wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(shown.day),
                              static_cast<wxDateTime::Month>(shown.month - 1), shown.year);
        if (date.IsValid()) date_->SetValue(date);
    } else {
        date_->SetValue(wxDateTime::Today());
    }
    autoRecalc_->SetValue(shown.autoRecalc);
    refreshing_ = false;
}

wxListCtrl* AutopilotPane::StatsList() const { return stats_; }
wxWindow* AutopilotPane::GraphWindow() const { return graph_; }

// Asks the list's own text function, so the caller gets the text that painting would show. The
// column is a position among the shown columns.
wxString AutopilotPane::StatsCell(long row, long column) const {
    return stats_->OnGetItemText(row, column);
}

wxString AutopilotPane::TradeCell(long row, long column) const {
    return trades_->OnGetItemText(row, column);
}

// Draws the graph into a bitmap of the panel's current size, from the curve last loaded. An empty
// panel gives an invalid image, which callers must check for.
wxImage AutopilotPane::CaptureGraph() const {
    const wxSize size = graph_->GetClientSize();
    if (size.x <= 0 || size.y <= 0) return {};
    wxBitmap bitmap(size);
    {
        // The inner block ends the memory DC before the bitmap is converted, because a bitmap
        // should not be read while it is still selected into a DC.
        wxMemoryDC dc(bitmap);
        graph_->Draw(dc);
    }
    return bitmap.ConvertToImage();
}

int AutopilotPane::GraphPaintCount() const { return graph_->PaintCount(); }

const EquityGraphData& AutopilotPane::GraphData() const { return graph_->Data(); }

}  // namespace orva::panel
