/*
 * Holds the factory value of each setting that has one, already encoded as the bytes a caller's
 * buffer should receive. The constant lists hold values by setting name; BuildTable turns them
 * into bytes and stores them under the numeric id that AllSettings gives for the name. A builder
 * first gives the rows zero or empty defaults, so the lists need only the exceptions, and a
 * mismatch is recorded as a problem text instead of stopping the build. The result is one constant
 * table, made on the first call of a public function and shared by all later calls. GetProgDefault
 * then picks an entry by id and fits it to the room the caller offers.
 */
#include "settings/SettingDefaults.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/Log.h"
#include "settings/SettingNames.h"
#include "settings/SettingTypes.h"

namespace orva::settings {

namespace {

// One entry of kInts. The value is exactly 32 bits wide because BytesOf turns it into four bytes,
// and Set refuses an entry whose byte count differs from the setting's width.
struct NamedInt {
    const char* name;
    std::int32_t value;
};
struct NamedReal {
    const char* name;
    double value;
    // Chooses the stored width: true writes the value as an 8-byte double, false narrows it to a
    // 4-byte float first. It must agree with the setting's kind, or Set rejects the entry and the
    // default stays zero.
    bool isDouble;
};
struct NamedColour {
    const char* name;
    // Red sits in the low byte, as in a Windows COLORREF: COLOR_VOI_SWTC_RED is 0x0000FF and
    // COLOR_VOI_SWTC_YELLOW is 0x00FFFF. Used both for plain colours and for the colour part of
    // pens.
    std::uint32_t value;
};

// bool settings whose default is 1 (every other bool is 0).
constexpr const char* kBoolOnes[] = {
    "SIDE_POS", "VOLOISAME", "GRID_SHOW_DARK", "SHOW_MOV_AVG_1",
    "SHOW_MOV_AVG_2", "HVOL_RELATIVE", "SMOOTH_SCROLL", "THICKTICK",
    "SHOW_PIVOT_PT", "SHOW_PIVOT_FS", "SHOW_PIVOT_FR", "SHOW_PIVOT_SS",
    "SHOW_PIVOT_SR", "SHOW_PRIDIC_DAY", "SHOW_TXT_DAY", "SHOW_TXT_WEEK",
    "SHOW_TXT_MNTH", "SHOW_PRDCTN_DAY", "SHOW_PRDCTN_WEEK", "SHOW_PRDCTN_MNTH",
    "CHARTS_SORT_ASCEND", "PLAY_TO_END", "VAL_SEAS_SHOW1", "VAL_SEAS_SHOW2",
    "VAL_SEAS_SCALE", "SEAS_FILL", "VAL_HIST_SHOW1", "VAL_HIST_SHOW2",
    "HIST_WEIGHT2", "SHOW_VOLUME2", "FULL_LAST", "F9T0GGLE",
    "CCI_LINE_TYPE", "Last_Book", "GRID_SHOW_VOI", "SHOW_SWTC",
    "CCI_DispAs", "SHOW_TOOLS", "VIDEO_SHOW", "SHOW_BUYSELL_MAST",
    "COT_SHADE_SHOW", "MACD_USE_EXPO", "SHOW_HIST_SWTC", "USE_WILLIAMS",
    "ZZ_SHOW_TEXT", "PAT_SSH", "PAT_EMS", "PAT_DS",
    "PAT_DP", "PAT_E", "PAT_3O", "PAT_H",
    "PAT_3I", "PAT_3BW", "PAT_HIGH", "PAT_TXT",
    "PAT_FILTER_ONEFOR", "PAT_HHM_ENABLED", "CCI_SHOW_GRADIENT", "MACD_SHOW_GRADIENT",
    "MOM_SHOW_GRADIENT", "OSV_SHOW_GRADIENT", "SEAS_SHOW_GRADIENT", "TRIX_SHOW_GRADIENT",
    "CMF_SHOW_GRADIENT", "GTR_SHOW_GRADIENT", "KST_SHOW_GRADIENT", "PRCB_SHOW_GRADIENT",
    "PROB_SHOW_GRADIENT", "APPLY_TO_ALL_ORDERS", "APPLY_TO_ALL_OPTIONS", "VOLBP_AUTOSCALE",
    "COT_RELATIVE_SCALE",
};

// int settings whose default is not 0.
constexpr NamedInt kInts[] = {
    {"CHART_DIV_POS", 200}, {"TAB_DEF_WID", 385}, {"LIMITED_HISTORY", 5},
    {"GRID_SPACE", 16}, {"GRID_SPACE_HLC", 16}, {"GRID_SPACE_C", 16},
    {"GRID_SPACE_CNDL", 16}, {"GRID_SPACE_NONE", 16}, {"GRID_SPACE_USER2", 10},
    {"GRID_SPACE_USER3", 10}, {"GRID_SPACE_C_EX", 16}, {"GRID_BOLD", 8},
    {"GRID_BOLD_HLC", 8}, {"GRID_BOLD_C", 8}, {"GRID_BOLD_CNDL", 8},
    {"GRID_BOLD_NONE", 8}, {"GRID_BOLD_USER2", 10}, {"GRID_BOLD_USER3", 10},
    {"GRID_BOLD_C_EX", 8}, {"TAB_DEF_HIT2", 250}, {"UPPER_VAL", 80},
    {"LOWER_VAL", 20}, {"HILITE_TYPE", 1}, {"HANDLE_SENSE", 1},
    {"MONTHLY_LENGTH", 25}, {"WEEKLY_LENGTH", 10}, {"CHG_VAL_CMP", 3},
    {"PSAR_INIT", 20}, {"PSAR_ADD", 20}, {"PSAR_LIMIT", 200},
    {"MONTH_LAST", 6}, {"PLAY_END_TWO", 2}, {"LAST_QTY", 1},
    {"DAILY_LENGTH", 10}, {"COT_SHADE", 50}, {"COT_PRD1", 28},
    {"COT_PRD2", 14}, {"COTI_PRD", 14}, {"COTI_PRD2", 28},
    {"DON_PRD", 14}, {"RETRACE_NUM_ZZ", 2}, {"PERIOD_SWTC", 28},
    {"SHOW_BLUE_SWTC", 2}, {"NUM_BARS_SWTC", 5}, {"SYLE_SWTC", 4},
    {"PERIOD_CRS", 3}, {"PERIOD2_CRS", 10}, {"PERIOD_SRSI", 14},
    {"PERIOD_SRSI_RSI", 14}, {"PERIOD_ULT1", 7}, {"PERIOD_ULT2", 14},
    {"PERIOD_ULT3", 28}, {"PERIOD_ATR", 5}, {"CALC_ATR", 1},
    {"PERIOD_TRIX", 15}, {"PERIOD_TRIX_TRIG", 9}, {"PERIOD_ROC", 10},
    {"PERIOD_PVO1", 12}, {"PERIOD_PVO2", 26}, {"PERIOD_PVO3", 9},
    {"PERIOD_PPO1", 12}, {"PERIOD_PPO2", 26}, {"PERIOD_PPO3", 9},
    {"COMPARE_PPO", 3}, {"PERIOD_CMF", 12}, {"PERIOD_MFI", 14},
    {"PERIOD_JAWS", 13}, {"PERIOD_TEETH", 8}, {"PERIOD_LIPS", 5},
    {"OFFSET_JAWS", 8}, {"OFFSET_TEETH", 5}, {"OFFSET_LIPS", 3},
    {"TYPE_GTR", 2}, {"DATA_GTR", 3}, {"PERIOD_ROC_KST1", 5},
    {"PERIOD_ROC_KST2", 20}, {"PERIOD_ROC_KST3", 25}, {"PERIOD_ROC_KST4", 30},
    {"PERIOD_KST1", 10}, {"PERIOD_KST2", 10}, {"PERIOD_KST3", 10},
    {"PERIOD_KST4", 15}, {"CALC_KST", 2}, {"PERIOD_TRIG_KST", 9},
    {"PERIOD_B", 20}, {"DATA_B", 3}, {"DEV_B", 200},
    {"PERIOD_BW", 20}, {"DATA_BW", 3}, {"DEV_BW", 200},
    {"PERIOD_JAWS_ALL", 13}, {"PERIOD_TEETH_ALL", 8}, {"PERIOD_LIPS_ALL", 5},
    {"OFFSET_JAWS_ALL", 8}, {"OFFSET_TEETH_ALL", 5}, {"OFFSET_LIPS_ALL", 2},
    {"TYPE_ALL", 2}, {"DATA_ALL", 3}, {"PERIOD_KLT", 20},
    {"PERIOD_ATR_KLT", 14}, {"SHOW_CURSOR_PRICE", 1}, {"PVT_MAPERIOD", 14},
    {"ORDER_SHOW_TEXT", 0x923F}, {"OPTION_PUT_SHOW_TEXT", 0x5927F}, {"OPTION_CALL_SHOW_TEXT", 0x5927F},
    {"RBNO_LENGTH", 5}, {"RBNO_INCREMENT", 10}, {"RBNI_LENGTH", 5},
    {"RBNI_INCREMENT", 10}, {"CURRENT_INDICATOR", 29}, {"MACD_CHART", 2},
    {"MACD_BB_PERIOD", 20}, {"ORDER_AP_SHOW_TEXT", 0x1215}, {"IKH_PERIOD1", 9},
    {"IKH_PERIOD2", 26}, {"IKH_PERIOD3", 52}, {"IKH_OFFSET1", -26},
    {"IKH_OFFSET2", 26}, {"BB_NPERIOD", 20}, {"BB_NDATA", 3},
    {"BB_NDEVIATION", 200}, {"KLT_NPERIOD", 20}, {"KLT_NPERIODATR", 14},
    {"MAC_NDATA1", 1}, {"MAC_NDATA2", 2}, {"PAT_BWR", 1},
    {"PAT_EL", 500}, {"PAT_PCL", 1}, {"PAT_BL", 1},
    {"PAT_SML", 500}, {"PAT_DML", 1}, {"PAT_CL", 500},
    {"PAT_HBL", 1}, {"PAT_DATA_MA", 3}, {"PAT_PERIOD_MA", 14},
    {"PAT_HHM_SMALL_BODY", 500}, {"PAT_3OU3OD_SHORT", 500}, {"PAT_3IU3OD_LONG", 1},
    {"PAT_DATA_MA2", 3}, {"PAT_PERIOD_MA2", 28}, {"VOLBP_NUM_BARS", 12},
    {"VOLBP_BAR_LENGTH", 30}, {"ATRO_PERIOD", 20}, {"ATRO_TYPE", 1},
    {"ATRO_SHOW_ARROW", 2}, {"ATRO_COLOR_ARROW", 0xFFFF}, {"HIDE_FILLED_ORDERS", 1},
    {"SHOW_LAST_LINE", 1}, {"SHOW_SPOT_LINE", 1}, {"PHYSICAL_ORDER_SHOW_TEXT", 0xA9A1F},
    {"VOLBP_BARS_BACK", 275}, {"VOLBP_MIN_MOVES", 20}, {"ORDERSHOWWHICHLIST", 1},
    {"DON_PRD_LOWER", 14}, {"PER_SSTOCH", 14}, {"PER_SSTOCH_SMOOTH1", 3},
    {"PER_SSTOCH_SMOOTH2", 3}, {"PER_FSTOCH", 14}, {"PER_FSTOCH_SMOOTH", 3},
    {"PER_RSI", 14}, {"PER_WPR", 14}, {"PER_HVOL", 14},
    {"PER_HVOL2", 28}, {"PER_MOM", 14}, {"PER_DMI", 14},
    {"PER_MACD1", 12}, {"PER_MACD2", 26}, {"PER_MACDT", 9},
    {"PER_CCI", 20}, {"PER_MOV_AVG_1", 5}, {"PER_MOV_AVG_2", 10},
    {"PER_MOV_AVG_3", 20}, {"PER_MOV_AVG_4", 30}, {"PER_MOV_AVG_5", 50},
    {"PER_MOV_AVG_6", 60}, {"PER_BOLLINGER", 20}, {"PERIOD_SEAS1", 10},
    {"PERIOD_SEAS2", 15}, {"PERIOD_SEAS3", 2}, {"PERIOD_HIST1", 3},
    {"PERIOD_HIST2", 5}, {"PERIOD_PROB1", 20}, {"PER_CHART_MOMMA", 28},
    {"PER_VOI_WADMA", 28}, {"PER_FORCE_EMA", 13}, {"LOW_LWCOT", 80},
    {"UPP_LWCOT", 20}, {"PER_ADX", 8}, {"DATA_CHART_MOV_AVG_1", 3},
    {"DATA_CHART_MOV_AVG_2", 3}, {"DATA_CHART_MOV_AVG_3", 3}, {"DATA_CHART_MOV_AVG_4", 3},
    {"DATA_CHART_MOV_AVG_5", 3}, {"DATA_CHART_MOV_AVG_6", 3}, {"DATA_CHART_BOLLINGER", 3},
    {"DATA_CHART_10x8", 1}, {"DATA_CHART_10x8_EIGHT", 2}, {"DATA_CHART_3x3_1", 1},
    {"DATA_CHART_3x3_2", 2}, {"PSAR_TYPE", 1}, {"VCR_SPEED_FAST", 7},
    {"VCR_SPEED_PLAY", 2},
};

// A few entries are 0.0, which the zero fill would give anyway; listing them still has their name
// and width checked when the table is built.
constexpr NamedReal kReals[] = {
    {"GLOBAL_VERT_ZOOM", 1.0, false}, {"BOLLINGER_DEVIATIONS", 200.0, false},
    {"BROKERAGE_FEE", 0.0, false}, {"CHANGE_ZZ", 5.0, false},
    {"MULT_KLT", 2.5, false}, {"ZZ_LOWER", 2.0, false},
    {"ZZ_UPPER", 8.0, false}, {"MACD_BB_STDDEV", 2.0, true},
    {"KLT_DATRMULT", 2.5, true}, {"PAT_LR", 0.5, true},
    {"PAT_WBP", 2.0, true}, {"PAT_HHM_SHADOW", 2.0, true},
    {"ATRO_FACTOR", 2.0, true}, {"BROKERAGE_FEE_OPTION", 0.0, false},
};

// These settings store the bare four-byte colour. Settings that also carry a line style and width
// belong in kPens, because their stored form is a whole pen and has a different size.
constexpr NamedColour kColours[] = {
    {"ZZ_FONT_COLOR", 0xFFFFF0}, {"ORDER_FONT_COLOR", 0xFFFFFF}, {"ORDER_FILL_COLOR", 0x00FF00},
    {"ORDER_NONFILL_COLOR", 0x000000}, {"OPTION_PUT_FONT_COLOR", 0xFFFFFF}, {"OPTION_PUT_FILL_COLOR", 0xCC3299},
    {"OPTION_PUT_NONFILL_COLOR", 0x000000}, {"OPTION_SELL_OUTLINE", 0x0000FF}, {"OPTION_CALL_FONT_COLOR", 0xFFFFFF},
    {"OPTION_CALL_FILL_COLOR", 0xFF901E}, {"OPTION_CALL_NONFILL_COLOR", 0x000000}, {"FONT_PVT_COLOR", 0x0000FF},
    {"FONT_PVT_COLOR2", 0x333333}, {"MACD_BB_NCOLOR", 0x00FFFF}, {"ORDER_AP_FONT_COLOR", 0xFFFFFF},
    {"ORDER_AP_FILL_COLOR", 0x00FC7C}, {"ORDER_AP_NONFILL_COLOR", 0x000000}, {"PAT_CARROW", 0xFFFFF0},
    {"PAT_CFONT", 0xFFFFF0}, {"ORDER_FILL_SHORT_COLOR", 0x0000FF}, {"ORDER_AP_FILL_FILL_COLOR_SHORT", 0x7280FA},
    {"COLOR_LAST_LINE", 0x5C5CCD}, {"COLOR_ONSCREEN_TEXT", 0xFFFFFF}, {"PHYSICAL_ORDER_FONT_COLOR", 0xFFFFFF},
    {"PHYSICAL_ORDER_FILL_COLOR", 0xFF0000}, {"PHYSICAL_ORDER_NONFILL_COLOR", 0x000000}, {"PHYSICAL_ORDER_FILL_SHORT_COLOR", 0x00A5FF},
    {"ORDER_LINE_SHORT_COLOR", 0x0000FF}, {"PHYSICAL_ORDER_LINE_SHORT_COLOR", 0x00A5FF}, {"COLOR_RULER_TEXT", 0xFFFFFF},
    {"COLOR_CHT_BKGRND", 0x000000}, {"COLOR_CHT_SCROLL", 0x333333}, {"COLOR_TOOL_BK", 0x90EE90},
    {"COLOR_TOOL_FG", 0x000000}, {"COLOR_TEXTBOX", 0x000000}, {"COLOR_TOOL_FONT", 0x000000},
    {"COLOR_FIRST_NOTICE", 0xCDFAFF}, {"COLOR_LAST_TRADING", 0x0000FF}, {"COLOR_OPTION_EXPIRE", 0x800080},
    {"COLOR_OPTIONS_PUT", 0xD355BA}, {"COLOR_OPTIONS_CALL", 0xCCD148}, {"COLOR_ORDERS", 0x3C14DC},
    {"COLOR_ARROWS_SRSI", 0xC1B6FF}, {"COLOR_ARROWS_ULT", 0xFFFFF0}, {"COLOR_ARROWS_TRIX", 0x3F85CD},
    {"COLOR_ARROWS_PVO", 0x3C14DC}, {"COLOR_ARROWS_PPO", 0x238E6B}, {"COLOR_ARROWS_CMF", 0x32CD32},
    {"COLOR_ARROWS_MFI", 0x32CD32}, {"COLOR_ARROWS_KST", 0x00A5FF}, {"COLOR_ARROWS_B", 0xFF00FF},
    {"COLOR_RULER_BUTTON", 0x333333}, {"COLOR_RULER_BTN_SYM", 0xFFFFFF},
};

// Pens: solid, width 1, unless changed in kPenStyles.
constexpr NamedColour kPens[] = {
    {"PEN_CURSOR_LINE", 0xED9564}, {"ORDER_OUTLINE", 0x00FF00}, {"OPTION_BUY_OUTLINE", 0x00FF00},
    {"RBNO_FAST", 0xE16941}, {"RBNO_SLOW", 0x0000FF}, {"RBNI_FAST", 0xE16941},
    {"RBNI_SLOW", 0x0000FF}, {"MACD_BB_PEN", 0xFF0000}, {"ORDER_AP_OUTLINE", 0x00FC7C},
    {"IKH_PEN1", 0x0000FF}, {"IKH_PEN2", 0xFF0000}, {"IKH_PEN3", 0x800080},
    {"IKH_PEN4", 0xFFFFFF}, {"IKH_PEN5", 0x808080}, {"IKH_PEN6", 0xDEC4B0},
    {"IKH_PEN7", 0x9020D0}, {"PAT_PEN_HIGH", 0xFFFFF0}, {"PAT_LOPN_MA", 0xFFFFFF},
    {"PAT_LOPN_MA2", 0x90EE90}, {"ORDER_LINE_SHORT_STYLEWIDTH", 0x000000}, {"ORDER_AP_LINE_SHORT", 0x7280FA},
    {"ATRO_COLOR", 0xEE82EE}, {"PEN_SPOT_LINE", 0xCD5A6A}, {"PHYSICAL_ORDER_OUTLINE", 0xFF0000},
    {"PHYSICAL_ORDER_LINE_SHORT_STYLEWIDTH", 0x000000}, {"COLOR_VOI_DMI_NEG", 0xC1B6FF}, {"COLOR_VOI_DMI_DX", 0xE6D8AD},
    {"COLOR_VOI_DMI_UPP", 0xC1B6FF}, {"COLOR_VOI_DMI_LOW", 0xC1B6FF}, {"COLOR_NEGNUM", 0x000080},
    {"COLOR_POSNUM", 0x008000}, {"COLOR_TEXTNORM", 0xFFFFFF}, {"COLOR_CHTTITLE", 0x000000},
    {"COLOR_CHT_GDARK", 0x333333}, {"COLOR_CHT_GLIGHT", 0x696969}, {"COLOR_CHT_TICKS", 0xFFFFFF},
    {"COLOR_CHT_TICKS_DN", 0x0000FF}, {"COLOR_CHT_TICKS_UP", 0x00FC7C}, {"COLOR_CHT_TICKS_HL", 0xED9564},
    {"COLOR_VOI_VOLUME", 0x008000}, {"COLOR_VOI_INTEREST", 0x0000FF}, {"COLOR_VOI_FAST1", 0x0000FF},
    {"COLOR_VOI_FAST2", 0xC1B6FF}, {"COLOR_VOI_SLOW1", 0xFFFFFF}, {"COLOR_VOI_SLOW2", 0xE6E0B0},
    {"COLOR_VOI_RSI", 0xC1B6FF}, {"COLOR_VOI_WAD", 0xFFFF00}, {"COLOR_VOI_WPR", 0x98FB98},
    {"COLOR_VOI_HVOL", 0x20A5DA}, {"COLOR_VOI_MACD1", 0x0000FF}, {"COLOR_VOI_MACD2", 0xCD0000},
    {"COLOR_VOI_TRIG", 0x9020D0}, {"COLOR_VOI_MOM", 0x0045FF}, {"COLOR_VOI_DMI_POS", 0x90EE90},
    {"COLOR_VOI_CCI", 0x9020D0}, {"COLOR_CHART_MOV_AVG_1", 0x2222B2}, {"COLOR_CHART_MOV_AVG_2", 0xE22B8A},
    {"COLOR_CHART_MOV_AVG_3", 0xEE82EE}, {"COLOR_CHART_MOV_AVG_4", 0x00A5FF}, {"COLOR_CHART_MOV_AVG_5", 0x13458B},
    {"COLOR_CHART_MOV_AVG_6", 0x00FFFF}, {"COLOR_PIVOT_PT", 0x0000FF}, {"COLOR_PIVOT_FS", 0x00FFFF},
    {"COLOR_PIVOT_FR", 0x00FFFF}, {"COLOR_PIVOT_SS", 0x20A5DA}, {"COLOR_PIVOT_SR", 0x20A5DA},
    {"COLOR_BOLL_TOP", 0xCD0000}, {"COLOR_BOLL_MIDDLE", 0x0000FF}, {"COLOR_BOLL_BOTTOM", 0xCD0000},
    {"COLOR_TEN", 0xDDA0DD}, {"COLOR_EIGHT", 0x7280FA}, {"COLOR_CHART_3x3_1", 0x578B2E},
    {"COLOR_CHART_3x3_2", 0xCD0000}, {"COLOR_SEAS1", 0xFF0000}, {"COLOR_SEAS2", 0x0000FF},
    {"COLOR_SEASFILL", 0xFF0000}, {"COLOR_HIST1", 0xFFFFFF}, {"COLOR_HIST2", 0x00A5FF},
    {"COLOR_PROB1", 0xD355BA}, {"COLOR_VOI_MOMMA", 0xE16941}, {"COLOR_VOI_WADMA", 0x00FF00},
    {"COLOR_VOI_FORCE", 0x800080}, {"COLOR_CHART_PSAR", 0x0000FF}, {"COLOR_VOLUME2", 0x32CD32},
    {"COLOR_DAYWEEK", 0xC0C0C0}, {"COLOR_OSV1", 0x998877}, {"COLOR_OSV2", 0x696969},
    {"COLOR_VOI_STRK", 0x0000FF}, {"COLOR_VOI_STRK2", 0x00FF00}, {"COLOR_VOI_CCI_ARW", 0x9020D0},
    {"COLOR_VOI_WAD_ARW", 0xFFFF00}, {"COLOR_VOI_DMI_ARW", 0xE6D8AD}, {"COLOR_VOI_MACD_ARW", 0xFFBF00},
    {"COLOR_VOI_MOM_ARW", 0x0045FF}, {"COLOR_VOI_WPR_ARW", 0x98FB98}, {"COLOR_VOI_RSI_ARW", 0xC1B6FF},
    {"COLOR_VOI_STO_ARW", 0x0000FF}, {"COLOR_VOI_SSTO_ARW", 0xFFFFFF}, {"COLOR_VOI_COT_COM", 0x0000FF},
    {"COLOR_VOI_COT_LRG", 0xFF0000}, {"COLOR_VOI_COT_SML", 0x00FF00}, {"COLOR_VOI_COT_MA1", 0xFF0000},
    {"COLOR_VOI_COT_MA2", 0x0000FF}, {"COLOR_VOI_COT_OI", 0x00FFFF}, {"COLOR_VOI_10X8_ARW", 0xEE82EE},
    {"COLOR_VOI_COT_ARW", 0xD30094}, {"COLOR_VOI_LWCOT_UPP", 0x0000FF}, {"COLOR_VOI_LWCOT_LOW", 0x0000FF},
    {"COLOR_VOI_LWCOT_ARW", 0x8080F0}, {"COLOR_VOI_LWCOT", 0x0000FF}, {"COLOR_VOI_DON_HIGH", 0x8F8FBC},
    {"COLOR_VOI_DON_LOW", 0xE22B8A}, {"COLOR_VOI_ZZ", 0xFFFFF0}, {"COLOR_VOI_ZZ_RETRACE", 0xFFFFF0},
    {"COLOR_VOI_ZZ_RETRACE_ALT", 0x8F8FBC}, {"COLOR_VOI_SWTC_BLUE", 0xFF901E}, {"COLOR_VOI_SWTC_RED", 0x0000FF},
    {"COLOR_VOI_SWTC_YELLOW", 0x00FFFF}, {"COLOR_VOI_SWTC_GREEN", 0x00FF00}, {"COLOR_VOI_SWTC_ARROW", 0x0000FF},
    {"COLOR_WCCI_UP", 0x90EE90}, {"COLOR_WCCI_DOWN", 0x2222B2}, {"COLOR_WCCI_LINE", 0x9020D0},
    {"COLOR_CRS_1", 0xFFFFFF}, {"COLOR_CRS_2", 0xFF0000}, {"COLOR_CRS_PREDICT", 0x00FFFF},
    {"COLOR_CRS_ARROW", 0xFF0000}, {"COLOR_VOI_SRSI", 0xC1B6FF}, {"COLOR_VOI_ULT", 0xFFFFF0},
    {"COLOR_VOI_TRIX1", 0x3F85CD}, {"COLOR_VOI_TRIX2", 0xDDA0DD}, {"COLOR_VOI_ROC", 0x0045FF},
    {"COLOR_VOI_PVO1", 0x3C14DC}, {"COLOR_VOI_PVO2", 0xAAB220}, {"COLOR_VOI_OBV", 0x3C14DC},
    {"COLOR_VOI_PPO1", 0x2F6B55}, {"COLOR_VOI_PPO2", 0xFFFFE0}, {"COLOR_VOI_CMF1", 0x0000FF},
    {"COLOR_VOI_CMF2", 0x32CD32}, {"COLOR_VOI_MFI", 0x32CD32}, {"COLOR_VOI_UP_GTR", 0x800080},
    {"COLOR_VOI_DOWN_GTR", 0x0000FF}, {"COLOR_VOI_KST2", 0x0000FF}, {"COLOR_VOI_KST1", 0xCD0000},
    {"COLOR_VOI_UP_B", 0xFF00FF}, {"COLOR_VOI_DOWN_B", 0xFF0000}, {"COLOR_VOI_BW", 0x00FF00},
    {"COLOR_VOI_KLT_UP", 0xFF0000}, {"COLOR_VOI_KLT", 0x0000FF}, {"COLOR_VOI_KLT_LOW", 0xFF0000},
    {"COLOR_VOI_ALL_JAWS", 0xFF0000}, {"COLOR_VOI_ALL_TEETH", 0x0000FF}, {"COLOR_VOI_ALL_LIPS", 0x00FF00},
    {"COLOR_ZZ_ARROWS", 0xFFFFF0}, {"COLOR_VOLBP_UP", 0x008000}, {"COLOR_VOLBP_DOWN", 0x006400},
    {"COLOR_MA_ARROWS", 0x2222B2}, {"COLOR_VOI_ATR", 0x2222B2}, {"COLOR_PSAR_ARROW", 0x0000FF},
    {"SWTC_BANDS", 0x00FFFF},
};

// Pens that are not solid with width 1.
struct PenStyle {
    const char* name;
    // Style and width replace those of the kPens entry with the same name, while the colour still
    // comes from kPens.
    std::uint32_t style;
    std::int32_t width;
};
// PEN_CURSOR_LINE, for example, keeps its colour 0xED9564 but becomes dotted with width 2. An
// entry here only has an effect if kPens lists the same name, since BuildTable looks these up
// while walking kPens.
constexpr PenStyle kPenStyles[] = {
    {"PEN_CURSOR_LINE", kPenDot, 2},
    {"IKH_PEN6", kPenDot, 1},
    {"IKH_PEN7", kPenDot, 1},
    {"PAT_PEN_HIGH", kPenDot, 1},
};

// The data-table columns in their factory order; the first two are shown.
constexpr const char* kColumns[] = {
    "DATE", "TIC",  "BOLL", "DON",  "MAC",  "MA",   "PP",   "PSAR", "AD",   "CCI",
    "COT",  "DMI",  "HVOL", "MACD", "MOM",  "OSV",  "STRK", "WPR",  "RSI",  "SEAS",
    "HIST", "PROB", "FSTO", "SSTO", "ZZ",   "QZ9",  "ATRO", "MFI",  "CMF",  "OBV",
};
// Counts from the front of kColumns, so reordering that list changes both the positions and which
// columns start out shown.
constexpr int kShownColumns = 2;

// Threshold lines: shown flags and levels that are not all 0.
struct NamedFour {
    const char* name;
    // Written as doubles for convenience; Four converts them to the width the setting stores, so
    // one struct serves flags, integers and real levels.
    double values[4];
};
// Stored as one byte per line. {1, 1, 0, 0} switches on the first two lines and leaves the other
// two off.
constexpr NamedFour kThresholdShown[] = {
    {"THRESH_SHOW_CCI", {1, 1, 0, 0}},
    {"THRESH_SHOW_FSTO", {1, 1, 0, 0}},
    {"THRESH_SHOW_SSTO", {1, 1, 0, 0}},
};
// Stored as four doubles in the same line order as the shown flags, so for THRESH_CCI the first
// line is at 100 and the second at -100. Unused lines stay at 0.
constexpr NamedFour kThresholdLevels[] = {
    {"THRESH_CCI", {100, -100, 0, 0}}, {"THRESH_DMI", {40, 0, 0, 0}},
    {"THRESH_FSTO", {80, 20, 0, 0}},   {"THRESH_SSTO", {80, 20, 0, 0}},
    {"THRESH_WPR", {80, 20, 0, 0}},    {"THRESH_MFI", {75, 25, 0, 0}},
    {"THRESH_RSI", {70, 30, 0, 0}},    {"THRESH_SRSI", {70, 30, 0, 0}},
    {"THRESH_ULT", {70, 30, 0, 0}},
};
// Stored as four 32-bit integers, unlike the two lists above, so these entries need their own
// conversion in BuildTable.
constexpr NamedFour kThresholdUnits[] = {
    {"THRESH_PV_CCI", {1, 1, 0, 0}},
};
// Shared by the settings whose name starts with THRESH_LOG_; BuildTable finds them by that prefix,
// so they are not listed by name here.
constexpr std::uint32_t kThresholdPen = 0xE16941;

// The face name is missing on purpose from the entries: MakeFont gives them all Arial, and only
// height, weight and character set vary.
struct NamedFont {
    const char* name;
    std::int32_t height;
    std::int32_t weight;
    std::uint8_t charSet;
};
constexpr NamedFont kFonts[] = {
    {"ORDER_FONT", 100, 700, 0},     {"OPTION_PUT_FONT", 100, 700, 0},
    {"OPTION_CALL_FONT", 100, 700, 0}, {"ORDER_AP_FONT", 100, 700, 0},
    {"PHYSICAL_ORDER_FONT", 100, 700, 0}, {"PAT_FONT", 70, 700, 0},
    {"FONT_PVT", 100, 700, 1},       {"FONT_CHTTITLE", 100, 700, 1},
    {"FONT_TOOLS", 100, 700, 1},     {"ZZ_FONT", 75, 400, 1},
    {"FONT_CHTSCROLL", 75, 400, 1},  {"FONT_TEXTBOX", 80, 400, 1},
};

// The one width is written to both coordinates of the pen's width. The default arguments give the
// plain solid pen of width 1 that most callers want.
LogPen MakePen(std::uint32_t color, std::uint32_t style = kPenSolid, std::int32_t width = 1) {
    LogPen pen;
    pen.style = style;
    pen.width = {width, width};
    pen.color = color;
    return pen;
}

// Builds the wide-character form of the font. BuildTable must still convert it with LogFontWToA
// before storing, because the stored form is the narrow one.
LogFont MakeFont(std::int32_t height, std::int32_t weight, std::uint8_t charSet) {
    LogFont font;
    font.height = height;
    font.weight = weight;
    font.charSet = charSet;
    font.SetFaceName(L"Arial");
    return font;
}

// The look every drawing tool starts from.
ToolStyle ToolTemplate() {
    ToolStyle t;
    t.foreground = MakePen(0xE16941);
    t.background = MakePen(0x002323);
    t.font = MakeFont(100, 700, 0);
    t.fontColor = 0xFFFFFF;
    t.flags = 0x02000001;
    return t;
}

// How each tool's block differs from the template.
struct ToolDiff {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing, which also
    // lets the whole list be constexpr.
    void (*apply)(ToolStyle&);
};
// A change replaces a field outright and does not add bits to it, so a flags value here must be
// the complete word. A field that is not mentioned keeps the template's value: TOOL_PREFS_Text
// changes only the font height and so keeps flags 0x02000001.
constexpr ToolDiff kToolDiffs[] = {
    {"TOOL_PREFS_CrossHair", [](ToolStyle& t) { t.flags = 0x02001881; }},
    {"TOOL_PREFS_Line", [](ToolStyle& t) { t.flags = 0x02060001; }},
    {"TOOL_PREFS_MultiLine", [](ToolStyle& t) { t.flags = 0x02020000; t.optional[0] = 1; }},
    {"TOOL_PREFS_OneTwoThree",
     [](ToolStyle& t) {
         t.flags = 0x02020043;
         t.flags2 = 0xB00;
         t.optional[1] = t.optional[2] = t.optional[3] = 2;
     }},
    {"TOOL_PREFS_HeadShoulder", [](ToolStyle& t) { t.foreground.width.x = 0; t.flags = 0x02000003; }},
    {"TOOL_PREFS_Channel", [](ToolStyle& t) { t.flags = 0x01020001; }},
    {"TOOL_PREFS_Wedge", [](ToolStyle& t) { t.flags = 0x01020001; }},
    {"TOOL_PREFS_Arc", [](ToolStyle& t) { t.flags = 0x01020001; }},
    {"TOOL_PREFS_Rectangle", [](ToolStyle& t) { t.flags = 0x01020001; }},
    {"TOOL_PREFS_Circle", [](ToolStyle& t) { t.flags = 0x01020001; }},
    {"TOOL_PREFS_PercentRuler", [](ToolStyle& t) { t.flags = 0x01200001; t.optional[0] = 50; }},
    {"TOOL_PREFS_TrendChannel", [](ToolStyle& t) { t.flags = 0x03020001; }},
    {"TOOL_PREFS_MultiFan", [](ToolStyle& t) { t.flags = 0x02020001; }},
    {"TOOL_PREFS_FibArc", [](ToolStyle& t) { t.flags = 0x02020001; }},
    {"TOOL_PREFS_Flag", [](ToolStyle& t) { t.flags = 0x02020001; }},
    {"TOOL_PREFS_ElliotWave",
     [](ToolStyle& t) {
         // Only the x part goes to 0; the y part stays at the 1 that MakePen wrote in the
         // template.
         t.foreground.width.x = 0;
         t.flags = 0x02020003;
         t.optional[0] = 1;
     }},
    {"TOOL_PREFS_Dart", [](ToolStyle& t) { t.foreground.width.x = 0; t.background.color = 0x00FFFF; }},
    {"TOOL_PREFS_GannFan", [](ToolStyle& t) { t.flags = 0x01000001; }},
    {"TOOL_PREFS_PitchFork",
     [](ToolStyle& t) {
         t.background.color = 0x2222B2;
         t.flags = 0x02020000;
         t.flags2 = 0x100;
         t.optional[1] = 0xFF00FF;
     }},
    {"TOOL_PREFS_FibTimeZone", [](ToolStyle& t) { t.flags = 0x00000001; }},
    {"TOOL_PREFS_Text", [](ToolStyle& t) { t.font.height = 140; }},
    {"TOOL_PREFS_FibRuler", [](ToolStyle& t) { t.flags = 0x01000401; t.optional[0] = 500; }},
    {"TOOL_PREFS_DayCalc", [](ToolStyle& t) { t.flags = 0x0202E001; }},
    {"TOOL_PREFS_Arrow", [](ToolStyle& t) { t.background.color = 0xE16941; t.flags = 0x02020001; }},
    {"TOOL_PREFS_RiskReward", [](ToolStyle& t) { t.flags = 0x02020011; t.optional[0] = 1; }},
    {"TOOL_PREFS_DollarCalc", [](ToolStyle& t) { t.flags = 0x02020001; t.optional[0] = 1; }},
    {"TOOL_PREFS_Orders", [](ToolStyle& t) { t.background.color = 0x0000C8; t.flags2 = 0x3000F; }},
    {"TOOL_PREFS_Orders_Physical", [](ToolStyle& t) { t.background.color = 0x0000C8; t.flags2 = 0x3000F; }},
    {"TOOL_PREFS_OptionsCal", [](ToolStyle& t) { t.background.color = 0xA5AF05; t.flags2 = 0x3006F; }},
    {"TOOL_PREFS_OptionsPut", [](ToolStyle& t) { t.background.color = 0xAF0096; t.flags2 = 0x3006F; }},
    {"TOOL_PREFS_RaffRegressionChannel", [](ToolStyle& t) { t.flags = 0x03020001; t.optional[1] = 5; }},
};

// ---------------------------------------------------------------- the table

enum class Mode {
    // Set accepts only entries in this mode, because it is the one with a fixed width to check
    // against.
    Bytes,         ///< copy the bytes, zeros behind
    Text,          ///< copy the text with its zero, cut to the room
    AllOnes,       ///< every byte of the room is 1
    Nothing,       ///< the buffer keeps what it held
    LocalTime1975, ///< 1 January 1975 01:01:01 local time, computed when asked
};

// The bytes are the encoded value in Bytes mode and the characters without a terminator in Text
// mode. The other modes leave them empty and produce their output, if any, when asked.
struct Default {
    Mode mode = Mode::Bytes;
    std::string bytes;
};

// The size of the result follows the type of the argument, so callers cast first: an int32 gives 4
// bytes, a double 8. T must be trivially copyable, since its memory is copied as it stands.
template <typename T>
std::string BytesOf(const T& value) {
    // Plain numbers; the host is little-endian like the stored format.
    std::string out(sizeof(T), '\0');
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}
// Stops the build on a big-endian host, where BytesOf would produce reversed numbers without any
// other sign.
static_assert(std::endian::native == std::endian::little, "stored settings are little-endian");

// Goes through StorePen so that the bytes have the stored layout and not the in-memory layout of
// LogPen. Arrays of pens are made by joining several of these results.
std::string PenBytes(const LogPen& pen) {
    StoredPen s = StorePen(pen);
    return std::string(s.begin(), s.end());
}

// Collects the table while it is being built. Construction must come first because it fills in the
// names and the zero entries; the setters then only override. Errors go into problems_ and the
// entry concerned keeps its earlier value.
class TableBuilder {
public:
    TableBuilder() {
        for (const SettingInfo& row : AllSettings()) {
            // Keeps the row's address, so the rows must stay in place as long as the builder
            // lives. Rows of kind None are entered too, so their names are known even though they
            // get no default.
            byName_[row.name] = &row;
            Default d;
            switch (row.kind) {
                // This continues the row loop, not the switch, and so skips the write to table_
                // below. A later Set on such a name finds the row but no entry, and reports a
                // problem.
                case SettingKind::None: continue;  // named, but no default
                case SettingKind::Text: d.mode = Mode::Text; break;
                case SettingKind::Time: d.mode = Mode::LocalTime1975; break;
                // Fills the full width with zeros: one element's width times the number of
                // elements. This is what makes unlisted numbers, flags and colours default to 0.
                default: d.bytes.assign(static_cast<std::size_t>(KindWidth(row.kind) * row.count), '\0');
            }
            table_[row.id] = d;
        }
    }

