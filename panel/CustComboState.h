#pragma once
// What the owner-drawn commodity combo keeps beside its items: a text per
// item index, and the guard that says whether choosing its first item
// ("Choose Commodities") may open the commodity chooser. Scrolling the combo
// up with the wheel from the second item lands on the first item without
// meaning to choose it, so that one step clears the guard; opening the list
// or any other wheel step sets it again.
#include <map>
#include <string>

namespace orva::panel {

class CustComboState {
public:
    static constexpr const wchar_t* kChooseCommoditiesText = L"Choose Commodities";

    /// Stores the item's text, replacing an earlier text of the same index.
    void SetItemText(int item, std::wstring text) { texts_[item] = std::move(text); }
    /// The stored text of an item; empty when none is stored.
    std::wstring ItemText(int item) const;

    bool IsChooserAllowed() const { return chooserAllowed_; }
    /// The list drops down.
    void OnDropDown() { chooserAllowed_ = true; }
    /// A wheel step moved the selection from item `from` to item `to`.
    void OnWheelMove(int from, int to) { chooserAllowed_ = !(from == 1 && to == 0); }
    /// The user chose item `item`: true when the commodity chooser opens.
    bool ChoiceOpensChooser(int item) const { return item == 0 && chooserAllowed_; }

private:
    std::map<int, std::wstring> texts_;
    bool chooserAllowed_ = true;
};

}  // namespace orva::panel
