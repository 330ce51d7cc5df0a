// Fuzz target for the tagged-text readers.
// The first byte chooses the reader; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/TaggedText.h"

// Runs one reader on each input and, for pens, fonts and chart points, passes the parsed value on
// to its formatter. Results are discarded, so an input fails only by crashing, hanging or tripping
// a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    using namespace orva::settings;
    switch (data[0] % 5) {
        case 0: {
            int cursor = 0;
            for (const char* tag : {"<TOOLS>", "<A>", "<"}) ExtractTagValue(text, tag, cursor);
            break;
        }
        case 1: {
            std::string block = text, value;
            int cursor = 0;
            // An emptied block marks the end of the elements; the count bounds the work on long
            // inputs.
            for (int i = 0; i < 1000 && !block.empty(); ++i) ReadToolTag(block, value, cursor);
            break;
        }
        case 2: FormatPen(ParsePen(text)); break;
        case 3: FormatLogFont(ParseLogFont(text)); break;
        default: FormatChartPoint(ParseChartPoint(text)); break;
    }
    return 0;
}