    // Replaces the bytes of an existing entry, and only with exactly as many bytes as the setting
    // holds. A four-byte value given to a one-byte setting is refused and recorded, and the zeros
    // remain. Setting a name twice keeps the last accepted value.
    void Set(const char* name, std::string bytes) {
        const SettingInfo* row = Row(name);
        if (!row) return;
        auto it = table_.find(row->id);
        if (it == table_.end() || it->second.mode != Mode::Bytes ||
            bytes.size() != static_cast<std::size_t>(KindWidth(row->kind) * row->count)) {
            problems_.push_back(std::string("default of ") + name + " does not fit its kind");
            return;
        }
        it->second.bytes = std::move(bytes);
    }

    // Replaces the whole entry without a width check and creates it if there was none. Bytes left
    // out become empty, so the constructor's zeros are dropped too.
    void SetMode(const char* name, Mode mode, std::string bytes = {}) {
        const SettingInfo* row = Row(name);
        if (!row) return;
        table_[row->id] = Default{mode, std::move(bytes)};
    }

    // Looks up a setting by exact name. An unknown name yields null and also leaves a problem
    // text, so it can be called purely as a check.
    const SettingInfo* Row(const char* name) {
        auto it = byName_.find(name);
        if (it == byName_.end()) {
            problems_.push_back(std::string("no setting named ") + name);
            return nullptr;
        }
        return it->second;
    }

