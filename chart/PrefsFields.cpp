/*
 * Moves a study's preference fields between memory and two outside forms: the binary program
 * settings, and a text of tagged elements. Loader and saver work by setting id, while the tag
 * reader and writer work by tag name; all four offer matching methods per kind of value, so one
 * field list can be run through any of them. A value that is not supplied generally stays as the
 * caller had it. The show bytes share one settings block, which the loader caches on first use and
 * the saver rewrites only in Finish, so a save must end with that call.
 */
#include "chart/PrefsFields.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "settings/ProgSettings.h"
#include "settings/TagScanner.h"
#include "settings/TaggedText.h"
#include "platform/Utf8.h"

namespace orva::chart::prefs {

namespace st = orva::settings;

namespace {

// The settings store keeps numbers little-endian whatever the machine.
void PutLE32(std::uint8_t* p, std::uint32_t v) {
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t GetLE32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    // The cast comes before the shift because a bare byte is promoted to signed int, where a byte
    // of 0x80 or more shifted by 24 would reach the sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}
void PutLE64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint64_t GetLE64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    // Widening to 64 bits first is essential here: the shift goes up to 56, which is undefined on
    // a 32-bit int.
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

std::string OpenTag(const char* tag) { return std::string("<") + tag + ">"; }
// Stem "X", part "_PEN_THRESH_" and index 2 give "X_PEN_THRESH_2". Reader and writer both build
// their threshold tags here, which keeps the names identical.
std::string NumberedTag(const char* stem, const char* part, int index) {
    return std::string(stem) + part + std::to_string(index);
}

// Upper-case digits with no prefix and no padding: 255 gives "FF" and 0 gives "0".
std::string Hex(std::uint32_t v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The raw bytes of every part of a threshold set, in stored order.
struct ThresholdBytes {
    std::array<std::uint8_t, 4> display{};
    std::array<std::uint8_t, 4 * orva::platform::kStoredPenSize> pens{};
    std::array<std::uint8_t, 32> levels{};
    std::array<std::uint8_t, 16> pv{};

    // Packs the four thresholds into flat arrays, one per setting. Threshold 2, for example, has
    // its level in bytes 16 to 23 and its pv in bytes 8 to 11. Without a pv array those bytes stay
    // zero.
    explicit ThresholdBytes(const ThresholdRefs& t) {
        for (int i = 0; i < 4; ++i) {
            display[i] = t.display[i] ? 1 : 0;
            const orva::platform::StoredPen p = orva::platform::StorePen(t.pens[i]);
            std::copy(p.begin(), p.end(), pens.begin() + i * orva::platform::kStoredPenSize);
            PutLE64(levels.data() + 8 * i, std::bit_cast<std::uint64_t>(t.levels[i]));
            if (t.pv) PutLE32(pv.data() + 4 * i, static_cast<std::uint32_t>((*t.pv)[i]));
        }
    }
};

}  // namespace

// Uses to_chars because its output does not depend on the locale, so the decimal sign is always a
// point. 1.5 gives "1.500000", and 0.0000001 gives "0.000000", so small magnitudes are lost in
// text.
std::string FormatFixed6(double value) {
    // Large enough for the longest fixed form of a double (309 digits and six decimals).
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) return "0.000000";
    return std::string(buf, r.ptr);
}

// Text that the scanner cannot read as an integer counts as 0, so a flag with a malformed value
// reads as off.
std::int32_t ParseTagInt(const std::string& value) {
    st::TagScanner s(value);
    std::int32_t v = 0;
    return s.Int(v) ? v : 0;
}

// ---------------------------------------------------------------- loading

void PrefsLoader::Fetch(int id, void* buffer, int size) {
    // The one switch between factory and user values for everything stored as raw bytes; fonts and
    // marker texts have their own typed calls and choose the source themselves.
    if (source_ == Source::Factory)
        st::GetProgDefault(id, buffer, size);
    else
        st::GetProgVal(id, buffer, size);
}

void PrefsLoader::Pen(const char*, int id, LogPen& v, Opt o) {
    if (Skip(id, o)) return;
    // The buffer starts as the current pen, not blank, so whatever Fetch does not overwrite
    // decodes from the caller's value. The scalar loaders below seed their buffers for the same
    // reason.
    orva::platform::StoredPen buf = orva::platform::StorePen(v);
    Fetch(id, buf.data(), orva::platform::kStoredPenSize);
    v = orva::platform::LoadPen(buf.data());
}

void PrefsLoader::Int(const char*, int id, std::int32_t& v, Opt o) {
    if (Skip(id, o)) return;
    std::uint8_t buf[4];
    PutLE32(buf, static_cast<std::uint32_t>(v));
    Fetch(id, buf, 4);
    v = static_cast<std::int32_t>(GetLE32(buf));
}

void PrefsLoader::Flag(const char*, int id, bool& v, Opt o) {
    if (Skip(id, o)) return;
    std::uint8_t b = v ? 1 : 0;
    Fetch(id, &b, 1);
    // Any non-zero stored byte counts as true.
    v = b != 0;
}

// Stored as a full four-byte integer, unlike Flag's single byte, and loaded without being reduced
// to 0 or 1.
void PrefsLoader::WideFlag(const char* tag, int id, std::int32_t& v, Opt o) { Int(tag, id, v, o); }

void PrefsLoader::Single(const char*, int id, float& v, Opt o) {
    if (Skip(id, o)) return;
    std::uint8_t buf[4];
    // The bit pattern is stored, not a converted number, so a float comes back exactly as it was
    // saved.
    PutLE32(buf, std::bit_cast<std::uint32_t>(v));
    Fetch(id, buf, 4);
    v = std::bit_cast<float>(GetLE32(buf));
}

void PrefsLoader::Colour(const char*, int id, std::uint32_t& v, Opt o) {
    if (Skip(id, o)) return;
    std::uint8_t buf[4];
    PutLE32(buf, v);
    Fetch(id, buf, 4);
    v = GetLE32(buf);
}

void PrefsLoader::Font(const char*, int id, LogFont& v, Opt o) {
    if (Skip(id, o)) return;
    if (source_ == Source::Factory)
        st::GetProgDefaultLogFont(id, v);
    else
        st::GetProgValLogFont(id, v);
}

void PrefsLoader::Marker(const char*, int id, std::wstring& v, Opt o) {
    if (Skip(id, o)) return;
    // The store holds no factory marker text: the factory state is empty.
    if (source_ == Source::Factory)
        v.clear();
    else
        st::GetProgValString(id, v);
}

void PrefsLoader::ShowByte(const char*, int index, bool& v) {
    // With keepShown_ set, or an index outside the block, the caller's value is left alone.
    if (keepShown_ || index < 0 || index >= kShowIndicatorsSize) return;
    // The block is fetched once per loader and then reused, so a change made to the store after
    // the first call is not seen by this object.
    if (!haveBlock_) {
        // A shorter stored block leaves the rest at the factory bytes.
        st::GetProgDefault(kShowIndicatorsId, block_.data(), kShowIndicatorsSize);
        if (source_ == Source::User) st::GetProgVal(kShowIndicatorsId, block_.data(), kShowIndicatorsSize);
        haveBlock_ = true;
    }
    v = block_[static_cast<std::size_t>(index)] != 0;
}

void PrefsLoader::Thresholds(const ThresholdRefs& t) {
    // Seeds all the buffers from the current values. This matters for pv: when it has no setting
    // id, the fetch below is skipped and the loop writes the same numbers back.
    ThresholdBytes b(t);
    Fetch(t.ids.display, b.display.data(), static_cast<int>(b.display.size()));
    Fetch(t.ids.pen, b.pens.data(), static_cast<int>(b.pens.size()));
    Fetch(t.ids.level, b.levels.data(), static_cast<int>(b.levels.size()));
    if (t.pv && t.ids.pv != kNoSetting) Fetch(t.ids.pv, b.pv.data(), static_cast<int>(b.pv.size()));
    for (int i = 0; i < 4; ++i) {
        t.display[i] = b.display[i] != 0;
        t.pens[i] = orva::platform::LoadPen(b.pens.data() + i * orva::platform::kStoredPenSize);
        t.levels[i] = std::bit_cast<double>(GetLE64(b.levels.data() + 8 * i));
        if (t.pv) (*t.pv)[i] = static_cast<std::int32_t>(GetLE32(b.pv.data() + 4 * i));
    }
}

// ---------------------------------------------------------------- saving

void PrefsSaver::Pen(const char*, int id, const LogPen& v, Opt o) {
    if (Skip(id, o)) return;
    const orva::platform::StoredPen buf = orva::platform::StorePen(v);
    st::SetProgVal(id, buf.data(), orva::platform::kStoredPenSize);
}

void PrefsSaver::Int(const char*, int id, std::int32_t v, Opt o) {
    if (Skip(id, o)) return;
    std::uint8_t buf[4];
    PutLE32(buf, static_cast<std::uint32_t>(v));
    // The size must match what the loader fetches for the same kind of value: four bytes here, one
    // for Flag.
    st::SetProgVal(id, buf, 4);
}

void PrefsSaver::Flag(const char*, int id, bool v, Opt o) {
    if (Skip(id, o)) return;
    const std::uint8_t b = v ? 1 : 0;
    st::SetProgVal(id, &b, 1);
}

void PrefsSaver::WideFlag(const char* tag, int id, std::int32_t v, Opt o) { Int(tag, id, v, o); }

void PrefsSaver::Single(const char*, int id, float v, Opt o) {
    if (Skip(id, o)) return;
    std::uint8_t buf[4];
    PutLE32(buf, std::bit_cast<std::uint32_t>(v));
    st::SetProgVal(id, buf, 4);
}

void PrefsSaver::Colour(const char*, int id, std::uint32_t v, Opt o) {
    if (Skip(id, o)) return;
    std::uint8_t buf[4];
    PutLE32(buf, v);
    st::SetProgVal(id, buf, 4);
}

void PrefsSaver::Font(const char*, int id, const LogFont& v, Opt o) {
    if (Skip(id, o)) return;
    st::SetProgValLogFont(id, v);
}

void PrefsSaver::Marker(const char*, int id, const std::wstring& v, Opt o) {
    if (Skip(id, o)) return;
    st::SetProgValString(id, v);
}

void PrefsSaver::ShowByte(const char*, int index, bool v) {
    if (keepShown_ || index < 0 || index >= kShowIndicatorsSize) return;
    // Only queued. Nothing reaches the store until Finish runs.
    showBytes_.emplace_back(index, v);
}

void PrefsSaver::Thresholds(const ThresholdRefs& t) {
    const ThresholdBytes b(t);
    st::SetProgVal(t.ids.display, b.display.data(), static_cast<int>(b.display.size()));
    st::SetProgVal(t.ids.pen, b.pens.data(), static_cast<int>(b.pens.size()));
    st::SetProgVal(t.ids.level, b.levels.data(), static_cast<int>(b.levels.size()));
    // The pv values are written only when the study has them and a setting id exists for them; the
    // loader applies the same test.
    if (t.pv && t.ids.pv != kNoSetting) st::SetProgVal(t.ids.pv, b.pv.data(), static_cast<int>(b.pv.size()));
}

void PrefsSaver::Finish() {
    // With nothing queued the shared block is not written at all.
    if (showBytes_.empty()) return;
    // The block as the profile holds it now, so that every other study's byte
    // (and a byte this record saved a moment ago) stays as stored.
    std::array<std::uint8_t, kShowIndicatorsSize> block{};
    // Factory bytes go in first and the user's bytes over them, the same order as the loader, so
    // both see the same starting block.
    st::GetProgDefault(kShowIndicatorsId, block.data(), kShowIndicatorsSize);
    st::GetProgVal(kShowIndicatorsId, block.data(), kShowIndicatorsSize);
    // Entries are applied in queue order, so if an index was queued twice the later value wins.
    // ShowByte has already checked the range, which is why there is no test here.
    for (const auto& [index, shown] : showBytes_) block[static_cast<std::size_t>(index)] = shown ? 1 : 0;
    st::SetProgVal(kShowIndicatorsId, block.data(), kShowIndicatorsSize);
    // Emptying the queue makes a second Finish do nothing until new bytes are queued.
    showBytes_.clear();
}

// ---------------------------------------------------------------- reading text

bool PrefsTagReader::Take(const char* tag, std::string& value) {
    // All lookups pass the same cursor_, so fields are best read in the order the writer emits
    // them. On failure value holds the error marker, so callers must test the result before using
    // it.
    value = st::ExtractTagValue(text_, OpenTag(tag), cursor_);
    return value != st::kTagError;
}

// A null tag means the field has no text form. A field introduced in version 5 is not searched for
// in a version 4 text, and the caller's value stays.
bool PrefsTagReader::Take(const char* tag, Opt o, std::string& value) {
    if (!tag || version_ < o.fromVersion) return false;
    return Take(tag, value);
}

void PrefsTagReader::Pen(const char* tag, int, LogPen& v, Opt o) {
    std::string s;
    if (Take(tag, o, s)) v = st::ParsePen(s);
}

void PrefsTagReader::Int(const char* tag, int, std::int32_t& v, Opt o) {
    std::string s;
    if (Take(tag, o, s)) v = ParseTagInt(s);
}

// A missing tag normally keeps the caller's value. With factoryWhenMissing set, a text new enough
// to carry the tag but lacking it gets the factory setting instead; an older text still leaves the
// value untouched.
void PrefsTagReader::Flag(const char* tag, int id, bool& v, Opt o) {
    std::string s;
    if (Take(tag, o, s))
        v = ParseTagInt(s) != 0;
    else if (o.factoryWhenMissing && tag && version_ >= o.fromVersion)
        PrefsLoader(PrefsLoader::Source::Factory, false).Flag(tag, id, v);
}

void PrefsTagReader::WideFlag(const char* tag, int, std::int32_t& v, Opt o) {
    std::string s;
    // Reduced to 0 or 1 whatever the number, so a text value of 5 becomes 1.
    if (Take(tag, o, s)) v = ParseTagInt(s) != 0 ? 1 : 0;
}

void PrefsTagReader::Single(const char* tag, int, float& v, Opt o) {
    std::string s;
    if (!Take(tag, o, s)) return;
    st::TagScanner scan(s);
    float f = 0;
    // A tag that is present but unreadable sets 0, unlike a missing tag, which changes nothing.
    v = scan.Real(f) ? f : 0.0f;
}

void PrefsTagReader::Colour(const char* tag, int, std::uint32_t& v, Opt o) {
    std::string s;
    if (!Take(tag, o, s)) return;
    // A colour that does not parse keeps its value.
    st::TagScanner scan(s);
    std::uint32_t c = 0;
    if (scan.Hex(c)) v = c;
}

void PrefsTagReader::Font(const char* tag, int, LogFont& v, Opt o) {
    std::string s;
    if (Take(tag, o, s)) v = st::ParseLogFont(s);
}

void PrefsTagReader::Marker(const char* tag, int, std::wstring& v, Opt o) {
    std::string s;
    // Undoes the writer's steps in reverse: unescape first, then convert from UTF-8.
    if (Take(tag, o, s)) v = orva::platform::Utf8ToWide(st::UnescapeText(s));
}

void PrefsTagReader::ShowByte(const char* tag, int, bool& v) {
    std::string s;
    if (Take(tag, Opt{}, s)) v = ParseTagInt(s) != 0;
}

void PrefsTagReader::Thresholds(const ThresholdRefs& t) {
    if (version_ < t.fromVersion) return;
    // For each index the tags are taken in the order the writer emits them: display, pen, level,
    // pv. Keep both loops in step. Each tag is tested separately, so a missing one leaves just
    // that part unchanged.
    for (int i = 0; i < 4; ++i) {
        std::string s;
        if (Take(NumberedTag(t.stem, "_DISP_THRESH_", i).c_str(), s)) t.display[i] = ParseTagInt(s) != 0;
        if (Take(NumberedTag(t.stem, "_PEN_THRESH_", i).c_str(), s)) t.pens[i] = st::ParsePen(s);
        if (Take(NumberedTag(t.stem, "_THRESH_", i).c_str(), s)) {
            st::TagScanner scan(s);
            double d = 0;
            t.levels[i] = scan.Real(d) ? d : 0.0;
        }
        if (t.pv && Take(NumberedTag(t.stem, "_PV_THRESH_", i).c_str(), s)) (*t.pv)[i] = ParseTagInt(s);
    }
}

void PrefsTagReader::Ignored(const char* tag, const char*) {
    std::string s;
    // Looks the tag up like any other field and drops the value.
    Take(tag, s);
}

// ---------------------------------------------------------------- writing text

void PrefsTagWriter::Element(const char* tag, const std::string& value) {
    // A null tag marks a field that is kept in the settings only, so nothing is written.
    if (!tag) return;
    out_ += '<';
    out_ += tag;
    out_ += '>';
    // The value goes in unescaped, so a caller with free text must escape it first.
    out_ += value;
    out_ += "</";
    out_ += tag;
    out_ += ">\r\n";
}

// The options are not consulted on writing: version limits apply to reading only, and each field
// with a tag is written.
void PrefsTagWriter::Pen(const char* tag, int, const LogPen& v, Opt) { Element(tag, st::FormatPen(v)); }
void PrefsTagWriter::Int(const char* tag, int, std::int32_t v, Opt) { Element(tag, std::to_string(v)); }
void PrefsTagWriter::Flag(const char* tag, int, bool v, Opt) { Element(tag, v ? "1" : "0"); }
void PrefsTagWriter::WideFlag(const char* tag, int, std::int32_t v, Opt) { Element(tag, v != 0 ? "1" : "0"); }
// The float widens to double without loss, then is cut to six decimals, so 0.1f is written as
// 0.100000.
void PrefsTagWriter::Single(const char* tag, int, float v, Opt) { Element(tag, FormatFixed6(v)); }
void PrefsTagWriter::Colour(const char* tag, int, std::uint32_t v, Opt) { Element(tag, Hex(v)); }
void PrefsTagWriter::Font(const char* tag, int, const LogFont& v, Opt) { Element(tag, st::FormatLogFont(v)); }
// Marker texts are free text: escaped like the chart's own texts, so that none can cut the block.
void PrefsTagWriter::Marker(const char* tag, int, const std::wstring& v, Opt) {
    Element(tag, st::EscapeText(orva::platform::WideToUtf8(v)));
}
void PrefsTagWriter::ShowByte(const char* tag, int, bool v) { Element(tag, v ? "1" : "0"); }
// The text must not be null, since it becomes a string before Element looks at the tag.
void PrefsTagWriter::Ignored(const char* tag, const char* written) { Element(tag, written); }

void PrefsTagWriter::Thresholds(const ThresholdRefs& t) {
    // Writes four elements per index, or three when there is no pv array. Levels keep six decimals
    // here, whereas the settings store keeps their exact bits.
    for (int i = 0; i < 4; ++i) {
        Element(NumberedTag(t.stem, "_DISP_THRESH_", i).c_str(), t.display[i] ? "1" : "0");
        Element(NumberedTag(t.stem, "_PEN_THRESH_", i).c_str(), st::FormatPen(t.pens[i]));
        Element(NumberedTag(t.stem, "_THRESH_", i).c_str(), FormatFixed6(t.levels[i]));
        if (t.pv) Element(NumberedTag(t.stem, "_PV_THRESH_", i).c_str(), std::to_string((*t.pv)[i]));
    }
}

}  // namespace orva::chart::prefs
