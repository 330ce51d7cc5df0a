#include "marketdata/SpreadMargin.h"

#include <istream>
#include <ostream>
#include <stdexcept>

#include "marketdata/FileRecords.h"
#include "marketdata/SymbolDirectory.h"
#include "platform/Error.h"
#include "platform/ReadExact.h"

namespace orva::marketdata {

namespace {

using le::GetF32;
using le::GetI32;
using le::PutF32;
using le::PutI32;

int SymbolIdOf(const std::string& text) {
    const SymbolDirectory* directory = GetSymbolDirectory();
    if (directory == nullptr)
        ORVA_FAIL("No such symbol");
    return directory->GetIdBySymbol(text);
}

// Bytes left in the stream from its current position; -1 when unknown.
std::streamoff Remaining(std::istream& in) {
    const std::streampos here = in.tellg();
    if (here == std::streampos(-1))
        return -1;
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(here);
    if (end == std::streampos(-1))
        return -1;
    return std::streamoff(end - here);
}

// One leg text of the older form. Returns false with the stream failed when
// the text is cut short or longer than the stream; `present` tells whether a
// text followed at all (a count of 0 or less means none).
bool ReadLegText(std::istream& in, std::string& text, bool& present) {
    unsigned char raw[4];
    if (!platform::ReadExact(in, raw, 4))
        return false;
    const std::int32_t size = GetI32(raw);
    present = size > 0;
    text.clear();
    if (!present)
        return true;
    const std::streamoff left = Remaining(in);
    if (left >= 0 && size > left) {
        in.setstate(std::ios::failbit);
        return false;
    }
    text.resize(std::size_t(size));
    return platform::ReadExact(in, reinterpret_cast<unsigned char*>(text.data()), size);
}

}  // namespace

void SpreadMargin::Write(std::ostream& out) const {
    unsigned char raw[kFileSize];
    PutF32(raw + 0, initial_);
    PutF32(raw + 4, maintenance_);
    PutI32(raw + 8, legs_.count1);
    PutI32(raw + 12, legs_.count2);
    PutI32(raw + 16, legs_.symbolId1);
    PutI32(raw + 20, legs_.symbolId2);
    out.write(reinterpret_cast<const char*>(raw), kFileSize);
}

bool SpreadMargin::Read(std::istream& in) {
    unsigned char raw[kFileSize];
    if (!platform::ReadExact(in, raw, kFileSize))
        return false;
    initial_ = GetF32(raw + 0);
    maintenance_ = GetF32(raw + 4);
    legs_.count1 = GetI32(raw + 8);
    legs_.count2 = GetI32(raw + 12);
    legs_.symbolId1 = GetI32(raw + 16);
    legs_.symbolId2 = GetI32(raw + 20);
    return true;
}

bool SpreadMargin::ReadLegacy(std::istream& in) {
    unsigned char raw[16];
    if (!platform::ReadExact(in, raw, 16))
        return false;
    std::string text1, text2;
    bool present1 = false, present2 = false;
    if (!ReadLegText(in, text1, present1) || !ReadLegText(in, text2, present2))
        return false;
    if (!present1 || !present2)
        return false;
    SpreadLegs legs;
    try {
        legs.symbolId1 = SymbolIdOf(text1);
        legs.symbolId2 = SymbolIdOf(text2);
    } catch (const std::exception&) {
        // The margins file lists pairs of every market; a pair of a symbol this
        // database does not hold is skipped, as its list's defaults are.
        return false;
    }
    legs.count1 = GetI32(raw + 8);
    legs.count2 = GetI32(raw + 12);
    legs_ = legs;
    initial_ = GetF32(raw + 0);
    maintenance_ = GetF32(raw + 4);
    return true;
}

SpreadMargin MakeDefaultSpreadMargin(int count1, const std::string& symbol1, int count2,
                                     const std::string& symbol2, float initialMargin,
                                     float maintenanceMargin) {
    const SpreadLegs legs{SymbolIdOf(symbol1), count1, SymbolIdOf(symbol2), count2};
    return SpreadMargin(legs, initialMargin, maintenanceMargin);
}

}  // namespace orva::marketdata