    const std::unordered_map<std::string, const SettingInfo*>& ByName() const { return byName_; }
    // Open to BuildTable, which moves this map and the problem list out once the work is done.
    std::map<int, Default> table_;
    std::vector<std::string> problems_;

private:
    // Has no fixed order. Loops over it may handle names in any order, which is fine because each
    // step touches only the entry of its own name.
    std::unordered_map<std::string, const SettingInfo*> byName_;
};

// Joins four values in the element type of the given kind: 4 bytes in all for Bool, 16 for Int and
// 32 for anything else. The kind must match the setting, or Set refuses the result.
std::string Four(const double (&v)[4], SettingKind kind) {
    std::string out;
    for (double x : v) {
        if (kind == SettingKind::Bool) out += static_cast<char>(x != 0);
        else if (kind == SettingKind::Int) out += BytesOf(static_cast<std::int32_t>(x));
        else out += BytesOf(x);
    }
    return out;
}

// What remains of the builder: defaults by id, ordered, and the texts for entries that were
// refused or not found.
struct Table {
    std::map<int, Default> defaults;
    std::vector<std::string> problems;
};

// Runs through the lists in turn and sends each value through Set or SetMode. A bad entry does not
// stop it, so the rest of the table is still filled and the problems can be read afterwards with
// DefaultTableProblems.
Table BuildTable() {
    TableBuilder b;
    for (const char* name : kBoolOnes) b.Set(name, std::string(1, '\1'));
    for (const NamedInt& v : kInts) b.Set(v.name, BytesOf(v.value));
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        std::string name = std::string("Column ") + kColumns[i];
        // Packs position and visibility into one integer: the lowest bit says shown, the rest is
        // the position. DATE at 0 gives 1, TIC at 1 gives 3, BOLL at 2 is hidden and gives 4, and
        // OBV at 29 gives 58.
        b.Set(name.c_str(), BytesOf(static_cast<std::int32_t>(2 * i + (i < kShownColumns ? 1 : 0))));
    }
    // The choice is made between two finished byte strings. Choosing between a float and a double
    // inside one BytesOf call would promote both to double and always give 8 bytes.
    for (const NamedReal& v : kReals)
        b.Set(v.name, v.isDouble ? BytesOf(v.value) : BytesOf(static_cast<float>(v.value)));
    for (const NamedColour& v : kColours) b.Set(v.name, BytesOf(v.value));
    for (const NamedColour& v : kPens) {
        LogPen pen = MakePen(v.value);
        // Looks for an exception by name and rebuilds the pen with the same colour; without a
        // match the solid pen of width 1 stands.
        for (const PenStyle& s : kPenStyles)
            if (std::strcmp(s.name, v.name) == 0) pen = MakePen(v.value, s.style, s.width);
        b.Set(v.name, PenBytes(pen));
    }

