/*
 * Keeps the installed hooks in one global pointer, null until SetChartHooks first sets it.
 */
#include "chart/ChartHooks.h"

namespace orva::chart {

namespace {
ChartHooks* gHooks = nullptr;
}

ChartHooks* GetChartHooks() { return gHooks; }

ChartHooks* SetChartHooks(ChartHooks* hooks) {
    ChartHooks* previous = gHooks;
    gHooks = hooks;
    return previous;
}

}  // namespace orva::chart
