/*
 * Builds the page for the two pairs of average lines from one table of setting names and the
 * parallel control id arrays in channel. ChannelRows walks both by the same index, and
 * MovingAverageChannelPageDef keeps its result in a static that the returned definition uses.
 */
#include "prefs/MovingAverageChannelPage.h"

#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

// The position in the list is the stored value, for example 2 for Exponential, so reordering the
// entries would change the meaning of settings already stored.
constexpr std::wstring_view kChannelTypes[] = {L"Simple", L"Linear Weight", L"Exponential"};
constexpr std::wstring_view kChannelData[] = {L"Open", L"High", L"Low", L"Close"};

struct ChannelLine {
    std::wstring_view heading;
    std::string_view pen, type, data;
};
// The order must match the id arrays in channel, and the two 10 x 8 lines must come first, because
// ChannelRows places the pair checks by index.
constexpr ChannelLine kChannelLines[] = {
    {L"10 x 8 Line 1 (period 10)", "PEN_10X8_1", "TYPE_10X8_1", "DATA_10X8_1"},
    {L"10 x 8 Line 2 (period 8)", "PEN_10X8_2", "TYPE_10X8_2", "DATA_10X8_2"},
    {L"3 x 3 Line 1 (period 3)", "PEN_3X3_1", "TYPE_3X3_1", "DATA_3X3_1"},
    {L"3 x 3 Line 2 (period 3)", "PEN_3X3_2", "TYPE_3X3_2", "DATA_3X3_2"},
};

std::vector<PageRow> ChannelRows() {
    using namespace rows;
    std::vector<PageRow> out;
    for (std::size_t i = 0; i < std::size(kChannelLines); ++i) {
        const ChannelLine& line = kChannelLines[i];
        // A pair's check goes in once, ahead of its first line: index 0 opens the 10 x 8 pair and
        // index 2 the 3 x 3 pair.
        if (i == 0) out.push_back(Check(channel::kShow10x8, "SHOW_10X8", L"Display 10x8 Mac"));
        if (i == 2) out.push_back(Check(channel::kShow3x3, "SHOW_3X3", L"Display 3x3 Mac"));
        out.push_back(Label(line.heading));
        out.push_back(Line());
        out.push_back(Label(L"Line"));
        // Pen returns several rows for one setting, so they are appended one by one; the ids go in
        // as colour, style, width.
        for (const PageRow& r : Pen(line.pen, {channel::kColour[i], channel::kStyle[i], channel::kWidth[i]}))
            out.push_back(r);
        out.push_back(Label(L"Type"));
        out.push_back(Combo(channel::kType[i], line.type, kChannelTypes, effect::kInvalidate, nullptr, true));
        out.push_back(Label(L"Data", true));
        out.push_back(Combo(channel::kData[i], line.data, kChannelData, effect::kInvalidate, nullptr, true));
    }
    return out;
}

}  // namespace

const PageDef& MovingAverageChannelPageDef() {
    static const std::vector<PageRow> rows = ChannelRows();
    static const PageDef def{.kind = kMovingAverageChannelKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
