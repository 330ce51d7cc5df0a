#pragma once
// The three order-marker pages of the Preferences tab (futures orders,
// physical transactions, option orders) as one engine over three
// descriptions. A page edits the look of the marker it targets: the first
// selected marker of its types on the current chart, else the marker being
// placed, else the document's style for the next marker while its order tool
// is picked. What the look of that target is depends on its kind:
//   - the template and a marker without an order: the style block itself;
//   - a marker of an order: the order's own marker look;
//   - a futures marker of an Autopilot order: the Autopilot's order look,
//     shared by all of the Autopilot's markers.
// Every change is written at once and the chart repainted (hint::kRedraw); while
// the page's "Update All ... Automatically" box is checked, each change is
// also saved as the user's look of its kind and copied to every other marker
// of the page's types in the book and to the account's orders of that kind.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "prefs/PageModel.h"
#include "prefs/ToolPageFrame.h"
#include "settings/SettingTypes.h"
#include "tools/MarkedOrder.h"

namespace orva::tools {
class Tool;
}
namespace orva::trading {
class OrderBase;
class OrvaAccount;
}  // namespace orva::trading

namespace orva::prefs {

class PageServices;

/// Control identifiers of the order-marker pages.
namespace markerpage {
inline constexpr int kHelp = 857;
inline constexpr int kCaption = 1016;        ///< futures and physical pages' caption
inline constexpr int kOptionCaption = 886;   ///< the option page's caption
inline constexpr int kUpdateHeading = 981;   ///< the option page's last group heading
inline constexpr int kLongColour = 460;
inline constexpr int kLongStyle = 818;
inline constexpr int kLongWidth = 845;
inline constexpr int kShortColour = 908;
inline constexpr int kShortStyle = 909;
inline constexpr int kShortWidth = 910;
inline constexpr int kLongFill = 246;
inline constexpr int kShortFill = 248;
inline constexpr int kFontSize = 273;
inline constexpr int kFontFace = 604;
inline constexpr int kFontColour = 245;
inline constexpr int kBold = 427;
inline constexpr int kItalic = 431;
inline constexpr int kOptionBold = 882;
inline constexpr int kOptionItalic = 883;
inline constexpr int kAutoUpdate = 977;
inline constexpr int kValuePaid = 743;
inline constexpr int kValueLiquidation = 742;
}  // namespace markerpage

/// The three pages.
enum class MarkerPageKind : std::uint8_t { Futures, Physical, Option };

/// What a control of a marker page edits.
enum class MarkerField : std::uint8_t {
    None,          ///< headings, captions, the help button
    LongPen,       ///< the long (buy) line pen, part by the row's PenPart
    ShortPen,      ///< the short line's style and width (PenPart), its colour (PenPart::Colour)
    LongFill,      ///< the filled colour of long orders (the option page's only filled colour)
    ShortFill,
    Font,          ///< face, size, weight or italic by the row's control kind
    FontColour,
    Bit,           ///< one bit of the label-part word
    ValuePaid,     ///< radio: the option value as paid/received (bit set)
    ValueLiquidation,  ///< radio: the option value as liquidation value (bit clear)
    Transparent,   ///< the label's transparent background
    AutoUpdate,    ///< "Update All ... Automatically"
};

struct MarkerPageRow {
    PageRow view;  ///< the control as the window builds it
    MarkerField field = MarkerField::None;
    std::uint32_t bit = 0;
};

/// One page as data.
struct MarkerPageDef {
    MarkerPageKind kind;
    int page;                    ///< the Preferences tab's page number
    std::span<const int> types;  ///< the tool types it targets
    int captionControl;          ///< the static text holding the page caption
    int autoUpdateSetting;       ///< the program value of "Update All ... Automatically"
    std::span<const MarkerPageRow> rows;
};

const MarkerPageDef& FuturesMarkerPageDef();
const MarkerPageDef& PhysicalMarkerPageDef();
const MarkerPageDef& OptionMarkerPageDef();
/// The description of an order-marker page number (null for any other page).
const MarkerPageDef* MarkerPageDefOf(int page);

/// What a marker page asks of the program besides the common page services.
class MarkerPageServices {
public:
    virtual ~MarkerPageServices() = default;
    /// The current chart, the book's charts, where the user is in drawing, the repaint.
    virtual PageServices& Pages() = 0;
    /// The book's account (null without a book).
    virtual orva::trading::OrvaAccount* Account() = 0;
    /// "My Defaults" on the template is the first step of a hidden key sequence.
    virtual void MarkHiddenStep() = 0;
    virtual void OpenUrl(const std::string& address) = 0;
};

/// The program's: the active book's account and key sequence, the page
/// services given and the tab's way of opening an address.
class BookMarkerPageServices : public MarkerPageServices {
public:
    BookMarkerPageServices(PageServices& pages, std::function<void(const std::string&)> openUrl)
        : pages_(pages), openUrl_(std::move(openUrl)) {}
    PageServices& Pages() override { return pages_; }
    orva::trading::OrvaAccount* Account() override;
    void MarkHiddenStep() override;
    void OpenUrl(const std::string& address) override {
        if (openUrl_) openUrl_(address);
    }

private:
    PageServices& pages_;
    std::function<void(const std::string&)> openUrl_;
};

/// The kinds of target (none: no chart, or nothing of the page's types).
enum class MarkerTargetKind : std::uint8_t { None, Template, Marker, Order, Autopilot };

struct MarkerTarget {
    MarkerTargetKind kind = MarkerTargetKind::None;
    orva::settings::ToolStyle* style = nullptr;  ///< the template's block
    orva::tools::Tool* marker = nullptr;
    orva::trading::OrderBase* order = nullptr;   ///< the order the marker shows
    bool put = false;                            ///< option pages: the target's side
};

/// The account's order a marker shows (the Autopilot's included); null for
/// a preview, a drawing tool or an order the account no longer holds.
orva::trading::OrderBase* MarkedOrderOf(const orva::tools::Tool* tool);

class OrderMarkerPage : public PageModel {
public:
    OrderMarkerPage(const MarkerPageDef& def, MarkerPageServices& services);

