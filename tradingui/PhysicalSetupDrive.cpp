/*
 * Runs the hedge setup dialog from start to finish inside the live program and reports which steps
 * held and which failed. DrivePhysicalSetup prepares the settings and the book, starts a timer
 * object, then calls the callback that opens the dialog modally. The timer fires inside the modal
 * loop, finds the dialog, works its page through scripts and compares the outcome with the account
 * and the list. Answers from the web view arrive as events, so waits have to keep handling events.
 * Results collect in one shared report, and closing the dialog is what lets the callback return.
 */
#include "tradingui/PhysicalSetupDrive.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "trading/OrvaAccount.h"
#include "trading/PhysicalSetupList.h"
#include "tradingui/PhysicalSetupDialog.h"

namespace orva::tradingui {

namespace {

// The save script in Act types this same text as a literal, and the account is searched by it, so
// the two must be changed together.
constexpr const wchar_t* kSetupDriveDescription = L"Drive field north";

/// Waits (handling events) until `done` or the time is up.
bool SetupDriveWait(const std::function<bool()>& done, int milliseconds) {
    // A steady clock keeps the limit right when the system time is changed during the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested before the time, so one that already holds succeeds at once. The
    // limit is looked at only between tests: a slow condition, such as a page read with its own
    // retries, can overrun it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // The page's messages and the dialog's reactions are delivered here. The argument true
        // makes a nested call return quietly instead of raising an assertion.
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    return true;
}

// Failure comes back as a text without an answer tag, so SetupDriveRead takes it for a miss and
// retries.
std::string SetupDriveScript(wxWebView& page, const std::string& script) {
    // A script that meets a page being reloaded fails; the caller tries again.
    wxLogNull quiet;
    wxString output;
    if (!page.RunScript(wxString::FromUTF8(script), &output)) return "<script failed>";
    return output.utf8_string();
}

/// The value of an expression in the page. Each answer carries a tag of its
/// own, so that a late answer to an earlier script is never taken for it.
std::string SetupDriveRead(wxWebView& page, const std::string& expression) {
    // Shared by all calls, so no tag repeats during the run.
    static int serial = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string tag = "answer" + std::to_string(++serial) + "|";
        // The parentheses matter for expressions holding ||: without them the tag would be joined
        // first, and a missing attribute would read as "null" instead of the empty text.
        const std::string out = SetupDriveScript(page, "'" + tag + "' + (" + expression + ")");
        // Only a prefix match counts: "answer12|5000" gives "5000" for tag 12. The closing bar
        // keeps tag 1 from matching answer 12.
        if (out.rfind(tag, 0) == 0) return out.substr(tag.size());
        wxMilliSleep(40);
        wxTheApp->Yield(true);
    }
    // Differs from the empty text, which is a valid value (no warning shown, for example). It
    // comes after 50 attempts with 40 ms pauses, so after at least two seconds.
    return "<no answer>";
}

/// Acts on the dialog once it is shown (it runs modally inside the command).
class SetupDriveActor : public wxTimer {
public:
    // The timer starts ticking before the dialog exists. Both references are kept, so the book and
    // the report must outlive this object.
    SetupDriveActor(document::COrvaDoc& doc, chartview::DriveReport& report) : doc_(doc), report_(report) {
        Start(100);
    }
    void Notify() override {
        PhysicalSetupDialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown() && w->GetName() == "PhysicalCommoditiesSetup") dialog = dynamic_cast<PhysicalSetupDialog*>(w);
        if (!dialog) {
            // 200 ticks of 100 ms give the dialog about 20 seconds to appear.
            if (++ticks_ > 200) Stop();
            return;
        }
        // Stopped before acting, because Act handles events while it waits and a further tick
        // would enter Notify again.
        Stop();
        // Records that the dialog was found, not that its steps succeeded.
        acted_ = true;
        Act(*dialog);
        // Ends the modal loop even when Act returned early; otherwise the command that opened the
        // dialog would keep waiting for a user.
        if (dialog->IsModal()) dialog->EndModal(wxID_OK);
    }
    bool Acted() const { return acted_; }

private:
    void Check(bool ok, const std::string& step, const std::string& detail) {
        if (ok) report_.steps.push_back(step);
        else report_.failures.push_back(step + ": " + detail);
    }

