/*
 * Runs the three preference pages that edit how order markers look on a chart: futures, physical
 * commodity and option. A page is a table of rows tying control identifiers to parts of a look, so
 * the pages share one set of loading and changing code. FindTarget decides what is being edited,
 * ReadLook copies its look into a common form, and WriteLook puts the altered copy back where that
 * target keeps it. LoadControls fills the control states from the look; Change carries one control
 * back, asks for a redraw and may spread the result through AutoUpdate. The updating_ flag holds
 * off changes while loading runs.
 */
#include "prefs/OrderMarkerPage.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/COrvaDoc.h"
#include "platform/Error.h"
#include "prefs/LineCombos.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageServices.h"
#include "prefs/PageText.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolOrderFuturesOption.h"
#include "tools/ToolOrderMarker.h"
#include "trading/OrderMarkers.h"
#include "trading/OrvaAccount.h"

namespace orva::prefs {

namespace {

namespace mp = markerpage;
namespace mf = orva::tools::markerflag;
namespace tt = orva::tools::tooltype;
using orva::tools::MarkerLook;
using orva::trading::OrderBase;
namespace setting = orva::settings::setting;

// ---- Row short forms ----------------------------------------------------------------

constexpr MarkerPageRow MarkerHeading(std::wstring_view caption) {
    // No control identifier is set, and zero stands for "no control" on these pages: the lookups
    // refuse it and LoadControls skips such rows. That is why many headings can stand in one table
    // without clashing.
    MarkerPageRow r;
    r.view.kind = Control::Label;
    r.view.caption = caption;
    return r;
}

constexpr MarkerPageRow MarkerRule() {
    MarkerPageRow r;
    r.view.kind = Control::Separator;
    return r;
}

/// A caption the page rewrites (the page caption, a group heading).
constexpr MarkerPageRow MarkerCaption(int control, std::wstring_view caption) {
    // Unlike a plain heading, this row has an identifier, so LoadCaptions can find its state and
    // replace the text. Its field stays None, so the row loop in LoadControls does not touch it.
    MarkerPageRow r = MarkerHeading(caption);
    r.view.control = control;
    return r;
}

// Several rows may name the same pen. The part tells LoadControls and Change whether the control
// stands for the pen's colour, line style or width.
constexpr MarkerPageRow MarkerPen(int control, Control kind, MarkerField field, PenPart part) {
    MarkerPageRow r;
    r.view.control = control;
    r.view.kind = kind;
    r.view.pen = part;
    r.view.joins = true;
    r.field = field;
    return r;
}

constexpr MarkerPageRow MarkerColour(int control, MarkerField field) {
    MarkerPageRow r;
    r.view.control = control;
    r.view.kind = Control::Colour;
    r.view.joins = true;
    r.field = field;
    return r;
}

constexpr MarkerPageRow MarkerRowLabel(std::wstring_view caption) { return MarkerHeading(caption); }

// The bit is a mask in the style's flags: ticking the box sets it and unticking clears it, with
// the other flags left as they were.
constexpr MarkerPageRow MarkerBit(int control, std::wstring_view caption, std::uint32_t bit) {
    MarkerPageRow r;
    r.view.control = control;
    r.view.kind = Control::Check;
    r.view.caption = caption;
    r.field = MarkerField::Bit;
    r.bit = bit;
    return r;
}

// Builds on MarkerBit with an empty mask. The field then replaces Bit, so the zero mask is not
// consulted when the box is loaded or changed.
constexpr MarkerPageRow MarkerCheck(int control, std::wstring_view caption, MarkerField field) {
    MarkerPageRow r = MarkerBit(control, caption, 0);
    r.field = field;
    return r;
}

// Colour gets its own field because a look keeps the font colour beside the font, not in it. The
// other kinds share the Font field, and LoadControls and Change tell them apart by the control
// kind.
MarkerPageRow MarkerFont(int control, Control kind, std::wstring_view caption = {}) {
    MarkerPageRow r;
    r.view.control = control;
    r.view.kind = kind;
    r.view.caption = caption;
    r.view.joins = true;
    if (kind == Control::FontSize) r.view.items = rows::FontSizeItems();
    r.field = kind == Control::Colour ? MarkerField::FontColour : MarkerField::Font;
    return r;
}

/// The radio buttons of the option value share one group name.
constexpr MarkerPageRow MarkerRadio(int control, std::wstring_view caption, MarkerField field, bool joins) {
    // The kind has to be Radio, not Check, because OrderMarkerPage::Check unticks the partner
    // button only for that kind.
    MarkerPageRow r = MarkerCheck(control, caption, field);
    r.view.kind = Control::Radio;
    r.view.setting = "OPTION_VALUE_AS";
    r.view.joins = joins;
    return r;
}

// ---- The three descriptions ----------------------------------------------------------

constexpr int kMarkerFuturesTypes[] = {tt::kOrderFutures};
constexpr int kMarkerPhysicalTypes[] = {tt::kOrderPhysical};
// The option page serves placed option orders and also the two placing types. Which of these is
// active matters when FindTarget chooses between the put and the call look.
constexpr int kMarkerOptionTypes[] = {tt::kOrderOption, tt::kPlacePut, tt::kPlaceCall};

/// The rows of one page, joined from blocks.
using MarkerRowList = std::vector<MarkerPageRow>;

// Copies the blocks one after another, so the order of the arguments is the order of the rows in
// the table.
MarkerRowList MarkerJoin(std::initializer_list<MarkerRowList> parts) {
    MarkerRowList all;
    for (const MarkerRowList& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// A group heading and its line.
MarkerRowList MarkerGroup(std::wstring_view heading) { return {MarkerHeading(heading), MarkerRule()}; }

/// The "Lines" group: the long (buy) pen, the short (sell) pen's colour and,
/// where the page offers them, its style and width, and the order line box.
MarkerRowList MarkerLinesBlock(std::wstring_view longLabel, std::wstring_view shortLabel, bool shortStyle,
                               std::wstring_view lineBox) {
    MarkerRowList rows = MarkerGroup(L"Lines");
    rows.insert(rows.end(), {
        MarkerRowLabel(longLabel),
        MarkerPen(mp::kLongColour, Control::Colour, MarkerField::LongPen, PenPart::Colour),
        MarkerPen(mp::kLongStyle, Control::LineStyle, MarkerField::LongPen, PenPart::Style),
        MarkerPen(mp::kLongWidth, Control::LineThick, MarkerField::LongPen, PenPart::Width),
        MarkerRowLabel(shortLabel),
        MarkerPen(mp::kShortColour, Control::Colour, MarkerField::ShortPen, PenPart::Colour),
    });
    // The option page passes false here, so its sell line offers a colour but no style or width.
    // The futures and physical pages pass true and get the full set for both sides.
    if (shortStyle) {
        rows.push_back(MarkerPen(mp::kShortStyle, Control::LineStyle, MarkerField::ShortPen, PenPart::Style));
        rows.push_back(MarkerPen(mp::kShortWidth, Control::LineThick, MarkerField::ShortPen, PenPart::Width));
    }
    // Identifier 873 means the order line box on each of the three pages; only its caption
    // differs, such as "Show Transaction Line" on the physical page.
    rows.push_back(MarkerBit(873, lineBox, mf::kShowOrderLine));
    return rows;
}

/// The filled colours of both sides (futures and physical pages).
MarkerRowList MarkerFillsBlock() {
    return MarkerJoin({MarkerGroup(L"Filled Color"),
                       {MarkerRowLabel(L"Long"), MarkerColour(mp::kLongFill, MarkerField::LongFill),
                        MarkerRowLabel(L"Short"), MarkerColour(mp::kShortFill, MarkerField::ShortFill)}});
}

// The bold and italic identifiers are parameters because the option page has its own pair, while
// size, face and colour use the same identifiers on the three pages.
MarkerRowList MarkerFontBlock(int bold, int italic) {
    return MarkerJoin({MarkerGroup(L"Font"),
                       {MarkerFont(mp::kFontSize, Control::FontSize), MarkerFont(mp::kFontFace, Control::FontFace),
                        MarkerFont(mp::kFontColour, Control::Colour), MarkerFont(bold, Control::FontBold, L"Bold"),
                        MarkerFont(italic, Control::FontItalic, L"Italic")}});
}

/// The label parts every page shows: side, quantity, type (`typeBox`) and price (`priceBox`).
MarkerRowList MarkerSideQuantityRows() {
    // Only side and quantity come from here. The pages add their own type and price boxes, whose
    // captions differ: the price bit is "Price" for futures but "Premium" for options.
    return {MarkerBit(393, L"Buy/Sell (Long/Short)", mf::kTextSide), MarkerBit(396, L"Quantity", mf::kTextQuantity)};
}

/// The filled order's and the position's groups of the futures and physical pages.
MarkerRowList MarkerFilledAndPositionBlock(std::wstring_view filled, std::wstring_view lineBox,
                                           std::wstring_view triangleBox, std::wstring_view positionText) {
    // The parameters change captions only. Identifiers and flag bits are the same for both pages
    // that use this block; the option page lists its own rows because its identifiers 397 and 400
    // have other meanings.
    return MarkerJoin({MarkerGroup(filled),
                       {MarkerBit(397, L"Show Text", mf::kShowFilledText), MarkerBit(874, lineBox, mf::kShowFilledLine),
                        MarkerBit(400, triangleBox, mf::kShowFilledTriangle)},
                       MarkerGroup(L"Position"),
                       {MarkerBit(976, positionText, mf::kShowPositionText),
                        MarkerBit(975, L"Show Line Text", mf::kShowPositionLineText)}});
}

// The row lists must stay above the page definitions that use them. Objects at namespace scope in
// one source file are built in the order they are written, so a definition placed earlier would
// see a list not yet filled.
const MarkerRowList kFuturesMarkerRows = MarkerJoin({
    {MarkerCaption(mp::kCaption, L"Futures Order")},
    MarkerLinesBlock(L"Long", L"Short", true, L"Show Order Line"),
    MarkerFillsBlock(),
    MarkerFontBlock(mp::kBold, mp::kItalic),
    MarkerGroup(L"Order Text Preferences"),
    MarkerSideQuantityRows(),
    {MarkerBit(398, L"Order Type", mf::kTextOrderType), MarkerBit(395, L"Price", mf::kTextPrice),
     MarkerBit(394, L"GTC/Day", mf::kTextDuration),
     MarkerCheck(403, L"Transparent Text Background", MarkerField::Transparent)},
    MarkerGroup(L"To-Be-Placed Order"),
    {MarkerBit(399, L"Show Text", mf::kShowPendingText)},
    MarkerGroup(L"Placed Order"),
    {MarkerBit(392, L"Show Text", mf::kShowText)},
    MarkerFilledAndPositionBlock(L"Filled Order", L"Show Order Line", L"Show Order Placement Triangle",
                                 L"Show Triangle Text"),
    MarkerGroup(L"Update All Orders"),
    {MarkerCheck(mp::kAutoUpdate, L"Update All Orders Automatically", MarkerField::AutoUpdate)},
});

// Compared with the futures page there is no "Placed Order" group and no GTC/Day box, but there
// are delivery date and yield boxes. The transparent box is 405 here and 403 on the futures page.
const MarkerRowList kPhysicalMarkerRows = MarkerJoin({
    {MarkerCaption(mp::kCaption, L"Physical Commodity Transaction")},
    MarkerLinesBlock(L"Long", L"Short", true, L"Show Transaction Line"),
    MarkerFillsBlock(),
    MarkerFontBlock(mp::kBold, mp::kItalic),
    MarkerGroup(L"Transaction Text Preferences"),
    MarkerSideQuantityRows(),
    {MarkerBit(398, L"Transaction Type", mf::kTextOrderType), MarkerBit(395, L"Price", mf::kTextPrice),
     MarkerBit(401, L"Delivery Date", mf::kTextDelivery), MarkerBit(402, L"Yield/Acre (Grains only)", mf::kTextYield),
     MarkerCheck(405, L"Transparent Text Background", MarkerField::Transparent)},
    MarkerGroup(L"To-Be-Placed Transaction"),
    {MarkerBit(399, L"Show Text", mf::kShowPendingText)},
    MarkerFilledAndPositionBlock(L"Filled Transaction", L"Show Transaction Line",
                                 L"Show Transaction Placement Triangle", L"Show Triangle Text"),
    MarkerGroup(L"Update All Transactions"),
    {MarkerCheck(mp::kAutoUpdate, L"Update All Transactions Automatically", MarkerField::AutoUpdate)},
});

// Identifiers are unique within a page, not across pages. Here 397 is the strike and 399 the
// value, while on the other two pages 397 shows the filled text and 399 the pending text. Code
// that names a number directly must therefore check the page kind first, as ApplyEnabling does.
const MarkerRowList kOptionMarkerRows = MarkerJoin({
    {MarkerCaption(mp::kOptionCaption, L"Option Order (Call)")},
    MarkerLinesBlock(L"Buy", L"Sell", false, L"Show Order Line"),
    MarkerGroup(L"Filled Color"),
    {MarkerColour(mp::kLongFill, MarkerField::LongFill)},
    MarkerFontBlock(mp::kOptionBold, mp::kOptionItalic),
    MarkerGroup(L"Show Text Preferences"),
    MarkerSideQuantityRows(),
    {MarkerBit(397, L"Strike", mf::kTextStrike), MarkerBit(398, L"Order Type", mf::kTextOrderType),
     MarkerBit(395, L"Premium", mf::kTextPrice), MarkerBit(394, L"Days to Expiration", mf::kTextExpiration),
     MarkerBit(399, L"Value", mf::kTextValue),
     MarkerRadio(mp::kValuePaid, L"Paid/Received", MarkerField::ValuePaid, false),
     MarkerRadio(mp::kValueLiquidation, L"Liquidation (LV)", MarkerField::ValueLiquidation, true),
     MarkerBit(403, L"Profit/Loss (PL)", mf::kTextProfit), MarkerBit(404, L"Delta", mf::kTextDelta),
     MarkerCheck(405, L"Transparent Text Background", MarkerField::Transparent)},
    MarkerGroup(L"To-Be-Placed Order"),
    {MarkerBit(401, L"Show Text", mf::kShowPendingText)},
    MarkerGroup(L"Placed Order"),
    {MarkerBit(392, L"Show Text", mf::kShowText)},
    MarkerGroup(L"Filled Order"),
    {MarkerBit(400, L"Show Text", mf::kShowFilledText), MarkerBit(874, L"Show Order Line", mf::kShowFilledLine),
     MarkerBit(402, L"Show Order Placement Diamond", mf::kShowFilledTriangle)},
    MarkerGroup(L"Position"),
    {MarkerBit(976, L"Show Diamond Text", mf::kShowPositionText),
     MarkerBit(975, L"Show Line Text", mf::kShowPositionLineText)},
    {MarkerCaption(mp::kUpdateHeading, L"Update All Call Options"), MarkerRule(),
     MarkerCheck(mp::kAutoUpdate, L"Update All Call Options Automatically", MarkerField::AutoUpdate)},
});

// The number after the kind is the page number. MarkerPageDefOf finds the definition by it and
// HelpAddress builds the help link from it, so it must differ between the three definitions.
const MarkerPageDef kFuturesMarkerPage{MarkerPageKind::Futures, 29, kMarkerFuturesTypes, mp::kCaption,
                                       setting::APPLY_TO_ALL_ORDERS, kFuturesMarkerRows};
// One setting covers puts and calls together, although the caption of the box names only the side
// being edited.
const MarkerPageDef kOptionMarkerPage{MarkerPageKind::Option, 30, kMarkerOptionTypes, mp::kOptionCaption,
                                      setting::APPLY_TO_ALL_OPTIONS, kOptionMarkerRows};
// Uses the same automatic update setting as the futures page, so ticking the box on either page
// also decides how the other behaves.
const MarkerPageDef kPhysicalMarkerPage{MarkerPageKind::Physical, 31, kMarkerPhysicalTypes, mp::kCaption,
                                        setting::APPLY_TO_ALL_ORDERS, kPhysicalMarkerRows};

// ---- Looks ---------------------------------------------------------------------------

constexpr std::int32_t kTransparentByte = 0xFF;

// The flag sits in the lowest byte of the style's final word, and a nonzero value there counts as
// transparent.
bool MarkerTransparentOf(const orva::settings::ToolStyle& style) { return (style.finalWord & kTransparentByte) != 0; }

// Inverse of MarkerTransparentOf. Only the lowest byte is replaced, so the upper bits of the word
// survive. A final word of 0x1205 with a transparent look becomes 0x1201, and with an opaque one
// 0x1200.
orva::settings::ToolStyle MarkerBlockOf(const MarkerLook& look) {
    orva::settings::ToolStyle style = look.style;
    style.finalWord = (style.finalWord & ~kTransparentByte) | (look.transparentBackground ? 1 : 0);
    return style;
}

/// A call order's look or a put's (only options have sides; others count as calls).
bool MarkerOrderIsPut(const OrderBase& order) {
    // The kind is tested first because the cast is valid only for an option order; the short
    // circuit keeps other orders away from it.
    return order.Kind() == orva::trading::OrderKind::Option &&
           !static_cast<const orva::trading::FuturesOptionOrder&>(order).IsCall();
}

bool MarkerTypeIn(std::span<const int> types, int type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

const MarkerPageDef& FuturesMarkerPageDef() { return kFuturesMarkerPage; }
const MarkerPageDef& PhysicalMarkerPageDef() { return kPhysicalMarkerPage; }
const MarkerPageDef& OptionMarkerPageDef() { return kOptionMarkerPage; }

// Gives null for a number that belongs to none of the three pages, so callers must test the
// result.
const MarkerPageDef* MarkerPageDefOf(int page) {
    for (const MarkerPageDef* def : {&kFuturesMarkerPage, &kOptionMarkerPage, &kPhysicalMarkerPage})
        if (def->page == page) return def;
    return nullptr;
}

// A null tool is allowed, since a dynamic_cast of null yields null. The result is also null for a
// tool that is not an order marker and for a marker whose order is of neither known kind;
// FindTarget then edits the marker itself.
OrderBase* MarkedOrderOf(const orva::tools::Tool* tool) {
    const auto* marker = dynamic_cast<const orva::tools::ToolOrderMarker*>(tool);
    if (marker == nullptr) return nullptr;
    if (const auto* view = dynamic_cast<const orva::trading::AccountMarkedOrder*>(marker->GetOrder()))
        return view->Order();
    // This view hands out its order by reference, hence the address, whereas the account view
    // above returns a pointer directly.
    if (auto* view = dynamic_cast<orva::trading::AutopilotMarkedOrder*>(marker->GetOrder())) return &view->Order();
    return nullptr;
}

// The account belongs to the active chart document, so the pointer is good only as long as that
// document lives. It is null when there is no active chart document.
orva::trading::OrvaAccount* BookMarkerPageServices::Account() {
    orva::document::COrvaDoc* doc = orva::document::GetActiveChartDoc();
    return doc != nullptr ? &doc->GetAccount() : nullptr;
}

// Does nothing when there is no active chart document.
void BookMarkerPageServices::MarkHiddenStep() {
    if (orva::document::COrvaDoc* doc = orva::document::GetActiveChartDoc()) doc->SetHiddenSequenceFlag(0, true);
}

// Copies the views out of the definition and gives them empty states. Apart from the automatic
// update box, the states hold no values of a target until LoadControls runs.
OrderMarkerPage::OrderMarkerPage(const MarkerPageDef& def, MarkerPageServices& services)
    : def_(def), services_(services) {
    rows_.reserve(def_.rows.size());
    for (const MarkerPageRow& row : def_.rows) {
        // RowOf searches the rows added so far, so the second use of an identifier trips this
        // check. Lookups return the first match, and a duplicate would leave the later control out
        // of reach. Zero is exempt because headings and rules share it.
        ORVA_REQUIRE(row.view.control == 0 || RowOf(row.view.control) == nullptr,
                     "two order-marker page rows share a control identifier");
        rows_.push_back(row.view);
    }
    // States and rows run in parallel: entry i of one belongs to entry i of the other, and State
    // relies on that. The resize must come before the first MutableState call.
    states_.resize(rows_.size());
    // The auto-update box shows the stored value from the start.
    MutableState(markerpage::kAutoUpdate).check = UpdateAllAutomatically() ? 1 : 0;
}

// Searches the definition rather than the copied views, because only the full row carries the
// field and the bit that Change needs.
const MarkerPageRow* OrderMarkerPage::MarkerRowOf(int control) const {
    if (control == 0) return nullptr;
    for (const MarkerPageRow& row : def_.rows)
        if (row.view.control == control) return &row;
    return nullptr;
}

// Searches the page's own copy of the views, which lets the constructor use it while the list is
// still growing.
const PageRow* OrderMarkerPage::RowOf(int control) const {
    if (control == 0) return nullptr;
    for (const PageRow& row : rows_)
        if (row.control == control) return &row;
    return nullptr;
}

// Treats an unknown identifier, or zero, as a programming error instead of returning null. Code
// shared by the three pages may thus ask only for controls that the current page has.
const ControlState& OrderMarkerPage::State(int control) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (control != 0 && rows_[i].control == control) return states_[i];
    ORVA_FAIL("the order-marker page has no control " + std::to_string(control));
}

// The cast is sound because this method is not const, so the page and its states are not const
// either. It saves a second copy of the search.
ControlState& OrderMarkerPage::MutableState(int control) { return const_cast<ControlState&>(State(control)); }

// Starts from 1, so if the read leaves the byte untouched, automatic updating counts as on.
bool OrderMarkerPage::UpdateAllAutomatically() const {
    std::uint8_t on = 1;
    orva::settings::GetProgVal(def_.autoUpdateSetting, &on, sizeof on);
    return on != 0;
}

// Names the command under which a look's defaults are stored. Only the option page has two, one
// for each side, so the put argument has no effect on the other pages.
int OrderMarkerPage::LookCommandId(bool put) const {
    switch (def_.kind) {
        case MarkerPageKind::Futures: return setting::TOOL_PREFS_Orders;
        case MarkerPageKind::Physical: return setting::TOOL_PREFS_Orders_Physical;
        case MarkerPageKind::Option: return put ? setting::TOOL_PREFS_OptionsPut : setting::TOOL_PREFS_OptionsCal;
    }
    return -1;
}

// Works out afresh what the page edits, so the methods that call it follow the current chart and
// selection. The result is one of five kinds: nothing, the template for the next drawing, a marker
// without a known order, an order, or the Autopilot. It holds raw pointers and is meant to be used
// at once, not kept.
MarkerTarget OrderMarkerPage::FindTarget() {
    MarkerTarget target;
    orva::chart::OrvaChart* chart = services_.Pages().TargetChart();
    const ToolDrawingState drawing = services_.Pages().DrawingState();
    const ToolTarget found = FindToolTarget(chart, def_.types, drawing);
    if (found.kind == ToolTarget::Kind::Template) {
        target.kind = MarkerTargetKind::Template;
        target.style = found.style;
        // Only the put placing type selects the put side; with another drawing type the template
        // counts as a call.
        target.put = drawing.drawingType == tt::kPlacePut;
        return target;
    }
    if (found.kind != ToolTarget::Kind::Tool) return target;
    target.marker = found.tool;
    target.order = MarkedOrderOf(found.tool);
    // Without an order the look can only come from the marker's own style, so the target falls
    // back to the marker.
    if (target.order == nullptr) {
        target.kind = MarkerTargetKind::Marker;
        // The preview of an option order shows the side its letter places.
        if (const auto* option = dynamic_cast<const orva::tools::ToolOrderFuturesOption*>(found.tool))
            target.put = option->GetOptionLetter() == 'P';
        return target;
    }
    target.put = MarkerOrderIsPut(*target.order);
    // Autopilot is recognised on the futures page only. The order is still set for this kind,
    // because LoadCaptions reads its associations and description.
    const bool autopilot = def_.kind == MarkerPageKind::Futures && found.tool->IsAutopilotOrder();
    target.kind = autopilot ? MarkerTargetKind::Autopilot : MarkerTargetKind::Order;
    return target;
}

// Brings the different storage forms to one MarkerLook, returned by value, so a caller can alter
// it without touching the target. Templates and markers keep the transparent flag packed in the
// style, so it is unpacked here; orders and the Autopilot have their own conversions.
MarkerLook OrderMarkerPage::ReadLook(const MarkerTarget& target) {
    MarkerLook look;
    switch (target.kind) {
        case MarkerTargetKind::None: break;
        case MarkerTargetKind::Template:
            look.style = *target.style;
            look.transparentBackground = MarkerTransparentOf(look.style);
            break;
        case MarkerTargetKind::Marker:
            look.style = target.marker->GetStyle();
            look.transparentBackground = MarkerTransparentOf(look.style);
            break;
        case MarkerTargetKind::Order: look = orva::trading::MarkerLookOf(target.order->look); break;
        case MarkerTargetKind::Autopilot: look = orva::tools::AutopilotMarkerLook(); break;
    }
    return look;
}

// Counterpart of ReadLook and must handle the same kinds. Templates and markers get the
// transparent flag packed back into the style. The Autopilot setter takes no order, so the change
// goes to the Autopilot's look as such and not to the selected order alone.
void OrderMarkerPage::WriteLook(const MarkerTarget& target, const MarkerLook& look) {
    switch (target.kind) {
        case MarkerTargetKind::None: break;
        case MarkerTargetKind::Template: *target.style = MarkerBlockOf(look); break;
        case MarkerTargetKind::Marker: target.marker->SetStyle(MarkerBlockOf(look)); break;
        case MarkerTargetKind::Order: orva::trading::ApplyMarkerLook(target.order->look, look); break;
        case MarkerTargetKind::Autopilot: orva::tools::SetAutopilotMarkerLook(look); break;
    }
}

// ---- Loading ---------------------------------------------------------------------------

void OrderMarkerPage::LoadCaptions(const MarkerTarget& target) {
    const bool order = target.kind == MarkerTargetKind::Order || target.kind == MarkerTargetKind::Autopilot;
    // The order is dereferenced only when the target kind guarantees one; for a template or a
    // plain marker, position is simply false.
    const bool position = order && target.order->TestAssociation(orva::trading::AssocPosition);
    switch (def_.kind) {
        case MarkerPageKind::Futures: {
            std::wstring spread;
            if (order) {
                // A spread position is told by its description, an order by its spread mark.
                const bool isSpread = position ? target.order->description.find(L"Spread") != std::wstring::npos
                                               : target.order->TestAssociation(orva::trading::AssocSpreadLeg);
                if (isSpread) spread = L"Spread ";
                // A position whose description contains "Spread" gives "Futures Spread Position",
                // and an order without the spread mark gives "Futures Order".
                MutableState(def_.captionControl).text = L"Futures " + spread + (position ? L"Position" : L"Order");
            } else {
                // With no order to ask, the chart decides: a template or plain marker on a spread
                // chart is captioned "Futures Spread Order".
                orva::chart::OrvaChart* chart = services_.Pages().TargetChart();
                if (chart != nullptr && chart->IsSpread()) spread = L"Spread ";
                MutableState(def_.captionControl).text = L"Futures " + spread + L"Order";
            }
            break;
        }
        case MarkerPageKind::Physical:
            MutableState(def_.captionControl).text =
                position ? L"Physical Commodity Position" : L"Physical Commodity Transaction";
            break;
        case MarkerPageKind::Option: {
            // Every caption follows the side the target edits.
            const std::wstring side = target.put ? L"Put" : L"Call";
            MutableState(def_.captionControl).text =
                std::wstring(order && position ? L"Option Position (" : L"Option Order (") + side + L")";
            MutableState(markerpage::kUpdateHeading).text = L"Update All " + side + L" Options";
            MutableState(markerpage::kAutoUpdate).text = L"Update All " + side + L" Options Automatically";
            break;
        }
    }
}

void OrderMarkerPage::ApplyEnabling() {
    // Must come first, because 399 is the value box only on the option page; elsewhere the same
    // number is the box for pending text.
    if (def_.kind != MarkerPageKind::Option) return;
    // The value's two forms are offered while the value is shown.
    const bool value = State(399).check != 0;
    MutableState(markerpage::kValuePaid).enabled = value;
    MutableState(markerpage::kValueLiquidation).enabled = value;
}

void OrderMarkerPage::LoadControls() {
    // The guard stops a nested call while loading is under way. With no target the method returns
    // early and the controls keep what they showed last.
    if (updating_) return;
    const MarkerTarget target = FindTarget();
    if (target.kind == MarkerTargetKind::None) return;
    // From here until the flag is cleared, Change, LoadDefaults and the save and apply buttons
    // return at once, so filling a control cannot be mistaken for an edit by the user.
    updating_ = true;
    const MarkerLook look = ReadLook(target);
    const orva::settings::ToolStyle& s = look.style;
    LoadCaptions(target);
    for (const MarkerPageRow& row : def_.rows) {
        if (row.view.control == 0) continue;
        ControlState& state = MutableState(row.view.control);
        // The background pen serves two purposes: its style and width describe the short line,
        // while its colour is the long fill. The short line's colour is in optional[0] and the
        // short fill in optional[1]. Change must keep to the same layout.
        const orva::platform::LogPen* pen = row.field == MarkerField::LongPen ? &s.foreground : &s.background;
        switch (row.field) {
            case MarkerField::None:
            case MarkerField::AutoUpdate: break;
            case MarkerField::LongPen:
            case MarkerField::ShortPen:
                if (row.view.pen == PenPart::Colour)
                    state.colour = row.field == MarkerField::LongPen ? s.foreground.color
                                                                     : static_cast<std::uint32_t>(s.optional[0]);
                else if (row.view.pen == PenPart::Style)
                    state.selection = LineStyleIndexOf(pen->style);
                else
                    state.selection = LineThickIndexOf(pen->width.x);
                break;
            case MarkerField::LongFill: state.colour = s.background.color; break;
            case MarkerField::ShortFill: state.colour = static_cast<std::uint32_t>(s.optional[1]); break;
            case MarkerField::FontColour: state.colour = s.fontColor; break;
            case MarkerField::Font:
                if (row.view.kind == Control::FontFace) state.text = s.font.FaceName();
                else if (row.view.kind == Control::FontSize) state.text = FontSizeText(s.font.height);
                else if (row.view.kind == Control::FontBold) state.check = s.font.weight == 700 ? 1 : 0;
                else state.check = s.font.italic != 0 ? 1 : 0;
                break;
            case MarkerField::Bit: state.check = (s.flags & row.bit) != 0 ? 1 : 0; break;
            // Both radio buttons read the same flag in opposite senses, so exactly one of them is
            // ticked after loading: with the flag set it is "Paid/Received", with it clear
            // "Liquidation (LV)".
            case MarkerField::ValuePaid: state.check = (s.flags & mf::kValueAsPaid) != 0 ? 1 : 0; break;
            case MarkerField::ValueLiquidation: state.check = (s.flags & mf::kValueAsPaid) == 0 ? 1 : 0; break;
            case MarkerField::Transparent:
                // The Autopilot keeps no transparent flag: the box keeps what it showed.
                if (target.kind != MarkerTargetKind::Autopilot) state.check = look.transparentBackground ? 1 : 0;
                break;
        }
    }
    // The row loop passes over this box because its value comes from the program settings, not
    // from the look.
    MutableState(markerpage::kAutoUpdate).check = UpdateAllAutomatically() ? 1 : 0;
    // Has to follow the loop, since it reads the freshly loaded state of the value box.
    ApplyEnabling();
    updating_ = false;
}

// ---- Changes ---------------------------------------------------------------------------

void OrderMarkerPage::Type(int control, std::wstring text) {
    // The state is stored before Change runs, because Change takes the new value from the state
    // and not from an argument. The other three entry points work in the same order.
    MutableState(control).text = std::move(text);
    if (const MarkerPageRow* row = MarkerRowOf(control)) Change(*row);
}

void OrderMarkerPage::Select(int control, int index) {
    ControlState& s = MutableState(control);
    s.selection = index;
    const MarkerPageRow* row = MarkerRowOf(control);
    if (row == nullptr) return;
    // Change reads the font size from the text, which may be typed freely, so a choice from the
    // list is first turned into its text. An index outside the list stops here and leaves the look
    // unchanged.
    if (row->view.kind == Control::FontSize) {
        if (index < 0 || index >= static_cast<int>(row->view.items.size())) return;  // no item selected
        s.text = std::wstring(row->view.items[static_cast<std::size_t>(index)]);
    }
    Change(*row);
}

void OrderMarkerPage::Check(int control, int state) {
    MutableState(control).check = state;
    const MarkerPageRow* row = MarkerRowOf(control);
    if (row == nullptr) return;
    if (row->field == MarkerField::AutoUpdate) {
        // Stored at once; no target, repaint or spreading is involved.
        const std::uint8_t on = state != 0 ? 1 : 0;
        orva::settings::SetProgVal(def_.autoUpdateSetting, &on, sizeof on);
        // Returning here also means that ticking the box does not itself spread the look; that
        // begins with the next change of another control.
        return;
    }
    // Only the partner's state is cleared. Change needs to run just for the button that was
    // clicked, as one flag holds the choice for both.
    if (row->view.kind == Control::Radio && state != 0) {
        const int other =
            control == markerpage::kValuePaid ? markerpage::kValueLiquidation : markerpage::kValuePaid;
        MutableState(other).check = 0;
    }
    Change(*row);
}

void OrderMarkerPage::Pick(int control, std::uint32_t colour) {
    MutableState(control).colour = colour;
    if (const MarkerPageRow* row = MarkerRowOf(control)) Change(*row);
}

// Reads the whole look, replaces the one part the row names and writes it back, so parts with no
// control on this page are kept. Rows without a field, and calls made during loading, are ignored.
void OrderMarkerPage::Change(const MarkerPageRow& row) {
    if (updating_ || row.field == MarkerField::None) return;
    const MarkerTarget target = FindTarget();
    if (target.kind != MarkerTargetKind::None) {
        const ControlState& state = State(row.view.control);
        MarkerLook look = ReadLook(target);
        orva::settings::ToolStyle& s = look.style;
        bool write = true;
        switch (row.field) {
            case MarkerField::None:
            case MarkerField::AutoUpdate: write = false; break;
            case MarkerField::LongPen:
            case MarkerField::ShortPen: {
                orva::platform::LogPen& pen = row.field == MarkerField::LongPen ? s.foreground : s.background;
                if (row.view.pen == PenPart::Colour) {
                    // The short line's colour lives apart from its pen's style and width.
                    if (row.field == MarkerField::LongPen) pen.color = state.colour;
                    else s.optional[0] = static_cast<std::int32_t>(state.colour);
                } else if (row.view.pen == PenPart::Style) {
                    pen.style = static_cast<std::uint32_t>(LineStyleCodeAt(state.selection));
                } else {
                    pen.width.x = LineThickCodeAt(state.selection);
                }
                break;
            }
            case MarkerField::LongFill: s.background.color = state.colour; break;
            case MarkerField::ShortFill: s.optional[1] = static_cast<std::int32_t>(state.colour); break;
            case MarkerField::FontColour: s.fontColor = state.colour; break;
            case MarkerField::Font:
                if (row.view.kind == Control::FontFace) {
                    // Leaves the method altogether, so an empty face name causes no write, no
                    // redraw and no automatic update.
                    if (state.text.empty()) return;  // no item selected
                    s.font.SetFaceName(state.text);
                } else if (row.view.kind == Control::FontSize) {
                    s.font.height = FontHeightOf(state.text);
                } else if (row.view.kind == Control::FontBold) {
                    s.font.weight = state.check != 0 ? 700 : 400;
                } else {
                    s.font.italic = state.check != 0 ? 1 : 0;
                }
                break;
            case MarkerField::Bit:
                if (row.bit == mf::kShowText && target.marker != nullptr && def_.kind != MarkerPageKind::Physical) {
                    // "Show Text" of a placed order goes through the marker, which
                    // writes it where its look lives.
                    target.marker->SetShowText(state.check != 0);
                    // The look in hand was read before SetShowText and still holds the old flag.
                    // Writing it back would undo what the marker has just stored. A template has
                    // no marker and takes the ordinary flag path instead.
                    write = false;
                } else {
                    s.flags = state.check != 0 ? (s.flags | row.bit) : (s.flags & ~row.bit);
                }
                break;
            case MarkerField::ValuePaid:
                s.flags = state.check != 0 ? (s.flags | mf::kValueAsPaid) : (s.flags & ~mf::kValueAsPaid);
                break;
            case MarkerField::ValueLiquidation:
                // The sense is reversed: ticking "Liquidation" clears the flag and unticking it
                // sets it. Ticking one button therefore gives the same flag as unticking the
                // other.
                s.flags = state.check != 0 ? (s.flags & ~mf::kValueAsPaid) : (s.flags | mf::kValueAsPaid);
                break;
            case MarkerField::Transparent:
                // The Autopilot keeps no transparent flag; the repaint still happens.
                if (target.kind != MarkerTargetKind::Autopilot) look.transparentBackground = state.check != 0;
                break;
        }
        if (write) WriteLook(target, look);
        // The value box may just have changed, and the two radio buttons are enabled according to
        // it.
        ApplyEnabling();
        services_.Pages().Hint(orva::document::hint::kRedraw);
    }
    // Runs after the write, because the save and apply steps look up the target again and read its
    // stored look, not the copy changed above.
    AutoUpdate();
}

// Saves the look as the user's default first and then copies it to the other orders. Both steps
// find the target for themselves and do nothing if there is none.
void OrderMarkerPage::AutoUpdate() {
    if (!UpdateAllAutomatically()) return;
    OnSaveAsMyDefault();
    OnApplyToAllOrders();
}

// ---- The tab's buttons ------------------------------------------------------------------

void OrderMarkerPage::OnQvnDefaults() { LoadDefaults(false); }

void OrderMarkerPage::OnMyDefaults() { LoadDefaults(true); }

// Serves both default buttons: user selects the saved defaults, otherwise the factory ones. The
// target is changed first and the controls are then reloaded from it, so they show what was really
// stored.
void OrderMarkerPage::LoadDefaults(bool user) {
    if (updating_) return;
    const MarkerTarget target = FindTarget();
    switch (target.kind) {
        case MarkerTargetKind::None: return;
        case MarkerTargetKind::Template:
            // The template's transparent flag is not one of the stored values.
            orva::tools::Tool::LoadLookOfCommand(LookCommandId(target.put), user, *target.style);
            if (user && def_.kind != MarkerPageKind::Option) services_.MarkHiddenStep();
            break;
        case MarkerTargetKind::Marker:
            if (user) target.marker->LoadUserDefaults();
            else target.marker->LoadFactoryDefaults();
            break;
        case MarkerTargetKind::Order: target.order->look.Reset(user); break;
        case MarkerTargetKind::Autopilot:
            // The Autopilot's look is the stored one: only the factory's changes it.
            if (!user) orva::tools::SetAutopilotMarkerLook(orva::tools::FactoryAutopilotMarkerLook());
            break;
    }
    LoadControls();
    services_.Pages().Hint(orva::document::hint::kRedraw);
}

// Stores the target's look as the user's default by the means that fits its kind. For an option
// template the side picks the command, so saving a put leaves the call's default alone.
void OrderMarkerPage::OnSaveAsMyDefault() {
    if (updating_) return;
    const MarkerTarget target = FindTarget();
    switch (target.kind) {
        case MarkerTargetKind::None: return;
        case MarkerTargetKind::Template:
            orva::tools::Tool::SaveLookOfCommand(LookCommandId(target.put), *target.style);
            break;
        case MarkerTargetKind::Marker: target.marker->SaveUserDefaults(); break;
        case MarkerTargetKind::Order: target.order->look.Save(); break;
        case MarkerTargetKind::Autopilot: break;  // every change of it is stored at once
    }
    services_.Pages().Hint(orva::document::hint::kRedraw);
}

// Copies the target's look to markers of this page's tool types on the charts of the book, then to
// orders held by the account. Controls are not reloaded, since the target itself does not change.
void OrderMarkerPage::OnApplyToAllOrders() {
    if (updating_) return;
    const MarkerTarget target = FindTarget();
    if (target.kind == MarkerTargetKind::None) return;
    const bool option = def_.kind == MarkerPageKind::Option;
    const OrderBase* source = nullptr;
    for (orva::chart::OrvaChart* chart : services_.Pages().BookCharts()) {
        if (chart == nullptr) continue;
        for (const auto& tool : chart->GetTools()) {
            // The target's marker is skipped because it already has the look. For a template there
            // is no marker to skip, so tools of the page's types are all covered.
            if (!tool || tool.get() == target.marker || !MarkerTypeIn(def_.types, tool->GetKind())) continue;
            if (target.kind == MarkerTargetKind::Template) {
                tool->SetStyle(*target.style);
                continue;
            }
            OrderBase* order = MarkedOrderOf(tool.get());
            // A look can pass from order to order only when both sides have one. Otherwise the
            // marker's style is copied, and the marker pointer is set there because templates were
            // dealt with above.
            if (target.order != nullptr && order != nullptr) {
                // Option looks cross no side: a call's look never reaches a put.
                if (option && MarkerOrderIsPut(*order) != target.put) continue;
                order->look = target.order->look;
                source = target.order;
            } else {
                tool->SetStyle(target.marker->GetStyle());
            }
        }
    }
    // The source is still null for a template or a marker without an order, so in those cases the
    // account's orders are left as they are.
    if (source != nullptr) {
        if (orva::trading::OrvaAccount* account = services_.Account()) {
            switch (def_.kind) {
                case MarkerPageKind::Futures:
                    // GetNextOrder is given no position, so the account itself remembers where the
                    // walk stands. The loop body must not start another walk over the same orders.
                    // The option walk below works in the same way.
                    for (OrderBase* o = account->GetFirstOrder(false); o != nullptr; o = account->GetNextOrder(false))
                        o->look = source->look;
                    break;
                case MarkerPageKind::Option:
                    for (auto* o = account->GetFirstOptionOrder(); o != nullptr; o = account->GetNextOptionOrder())
                        if (MarkerOrderIsPut(*o) == target.put) o->look = source->look;
                    break;
                case MarkerPageKind::Physical:
                    for (const auto& o : account->PhysicalOrders()) o->look = source->look;
                    break;
            }
        }
    }
    services_.Pages().Hint(orva::document::hint::kRedraw);
}

// The address depends on the page number alone, so the three pages lead to different help topics
// without code of their own.
std::string OrderMarkerPage::HelpAddress() const { return ToolPageHelpAddress(def_.page); }

void OrderMarkerPage::OnHelp() { services_.OpenUrl(HelpAddress()); }

}  // namespace orva::prefs
