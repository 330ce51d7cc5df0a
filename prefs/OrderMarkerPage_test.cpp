/*
 * Drives the futures, physical and option pages through their controls and buttons, then checks
 * where each change landed: the template's style block, a marker's own block, an order's look or
 * the stored Autopilot values. A test arranges a target by picking a tool type or adding a
 * selected marker, acts on a page, and reads the data back from the owner of that look. The pages
 * look their target up at each call, so one test can switch targets by clearing the chart or
 * changing the drawing state without building a new page. The account, the charts, the template
 * and the settings store are shared by the fixture's three pages, so earlier steps of a test shape
 * later ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "chart/OrvaChart.h"
#include "chartview/HelpAddress.h"
#include "platform/Registry.h"
#include "prefs/LineCombos.h"
#include "prefs/OrderMarkerPage.h"
#include "prefs/PageTesting.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolOrderFutures.h"
#include "tools/ToolOrderFuturesOption.h"
#include "tools/ToolOrderMarker.h"
#include "tools/ToolOrderPhysical.h"
#include "trading/OrderMarkers.h"
#include "trading/OrvaAccount.h"

namespace orva::prefs {
namespace {

namespace mp = markerpage;
namespace st = orva::settings::setting;
using orva::tools::Tool;
using orva::trading::FuturesOptionOrder;
using orva::trading::FuturesOrder;
using orva::trading::FuturesPhysicalOrder;
using orva::trading::OrderBase;

// Stands in for the program: hidden steps are counted and the last opened address is kept for the
// test to read. The page services are held by reference, so the recorder has to outlive this
// object.
class MarkerPageTestServices : public MarkerPageServices {
public:
    explicit MarkerPageTestServices(test::RecordingPageServices& pageServices) : pages(pageServices) {}
    PageServices& Pages() override { return pages; }
    orva::trading::OrvaAccount* Account() override { return account; }
    void MarkHiddenStep() override { ++hiddenSteps; }
    void OpenUrl(const std::string& address) override { opened = address; }

    test::RecordingPageServices& pages;
    // Stays null until the fixture's SetUp points it at its own account.
    orva::trading::OrvaAccount* account = nullptr;
    int hiddenSteps = 0;
    std::string opened;
};

/// A book of two charts, an account, and markers of the account's orders placed on the charts by hand.
class OrderMarkerPageTest : public test::ToolPageTest {
protected:
    // Connects the account and the template before a page is used. The update-all flag shared by
    // the futures and physical pages is switched off so that a change reaches its own target
    // alone; a test that wants spreading turns the flag on itself. The option page's separate flag
    // is not touched here.
    void SetUp() override {
        markers_.account = &account_;
        services_.drawing.nextStyle = &template_;
        SetAutoUpdate(false);
    }
    // Writes the flag as a single byte straight to the settings store, without going through a
    // page. The default setting serves both the futures and the physical page; the option page
    // needs APPLY_TO_ALL_OPTIONS passed explicitly.
    static void SetAutoUpdate(bool on, int setting = st::APPLY_TO_ALL_ORDERS) {
        const std::uint8_t v = on ? 1 : 0;
        orva::settings::SetProgVal(setting, &v, sizeof v);
    }
    // The raw pointer is taken before the order is moved into the account, which owns it from then
    // on. Tests use the pointer to read the look and must not delete it.
    FuturesOrder* AddFutures(bool position = false) {
        auto o = std::make_unique<FuturesOrder>();
        o->SetAssociation(orva::trading::AssocPosition, position);
        FuturesOrder* raw = o.get();
        account_.AddOrder(std::move(o));
        return raw;
    }
    // The call flag given to SetFill decides the side, and with it the captions, the stored look
    // and the set of orders a change spreads to.
    FuturesOptionOrder* AddOption(bool call, bool position = false) {
        auto o = std::make_unique<FuturesOptionOrder>();
        o->SetFill(orva::marketdata::ContractKey(), 400.0, orva::marketdata::VDate(), call, true);
        o->SetAssociation(orva::trading::AssocPosition, position);
        FuturesOptionOrder* raw = o.get();
        account_.AddOrder(std::move(o));
        return raw;
    }
    // Physical transactions enter the account by a call of their own, not by AddOrder.
    FuturesPhysicalOrder* AddPhysical(bool position = false) {
        auto o = std::make_unique<FuturesPhysicalOrder>();
        o->SetAssociation(orva::trading::AssocPosition, position);
        FuturesPhysicalOrder* raw = o.get();
        account_.AddPhysicalOrder(std::move(o));
        return raw;
    }
    /// A marker of the order (null: a preview without one) on a chart, selected or not.
    template <class Marker>
    Marker* Mark(OrderBase* order, orva::chart::OrvaChart& chart, bool selected, std::unique_ptr<Marker> marker) {
        // A null order leaves the marker without one, which makes it a preview whose look is its
        // own style block. With an order, the marker gets a handle built from the account and the
        // order, so the account has to hold that order first.
        if (order != nullptr) marker->SetOrder(std::make_unique<orva::trading::AccountMarkedOrder>(account_, order));
        Marker* raw = marker.get();
        chart.AddTool(std::move(marker));
        // Selection goes through the raw pointer because the unique_ptr was moved into the chart.
        // The returned pointer is good only while the chart keeps the tool; tests that clear
        // chart_.tools must not use it afterwards.
        raw->SetSelected(selected);
        return raw;
    }
    orva::tools::ToolOrderFutures* MarkFutures(OrderBase* order, bool selected = false,
                                               orva::chart::OrvaChart* chart = nullptr) {
        // The marker is built for the same chart it is added to, so both uses have to go through
        // this one reference. Without an argument that is the fixture's current chart.
        auto& c = chart ? *chart : chart_;
        return Mark(order, c, selected, std::make_unique<orva::tools::ToolOrderFutures>(&c));
    }
    // The letter is not derived from the order: a test marking a put order has to pass 'P' itself,
    // or the marker would carry the call letter. For a marker without an order the letter is what
    // tells its side.
    orva::tools::ToolOrderFuturesOption* MarkOption(OrderBase* order, bool selected = false, char letter = 'C',
                                                    orva::chart::OrvaChart* chart = nullptr) {
        auto& c = chart ? *chart : chart_;
        return Mark(order, c, selected, std::make_unique<orva::tools::ToolOrderFuturesOption>(&c, letter));
    }
    orva::tools::ToolOrderPhysical* MarkPhysical(OrderBase* order, bool selected = false,
                                                 orva::chart::OrvaChart* chart = nullptr) {
        auto& c = chart ? *chart : chart_;
        return Mark(order, c, selected, std::make_unique<orva::tools::ToolOrderPhysical>(&c));
    }
    /// A futures marker of an Autopilot order (the marker holds the order).
    orva::tools::ToolOrderFutures* MarkAutopilot(bool selected) {
        // Unlike the other helpers, this one never adds the order to the account; it moves into
        // the marker's handle. The Autopilot flag is therefore set first, while the local pointer
        // still owns the order.
        auto order = std::make_unique<FuturesOrder>();
        order->autopilotOrder = true;
        auto marker = std::make_unique<orva::tools::ToolOrderFutures>(&chart_);
        marker->SetOrder(std::make_unique<orva::trading::AutopilotMarkedOrder>(account_, std::move(order)));
        auto* raw = marker.get();
        chart_.AddTool(std::move(marker));
        raw->SetSelected(selected);
        return raw;
    }

    // Owns the marker that the drawing state points at with a plain pointer, so that it lives on
    // after the arranging lambda has returned.
    std::unique_ptr<Tool> previewHolder_;
    orva::trading::OrvaAccount account_;
    // Declaration order matters from here: the pages below keep a reference to this object, so it
    // must be constructed before them and destroyed after them.
    MarkerPageTestServices markers_{services_};
    OrderMarkerPage futures_{FuturesMarkerPageDef(), markers_};
    OrderMarkerPage physical_{PhysicalMarkerPageDef(), markers_};
    OrderMarkerPage options_{OptionMarkerPageDef(), markers_};
};

// The result starts at zero, so a read that fills in nothing yields 0 and not an undefined value.
std::uint32_t StoredWord(int id) {
    std::uint32_t v = 0;
    orva::settings::GetProgVal(id, &v, sizeof v);
    return v;
}

// Pens are stored as a block of bytes, which LoadPen turns back into style, width and colour. The
// buffer type is written with its namespace because this function has the same name.
orva::platform::LogPen StoredPen(int id) {
    orva::platform::StoredPen stored{};
    orva::settings::GetProgVal(id, stored.data(), static_cast<int>(stored.size()));
    return orva::platform::LoadPen(stored.data());
}

// Pins the numbers that tie a page to its tool types, help node and update setting. The futures
// and physical pages share one setting, which is why unchecking the box on one also stops the
// other from spreading.
TEST(OrderMarkerPageTable, PagesNameTheirTypesHelpAndUpdateSetting) {
    struct Case {
        const char* name;
        int page;
        std::vector<int> types;
        const char* help;
        int autoUpdate;
    };
    // Page numbers and tool types are separate series that overlap: 28 is the futures order's tool
    // type, while its page is 29.
    const Case cases[] = {
        {"futures orders", 29, {28}, "node/1580", st::APPLY_TO_ALL_ORDERS},
        {"option orders", 30, {32, 33, 34}, "node/1586", st::APPLY_TO_ALL_OPTIONS},
        {"physical transactions", 31, {36}, "node/2067", st::APPLY_TO_ALL_ORDERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MarkerPageDef* def = MarkerPageDefOf(c.page);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(std::vector<int>(def->types.begin(), def->types.end()), c.types);
        EXPECT_EQ(def->autoUpdateSetting, c.autoUpdate);
        EXPECT_EQ(ToolPageHelpAddress(c.page), orva::chartview::HelpPageAddress(c.help));
    }
    // Passing the tool type 28 by mistake must give null here and not the futures page.
    EXPECT_EQ(MarkerPageDefOf(28), nullptr) << "the flag page is no order-marker page";
}

// Each case arranges a chart, then checks both the kind of target found and the captions that
// follow from it, since the captions depend on the target's order, side and chart.
TEST_F(OrderMarkerPageTest, TargetsAndCaptionsFollowWhatIsSelectedOrPlaced) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        OrderMarkerPage* page;
        MarkerTargetKind kind;
        std::wstring caption;
        std::wstring updateCaption;  ///< the option page's box caption
    };
    const Case cases[] = {
        {"the futures order tool picked: the template", [&] { services_.drawing.drawingType = 28; }, &futures_,
         MarkerTargetKind::Template, L"Futures Order", L""},
        {"the template on a spread chart",
         [&] {
             // The template has no order to ask, so the spread wording has to come from the
             // chart's contract key, here one with two contract months.
             services_.drawing.drawingType = 28;
             chart_.contractKey = orva::marketdata::ContractKey(1, 1, "2014H", 1, 1, "2014N");
         },
         &futures_, MarkerTargetKind::Template, L"Futures Spread Order", L""},
        {"a selected marker of an order beats the template",
         [&] {
             // The tool stays picked while a selected marker exists, so the case proves
             // precedence: the result must be Order and not Template.
             services_.drawing.drawingType = 28;
             MarkFutures(AddFutures(), true);
         },
         &futures_, MarkerTargetKind::Order, L"Futures Order", L""},
        {"a position's marker", [&] { MarkFutures(AddFutures(true), true); }, &futures_, MarkerTargetKind::Order,
         L"Futures Position", L""},
        {"a spread position told by its description",
         [&] {
             // The association says only that it is a position; the description text is what adds
             // the word Spread to the caption.
             FuturesOrder* o = AddFutures(true);
             o->description = L"Spread Position";
             MarkFutures(o, true);
         },
         &futures_, MarkerTargetKind::Order, L"Futures Spread Position", L""},
        {"a spread leg's order",
         [&] {
             // Here the spread wording comes from the order's leg association, with no description
             // set and an ordinary chart key.
             FuturesOrder* o = AddFutures();
             o->SetAssociation(orva::trading::AssocSpreadLeg, true);
             MarkFutures(o, true);
         },
         &futures_, MarkerTargetKind::Order, L"Futures Spread Order", L""},
        {"the marker being placed",
         [&] {
             // The preview is never added to the chart. It can be found only through the drawing
             // state, and with no order behind it the target is a plain Marker.
             auto preview = std::make_unique<orva::tools::ToolOrderFutures>(&chart_);
             services_.drawing.beingDrawn = preview.get();
             previewHolder_ = std::move(preview);
         },
         &futures_, MarkerTargetKind::Marker, L"Futures Order", L""},
        {"an Autopilot order's marker", [&] { MarkAutopilot(true); }, &futures_, MarkerTargetKind::Autopilot,
         L"Futures Order", L""},
        {"an unselected marker and another tool type picked: none",
         [&] {
             // Tool type 1 is none of the futures page's types, so the template is ruled out, and
             // an unselected marker does not count as a target.
             services_.drawing.drawingType = 1;
             MarkFutures(AddFutures(), false);
         },
         &futures_, MarkerTargetKind::None, L"Futures Order", L""},
        {"a physical position", [&] { MarkPhysical(AddPhysical(true), true); }, &physical_, MarkerTargetKind::Order,
         L"Physical Commodity Position", L""},
        {"a physical transaction", [&] { MarkPhysical(AddPhysical(), true); }, &physical_, MarkerTargetKind::Order,
         L"Physical Commodity Transaction", L""},
        {"the physical template", [&] { services_.drawing.drawingType = 36; }, &physical_,
         MarkerTargetKind::Template, L"Physical Commodity Transaction", L""},
        {"a call order", [&] { MarkOption(AddOption(true), true); }, &options_, MarkerTargetKind::Order,
         L"Option Order (Call)", L"Update All Call Options Automatically"},
        {"a put position", [&] { MarkOption(AddOption(false, true), true, 'P'); }, &options_,
         MarkerTargetKind::Order, L"Option Position (Put)", L"Update All Put Options Automatically"},
        {"the put tool picked", [&] { services_.drawing.drawingType = 33; }, &options_, MarkerTargetKind::Template,
         L"Option Order (Put)", L"Update All Put Options Automatically"},
        {"the call tool picked", [&] { services_.drawing.drawingType = 34; }, &options_,
         MarkerTargetKind::Template, L"Option Order (Call)", L"Update All Call Options Automatically"},
        {"a put preview follows its letter", [&] { MarkOption(nullptr, true, 'P'); }, &options_,
         MarkerTargetKind::Marker, L"Option Order (Put)", L"Update All Put Options Automatically"},
        {"a call preview follows its letter", [&] { MarkOption(nullptr, true, 'C'); }, &options_,
         MarkerTargetKind::Marker, L"Option Order (Call)", L"Update All Call Options Automatically"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case: no tools, a default contract key, nothing being drawn, tool
        // type -1 that matches no page, and the template as the next style. A leftover selected
        // marker would otherwise win over the next case's template. Orders stay in the account,
        // but without a marker they are not found as a target.
        chart_.tools.clear();
        chart_.contractKey = orva::marketdata::ContractKey();
        services_.drawing = ToolDrawingState{nullptr, -1, &template_};
        c.arrange();
        // A fresh page is needed for each case because loading without a target keeps the old
        // control values. The case without a target would otherwise show the caption of an earlier
        // one instead of the empty text expected below.
        OrderMarkerPage page(c.page->Def(), markers_);
        EXPECT_EQ(page.FindTarget().kind, c.kind);
        page.LoadControls();
        const bool option = &c.page->Def() == &OptionMarkerPageDef();
        EXPECT_EQ(page.State(option ? mp::kOptionCaption : mp::kCaption).text,
                  c.kind == MarkerTargetKind::None ? L"" : c.caption);
        if (option) {
            EXPECT_EQ(page.State(mp::kAutoUpdate).text, c.updateCaption);
            // The group heading is the box's caption without its last word: "Update All Call
            // Options Automatically" gives "Update All Call Options".
            EXPECT_EQ(page.State(mp::kUpdateHeading).text,
                      c.updateCaption.substr(0, c.updateCaption.size() - std::wstring(L" Automatically").size()));
        }
    }
    // Drops the plain pointer before the held preview is destroyed; the holder is a member of the
    // fixture and goes before the members of its base class.
    services_.drawing.beingDrawn = nullptr;
}

/// Where each colour control writes, in each kind of target: the one place
/// picked changes, the other four keep their values.
TEST_F(OrderMarkerPageTest, ColoursLandInTheirPlaceInEveryKindOfTarget) {
    FuturesOrder* order = AddFutures();
    struct Kind {
        const char* name;
        std::function<void()> target;
        std::function<std::uint32_t(int control)> read;  ///< the stored colour a control edits
    };
    // Maps a colour control to its place in a style block. The long line uses the foreground pen
    // and the long fill the background pen's colour, while the two short colours sit in the
    // optional values. The background pen thus serves both sides: its style and width belong to
    // the short line.
    auto style = [](const orva::settings::ToolStyle& s, int control) -> std::uint32_t {
        switch (control) {
            case mp::kLongColour: return s.foreground.color;
            case mp::kShortColour: return static_cast<std::uint32_t>(s.optional[0]);
            case mp::kLongFill: return s.background.color;
            case mp::kShortFill: return static_cast<std::uint32_t>(s.optional[1]);
            default: return s.fontColor;
        }
    };
    // Lives outside the table because one lambda sets it and another reads it later, after the
    // marker has been created.
    orva::tools::ToolOrderFutures* preview = nullptr;
    const Kind kinds[] = {
        {"template", [&] { services_.drawing.drawingType = 28; }, [&](int c) { return style(template_, c); }},
        {"marker without an order", [&] { preview = MarkFutures(nullptr, true); },
         [&](int c) { return style(preview->GetStyle(), c); }},
        {"order", [&] { MarkFutures(order, true); },
         [&](int c) -> std::uint32_t {
             // An order keeps a named field for each colour, so nothing is shared between the long
             // and the short side as it is in a style block.
             const auto& l = order->look;
             switch (c) {
                 case mp::kLongColour: return l.outlinePen.color;
                 case mp::kShortColour: return l.shortOutlinePen.color;
                 case mp::kLongFill: return l.fillColor;
                 case mp::kShortFill: return l.shortFillColor;
                 default: return l.fontColor;
             }
         }},
        {"Autopilot order", [&] { MarkAutopilot(true); },
         [&](int c) -> std::uint32_t {
             // The Autopilot's look is read from the settings store and not from the order,
             // because all of its markers share these values.
             switch (c) {
                 case mp::kLongColour: return StoredPen(st::ORDER_AP_OUTLINE).color;
                 case mp::kShortColour: return StoredPen(st::ORDER_AP_LINE_SHORT).color;
                 case mp::kLongFill: return StoredWord(st::ORDER_AP_FILL_COLOR);
                 case mp::kShortFill: return StoredWord(st::ORDER_AP_FILL_FILL_COLOR_SHORT);
                 default: return StoredWord(st::ORDER_AP_FONT_COLOR);
             }
         }},
    };
    const int controls[] = {mp::kLongColour, mp::kShortColour, mp::kLongFill, mp::kShortFill, mp::kFontColour};
    std::uint32_t colour = 0x010203;
    for (const Kind& k : kinds) {
        // The previous kind's selected marker has to go first, or it would still be the target
        // instead of the one arranged next.
        chart_.tools.clear();
        services_.drawing = ToolDrawingState{nullptr, -1, &template_};
        k.target();
        for (int picked : controls) {
            SCOPED_TRACE(std::string(k.name) + ", control " + std::to_string(picked));
            std::map<int, std::uint32_t> before;
            for (int c : controls) before[c] = k.read(c);
            // Gives each pick a colour not used before, so a write to the wrong place cannot go
            // unnoticed by matching an old value. The first is 0x010203 + 0x030507 = 0x04070A, and
            // over the twenty picks no byte overflows into the next.
            colour += 0x030507;
            services_.calls.clear();
            futures_.Pick(picked, colour);
            for (int c : controls) EXPECT_EQ(k.read(c), c == picked ? colour : before[c]) << "control " << c;
            // Exactly one call is expected, the repaint. A second hint or any other recorded call
            // would fail the comparison.
            EXPECT_EQ(services_.Calls(), "hint 4096");
        }
    }
}

// List positions are not the stored values: the page has to translate an index to the code of that
// entry. The expectations look the code up in the same lists, so they hold if entries are
// reordered.
TEST_F(OrderMarkerPageTest, PenStyleAndWidthOfBothSidesInATemplateAndAnOrder) {
    services_.drawing.drawingType = 28;
    const auto& styles = LineStyleItems();
    const auto& widths = LineThickItems();
    futures_.Select(mp::kLongStyle, 2);
    futures_.Select(mp::kLongWidth, 3);
    futures_.Select(mp::kShortStyle, 1);
    futures_.Select(mp::kShortWidth, 4);
    EXPECT_EQ(template_.foreground.style, static_cast<std::uint32_t>(styles[2].code));
    EXPECT_EQ(template_.foreground.width.x, widths[3].code);
    // In a style block the short line's style and width go into the background pen, whose colour
    // is the long fill.
    EXPECT_EQ(template_.background.style, static_cast<std::uint32_t>(styles[1].code));
    EXPECT_EQ(template_.background.width.x, widths[4].code);

    FuturesOrder* order = AddFutures();
    // From here on the order is the target although the tool is still picked, so the same two
    // combos now write to the order's short pen.
    MarkFutures(order, true);
    const std::uint32_t shortColour = order->look.shortOutlinePen.color;
    futures_.Select(mp::kShortStyle, 3);
    futures_.Select(mp::kShortWidth, 2);
    EXPECT_EQ(order->look.shortOutlinePen.style, static_cast<std::uint32_t>(styles[3].code));
    EXPECT_EQ(order->look.shortOutlinePen.width.x, widths[2].code);
    EXPECT_EQ(order->look.shortOutlinePen.color, shortColour) << "the short colour is a control of its own";
    // Loading does the reverse translation, from the stored codes back to the list positions 3 and
    // 2 chosen above.
    futures_.LoadControls();
    EXPECT_EQ(futures_.State(mp::kShortStyle).selection, 3);
    EXPECT_EQ(futures_.State(mp::kShortWidth).selection, 2);
}

TEST_F(OrderMarkerPageTest, EachBoxWritesItsOwnBit) {
    struct Case {
        const char* name;
        OrderMarkerPage* page;
        int control;
        std::uint32_t bit;
    };
    // Control numbers are reused between pages with other meanings: 399 is bit 0x2000 on the
    // futures page but 0x80 on the option page, and 400 is 0x1000 on the physical page but 0x400
    // on the option page. A bit must therefore be looked up in the page's own rows.
    const Case cases[] = {
        {"futures side", &futures_, 393, 0x2},         {"futures GTC/Day", &futures_, 394, 0x20},
        {"futures order line", &futures_, 873, 0x200}, {"futures to-be-placed text", &futures_, 399, 0x2000},
        {"futures placed text", &futures_, 392, 0x1},   {"futures position line text", &futures_, 975, 0x8000},
        {"physical delivery date", &physical_, 401, 0x20000},
        {"physical yield", &physical_, 402, 0x80000},
        {"physical filled triangle", &physical_, 400, 0x1000},
        {"option strike", &options_, 397, 0x40},       {"option value", &options_, 399, 0x80},
        {"option profit", &options_, 403, 0x10000},    {"option delta", &options_, 404, 0x40000},
        {"option to-be-placed text", &options_, 401, 0x2000},
        {"option filled text", &options_, 400, 0x400},
        {"option diamond", &options_, 402, 0x1000},
        {"option placed text", &options_, 392, 0x1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pattern has set and clear bits, so both directions get tested. Bit 0x2 is clear:
        // checking gives 0x00F0F0F2 and unchecking restores the pattern. Bit 0x20 is set:
        // unchecking gives 0x00F0F0D0 and checking restores it.
        template_.flags = 0x00F0F0F0;
        // The option page lists type 32 first, but the test picks the call tool, 34, to have a
        // definite side. The other two pages have one type each and use it.
        services_.drawing.drawingType = c.page->Def().types.front() == 32 ? 34 : c.page->Def().types.front();
        c.page->Check(c.control, (template_.flags & c.bit) != 0 ? 0 : 1);
        EXPECT_EQ(template_.flags, 0x00F0F0F0u ^ c.bit);
        c.page->Check(c.control, (template_.flags & c.bit) != 0 ? 0 : 1);
        EXPECT_EQ(template_.flags, 0x00F0F0F0u);
    }
    // The physical page has no box for the placed text: nothing there writes bit 0x1.
    services_.drawing.drawingType = 36;
    // Only bit 0x1 is set, and the loop then unchecks the physical page's boxes one after another.
    // If a box were bound to this bit, the word would end as 0. The update-all box is left out
    // because it writes a setting and not the label word.
    template_.flags = 0x1;
    for (const PageRow& row : physical_.Rows())
        if (row.kind == Control::Check && row.control != mp::kAutoUpdate && row.control != 405)
            physical_.Check(row.control, 0);
    EXPECT_EQ(template_.flags, 0x1u);
}

TEST_F(OrderMarkerPageTest, TheOptionValueFormsAreOfferedWhileTheValueShows) {
    FuturesOptionOrder* call = AddOption(true);
    MarkOption(call, true);
    options_.OnQvnDefaults();
    // In 0x5927F the low byte is 0x7F, so bit 0x80 (show the value) is clear, and so is 0x100
    // (value as paid). That is why the checks below expect the value box off, the liquidation
    // radio on and both radios disabled.
    EXPECT_EQ(static_cast<std::uint32_t>(call->look.showText), 0x5927Fu);
    EXPECT_EQ(options_.State(399).check, 0);
    EXPECT_EQ(options_.State(mp::kValueLiquidation).check, 1);
    EXPECT_EQ(options_.State(mp::kValuePaid).check, 0);
    EXPECT_FALSE(options_.State(mp::kValuePaid).enabled);
    EXPECT_FALSE(options_.State(mp::kValueLiquidation).enabled);
    // Showing the value must enable the two radios at once, without the controls being loaded
    // again.
    options_.Check(399, 1);
    EXPECT_TRUE(options_.State(mp::kValuePaid).enabled);
    EXPECT_TRUE(options_.State(mp::kValueLiquidation).enabled);
    // One bit stands for the pair: paid sets 0x100 and liquidation clears it. The page itself has
    // to uncheck the other radio, since both states are kept separately.
    options_.Check(mp::kValuePaid, 1);
    EXPECT_NE(call->look.showText & 0x100, 0);
    EXPECT_EQ(options_.State(mp::kValueLiquidation).check, 0) << "one of the two is checked";
    options_.Check(mp::kValueLiquidation, 1);
    EXPECT_EQ(call->look.showText & 0x100, 0);
    options_.LoadControls();
    // The check states are 0 or 1, so a sum of 1 means exactly one radio is on after a reload.
    EXPECT_EQ(options_.State(mp::kValuePaid).check + options_.State(mp::kValueLiquidation).check, 1);
}

TEST_F(OrderMarkerPageTest, FontSizeFaceWeightAndItalic) {
    FuturesOrder* order = AddFutures();
    MarkFutures(order, true);
    struct Case {
        const char* name;
        std::function<void()> act;
        std::int32_t height;
    };
    // The height is kept in tenths of the size shown and the rest is cut off, not rounded: 8.75
    // gives 87.5 and is stored as 87. Text takes effect as it is typed, so typing 12 passes
    // through size 1, and an empty or unreadable text stores 0.
    const Case cases[] = {
        {"choosing 8.5", [&] { futures_.Select(mp::kFontSize, 2); }, 85},
        {"typing 1", [&] { futures_.Type(mp::kFontSize, L"1"); }, 10},
        {"typing 12", [&] { futures_.Type(mp::kFontSize, L"12"); }, 120},
        {"typing 8.75", [&] { futures_.Type(mp::kFontSize, L"8.75"); }, 87},
        {"a text without a number", [&] { futures_.Type(mp::kFontSize, L"abc"); }, 0},
        {"an emptied box", [&] { futures_.Type(mp::kFontSize, L""); }, 0},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(order->look.font.height, c.height) << c.name;
    }
    futures_.Select(mp::kFontSize, 2);
    futures_.LoadControls();
    // The way back divides by ten and shows a decimal only when there is one: 85 reads 8.5, while
    // 120 reads 12.
    EXPECT_EQ(futures_.State(mp::kFontSize).text, L"8.5");
    order->look.font.height = 120;
    futures_.LoadControls();
    EXPECT_EQ(futures_.State(mp::kFontSize).text, L"12");

    // A weight set elsewhere need not be 400 or 700. The box shows 600 as not bold, and using the
    // box replaces the weight by 700 or 400.
    order->look.font.weight = 600;
    futures_.LoadControls();
    EXPECT_EQ(futures_.State(mp::kBold).check, 0) << "only weight 700 shows bold";
    futures_.Check(mp::kBold, 1);
    EXPECT_EQ(order->look.font.weight, 700);
    futures_.Check(mp::kBold, 0);
    EXPECT_EQ(order->look.font.weight, 400);
    futures_.Check(mp::kItalic, 1);
    EXPECT_EQ(order->look.font.italic, 1);
    futures_.Type(mp::kFontFace, L"Courier New");
    EXPECT_EQ(order->look.font.FaceName(), L"Courier New");
    EXPECT_EQ(order->look.font.height, 120) << "a face change keeps the rest of the font";
}

TEST_F(OrderMarkerPageTest, TheTransparentBackgroundInEveryKindButTheAutopilots) {
    services_.drawing.drawingType = 28;
    // The high byte is filled beforehand to prove that it survives: 0x1200 becomes 0x1201, not
    // 0x0001.
    template_.finalWord = 0x1200;
    futures_.Check(403, 1);
    EXPECT_EQ(template_.finalWord, 0x1201) << "the low byte only";
    FuturesOrder* order = AddFutures();
    MarkFutures(order, true);
    futures_.Check(403, 1);
    EXPECT_TRUE(order->look.transparentBackground);
    // The order's marker is still selected and would remain the target, so it is removed before
    // the Autopilot's marker is added.
    chart_.tools.clear();
    MarkAutopilot(true);
    // The Autopilot's look has no place for this flag, so the value lives only in the control. The
    // box is first brought to a known 0 and the record cleared, so that the next check is a real
    // change with a single repaint; loading afterwards must not reset the box in either state.
    futures_.Check(403, 0);
    services_.calls.clear();
    futures_.Check(403, 1);
    EXPECT_EQ(services_.Calls(), "hint 4096") << "the repaint still happens";
    futures_.Check(403, 0);
    futures_.LoadControls();
    EXPECT_EQ(futures_.State(403).check, 0) << "the box keeps what it showed";
    futures_.Check(403, 1);
    futures_.LoadControls();
    EXPECT_EQ(futures_.State(403).check, 1);
}

TEST_F(OrderMarkerPageTest, FactoryDefaultsOfTheTemplateByPageAndSide) {
    struct Case {
        const char* name;
        OrderMarkerPage* page;
        int drawingType;
        std::uint32_t flags, longColour, fill, shortColour;
    };
    // Put and call share their label bits and line colours and differ only in the fill. The side
    // of the picked tool must therefore reach the choice of factory look, or both would get the
    // same fill.
    const Case cases[] = {
        {"futures", &futures_, 28, 0x923F, 0x00FF00, 0x00FF00, 0x0000FF},
        {"physical", &physical_, 36, 0xA9A1F, 0xFF0000, 0xFF0000, 0x00A5FF},
        {"put", &options_, 33, 0x5927F, 0x00FF00, 0xCC3299, 0x0000FF},
        {"call", &options_, 34, 0x5927F, 0x00FF00, 0xFF901E, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty block so that nothing of the previous case can satisfy the checks.
        // Only the final word is set to 1, to show that loading the defaults leaves it alone.
        template_ = orva::settings::ToolStyle{};
        template_.finalWord = 1;
        services_.drawing.drawingType = c.drawingType;
        c.page->OnQvnDefaults();
        EXPECT_EQ(template_.flags, c.flags);
        EXPECT_EQ(template_.foreground.color, c.longColour);
        EXPECT_EQ(template_.foreground.width.x, 1);
        EXPECT_EQ(template_.background.color, c.fill);
        EXPECT_EQ(static_cast<std::uint32_t>(template_.optional[0]), c.shortColour);
        EXPECT_EQ(template_.font.FaceName(), L"Arial");
        EXPECT_EQ(template_.font.height, 100);
        EXPECT_EQ(template_.font.weight, 700);
        EXPECT_EQ(template_.fontColor, 0xFFFFFFu);
        EXPECT_EQ(template_.finalWord, 1) << "the transparent flag is no stored value";
        // The option page has a single fill colour, so the second optional value is checked only
        // for the pages that have a short fill.
        if (c.page != &options_) EXPECT_EQ(static_cast<std::uint32_t>(template_.optional[1]), c.shortColour);
    }
    EXPECT_EQ(markers_.hiddenSteps, 0) << "the factory button is no step of the key sequence";
    services_.drawing.drawingType = 28;
    // With the template as target, My Defaults reports one hidden step, while the four factory
    // loads above reported none.
    futures_.OnMyDefaults();
    EXPECT_EQ(markers_.hiddenSteps, 1);
}

TEST_F(OrderMarkerPageTest, SavedDefaultsByKindOfTarget) {
    // The template's saved look is what a marker without an order loads.
    services_.drawing.drawingType = 36;
    // Picking writes only to the template; the stored look changes when it is saved, which the
    // stored pen then shows.
    physical_.Pick(mp::kLongColour, 0x345678);
    physical_.OnSaveAsMyDefault();
    EXPECT_EQ(StoredPen(st::PHYSICAL_ORDER_OUTLINE).color, 0x345678u);
    orva::tools::ToolOrderPhysical* preview = MarkPhysical(nullptr, true);
    // Puts the preview back to the factory look first, so that the colour found after My Defaults
    // can only have come from the saved values.
    preview->LoadFactoryDefaults();
    physical_.OnMyDefaults();
    EXPECT_EQ(preview->GetStyle().foreground.color, 0x345678u);

    // An order's look: its own values saved, the factory's back, the saved ones again.
    chart_.tools.clear();
    FuturesOrder* order = AddFutures();
    MarkFutures(order, true);
    // The same fill goes through the whole cycle: 0x445566 is saved, the factory's 0x00FF00
    // replaces it in the order, and My Defaults brings 0x445566 back. The factory button must not
    // overwrite the saved look, or the last step would fail.
    futures_.Pick(mp::kLongFill, 0x445566);
    futures_.OnSaveAsMyDefault();
    EXPECT_EQ(StoredWord(st::ORDER_FILL_COLOR), 0x445566u);
    futures_.OnQvnDefaults();
    EXPECT_EQ(order->look.fillColor, 0x00FF00u);
    EXPECT_EQ(futures_.State(mp::kLongFill).colour, 0x00FF00u) << "the controls show the loaded look";
    futures_.OnMyDefaults();
    EXPECT_EQ(order->look.fillColor, 0x445566u);

    // The Autopilot's look: the factory's back into its stored values.
    chart_.tools.clear();
    MarkAutopilot(true);
    // No save is needed here: a pick on an Autopilot marker writes straight to the stored values.
    // The factory colour expected below, 0x00FC7C, is the Autopilot's own and not the 0x00FF00 of
    // ordinary futures orders.
    futures_.Pick(mp::kLongColour, 0x111111);
    EXPECT_EQ(StoredPen(st::ORDER_AP_OUTLINE).color, 0x111111u);
    futures_.OnQvnDefaults();
    EXPECT_EQ(StoredPen(st::ORDER_AP_OUTLINE).color, 0x00FC7Cu);
}

TEST_F(OrderMarkerPageTest, ApplyToAllOrdersReachesItsKindOnly) {
    // The target's order with its marker, a futures preview, an option and a
    // physical marker on the chart; the account also holds a futures order
    // without a marker.
    FuturesOrder* target = AddFutures();
    FuturesOrder* marked = AddFutures();
    FuturesOrder* unmarked = AddFutures();
    FuturesOptionOrder* option = AddOption(true);
    FuturesPhysicalOrder* physical = AddPhysical();
    orva::tools::ToolOrderFutures* targetMarker = MarkFutures(target, true);
    // Gives the marker's own block a colour that differs from the order's look, 0x0D0E0F against
    // the 0x0A0B0C picked below. The colour a preview ends up with then shows which of the two was
    // copied.
    orva::settings::ToolStyle own = targetMarker->GetStyle();
    own.foreground.color = 0x0D0E0F;
    targetMarker->SetStyle(own);
    orva::tools::ToolOrderFutures* preview = MarkFutures(nullptr, false);
    MarkOption(option, false);
    MarkPhysical(physical, false);
    const auto optionLook = option->look;
    const auto physicalLook = physical->look;
    futures_.Pick(mp::kLongColour, 0x0A0B0C);

    // With the target's marker the only one of an order, no order changes.
    futures_.OnApplyToAllOrders();
    // Spreading to the account's orders depends on another marker of an order being found. At this
    // point only the target has one, so the second and third futures orders keep their looks.
    EXPECT_NE(unmarked->look.outlinePen.color, 0x0A0B0Cu);
    EXPECT_EQ(preview->GetStyle().foreground.color, 0x0D0E0Fu) << "a preview takes the target marker's own block";

    // A marker of an order on the other chart: every futures order of the account follows.
    MarkFutures(marked, false, &other_);
    futures_.OnApplyToAllOrders();
    EXPECT_EQ(marked->look.outlinePen.color, 0x0A0B0Cu) << "another chart's marker of an order";
    EXPECT_EQ(unmarked->look.outlinePen.color, 0x0A0B0Cu) << "the account's futures orders";
    EXPECT_TRUE(option->look.SameLook(optionLook)) << "option orders are not the futures page's";
    EXPECT_TRUE(physical->look.SameLook(physicalLook));
    // The look is copied without its type, which says what kind of order it belongs to.
    EXPECT_EQ(unmarked->look.type, orva::trading::kLookFutures) << "the look type stays the order's";

    // From the template: every marker's own block, and no order.
    chart_.tools.clear();
    preview = MarkFutures(nullptr, false);
    services_.drawing.drawingType = 28;
    template_.fontColor = 0x778899;
    const auto markedLook = marked->look;
    futures_.OnApplyToAllOrders();
    EXPECT_EQ(preview->GetStyle().fontColor, 0x778899u);
    EXPECT_TRUE(marked->look.SameLook(markedLook));
}

TEST_F(OrderMarkerPageTest, OptionLooksSpreadToTheirSideOnly) {
    // With the option flag on, a single pick does it all: it writes the target, saves the look of
    // its side and spreads it, with no button pressed.
    SetAutoUpdate(true, st::APPLY_TO_ALL_OPTIONS);
    FuturesOptionOrder* put = AddOption(false);
    FuturesOptionOrder* otherPut = AddOption(false);
    FuturesOptionOrder* lonePut = AddOption(false);
    FuturesOptionOrder* call = AddOption(true);
    MarkOption(put, true, 'P');
    // A second put marker, placed on the other chart, is what lets the change go on to the
    // account's put orders, including the one without a marker.
    MarkOption(otherPut, false, 'P', &other_);
    MarkOption(call, false, 'C');
    const auto callLook = call->look;
    options_.Pick(mp::kLongFill, 0x202122);
    EXPECT_EQ(StoredWord(st::OPTION_PUT_FILL_COLOR), 0x202122u) << "saved as the put look";
    EXPECT_NE(StoredWord(st::OPTION_CALL_FILL_COLOR), 0x202122u);
    EXPECT_EQ(otherPut->look.fillColor, 0x202122u);
    EXPECT_EQ(lonePut->look.fillColor, 0x202122u) << "every put order of the account";
    EXPECT_TRUE(call->look.SameLook(callLook)) << "calls keep their look";
}

TEST_F(OrderMarkerPageTest, TheUpdateAllSettingIsReadFromTheStoreEachTime) {
    FuturesOrder* order = AddFutures();
    FuturesOrder* other = AddFutures();
    MarkFutures(order, true);
    MarkFutures(other, false);
    // The flag is set behind the page's back and its controls are not reloaded, so the spreading
    // below shows that the store decides and not the box's remembered state.
    SetAutoUpdate(true);
    futures_.Pick(mp::kLongColour, 0x303132);
    EXPECT_EQ(StoredPen(st::ORDER_OUTLINE).color, 0x303132u) << "saved as the futures look";
    EXPECT_EQ(other->look.outlinePen.color, 0x303132u) << "and spread";

    // Unchecked on the physical page: the futures page spreads no more.
    services_.calls.clear();
    // Both pages use the same setting, so this writes the flag that the futures page reads at its
    // next change. Its own box shows the new state only after its controls are loaded again.
    physical_.Check(mp::kAutoUpdate, 0);
    EXPECT_EQ(StoredWord(st::APPLY_TO_ALL_ORDERS) & 0xFF, 0u);
    EXPECT_EQ(services_.Calls(), "") << "the box stores, nothing else";
    futures_.Pick(mp::kLongColour, 0x404142);
    // The second order still has the colour spread earlier, 0x303132; the new 0x404142 went to the
    // target alone.
    EXPECT_EQ(other->look.outlinePen.color, 0x303132u);
    futures_.LoadControls();
    EXPECT_EQ(futures_.State(mp::kAutoUpdate).check, 0);
}

TEST_F(OrderMarkerPageTest, WithoutATargetNothingChanges) {
    services_.drawing.drawingType = 28;
    // Loads and picks once with a valid target, so that the page has real values to keep when the
    // target disappears. The copy of the template is taken after this pick and holds 0x505152.
    futures_.LoadControls();
    futures_.Pick(mp::kLongColour, 0x505152);
    const orva::settings::ToolStyle before = template_;
    // Tool type 5 belongs to no marker page and the chart has no markers, so each call up to the
    // next check finds no target and must leave no recorded call.
    services_.drawing.drawingType = 5;
    services_.calls.clear();
    futures_.Pick(mp::kLongColour, 0x606162);
    futures_.OnQvnDefaults();
    futures_.OnApplyToAllOrders();
    futures_.LoadControls();
    EXPECT_EQ(services_.Calls(), "");
    EXPECT_EQ(template_.foreground.color, before.foreground.color);
    // The control takes the picked colour even though nothing was written, and loading without a
    // target does not put the old one back.
    EXPECT_EQ(futures_.State(mp::kLongColour).colour, 0x606162u) << "the controls keep what they show";
    // Removes the current chart while the right tool is picked again: the template counts as a
    // target only when there is a chart.
    services_.current = -1;
    services_.drawing.drawingType = 28;
    futures_.Pick(mp::kLongColour, 0x707172);
    EXPECT_EQ(template_.foreground.color, before.foreground.color) << "no chart, no target";
    // Help depends on the page alone, so it still works with neither a chart nor a target.
    futures_.OnHelp();
    EXPECT_EQ(markers_.opened, futures_.HelpAddress());
}

}  // namespace
}  // namespace orva::prefs
