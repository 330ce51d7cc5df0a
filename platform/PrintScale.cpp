/*
 * Stores the scale in a plain int that starts at 1 and never drops below it.
 */
#include "platform/PrintScale.h"

#include <algorithm>

namespace orva::platform {

namespace {
int g_printScale = 1;
}  // namespace

int PrintScale() { return g_printScale; }
void SetPrintScale(int scale) { g_printScale = std::max(scale, 1); }

}  // namespace orva::platform
