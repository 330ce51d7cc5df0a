#pragma once
// A higher folder may include the lower ones.
#include "platform/Low.h"
