// The core's message-box types as wx message dialogs, and the buttons pressed
// as the core's answers; the wx event pump of the UI host.
#include "platform/wx/WxPrompter.h"
#include "platform/wx/WxUiHost.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <thread>

#include <gtest/gtest.h>

namespace orva::platform {
namespace {

// One row of the style table: a request type and what WxPromptStyleFor must make of it. The
// expected style is kept in three parts so that a failure tells whether the buttons, the icon or
// the default went wrong; an empty label means the stock text stays.
struct StyleCase {
    const char* name;
    std::uint32_t type;
    long buttons;      // wxOK / wxYES_NO / wxCANCEL part of the style
    long icon;         // wxICON_* part
    long defaultFlag;  // wxNO_DEFAULT / wxCANCEL_DEFAULT or 0
    const char* yes;
    const char* no;
    const char* ok;
    const char* cancel;
};

TEST(WxPrompter, TypesBecomeButtonsIconsAndDefaults) {
    const StyleCase cases[] = {
        {"ok", kMbOk, wxOK, wxICON_NONE, 0, "", "", "", ""},
        {"ok error", kMbOk | kMbIconError, wxOK, wxICON_ERROR, 0, "", "", "", ""},
        {"ok cancel info", kMbOkCancel | kMbIconInformation, wxOK | wxCANCEL, wxICON_INFORMATION, 0, "", "", "", ""},
        {"ok cancel, cancel default", kMbOkCancel | kMbDefButton2, wxOK | wxCANCEL, wxICON_NONE, wxCANCEL_DEFAULT, "", "", "", ""},
        {"yes no question", kMbYesNo | kMbIconQuestion, wxYES_NO, wxICON_QUESTION, 0, "", "", "", ""},
        {"yes no, no default", kMbYesNo | kMbDefButton2 | kMbIconWarning, wxYES_NO, wxICON_WARNING, wxNO_DEFAULT, "", "", "", ""},
        {"yes no cancel, cancel default", kMbYesNoCancel | kMbDefButton3, wxYES_NO | wxCANCEL, wxICON_NONE, wxCANCEL_DEFAULT, "", "", "", ""},
        {"abort retry ignore", kMbAbortRetryIgnore | kMbIconError, wxYES_NO | wxCANCEL, wxICON_ERROR, 0, "&Abort", "&Retry", "", "&Ignore"},
        {"retry cancel", kMbRetryCancel | kMbIconWarning, wxOK | wxCANCEL, wxICON_WARNING, 0, "", "", "&Retry", ""},
    };
    // The style packs buttons, icon and default into one number, so each group is masked out
    // before it is compared; without the masks an icon flag would fail the button check.
    const long buttonMask = wxOK | wxYES_NO | wxCANCEL;
    const long iconMask = wxICON_NONE | wxICON_ERROR | wxICON_QUESTION | wxICON_WARNING | wxICON_INFORMATION;
    // A masked value of 0 means that the first button stays the default, as in the row "ok".
    const long defaultMask = wxNO_DEFAULT | wxCANCEL_DEFAULT;
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WxPromptStyle s = WxPromptStyleFor(c.type);
        EXPECT_EQ(s.style & buttonMask, c.buttons);
        EXPECT_EQ(s.style & iconMask, c.icon);
        EXPECT_EQ(s.style & defaultMask, c.defaultFlag);
        EXPECT_EQ(s.yesLabel, c.yes);
        EXPECT_EQ(s.noLabel, c.no);
        EXPECT_EQ(s.okLabel, c.ok);
        EXPECT_EQ(s.cancelLabel, c.cancel);
    }
    // The table's masks leave this flag out, so it has a check of its own.
    EXPECT_TRUE(WxPromptStyleFor(kMbOk | kMbTopMost).style & wxSTAY_ON_TOP);
}

struct AnswerCase {
    const char* name;
    std::uint32_t type;
    int wxId;
    int answer;
};

TEST(WxPrompter, ButtonsBecomeAnswers) {
    // Two rows end in SafeAnswer: wxID_CANCEL matches neither button of a Yes/No box and gives
    // kIdNo, and wxID_ANY on OK/Cancel gives kIdCancel. A plain OK box answers kIdOk without
    // looking at the id.
    const AnswerCase cases[] = {
        {"ok", kMbOk, wxID_OK, kIdOk},
        {"ok box closed", kMbOk, wxID_CANCEL, kIdOk},
        {"ok cancel: ok", kMbOkCancel, wxID_OK, kIdOk},
        {"ok cancel: cancel", kMbOkCancel, wxID_CANCEL, kIdCancel},
        {"yes no: yes", kMbYesNo, wxID_YES, kIdYes},
        {"yes no: no", kMbYesNo, wxID_NO, kIdNo},
        {"yes no: closed", kMbYesNo, wxID_CANCEL, kIdNo},
        {"yes no cancel: yes", kMbYesNoCancel, wxID_YES, kIdYes},
        {"yes no cancel: no", kMbYesNoCancel, wxID_NO, kIdNo},
        {"yes no cancel: cancel", kMbYesNoCancel, wxID_CANCEL, kIdCancel},
        {"abort retry ignore: abort", kMbAbortRetryIgnore, wxID_YES, kIdAbort},
        {"abort retry ignore: retry", kMbAbortRetryIgnore, wxID_NO, kIdRetry},
        {"abort retry ignore: ignore", kMbAbortRetryIgnore, wxID_CANCEL, kIdIgnore},
        {"retry cancel: retry", kMbRetryCancel, wxID_OK, kIdRetry},
        {"retry cancel: cancel", kMbRetryCancel, wxID_CANCEL, kIdCancel},
        {"unknown id on ok cancel", kMbOkCancel | kMbIconQuestion, wxID_ANY, kIdCancel},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WxPromptAnswer(c.type, c.wxId), c.answer);
    }
}

