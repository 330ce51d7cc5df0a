/*
 * Shows a FlagPage's entries as thumbnails and turns import, click and delete into calls on that
 * page. A handler calls the page, which keeps the entries and the selection, and ShowState then
 * rebuilds the whole list from them. Items stand in the order of the page's entries, so a list
 * index is also an entry index. Filling or focusing the list can raise selection events, which
 * showing_ keeps from being taken for clicks.
 */
#include "prefs/wx/FlagPageWindow.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/wx/WxPicture.h"
#include "prefs/FlagPage.h"
#include "tools/ToolStamp.h"

namespace orva::prefs {

namespace {

std::filesystem::path FlagPageAskFile(wxWindow* parent) {
    wxFileDialog dialog(parent, "Select graphics file to import", wxEmptyString, wxEmptyString,
                        wxString::FromUTF8(FlagPage::ImportFilter()), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    return std::filesystem::path(dialog.GetPath().utf8_string());
}

/// An entry's icon: the picture as the stamp reads it, fitted into the square
/// on the list's background (a file that is no readable picture: the square alone).
wxBitmap FlagPageThumbnail(const std::filesystem::path& file, const wxColour& background) {
    const int side = FlagPageWindow::kThumbnailSide;
    wxImage icon(side, side);
    icon.SetRGB(wxRect(0, 0, side, side), background.Red(), background.Green(), background.Blue());
    orva::platform::RgbaImage picture;
    if (!orva::tools::ToolStamp::ReadPicture(file, picture)) return wxBitmap(icon);
    const orva::platform::Rect place = FlagPage::ThumbnailRect(picture.width, picture.height, side);
    wxImage scaled = orva::platform::WxImageOf(picture);
    // One smaller side is enough to choose averaging, which blends source pixels that fall
    // together; otherwise nearest keeps enlarged pixels sharp.
    const bool shrinking = place.Width() < picture.width || place.Height() < picture.height;
    scaled.Rescale(place.Width(), place.Height(), shrinking ? wxIMAGE_QUALITY_BOX_AVERAGE : wxIMAGE_QUALITY_NEAREST);
    // Laid over the background by its own transparency.
    for (int y = 0; y < place.Height(); ++y)
        for (int x = 0; x < place.Width(); ++x) {
            // With alpha 128, 200 over 100 gives (200 * 128 + 100 * 127) / 255 = 150. Alpha 255
            // keeps the picture's value and 0 the background's, so the result fits a byte.
            const int a = scaled.GetAlpha(x, y);
            const auto mix = [a](int over, int under) {
                return static_cast<unsigned char>((over * a + under * (255 - a)) / 255);
            };
            icon.SetRGB(place.left + x, place.top + y, mix(scaled.GetRed(x, y), background.Red()),
                        mix(scaled.GetGreen(x, y), background.Green()), mix(scaled.GetBlue(x, y), background.Blue()));
        }
    return wxBitmap(icon);
}

}  // namespace

// The page is held by reference and must outlive the window. The list starts empty until ShowState
// is called.
FlagPageWindow::FlagPageWindow(wxWindow* parent, FlagPage& page, std::function<void()> help)
    : wxPanel(parent, wxID_ANY), page_(page), chooser_(&FlagPageAskFile) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* helpButton = new wxButton(this, wxID_ANY, "Help");
    import_ = new wxButton(this, wxID_ANY, "Import Image...");
    top->Add(helpButton, 0, wxRIGHT, FromDIP(6));
    top->Add(new wxStaticText(this, wxID_ANY, "Flag Tool"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    top->Add(import_);
    column->Add(top, 0, wxALL, FromDIP(3));
    // Icon view, one entry selected at a time; the list stays at least 140 pixels tall.
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, FromDIP(140)),
                           wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE | wxBORDER_THEME);
    list_->SetMinSize(wxSize(-1, FromDIP(140)));
    // No mask is kept, so the thumbnails have to be blended onto the background beforehand.
    // SetImageList leaves the ownership with pictures_.
    pictures_ = std::make_unique<wxImageList>(kThumbnailSide, kThumbnailSide, false);
    list_->SetImageList(pictures_.get(), wxIMAGE_LIST_NORMAL);
    column->Add(list_, 1, wxALL | wxEXPAND, FromDIP(3));
    SetSizer(column);

    helpButton->Bind(wxEVT_BUTTON, [help](wxCommandEvent&) {
        if (help) help();
    });
    import_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The chooser is read at each click, so one set later through SetFileChooser takes effect;
        // an empty one counts as a cancel.
        const std::filesystem::path chosen = chooser_ ? chooser_(this) : std::filesystem::path();
        if (chosen.empty()) return;
        page_.ImportPicture(chosen);
        ShowState();
        // Taking the focus may select an entry by itself; that is not the user's click.
        showing_ = true;
        list_->SetFocus();
        showing_ = false;
    });
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &FlagPageWindow::OnSelected, this);
    list_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &FlagPageWindow::OnRightClick, this);
}

// wx destroys the child list in the base class destructor, after the member pictures_ is gone, so
// the link has to be cut in this body.
FlagPageWindow::~FlagPageWindow() {
    // The list lets go of the pictures before they go.
    if (list_ != nullptr) list_->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
}

void FlagPageWindow::OnSelected(wxListEvent& event) {
    // Selecting an item in ShowState raises this event too; going on would call Click and start a
    // second rebuild inside the first.
    if (showing_) return;
    page_.Click(static_cast<int>(event.GetIndex()));
    ShowState();
}

void FlagPageWindow::OnRightClick(wxListEvent& event) {
    const long index = event.GetIndex();
    if (index < 0) return;
    wxMenu menu;
    menu.Append(kDeleteItemId, wxString(FlagPage::kDeleteMenuText.data(), FlagPage::kDeleteMenuText.size()));
    // Waits until the menu closes; dismissing it yields another id, so nothing is deleted.
    if (GetPopupMenuSelectionFromUser(menu) != kDeleteItemId) return;
    page_.DeleteEntry(static_cast<int>(index));
    ShowState();
}

long FlagPageWindow::FindEntry(const wxString& name) const {
    for (long i = 0; i < list_->GetItemCount(); ++i)
        if (list_->GetItemText(i) == name) return i;
    return -1;
}

void FlagPageWindow::ShowState() {
    showing_ = true;
    // Items and pictures are cleared together, since each item holds an index into pictures_ and
    // those start from 0 again.
    list_->DeleteAllItems();
    pictures_->RemoveAll();
    const wxColour background = list_->GetBackgroundColour();
    long index = 0;
    for (const std::filesystem::path& entry : page_.Entries()) {
        const int picture = pictures_->Add(FlagPageThumbnail(entry, background));
        list_->InsertItem(index++, wxString::FromUTF8(entry.filename().string()), picture);
    }
    // A negative selection means none. showing_ is still set here, so marking the entry does not
    // count as a click.
    if (page_.Selection() >= 0) {
        list_->SetItemState(page_.Selection(), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(page_.Selection());
    }
    showing_ = false;
}

}  // namespace orva::prefs
