#include "qa/ToolPagesDrive.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combo.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/palette.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <vector>
#include <string>
#include <unordered_map>

#include "chart/OrvaChart.h"
#include "chartview/wx/ChartView.h"
#include "chartview/wx/TextOptionsDialog.h"
#include "qa/DialogDrive.h"
#include "qa/PrefsDrive.h"
#include "qa/RealInput.h"
#include "qa/ToolImageCheck.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/HintRouting.h"
#include "panel/wx/ColorPickerCB.h"
#include "panel/wx/ControlPanel.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "prefs/FlagPage.h"
#include "prefs/PrefsTabModel.h"
#include "prefs/ToolPages.h"
#include "prefs/wx/FlagPageWindow.h"
#include "prefs/wx/PrefsTab.h"
#include "prefs/wx/TablePage.h"
#include "tools/Tool.h"
#include "tools/ToolStamp.h"
#include "tools/ToolText.h"

namespace orva::qa {

using namespace orva::prefs;

namespace {

void ToolDrivePump() {
    for (int i = 0; i < 5; ++i) wxYield();
}

/// Pixels of each of some colours (stored 0x00BBGGRR colours) inside a rectangle of the image.
std::vector<long> ToolDriveCounts(const wxImage& image, const std::vector<std::uint32_t>& colours,
                                  const orva::platform::Rect& r) {
    std::vector<long> counts(colours.size(), 0);
    const unsigned char* data = image.GetData();
    if (data == nullptr || colours.empty()) return counts;
    // The image is mostly runs of one colour (the background, the grid): the
    // pixels are counted per colour run by run, and the colours asked for
    // looked up once at the end (a colour listed twice gets its count twice).
    // Plain pointers: this walks a whole chart window several times per tool
    // in the unoptimised build.
    std::unordered_map<std::uint32_t, long> perColour;
    const int w = image.GetWidth();
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, image.GetHeight());
    const int left = std::max(r.left, 0), right = std::min(r.right, w);
    std::uint32_t runColour = 0;
    long run = 0;
    for (int y = top; y < bottom; ++y) {
        const unsigned char* p = data + 3 * (static_cast<std::size_t>(y) * w + left);
        for (int x = left; x < right; ++x, p += 3) {
            const std::uint32_t c = p[0] | (p[1] << 8) | (p[2] << 16);
            if (run != 0 && c == runColour) {
                ++run;
                continue;
            }
            if (run != 0) perColour[runColour] += run;
            runColour = c;
            run = 1;
        }
    }
    if (run != 0) perColour[runColour] += run;
    for (std::size_t k = 0; k < colours.size(); ++k) {
        const auto it = perColour.find(colours[k]);
        if (it != perColour.end()) counts[k] = it->second;
    }
    return counts;
}

/// Whether a tool answers a press at a point (a handle or its body).
bool ToolDriveAnswers(orva::tools::Tool& tool, orva::platform::Point p) {
    return tool.HitTestHandle(p.x, p.y) > -1 || tool.HitTestBody(p.x, p.y);
}

/// A point where the tool answers a press and no tool before it in the
/// chart's list does (the chart gives a press to the first that answers):
/// one of its handles, else a point near them. None: (-1, -1).
orva::platform::Point ToolDriveSpot(orva::chart::OrvaChart& chart, orva::tools::Tool& tool,
                                    const orva::platform::Rect& area) {
    auto alone = [&](orva::platform::Point p) {
        if (!ToolDriveAnswers(tool, p)) return false;
        for (const auto& other : chart.GetTools()) {
            if (other.get() == &tool) return true;
            if (ToolDriveAnswers(*other, p)) return false;
        }
        return false;
    };
    orva::platform::Rect box{area.right, area.bottom, area.left, area.top};
    for (int handle = 0; handle < 12; ++handle) {
        const orva::platform::Point p = tool.GetHandleScreenPoint(handle);
        if (p.x <= area.left || p.y <= area.top || p.x >= area.right || p.y >= area.bottom) continue;
        if (alone(p)) return p;
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    const int margin = 60;
    for (int y = std::max(box.top - margin, area.top); y < std::min(box.bottom + margin, area.bottom); y += 2)
        for (int x = std::max(box.left - margin, area.left); x < std::min(box.right + margin, area.right); x += 2)
            if (alone({x, y})) return {x, y};
    return {-1, -1};
}

/// Presses on a tool where it alone answers and releases there; true once
/// it is the chart's selected tool.
bool ToolDrivePress(chartview::ChartView& view, orva::chart::OrvaChart& chart, orva::tools::Tool& tool) {
    // The last paint gave every tool its place on the screen.
    const orva::platform::Point p = ToolDriveSpot(chart, tool, view.GetGeometry().zones.priceAreaRect);
    if (p.x < 0) return false;
    WindowInput input(view);
    input.Click(wxPoint(p.x, p.y));
    ToolDrivePump();
    return input.Problems().empty() && tool.IsSelected();
}

/// Picks in a colour list the named colour that the chart window shows least,
/// other than those of `avoid`, as the user does (the list opened with a
/// click, the item reached with the keys); `had` is how many pixels of it
/// the price area showed before. Null colour when the list did not take it.
std::optional<std::uint32_t> ToolDrivePickColour(chartview::ChartView& view, TablePage& page,
                                                 orva::panel::ColorPickerCB& picker,
                                                 const std::vector<std::uint32_t>& avoid, long& had) {
    const wxImage before = view.CaptureImage();
    const auto& area = view.GetGeometry().zones.priceAreaRect;
    const orva::panel::ColorPickerModel& colours = picker.Model();
    std::vector<std::uint32_t> candidates;
    for (std::size_t i = 1; i < orva::panel::ColorPickerModel::ItemCount(); ++i)
        if (std::find(avoid.begin(), avoid.end(), colours.ItemColor(i)) == avoid.end())
            candidates.push_back(colours.ItemColor(i));
    const std::vector<long> counts = ToolDriveCounts(before, candidates, area);
    const auto least = std::min_element(counts.begin(), counts.end()) - counts.begin();
    const std::uint32_t fresh = candidates[static_cast<std::size_t>(least)];
    had = counts[static_cast<std::size_t>(least)];
    int item = 1;
    while (colours.ItemColor(static_cast<std::size_t>(item)) != fresh) ++item;
    // The list scrolled into sight on its page first.
    if (!WheelIntoSight(page, picker) || !ChooseFromDropDown(picker, item)) return std::nullopt;
    ToolDrivePump();
    return fresh;
}

/// A line picked with the frame's "Line" command: the tab shows the line page
/// editing the look of the next line; a colour picked there paints the line
/// drawn next with the mouse, and a line already on the chart keeps its colour.
void ToolDriveTemplate(PrefsTab& prefs, chartview::ChartView& view, document::COrvaDoc& doc,
                       orva::chart::OrvaChart& chart, const std::function<void(int)>& runCommand,
                       const std::function<bool(bool, const std::string&, const std::string&)>& check) {
    constexpr int kLineCommand = 32873;
    const int lineTypes[] = {orva::tools::tooltype::kLine2, orva::tools::tooltype::kLineAR};
    orva::tools::Tool* existing = nullptr;
    for (const auto& owned : chart.GetTools())
        if (std::find(std::begin(lineTypes), std::end(lineTypes), owned->GetKind()) != std::end(lineTypes))
            existing = owned.get();
    if (!check(existing != nullptr, "the chart holds a line", "none")) return;
    const std::uint32_t existingColour = existing->GetStyle().foreground.color;
    runCommand(kLineCommand);
    ToolDrivePump();
    const int page = PrefsPageForTool(orva::tools::tooltype::kLineAR);
    TablePage* table = prefs.ToolTable(page);
    auto* picker =
        table ? dynamic_cast<orva::panel::ColorPickerCB*>(table->ControlWindow(toolctl::kLineColour)) : nullptr;
    const std::uint32_t look = doc.GetCurrentToolStyle().foreground.color;
    if (!check(doc.GetActiveToolKind() == orva::tools::tooltype::kLineAR && prefs.Model().CurrentPage() == page &&
                   table != nullptr && table->IsShownOnScreen() && picker != nullptr &&
                   picker->GetSelectedColor() == look && !existing->IsSelected(),
               "picking the line shows the line page with the look of the next line",
               "tool " + std::to_string(doc.GetActiveToolKind()) + ", page " +
                   std::to_string(prefs.Model().CurrentPage()) +
                   (picker ? ", colour " + std::to_string(picker->GetSelectedColor()) + " for " + std::to_string(look)
                           : std::string(", no colour list"))))
        return;
    long had = 0;
    const std::optional<std::uint32_t> picked = ToolDrivePickColour(view, *table, *picker, {look, existingColour}, had);
    const std::uint32_t fresh = picked.value_or(look);
    if (!check(picked && doc.GetCurrentToolStyle().foreground.color == fresh &&
                   existing->GetStyle().foreground.color == existingColour,
               "a colour picked on the line page is the next line's",
               std::string(picked ? "" : "the colour list did not take the keys; ") +
                   std::to_string(doc.GetCurrentToolStyle().foreground.color)))
        return;
    // The line drawn with the mouse, from a press to a release.
    const auto& area = view.GetGeometry().zones.priceAreaRect;
    const orva::platform::Point from{area.left + area.Width() / 5, area.top + area.Height() / 6};
    const orva::platform::Point to{area.left + area.Width() / 2, area.top + area.Height() / 3};
    const std::size_t toolsBefore = chart.GetTools().size();
    {
        WindowInput input(view);
        input.MoveTo(wxPoint(from.x, from.y));
        input.Press();
        for (int step = 1; step <= 4; ++step)
            input.MoveTo(wxPoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4));
        input.Release();
    }
    ToolDrivePump();
    const wxImage after = view.CaptureImage();
    const long has = ToolDriveCounts(after, {fresh}, area).front();
    orva::tools::Tool* drawn = chart.GetTools().size() == toolsBefore + 1 ? chart.GetTools().front().get() : nullptr;
    check(drawn != nullptr && drawn->GetKind() == orva::tools::tooltype::kLineAR &&
              drawn->GetStyle().foreground.color == fresh && has >= had + 40,
          "the line drawn next is painted in the colour picked on its page",
          std::to_string(chart.GetTools().size() - toolsBefore) + " new tools, " + std::to_string(has - had) +
              " more pixels of the colour");
    check(existing->GetStyle().foreground.color == existingColour, "the line already on the chart keeps its colour",
          std::to_string(existing->GetStyle().foreground.color) + " for " + std::to_string(existingColour));
}

/// Closes a text options dialog as its OK (checked first) or Cancel button does.
void PressTextOptions(chartview::TextOptionsDialog& dialog, int button) {
    wxCommandEvent click(wxEVT_BUTTON, button);
    click.SetEventObject(dialog.FindWindow(button));
    dialog.GetEventHandler()->ProcessEvent(click);
}

/// The text tool's options dialog: OK with a new text changes the tool and
/// modifies the book; OK with nothing changed and Cancel leave both as they were.
void ToolDriveTextOptions(document::COrvaDoc& doc, orva::tools::ToolText& tool,
                          const std::function<bool(bool, const std::string&, const std::string&)>& check) {
    struct Case {
        const char* step;
        const wchar_t* append;  ///< typed at the end of the text (null: nothing)
        int button;
        bool changes;
    };
    const Case cases[] = {{"OK with a new text changes the text tool and modifies the book", L" (edited)", wxID_OK, true},
                          {"OK with nothing changed leaves the book unmodified", nullptr, wxID_OK, false},
                          {"Cancel leaves the text tool as it was", L" (dropped)", wxID_CANCEL, false}};
    for (const Case& c : cases) {
        doc.SetModifiedFlag(false);
        const std::string before = tool.GetContents();
        NextDialogDriver<chartview::TextOptionsDialog> driver([&](chartview::TextOptionsDialog& d) {
            if (c.append != nullptr) d.TextBox()->AppendText(c.append);
            PressTextOptions(d, c.button);
        });
        tool.EditProperties();
        const std::string after = tool.GetContents();
        const bool changed = after != before;
        check(driver.Acted() && changed == c.changes && doc.IsModified() == c.changes &&
                  (!c.changes || after == before + orva::platform::WideToUtf8(c.append)),
              c.step, "text \"" + after + "\", book " + (doc.IsModified() ? "modified" : "unmodified"));
    }
    doc.SetModifiedFlag(false);
}

/// Answers the message boxes of the flag page's delete step with the given
/// answers in turn, and keeps what each asked.
class FlagDrivePrompter : public orva::platform::Prompter {
public:
    explicit FlagDrivePrompter(std::vector<int> answers) : answers_(std::move(answers)) {
        previous_ = orva::platform::SetPrompter(this);
    }
    ~FlagDrivePrompter() override { orva::platform::SetPrompter(previous_); }
    FlagDrivePrompter(const FlagDrivePrompter&) = delete;
    FlagDrivePrompter& operator=(const FlagDrivePrompter&) = delete;
    int Ask(const orva::platform::PromptRequest& request) override {
        asked.push_back(request);
        return asked.size() <= answers_.size() ? answers_[asked.size() - 1] : orva::platform::kIdNo;
    }
    void Post(const orva::platform::PromptRequest& request) override { Ask(request); }
    std::vector<orva::platform::PromptRequest> asked;

private:
    std::vector<int> answers_;
    orva::platform::Prompter* previous_ = nullptr;
};

/// Pixels of a colour in an image.
long FlagDriveCount(const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
    long n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b) ++n;
    return n;
}

