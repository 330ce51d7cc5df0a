// The Add Data dialog on a real window: picking dates fills its fields from
// the chart's bars (a weekend leaves them), and OK refuses a field that is
// no number.
#include "panel/wx/AddDataDialog.h"

#include <wx/app.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "testsupport/FakePrompter.h"

namespace orva::panel {
namespace {

using marketdata::VDate;

// Holds three bars of January 2024 and leaves out Thursday the 4th, which makes the gap. The
// dialog keeps a reference to chart_, so the chart has to outlive it; the dialogs are locals of
// the test bodies and go first.
class AddDataDialogTest : public testing::Test {
protected:
    void SetUp() override {
        month_.Add(VDate::FromYmd(2024, 1, 2), 400, 403, 399, 401, 10, 100);
        month_.Add(VDate::FromYmd(2024, 1, 3), 401, 404, 400, 402.5f, 11, 110);
        month_.Add(VDate::FromYmd(2024, 1, 5), 402, 405, 401, 404, 12, 120);
        month_.BindTo(chart_);
        frame_ = new wxFrame(nullptr, wxID_ANY, "add data", wxDefaultPosition, wxSize(400, 300));
    }
    // Destroy merely queues a top-level window for deletion. The idle pass carries it out, so the
    // frame does not linger into the next test.
    void TearDown() override {
        frame_->Destroy();
        wxTheApp->ProcessIdle();
    }
    platform::ScopedMemoryRegistry registry_;
    chart::test::MonthFixture month_;
    chart::OrvaChart chart_;
    wxFrame* frame_ = nullptr;
};

// The cases share one dialog and depend on their order: the Saturday expects 402.5 and January 3
// because the case before it left them there.
TEST_F(AddDataDialogTest, PickedDatesFillTheFieldsFromTheChart) {
    AddDataDialog dialog(frame_, chart_);
    EXPECT_EQ(dialog.GetTitle(), "Add Data");
    struct Case {
        const char* name;
        VDate picked;
        const char* close;  // the Close field afterwards
        VDate date;         // the dialog's date afterwards
    };
    const std::vector<Case> cases{
        {"an existing bar", VDate::FromYmd(2024, 1, 3), "402.5", VDate::FromYmd(2024, 1, 3)},
        {"a Saturday keeps the fields", VDate::FromYmd(2024, 1, 6), "402.5", VDate::FromYmd(2024, 1, 3)},
        {"the gap takes the next bar", VDate::FromYmd(2024, 1, 4), "404", VDate::FromYmd(2024, 1, 4)},
        {"after the last bar clears", VDate::FromYmd(2024, 1, 8), "0", VDate::FromYmd(2024, 1, 8)},
    };
    for (const Case& c : cases) {
        dialog.DatePicked(c.picked);
        EXPECT_EQ(dialog.Field(3)->GetValue(), c.close) << c.name;
        EXPECT_EQ(dialog.Values().date, c.date) << c.name;
        // The picker is read as well as Values(), since the two are separate states that
        // ShowValues has to bring together.
        const wxDateTime shown = dialog.DatePicker()->GetValue();
        EXPECT_EQ(VDate::FromYmd(shown.GetYear(), shown.GetMonth() + 1, shown.GetDay()), c.date) << c.name;
    }
}

// The first try has one bad field after four good ones. That close is still 0 afterwards proves
// that fields read before the fault are not taken over either.
TEST_F(AddDataDialogTest, OkReadsTheFieldsAndRefusesOneThatIsNoNumber) {
    // Has to exist before the first refusal, whose message it counts in place of a box that would
    // wait for a click.
    orva::test::FakePrompter prompter;
    AddDataDialog dialog(frame_, chart_);
    AddDataValues preset;
    preset.date = VDate::FromYmd(2024, 1, 8);
    dialog.SetValues(preset);
    const char* typed[6] = {"405", "407.25", "404.5", "406", "1,5", "1300"};
    for (int i = 0; i < 6; ++i) dialog.Field(i)->ChangeValue(typed[i]);
    EXPECT_FALSE(dialog.TakeControls()) << "a volume of \"1,5\" is no number";
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(dialog.Values().close, 0.0f) << "nothing is taken from a refused entry";
    // The blanks around 15 check that the text is stripped before it is converted.
    dialog.Field(4)->ChangeValue(" 15 ");
    ASSERT_TRUE(dialog.TakeControls());
    const AddDataValues& v = dialog.Values();
    EXPECT_EQ(v.date, VDate::FromYmd(2024, 1, 8));
    EXPECT_FLOAT_EQ(v.open, 405);
    EXPECT_FLOAT_EQ(v.high, 407.25f);
    EXPECT_FLOAT_EQ(v.low, 404.5f);
    EXPECT_FLOAT_EQ(v.close, 406);
    EXPECT_FLOAT_EQ(v.volume, 15);
    EXPECT_FLOAT_EQ(v.openInterest, 1300);
}

}  // namespace
}  // namespace orva::panel
