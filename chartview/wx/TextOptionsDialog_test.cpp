#include "chartview/wx/TextOptionsDialog.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "tools/TextOptions.h"

namespace orva::chartview {
namespace {

// The dialog's text box shows the text in the size chosen, and a face the
// system does not have is shown, drawn and kept as a face it has.
TEST(TextOptionsDialogTest, TheTextShowsTheChosenSizeInAFaceThatExists) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "text");
    orva::tools::TextOptions options;
    options.logFont.SetFaceName(L"No Such Face On Any System");
    {
        TextOptionsDialog dialog(frame, options);
        const wxString face = dialog.FaceList()->GetStringSelection();
        EXPECT_FALSE(face.empty()) << "a face is chosen";
        EXPECT_EQ(wxString(dialog.Options().logFont.FaceName()), face) << "the face named is the one kept";
        EXPECT_EQ(dialog.TextBox()->GetFont().GetFaceName(), face) << "and the one the text is drawn in";
        struct Case {
            const char* typed;
            double points;
        };
        // The tool keeps whole points.
        const Case cases[] = {{"14", 14}, {"7.5", 7}, {"36", 36}};
        for (const Case& c : cases) {
            dialog.SizeBox()->SetValue(c.typed);  // as typed: the list reports the text
            EXPECT_DOUBLE_EQ(dialog.TextBox()->GetFont().GetFractionalPointSize(), c.points) << c.typed;
        }
    }
    frame->Destroy();
}

}  // namespace
}  // namespace orva::chartview
