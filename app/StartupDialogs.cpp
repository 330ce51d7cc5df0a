/*
 * Turns the answers of the start-up dialogs into stored settings or text, with no window code. The
 * hedger answers go through small read and write helpers to the program settings, the eight group
 * flags being packed into one integer on the way out and unpacked on the way in. The other
 * functions work only on their arguments, except the Quick Start one, which stores a single byte.
 */
#include "app/StartupDialogs.h"

#include <algorithm>

#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::app {

namespace setting = orva::settings::setting;

namespace {

// Rows run in bit order, which is not the order of the check box ids: Grains is bit 3 but box
// 1000. Take the box from the row, never from the bit.
constexpr HedgingGroup kHedgingGroupRows[kHedgingGroupCount] = {
    {0, "Currencies", 1005}, {1, "Energies", 1003},  {2, "Financials", 1006}, {3, "Grains", 1000},
    {4, "Indices", 1007},    {5, "Livestock", 1001}, {6, "Metals", 1004},     {7, "Softs", 1002},
};

// The variable starts as the fallback, which is what comes back when nothing is stored.
std::int32_t StartupReadInt(int id, std::int32_t fallback) {
    std::int32_t v = fallback;
    orva::settings::GetProgVal(id, &v, sizeof v);
    return v;
}

std::uint8_t StartupReadByte(int id) {
    std::uint8_t v = 0;
    orva::settings::GetProgVal(id, &v, sizeof v);
    return v;
}

void StartupWriteInt(int id, std::int32_t v) { orva::settings::SetProgVal(id, &v, sizeof v); }
void StartupWriteByte(int id, std::uint8_t v) { orva::settings::SetProgVal(id, &v, sizeof v); }

}  // namespace

std::span<const HedgingGroup> HedgingGroups() { return kHedgingGroupRows; }

std::uint32_t PackHedgingGroups(const HedgingGroupFlags& groups) {
    std::uint32_t packed = 0;
    // Grains (bit 3) and Metals (bit 6) give 8 + 64 = 72.
    for (int bit = 0; bit < kHedgingGroupCount; ++bit)
        if (groups[bit]) packed |= 1u << bit;
    return packed;
}

HedgingGroupFlags UnpackHedgingGroups(std::uint32_t packed) {
    HedgingGroupFlags groups{};
    // The shift binds tighter than the mask. Bits from 8 up are not looked at.
    for (int bit = 0; bit < kHedgingGroupCount; ++bit) groups[bit] = (packed >> bit & 1u) != 0;
    return groups;
}

HedgerChoice LoadHedgerChoice() {
    HedgerChoice c;
    c.hedger = StartupReadByte(setting::IS_HEDGING_ENABLED) != 0;
    c.side = StartupReadInt(setting::HEDGING_SIDE, 0);
    c.groups = UnpackHedgingGroups(static_cast<std::uint32_t>(StartupReadInt(setting::HEDGING_GROUPS, 0)));
    return c;
}

void StoreHedgerChoice(const HedgerChoice& choice) {
    StartupWriteByte(setting::IS_HEDGING_ENABLED, choice.hedger ? 1 : 0);
    if (!choice.hedger) return;
    StartupWriteInt(setting::HIDE_FILLED_ORDERS, 2);
    StartupWriteByte(setting::Last_Book, 1);
    StartupWriteInt(setting::HEDGING_SIDE, choice.side);
    StartupWriteInt(setting::HEDGING_GROUPS, static_cast<std::int32_t>(PackHedgingGroups(choice.groups)));
}

// Any other character, a tab included, stays in the id and refuses the whole text: "12a45" gives
// no address, nor does " - -", which leaves nothing.
std::optional<std::string> MeetingJoinAddress(std::string_view typedId) {
    std::string id;
    for (char ch : typedId)
        if (ch != ' ' && ch != '-') id += ch;
    // Only digits go into the address: the id is typed by the user.
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    return std::string(kLiveSupportJoin) + id;
}

void CloseQuickStart(bool dontShowAgain) { StartupWriteByte(setting::VIDEO_SHOW, dontShowAgain ? 0 : 1); }

int ScaledPictureHeight(int pictureWidth, int pictureHeight, int targetWidth) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || targetWidth <= 0) return 0;
    // Widened before multiplying, as the product can pass the range of int. A 300 by 100 picture
    // at width 451 gives 45100 / 300 = 150.
    return static_cast<int>(static_cast<long long>(pictureHeight) * targetWidth / pictureWidth);
}

std::string FileVersionLines(const std::vector<FileVersion>& files) {
    std::string lines;
    for (const FileVersion& f : files) lines += f.name + " v" + f.version + "\r\n";
    return lines;
}

std::string AboutVersionText(const std::vector<FileVersion>& files) {
    std::string lines = FileVersionLines(files);
    // The size is unsigned, so with no files subtracting 2 would wrap round to a huge length.
    lines.resize(lines.size() >= 2 ? lines.size() - 2 : 0);
    return "\r\nVersion: " + lines + "\r\n";
}

}  // namespace orva::app