    // Threshold lines: every pen array is four pens of one colour.
    for (const auto& [name, row] : b.ByName())
        if (name.rfind("THRESH_LOG_", 0) == 0) {
            std::string pens;
            for (int i = 0; i < 4; ++i) pens += PenBytes(MakePen(kThresholdPen));
            // Calling Set inside this loop is allowed because it changes table_ and problems_ but
            // not the name map being walked.
            b.Set(name.c_str(), pens);
        }
    for (const NamedFour& v : kThresholdShown) b.Set(v.name, Four(v.values, SettingKind::Bool));
    for (const NamedFour& v : kThresholdLevels) b.Set(v.name, Four(v.values, SettingKind::Double));
    for (const NamedFour& v : kThresholdUnits) b.Set(v.name, Four(v.values, SettingKind::Int));

    // Other arrays.
    std::string indicators(93, '\0');
    // The other 92 flags stay 0. The string's length has to equal the setting's full width, or Set
    // refuses all of it. CURRENT_INDICATOR in kInts has the same number, 29, as its default.
    indicators[29] = 1;  // the volume and open-interest panel
    b.Set("SHOW_INDICATORS", indicators);
    // Drops the stored zeros; GetProgDefault fills whatever room the caller gives with ones.
    b.SetMode("USERS_ANSWERS", Mode::AllOnes);
    b.Set("QZ9_SHOW_EACH", std::string(7, '\1'));
    std::string qz9;
    // Seven colours give seven solid pens, one for each of the seven flags set just above. The
    // order here is the order in the stored array.
    for (std::uint32_t c : {0x00FF00u, 0x32CD32u, 0x008080u, 0x238E6Bu, 0x13458Bu, 0x2222B2u, 0x0000FFu})
        qz9 += PenBytes(MakePen(c));
    b.Set("QZ9_PENS", qz9);
    // The length 7 is needed because the text holds a zero byte. Without it the string would end
    // after the first two ones and Set would refuse it. Only the third element is off.
    b.Set("IKH_SHOW_EACH", std::string("\1\1\0\1\1\1\1", 7));
    // Four pens in one array: two solid ones of width 1, then two dashed ones of width 2, all in
    // the same colour.
    b.Set("TOOL_PREFS_RaffRegressionChannel_Lines",
          PenBytes(MakePen(0xE16941)) + PenBytes(MakePen(0xE16941)) +
              PenBytes(MakePen(0xE16941, kPenDash, 2)) + PenBytes(MakePen(0xE16941, kPenDash, 2)));
    std::string exts;
    // Eight doubles of -1, 64 bytes in all. They are written out because the zero fill would give
    // 0.0 instead.
    for (int i = 0; i < 8; ++i) exts += BytesOf(-1.0);
    b.Set("TOOL_PREFS_LineExts", exts);

