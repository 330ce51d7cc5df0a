/*
 * Builds the manual in memory and writes it as one HTML file per page. ManualPages gathers headed
 * sections in a map keyed by help path, first from the panel, study, overlay and tool tables and
 * then from text written here, so subjects that share a path end up on one page. The front page is
 * made after this gathering because it lists what the map holds. WriteManual wraps each body with
 * Document and names the file with ManualFileOf, the same function Link uses, so a link and its
 * target agree.
 */
#include "app/HelpManual.h"

#include <map>
#include <string_view>

#include "app/FrameCommands.h"
#include "app/HelpPages.h"
#include "chartview/ChartViewController.h"
#include "chartview/ChartViewInput.h"
#include "chartview/HelpAddress.h"
#include "marketdata/SymbolDatabaseFiles.h"
#include "panel/PanelPages.h"
#include "platform/AtomicFile.h"
#include "platform/Utf8.h"
#include "prefs/IndicatorHost.h"
#include "prefs/OverlayHost.h"
#include "prefs/PageRows.h"
#include "prefs/ToolPageFrame.h"
#include "trading/OrderDialogRules.h"

namespace fs = std::filesystem;

namespace orva::app {

namespace {

// Text from tables and headings has to pass through here before it goes into a page. Markup
// written as literals must not, or its tags and entities would show as text.
std::string Html(std::string_view text) { return marketdata::HtmlEscape(text); }
std::string Plain(std::wstring_view text) { return platform::WideToUtf8(std::wstring(text)); }

// Takes a help path, not a file name, and escapes the link text itself, so callers pass plain
// text.
std::string Link(std::string_view path, std::string_view text) {
    return "<a href=\"" + chartview::ManualFileOf(path) + "\">" + Html(text) + "</a>";
}

// What each control panel page is for, by page kind.
constexpr std::pair<panel::PageKind, const char*> kPanelProse[] = {
    {panel::PageKind::Charts,
     "The book's charts, one row each: click a row to show that chart, sort the list by the choice above it, "
     "and open a new chart of a commodity and contract from the boxes below it with Open Chart."},
    {panel::PageKind::Account,
     "The simulated account: cash, margin, open and closed profit and loss as of the chart's current bar, with "
     "the deposit and withdrawal buttons. The ledger under the chart lists the positions and orders; right-click "
     "a row to edit, close, exercise or delete."},
    {panel::PageKind::Notes, "Your notes on the current chart, kept in the book."},
    {panel::PageKind::Cot, "The Commitments of Traders figures of the chart's commodity, by report date."},
    {panel::PageKind::Data,
     "The bars of the current chart as a table: dates, open, high, low, close, volume and open interest. "
     "A price you change here is applied to the chart's data file."},
    {panel::PageKind::Key, "The key to the chart: the studies and overlays shown and their values at the bar under the pointer."},
    {panel::PageKind::Spreads,
     "Spread charts of two contracts: choose each leg's commodity and month (or type a spread such as "
     "=1@W2027H:1@W2027N) and press Open Chart."},
    {panel::PageKind::Options, "The option chain of the chart's contract: strikes, premiums and the option strategy calculator."},
    {panel::PageKind::Prefs,
     "The settings of the current chart's studies, overlays and drawing tools, with the buttons that load the "
     "program's or your defaults, save yours, and apply the settings to every chart of the book."},
    {panel::PageKind::Autopilot,
     "The Autopilot: back-tests of the chart's signal systems over its bars, the trades they made and the money "
     "they would have made, and the Q-Calc search for the best settings."},
};

// One headed piece of a page. The heading is escaped where it is printed, because it is also used
// in page titles and link texts; html goes into the page unchanged and must already be valid
// markup. Sections keep the order in which they were added to a page.
struct Section {
    std::string heading;  ///< plain text
    std::string html;
};

using Sections = std::map<std::string, std::vector<Section>>;

// Lists the captions of a settings page as HTML, or gives an empty string when there is no
// definition or no usable caption, so that no introduction stands over an empty list. Trailing
// colons and spaces are cut, so "Width: " would be listed as "Width".
std::string RowsList(const prefs::PageDef* def) {
    if (def == nullptr) return {};
    std::string items;
    std::string last;
    for (const prefs::PageRow& row : def->rows) {
        if (row.caption.empty()) continue;
        std::string caption = platform::WideToUtf8(std::wstring(row.caption));
        while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
        // Compares with the previous listed caption only: a run of rows with one caption gives one
        // item, while the same caption further down is listed again. The test follows the
        // trimming, so "Color" and "Color:" in a row count as equal.
        if (caption.empty() || caption == last) continue;
        last = caption;
        items += "<li>" + Html(caption) + "</li>";
    }
    return items.empty() ? std::string() : "<p>Its settings on the Prefs tab:</p><ul>" + items + "</ul>";
}

// Adds a section for each control panel page that has a caption. The help path comes from
// ContextHelpPath, so which manual page a tab lands on is decided there and not in this function.
// The prose is looked up by page kind in kPanelProse; a new kind needs an entry there, or its
// section has an empty paragraph.
void AddPanelPages(Sections& sections) {
    for (const panel::PageInfo& page : panel::Pages()) {
        if (page.caption.empty()) continue;
        HelpSubject subject;
        subject.context = HelpContext::ControlPanel;
        subject.panelPage = static_cast<int>(page.kind);
        const std::string path = ContextHelpPath(subject);
        std::string prose;
        for (const auto& [kind, text] : kPanelProse)
            if (kind == page.kind) prose = text;
        sections[path.empty() ? chartview::kManualFirstPage : path].push_back(
            {"The " + Plain(page.caption) + " tab", "<p>" + Html(prose) + "</p>"});
    }
}

// Adds the indicator pages and then the overlay pages, each under its own help path. An entry with
// no help path gets no section. Where several entries name the same path, their sections follow
// each other on that page, indicators before overlays.
void AddStudies(Sections& sections) {
    for (const prefs::IndicatorPageInfo& info : prefs::IndicatorPages()) {
        if (info.helpPath.empty()) continue;
        sections[std::string(info.helpPath)].push_back(
            {Plain(info.caption),
             "<p>A study drawn in the indicator panel under the prices. Switch it on from the chart's right-click "
             "menu, Indicators; F1 with the study selected opens this page.</p>" +
                 RowsList(prefs::IndicatorPageDef(info.kind))});
    }
    for (const prefs::OverlayPageInfo& info : prefs::OverlayPages()) {
        if (info.helpPath.empty()) continue;
        sections[std::string(info.helpPath)].push_back(
            {Plain(info.caption),
             "<p>An overlay drawn over the prices. Switch it on from the chart's right-click menu, Chart "
             "Overlays.</p>" +
                 RowsList(prefs::OverlayPageDef(info.kind))});
    }
}

// A tool's section on a page, once: the chart window's help and the tool's
// settings page may name different pages for one tool.
void AddTool(Sections& sections, const std::string& path, const char* name) {
    // A tool with no page of its own gets no section. This stands before the map lookup because
    // looking up a path creates its entry.
    if (path.empty() || path == chartview::kManualFirstPage) return;
    std::vector<Section>& parts = sections[path];
    // The heading identifies the tool within the page, so a second call with the same path and
    // name adds nothing. Two tools with different names on one path both get a section.
    for (const Section& s : parts)
        if (s.heading == name) return;
    parts.push_back(
        {name,
         "<p>Choose it on a drawing tools bar or from the chart's right-click menu, then click on the chart "
         "where it starts and drag or click to its other points. A tool is selected with a click; right-click "
         "it for its menu (settings, lock, delete), or press Delete. Its look is set on the Prefs tab.</p>"});
}

// Collects the tools in two passes, first by the page the chart window's help names and then by
// the page each settings entry names. AddTool drops the repeats, so a tool is described twice only
// when the two passes give different paths.
void AddTools(Sections& sections) {
    // A tool's name is the prompt of the first command that selects it and has a prompt. The
    // result is null for a type without such a command, and both loops below skip it.
    auto nameOf = [](int type) -> const char* {
        for (const FrameCommand& command : FrameCommandTable())
            if (command.action == FrameAction::SelectTool && command.arg == type && *command.prompt != '\0')
                return command.prompt;
        return nullptr;
    };
    // Numbers in this range that no command selects are passed over, so gaps do no harm. A tool
    // type above 40 is reached only through the settings pages in the second loop.
    for (int type = 1; type <= 40; ++type)
        if (const char* name = nameOf(type)) AddTool(sections, chartview::HelpTopicFor(type, false), name);
    for (const prefs::ToolPageInfo& info : prefs::ToolPages())
        for (int type : info.types)
            if (const char* name = nameOf(type)) AddTool(sections, std::string(info.helpPath), name);
}

// Gives the label printed on the keyboard page. A key added to the enumeration needs a case here,
// or its row would show an empty label.
std::string KeyName(chartview::Key key) {
    using K = chartview::Key;
    switch (key) {
        case K::Backspace: return "Backspace";
        case K::Delete: return "Delete";
        case K::Tab: return "Tab";
        case K::Control: return "Ctrl";
        case K::Space: return "Space";
        case K::PageUp: return "Page Up";
        case K::PageDown: return "Page Down";
        case K::Home: return "Home";
        case K::End: return "End";
        case K::Left: return "Left";
        case K::Right: return "Right";
        case K::Up: return "Up";
        case K::Down: return "Down";
        case K::KeypadPlus: return "Keypad +";
        case K::KeypadMinus: return "Keypad -";
        case K::Escape: return "Escape";
        case K::Other: break;
    }
    return {};
}

// Words a signed bar count: -1 gives "1 bar back" and 5 gives "5 bars on". Values at or beyond
// 32767 in either direction mean the end of the chart. Testing them first also keeps the negation
// below from overflowing on the smallest int.
std::string Bars(int n) {
    if (n <= -32767) return "to the first bar";
    if (n >= 32767) return "to the last bar";
    const int a = n < 0 ? -n : n;
    return std::to_string(a) + (a == 1 ? " bar " : " bars ") + (n < 0 ? "back" : "on");
}

// Describes what a key rule does, as plain text that the caller escapes. An empty result means
// there is nothing to tell, and KeyboardPage leaves out a key whose plain and Ctrl rules both give
// one.
std::string KeyActionText(const chartview::KeyRule& rule) {
    using KA = chartview::KeyAction;
    switch (rule.action) {
        case KA::PassOn:
        case KA::Nothing: return {};
        case KA::DeleteTool: return "deletes the tool being drawn, else the selected tool";
        case KA::CancelPlacement: return "cancels the tool being drawn";
        case KA::SwitchChart: return "shows the next chart (with Shift, the previous one)";
        case KA::CtrlDown: return "held while drawing or dragging a tool: its Ctrl option (such as a line kept level)";
        case KA::ShiftPricesDown:
        case KA::ShiftPricesDownPx: return "moves the prices up";
        case KA::ShiftPricesUp:
        case KA::ShiftPricesUpPx: return "moves the prices down";
        // The Shift part is added only when Shift changes the step. An amount of -1 with a
        // shiftAmount of -10 reads "moves the current bar 1 bar back (with Shift 10 bars back)";
        // equal amounts give the first part alone.
        case KA::StepBar: {
            std::string text = "moves the current bar " + Bars(rule.amount);
            if (rule.shiftAmount != rule.amount) text += " (with Shift " + Bars(rule.shiftAmount) + ")";
            return text;
        }
        case KA::ScrollPixels: return rule.amount < 0 ? "scrolls the chart to earlier bars" : "scrolls the chart to later bars";
        case KA::ToolQuantity:
            return rule.amount > 0 ? "adds a contract to the selected risk/reward or dollar tool"
                                   : "takes a contract from the selected risk/reward or dollar tool";
    }
    return {};
}

// Builds the body of the keyboard page from two tables: the frame's keys, which start with a few
// fixed rows, and the chart window's keys with and without Ctrl. Apart from those fixed rows and
// the mouse wheel list, the rows come from the key tables and rules, so a changed binding shows up
// here without an edit.
std::string KeyboardPage() {
    std::string rows;
    // Escapes both cells, so callers write a plain ">" in menu paths and may pass command prompts
    // as they are.
    auto row = [&rows](const std::string& keys, const std::string& what) {
        rows += "<tr><td><kbd>" + Html(keys) + "</kbd></td><td>" + Html(what) + "</td></tr>";
    };
    // The menus' shortcuts.
    row("Ctrl+N", "File > New: a new book");
    row("Ctrl+O", "File > Open: open a book");
    row("Ctrl+S", "File > Save: save the book");
    row("Ctrl+P", "File > Print: print the chart");
    row("F1", "Help on This Window: the manual's page of what you are looking at");
    for (const FrameKey& key : FrameKeyTable()) {
        const FrameCommand* command = FindFrameCommand(key.command);
        std::string name;
        // Works out a label from the key code: codes 1 to 24 above kFunctionKey become F1 to F24,
        // so kFunctionKey + 9 reads "F9", and printable ASCII from 33 to 126 stands for itself.
        // Space has its own test because the printable range starts after it. Any other code
        // leaves the name empty.
        if (key.key == FrameKey::kSpace) name = "Space";
        else if (key.key > FrameKey::kFunctionKey && key.key <= FrameKey::kFunctionKey + 24)
            name = "F" + std::to_string(key.key - FrameKey::kFunctionKey);
        else if (key.key > ' ' && key.key < 127) name = std::string(1, static_cast<char>(key.key));
        // A key without a label, or whose command is not in the command table, gets no row. The
        // null test has to come before the switch reads the command.
        if (name.empty() || command == nullptr) continue;
        // These actions get their own wording, two of them to say that the key works in the chart
        // window. Other commands are described by their prompt, and one with an empty prompt gets
        // no row.
        switch (command->action) {
            case FrameAction::NextStudy: row(name, "In the chart window: selects the next study shown"); break;
            case FrameAction::F9Toggle: row(name, "In the chart window: the chart's F9 view on or off"); break;
            case FrameAction::CollapsePanel: row(name, "Hides the control panel, or shows it again"); break;
            default:
                if (*command->prompt != '\0') row(name, command->prompt);
        }
    }
    std::string chart;
    // Walks the key values from 0 up to, but not including, Other. A key numbered after Other
    // would therefore be missing from the table.
    for (int k = 0; k < static_cast<int>(chartview::Key::Other); ++k) {
        const auto key = static_cast<chartview::Key>(k);
        const std::string plain = KeyActionText(chartview::KeyRuleFor(key, false));
        const std::string ctrl = KeyActionText(chartview::KeyRuleFor(key, true));
        if (plain.empty() && ctrl.empty()) continue;
        // The Ctrl cell stays blank when Ctrl makes no difference, so the column shows what Ctrl
        // changes.
        chart += "<tr><td><kbd>" + Html(KeyName(key)) + "</kbd></td><td>" + Html(plain) + "</td><td>" +
                 Html(ctrl == plain ? std::string() : ctrl) + "</td></tr>";
    }
    return "<h2>Everywhere</h2><table><tr><th>Key</th><th>What it does</th></tr>" + rows +
           "</table><h2>In the chart window</h2><table><tr><th>Key</th><th>What it does</th>"
           "<th>With Ctrl</th></tr>" +
           chart +
           "</table><h2>The mouse wheel over the chart</h2><ul><li>The wheel moves the prices up or down.</li>"
           "<li>With Shift it scrolls the bars; with Shift and Ctrl, more finely.</li>"
           "<li>With Ctrl it moves the prices by single pixels.</li></ul>";
}

// Makes the front page: an introduction, the first steps and the list of the other pages. The
// literals are finished markup with their entities in place, so they are not passed through Html.
// The sections must be complete before the call, since a page added later would be missing from
// the list.
std::string FirstPage(const Sections& sections) {
    std::string html =
        "<p>Quorvane Commodities &amp; Futures charts commodity futures from end-of-day data and lets you "
        "practise trading them with simulated money: orders you place on a chart fill against the later bars "
        "as you replay them.</p>"
        "<h2>First steps</h2><ol>"
        "<li>Open the sample book (File &gt; Open, SampleBook.qvn in your data folder or in the program's "
        "share/quorvane/sample folder): eight charts with an account.</li>"
        "<li>Click a chart in the Charts tab, or press Tab in the chart window for the next one.</li>"
        "<li>Step the replay back with the Left key or the Play controls at the right edge; step it on with "
        "Right. The account and the markers show what was known on the current bar.</li>"
        "<li>Place an order: press FUT (or CALL, PUT) on the order bar and click the chart at the price; the "
        "order dialog asks the quantity and kind. It fills on a later bar as you step on.</li>"
        "<li>Save the book with Ctrl+S. Market data comes from your data service: File &gt; Download Data.</li>"
        "</ol>"
        "<p>Your books, the data folder (market data in VSIDB, the log error.log) and the settings are the "
        "program's; the README that came with it says where each lives.</p>";
    // The keyboard page is linked by hand because it is built apart from the sections and so does
    // not come up in the loop below.
    html += "<h2>Keyboard</h2><p>" + Link("node/1474", "Keyboard shortcuts") + "</p>";
    html += "<h2>Pages of this manual</h2><ul>";
    // The map runs in the text order of its paths, so the list does too. The front page is left
    // out so that it does not link to itself.
    for (const auto& [path, parts] : sections) {
        if (path == chartview::kManualFirstPage) continue;
        std::string names;
        // Joins the headings with commas just as ManualPages builds a page's title, so the link
        // text and the title of the page it opens are the same.
        for (const Section& s : parts) names += (names.empty() ? "" : ", ") + s.heading;
        html += "<li>" + Link(path, names) + "</li>";
    }
    return html + "</ul>";
}

// Wraps a page body in a complete HTML document. The title is plain text and is escaped in both
// places it appears; the body goes in as it is. The style is inline, so a page needs no other file
// to look right. The two navigation links are literal file names and have to match what
// ManualFileOf returns for the front page and for node/1474.
std::string Document(const ManualPage& page) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + Html(page.title) +
           "</title><style>body{font-family:sans-serif;max-width:50em;margin:1em auto;padding:0 1em;line-height:1.4}"
           "table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:.2em .5em;text-align:left}"
           "kbd{font-family:monospace}</style></head><body><p><a href=\"index.html\">The manual</a> &middot; "
           "<a href=\"node-1474.html\">Keyboard shortcuts</a></p><h1>" +
           Html(page.title) + "</h1>\n" + page.body + "\n</body></html>\n";
}

}  // namespace

