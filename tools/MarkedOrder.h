#pragma once
// What an order marker sees of the order it shows. The account (a layer
// above the tools) hands each marker one of these; the marker reads the
// order's values afresh at every paint and never owns the order itself.
// The same marker without an order is the placement preview of an order tool.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "marketdata/VDate.h"
#include "settings/SettingTypes.h"

namespace orva::tools {

/// The order values a marker paints, read at every paint.
struct MarkedOrderValues {
    bool shown = true;          ///< the order is shown on the chart
    bool selected = false;      ///< its marker is selected (kept in the order)
    bool position = false;      ///< a synthetic order standing for an open position
    bool filled = false;        ///< the order's own filled test
    bool cancelled = false;
    bool exercise = false;      ///< an exercise order of an option
    bool spread = false;        ///< one leg of a spread
    bool spreadBought = false;  ///< a bought spread
    bool buy = false;
    bool autopilot = false;     ///< made by the Autopilot
    bool onPositionLine = false;
    bool gtc = false;
    orva::marketdata::VDate orderDate;
    orva::marketdata::VDate filledDate;
    double orderPrice = 0.0;
    double filledPrice = 0.0;
    double spreadValue = 0.0;
    double spreadFill = 0.0;
    double openProfit = 0.0;  ///< dollars, of a position order
    std::int32_t quantity = 0;
    std::int32_t orderType = 0;
    // Option orders.
    float strike = 0.0f;
    double premium = 0.0;  ///< the premium limit
    std::int32_t openQuantity = 0;
    bool call = true;
    bool sold = false;
    double commission = 0.0;  ///< per side, shared by every option order
    // Physical transactions.
    std::wstring description;
    orva::marketdata::VDate deliveryDate;
    std::wstring deliverToFrom;
    std::wstring symbolText;  ///< the symbol text of the transaction's contract
};

/// The hedge record of a physical position, as its marker uses it.
struct MarkedHedge {
    std::wstring description;
    double basis = 0.0;  ///< dollars
    double multiplier = 1.0;
    std::int32_t yieldPerAcre = 0;
};

/// A marker's look in one layout for every source: FLAGS the text flags,
/// FOREGROUND the long (buy) pen, BACKGROUND the short pen's style and width
/// with the long fill colour, OPTIONAL the short pen's colour, OPTIONAL2 the
/// short fill colour, FONT_TOOL and COLOR_FONT the label's font and colour.
struct MarkerLook {
    orva::settings::ToolStyle style;
    bool transparentBackground = false;
};

class MarkedOrder {
public:
    virtual ~MarkedOrder() = default;
    /// The order's values now; false when the account no longer holds it
    /// (the marker then removes itself).
    virtual bool Read(MarkedOrderValues& out) const = 0;
    /// The order's own marker look, and a change of it (text flags, font, font colour).
    virtual MarkerLook GetLook() const = 0;
    virtual void SetLook(const MarkerLook& look) = 0;
    /// Selecting clears the selection of every other order of the account first.
    virtual void Select(bool selected) = 0;
    /// False without an active book (markers then do nothing when dragged).
    virtual bool HasAccount() const = 0;
    /// A spread order shown on a leg's chart cannot be moved there.
    virtual bool MovableOnChart() const = 0;
    /// Moves the order to a price at the date's bar under the account's price
    /// rules (no messages); false when it did not move.
    virtual bool Move(float price, const orva::marketdata::VDate& date) = 0;
    /// The hedge record of a physical transaction; nothing when none matches.
    virtual std::optional<MarkedHedge> FindHedge() const = 0;
    /// Sets the basis (dollars) of the transaction's hedge record.
    virtual void SetHedgeBasis(double dollars) = 0;
    /// Whether the book trades physical commodities.
    virtual bool HedgingEnabled() const = 0;
    /// Identity of the order shown (for the account that keeps the markers).
    virtual const void* OrderIdentity() const = 0;
};

/// The kinds of marker the main window's position filters hide.
enum class MarkerFilterKind { Futures, Option, Physical };

/// What the order markers ask of the program around them. The program
/// installs it at start-up; without it nothing is hidden and the Preferences
/// page never counts as active.
struct MarkerViewRules {
    /// True when the main window's position filters hide markers of the kind.
    std::function<bool(MarkerFilterKind)> hides;
    /// True while the control panel's Preferences tab is the active page.
    std::function<bool()> preferencesPageActive;
    /// The screen's vertical pixels per inch (markers scale by it over 96); 0: the surface's.
    std::function<int()> screenDpiY;
};
/// Installs the rules; returns the ones they replace.
MarkerViewRules SetMarkerViewRules(MarkerViewRules rules);
const MarkerViewRules& GetMarkerViewRules();

}  // namespace orva::tools
