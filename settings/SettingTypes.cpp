#include "settings/SettingTypes.h"

#include <algorithm>
#include <cstring>

namespace orva::settings {

namespace {

void Put32(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v >> 16);
    out[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t Get32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

std::int32_t GetS32(const std::uint8_t* in) { return static_cast<std::int32_t>(Get32(in)); }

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
    for (int i = 0; i < 4; ++i) Put32(out + 104 + 4 * i, static_cast<std::uint32_t>(block.optional[i]));
    Put32(out + 120, static_cast<std::uint32_t>(block.finalWord));
}

}  // namespace orva::settings
