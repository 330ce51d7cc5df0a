// main() of the user-interface tests: starts a wxWidgets application (GTK)
// before the tests run and shuts it down after them. Without a display the
// tests cannot run; the program then says so and exits with 77, which CTest
// counts as skipped (the test command normally provides a virtual display).
// GSettings runs on its memory backend in every test.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        std::fprintf(stderr, "No display: user-interface tests skipped (run them through xvfb-run).\n");
        return 77;
    }
    // GSettings keeps its values in memory: a virtual display has no dconf
    // service, and the file dialogs would warn about it at every use.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "The display could not be opened; user-interface tests failed to start.\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