    // Texts: empty, except one label; the tool path and the marker texts write nothing.
    b.SetMode("123_STRING_CD", Mode::Text, "127, ");
    // The id still counts as having a default, so asking for it logs nothing, but the caller's
    // buffer keeps its contents. A caller should put a usable value there beforehand.
    b.SetMode("TOOL_PATH", Mode::Nothing);
    for (const auto& [name, row] : b.ByName())
        if (name.rfind("MARKER_", 0) == 0) b.SetMode(name.c_str(), Mode::Nothing);

    for (const NamedFont& f : kFonts) {
        // Zeroed first, so any bytes the conversion leaves alone have a fixed value in the table.
        StoredFont stored{};
        LogFontWToA(MakeFont(f.height, f.weight, f.charSet), stored);
        b.Set(f.name, std::string(stored.begin(), stored.end()));
    }
    for (const auto& [name, row] : b.ByName())
        if (row->kind == SettingKind::Tool) {
            // Each setting of kind Tool starts from the template, then takes the changes listed
            // under its name. A tool without an entry in kToolDiffs is stored with the template's
            // look unchanged.
            ToolStyle style = ToolTemplate();
            for (const ToolDiff& d : kToolDiffs)
                if (name == d.name) d.apply(style);
            StoredToolStyle stored{};
            ToolStyleToStored(stored, style);
            b.Set(name.c_str(), std::string(stored.begin(), stored.end()));
        }
    // The returned row is ignored; the call matters for the problem text it records. Without it a
    // misspelt name in kToolDiffs would simply never match in the loop above.
    for (const ToolDiff& d : kToolDiffs) b.Row(d.name);  // every named tool exists
    // The builder ends here together with its pointers to the setting rows, so the finished table
    // owns all it holds.
    return Table{std::move(b.table_), std::move(b.problems_)};
}

// The static is built on the first call, and the language makes other threads wait until that is
// done. Afterwards the table is constant, so it can be read from several threads without a lock.
const Table& TheTable() {
    static const Table table = BuildTable();
    return table;
}

// Worked out on each request so that it follows the time zone in force at that moment. In a UTC
// zone it gives 157770061 seconds since 1970: 1826 days plus 3661 seconds.
std::string LocalTime1975() {
    std::tm tm{};
    // Years count from 1900 and months from 0, so 75 and 0 mean January 1975.
    tm.tm_year = 75;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 1;
    tm.tm_min = 1;
    tm.tm_sec = 1;
    tm.tm_isdst = -1;  // the zone's own rule decides
    // Widened to 64 bits so that the result is 8 bytes whatever the size of time_t;
    // ProgDefaultWidth relies on that number.
    return BytesOf(static_cast<std::int64_t>(std::mktime(&tm)));
}

}  // namespace

