/*
 * Builds a scrolled settings window out of a page's rows and keeps it in step with the page's
 * engine. The constructor groups the rows into lines, lays each line out, and has a control made
 * and recorded under its identifier. A user's change goes from the control's handler to the
 * engine, after which the whole recorded set is shown again from the engine's state. The flag
 * showing_ is up during that pass, so events the pass itself raises are not taken for the user's.
 */
#include "prefs/wx/TablePage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel/wx/AutopilotDialogs.h"
#include "panel/wx/ColorPickerCB.h"
#include "platform/wx/ControlWidth.h"
#include "platform/wx/FontMatch.h"
#include "prefs/PageText.h"
#include "prefs/wx/FontFaceCombo.h"
#include "prefs/wx/LineCombo.h"

namespace orva::prefs {

namespace {

// The copy into a wstring gives wxString an owned text, as a string_view need not end in a null.
wxString TableText(std::wstring_view text) { return wxString(std::wstring(text)); }

/// The widest number an edit of a page is to show whole (a period, a
/// factor, a price level).
constexpr const char* kWidestEditValue = "-00000.00";

}  // namespace

// The engine is kept by reference and used by every handler, so it has to outlive the page. The
// controls are children of the page, and wxWidgets destroys them with it.
TablePage::TablePage(wxWindow* parent, PageModel& engine)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL),
      engine_(engine) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    const int gap = FromDIP(3);
    // The rows by line: a row that joins stands on the line before it; a
    // separator is a line of its own.
    std::vector<std::vector<const PageRow*>> lines;
    for (const PageRow& row : engine_.Rows()) {
        // A joining row still starts a line when it is the first row or follows a separator. Each
        // line gets a row as soon as it is made, so front() has one to return here and below.
        if (row.kind == Control::Separator || !row.joins || lines.empty() || lines.back().front()->kind == Control::Separator)
            lines.emplace_back();
        lines.back().push_back(&row);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<const PageRow*>& cells = lines[i];
        const PageRow& first = *cells.front();
        if (first.kind == Control::Separator) {
            auto* separator = new wxStaticLine(this);
            column->Add(separator, 0, wxEXPAND | wxTOP | wxBOTTOM, gap);
            if (first.control != 0) controls_[first.control] = separator;  // one the page shows or hides
            continue;
        }
        // A line of column heads and the lines under it of one count of
        // cells stand in a grid, each head over its column; the heads fill
        // the last columns.
        std::size_t end = i + 1;
        // Only the first row of a line is asked whether the line holds heads. The count of cells
        // in the next line sets the grid's width, and the grid ends before the first line with
        // another count or a separator.
        if (first.columnHeads && end < lines.size()) {
            const std::size_t width = lines[end].size();
            while (end < lines.size() && lines[end].size() == width && lines[end].front()->kind != Control::Separator)
                ++end;
        }
        if (end > i + 1) {
            const std::size_t columns = std::max(cells.size(), lines[i + 1].size());
            auto* grid = new wxFlexGridSizer(static_cast<int>(columns), gap, 0);
            // A grid fills from the left, so empty cells go in before the heads to push them
            // right: 2 heads over lines of 4 cells get 2 spacers and stand in columns 3 and 4.
            for (std::size_t k = cells.size(); k < columns; ++k) grid->AddSpacer(0);
            for (std::size_t k = i; k < end; ++k)
                for (const PageRow* row : lines[k]) AddControl(*row, this, grid);
            column->Add(grid, 0, wxLEFT | wxRIGHT | wxTOP, gap);
            // The loop's own ++i then moves on to end, the first line not in the grid.
            i = end - 1;
            continue;
        }
        // A line wider than the page goes on below: a row never runs past the page's edge.
        auto* line = new wxWrapSizer(wxHORIZONTAL, 0);
        // wxEXPAND gives the wrap sizer the full width of the page, which is the width it breaks
        // the line at.
        column->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
        for (const PageRow* row : cells) AddControl(*row, this, line);
    }
    SetSizer(column);
    // A wxScrolledWindow does not scroll until it has a scroll rate; FitInside then takes the
    // scrolled area from the sizer, so both come after SetSizer.
    SetScrollRate(FromDIP(8), FromDIP(4));
    FitInside();
    // The controls were made with empty or placeholder values, so this first pass gives them the
    // engine's.
    ShowState();
}

