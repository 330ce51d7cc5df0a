#pragma once
// A deliberate wrong include for the test of the folder-order check: a lower
// folder reaching up into a higher one must fail the check.
#include "chart/High.h"