/// Pixels inside a rectangle of the image within `tolerance` of a colour on
/// each channel (a JPEG picture comes back close to its colour, not on it).
long FlagDriveNear(const wxImage& image, unsigned char r, unsigned char g, unsigned char b, int tolerance,
                   const orva::platform::Rect& area) {
    long n = 0;
    const int top = std::max(area.top, 0), bottom = std::min(area.bottom, image.GetHeight());
    const int left = std::max(area.left, 0), right = std::min(area.right, image.GetWidth());
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (std::abs(image.GetRed(x, y) - r) <= tolerance && std::abs(image.GetGreen(x, y) - g) <= tolerance &&
                std::abs(image.GetBlue(x, y) - b) <= tolerance)
                ++n;
    return n;
}

/// The whole of an image, as a rectangle.
orva::platform::Rect FlagDriveWhole(const wxImage& image) { return {0, 0, image.GetWidth(), image.GetHeight()}; }

/// The icon an entry of the flag list shows.
wxImage FlagDriveIcon(wxListCtrl& list, long entry) {
    wxListItem info;
    info.SetId(entry);
    info.SetMask(wxLIST_MASK_IMAGE);
    wxImageList* images = list.GetImageList(wxIMAGE_LIST_NORMAL);
    if (entry < 0 || images == nullptr || !list.GetItem(info) || info.GetImage() < 0) return wxImage();
    return images->GetBitmap(info.GetImage()).ConvertToImage();
}