// Makes the window for one row, binds its events, adds it to the given sizer and records it in
// controls_ for ShowState. The handlers share one shape: leave if showing_ is up, pass the change
// to the engine, then call AfterChange. They capture the identifier by value, since the row is
// only a reference.
void TablePage::AddControl(const PageRow& row, wxWindow* parent, wxSizer* line) {
    const int id = row.control;
    wxWindow* w = nullptr;
    switch (row.kind) {
        case Control::Label:
        case Control::Separator:
        case Control::Value: {
            auto* text = new wxStaticText(parent, wxID_ANY, TableText(row.caption));
            line->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
            // A label with an identifier is one the page rewrites, shows or hides.
            if (id != 0) controls_[id] = text;
            return;
        }
        case Control::Slider: {
            // The range 0 to 100 is a placeholder; ShowState sets the limits and position of the
            // state.
            auto* slider = new wxSlider(parent, wxID_ANY, 0, 0, 100, wxDefaultPosition, wxSize(FromDIP(120), -1));
            slider->Bind(wxEVT_SLIDER, [this, id, slider](wxCommandEvent&) {
                if (showing_) return;
                engine_.Slide(id, slider->GetValue());
                AfterChange();
            });
            w = slider;
            break;
        }
        case Control::Spin: {
            auto* spin = new wxSpinButton(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
            // The button only reports a direction. Each step is vetoed, so its own position does
            // not move towards either limit and it goes on reporting both directions.
            spin->SetRange(-1000000, 1000000);
            auto step = [this, id](wxSpinEvent& e, int direction) {
                e.Veto();  // the engine writes the edit's text
                if (showing_) return;
                engine_.Step(id, direction);
                AfterChange();
            };
            spin->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent& e) { step(e, +1); });
            spin->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent& e) { step(e, -1); });
            w = spin;
            break;
        }
        case Control::Button: {
            auto* button = new wxButton(parent, wxID_ANY, TableText(row.caption));
            button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
                if (showing_) return;
                engine_.Click(id);
                AfterChange();
            });
            // A mode of 0 leaves the button with its click alone. The parent window is looked up
            // when the callback runs, not when the page is built.
            if (const int mode = row.rangeSettings; mode != 0)
                orva::panel::OfferRangeSettings(*button, [this, mode] {
                    orva::panel::ShowRangeSettings(wxGetTopLevelParent(this), mode);
                });
            w = button;
            break;
        }
        case Control::EditCombo:
        case Control::FontSize: {
            wxArrayString items;
            for (std::wstring_view item : row.items) items.Add(TableText(item));
            auto* combo = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, items,
                                         wxCB_DROPDOWN);
            platform::SizeToTexts(*combo, items);
            // An item picked from the list reaches the engine as an index, while typed text goes
            // through UserTyped as a string.
            combo->Bind(wxEVT_COMBOBOX, [this, id, combo](wxCommandEvent&) {
                if (showing_) return;
                engine_.Select(id, combo->GetSelection());
                AfterChange();
            });
            combo->Bind(wxEVT_TEXT, [this, id, combo](wxCommandEvent&) { UserTyped(id, combo->GetValue()); });
            w = combo;
            break;
        }
        case Control::PeriodEdit:
        case Control::IntEdit:
        case Control::DoubleEdit:
        case Control::PositiveEdit: {
            auto* edit = new wxTextCtrl(parent, wxID_ANY, wxEmptyString);
            platform::SizeToText(*edit, kWidestEditValue);
            edit->Bind(wxEVT_TEXT, [this, id, edit](wxCommandEvent&) { UserTyped(id, edit->GetValue()); });
            // Typing is reported at each change of the text, and leaving the edit is a separate
            // call to the engine. Skip() lets the native control process the focus loss too, which
            // wxWidgets requires of focus handlers.
            edit->Bind(wxEVT_KILL_FOCUS, [this, id](wxFocusEvent& e) {
                e.Skip();
                if (showing_) return;
                engine_.Leave(id);
                AfterChange();
            });
            w = edit;
            break;
        }
        case Control::Check:
        case Control::PenSwitch:
        case Control::FontBold:
        case Control::FontItalic:
        case Control::ThreeState: {
            long style = 0;
            // Without the second flag the program could set the third state but the user could not
            // click through to it.
            if (row.kind == Control::ThreeState) style = wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER;
            auto* box = new wxCheckBox(parent, wxID_ANY, TableText(row.caption), wxDefaultPosition, wxDefaultSize, style);
            box->Bind(wxEVT_CHECKBOX, [this, id, box](wxCommandEvent&) {
                if (showing_) return;
                // A three-state box reports 0 for clear, 1 for checked and 2 for undetermined; a
                // plain box reports 0 or 1.
                engine_.Check(id, box->Is3State() ? static_cast<int>(box->Get3StateValue()) : (box->GetValue() ? 1 : 0));
                AfterChange();
            });
            w = box;
            break;
        }
        case Control::Radio: {
            // The first button of a group starts it.
            const bool first = std::none_of(controls_.begin(), controls_.end(), [&](const auto& c) {
                const PageRow* other = engine_.RowOf(c.first);
                return other && SameRadioGroup(*other, row);
            });
            auto* radio = new wxRadioButton(parent, wxID_ANY, TableText(row.caption), wxDefaultPosition, wxDefaultSize,
                                            first ? wxRB_GROUP : 0);
            radio->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) {
                if (showing_) return;
                engine_.Check(id, 1);
                AfterChange();
            });
            w = radio;
            break;
        }
        case Control::FontFace: {
            auto* faces = new FontFaceCombo(parent);
            faces->Bind(wxEVT_COMBOBOX, [this, id, faces](wxCommandEvent&) {
                // A face is stored only when one is selected.
                if (showing_ || faces->GetSelection() == wxNOT_FOUND) return;
                // The engine gets the face's name and not its index, because the list depends on
                // the fonts of the system.
                engine_.Type(id, faces->GetString(static_cast<unsigned>(faces->GetSelection())).ToStdWstring());
                AfterChange();
            });
            w = faces;
            break;
        }
        case Control::Combo: {
            auto* choice = new wxChoice(parent, wxID_ANY);
            for (std::wstring_view item : row.items) choice->Append(TableText(item));
            choice->Bind(wxEVT_CHOICE, [this, id, choice](wxCommandEvent&) {
                if (showing_) return;
                engine_.Select(id, choice->GetSelection());
                AfterChange();
            });
            w = choice;
            break;
        }
        case Control::Colour: {
            auto* picker = new orva::panel::ColorPickerCB(parent);
            picker->Bind(wxEVT_COMBOBOX, [this, id, picker](wxCommandEvent&) {
                if (showing_) return;
                engine_.Pick(id, picker->GetSelectedColor());
                AfterChange();
            });
            w = picker;
            break;
        }
        case Control::LineStyle:
        case Control::LineThick: {
            auto* combo = new LineCombo(parent, row.kind == Control::LineStyle ? LineCombo::Kind::Style
                                                                               : LineCombo::Kind::Thickness);
            combo->Bind(wxEVT_COMBOBOX, [this, id, combo](wxCommandEvent&) {
                if (showing_) return;
                // What goes to the engine is the position in the list, not the style or width code
                // behind it.
                engine_.Select(id, combo->GetSelection());
                AfterChange();
            });
            w = combo;
            break;
        }
    }
    // A kind without a case above makes no window and is not recorded.
    if (w == nullptr) return;
    line->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    // Identifiers must differ within a page: a second row with the same one would take over the
    // entry, and the first control would no longer be refreshed.
    controls_[id] = w;
}

