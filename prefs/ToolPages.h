#pragma once
// The drawing-tool and order-marker pages that are built as tables: one line
// per page in ToolPageDef. The Preferences tab makes an engine and a window
// for each page that has a table (an empty page for the others), loads it
// when its tool is selected or picked for drawing, and routes its four
// buttons and its Help button through the tool page frame.
#include "prefs/PageEngine.h"

namespace orva::prefs {

/// The table of a drawing-tool or order-marker page (3 to 32); null for a
/// page not built as a table yet.
const PageDef* ToolPageDef(int page);

}  // namespace orva::prefs
