#pragma once
// The "Save New Strategy" dialog: the strategy's name (refused when empty),
// its description for reading only, and "Default Strategy".
#include <optional>
#include <string>

#include "panel/AutopilotTab.h"

class wxWindow;

namespace orva::panel {

/// Runs the dialog modally over `parent` with a proposed name and the
/// strategy's description; the name and the default mark after "Save",
/// nothing after "Cancel".
std::optional<NewStrategyAnswer> RunSaveStrategyDialog(wxWindow* parent, const std::wstring& name,
                                                       const std::wstring& description);

}  // namespace orva::panel
