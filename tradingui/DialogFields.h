#pragma once
// What the trading dialogs' fields share: the account's dates on the wx date
// controls and the number a text field holds.
#include <wx/datetime.h>

#include "marketdata/VDate.h"

class wxTextCtrl;

namespace orva::tradingui {

wxDateTime ToDateTime(const orva::marketdata::VDate& date);
orva::marketdata::VDate FromDateTime(const wxDateTime& date);
/// The number the field's text starts with; 0 when it starts with none.
double NumberIn(const wxTextCtrl* field);

}  // namespace orva::tradingui