// Writes the default of one setting into the caller's buffer, where size is its room in bytes. The
// result is 0 on every path, so it says nothing about success; HasProgDefault tells whether an id
// is known.
int GetProgDefault(int id, void* buffer, int size) {
    const auto& defaults = TheTable().defaults;
    auto it = defaults.find(id);
    if (it == defaults.end()) {
        // An unknown id is logged even when the buffer is null, since this check comes first. The
        // buffer is left untouched.
        platform::Log("GetProgDefault(" + std::to_string(id) + "," + platform::LogAddress(buffer) + ", " +
                      std::to_string(size) + ") case " + std::to_string(id) + ", unhandled\r\n");
        return 0;
    }
    // Must come before the copying below: with a size of 0, the text case would compute 0 - 1 as
    // an unsigned number and get a huge length.
    if (!buffer || size <= 0) return 0;
    auto* out = static_cast<char*>(buffer);
    const Default& d = it->second;
    switch (d.mode) {
        case Mode::Nothing: break;
        // Fills the caller's whole room, even where that is larger than the setting itself.
        case Mode::AllOnes: std::memset(out, 1, static_cast<std::size_t>(size)); break;
        case Mode::Text: {
            // Keeps one byte for the terminator, so a buffer of size 1 gets just the zero. Bytes
            // behind the terminator are not cleared, unlike in the case below.
            const std::size_t n = std::min(d.bytes.size(), static_cast<std::size_t>(size) - 1);
            std::memcpy(out, d.bytes.data(), n);
            out[n] = '\0';
            break;
        }
        case Mode::Bytes:
        case Mode::LocalTime1975: {
            const std::string bytes = d.mode == Mode::Bytes ? d.bytes : LocalTime1975();
            // A short buffer gets the leading bytes, which are the low ones of a number. A larger
            // one is padded with zeros, so a one-byte flag of 1 reads correctly as a 32-bit 1.
            // There is no sign extension: IKH_OFFSET1, -26 in four bytes, would read as 4294967270
            // from an 8-byte buffer.
            const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(size));
            std::memcpy(out, bytes.data(), n);
            std::memset(out + n, 0, static_cast<std::size_t>(size) - n);
            break;
        }
    }
    return 0;
}

