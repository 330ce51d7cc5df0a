#pragma once
// What the trading dialogs' fields share: the account's dates on the wx date
// controls and the number a text field holds.
#include <wx/datetime.h>

#include <functional>
#include <optional>
#include <string>

#include "marketdata/VDate.h"

class wxDialog;
class wxRadioButton;
class wxSizer;
class wxTextCtrl;
class wxWindow;

namespace orva::tradingui {

wxDateTime ToDateTime(const orva::marketdata::VDate& date);
orva::marketdata::VDate FromDateTime(const wxDateTime& date);
/// The number the field's text starts with; 0 when it starts with none.
double NumberIn(const wxTextCtrl* field);

/// "Buy" and "Sell" radio buttons in a row, the given side's chosen.
wxSizer* SideButtons(wxWindow* parent, bool buy, wxRadioButton*& buyButton, wxRadioButton*& sellButton);
/// Lays an order dialog's fields out above OK and Cancel; OK runs `accept`.
void FinishOrderDialog(wxDialog& dialog, wxSizer* fields, std::function<bool()> accept);
/// An order dialog's OK: the problem of its entries is shown ("Incorrect
/// Order") and the dialog stays; without one it closes with OK. True when it closed.
bool AcceptUnlessProblem(wxDialog& dialog, const std::optional<std::wstring>& problem);

}  // namespace orva::tradingui
