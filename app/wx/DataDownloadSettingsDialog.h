#pragma once
// Data Download Settings: how the program reaches its data service (the one
// method it has, the service's web requests), the service's address and how
// the account key is kept (for the run or for one download; never stored).
// OK stores them unless the address may not be asked, which it says.
class wxWindow;

namespace orva::app {

/// Runs the dialog modally over `parent`; true when the user chose OK and the settings were stored.
bool RunDataDownloadSettings(wxWindow* parent);

}  // namespace orva::app
