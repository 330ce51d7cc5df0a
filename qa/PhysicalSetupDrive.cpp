/*
 * Switches on physical commodities and works the setup dialog that opens, as a user would,
 * collecting passed steps and failures in a report. DrivePhysicalSetup starts a timer, then runs
 * the command, which blocks in the modal dialog; the timer's Notify finds the dialog from inside
 * that modal loop and acts on it. Values go in and out of the page as scripts through
 * SetupDriveScript and SetupDriveRead, and the results are compared with the account, the dialog's
 * list and the transaction dialog. Waiting is done by handling events, since the page and the
 * dialogs need them to make progress.
 */
#include "qa/PhysicalSetupDrive.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <chrono>
#include <iterator>
#include <cstdio>
#include <string>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/OrvaAccount.h"
#include "trading/PhysicalOffset.h"
#include "trading/PhysicalSetupList.h"
#include "qa/RealInput.h"
#include "tradingui/PhysicalOrderDialog.h"
#include "tradingui/PhysicalSetupDialog.h"

namespace orva::qa {

using namespace orva::tradingui;

namespace {


/// Waits (handling events) until `done` or the time is up.
bool SetupDriveWait(const std::function<bool()>& done, int milliseconds) {
    // The condition is tested before the clock, so it is evaluated at least once. A condition that
    // is never true turns this into a plain pause during which events are still handled.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // With true, a Yield inside another Yield returns quietly instead of raising an assertion.
        // That matters here because the waits run from a timer handler.
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    return true;
}

std::string SetupDriveScript(wxWebView& page, const std::string& script) {
    // A script that meets a page being reloaded fails; the caller tries again.
    wxLogNull quiet;
    wxString output;
    // The failure comes back as text. It does not begin with an answer tag, so SetupDriveRead
    // takes it as no answer and tries again.
    if (!page.RunScript(wxString::FromUTF8(script), &output)) return "<script failed>";
    return output.utf8_string();
}

/// The value of an expression in the page. Each answer carries a tag of its
/// own, so that a late answer to an earlier script is never taken for it.
std::string SetupDriveRead(wxWebView& page, const std::string& expression) {
    // Static, so that tags stay unique over all calls and not just over the attempts of one. The
    // closing bar keeps "answer1|" from matching the start of an answer tagged "answer12|".
    static int serial = 0;
    // The pauses alone make about 2 seconds (50 times 40 ms), so a caller's own time limit can be
    // overrun by one slow read. The expression is evaluated again on each attempt and must bear
    // being repeated.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string tag = "answer" + std::to_string(++serial) + "|";
        // The brackets keep an expression such as a || b whole; without them the tag would be
        // joined to a alone. For a field holding 5000 the page returns "answer12|5000" and the
        // caller gets "5000".
        const std::string out = SetupDriveScript(page, "'" + tag + "' + (" + expression + ")");
        if (out.rfind(tag, 0) == 0) return out.substr(tag.size());
        wxMilliSleep(40);
        wxTheApp->Yield(true);
    }
    // Reaches the caller as an ordinary value: it differs from the expected texts, shows up in the
    // failure message, and counts as 0 where a number is parsed from it.
    return "<no answer>";
}

/// Acts on the dialog once it is shown (it runs modally inside the command).
class SetupDriveActor : public wxTimer {
public:
    // Ticks every 100 ms from construction on. Both references are kept, so the document and the
    // report must outlive the timer.
    SetupDriveActor(document::COrvaDoc& doc, DriveReport& report) : doc_(doc), report_(report) {
        Start(100);
    }
    void Notify() override {
        // The dialog is known by its window name and then by its type. A window with the name but
        // another type leaves the pointer null, and the search goes on at the next tick.
        PhysicalSetupDialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown() && w->GetName() == "PhysicalCommoditiesSetup") dialog = dynamic_cast<PhysicalSetupDialog*>(w);
        if (!dialog) {
            // 200 ticks of 100 ms are the 20 seconds that DrivePhysicalSetup names in its failure.
            // Acted() then stays false.
            if (++ticks_ > 200) Stop();
            return;
        }
        // Stopped before acting, because the waits in Act handle events: a timer still running
        // would call Notify again in the middle of the drive and start a second one.
        Stop();
        acted_ = true;
        Act(*dialog);
        // Runs even when Act gave up early, so that the dialog is closed in any case. The
        // reference stays good after the closing, since this handler runs inside the dialog's
        // modal loop and ShowModal cannot return before the handler does.
        PressEscape(*dialog);
        // Fallback for an Escape that had no effect. Without it the command that opened the dialog
        // would never return.
        if (dialog->IsModal()) dialog->EndModal(wxID_OK);
    }
    bool Acted() const { return acted_; }

private:
    // Steps and failures are kept apart, and the detail is used only for a failure. Callers build
    // it beforehand in either case, so it must be valid to compute when the step succeeded.
    void Check(bool ok, const std::string& step, const std::string& detail) {
        if (ok) report_.steps.push_back(step);
        else report_.failures.push_back(step + ": " + detail);
    }

