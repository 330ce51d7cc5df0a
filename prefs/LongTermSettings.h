#pragma once
// The "Long Term Settings" dialog without its window: for the daily, weekly
// and monthly long-term charts, whether they are built from front-month or
// contract-month data ("Build Long Term From:") and how many last days of a
// contract month they skip when reading ahead (0: no read-ahead). The dialog
// reads the six program values when it opens and writes them on OK only.
#include <array>
#include <cstdint>
#include <string_view>

namespace orva::prefs {

enum class LongTermPeriod { Daily = 0, Weekly = 1, Monthly = 2 };

/// The dialog's groups: their titles, the program values they edit and their controls.
struct LongTermGroup {
    LongTermPeriod period;
    std::wstring_view title;
    int fromId, skipId;          ///< program values
    int fromCombo, skipCheck, skipEdit;  ///< control identifiers
    int pictureCommand;  ///< the chart type command whose toolbar picture heads the group
};
/// The picture beside the "Daily Contract Month" title: the Daily Chart command's.
inline constexpr int kContractMonthPictureCommand = 32777;
const std::array<LongTermGroup, 3>& LongTermGroups();
/// "Front Month Data", "Contract Month Data".
const std::array<std::wstring_view, 2>& LongTermFromItems();

class LongTermSettings {
public:
    /// Reads the six values (in the order monthly, weekly, daily; from, then
    /// skip). A stored value that is not a 4-byte number reads as its factory default.
    void Open();
    /// Writes the six values in the same order.
    void Ok() const;

    /// The combo's selection: the from value when it is 0 or 1, else none (-1).
    int FromSelection(LongTermPeriod p) const;
    bool SkipChecked(LongTermPeriod p) const { return skip_[Index(p)] != 0; }
    bool SkipEditEnabled(LongTermPeriod p) const { return skipChecked_[Index(p)]; }
    /// The edit's text: the skip value as a signed decimal number.
    std::wstring SkipText(LongTermPeriod p) const;
    std::int32_t From(LongTermPeriod p) const { return from_[Index(p)]; }
    std::int32_t Skip(LongTermPeriod p) const { return skip_[Index(p)]; }

    // The user's actions.
    void SelectFrom(LongTermPeriod p, int index);
    /// Unchecking sets the skip value to 0; checking changes no value.
    void CheckSkip(LongTermPeriod p, bool checked);
    /// The text read as a signed decimal number (0 for none).
    void TypeSkip(LongTermPeriod p, std::wstring_view text);

private:
    static std::size_t Index(LongTermPeriod p) { return static_cast<std::size_t>(p); }
    std::array<std::int32_t, 3> from_{};
    std::array<std::int32_t, 3> skip_{};
    std::array<bool, 3> skipChecked_{};
};

}  // namespace orva::prefs