// Also true for settings whose default writes nothing, such as TOOL_PATH, and for empty texts. It
// logs nothing for an unknown id, so it suits a check before GetProgDefault.
bool HasProgDefault(int id) { return TheTable().defaults.count(id) != 0; }

// Gives the default's size in bytes, or -1 both for an unknown id and for one without a fixed
// width, which covers texts and entries that write nothing. HasProgDefault separates the two
// cases.
int ProgDefaultWidth(int id) {
    const auto& defaults = TheTable().defaults;
    auto it = defaults.find(id);
    if (it == defaults.end()) return -1;
    switch (it->second.mode) {
        // Equals the setting's full width, because Set does not let the length of the
        // constructor's zero fill change.
        case Mode::Bytes: return static_cast<int>(it->second.bytes.size());
        case Mode::LocalTime1975: return 8;
        // This mode stores no bytes to measure, so the width comes from the setting's row: element
        // width times count.
        case Mode::AllOnes: return FindSetting(id) ? KindWidth(FindSetting(id)->kind) * FindSetting(id)->count : -1;
        default: return -1;
    }
}

// Empty when all entries matched a setting and its width. The call builds the table if needed, and
// the reference stays valid because the table is static.
const std::vector<std::string>& DefaultTableProblems() { return TheTable().problems; }

}  // namespace orva::settings
