#pragma once
// Starts wxWidgets once for the drawing benchmarks of this program (they need
// a display: run them under xvfb-run). Every drawing benchmark file asks here,
// so the toolkit is started only once however many of them run.
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

namespace orva::bench {

inline bool WxReady() {
    static const bool ready = [] {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return false;
        if (wxTheApp != nullptr) return true;
        wxApp::SetInstance(new wxApp());
        static int argc = 1;
        static char name[] = "orva_bench";
        static char* argv[] = {name, nullptr};
        if (!wxEntryStart(argc, argv)) return false;
        wxTheApp->CallOnInit();
        return true;
    }();
    return ready;
}

}  // namespace orva::bench
