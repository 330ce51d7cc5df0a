#include "chart/ChartHooks.h"

namespace orvatools {

namespace {
ChartHooks* gHooks = nullptr;
}

ChartHooks* GetChartHooks() { return gHooks; }

ChartHooks* SetChartHooks(ChartHooks* hooks) {
    ChartHooks* previous = gHooks;
    gHooks = hooks;
    return previous;
}

}  // namespace orvatools