// Returns the front page, then the keyboard page, then the others in the order of their paths.
// Within a page, sections follow the order of the calls below: panel, studies and overlays, tools,
// and last the text written here. Swapping the calls changes the order on shared pages and in
// their titles.
std::vector<ManualPage> ManualPages() {
    Sections sections;
    AddPanelPages(sections);
    AddStudies(sections);
    AddTools(sections);
    // The pages other windows open: the order dialogs' and the option strategy calculator's.
    sections["node/1580"].push_back(
        {"Futures orders",
         "<p>Press FUT on the order bar and click the chart at the order's price. The dialog asks the quantity, "
         "buy or sell, and the kind: market, limit, stop or market on close. An order is dated on the chart's "
         "current bar and fills on a later bar as you step on; its marker on the chart can be dragged to a new "
         "price and right-clicked to edit, close or delete.</p>"});
    sections[trading::kOrderTypesHelpPage].push_back(
        {"Order types",
         "<p>A market order fills at the next bar's open (market on close: at the close of its bar); a limit "
         "order fills when a bar trades at its price or better; a stop order when a bar trades through its "
         "price, at the price or the open beyond it. The order dialogs' Help lists these with the spread "
         "orders' rules.</p>"});
    sections[trading::kOptionOrderHelpPage].push_back(
        {"Option orders",
         "<p>Press CALL or PUT on the order bar and click the chart near the strike you want. The dialog lists "
         "the strikes and months of the chart's contract with their prices. A bought option can be exercised "
         "from its position's menu: its premium stays paid and a futures position at the strike takes its "
         "place.</p>"});
    sections["node/2067"].push_back(
        {"Physical commodities and hedging",
         "<p>With View &gt; Enable Physical Commodities and Hedger, the CASH and PHYS buttons place cash sales and "
         "physical transactions against a hedge, and the Account tab shows how much is hedged.</p>"});
    // From here on the sections are only read. FirstPage lists them, so further sections have to
    // be added above this point.
    std::vector<ManualPage> pages;
    pages.push_back({chartview::kManualFirstPage, "Quorvane Commodities & Futures: the manual", FirstPage(sections)});
    pages.push_back({"node/1474", "Keyboard shortcuts", KeyboardPage()});
    for (const auto& [path, parts] : sections) {
        // Both of these pages were pushed above; a second entry with the same path would make
        // WriteManual write over the first one's file.
        if (path == chartview::kManualFirstPage || path == "node/1474") continue;
        ManualPage page{path, {}, {}};
        for (const Section& s : parts) {
            page.title += (page.title.empty() ? "" : ", ") + s.heading;
            // A page with one section gets no subheading, since its title is already that heading.
            // With two sections "A" and "B" the title reads "A, B" and each part has its own
            // heading.
            if (parts.size() > 1) page.body += "<h2>" + Html(s.heading) + "</h2>";
            page.body += s.html;
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

// Writes each page under the folder, creating the folder when needed. On failure it returns false
// with the reason in error and stops there, so pages already written remain and the manual may be
// incomplete. Files in the folder that belong to no current page are not removed.
bool WriteManual(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "The folder " + folder.string() + " could not be made: " + ec.message();
        return false;
    }
    for (const ManualPage& page : ManualPages()) {
        const fs::path file = folder / chartview::ManualFileOf(page.path);
        if (!platform::WriteFileAtomically(file, Document(page), &error)) return false;
    }
    return true;
}

}  // namespace orva::app