TEST(WxUiHost, PumpsPendingEventsOnTheMainThreadOnly) {
    WxUiHost host;
    bool ran = false;
    // CallAfter only queues the call, so the flag stays false until a pump on the main thread
    // dispatches it.
    wxTheApp->CallAfter([&ran] { ran = true; });
    std::thread other([&host] { host.PumpMessages(); });
    // Joining first means the other thread's pump has returned, and the flag can be read without a
    // race.
    other.join();
    EXPECT_FALSE(ran) << "a pump from another thread dispatched the main thread's events";
    // This also shows that the refused pump left the event in the queue.
    host.PumpMessages();
    EXPECT_TRUE(ran);
}

TEST(WxUiHost, NestedPumpDoesNothing) {
    WxUiHost host;
    int inner = 0;
    bool later = false;
    wxTheApp->CallAfter([&] {
        // Queued from inside a running handler, so it is waiting when the nested pump is called.
        wxTheApp->CallAfter([&later] { later = true; });
        host.PumpMessages();  // nested inside the outer pump: must not recurse
        // 1 means the nested pump dispatched nothing, 2 that it ran the waiting event; 0 would
        // mean the outer pump never ran this handler.
        inner = later ? 2 : 1;
    });
    host.PumpMessages();
    EXPECT_EQ(inner, 1);
    // The second pump runs the waiting event if the first left it, before the local flag it refers
    // to goes out of scope.
    host.PumpMessages();
    EXPECT_TRUE(later);
}

TEST(WxUiHost, KnowsTheMainWindow) {
    WxUiHost host;
    EXPECT_FALSE(host.HasMainWindow());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    // The frame is never shown: the host must know it from being told alone.
    host.SetMainWindow(frame);
    EXPECT_TRUE(host.HasMainWindow());
    // The host lets go of the frame before it is destroyed, so it holds no pointer to a dead
    // window.
    host.SetMainWindow(nullptr);
    frame->Destroy();
    EXPECT_FALSE(host.HasMainWindow());
}

}  // namespace
}  // namespace orva::platform
