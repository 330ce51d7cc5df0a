/*
 * Looks up an item's text with find, so asking stores nothing.
 */
#include "panel/CustComboState.h"

namespace orva::panel {

std::wstring CustComboState::ItemText(int item) const {
    const auto it = texts_.find(item);
    return it == texts_.end() ? std::wstring() : it->second;
}

}  // namespace orva::panel