    // The steps build on each other, so Act returns as soon as one fails that the following ones
    // need: no page, no chart, no months or no stored position.
    void Act(PhysicalSetupDialog& dialog) {
        wxWebView& page = *dialog.Page();
        // The count rises when the page asks for its document, which shows that its script runs
        // and reaches the program.
        const bool loaded = SetupDriveWait([&] { return dialog.PageLoads() >= 1; }, 30000);
        Check(loaded, "the hedge setup page loads in the web view and asks for its document",
              "no request from the page in 30 seconds");
        if (!loaded) return;
        chart::OrvaChart* chart = document::ChartObjectOf(doc_.GetCurrentChart());
        if (!chart || !chart->GetSymbol()) {
            Check(false, "the book has a current chart", "none");
            return;
        }
        const std::string name = chart->GetSymbol()->GetName();
        // The page opens on the chart's commodity and says when it is not one it supports.
        SetupDriveWait([&] { return SetupDriveRead(page, "document.body.getAttribute('data-loaded') || ''") == "1"; },
                       5000);
        const std::string warning = SetupDriveRead(page, "el('warning').textContent");
        const bool supported = name == "Corn" || name == "Soybeans" || name == "Oats" || name == "Canola";
        Check(supported ? warning.empty()
                        : warning.rfind(name + " is not yet supported for hedgeable physical commodity positions.", 0) == 0,
              "the page opens on the chart's commodity and warns when it is not supported",
              "the page said \"" + warning + "\" for " + name);
        // The page's validation alerts would wait for a user: they are kept and reported instead.
        SetupDriveScript(page, "window.alert = function (m) { document.body.setAttribute('data-alert', m); }; 'ok'");
        const std::string code = chart->GetContractKey().GetContractCode();
        // Commodity: the current chart's; its months come from the program.
        SetupDriveScript(page, "var c = el('commodity'); for (var i = 0; i < c.options.length; ++i) if (c.options[i].value == " +
                                   nlohmann_quote(name) + ") c.selectedIndex = i; onChangeCommodity(); 'ok'");
        // atoi turns "<no answer>" into 0, so a page that is not ready just prolongs the wait.
        const bool months = SetupDriveWait(
            [&] { return std::atoi(SetupDriveRead(page, "String(el('year_month').options.length)").c_str()) > 0; }, 10000);
        Check(months, "choosing a commodity in the page lists its months from the program",
              "no months for \"" + name + "\"");
        if (!months) return;
        // Acres and yield make the total when the field is left.
        SetupDriveScript(page, "el('acres').value = '100'; el('yield_per_acre').value = '50'; el('total_qty').value = '7';"
                               "el('yield_per_acre').dispatchEvent(new Event('blur')); 'ok'");
        // The total was set to 7 beforehand, so 5000 (100 acres times 50) can only come from the
        // page's own calculation.
        const std::string total = SetupDriveRead(page, "el('total_qty').value");
        Check(total == "5000", "leaving the yield field makes the total from acres and yield",
              "the total is \"" + total + "\"");
        SetupDriveScript(page,
                         "var m = el('year_month'); for (var i = 0; i < m.options.length; ++i) if (m.options[i].value.indexOf(" +
                             nlohmann_quote(code) + ") == 0) m.selectedIndex = i;"
                             "el('description').value = 'Drive field north'; el('long').checked = true;"
                             "el('total_qty').value = '5000'; el('breakeven').value = '4.50'; el('basis').value = '-0.10';"
                             "el('btnSave').click(); 'ok'");
        const std::string alerted = SetupDriveRead(page, "document.body.getAttribute('data-alert') || ''");
        if (!alerted.empty()) std::printf("physical setup: the page alerted \"%s\"\n", alerted.c_str());
        const trading::OrvaAccount& account = doc_.GetAccount();
        // The click returns before the position has to be stored, so the account is watched, not
        // the script's result.
        const bool saved = SetupDriveWait(
            [&] { return account.FindHedgeInfo(chart->GetContractKey(), kSetupDriveDescription) != nullptr; }, 10000);
        const trading::HedgeInfo* stored = account.FindHedgeInfo(chart->GetContractKey(), kSetupDriveDescription);
        const int row = trading::PhysicalSetupRowOf(account, chart->GetContractKey(), kSetupDriveDescription);
        // The row count must equal the number of hedge records as well, which catches a list that
        // was not refreshed after the save.
        Check(saved && stored && stored->quantity == 5000 && row >= 0 &&
                  dialog.List()->GetItemCount() == long(account.HedgeRecords().size()) &&
                  dialog.List()->GetItemText(row, 0) == wxString(kSetupDriveDescription),
              "a position saved from the page reaches the account and the list",
              saved ? "the list does not show it" : "no hedge record \"Drive field north\" of " + code);
        if (!stored) return;
        std::printf("physical setup: saved \"%s\" %s %d units, breakeven %.2f cents, list row %d of %ld\n",
                    platform::WideToUtf8(stored->description).c_str(), code.c_str(), stored->quantity,
                    stored->breakeven.Cents(), row, dialog.List()->GetItemCount());
        // The saved position shown again in the page.
        const int loads = dialog.PageLoads();
        // The load count was taken before this call, so the wait below sees the reload it causes
        // and not an earlier one.
        dialog.SelectPosition(stored->contract, stored->description);
        SetupDriveWait([&] { return dialog.PageLoads() > loads; }, 10000);
        SetupDriveWait([&] { return SetupDriveRead(page, "document.body.getAttribute('data-loaded') || ''") == "1"; },
                       5000);
        std::string shown;
        // The last text read stays in `shown`, so a failure can report what the page really held.
        SetupDriveWait([&] {
            shown = SetupDriveRead(page, "el('description').value + '|' + el('total_qty').value");
            return shown == "Drive field north|5000";
        }, 5000);
        Check(shown == "Drive field north|5000", "the page shows the saved position when its row is chosen",
              "the page shows \"" + shown + "\"");
        std::printf("physical setup: the page shows \"%s\"\n", shown.c_str());
        // The page cannot leave the built-in page.
        const int refused = dialog.RefusedNavigations();
        // The host name lies in a domain reserved never to resolve, so no real site is contacted
        // even if the view accepts the navigation.
        SetupDriveScript(page, "window.location.href = 'https://example.invalid/elsewhere'; 'ok'");
        SetupDriveWait([&] { return dialog.RefusedNavigations() > refused; }, 5000);
        // A condition that never holds makes this a plain pause of 300 ms with events handled, so
        // that a navigation under way can show in the address.
        SetupDriveWait([] { return false; }, 300);
        const std::string url = page.GetCurrentURL().utf8_string();
        Check(dialog.RefusedNavigations() > refused && url.find("example.invalid") == std::string::npos,
              "the page cannot navigate away", "the view shows " + url);
    }

