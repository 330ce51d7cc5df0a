#pragma once
// The drawing-tool settings block that settings and tagged text store, with
// its stored byte form (little-endian, 124 bytes). Its pens and fonts are the
// drawing records of platform/DrawRecords.h, which the settings name as their own.
#include <array>
#include <cstdint>

#include "platform/DrawRecords.h"

namespace orva::settings {

using platform::CutUtf8;
using platform::kFaceSize;
using platform::kMaxFaceLength;
using platform::kPenDash;
using platform::kPenDot;
using platform::kPenSolid;
using platform::kStoredFontSize;
using platform::kStoredPenSize;
using platform::LoadPen;
using platform::LogFont;
using platform::LogFontAToW;
using platform::LogFontWToA;
using platform::LogPen;
using platform::Point;
using platform::Rgb;
using platform::StoredFont;
using platform::StoredPen;
using platform::StorePen;

/// The look and options a drawing tool or order marker starts with.
struct ToolStyle {
    LogPen foreground;
    LogPen background;
    LogFont font;
    std::uint32_t fontColor = 0;
    std::uint32_t flags = 0;
    std::uint32_t flags2 = 0;
    std::array<std::int32_t, 4> optional{};  ///< meaning depends on the tool
    std::int32_t finalWord = 0;
    bool operator==(const ToolStyle&) const = default;
};

constexpr int kStoredToolStyleSize = 124;

/// Foreground pen, background pen, stored font, font colour, flags, second
/// flags, four optional words and the final word.
using StoredToolStyle = std::array<std::uint8_t, kStoredToolStyleSize>;

void ToolStyleFromStored(ToolStyle& block, const StoredToolStyle& stored);
void ToolStyleToStored(StoredToolStyle& stored, const ToolStyle& block);

}  // namespace orva::settings
