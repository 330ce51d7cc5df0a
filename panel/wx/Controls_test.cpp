// The control panel's common controls on real windows: the colour picker with
// its "Custom..." item and the colour dialog's answer, the commodity combo's
// chooser guard under the wheel, the coloured static text's font, and the
// owner-drawn lists' look against the toolkit's own.
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "panel/wx/CColorStatic.h"
#include "panel/wx/ColorPickerCB.h"
#include "panel/wx/CustCombo.h"
#include "panel/wx/OwnerDrawnCombo.h"

namespace orva::panel {
namespace {

using platform::MakeColor;

// Gives each test a fresh frame as the parent of its controls. The tests create these with plain
// new and do not delete them, since a wxWidgets parent destroys its children.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override { frame_ = new wxFrame(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(400, 300)); }
    void TearDown() override {
        // Destroying a frame only puts it on a list of windows to delete; the idle processing
        // carries that out before the next test starts.
        frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    /// What the list sends when the user picks an item.
    static void Pick(wxOwnerDrawnComboBox& combo, int item) {
        // Setting the selection in code sends no event, so the event is built by hand below. The
        // control is changed first, so handlers that ask it for its selection see the new item.
        combo.SetSelection(item);
        wxCommandEvent event(wxEVT_COMBOBOX, combo.GetId());
        // ColorPickerCB compares this object with itself and would not take the choice without it.
        event.SetEventObject(&combo);
        event.SetInt(item);
        combo.GetEventHandler()->ProcessEvent(event);
    }
    wxFrame* frame_ = nullptr;
};

TEST_F(ControlsTest, ColorPickerListsCustomThenTheNamedColours) {
    auto* picker = new ColorPickerCB(frame_);
    // One custom item and 95 named colours make 96, so the last name is at position 95.
    ASSERT_EQ(picker->GetCount(), 96u);
    EXPECT_EQ(picker->GetString(0), "Custom...");
    EXPECT_EQ(picker->GetString(1), "Black");
    EXPECT_EQ(picker->GetString(95), "LightPink");
    // SelectColor returns the colour that was selected before the call, here the custom item's
    // starting white.
    EXPECT_EQ(picker->SelectColor(MakeColor(255, 215, 0)), MakeColor(255, 255, 255)) << "white Custom... at first";
    EXPECT_EQ(picker->GetSelection(), 32) << "Gold";
    // No named colour equals (1, 2, 3), so it goes into the custom item at position 0. The colour
    // returned is the Gold selected by the call before.
    EXPECT_EQ(picker->SelectColor(MakeColor(1, 2, 3)), MakeColor(255, 215, 0));
    EXPECT_EQ(picker->GetSelection(), 0);
    EXPECT_EQ(picker->GetSelectedColor(), MakeColor(1, 2, 3));
}

TEST_F(ControlsTest, ChoosingCustomAsksForAColourBeforeTheOwnerHears) {
    auto* picker = new ColorPickerCB(frame_);
    // One answer is taken from the front for each pick of the custom item, so there must be at
    // least as many answers as such picks.
    std::vector<std::optional<platform::Color>> answers{MakeColor(10, 20, 30), std::nullopt};
    std::vector<platform::Color> asked;
    picker->SetColorChooser([&](wxWindow*, platform::Color start) {
        asked.push_back(start);
        const auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    std::vector<platform::Color> ownerSaw;
    // The handler reads the picker and not the event, so it records the new colour only if the
    // picker has taken the choice before the handler runs.
    picker->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent&) { ownerSaw.push_back(picker->GetSelectedColor()); });

    Pick(*picker, 73);  // "Blue"
    Pick(*picker, 0);   // OK with (10, 20, 30)
    Pick(*picker, 0);   // Cancel keeps it
    // Blue asks nothing. The second question starts from (10, 20, 30), which shows that the first
    // answer was stored in the custom item.
    EXPECT_EQ(asked, (std::vector<platform::Color>{MakeColor(255, 255, 255), MakeColor(10, 20, 30)}));
    // Three picks give three entries; the last repeats the one before because the dialog was
    // cancelled.
    EXPECT_EQ(ownerSaw, (std::vector<platform::Color>{MakeColor(0, 0, 255), MakeColor(10, 20, 30), MakeColor(10, 20, 30)}));
}

TEST_F(ControlsTest, CommodityComboOpensTheChooserUnlessTheWheelLandedOnIt) {
    auto* combo = new CustCombo(frame_);
    // The combo already holds the chooser entry at position 0, so Corn becomes item 1 and Wheat
    // item 2.
    combo->Append("Corn");
    combo->Append("Wheat");
    int opened = 0;
    combo->SetChooser([&] { ++opened; });
    int ownerHeard = 0;
    combo->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent&) { ++ownerHeard; });
    combo->SetSelection(1);
    // A rotation equal to the delta of 120 is one notch of the wheel; a positive one moves up the
    // list, a negative one down.
    auto wheel = [&](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
    };
    wheel(120);  // up from the second item onto "Choose Commodities"
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(opened, 0) << "the wheel does not open the chooser";
    wheel(-120);
    EXPECT_EQ(combo->GetSelection(), 1);
    // Sent before the pick, as happens when a user opens the list. The combo can then tell this
    // choice of item 0 from the wheel's.
    wxCommandEvent drop(wxEVT_COMBOBOX_DROPDOWN, combo->GetId());
    combo->GetEventHandler()->ProcessEvent(drop);
    Pick(*combo, 0);
    EXPECT_EQ(opened, 1) << "opening the list and choosing the first item does";
    // The three are the notch up, the notch down and the pick; the SetSelection call at the start
    // adds none.
    EXPECT_EQ(ownerHeard, 3) << "the owner hears every choice";
    combo->SetItemText(2, L"W");
    EXPECT_EQ(combo->GetItemTextOf(2), L"W");
}