    // Makes a single-quoted script literal, with a backslash put before quotes and backslashes:
    // O'Hara becomes 'O\'Hara'.
    static std::string nlohmann_quote(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) {
            if (c == '\'' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + "'";
    }

    document::COrvaDoc& doc_;
    chartview::DriveReport& report_;
    int ticks_ = 0;
    bool acted_ = false;
};

}  // namespace

// The callback must return only after the dialog has closed: the actor lives in this function and
// is stopped right after the call.
chartview::DriveReport DrivePhysicalSetup(document::COrvaDoc& doc, const std::function<void()>& switchOnHedging) {
    chartview::DriveReport report;
    // A hedger who answered the first question already: switching on opens the setup at once.
    std::uint8_t one = 1;
    settings::SetProgVal(settings::setting::IS_HEDGING_ENABLED_ONETIMEPOP, &one, sizeof one);
    settings::SetProgVal(settings::setting::IS_HEDGING_ENABLED, &one, sizeof one);
    // Starting from off means that the check at the end shows the callback's effect and not an
    // earlier state.
    if (doc.IsHedgingEnabled()) doc.SetHedgingEnabled(false);
    SetupDriveActor actor(doc, report);
    switchOnHedging();
    actor.Stop();
    // Put in front because the dialog opened before the steps that Act has already recorded.
    if (actor.Acted()) report.steps.insert(report.steps.begin(), "switching on physical commodities opens the setup");
    else report.failures.push_back("switching on physical commodities opens the setup: no dialog in 20 seconds");
    if (!doc.IsHedgingEnabled()) report.failures.push_back("the book's hedging is not on");
    return report;
}

}  // namespace orva::tradingui