    // Escape on the keyboard, with the focus in the page where the dialog puts
    // it when it opens, closes the dialog.
    void PressEscape(PhysicalSetupDialog& dialog) {
        // The key press is real keyboard input and goes to whichever window has the focus, so the
        // dialog is brought to the front and the page focused first.
        dialog.Raise();
        dialog.Page()->SetFocus();
        const wxRect screen = dialog.GetScreenRect();
        wxUIActionSimulator().MouseMove(screen.GetLeft() + screen.GetWidth() / 2, screen.GetTop() + 40);
        // A fixed pause: the condition is never true, so 300 ms pass with events handled and the
        // change of focus can take effect before the key is sent.
        SetupDriveWait([] { return false; }, 300);
        PressKey(WXK_ESCAPE);
        const bool closed = SetupDriveWait([&] { return !dialog.IsModal(); }, 5000);
        Check(closed, "Escape closes the setup", "the dialog is still open 5 seconds after Escape");
    }

    // Walks through the page in an order where each step rests on the one before: page loaded,
    // commodity, month, saved record, transaction, record shown again. It returns early when there
    // is no page, chart, month or record, because the later checks would then only repeat the same
    // failure.
    void Act(PhysicalSetupDialog& dialog) {
        wxWebView& page = *dialog.Page();
        const bool loaded = SetupDriveWait([&] { return dialog.PageLoads() >= 1; }, 30000);
        Check(loaded, "the hedge setup page loads in the web view and asks for its document",
              "no request from the page in 30 seconds");
        if (!loaded) return;
        chart::OrvaChart* chart = document::ChartObjectOf(doc_.GetCurrentChart());
        if (!chart || !chart->GetSymbol()) {
            Check(false, "the book has a current chart", "none");
            return;
        }
        // For "Corn (Electronic)" the cut at " (" below leaves "Corn". A name without a bracket is
        // not found by the search and stays whole.
        const std::string name = chart->GetSymbol()->GetName();
        // The page opens on the chart's commodity and says when it is not one
        // it supports, whatever suffix the data service gives the name.
        const std::string base = name.substr(0, name.find(" ("));
        SetupDriveWait([&] { return SetupDriveRead(page, "document.body.getAttribute('data-loaded') || ''") == "1"; },
                       5000);
        const std::string warning = SetupDriveRead(page, "el('warning').textContent");
        const bool supported = base == "Corn" || base == "Soybeans" || base == "Oats" || base == "Canola" ||
                               base == "Wheat, CBOT";
        // A supported commodity must leave the warning empty. For another one only the beginning
        // is compared, with the full name including its suffix, so the page may add more text
        // after that sentence.
        Check(supported ? warning.empty()
                        : warning.rfind(name + " is not yet supported for hedgeable physical commodity positions.", 0) == 0,
              "the page opens on the chart's commodity and warns when it is not supported",
              "the page said \"" + warning + "\" for " + name);
        // The page's validation alerts would wait for a user: they are kept and reported instead.
        SetupDriveScript(page, "window.alert = function (m) { document.body.setAttribute('data-alert', m); }; 'ok'");
        // Used further down to pick the month: an option fits when its value begins with this
        // code.
        const std::string code = chart->GetContractKey().GetContractCode();
        // Commodity: the current chart's; its months come from the program.
        SetupDriveScript(page, "var c = el('commodity'); for (var i = 0; i < c.options.length; ++i) if (c.options[i].value == " +
                                   nlohmann_quote(name) + ") c.selectedIndex = i; onChangeCommodity(); 'ok'");
        // The script above calls onChangeCommodity itself, because setting selectedIndex from a
        // script raises no change event. The months then arrive some time later, so their number
        // is polled; a read without an answer parses as 0 and the wait goes on.
        const bool months = SetupDriveWait(
            [&] { return std::atoi(SetupDriveRead(page, "String(el('year_month').options.length)").c_str()) > 0; }, 10000);
        Check(months, "choosing a commodity in the page lists its months from the program",
              "no months for \"" + name + "\"");
        if (!months) return;
        // Acres and yield make the total when the field is left.
        SetupDriveScript(page, "el('acres').value = '100'; el('yield_per_acre').value = '50'; el('total_qty').value = '7';"
                               "el('yield_per_acre').dispatchEvent(new Event('blur')); 'ok'");
        // The total was set to 7 beforehand, so 5000 can only come from the page multiplying 100
        // acres by 50 when the field lost the focus.
        const std::string total = SetupDriveRead(page, "el('total_qty').value");
        Check(total == "5000", "leaving the yield field makes the total from acres and yield",
              "the total is \"" + total + "\"");
        // The description typed here must be the same text as kSetupDriveDescription, by which the
        // record is looked up below. The total is entered again so that this step does not depend
        // on the calculation before it.
        SetupDriveScript(page,
                         "var m = el('year_month'); for (var i = 0; i < m.options.length; ++i) if (m.options[i].value.indexOf(" +
                             nlohmann_quote(code) + ") == 0) m.selectedIndex = i;"
                             "el('description').value = 'Drive field north'; el('long').checked = true;"
                             "el('total_qty').value = '5000'; el('breakeven').value = '4.50'; el('basis').value = '-0.10';"
                             "el('btnSave').click(); 'ok'");
        // Filled by the replacement for window.alert installed above, and empty if the page had no
        // complaint. An alert is only printed; the failure it causes shows as a missing record in
        // the next check.
        const std::string alerted = SetupDriveRead(page, "document.body.getAttribute('data-alert') || ''");
        if (!alerted.empty()) std::printf("physical setup: the page alerted \"%s\"\n", alerted.c_str());
        const trading::OrvaAccount& account = doc_.GetAccount();
        // The click only starts the saving and the page's message is handled later, so the account
        // is polled. The account is held by reference, so a record added meanwhile is seen.
        const bool saved = SetupDriveWait(
            [&] { return account.FindHedgeInfo(chart->GetContractKey(), kSetupDriveDescription) != nullptr; }, 10000);
        const trading::HedgeInfo* stored = account.FindHedgeInfo(chart->GetContractKey(), kSetupDriveDescription);
        const int row = trading::PhysicalSetupRowOf(account, chart->GetContractKey(), kSetupDriveDescription);
        // The order of the conditions matters: row >= 0 is tested before the row's text is read.
        // The list must also have as many rows as the account has hedge records, so a duplicate or
        // a left-over row fails the check too.
        Check(saved && stored && stored->quantity == 5000 && row >= 0 &&
                  dialog.List()->GetItemCount() == long(account.HedgeRecords().size()) &&
                  dialog.List()->GetItemText(row, 0) == wxString(kSetupDriveDescription),
              "a position saved from the page reaches the account and the list",
              saved ? "the list does not show it" : "no hedge record \"Drive field north\" of " + code);
        // Everything below reads the stored record.
        if (!stored) return;
        std::printf("physical setup: saved \"%s\" %s %d units, breakeven %.2f cents, list row %d of %d\n",
                    platform::WideToUtf8(stored->description).c_str(), code.c_str(), stored->quantity,
                    stored->breakeven.Cents(), row, dialog.List()->GetItemCount());
        // A cash transaction on the position: choosing the position in its
        // dialog proposes a sale of none of what it has left, and the dialog
        // says where such a commodity is delivered.
        {
            // Filled with values the dialog has to change: a purchase of 7 with nothing remaining.
            // After the position is chosen it must be a sale of 0 with the stored quantity
            // remaining, so a dialog that ignores the choice cannot pass.
            trading::PhysicalOrderEntry entry;
            entry.contract = stored->contract;
            entry.descriptions = {stored->description};  // offered, not chosen yet
            entry.buy = true;  // the dialog turns it round when the position is chosen
            entry.quantity = 7;
            entry.remaining = 0;
            entry.date = entry.deliveryDate = chart->GetBarDate(chart->GetCurrentBar());
            // Shown on the screen, the position chosen in its list with the
            // keys, the dialog then closed with Escape.
            PhysicalOrderDialog order(&dialog, entry);
            // Set inside the handler while ShowModal blocks, and read after it. The handler is
            // installed before ShowModal for the same reason.
            bool chosen = false;
            WhenShown act([&](wxWindow& w) { return &w == &order; }, [&](wxWindow&) {
                // Each part waits for the one before: keys are sent only when the dialog is in
                // place, and the sale is looked for only when the first entry has been chosen. If
                // one part fails, the rest is skipped and chosen stays false.
                chosen = WaitUntilPlaced(order) && ChooseWithKeys(*order.DescriptionCtrl(), 0) &&
                         WaitUntil([&] { return order.SellCtrl()->GetValue(); }, 3000);
                // Sent whether or not the choice worked, with EndModal as the way out if Escape
                // does nothing within 3 seconds, so that ShowModal returns in either case.
                PressKey(WXK_ESCAPE);
                if (!WaitUntil([&] { return !order.IsModal(); }, 3000)) order.EndModal(wxID_CANCEL);
            });
            order.ShowModal();
            if (!chosen) std::printf("physical setup: the keys did not choose the position in the transaction dialog\n");
            const trading::PhysicalContractTexts texts = trading::PhysicalContractTextsOf(stored->contract);
            // The dialog is closed by now but the object lives to the end of this block, so its
            // controls can still be read.
            const wxString note = order.DeliveryPlaceNote()->GetLabel();
            const wxString left = order.RemainingText()->GetLabel();
            // The commodity text and the note must not be empty, since two empty strings would
            // otherwise count as a match.
            Check(chosen && !texts.chart.empty() && !note.empty() && note == wxString(trading::PhysicalDeliveryPlaceText(texts.chart)) &&
                      left == wxString(trading::PhysicalRemainingText(stored->quantity, texts.unit)) &&
                      order.DeliveryLabel()->GetLabel() == "Deliver to:" && order.SellCtrl()->GetValue() &&
                      order.QuantityCtrl()->GetValue() == "0",
                  "the physical transaction dialog offsets the chosen position and shows where the commodity is delivered",
                  "note \"" + note.utf8_string() + "\", remaining \"" + left.utf8_string() + "\" for \"" +
                      platform::WideToUtf8(texts.chart) + "\"");
            std::printf("physical setup: transaction dialog for \"%s\": \"%s\", \"%s\"\n",
                        platform::WideToUtf8(texts.chart).c_str(), left.utf8_string().c_str(), note.utf8_string().c_str());
        }
        // The saved position shown again in the page.
        const int loads = dialog.PageLoads();
        // The count of loads was taken just before, so that the reload caused by this choice can
        // be told from earlier ones.
        dialog.SelectPosition(stored->contract, stored->description);
        // First the new load, then the loaded mark: asked the other way round, the mark could
        // still be that of the page shown before.
        SetupDriveWait([&] { return dialog.PageLoads() > loads; }, 10000);
        SetupDriveWait([&] { return SetupDriveRead(page, "document.body.getAttribute('data-loaded') || ''") == "1"; },
                       5000);
        // The breakeven typed per acre (4.50 on 50 bushels an acre) was stored per
        // bushel (0.09) and is shown per acre again.
        std::string shown;
        // Description, total, breakeven and the label beside it, joined by bars. The space before
        // "(0.09/bu)" belongs to the label's text.
        const std::string expectedShown = "Drive field north|5000|4.50| (0.09/bu)";
        // The last text read is kept in shown, so a failure reports what the page held when the
        // time ran out.
        SetupDriveWait([&] {
            shown = SetupDriveRead(page, "el('description').value + '|' + el('total_qty').value + '|' +"
                                         " el('breakeven').value + '|' + el('breakeven_opposite_label').textContent");
            return shown == expectedShown;
        }, 5000);
        Check(shown == expectedShown, "the page shows the saved position when its row is chosen",
              "the page shows \"" + shown + "\"");
        std::printf("physical setup: the page shows \"%s\"\n", shown.c_str());
        // Both columns fit the view with every guide page: the page has no
        // scroll bars, so nothing may lie below its bottom.
        const std::string fit = SetupDriveRead(
            page, "(function () { var bottom = 0, right = 0;"
                  " kGuidePages.forEach(function (p) { hideShow(p); ['left', 'right'].forEach(function (c) {"
                  "   var r = el(c).getBoundingClientRect(); bottom = Math.max(bottom, r.bottom); right = Math.max(right, r.right); }); });"
                  " hideShow('page_intro');"
                  " return Math.ceil(bottom) + ' ' + window.innerHeight + ' ' + Math.ceil(right) + ' ' + window.innerWidth; })()");
        // The zeros matter when the page gives no answer: sscanf then converts nothing and the
        // view height of 0 fails the check. The content sizes were rounded up in the page, so
        // content 600.2 high counts as 601 and does not fit a view of 600.
        int contentHeight = 0, viewHeight = 0, contentWidth = 0, viewWidth = 0;
        std::sscanf(fit.c_str(), "%d %d %d %d", &contentHeight, &viewHeight, &contentWidth, &viewWidth);
        Check(viewHeight > 0 && contentHeight <= viewHeight && contentWidth <= viewWidth,
              "the page's form and guide fit the view", "content " + fit + " (height, view height, width, view width)");
        std::printf("physical setup: page content %s\n", fit.c_str());
        // Comes after the steps with the real record, because it loads made-up positions into the
        // form and replaces the page's function for sending.
        CheckPageConversions(page);
        // The page cannot leave the built-in page.
        const int refused = dialog.RefusedNavigations();
        SetupDriveScript(page, "window.location.href = 'https://example.invalid/elsewhere'; 'ok'");
        // After the refusal is counted, a further 300 ms are allowed, so that a navigation going
        // ahead in spite of it would show in the URL read next.
        SetupDriveWait([&] { return dialog.RefusedNavigations() > refused; }, 5000);
        SetupDriveWait([] { return false; }, 300);
        const std::string url = page.GetCurrentURL().utf8_string();
        Check(dialog.RefusedNavigations() > refused && url.find("example.invalid") == std::string::npos,
              "the page cannot navigate away", "the view shows " + url);
    }