/// What the screen shows of a window.
wxImage FlagDriveScreen(wxWindow& window) {
    window.Update();
    const wxRect r = window.GetScreenRect();
    wxBitmap shot(r.width, r.height);
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    memory.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

/// The stamp's page: pictures imported through "Import Image..." (a BMP, a
/// GIF and a JPEG file) are listed, each entry showing its picture; one
/// picked there is the pressed stamp's picture, painted on the chart; a
/// right-click on an entry offers "Delete", which removes the file after Yes
/// to the question and keeps it after No.
void ToolDriveFlagPage(PrefsTab& prefs, chartview::ChartView& view, orva::chart::OrvaChart& chart,
                       orva::tools::ToolStamp& stamp,
                       const std::function<bool(bool, const std::string&, const std::string&)>& check) {
    // Pictures of colours no chart shows, beside the flags folder, in the
    // formats the flag list offers (a JPEG's colour comes back only close).
    struct Picture {
        const char* name;
        unsigned char r, g, b;
        wxBitmapType type;
    };
    const Picture pictures[] = {{"drive-flag.bmp", 20, 200, 60, wxBITMAP_TYPE_BMP},
                                {"drive-blue.gif", 30, 40, 210, wxBITMAP_TYPE_GIF},
                                {"drive-red.jpg", 220, 40, 30, wxBITMAP_TYPE_JPEG}};
    constexpr int kJpegTolerance = 8;
    const std::filesystem::path beside = orva::tools::ToolStamp::FlagsFolder().parent_path();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF)) wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    for (const Picture& p : pictures) {
        wxImage image(24, 24);
        image.SetRGB(wxRect(0, 0, 24, 24), p.r, p.g, p.b);
        unsigned char r = p.r, g = p.g, b = p.b;
        image.SetPalette(wxPalette(1, &r, &g, &b));  // a GIF is written with its palette
        image.SetOption(wxIMAGE_OPTION_QUALITY, 100);
        const std::filesystem::path file = beside / p.name;
        if (!check(image.SaveFile(wxString::FromUTF8(file.string()), p.type), "a picture to import is written",
                   file.string()))
            return;
    }
    if (!check(ToolDrivePress(view, chart, stamp) && prefs.Model().CurrentPage() == kFlagPage &&
                   prefs.FlagWindow() != nullptr && prefs.FlagWindow()->IsShownOnScreen(),
               "a press on the stamp shows the flag page", "page " + std::to_string(prefs.Model().CurrentPage())))
        return;
    FlagPageWindow& page = *prefs.FlagWindow();
    wxListCtrl& list = *page.List();
    for (const Picture& p : pictures) {
        // The file the dialog would give; the button clicked through the X server.
        page.SetFileChooser([&](wxWindow*) { return beside / p.name; });
        const int entries = list.GetItemCount();
        ClickOn(*page.ImportButton());
        WaitUntil([&] { return list.GetItemCount() > entries; }, 3000);
        ToolDrivePump();
    }
    const long item = page.FindEntry("drive-flag.bmp");
    const long blue = page.FindEntry("drive-blue.gif");
    const long red = page.FindEntry("drive-red.jpg");
    if (!check(item >= 0 && blue >= 0 && red >= 0, "an imported picture is listed on the flag page",
               std::to_string(list.GetItemCount()) + " pictures listed"))
        return;

    // Each entry's icon is its own picture, and the list on the screen shows them.
    const wxImage greenIcon = FlagDriveIcon(list, item), blueIcon = FlagDriveIcon(list, blue);
    const wxImage redIcon = FlagDriveIcon(list, red);
    const long side = FlagPageWindow::kThumbnailSide;
    const long redInIcon = redIcon.IsOk() ? FlagDriveNear(redIcon, 220, 40, 30, kJpegTolerance, FlagDriveWhole(redIcon)) : 0;
    check(greenIcon.IsOk() && blueIcon.IsOk() && FlagDriveCount(greenIcon, 20, 200, 60) == side * side &&
              FlagDriveCount(blueIcon, 30, 40, 210) == side * side && FlagDriveCount(greenIcon, 30, 40, 210) == 0 &&
              redInIcon == side * side,
          "each entry of the flag page shows its picture as its icon",
          greenIcon.IsOk() && blueIcon.IsOk()
              ? std::to_string(FlagDriveCount(greenIcon, 20, 200, 60)) + " pixels of the BMP, " +
                    std::to_string(FlagDriveCount(blueIcon, 30, 40, 210)) + " of the GIF, " +
                    std::to_string(redInIcon) + " of the JPEG"
              : std::string("no icon"));
    list.EnsureVisible(item);
    ToolDrivePump();
    const wxImage shown = FlagDriveScreen(list);
    const long greenShown = FlagDriveCount(shown, 20, 200, 60), blueShown = FlagDriveCount(shown, 30, 40, 210);
    const long redShown = FlagDriveNear(shown, 220, 40, 30, kJpegTolerance, FlagDriveWhole(shown));
    check(greenShown >= side * side / 2 && blueShown >= side * side / 2 && redShown >= side * side / 2,
          "the flag list on the screen shows the pictures, not only their names",
          std::to_string(greenShown) + ", " + std::to_string(blueShown) + " and " + std::to_string(redShown) +
              " pixels of the three pictures");

    // An entry clicked (or right-clicked) in the middle of its icon, scrolled into sight first.
    auto entryPoint = [&](long entry) {
        list.EnsureVisible(entry);
        ToolDrivePump();
        wxRect r;
        return list.GetItemRect(entry, r, wxLIST_RECT_ICON) ? list.ClientToScreen(r.GetPosition() + r.GetSize() / 2)
                                                            : wxPoint(-1, -1);
    };
    auto pick = [&](long entry) {
        const std::filesystem::path before = stamp.GetPicturePath();
        const wxPoint at = entryPoint(entry);
        if (at.x < 0) return;
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        mouse.MouseClick();
        WaitUntil([&] { return stamp.GetPicturePath() != before; }, 3000);
        ToolDrivePump();
    };
    const auto& area = view.GetGeometry().zones.priceAreaRect;
    const wxImage before = view.CaptureImage();
    pick(item);
    const wxImage after = view.CaptureImage();
    const std::uint32_t green = 20 | (200 << 8) | (60 << 16);
    const long had = ToolDriveCounts(before, {green}, area).front();
    const long has = ToolDriveCounts(after, {green}, area).front();
    check(stamp.GetPicturePath() == orva::tools::ToolStamp::FlagsFolder() / "drive-flag.bmp" &&
              stamp.IsPictureFromFile() && has >= had + 100,
          "a picture picked on the flag page is the stamp's, painted on the chart",
          stamp.GetPicturePath().string() + ", " + std::to_string(has - had) + " more pixels of it");
    const long redHad = FlagDriveNear(after, 220, 40, 30, kJpegTolerance, area);
    pick(red);
    const wxImage afterRed = view.CaptureImage();
    const long redHas = FlagDriveNear(afterRed, 220, 40, 30, kJpegTolerance, area);
    check(stamp.GetPicturePath() == orva::tools::ToolStamp::FlagsFolder() / "drive-red.jpg" &&
              stamp.IsPictureFromFile() && redHas >= redHad + 100 &&
              ToolDriveCounts(afterRed, {green}, area).front() <= had,
          "a JPEG picture picked on the flag page is painted as the stamp in place of the BMP",
          stamp.GetPicturePath().string() + ", " + std::to_string(redHas - redHad) + " more pixels of it");

    // A right-click on the blue entry: "Delete", then No keeps the file, Yes removes it.
    const std::filesystem::path blueFile = orva::tools::ToolStamp::FlagsFolder() / "drive-blue.gif";
    wxString offered;
    FlagDrivePrompter answers({orva::platform::kIdNo, orva::platform::kIdYes});
    const int count = list.GetItemCount();
    // A right click on the entry through the X server; "Delete" chosen with the keys from the menu it opens.
    auto rightClick = [&] {
        const wxPoint at = entryPoint(page.FindEntry("drive-blue.gif"));
        if (at.x < 0) return;
        // Past the double-click time since the last click there.
        WaitUntil([] { return false; }, 600);
        PopupChoice menu(page, {"Delete"});
        const std::size_t asked = answers.asked.size();
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        WaitUntil([&] { return answers.asked.size() > asked || !menu.Problem().empty(); }, 8000);
        offered = menu.Labels().size() == 1 && menu.Chosen() ? wxString::FromUTF8(menu.Labels().front()) : wxString();
        ToolDrivePump();
    };
    rightClick();
    const bool asked = answers.asked.size() == 1 && answers.asked[0].caption == L"Deleting File" &&
                       answers.asked[0].text == FlagPage::kDeleteQuestion &&
                       (answers.asked[0].type & orva::platform::kMbButtonMask) == orva::platform::kMbYesNo;
    check(offered == "Delete" && asked && std::filesystem::exists(blueFile) && page.FindEntry("drive-blue.gif") >= 0 &&
              list.GetItemCount() == count,
          "a right-click on a flag offers Delete, which asks and after No keeps the file",
          "menu \"" + offered.utf8_string() + "\", " + std::to_string(answers.asked.size()) + " questions, " +
              std::to_string(list.GetItemCount()) + " entries");
    rightClick();
    check(answers.asked.size() == 2 && !std::filesystem::exists(blueFile) && page.FindEntry("drive-blue.gif") < 0 &&
              list.GetItemCount() == count - 1 &&
              std::filesystem::exists(orva::tools::ToolStamp::FlagsFolder() / "drive-flag.bmp"),
          "after Yes the flag's file is deleted and the list shows the folder without it",
          std::to_string(list.GetItemCount()) + " entries of " + std::to_string(count));
}

}  // namespace

