#pragma once
// The Spread Margins window (View menu): the symbol database's spread margins
// in a list; a record's legs and margins in the fields below, filled from the
// row chosen, go into the list with Add / Replace; Delete removes the chosen
// row, Restore Factory Defaults brings back the built-in list; OK keeps the
// list (written to the database's folder), Cancel or Escape drops the changes.
class wxWindow;

namespace orva::marketdata {
class VSymbolDatabase;
}  // namespace orva::marketdata

namespace orva::app {

/// The window's name, by which it is found on screen.
inline constexpr const char* kSpreadMarginsDialogName = "SpreadMargins";

/// Runs the window modally; true when it was closed with OK and the list kept.
bool RunSpreadMargins(wxWindow* parent, orva::marketdata::VSymbolDatabase& database);

}  // namespace orva::app
