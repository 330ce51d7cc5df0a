/*
 * Builds the tables behind three settings pages, one accessor per page. A table is put together on
 * the first call of its accessor and kept in a function-local static, and the static definition
 * beside it takes its rows from it, so the table has to be declared first. The hooks are empty, so
 * what a control does on load or change rests on the fields of its row.
 */
#include "prefs/AtrBwGatorPages.h"

#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

/// A Gator edit: stored as typed and recomputed, without a beep; a period
/// below 1 or a shift below 0 never reaches the computation (it stores the least).
PageRow GatorEdit(int control, std::string_view setting, std::int32_t least, bool joins) {
    PageRow r;
    r.control = control;
    r.kind = Control::IntEdit;
    r.setting = setting;
    r.effects = effect::kInvalidate;
    // The callers pass 1 for the periods and 0 for the shifts, so a shift of 0 is a legal value
    // while a period of 0 is not.
    r.floor = least;
    r.joins = joins;
    return r;
}

}  // namespace

const PageDef& AtrPageDef() {
    // The using directive in the lambda looks up namespace names alone, so it finds the namespace
    // and not the static vector of the same name that is being initialised.
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"Period"), Period(573, "ATR_PERIOD", effect::kInvalidate, -1, nullptr, true),
                      Label(L"Line")},
                     Pen("PEN_ATR", {460, 818, 845}),
                     ThresholdSection("ATR_DISP_THRESH", "ATR_THRESH", "ATR_PV_THRESH", "ATR_PEN_THRESH")});
    }();
    static const PageDef def{.kind = kAtrKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& BandWidthPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace b = bandwidth;
        // The deviation goes through the same builder as the period, not the PositiveEdit kind
        // with a fallback that the Bollinger page gives its own deviation.
        return Join({{Label(L"Period"), Period(b::kPeriod, "BW_PERIOD", effect::kInvalidate, -1, nullptr, true),
                      Label(L"% Deviation"),
                      Period(b::kDeviation, "BW_DEVIATION", effect::kInvalidate, -1, nullptr, true), Label(L"Type"),
                      Combo(b::kType, "BW_TYPE", AverageTypeItems(), effect::kInvalidate, nullptr, true), Label(L"Data"),
                      Combo(b::kData, "BW_DATA", PriceFieldItems(), effect::kInvalidate, nullptr, true), Label(L"Line")},
                     Pen("PEN_BW", {460, 818, 845}),
                     ThresholdSection("BW_DISP_THRESH", "BW_THRESH", "BW_PV_THRESH", "BW_PEN_THRESH")});
    }();
    static const PageDef def{.kind = kBandWidthKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& GatorPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace g = gator;
        // The two colour rows name pen settings, so they are marked to edit the colour part of the
        // pen. The page offers no style or width for these lines.
        PageRow up = Colour(g::kUpColour, "PEN_GTR_UP", nullptr, true);
        up.pen = PenPart::Colour;
        PageRow down = Colour(g::kDownColour, "PEN_GTR_DOWN", nullptr, true);
        down.pen = PenPart::Colour;
        // The rows run jaws, teeth, lips, but the identifiers run jaws, lips, teeth (583, 584, 585
        // for the periods), so an identifier cannot be counted up from the row order.
        return Join({{ColumnHeads(L""), Label(L"Period", true), Label(L"Shift", true), Label(L"Jaws"),
                      GatorEdit(g::kJawsPeriod, "GTR_JAWS_PERIOD", 1, true),
                      GatorEdit(g::kJawsShift, "GTR_JAWS_OFFSET", 0, true), Label(L"Teeth"),
                      GatorEdit(g::kTeethPeriod, "GTR_TEETH_PERIOD", 1, true),
                      GatorEdit(g::kTeethShift, "GTR_TEETH_OFFSET", 0, true), Label(L"Lips"),
                      GatorEdit(g::kLipsPeriod, "GTR_LIPS_PERIOD", 1, true),
                      GatorEdit(g::kLipsShift, "GTR_LIP_OFFSET", 0, true), Label(L"Type"),
                      Combo(g::kType, "GTR_TYPE", AverageTypeItems(), effect::kInvalidate, nullptr, true), Label(L"Data"),
                      Combo(g::kData, "GTR_DATA", PriceFieldItems(), effect::kInvalidate, nullptr, true), Label(L"Up"), up,
                      Label(L"Down", true), down, Check(1021, "SHOW_GRADIENT_GTR", L"Show Gradient Color")},
                     ThresholdSection("GTR_DISP_THRESH", "GTR_THRESH", "GTR_PV_THRESH", "GTR_PEN_THRESH")});
    }();
    static const PageDef def{.kind = kGatorKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
