/*
 * Converts a tool block between its in-memory form and its 124 stored bytes. Both functions use
 * the same fixed offsets, so a change to one needs the same change in the other or saved blocks
 * will be misread. Pens and fonts pass through their own converters.
 */
#include "settings/SettingTypes.h"

#include <algorithm>
#include <cstring>

namespace orva::settings {

namespace {

using platform::Get32;
using platform::GetS32;
using platform::Put32;

// The font follows two 16-byte pens; its 60 bytes end at 92, where the font colour begins.
constexpr int kFontOffset = 32;

}  // namespace

void ToolStyleFromStored(ToolStyle& block, const StoredToolStyle& stored) {
    const std::uint8_t* in = stored.data();
    block.foreground = LoadPen(in + 0);
    block.background = LoadPen(in + 16);
    StoredFont font{};
    std::copy_n(in + kFontOffset, font.size(), font.begin());
    LogFontAToW(font, block.font);
    block.fontColor = Get32(in + 92);
    block.flags = Get32(in + 96);
    block.flags2 = Get32(in + 100);
    for (int i = 0; i < 4; ++i) block.optional[i] = GetS32(in + 104 + 4 * i);
    block.finalWord = GetS32(in + 120);
}

void ToolStyleToStored(StoredToolStyle& stored, const ToolStyle& block) {
    std::uint8_t* out = stored.data();
    StoredPen fg = StorePen(block.foreground);
    StoredPen bg = StorePen(block.background);
    std::memcpy(out + 0, fg.data(), fg.size());
    std::memcpy(out + 16, bg.data(), bg.size());
    StoredFont font{};
    LogFontWToA(block.font, font);
    std::memcpy(out + kFontOffset, font.data(), font.size());
    Put32(out + 92, block.fontColor);
    Put32(out + 96, block.flags);
    Put32(out + 100, block.flags2);
    // The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF.
    for (int i = 0; i < 4; ++i) Put32(out + 104 + 4 * i, static_cast<std::uint32_t>(block.optional[i]));
    Put32(out + 120, static_cast<std::uint32_t>(block.finalWord));
}

}  // namespace orva::settings
