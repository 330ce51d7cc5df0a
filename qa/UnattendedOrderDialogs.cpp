/*
 * Formats futures and spread order entries as one-line texts, accepts both kinds of order by
 * returning the entry it was handed, and runs the option strategy calculator on the active chart
 * with nobody at the screen. The calculator gets one leg, is painted to images, and is judged by
 * counting coloured pixels on its graph and on its first printed page. The leg chain then goes
 * back through the caller's vector, and the boolean result says whether it holds anything. If the
 * same call arrives with legs already in the vector, it clears them and cancels.
 */
#include "qa/UnattendedOrderDialogs.h"

#include <cstdio>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "platform/wx/WxSurface.h"
#include "trading/FuturesOrder.h"
#include "tradingui/OptionStrategyDialog.h"

namespace orva::qa {

using namespace orva::tradingui;

std::string DescribeFuturesOrderEntry(const orva::trading::FuturesOrderEntry& e) {
    char text[256];
    // A text longer than the buffer is cut at 255 characters and still terminated. The temporary
    // strings behind the c_str() calls live until snprintf has returned.
    std::snprintf(text, sizeof text, "mode %d, %s %d %s, %s at %.4f on %s", e.mode, e.buy ? "buy" : "sell",
                  static_cast<int>(e.quantity), e.contract.BuildTextA().c_str(),
                  orva::trading::FuturesOrderTypeName(e.orderType), e.price,
                  std::to_string(e.date.GetYyyymmdd()).c_str());
    return text;
}

std::string DescribeSpreadOrderEntry(const orva::trading::SpreadOrderEntry& e) {
    char text[256];
    std::snprintf(text, sizeof text, "%s %d spreads, type %d at %.4f on %s", e.buy ? "buy" : "sell",
                  static_cast<int>(e.quantity), static_cast<int>(e.orderType), e.spreadPrice,
                  std::to_string(e.date.GetYyyymmdd()).c_str());
    return text;
}

std::optional<orva::trading::FuturesOrderEntry> UnattendedOrderDialogs::PlaceFuturesOrder(
    const orva::trading::FuturesOrderEntry& e) {
    std::printf("order dialog \"Place Futures Order\": %s\n", DescribeFuturesOrderEntry(e).c_str());
    std::fflush(stdout);
    // Handing back a filled optional with the proposal unchanged is what accepts the order.
    return e;
}

std::optional<orva::trading::SpreadOrderEntry> UnattendedOrderDialogs::PlaceSpreadOrder(
    const orva::trading::SpreadOrderEntry& e) {
    std::printf("order dialog \"Place Spread Order\": %s\n", DescribeSpreadOrderEntry(e).c_str());
    std::fflush(stdout);
    return e;
}

bool UnattendedOrderDialogs::OptionStrategyCalculator(
    std::vector<std::unique_ptr<orva::trading::FuturesOptionOrder>>& orders) {
    chart::OrvaChart* chart = document::ActiveChartObject();
    if (!chart) return false;
    if (!orders.empty()) {
        // Back from the account's funds check: a run without a user cancels.
        std::printf("option strategy calculator: shown again with %zu leg(s), cancelled\n", orders.size());
        std::fflush(stdout);
        // The vector owns its legs, so clearing it destroys them and the caller gets an empty
        // chain along with the false.
        orders.clear();
        return false;
    }
    // Show() does not block as a modal dialog would, so the code below can work on the open
    // calculator itself.
    OptionStrategyDialog dialog(nullptr, *chart, orders);
    dialog.Show();
    // One leg as the option order dialog proposes it: a bought call of the
    // default option at its premium on the current bar.
    std::unique_ptr<orva::trading::FuturesOptionOrder> leg = dialog.NewLegProposal();
    if (!leg) return false;
    bool estimated = false;
    // The 'C' has to match the call that the proposal holds. The estimated flag is filled in but
    // plays no part in the report.
    leg->SetPremium(chart->GetOptionPremium(chart->GetCurrentBar(), float(leg->GetStrike()), 'C', estimated));
    dialog.AddLeg(std::move(leg));
    dialog.Update();
    const wxImage image = dialog.PaintGraph().ConvertToImage();
    // Each comparison adds 0 or 1, and just the exact colour 0,0,255 counts; a blended shade of
    // blue adds nothing.
    long line = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            line += image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 255;
    const orva::trading::OptionStrategyCalc& calc = dialog.Calc();
    std::printf("option strategy calculator \"%s\": %d leg(s), first \"%s %s %s %s\" at %s, %ld pixels of the profit "
                "line, row 10 at %.2f\n",
                wxString(calc.ContractText()).utf8_string().c_str(), calc.LegCount(),
                wxString(calc.Cell(0, 1)).utf8_string().c_str(), wxString(calc.Cell(0, 2)).utf8_string().c_str(),
                wxString(calc.Cell(0, 3)).utf8_string().c_str(), wxString(calc.Cell(0, 4)).utf8_string().c_str(),
                wxString(calc.Cell(0, 5)).utf8_string().c_str(), line,
                calc.Table().Rows()[orva::trading::OptionStrategyTable::kCloseRow].price);
    // The first printed page of a letter-sized page at 100 pixels per inch:
    // the profit line right of the legs table, the table's rules and texts on its left.
    const wxSize paper(850, 1100);
    const wxImage printed = dialog.PaintPrintPage(paper, 0).ConvertToImage();
    int tableWidth = 0;
    {
        // The 8x8 bitmap merely gives the device context something to draw on for measuring text.
        // The layout works from the paper's 850x1100 rectangle, not from the bitmap's size.
        wxBitmap scratch(8, 8, 24);
        wxMemoryDC scratchDc(scratch);
        orva::platform::WxSurface measure(scratchDc);
        tableWidth = orva::trading::LayoutStrategyPrint(measure, {0, 0, paper.x, paper.y}, calc.LegCount()).tableWidth;
    }
    long printedLine = 0, tableInk = 0;
    for (int y = 0; y < printed.GetHeight(); ++y)
        for (int x = 0; x < printed.GetWidth(); ++x) {
            const unsigned char r = printed.GetRed(x, y), g = printed.GetGreen(x, y), b = printed.GetBlue(x, y);
            // The profit line is sought in the upper half of the page, rows 0 to 550, from the
            // table's right edge onwards.
            if (r == 0 && g == 0 && b == 255 && x >= tableWidth && y <= paper.y / 2) ++printedLine;
            // Dark means all three channels below 80: a grey of 79 counts, one of 80 does not, and
            // neither does pure blue.
            if (r < 80 && g < 80 && b < 80 && x < tableWidth) ++tableInk;
        }
    // A button that is not found is reported as disabled, like one that is greyed out.
    wxWindow* print = dialog.FindWindow(OptionStrategyDialog::kPrintId);
    std::printf("option strategy calculator print: button %s, table %d pixels wide, %ld pixels of the profit line right "
                "of it, %ld dark pixels in the table\n",
                print && print->IsEnabled() ? "enabled" : "disabled", tableWidth, printedLine, tableInk);
    wxWindow* help = dialog.FindWindow(OptionStrategyDialog::kHelpId);
    std::printf("option strategy calculator help button %s, page %s\n",
                help && help->IsEnabled() ? "enabled" : "disabled", OptionStrategyDialog::HelpAddress().c_str());
    std::fflush(stdout);
    // The chain is taken out while the dialog still exists, as the dialog is destroyed on return.
    orders = dialog.TakeChain();
    dialog.Hide();
    return !orders.empty();
}

}  // namespace orva::qa
