#pragma once
// The colour picker of the settings pages: an owner-drawn drop-down list of
// "Custom..." and the named colours, each item drawn as a swatch of its
// colour beside its name. Choosing "Custom..." asks for a colour first (the
// system colour dialog); OK puts it into that item, Cancel keeps its colour.
// The owner's own selection handler runs afterwards.

#include <functional>
#include <optional>

#include "panel/ColorPickerModel.h"
#include "panel/wx/OwnerDrawnCombo.h"

namespace orva::panel {

class ColorPickerCB : public OwnerDrawnCombo {
public:
    /// Asks the user for a colour, starting from the given one; nullopt when cancelled.
    using ColorChooser = std::function<std::optional<platform::Color>(wxWindow* parent, platform::Color start)>;

    ColorPickerCB(wxWindow* parent, wxWindowID id = wxID_ANY);

    /// Selects the first named colour equal to `color`, else stores it in
    /// "Custom..." and selects that; returns the colour selected before.
    platform::Color SelectColor(platform::Color color);
    /// The colour of the selected item.
    platform::Color GetSelectedColor() const { return model_.GetSelectedColor(); }
    const ColorPickerModel& Model() const { return model_; }

    /// Replaces the colour dialog (tests script the user's answer).
    void SetColorChooser(ColorChooser chooser) { chooser_ = std::move(chooser); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    /// An item's swatch and its name: the list is as wide as the widest.
    wxCoord OnMeasureItemWidth(size_t item) const override;
    /// The choice is taken (and "Custom..." asks for its colour) before any
    /// handler of the owner sees the selection event.
    bool TryBefore(wxEvent& event) override;

private:
    void TakeChoice(int item);

    ColorPickerModel model_;
    ColorChooser chooser_;
};

}  // namespace orva::panel
