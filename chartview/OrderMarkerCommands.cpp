/*
 * Carries out the chart window's commands on an order marker by following the marker to the
 * account's order and calling the account's operation for it. Every command starts with
 * OrderOfMarker and gives up with false when it yields null. The order's Kind() then selects the
 * class it is cast to, so kind and class must agree: the casts are not checked at run time.
 */
#include "chartview/OrderMarkerCommands.h"

#include "document/COrvaDoc.h"
#include "tools/ToolOrderMarker.h"
#include "trading/OrderMarkers.h"
#include "trading/OrvaAccount.h"

namespace orva::chartview {

using orva::trading::AssocPosition;
using orva::trading::AssocSpreadLeg;
using orva::trading::OrderBase;
using orva::trading::OrderKind;

OrderBase* OrderOfMarker(const orva::tools::Tool* tool) {
    // A dynamic_cast of a null pointer gives null, so a null tool needs no test of its own.
    const auto* marker = dynamic_cast<const orva::tools::ToolOrderMarker*>(tool);
    if (marker == nullptr) return nullptr;
    // The marker holds a view of an order. Only an AccountMarkedOrder leads on to the account's
    // order; another kind of view, or none, fails the cast.
    const auto* view = dynamic_cast<const orva::trading::AccountMarkedOrder*>(marker->GetOrder());
    return view != nullptr ? view->Order() : nullptr;
}

MarkerMenuState MarkerMenuStateOf(const orva::tools::Tool* tool) {
    MarkerMenuState state;
    const OrderBase* order = OrderOfMarker(tool);
    if (order == nullptr) return state;
    state.position = order->TestAssociation(AssocPosition);
    if (order->Kind() == OrderKind::Option)
        state.soldOption = static_cast<const orva::trading::FuturesOptionOrder*>(order)->IsSold();
    if (order->Kind() == OrderKind::Futures)
        state.autopilot = static_cast<const orva::trading::FuturesOrder*>(order)->autopilotOrder;
    return state;
}

bool EditMarkerOrder(orva::document::COrvaDoc& doc, const orva::tools::Tool& marker) {
    OrderBase* order = OrderOfMarker(&marker);
    if (order == nullptr) return false;
    orva::trading::OrvaAccount& account = doc.GetAccount();
    const auto date = account.GetDate();
    // The const_cast is there because the handle is asked for through a non-const reference; the
    // price of handle 0 goes to the edit calls that take a price.
    const double price = const_cast<orva::tools::Tool&>(marker).GetHandleChartPoint(0).price;
    switch (order->Kind()) {
        case OrderKind::Futures: {
            auto* futures = static_cast<orva::trading::FuturesOrder*>(order);
            // A spread leg is a futures order too, so the association has to be tested before the
            // plain futures edit.
            if (futures->TestAssociation(AssocSpreadLeg))
                account.EditSpreadOrder(futures, date, price, false);
            else
                account.EditFuturesOrder(futures, date, price, false);
            break;
        }
        case OrderKind::Physical:
            account.EditPhysicalOrder(static_cast<orva::trading::FuturesPhysicalOrder*>(order), date, price, false);
            break;
        case OrderKind::Option:
            account.EditOptionOrder(static_cast<orva::trading::FuturesOptionOrder*>(order), false);
            break;
    }
    // The marker shows whatever order the dialog left.
    account.SyncOrderMarkers();
    // True says that the marker had an order, not that the edit changed anything.
    return true;
}

bool ExerciseMarkerOrder(orva::document::COrvaDoc& doc, const orva::tools::Tool& marker) {
    OrderBase* order = OrderOfMarker(&marker);
    if (order == nullptr || order->Kind() != OrderKind::Option) return false;
    doc.GetAccount().ExerciseOption(static_cast<orva::trading::FuturesOptionOrder*>(order));
    return true;
}

bool CloseMarkerPosition(orva::document::COrvaDoc& doc, const orva::tools::Tool& marker) {
    OrderBase* order = OrderOfMarker(&marker);
    if (order == nullptr) return false;
    // Passed on whatever its kind, unlike Exercise, which first insists on an option order.
    doc.GetAccount().ClosePosition(order);
    return true;
}

}  // namespace orva::chartview
