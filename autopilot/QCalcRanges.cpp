/*
 * Keeps the numeric start and end values of each search mode in constant tables and moves them
 * between those tables, the registry and display text. A mode number is looked up in kModes, whose
 * row points at an array of boxes. Reading starts from the table defaults and lays stored values
 * over them, while writing picks one box by its 1-based number and stores it at the width its type
 * asks for. Values travel as double throughout and become int32 only at the registry and when
 * formatted. The tables are the only shared state and are constant, so the functions need no call
 * order.
 */
#include "autopilot/QCalcRanges.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "autopilot/AutopilotEngine.h"
#include "settings/RegistryServices.h"

namespace orva::autopilot {
namespace {

// The boxes of every mode: value name, double (else int32), format, default,
// the defaults button's value where it differs, description, typing rule.
// Box 1 of mode 1031 defaults to 0, which it keeps with the "zero" rule.
constexpr QCalcRangeBox kBoxesMinus1[] = {
    {"QCALC_1_1", false, "%d", 1, std::nullopt, L"Start value for - minus X bars back.", QCalcRule::kOne},
    {"QCALC_2_1", false, "%d", 20, std::nullopt, L"End value for - minus X bars back.", QCalcRule::kOne},
    {"QCALC_3_1", false, "%d", 1, std::nullopt, L"Start value for + plus X bars back.", QCalcRule::kOne},
    {"QCALC_4_1", false, "%d", 20, std::nullopt, L"End value for + plus X bars back.", QCalcRule::kNone},
};
// Two boxes only, so bounds 3 to 6 of this mode come back as 0 from DefaultQCalcBounds and
// ReadQCalcBounds. A caller must not take those zeros for configured values.
constexpr QCalcRangeBox kBoxesMinus2[] = {
    {"QCALC_1_2", false, "%d", 1, std::nullopt, L"Start value for tics +/- signal bar high/low.", QCalcRule::kOne},
    {"QCALC_2_2", false, "%d", 40, std::nullopt, L"End value for tics +/- signal bar high/low.", QCalcRule::kOne},
};
constexpr QCalcRangeBox kBoxesMinus3[] = {
    {"QCALC_1_3", false, "%d", 1, std::nullopt, L"Start value for gap (in tics).", QCalcRule::kOne},
    {"QCALC_2_3", false, "%d", 20, std::nullopt, L"End value for gap (in tics).", QCalcRule::kOne},
};
constexpr QCalcRangeBox kBoxesMinus4[] = {
    {"QCALC_1_4", false, "%d", 5, std::nullopt, L"Start value for number of tics in move.", QCalcRule::kOne},
    {"QCALC_2_4", false, "%d", 30, std::nullopt, L"End value for number of tics in move.", QCalcRule::kOne},
    {"QCALC_3_4", false, "%d", 1, std::nullopt, L"Start value for within X bars.", QCalcRule::kOne},
    {"QCALC_4_4", false, "%d", 10, std::nullopt, L"End value for within X bars.", QCalcRule::kNone},
};
// The format sets only what is shown, not what is stored. Boxes 1 and 2 use "%.0f" but are still
// 8-byte doubles, so a stored 2.6 is displayed as "3" while a search still reads 2.6.
constexpr QCalcRangeBox kBoxesMinus5[] = {
    {"QCALC_1_5", true, "%.0f", 2, std::nullopt, L"Start value for number of tics back for stop.", QCalcRule::kOne},
    {"QCALC_2_5", true, "%.0f", 200, std::nullopt, L"End value for number of tics back for stop.", QCalcRule::kOne},
    {"QCALC_3_5", true, "%.1f", 1.0, std::nullopt, L"Start value for number of bars back for stop.", QCalcRule::kOne},
    {"QCALC_4_5", true, "%.1f", 19.9, std::nullopt, L"End value for number of bars back for stop.", QCalcRule::kNone},
    {"QCALC_5_5", true, "%.2f", 1.00, std::nullopt, L"Start value for dollars back for stop.", QCalcRule::kNone},
    {"QCALC_6_5", true, "%.2f", 2000.00, std::nullopt, L"End value for dollars back for stop.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxesMinus6[] = {
    {"QCALC_1_6", true, "%.0f", 2, std::nullopt, L"Start value for number of tics above for limit.", QCalcRule::kOne},
    {"QCALC_2_6", true, "%.0f", 200, std::nullopt, L"End value for number of tics above for limit.", QCalcRule::kOne},
    {"QCALC_3_6", true, "%.2f", 1.00, std::nullopt, L"Start value for dollars above for limit.", QCalcRule::kOne},
    {"QCALC_4_6", true, "%.2f", 2000.00, std::nullopt, L"End value for dollars above for limit.", QCalcRule::kNone},
};
// Six boxes is as many as QCalcBounds can hold. A seventh entry would be skipped by the two
// functions that fill the bounds, so the array in QCalcBounds has to grow first.
constexpr QCalcRangeBox kBoxesMinus10[] = {
    {"QCALC_1_10", false, "%d", 5, std::nullopt, L"Start value for number of tics in move.", QCalcRule::kNone},
    {"QCALC_2_10", false, "%d", 30, std::nullopt, L"End value for number of tics in move.", QCalcRule::kNone},
    {"QCALC_3_10", false, "%d", 1, std::nullopt, L"Start value for after X bars.", QCalcRule::kOne},
    {"QCALC_4_10", false, "%d", 10, std::nullopt, L"End value for after X bars.", QCalcRule::kNone},
    {"QCALC_5_10", false, "%d", 1, std::nullopt, L"Start value for before X bars.", QCalcRule::kNone},
    {"QCALC_6_10", false, "%d", 10, std::nullopt, L"End value for before X bars.", QCalcRule::kNone},
};
// Same numbers and texts as mode -4, but under value names of its own, so changing a bound of one
// mode leaves the other alone.
constexpr QCalcRangeBox kBoxesMinus12[] = {
    {"QCALC_1_12", false, "%d", 5, std::nullopt, L"Start value for number of tics in move.", QCalcRule::kOne},
    {"QCALC_2_12", false, "%d", 30, std::nullopt, L"End value for number of tics in move.", QCalcRule::kOne},
    {"QCALC_3_12", false, "%d", 1, std::nullopt, L"Start value for within X bars.", QCalcRule::kOne},
    {"QCALC_4_12", false, "%d", 10, std::nullopt, L"End value for within X bars.", QCalcRule::kNone},
};
// Mirrors mode -10 box for box, again with separate value names, so the two modes keep independent
// ranges.
constexpr QCalcRangeBox kBoxesMinus13[] = {
    {"QCALC_1_13", false, "%d", 5, std::nullopt, L"Start value for number of tics in move.", QCalcRule::kNone},
    {"QCALC_2_13", false, "%d", 30, std::nullopt, L"End value for number of tics in move.", QCalcRule::kNone},
    {"QCALC_3_13", false, "%d", 1, std::nullopt, L"Start value for after X bars.", QCalcRule::kOne},
    {"QCALC_4_13", false, "%d", 10, std::nullopt, L"End value for after X bars.", QCalcRule::kNone},
    {"QCALC_5_13", false, "%d", 1, std::nullopt, L"Start value for before X bars.", QCalcRule::kNone},
    {"QCALC_6_13", false, "%d", 10, std::nullopt, L"End value for before X bars.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes0[] = {
    {"QCALC_CRS_1", false, "%d", 1, std::nullopt, L"Start value for first CRS period.", QCalcRule::kOne},
    {"QCALC_CRS_2", false, "%d", 20, std::nullopt, L"End value for first CRS period.", QCalcRule::kOne},
    {"QCALC_CRS_3", false, "%d", 2, std::nullopt, L"Start value for second CRS period.", QCalcRule::kOne},
    {"QCALC_CRS_4", false, "%d", 20, std::nullopt, L"End value for second CRS Period.", QCalcRule::kNone},
};
// Only the first two QCALC_HTD values belong to this mode. QCALC_HTD_3 and QCALC_HTD_4 are boxes
// of modes -42, -44 and -45.
constexpr QCalcRangeBox kBoxes1[] = {
    {"QCALC_HTD_1", false, "%d", 1, std::nullopt, L"Start value for Sensitivity.", QCalcRule::kOne},
    {"QCALC_HTD_2", false, "%d", 99, std::nullopt, L"End value for Sensitivity.", QCalcRule::kOne},
};
// A single step value and not a start/end pair: the bounds of this mode are 0.05 followed by five
// zeros. The hundredth rule is used because an integer rule with a floor of 1 would not let a
// fraction such as 0.05 be entered.
constexpr QCalcRangeBox kBoxes2[] = {
    {"QCALC_ZIG_1", true, "%.2f", 0.05, std::nullopt, L"value to incrament % change from lower to upper.", QCalcRule::kHundredth},
};
constexpr QCalcRangeBox kBoxes4[] = {
    {"QCALC_PSAR_1", false, "%d", 15, std::nullopt, L"Start value for Initial Acceleration.", QCalcRule::kOne},
    {"QCALC_PSAR_2", false, "%d", 25, std::nullopt, L"End value for Initial Acceleration.", QCalcRule::kOne},
    {"QCALC_PSAR_3", false, "%d", 15, std::nullopt, L"Start value for Additional Acceleration.", QCalcRule::kOne},
    {"QCALC_PSAR_4", false, "%d", 25, std::nullopt, L"End value for Additional Acceleration.", QCalcRule::kNone},
    {"QCALC_PSAR_5", false, "%d", 50, std::nullopt, L"Start value for Acceleration Limit.", QCalcRule::kNone},
    {"QCALC_PSAR_6", false, "%d", 250, std::nullopt, L"End value for Acceleration Limit.", QCalcRule::kNone},
};
// Types are mixed within the mode: the periods are int32 and the thresholds are doubles. The flag
// has to match the width already stored in the profile; if box 3 were turned into an int32, an
// existing 8-byte value would no longer be accepted and the default would apply.
constexpr QCalcRangeBox kBoxes7[] = {
    {"QCALC_RSI_1", false, "%d", 10, std::nullopt, L"Start value for the RSI period.", QCalcRule::kOne},
    {"QCALC_RSI_2", false, "%d", 30, std::nullopt, L"End value for the RSI period.", QCalcRule::kOne},
    {"QCALC_RSI_3", true, "%.2f", 65.00, std::nullopt, L"Start value for the Threshold 1.", QCalcRule::kOne},
    {"QCALC_RSI_4", true, "%.2f", 85.00, std::nullopt, L"End value for the Threshold 1.", QCalcRule::kNone},
    {"QCALC_RSI_5", true, "%.2f", 15.00, std::nullopt, L"Start value for the Threshold 2.", QCalcRule::kNone},
    {"QCALC_RSI_6", true, "%.2f", 35.00, std::nullopt, L"End value for the Threshold 2.", QCalcRule::kNone},
};
// The first threshold pair is negative by default, so boxes 3 to 6 carry no typing rule. With
// kOne, an entry such as -110 would be replaced by "1" while the user types.
constexpr QCalcRangeBox kBoxes8[] = {
    {"QCALC_CCI_1", false, "%d", 10, std::nullopt, L"Start value for the CCI period.", QCalcRule::kOne},
    {"QCALC_CCI_2", false, "%d", 20, std::nullopt, L"End value for the CCI period.", QCalcRule::kOne},
    {"QCALC_CCI_3", true, "%.2f", -110.00, std::nullopt, L"Start value for the Threshold 1.", QCalcRule::kNone},
    {"QCALC_CCI_4", true, "%.2f", -90.00, std::nullopt, L"End value for the Threshold 1.", QCalcRule::kNone},
    {"QCALC_CCI_5", true, "%.2f", 90.00, std::nullopt, L"Start value for the Threshold 2.", QCalcRule::kNone},
    {"QCALC_CCI_6", true, "%.2f", 100.00, std::nullopt, L"End value for the Threshold 2.", QCalcRule::kNone},
};
// The descriptions contain bare percent signs, so they have to be shown as plain text and not
// passed as a printf format. Only the format field is meant for that.
constexpr QCalcRangeBox kBoxes9[] = {
    {"QCALC_PRCB_1", false, "%d", 10, std::nullopt, L"Start value for the %B period.", QCalcRule::kOne},
    {"QCALC_PRCB_2", false, "%d", 30, std::nullopt, L"End value for the %B period.", QCalcRule::kOne},
    {"QCALC_PRCB_3", false, "%d", 150, std::nullopt, L"Start value for the % Deviation.", QCalcRule::kOne},
    {"QCALC_PRCB_4", false, "%d", 250, std::nullopt, L"End value for the % Deviation.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes10[] = {
    {"QCALC_AD_1", false, "%d", 1, std::nullopt, L"Start value for the AD period.", QCalcRule::kOne},
    {"QCALC_AD_2", false, "%d", 100, std::nullopt, L"End value for the AD period.", QCalcRule::kOne},
};
constexpr QCalcRangeBox kBoxes11[] = {
    {"QCALC_CMF_1", false, "%d", 1, std::nullopt, L"Start value for the CMF period.", QCalcRule::kOne},
    {"QCALC_CMF_2", false, "%d", 100, std::nullopt, L"End value for the CMF period.", QCalcRule::kOne},
};
// Boxes 1 to 4 are int32 periods and boxes 5 and 6 are double thresholds, so the value width
// changes in the middle of the table.
constexpr QCalcRangeBox kBoxes12[] = {
    {"QCALC_DMI_1", false, "%d", 10, std::nullopt, L"Start value for the DMI period.", QCalcRule::kOne},
    {"QCALC_DMI_2", false, "%d", 20, std::nullopt, L"End value for the DMI period.", QCalcRule::kOne},
    {"QCALC_DMI_3", false, "%d", 10, std::nullopt, L"Start value for the DMI ADX period.", QCalcRule::kOne},
    {"QCALC_DMI_4", false, "%d", 20, std::nullopt, L"End value for the DMI ADX period.", QCalcRule::kNone},
    {"QCALC_DMI_5", true, "%.2f", 20.00, std::nullopt, L"Start value for the Threshold 1.", QCalcRule::kNone},
    {"QCALC_DMI_6", true, "%.2f", 30.00, std::nullopt, L"End value for the Threshold 1.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes15[] = {
    {"QCALC_MFI_1", false, "%d", 10, std::nullopt, L"Start value for the MFI period.", QCalcRule::kOne},
    {"QCALC_MFI_2", false, "%d", 20, std::nullopt, L"End value for the MFI period.", QCalcRule::kOne},
    {"QCALC_MFI_3", true, "%.2f", 70.00, std::nullopt, L"Start value for the Threshold 1.", QCalcRule::kOne},
    {"QCALC_MFI_4", true, "%.2f", 80.00, std::nullopt, L"End value for the Threshold 1.", QCalcRule::kNone},
    {"QCALC_MFI_5", true, "%.2f", 20.00, std::nullopt, L"Start value for the Threshold 2.", QCalcRule::kNone},
    {"QCALC_MFI_6", true, "%.2f", 30.00, std::nullopt, L"End value for the Threshold 2.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes16[] = {
    {"QCALC_MOM_1", false, "%d", 1, std::nullopt, L"Start value for the MOM period.", QCalcRule::kOne},
    {"QCALC_MOM_2", false, "%d", 30, std::nullopt, L"End value for the MOM period.", QCalcRule::kOne},
    {"QCALC_MOM_3", false, "%d", 1, std::nullopt, L"Start value for the MOMMA period.", QCalcRule::kOne},
    {"QCALC_MOM_4", false, "%d", 25, std::nullopt, L"End value for the MOMMA period.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes17[] = {
    {"QCALC_PPO_1", false, "%d", 10, std::nullopt, L"Start value for the PPO period 1.", QCalcRule::kOne},
    {"QCALC_PPO_2", false, "%d", 20, std::nullopt, L"End value for the PPO period 1.", QCalcRule::kOne},
    {"QCALC_PPO_3", false, "%d", 10, std::nullopt, L"Start value for the PPO period 2.", QCalcRule::kOne},
    {"QCALC_PPO_4", false, "%d", 20, std::nullopt, L"End value for the PPO period 2.", QCalcRule::kNone},
    {"QCALC_PPO_5", false, "%d", 10, std::nullopt, L"Start value for the PPO Trigger.", QCalcRule::kNone},
    {"QCALC_PPO_6", false, "%d", 20, std::nullopt, L"End value for the PPO Trigger.", QCalcRule::kNone},
};
// Same defaults and rules as mode 17, stored under separate names so that the two indicators can
// be given different ranges.
constexpr QCalcRangeBox kBoxes18[] = {
    {"QCALC_PVO_1", false, "%d", 10, std::nullopt, L"Start value for the PVO period 1.", QCalcRule::kOne},
    {"QCALC_PVO_2", false, "%d", 20, std::nullopt, L"End value for the PVO period 1.", QCalcRule::kOne},
    {"QCALC_PVO_3", false, "%d", 10, std::nullopt, L"Start value for the PVO period 2.", QCalcRule::kOne},
    {"QCALC_PVO_4", false, "%d", 20, std::nullopt, L"End value for the PVO period 2.", QCalcRule::kNone},
    {"QCALC_PVO_5", false, "%d", 10, std::nullopt, L"Start value for the PVO Trigger.", QCalcRule::kNone},
    {"QCALC_PVO_6", false, "%d", 20, std::nullopt, L"End value for the PVO Trigger.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes19[] = {
    {"QCALC_WPR_1", false, "%d", 20, std::nullopt, L"Start value for the % R period.", QCalcRule::kOne},
    {"QCALC_WPR_2", false, "%d", 30, std::nullopt, L"End value for the % R period.", QCalcRule::kOne},
    {"QCALC_WPR_3", true, "%.2f", 75.00, std::nullopt, L"Start value for the Threshold 1.", QCalcRule::kOne},
    {"QCALC_WPR_4", true, "%.2f", 85.00, std::nullopt, L"End value for the Threshold 1.", QCalcRule::kNone},
    {"QCALC_WPR_5", true, "%.2f", 15.00, std::nullopt, L"Start value for the Threshold 2.", QCalcRule::kNone},
    {"QCALC_WPR_6", true, "%.2f", 25.00, std::nullopt, L"End value for the Threshold 2.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes21[] = {
    {"QCALC_TRIX_1", false, "%d", 1, std::nullopt, L"Start value for the TRIX period.", QCalcRule::kOne},
    {"QCALC_TRIX_2", false, "%d", 30, std::nullopt, L"End value for the TRIX period.", QCalcRule::kOne},
    {"QCALC_TRIX_3", false, "%d", 1, std::nullopt, L"Start value for the TRIX triger period.", QCalcRule::kOne},
    {"QCALC_TRIX_4", false, "%d", 25, std::nullopt, L"End value for the TRIX triger period.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes23[] = {
    {"QCALC_MA_1", false, "%d", 1, std::nullopt, L"Start value for first MA period.", QCalcRule::kOne},
    {"QCALC_MA_2", false, "%d", 20, std::nullopt, L"End value for first MA period.", QCalcRule::kOne},
    {"QCALC_MA_3", false, "%d", 1, std::nullopt, L"Start value for second MA period.", QCalcRule::kOne},
    {"QCALC_MA_4", false, "%d", 20, std::nullopt, L"End value for second MA Period.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes25[] = {
    {"QCALC_ATRO_1", false, "%d", 15, std::nullopt, L"Start value for first ATR Stop period.", QCalcRule::kOne},
    {"QCALC_ATRO_2", false, "%d", 35, std::nullopt, L"End value for first ATR Stop period.", QCalcRule::kOne},
    {"QCALC_ATRO_3", true, "%.2f", 2.00, std::nullopt, L"Start value for the ATR Stop Factor.", QCalcRule::kOne},
    {"QCALC_ATRO_4", true, "%.2f", 4.00, std::nullopt, L"End value for the ATR Stop Factor.", QCalcRule::kNone},
};
// Boxes 5 and 6 share their registry values with boxes 5 and 6 of mode -44 and boxes 1 and 2 of
// mode -45. Writing box 6 here therefore also changes box 2 of mode -45. The type of a shared
// value must stay the same in the three tables, or one mode would reject what another wrote. Box 6
// also has a separate button value: 20 from the defaults button, but 10 when nothing is stored.
constexpr QCalcRangeBox kBoxesMinus42[] = {
    {"QCALC_BB_1", false, "%d", 1, std::nullopt, L"Start value for BB period.", QCalcRule::kOne},
    {"QCALC_BB_2", false, "%d", 20, std::nullopt, L"End value for BB period.", QCalcRule::kOne},
    {"QCALC_BB_3", false, "%d", 175, std::nullopt, L"Start value for % Deviation.", QCalcRule::kOne},
    {"QCALC_BB_4", false, "%d", 225, std::nullopt, L"End value for % Deviation.", QCalcRule::kNone},
    {"QCALC_HTD_3", false, "%d", 2, std::nullopt, L"Start value for Bars before signal.", QCalcRule::kNone},
    {"QCALC_HTD_4", false, "%d", 10, 20, L"End value for Bars before signal.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxesMinus44[] = {
    {"QCALC_KLT_1", false, "%d", 1, std::nullopt, L"Start value for KLT period.", QCalcRule::kOne},
    {"QCALC_KLT_2", false, "%d", 20, std::nullopt, L"End value for KLT period.", QCalcRule::kOne},
    {"QCALC_KLT_3", false, "%d", 1, std::nullopt, L"Start value for ATR n.", QCalcRule::kOne},
    {"QCALC_KLT_4", false, "%d", 20, std::nullopt, L"End value for ATR n.", QCalcRule::kNone},
    {"QCALC_HTD_3", false, "%d", 2, std::nullopt, L"Start value for Bars before signal.", QCalcRule::kNone},
    {"QCALC_HTD_4", false, "%d", 10, std::nullopt, L"End value for Bars before signal.", QCalcRule::kNone},
};
// Consists of the two shared values alone, so the same registry entries are boxes 1 and 2 here but
// boxes 5 and 6 in modes -42 and -44. Code that refers to them by box number must use the number
// that fits the mode.
constexpr QCalcRangeBox kBoxesMinus45[] = {
    {"QCALC_HTD_3", false, "%d", 2, std::nullopt, L"Start value for Bars before signal.", QCalcRule::kOne},
    {"QCALC_HTD_4", false, "%d", 10, std::nullopt, L"End value for Bars before signal.", QCalcRule::kOne},
};
// The button value of box 1 is an optional that holds 0.0, which is not the same as nullopt: the
// button puts 0.0 there, not the default 2.0. Whoever reads buttonValue must test whether it is
// set and not whether it is nonzero. Box 4 has none, so its default of 20 serves both purposes.
constexpr QCalcRangeBox kBoxes1026[] = {
    {"QCALC_PAT_CWBP_1", true, "%.1f", 2.0, 0.0, L"Start value for Shadow Body Ratio.", QCalcRule::kTenth},
    {"QCALC_PAT_CWBP_2", true, "%.1f", 4.0, 2.0, L"End value for Shadow Body Ratio.", QCalcRule::kRealTenth},
    {"QCALC_PAT_SML_1", false, "%d", 3, 10, L"Start value for Short Max Length.", QCalcRule::kOne},
    {"QCALC_PAT_SML_2", false, "%d", 20, std::nullopt, L"End value for Short Max Length.", QCalcRule::kNone},
};
// Zero is a legal length here and the default of box 3, hence the zero rule on boxes 1 to 3. The
// rule kOne would turn a typed 0 into "1".
constexpr QCalcRangeBox kBoxes1027[] = {
    {"QCALC_PAT_SBL_1", false, "%d", 5, std::nullopt, L"Start value for Long Body Min Length.", QCalcRule::kZero},
    {"QCALC_PAT_SBL_2", false, "%d", 15, std::nullopt, L"End value for Long Body Min Length.", QCalcRule::kZero},
    {"QCALC_PAT_SMINL_1", false, "%d", 0, std::nullopt, L"Start value for Short Body Max Length.", QCalcRule::kZero},
    {"QCALC_PAT_SMINL_2", false, "%d", 20, std::nullopt, L"End value for Short Body Max Length.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes1028[] = {
    {"QCALC_PAT_DML_1", false, "%d", 0, std::nullopt, L"Start value for Long Body Min Length.", QCalcRule::kZero},
    {"QCALC_PAT_DML_2", false, "%d", 50, std::nullopt, L"End value for Long Body Min Length.", QCalcRule::kZero},
};
constexpr QCalcRangeBox kBoxes1029[] = {
    {"QCALC_PAT_PCL_1", false, "%d", 10, std::nullopt, L"Start value for Long Body Min Length.", QCalcRule::kOne},
    {"QCALC_PAT_PCL_2", false, "%d", 20, std::nullopt, L"End value for Long Body Min Length.", QCalcRule::kOne},
};
// Box 1 starts at 1 when the profile holds nothing, but the defaults button puts 0, which its zero
// rule leaves in place.
constexpr QCalcRangeBox kBoxes1030[] = {
    {"QCALC_PAT_EL_1", false, "%d", 1, 0, L"Start value for Short Body Max Length.", QCalcRule::kZero},
    {"QCALC_PAT_EL_2", false, "%d", 50, std::nullopt, L"End value for Short Body Max Length.", QCalcRule::kZero},
};
constexpr QCalcRangeBox kBoxes1031[] = {
    {"QCALC_PAT_3WS3BC_LBML_1", false, "%d", 0, std::nullopt, L"Start value for Long Body Min Length.", QCalcRule::kZero},
    {"QCALC_PAT_3WS3BC_LBML_2", false, "%d", 30, std::nullopt, L"End value for Long Body Min Length.", QCalcRule::kOne},
};
constexpr QCalcRangeBox kBoxes1032[] = {
    {"QCALC_PAT_HL_1", false, "%d", 0, std::nullopt, L"Start value for Long Body Min Length.", QCalcRule::kZero},
    {"QCALC_PAT_HL_2", false, "%d", 50, std::nullopt, L"End value for Long Body Min Length.", QCalcRule::kZero},
};
// Laid out like mode 1026, but without separate button values, and box 3 allows 0 where mode 1026
// has a floor of 1.
constexpr QCalcRangeBox kBoxes1033[] = {
    {"QCALC_PAT_HHM_SBR_1", true, "%.1f", 2.0, std::nullopt, L"Start value for Shadow Body Ratio.", QCalcRule::kTenth},
    {"QCALC_PAT_HHM_SBR_2", true, "%.1f", 4.0, std::nullopt, L"End value for Shadow Body Ratio.", QCalcRule::kRealTenth},
    {"QCALC_PAT_HHM_SBML_1", false, "%d", 3, std::nullopt, L"Start value for Short Max Length.", QCalcRule::kZero},
    {"QCALC_PAT_HHM_SBML_2", false, "%d", 20, std::nullopt, L"End value for Short Max Length.", QCalcRule::kNone},
};
constexpr QCalcRangeBox kBoxes1034[] = {
    {"QCALC_PAT_3OU3OD_SBML_1", false, "%d", 3, std::nullopt, L"Start value for Short Body Max Length", QCalcRule::kZero},
    {"QCALC_PAT_3OU3OD_SBML_2", false, "%d", 50, std::nullopt, L"End value for Short Body Max Length", QCalcRule::kZero},
};
constexpr QCalcRangeBox kBoxes1035[] = {
    {"QCALC_PAT_3IU3ID_LBML_1", false, "%d", 1, std::nullopt, L"Start value for Long Body Min Length", QCalcRule::kZero},
    {"QCALC_PAT_3IU3ID_LBML_2", false, "%d", 50, std::nullopt, L"End value for Long Body Min Length", QCalcRule::kZero},
};
// The two default ranges overlap, 3 to 25 and 17 to 39, so a search over both can meet pairs in
// which the first period is the longer one, such as 25 and 17.
constexpr QCalcRangeBox kBoxes1036[] = {
    {"QCALC_PAT_PERIOD_MA_1", false, "%d", 3, std::nullopt, L"Start value for Average 1 Period.", QCalcRule::kOne},
    {"QCALC_PAT_PERIOD_MA_2", false, "%d", 25, std::nullopt, L"End value for Average 1 Period.", QCalcRule::kOne},
    {"QCALC_PAT_PERIOD_MA2_1", false, "%d", 17, std::nullopt, L"Start value for Average 2 Period.", QCalcRule::kNone},
    {"QCALC_PAT_PERIOD_MA2_2", false, "%d", 39, std::nullopt, L"End value for Average 2 Period.", QCalcRule::kNone},
};

// Joins each mode number to its caption and boxes. Each span takes its length from the array, so
// adding a box needs no count changed here. Rows are in display order and not sorted by number
// (-42 follows 25), which rules out a binary search. Mode numbers must stay unique, since the
// lookup stops at the first match, and gaps such as 3, 5 and 6 have no row at all.
const QCalcRangeMode kModes[] = {
    {-1, L"Range settings for Conditional +/-", kBoxesMinus1},
    {-2, L"Range settings for entry tics +/-", kBoxesMinus2},
    {-3, L"Range settings for gap value", kBoxesMinus3},
    {-4, L"Range settings for thrust values", kBoxesMinus4},
    {-5, L"Range settings for stop value", kBoxesMinus5},
    {-6, L"Range settings for limit", kBoxesMinus6},
    {-10, L"Range settings for profitability values", kBoxesMinus10},
    {-12, L"Range settings for non-active period values", kBoxesMinus12},
    {-13, L"Range settings for > profitablity values", kBoxesMinus13},
    {0, L"Range settings for CRS Indicator", kBoxes0},
    {1, L"Range settings for HTD Indicator", kBoxes1},
    {2, L"Range settings for Zig Zag Indicator", kBoxes2},
    {4, L"Range settings for PSAR Indicator", kBoxes4},
    {7, L"Range settings for RSI Indicator", kBoxes7},
    {8, L"Range settings for CCI Indicator", kBoxes8},
    {9, L"Range settings for % B Indicator", kBoxes9},
    {10, L"Range settings for AD Indicator", kBoxes10},
    {11, L"Range settings for CMF Indicator", kBoxes11},
    {12, L"Range settings for DMI Indicator", kBoxes12},
    {15, L"Range settings for MFI Indicator", kBoxes15},
    {16, L"Range settings for MOM Indicator", kBoxes16},
    {17, L"Range settings for PPO Indicator", kBoxes17},
    {18, L"Range settings for PVO Indicator", kBoxes18},
    {19, L"Range settings for % R Indicator", kBoxes19},
    {21, L"Range settings for TRIX Indicator", kBoxes21},
    {23, L"Range settings for MA Indicator", kBoxes23},
    {25, L"Range settings for ATR Stop Indicator", kBoxes25},
    {-42, L"Range settings for HTD w/BB Indicator", kBoxesMinus42},
    {-44, L"Range settings for HTD w/KLT Indicator", kBoxesMinus44},
    {-45, L"Range settings for HTD w/10X8 Indicator", kBoxesMinus45},
    {1026, L"Range settings for Candlestick Auto-Recognition IH/SS", kBoxes1026},
    {1027, L"Range settings for Candlestick Auto-Recognition MS/ES", kBoxes1027},
    {1028, L"Range settings for Candlestick Auto-Recognition MDS/EDS", kBoxes1028},
    {1029, L"Range settings for Candlestick Auto-Recognition PL/DC", kBoxes1029},
    {1030, L"Range settings for Candlestick Auto-Recognition EG", kBoxes1030},
    {1031, L"Range settings for Candlestick Auto-Recognition 3WS/3BC", kBoxes1031},
    {1032, L"Range settings for Candlestick Auto-Recognition HR", kBoxes1032},
    {1033, L"Range settings for Candlestick Auto-Recognition H/HM", kBoxes1033},
    {1034, L"Range settings for Candlestick Auto-Recognition 3OU/3OD", kBoxes1034},
    {1035, L"Range settings for Candlestick Auto-Recognition 3IU/3ID", kBoxes1035},
    {1036, L"Range settings for Candlestick Auto-Recognition Moving Averages", kBoxes1036},
};

}  // namespace

// The span refers to the static table and copies nothing, so it and pointers to its rows stay
// valid while the program runs.
std::span<const QCalcRangeMode> QCalcRangeModes() { return kModes; }

// Scans the table from the top and returns a pointer into it, which the caller must not free. Mode
// 7 gives the RSI row, while mode 3 matches nothing and gives null, so the result has to be tested
// before use.
const QCalcRangeMode* FindQCalcRangeMode(std::int32_t mode) {
    for (const QCalcRangeMode& m : kModes)
        if (m.mode == mode) return &m;
    return nullptr;
}

// Copies the default of each box into the slot with the same index and widens integers to double
// through the table's own field type. Button values play no part. An unknown mode gives six zeros,
// which cannot be told apart from real zero bounds, so a caller that needs to know must ask
// FindQCalcRangeMode.
QCalcBounds DefaultQCalcBounds(std::int32_t mode) {
    // The array member is value-initialized, so slots that the loop does not reach are 0 and not
    // indeterminate.
    QCalcBounds bounds;
    // The loop is limited by both sizes: the box count keeps it inside the table row, and the
    // array size keeps it from writing past the sixth slot should a row ever grow longer.
    if (const QCalcRangeMode* m = FindQCalcRangeMode(mode))
        for (std::size_t k = 0; k < m->boxes.size() && k < bounds.box.size(); ++k)
            bounds.box[k] = m->boxes[k].defaultValue;
    return bounds;
}

// Fetches the value as raw bytes and accepts it only when the length is exactly the width of the
// requested type. The length is the only test of the type, so isDouble must come from the same box
// as the name. An int32 of 40 asked for as a double has 4 bytes instead of 8 and gives nullopt. An
// empty result fits neither width and ends the same way.
std::optional<double> ReadQCalcValue(const char* name, bool isDouble) {
    const std::string bytes =
        orva::settings::GetStringFromRegistry(kAutopilotProfileKey, name, orva::platform::RegRoot::CurrentUser, true);
    // The string serves as a byte buffer here, so its size counts bytes, including zero bytes
    // inside the number.
    if (isDouble && bytes.size() == sizeof(double)) {
        double value;
        // Copied with memcpy because the string's buffer holds chars; reading it through a double
        // pointer would break the aliasing rules and might be misaligned.
        std::memcpy(&value, bytes.data(), sizeof value);
        return value;
    }
    if (!isDouble && bytes.size() == sizeof(std::int32_t)) {
        std::int32_t value;
        std::memcpy(&value, bytes.data(), sizeof value);
        // The conversion to double loses nothing, since a double represents each int32 value
        // exactly.
        return value;
    }
    return std::nullopt;
}

// Overlays stored values on the defaults one box at a time, so one absent or wrongly sized value
// does not affect the others. For mode 7 with only QCALC_RSI_2 stored, as 40, the result is 10,
// 40, 65, 85, 15, 35. The start and end of a pair are not compared or swapped, so a search can
// receive a start above its end.
QCalcBounds ReadQCalcBounds(std::int32_t mode) {
    QCalcBounds bounds = DefaultQCalcBounds(mode);
    const QCalcRangeMode* m = FindQCalcRangeMode(mode);
    // An unknown mode returns before any registry read, with the six zeros it got from
    // DefaultQCalcBounds.
    if (m == nullptr) return bounds;
    // The condition tests whether a value was read and not whether it is nonzero, so a stored 0
    // does replace the default. This matters for boxes where 0 is a valid entry, such as those of
    // mode 1028.
    for (std::size_t k = 0; k < m->boxes.size() && k < bounds.box.size(); ++k)
        if (const std::optional<double> value = ReadQCalcValue(m->boxes[k].value, m->boxes[k].isDouble))
            bounds.box[k] = *value;
    return bounds;
}

// Stores one bound under the name and width that ReadQCalcValue expects, so what is written here
// can be read back. Box numbers start at 1, as in QCalcBounds::operator(). False covers an unknown
// mode, a box number the mode lacks, a value that does not fit an int32 box and a failed registry
// write, with no way to tell them apart. Typing rules are not applied here; a caller that wants
// them enforced must do so before the call.
bool WriteQCalcBound(std::int32_t mode, int n, double value) {
    const QCalcRangeMode* m = FindQCalcRangeMode(mode);
    // The null test comes first because the size test uses m. The test for n below 1 is needed for
    // 0 in particular: 0 passes the size comparison, but n - 1 would then become a huge index.
    // Mode 2 accepts only n = 1.
    if (m == nullptr || n < 1 || static_cast<std::size_t>(n) > m->boxes.size()) return false;
    const QCalcRangeBox& box = m->boxes[static_cast<std::size_t>(n - 1)];
    // A double goes out as its 8 raw bytes without conversion, so fractions such as 0.05 come back
    // bit for bit.
    if (box.isDouble) return orva::settings::SetValToRegistry(kAutopilotProfileKey, box.value, &value, sizeof value);
    // These tests must precede the cast, since converting a double outside the int32 range is
    // undefined behaviour. The isfinite test is needed for NaN, which compares false with both
    // limits and would slip through. Both limits themselves are accepted, as a double holds them
    // exactly.
    if (!std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return false;
    // The cast drops the fraction toward zero instead of rounding: 20.9 is stored as 20 and -0.5
    // as 0. A caller that wants rounding must do it first.
    const auto whole = static_cast<std::int32_t>(value);
    return orva::settings::SetValToRegistry(kAutopilotProfileKey, box.value, &whole, sizeof whole);
}

// Formats with the box's own format string, so the table must pair "%d" with int32 boxes and a
// "%.nf" form with double boxes; a mismatch would make snprintf read an argument of the wrong
// type. With "%.2f" a value of 2000 becomes "2000.00", and with "%d" a value of 20.9 becomes "20",
// the same truncation that WriteQCalcBound applies. For an int32 box the value must lie within the
// range of int.
std::wstring FormatQCalcBox(const QCalcRangeBox& box, double value) {
    // Room for 63 characters and the terminator. A longer result is cut by snprintf but still
    // terminated, which the loop below relies on to stop.
    char text[64];
    if (box.isDouble)
        std::snprintf(text, sizeof text, box.format, value);
    else
        std::snprintf(text, sizeof text, box.format, static_cast<int>(value));
    // Widened one char at a time with no code page conversion, which is enough for the digits,
    // sign and decimal point that the table's formats produce.
    std::wstring wide;
    for (const char* c = text; *c != '\0'; ++c) wide.push_back(static_cast<wchar_t>(*c));
    return wide;
}

}  // namespace orva::autopilot