TEST_F(ControlsTest, ColorStaticTakesTheStoredFontAndColour) {
    auto* text = new CColorStatic(frame_, wxID_ANY, "Balance");
    platform::LogFont font;
    font.height = -20;
    font.weight = 700;
    font.italic = 1;
    text->SetLogFont(font);
    text->SetTextColor(MakeColor(200, 10, 20));
    // The weight of 700 must arrive as bold and the nonzero italic flag as the italic style. The
    // font's size is not checked.
    EXPECT_EQ(text->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(text->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(text->GetForegroundColour(), wxColour(200, 10, 20));
}

// Compared as text, two colours that differ are printed in readable HTML form when a check fails.
std::string ControlsColourText(const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string(); }

/// What the screen shows of a window, pixel by pixel.
wxImage ControlsScreenImage(wxWindow& window) {
    const wxSize size = window.GetSize();
    const wxPoint origin = window.GetScreenPosition();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    // The bitmap must be released from the memory device context before it is converted to an
    // image.
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The program's owner-drawn list, whose theme colours are read once per
// process, looks on screen exactly as the toolkit's own list created in one
// step: the same pixels, selected item and drop button included, for the
// first list made and for one made after it (from the colours kept).
TEST_F(ControlsTest, OwnerDrawnListLooksLikeTheToolkitsOwn) {
    wxArrayString items;
    for (const char* name : {"Corn", "Wheat", "Soybeans"}) items.Add(name);
    // Only the width is given; with -1 each control works out its own height, which the size check
    // below compares.
    const wxSize size(frame_->FromDIP(140), -1);
    auto* ours = new OwnerDrawnCombo(frame_, wxID_ANY, size, items);
    auto* second = new OwnerDrawnCombo(frame_, wxID_ANY, size, items);
    auto* toolkit = new wxOwnerDrawnComboBox(frame_, wxID_ANY, wxEmptyString, wxDefaultPosition, size, items,
                                             wxCB_READONLY);
    // The lists are stacked with a gap of 10 pixels, so none covers another in the screen copies.
    int y = 10;
    for (wxOwnerDrawnComboBox* combo : {static_cast<wxOwnerDrawnComboBox*>(ours), static_cast<wxOwnerDrawnComboBox*>(second),
                                        toolkit}) {
        // Item 1 is selected in all three, so their text areas show the same word, "Wheat".
        combo->SetSelection(1);
        combo->Move(10, y);
        y += combo->GetSize().y + 10;
    }
    frame_->Show();
    // The first loop ends as soon as the toolkit's list is on screen, or after 30 tries. The
    // second runs ten rounds of about 10 ms, roughly 100 ms in all, for the painting to take
    // place.
    for (int i = 0; i < 30 && !toolkit->IsShownOnScreen(); ++i) wxYield();
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    frame_->Update();
    // Copied once, as the reference for both of the program's lists.
    const wxImage expected = ControlsScreenImage(*toolkit);
    ASSERT_TRUE(expected.IsOk());
    for (OwnerDrawnCombo* combo : {ours, second}) {
        EXPECT_EQ(combo->GetSize(), toolkit->GetSize());
        EXPECT_EQ(ControlsColourText(combo->GetForegroundColour()), ControlsColourText(toolkit->GetForegroundColour()));
        EXPECT_EQ(ControlsColourText(combo->GetBackgroundColour()), ControlsColourText(toolkit->GetBackgroundColour()))
            << "the text area's colour";
        const wxImage shown = ControlsScreenImage(*combo);
        // An assertion that ends the test, because the loop below reads both images at the same
        // coordinates and needs equal sizes.
        ASSERT_EQ(shown.GetSize(), expected.GetSize());
        // Differences are counted and checked once at the end, so a failure gives one message with
        // the total and not one for each pixel.
        int differing = 0;
        for (int py = 0; py < shown.GetHeight(); ++py)
            for (int px = 0; px < shown.GetWidth(); ++px)
                if (shown.GetRed(px, py) != expected.GetRed(px, py) ||
                    shown.GetGreen(px, py) != expected.GetGreen(px, py) ||
                    shown.GetBlue(px, py) != expected.GetBlue(px, py))
                    ++differing;
        EXPECT_EQ(differing, 0) << "of " << shown.GetWidth() * shown.GetHeight() << " pixels";
    }
}

}  // namespace
}  // namespace orva::panel
