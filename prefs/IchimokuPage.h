#pragma once
// The settings page of the Ichimoku Kinko Hyo overlay: three periods and two
// offsets with up-down arrows, and a display check and a pen for each of its
// seven parts. An emptied period edit turns into "1" at once, with a beep.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kIchimokuKind = 36;

namespace ichimoku {
inline constexpr int kTenkan = 1816, kTenkanSpin = 1817, kKijun = 1818, kKijunSpin = 1819;
inline constexpr int kSenkou = 1820, kSenkouSpin = 1821;
inline constexpr int kChikouOffset = 1850, kChikouOffsetSpin = 1851, kSpanOffset = 1852, kSpanOffsetSpin = 1853;
/// The display checks of the seven parts (Tenkan Sen .. Kumo down shade).
inline constexpr int kShowFirst = 1843;
/// The first colour control of the seven parts; each part's colour, style and width follow in turn.
inline constexpr int kPenFirst = 1822;
inline constexpr int kPeriodSpinEnd = 500, kOffsetSpinEnd = 500;
}  // namespace ichimoku

const PageDef& IchimokuPageDef();

}  // namespace orva::prefs