    /// The page's own arithmetic, run on positions handed to it as the program
    /// would: what the form shows after loading and acting, and what Save sends.
    void CheckPageConversions(wxWebView& page) {
        // Loads a position made of the current document and `changes` (the
        // commodity listed when the catalogue lacks it); alerts and the sent
        // document are kept instead of shown and posted.
        SetupDriveScript(page,
            "window.driveAlert = ''; window.driveSent = null; window.driveRealPost = post;"
            "window.alert = function (m) { window.driveAlert = m; };"
            "post = function (call, doc) { if (call === 'OnSave') window.driveSent = doc; };"
            "window.driveLoad = function (changes) {"
            "  var d = JSON.parse(JSON.stringify(data));"
            "  d.Description = 'Drive case'; d.Acres = ''; d.YieldPerAcre = ''; d.TotalQty = '0'; d.Breakeven = '0';"
            "  d.Basis = '0'; d.Multiplier = '1.0'; d.IsLong = true;"
            "  for (var k in changes) d[k] = changes[k];"
            "  if (d.Commodities.indexOf(d.Commodity) < 0) {"
            "    d.Commodities.push(d.Commodity); d.UnitNames.push('Bushels'); d.UnitNamesShort.push('bu'); }"
            "  if (!d.Contracts.length) { d.Contracts = ['2030H']; d.Contract = '2030H'; }"
            "  window.driveAlert = ''; window.driveSent = null; hideShow('page_intro');"
            "  receiveDocument(JSON.stringify(d)); }; 'ok'");
        // The texts are pasted into one function as load, act, return read. So act must end its
        // last statement with a semicolon, and a variable it declares can be used in read.
        struct Case {
            const char* name;
            const char* load;     // the members that differ from a blank long position
            const char* act;      // statements run after loading
            const char* read;     // what is compared
            const char* expected;
        };
        // Some of the sums: corn at 5.00 a bushel and 50 bushels an acre is 250.00 an acre;
        // canola's 4409 bushels at 44.09 to the tonne are 100 tonnes, and 10.00 a bushel is 440.92
        // a tonne; 10 hogs of 250 lbs are 2500 lbs or 25 hundredweight; cotton at 0.70 a pound and
        // 800 pounds an acre is 560.00. An empty act tests the loading alone.
        const Case cases[] = {
            {"a grain breakeven loads per acre with the per-bushel figure beside it",
             "{Commodity: 'Corn', Acres: '20', YieldPerAcre: '50', TotalQty: '1000', Breakeven: '5.00'}", "",
             "el('breakeven').value + '|' + el('breakeven_per_acre').checked + '|' + el('breakeven_opposite_label').textContent",
             "250.00|true| (5.00/bu)"},
            {"saving the grain position unchanged sends the breakeven per bushel again",
             "{Commodity: 'Corn', Acres: '20', YieldPerAcre: '50', TotalQty: '1000', Breakeven: '5.00'}", "onClickSave();",
             "driveSent.Breakeven + '|' + driveSent.TotalQty + '|' + driveAlert", "5.00|1000|"},
            {"choosing the per-bushel form converts the breakeven back",
             "{Commodity: 'Corn', Acres: '20', YieldPerAcre: '50', TotalQty: '1000', Breakeven: '5.00'}",
             "el('breakeven_per_bushel').click();",
             "el('breakeven').value + '|' + el('breakeven_opposite_label').textContent + '|' + el('breakeven_QA').value",
             "5.00| (250.00/Acre)|5.00"},
            {"without a yield the breakeven is 0 and Save asks for one",
             "{Commodity: 'Corn', YieldPerAcre: '0', TotalQty: '1000', Breakeven: '5.00'}", "onClickSave();",
             "el('breakeven').value + '|' + driveAlert + '|' + (driveSent === null)",
             "0.00|Check your Breakeven price.|true"},
            {"canola shows tonnes, the breakeven per tonne and the basis per bushel",
             "{Commodity: 'Canola', Acres: '88', YieldPerAcre: '50', TotalQty: '4409', Breakeven: '10.00', Basis: '44.09'}", "",
             "el('total_qty_opposite_label').textContent + '|' + el('breakeven').value + '|' +"
             " el('breakeven_opposite_label').textContent + '|' + el('basis').value + '|' + el('basis_opposite_label').textContent",
             "100 Tonnes (MT)|500.00|440.92/MT (10.00/bu)|1.00|44.09 (MT)"},
            {"canola is saved in tonnes and per tonne",
             "{Commodity: 'Canola', Acres: '88', YieldPerAcre: '50', TotalQty: '4409', Breakeven: '10.00', Basis: '44.09'}",
             "onClickSave();", "driveSent.TotalQty + '|' + driveSent.Breakeven + '|' + driveSent.Basis", "100|440.92|44.09"},
            {"live cattle show pounds and the breakeven per pound",
             "{Commodity: 'Cattle, Live', TotalQty: '500', Breakeven: '120.00'}", "",
             "el('total_qty_opposite_label').textContent + '|' + el('breakeven').value + '|' +"
             " el('breakeven_opposite_label').textContent + '|' + el('acres_label').textContent",
             "50000 lbs|120.00|(1.2000/lb)|Number of Head"},
            {"acres and yield make a corn total and its tonnes",
             "{Commodity: 'Corn', Breakeven: '1'}",
             "el('acres').value = '100'; el('yield_per_acre').value = '50'; el('total_qty').value = '7'; calculateBlur();",
             "el('total_qty').value + '|' + el('total_qty_opposite_label').textContent", "5000|113 Tonnes (MT)"},
            {"head and weight make a hogs total in hundredweight",
             "{Commodity: 'Hogs, Lean'}", "el('acres').value = '10'; el('yield_per_acre').value = '250'; calculateBlur();",
             "el('total_qty').value + '|' + el('total_qty_opposite_label').textContent + '|' +"
             " el('yield_per_acre_label').textContent", "25|2500 lbs|Carcass Weight per Head (lbs)"},
            {"Save without a commodity names what is missing",
             "{Commodity: 'Corn', YieldPerAcre: '50', TotalQty: '1000', Breakeven: '5'}",
             "el('commodity').selectedIndex = 0; onClickSave();", "driveAlert + '|' + (driveSent === null)",
             "Select a Commodity|true"},
            {"a total with decimals is refused",
             "{Commodity: 'Corn', YieldPerAcre: '50', TotalQty: '1000', Breakeven: '5'}",
             "el('total_qty').value = '10.5'; onClickSave();", "driveAlert",
             "Total Units should be a whole number. Don't use a decimal."},
            {"a long grain position's yield and acres are rounded",
             "{Commodity: 'Corn', Acres: '20', YieldPerAcre: '50', TotalQty: '1000', Breakeven: '5'}",
             "el('yield_per_acre').value = '42.6'; el('acres').value = '12.4'; onClickSave();",
             "driveSent.YieldPerAcre + '|' + driveSent.Acres + '|' + driveAlert", "43|12|"},
            {"a short cattle position has no head or weight and sends 0",
             "{Commodity: 'Cattle, Live', IsLong: false, Acres: '10', YieldPerAcre: '1200', TotalQty: '120', Breakeven: '100'}",
             "var emptied = el('acres').value === '' && el('yield_per_acre').value === ''; onClickSave();",
             "el('acres').disabled + '|' + emptied + '|' + driveSent.Acres + '|' + driveSent.YieldPerAcre",
             "true|true|0|0"},
            {"cotton's breakeven is per acre with its label",
             "{Commodity: 'Cotton #2', Acres: '100', YieldPerAcre: '800', TotalQty: '80000', Breakeven: '0.70'}", "",
             "el('breakeven_label').textContent + '|' + el('breakeven').value + '|' + el('breakeven_opposite_label').textContent",
             "Breakeven Cost (acre)|560.00| (0.70/lb)"},
            {"the guide's Next copies its page into the form and shows the next page",
             "{Commodity: 'Corn'}",
             "hideShow('page_description'); el('description_QA').value = 'Guide field';"
             "hideShow('page_commodity_contract', 'page_description');",
             "el('description').value + '|' + el('progress_bar').textContent + '|' +"
             " el('page_commodity_contract').classList.contains('hidden') + '|' + el('page_description').classList.contains('hidden')",
             "Guide field|2 of 5|false|true"},
            {"after Next from the guide's per-bushel breakeven page the form says per bushel",
             "{Commodity: 'Corn', Acres: '20', YieldPerAcre: '50', TotalQty: '1000', Breakeven: '5.00'}",
             "hideShow('page_breakeven'); el('breakeven_per_bushel_QA').click(); hideShow('page_basis', 'page_breakeven');",
             "el('breakeven_label').textContent + '|' + el('breakeven').value + '|' + el('breakeven_per_bushel').checked",
             "Breakeven Cost per bu|5.00|true"},
            {"the commodities with the data service's suffix are supported as their names are listed",
             "{Commodity: 'Corn'}",
             "var w = []; ['Corn (Electronic)', 'Wheat, CBOT (Electronic)', 'Soybeans (Electronic)', 'Cattle, Live (Electronic)',"
             " 'Cattle, Feeder (Electronic)', 'Wheat, MGEX (HRS)', 'Euro FX (Electronic)', 'Wheat, mini, CBOT (Electronic)'"
             "].forEach(function (n) { data.Commodity = n; testForSupportedCommodity(); w.push(el('warning').textContent ? 'warns' : 'ok'); });",
             "w.join(',')", "ok,ok,ok,ok,ok,ok,warns,ok"},
            {"the guide's calculator asks a meat producer about head",
             "{Commodity: 'Hogs, Lean'}",
             "hideShow('page_grains_calculator'); el('acres_QA').value = '10'; el('yield_per_acre_QA').value = '250'; calculate();",
             "el('calculator_header').textContent + '|' + el('acres_QA_label').textContent + '|' + el('total_qty_QA').value +"
             " '|' + el('total_qty_opposite_label_QA').textContent",
             "Meats Yield Calculator|How many head in this herd?|25|2500 lbs"},
            {"New empties the form and shows the guide's introduction",
             "{Commodity: 'Canola', Acres: '88', YieldPerAcre: '50', TotalQty: '4409', Breakeven: '10.00'}",
             "hideShow('page_basis'); resetValues();",
             "el('commodity').selectedIndex + '|' + el('total_qty').value + '|' + el('breakeven').value + '|' +"
             " el('total_qty_opposite_label').textContent + '|' + el('page_intro').classList.contains('hidden') + '|' +"
             " el('acres').disabled", "0|0|0.00||false|true"},
        };
        // Collects the mismatches of all cases, so that one failure lists them together and a
        // wrong case does not hide those after it.
        std::string wrong;
        for (const Case& c : cases) {
            // Loading, acting and reading happen in a single script, so nothing else can change
            // the form in between. Each case starts with driveLoad, which clears the kept alert
            // and document, and that also makes it harmless when SetupDriveRead repeats a case
            // that got no answer.
            const std::string got = SetupDriveRead(
                page, std::string("(function () { driveLoad(") + c.load + "); " + c.act + " return " + c.read + "; })()");
            if (got != c.expected)
                wrong += std::string("\n  ") + c.name + ": expected \"" + c.expected + "\", the page gave \"" + got + "\"";
        }
        // While post was replaced, what the cases saved stayed in driveSent and did not reach the
        // program. From here on the page sends again; window.alert keeps its replacement, so no
        // alert can block the rest of the drive.
        SetupDriveScript(page, "post = window.driveRealPost; 'ok'");
        Check(wrong.empty(), "the page converts breakevens, totals and tonnes and checks its entries as a user expects",
              wrong);
        std::printf("physical setup: %zu page cases run\n", std::size(cases));
    }

