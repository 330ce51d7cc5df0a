#pragma once
// A lower folder that includes nothing above it.
#include <string>