// Public so that a caller can act as the user without a native event; such a call is also ignored
// while the state is being shown.
void TablePage::UserTyped(int control, const wxString& text) {
    if (showing_) return;
    engine_.Type(control, text.ToStdWstring());
    AfterChange();
}

// The whole page is shown again because one change can alter other controls: on the crest page,
// moving the first slider to 15 raises the minimum of the second to 16.
void TablePage::AfterChange() { ShowState(); }

wxWindow* TablePage::ControlWindow(int control) const {
    // find() is used because operator[] would add a null entry for an unknown identifier, and
    // ShowState dereferences every entry.
    const auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : it->second;
}

// Walks all recorded controls and mostly writes only what differs from the engine's state, which
// spares the caret and avoids needless redrawing. The control's class decides which fields of the
// state apply; visibility and enabling apply to every control.
void TablePage::ShowState() {
    showing_ = true;
    bool relayout = false;
    for (const auto& [id, w] : controls_) {
        const ControlState& s = engine_.State(id);
        const PageRow* row = engine_.RowOf(id);
        if (w->IsShown() != s.visible) {
            w->Show(s.visible);
            relayout = true;
        }
        // The order of these casts matters: on Windows and GTK wxComboBox derives from wxChoice,
        // so it has to be tried before wxChoice. An empty text in the state leaves the caption the
        // row was made with. A separator matches no branch and is only shown, hidden or enabled.
        if (auto* text = dynamic_cast<wxStaticText*>(w)) {
            // A caption or value the page rewrites.
            if (!s.text.empty() && text->GetLabel().ToStdWstring() != s.text) text->SetLabel(s.text);
        } else if (auto* slider = dynamic_cast<wxSlider*>(w)) {
            // The upper limit is raised to the lower one if it falls below it: 5 and 3 give the
            // range 5 to 5.
            const int low = static_cast<int>(s.low), high = std::max(low, static_cast<int>(s.high));
            // The range goes first, because a slider holds a new value within the range it has at
            // that moment.
            if (slider->GetMin() != low || slider->GetMax() != high) slider->SetRange(low, high);
            if (slider->GetValue() != s.position) slider->SetValue(s.position);
        } else if (dynamic_cast<wxSpinButton*>(w) != nullptr || dynamic_cast<wxButton*>(w) != nullptr) {
            // nothing to show beyond enabling
        } else if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
            // ChangeValue raises no text event, unlike SetValue. When the text already matches, as
            // after plain typing, it is not rewritten and the caret stays where it is.
            if (edit->GetValue().ToStdWstring() != s.text) edit->ChangeValue(s.text);
        } else if (auto* faces = dynamic_cast<FontFaceCombo*>(w)) {
            std::vector<std::wstring> names;
            names.reserve(faces->GetCount());
            // Names are copied in list order, so an index found among them is also an index in the
            // control.
            for (unsigned i = 0; i < faces->GetCount(); ++i) names.push_back(faces->GetString(i).ToStdWstring());
            int at = FontFaceSelection(names, s.text, wxNOT_FOUND, engine_.IsToolPage());
            // A face this system does not have shows the face its text is drawn in.
            if (at == wxNOT_FOUND) at = orva::platform::DrawnFaceIndex(faces->GetStrings(), s.text);
            // Last resort, for tool pages only: the list keeps its present selection. On other
            // pages wxNOT_FOUND is passed on and clears it.
            if (at == wxNOT_FOUND && engine_.IsToolPage()) at = faces->GetSelection();
            faces->SetSelection(at);
        } else if (auto* size = dynamic_cast<wxComboBox*>(w)) {
            // A typed list also shows its selected item.
            if (row != nullptr && row->kind == Control::EditCombo && size->GetSelection() != s.selection)
                size->SetSelection(s.selection);
            // The text comes after the selection, since selecting an item also replaces the text
            // of the box.
            if (size->GetValue().ToStdWstring() != s.text) size->ChangeValue(s.text);
        } else if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
            if (!s.text.empty() && box->GetLabel().ToStdWstring() != s.text) box->SetLabel(s.text);
            // wxCheckBoxState has only the values 0 to 2, so the check is held to them before the
            // cast: 3 becomes 2 and -1 becomes 0.
            if (box->Is3State()) box->Set3StateValue(static_cast<wxCheckBoxState>(std::clamp(s.check, 0, 2)));
            else box->SetValue(s.check != 0);
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
            // Buttons are only ever switched on here; the toolkit clears the others of the group.
            // If the state checks none of a group, the group keeps what it showed.
            if (s.check != 0) radio->SetValue(true);
        } else if (auto* picker = dynamic_cast<orva::panel::ColorPickerCB*>(w)) {
            // A colour with a name shows its name, also where "Custom..." holds the same colour.
            orva::panel::ColorPickerModel shown = picker->Model();
            // The selection is tried on a copy of the picker's model, which tells the item this
            // colour belongs to without touching the picker. The picker is then changed if either
            // its colour or its item differs.
            shown.SelectColor(s.colour);
            if (picker->GetSelectedColor() != s.colour || picker->GetSelection() != static_cast<int>(shown.GetSelection()))
                picker->SelectColor(s.colour);
        } else if (auto* lineCombo = dynamic_cast<LineCombo*>(w)) {
            lineCombo->SetSelection(s.selection);
        } else if (auto* choice = dynamic_cast<wxChoice*>(w)) {
            {
                if (row != nullptr && row->runtimeItems) {
                    // A list the page fills at run time shows the items of its state.
                    bool same = choice->GetCount() == s.items.size();
                    // The loop stops at the first difference, and it does not start when the
                    // counts differ, so the index is valid in both lists.
                    for (unsigned i = 0; same && i < s.items.size(); ++i)
                        same = choice->GetString(i).ToStdWstring() == s.items[i];
                    // An unchanged list is left alone, so it is not emptied and refilled after
                    // every edit on the page.
                    if (!same) {
                        choice->Clear();
                        for (const std::wstring& item : s.items) choice->Append(wxString(item));
                    }
                }
                // Set after any refill, because Clear() drops the selection along with the items.
                choice->SetSelection(s.selection);
            }
        }
        w->Enable(s.enabled);
    }
    // Sizers give hidden windows no room, so a change of visibility moves the other controls and
    // can change the size of the scrolled area.
    if (relayout) {
        Layout();
        FitInside();
    }
    // Lowered last, once no more control is written. A return added above this line would leave
    // the flag up, and all handlers would ignore the user from then on.
    showing_ = false;
}

}  // namespace orva::prefs