    // Makes a JavaScript string in single quotes: it's becomes 'it\'s'. Only quotes and
    // backslashes are escaped, so the text must not contain a line break.
    static std::string nlohmann_quote(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) {
            if (c == '\'' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + "'";
    }

    document::COrvaDoc& doc_;
    DriveReport& report_;
    // Ticks that passed without the dialog being found.
    int ticks_ = 0;
    // Set before Act begins, so it tells that the dialog opened, not that its steps succeeded.
    bool acted_ = false;
};

}  // namespace

// The command passed in must show the dialog modally and return only when it is closed, because
// the result is read right after it. The two settings, the hedging switch and the saved position
// are left as the drive made them.
DriveReport DrivePhysicalSetup(document::COrvaDoc& doc, const std::function<void()>& switchOnHedging) {
    DriveReport report;
    // A hedger who answered the first question already: switching on opens the setup at once.
    std::uint8_t one = 1;
    settings::SetProgVal(settings::setting::IS_HEDGING_ENABLED_ONETIMEPOP, &one, sizeof one);
    settings::SetProgVal(settings::setting::IS_HEDGING_ENABLED, &one, sizeof one);
    // Hedging that is already on is switched off first, so that the command really switches it on.
    if (doc.IsHedgingEnabled()) doc.SetHedgingEnabled(false);
    // Must exist before the command runs: once the dialog is up, only its event loop runs, and the
    // timer's ticks are what reaches the dialog.
    SetupDriveActor actor(doc, report);
    switchOnHedging();
    // Ends the search if the command returned without showing the dialog.
    actor.Stop();
    // Put at the front because the actor added its own steps while the command was still running,
    // and the opening came before them.
    if (actor.Acted()) report.steps.insert(report.steps.begin(), "switching on physical commodities opens the setup");
    else report.failures.push_back("switching on physical commodities opens the setup: no dialog in 20 seconds");
    // Checked apart from the dialog's steps: the dialog may open and close properly while the
    // document's switch stays off.
    if (!doc.IsHedgingEnabled()) report.failures.push_back("the book's hedging is not on");
    return report;
}

}  // namespace orva::qa