    const MarkerPageDef& Def() const { return def_; }
    /// The target now (found afresh at every call).
    MarkerTarget FindTarget();
    /// The look of a target in the markers' layout, and a look written into it.
    static orva::tools::MarkerLook ReadLook(const MarkerTarget& target);
    static void WriteLook(const MarkerTarget& target, const orva::tools::MarkerLook& look);

    /// Fills the controls from the target (nothing without one: the controls keep their values).
    void LoadControls();
    /// The tab's four buttons.
    void OnQvnDefaults();
    void OnMyDefaults();
    void OnSaveAsMyDefault();
    void OnApplyToAllOrders();
    /// The help page's address.
    std::string HelpAddress() const;
    void OnHelp();
    /// Whether every change is spread: read from the store each time.
    bool UpdateAllAutomatically() const;

    // PageModel
    std::span<const PageRow> Rows() const override { return rows_; }
    bool IsToolPage() const override { return true; }
    const ControlState& State(int control) const override;
    const PageRow* RowOf(int control) const override;
    void Type(int control, std::wstring text) override;
    /// Its edits are taken as they are typed: leaving one changes nothing.
    void Leave(int) override {}
    void Select(int control, int index) override;
    void Check(int control, int state) override;
    void Pick(int control, std::uint32_t colour) override;

private:
    const MarkerPageRow* MarkerRowOf(int control) const;
    ControlState& MutableState(int control);
    /// Writes a control's value into the target, then repaints and spreads.
    void Change(const MarkerPageRow& row);
    void AutoUpdate();
    /// The factory look or the user's into the target, then the controls reloaded.
    void LoadDefaults(bool user);
    void LoadCaptions(const MarkerTarget& target);
    void ApplyEnabling();
    /// The option page's command id of a side's look (call or put).
    int LookCommandId(bool put) const;

    const MarkerPageDef& def_;
    MarkerPageServices& services_;
    std::vector<PageRow> rows_;
    std::vector<ControlState> states_;
    bool updating_ = false;
};

}  // namespace orva::prefs