DriveReport DriveToolPages(orva::panel::ControlPanel& panel, document::COrvaDoc& doc,
                                      chartview::ChartView& view, const std::function<void(int)>& runCommand) {
    DriveReport report;
    auto check = [&report](bool ok, const std::string& step, const std::string& detail) {
        return report.Check(ok, step, detail);
    };
    orva::chart::OrvaChart* chart = document::ChartObjectOf(doc.GetCurrentChart());
    auto* prefs = dynamic_cast<PrefsTab*>(panel.GetPageWindow(orva::panel::PageKind::Prefs));
    if (!check(chart != nullptr && prefs != nullptr, "the book has a chart and the panel a Preferences tab", "none"))
        return report;
    if (!check(ClickPrefsTab(panel), "a click on the Preferences tab shows it", "the tab was not shown")) return report;
    ToolDrivePump();
    view.CaptureImage();  // the first press's places

    std::set<int> kinds;
    for (const auto& owned : chart->GetTools()) {
        orva::tools::Tool* tool = owned.get();
        const int kind = tool->GetKind();
        const int page = PrefsPageForTool(kind);
        if (IsOrderMarkerPage(page) || ToolPageDef(page) == nullptr || !kinds.insert(kind).second) continue;
        const std::string name = CheckedToolName(kind);
        if (!check(ToolDrivePress(view, *chart, *tool), "a press selects the " + name, "no point of it answers a press"))
            continue;

        // The page of the pressed tool, showing its line colour.
        TablePage* table = prefs->ToolTable(page);
        const int colourId = kind == orva::tools::tooltype::kCrosshair ? pageshape::kCrossColour : toolctl::kLineColour;
        auto* picker = table ? dynamic_cast<orva::panel::ColorPickerCB*>(table->ControlWindow(colourId)) : nullptr;
        const std::uint32_t old = tool->GetStyle().foreground.color;
        if (!check(prefs->Model().CurrentPage() == page && table != nullptr && table->IsShownOnScreen() &&
                       picker != nullptr && picker->GetSelectedColor() == old,
                   "the Preferences tab shows the " + name + " page with its colour",
                   "page " + std::to_string(prefs->Model().CurrentPage()) + " for " + std::to_string(page) +
                       (picker ? ", colour " + std::to_string(picker->GetSelectedColor()) + " for " + std::to_string(old)
                               : std::string(", no colour list"))))
            continue;

        // The user picks another named colour of the list, the one the chart
        // shows least: the tool takes it and is painted in it.
        const auto& area = view.GetGeometry().zones.priceAreaRect;
        long had = 0;
        const std::optional<std::uint32_t> picked = ToolDrivePickColour(view, *table, *picker, {old}, had);
        const std::uint32_t fresh = picked.value_or(old);
        // This paint is also the next press's.
        const wxImage after = view.CaptureImage();
        const long has = ToolDriveCounts(after, {fresh}, area).front();
        check(picked && tool->GetStyle().foreground.color == fresh && has >= had + 10,
              "a colour picked on the " + name + " page repaints it",
              std::string(picked ? "" : "the colour list did not take the keys; ") + "the tool's colour " +
                  std::to_string(tool->GetStyle().foreground.color) + " for " + std::to_string(fresh) + ", " +
                  std::to_string(has - had) + " more pixels of it");
    }
    check(kinds.size() >= 20, "every drawing tool with a page was driven", std::to_string(kinds.size()) + " kinds");
    for (const auto& owned : chart->GetTools())
        if (auto* text = dynamic_cast<orva::tools::ToolText*>(owned.get())) {
            ToolDriveTextOptions(doc, *text, check);
            break;
        }
    view.CaptureImage();
    for (const auto& owned : chart->GetTools())
        if (auto* stamp = dynamic_cast<orva::tools::ToolStamp*>(owned.get())) {
            ToolDriveFlagPage(*prefs, view, *chart, *stamp, check);
            break;
        }
    view.CaptureImage();
    ToolDriveTemplate(*prefs, view, doc, *chart, runCommand, check);
    return report;
}

}  // namespace orva::qa
