// Writes the program's manual (HTML pages) into the folder named on the
// command line (run by the build).
#include <cstdio>
#include <string>

#include "app/HelpManual.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!orva::app::WriteManual(argv[1], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
