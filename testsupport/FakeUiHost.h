#pragma once
// A UiHost for tests: counts the pumps and says whether a main window exists
// (by default it does). Install it with ScopedGlobal and SetUiHost.
#include "platform/UiHost.h"

namespace orva::test {

class FakeUiHost : public orva::platform::UiHost {
public:
    void PumpMessages() override { ++pumps; }
    bool HasMainWindow() const override { return mainWindow; }
    bool mainWindow = true;
    int pumps = 0;
};

}  // namespace orva::test
