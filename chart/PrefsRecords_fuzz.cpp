// Fuzz target for the settings records' chart-text readers.
// The first byte chooses the record, the second the book version; the rest is
// the chart text. Besides not crashing, what a record writes must read back
// to the same text: write(read(write(read(x)))) == write(read(x)).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chart/PrefsIndicatorBollingerBands.h"
#include "chart/PrefsIndicatorDMI.h"
#include "chart/PrefsIndicatorFSTO.h"
#include "chart/PrefsIndicatorMAC.h"
#include "chart/PrefsIndicatorMOM.h"
#include "chart/PrefsIndicatorPivot.h"
#include "chart/PrefsIndicatorSSTO.h"
#include "chart/PrefsIndicatorVOI.h"
#include "chart/PrefsOverlayVBP.h"
#include "platform/Registry.h"

namespace {

template <class Record>
void Check(const std::string& text, std::int32_t version) {
    Record a;
    int cursor = 0;
    a.ReadTags(text, cursor, version);
    if (cursor < 0 || cursor > static_cast<int>(text.size())) std::abort();
    const std::string first = a.WriteTags();
    Record b;
    cursor = 0;
    b.ReadTags(first, cursor, 22);
    if (b.WriteTags() != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    orva::platform::ScopedMemoryRegistry registry;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::int32_t version = data[1] % 24;
    using namespace orva::chart;
    switch (data[0] % 9) {
        case 0: Check<PrefsIndicatorBollingerBands>(text, version); break;
        case 1: Check<PrefsIndicatorDMI>(text, version); break;
        case 2: Check<PrefsIndicatorMOM>(text, version); break;
        case 3: Check<PrefsIndicatorFSTO>(text, version); break;
        case 4: Check<PrefsIndicatorSSTO>(text, version); break;
        case 5: Check<PrefsIndicatorMAC>(text, version); break;
        case 6: Check<PrefsIndicatorPivot>(text, version); break;
        case 7: Check<PrefsIndicatorVOI>(text, version); break;
        default: Check<PrefsOverlayVBP>(text, version); break;
    }
    return 0;
}
