#pragma once
// The descriptor table of a chart block's settings elements: one row per
// element (numbered families expanded, index by index, in block order) with
// its tag, value form, version window, reading rules and the member that
// holds it. Built from ChartBlockElements.inc for any settings type that has a
// member of the right type for every element; a member of another type is a
// compile error, so the table and the chart's settings cannot disagree.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "settings/SettingTypes.h"

namespace orvadoc {

/// How an element's value is held and written.
enum class BlockForm : std::uint8_t {
    Flag,     ///< byte; written 1 or 0; read true for any number but 0
    Int,      ///< int32 "%d"
    Byte,     ///< byte written as its number; read as a flag
    IntFlag,  ///< int32 written 1 when not 0; read as 0 or 1
    Colour,   ///< uint32 "%X"; text without a hex digit keeps the value
    Float,    ///< single written "%f"
    Double,   ///< double "%f"
    Pen,      ///< "%X,%d,%d"
    Font,     ///< "%s,%d,%d,%d,%d,%d,%d"
    Text,     ///< wide text as UTF-8, "&", "<" and ">" escaped
    Grid,     ///< eight int32, each "%d "
    None,     ///< no member: written as 0, read and dropped
};

/// What a row stands for.
enum class BlockRowKind : std::uint8_t {
    Element,            ///< one element of a member
    Record,             ///< a settings record's own elements (aux: record slot 1 to 9)
    MacdGradientEarly,  ///< SHOW_GRADIENT_MACD where older writers put it (read only)
    OldBand,            ///< old band element, books of version 0 (read only)
    OldBandConvert,     ///< puts the old band elements into rows 0 and 1 (read only)
    OldStochastics,     ///< the stochastic elements of books before version 11 (read only)
};

/// Reading rules of an element.
namespace block_rule {
inline constexpr unsigned kNone = 0;
inline constexpr unsigned kArrow = 1;          ///< after the lookup a 2 becomes 1
inline constexpr unsigned kExact1 = 2;         ///< flag true only for exactly 1
inline constexpr unsigned kFactory0 = 4;       ///< missing: factory value 0
inline constexpr unsigned kFactory1 = 8;       ///< missing: factory value 1
inline constexpr unsigned kDonLower = 16;      ///< missing: DON_PERIOD
inline constexpr unsigned kCrsOrder = 32;      ///< CRS_PERIOD never above CRS_PERIOD2
inline constexpr unsigned kSwtcBlue = 64;      ///< old numbering below version 9
inline constexpr unsigned kPat3bwr = 128;      ///< decimal truncated below version 17
inline constexpr unsigned kAlsoHrbg = 256;     ///< read under KOLM or HRBG
inline constexpr unsigned kMacdGradient = 512; ///< only when not read at the earlier place
}  // namespace block_rule

/// Highest book version that any row accepts.
inline constexpr int kAnyVersion = 1 << 30;

/// The program type that holds an element of a form.
template <BlockForm F> struct BlockFormType;
template <> struct BlockFormType<BlockForm::Flag> { using type = std::uint8_t; };
template <> struct BlockFormType<BlockForm::Int> { using type = std::int32_t; };
template <> struct BlockFormType<BlockForm::Byte> { using type = std::uint8_t; };
template <> struct BlockFormType<BlockForm::IntFlag> { using type = std::int32_t; };
template <> struct BlockFormType<BlockForm::Colour> { using type = std::uint32_t; };
template <> struct BlockFormType<BlockForm::Float> { using type = float; };
template <> struct BlockFormType<BlockForm::Double> { using type = double; };
template <> struct BlockFormType<BlockForm::Pen> { using type = orva::settings::LogPen; };
template <> struct BlockFormType<BlockForm::Font> { using type = orva::settings::LogFont; };
template <> struct BlockFormType<BlockForm::Text> { using type = std::wstring; };
template <> struct BlockFormType<BlockForm::Grid> { using type = std::array<std::int32_t, 8>; };

/// True when a member of type T may hold an element of form F (a colour may
/// also be held as a signed 32-bit number).
template <BlockForm F, class T>
inline constexpr bool kHolds = std::is_same_v<T, typename BlockFormType<F>::type> ||
                               (F == BlockForm::Colour && std::is_same_v<T, std::int32_t>);

/// One row of the table.
template <class S>
struct ChartBlockElement {
    std::string tag;  ///< without brackets, family index filled in
    BlockRowKind kind = BlockRowKind::Element;
    BlockForm form = BlockForm::None;
    int minVersion = 0;
    int maxVersion = kAnyVersion;
    unsigned rules = block_rule::kNone;
    int aux = 0;  ///< record slot; for old band rows study * 16 + row * 4 + part
    void* (*member)(S&) = nullptr;

    bool ReadAt(int version) const { return version >= minVersion && version <= maxVersion; }
    bool Has(unsigned rule) const { return (rules & rule) != 0; }
    bool Written() const { return kind == BlockRowKind::Element || kind == BlockRowKind::Record; }
};

namespace detail {
template <auto M, int I, class S>
void* ArrayAt(S& s) {
    return &(s.*M)[I];
}
template <auto M, class S, std::size_t... I>
constexpr std::array<void* (*)(S&), sizeof...(I)> ArrayAccessors(std::index_sequence<I...>) {
    return {&ArrayAt<M, static_cast<int>(I), S>...};
}
template <class S>
void AddRow(std::vector<ChartBlockElement<S>>& rows, std::string tag, BlockForm form, int minVersion,
            unsigned rules, void* (*member)(S&)) {
    ChartBlockElement<S> row;
    row.tag = std::move(tag);
    row.form = form;
    row.minVersion = minVersion;
    row.rules = rules;
    row.member = member;
    rows.push_back(std::move(row));
}
template <class S>
void AddSpecial(std::vector<ChartBlockElement<S>>& rows, BlockRowKind kind, std::string tag, BlockForm form,
                int minVersion, int maxVersion, int aux) {
    ChartBlockElement<S> row;
    row.tag = std::move(tag);
    row.kind = kind;
    row.form = form;
    row.minVersion = minVersion;
    row.maxVersion = maxVersion;
    row.aux = aux;
    rows.push_back(std::move(row));
}
template <class A, BlockForm F>
inline constexpr bool kFamilyOf = std::is_same_v<typename A::value_type, typename BlockFormType<F>::type>;
}  // namespace detail

/// The table for settings type S, built once.
template <class S>
const std::vector<ChartBlockElement<S>>& ChartBlockElements() {
    static const std::vector<ChartBlockElement<S>> table = [] {
        using namespace block_rule;
        using detail::AddRow;
        using detail::AddSpecial;
        std::vector<ChartBlockElement<S>> v;
        constexpr unsigned R_NONE = kNone, R_ARROW = kArrow, R_EXACT1 = kExact1, R_FACTORY0 = kFactory0,
                           R_FACTORY1 = kFactory1, R_DON_LOWER = kDonLower, R_CRS_ORDER = kCrsOrder,
                           R_SWTC_BLUE = kSwtcBlue, R_PAT_3BWR = kPat3bwr, R_ALSO_HRBG = kAlsoHrbg,
                           R_MACD_GRADIENT = kMacdGradient;
#define ORVA_CHECK(F, MEMBER)                                                                          \
    static_assert(kHolds<BlockForm::F, std::remove_cvref_t<decltype(std::declval<S&>().MEMBER)>>,     \
                  "member " #MEMBER " does not hold form " #F);
#define EL(F, TAG, MINV, RULES)                                                                        \
    ORVA_CHECK(F, TAG)                                                                                 \
    AddRow<S>(v, #TAG, BlockForm::F, MINV, RULES, [](S& s) -> void* { return &s.TAG; });
#define ELM(F, TAG, MEMBER, MINV, RULES)                                                               \
    ORVA_CHECK(F, MEMBER)                                                                              \
    AddRow<S>(v, #TAG, BlockForm::F, MINV, RULES, [](S& s) -> void* { return &s.MEMBER; });
#define ELNONE(TAG) AddRow<S>(v, #TAG, BlockForm::None, 0, R_NONE, nullptr);
#define GRID(TAG) EL(Grid, TAG, 0, R_NONE)
#define REC(SLOT, MINV, MAXV) AddSpecial<S>(v, BlockRowKind::Record, "", BlockForm::None, MINV, MAXV, SLOT);
#define ORVA_FAMILY(NAME, F, N)                                                                        \
    static_assert(detail::kFamilyOf<std::remove_cvref_t<decltype(std::declval<S&>().NAME)>, BlockForm::F>, \
                  "family " #NAME " does not hold form " #F);                                         \
    constexpr auto NAME##_at =                                                                         \
        detail::ArrayAccessors<&S::NAME, S>(std::make_index_sequence<N>{});
#define ORVA_TH_DECL(ST, PV)                                                                           \
    ORVA_FAMILY(ST##_DISP_THRESH, Flag, 4)                                                             \
    ORVA_FAMILY(ST##_PEN_THRESH, Pen, 4)                                                               \
    ORVA_FAMILY(ST##_THRESH, Double, 4)
#define ORVA_TH_ROWS(ST, PV, MINV, I)                                                                  \
    AddRow<S>(v, #ST "_DISP_THRESH_" + std::to_string(I), BlockForm::Flag, MINV, R_NONE, ST##_DISP_THRESH_at[I]); \
    AddRow<S>(v, #ST "_PEN_THRESH_" + std::to_string(I), BlockForm::Pen, MINV, R_NONE, ST##_PEN_THRESH_at[I]);    \
    AddRow<S>(v, #ST "_THRESH_" + std::to_string(I), BlockForm::Double, MINV, R_NONE, ST##_THRESH_at[I]);
#define ORVA_TH_PV(ST, MINV, I)                                                                        \
    AddRow<S>(v, #ST "_PV_THRESH_" + std::to_string(I), BlockForm::Int, MINV, R_NONE, ST##_PV_THRESH_at[I]);
#define TH_P(ST, MINV)                                                                                 \
    {                                                                                                  \
        ORVA_TH_DECL(ST, 1) ORVA_FAMILY(ST##_PV_THRESH, Int, 4)                                        \
        for (int i = 0; i < 4; ++i) { ORVA_TH_ROWS(ST, 1, MINV, i) ORVA_TH_PV(ST, MINV, i) }           \
    }
#define TH_N(ST, MINV)                                                                                 \
    {                                                                                                  \
        ORVA_TH_DECL(ST, 0)                                                                            \
        for (int i = 0; i < 4; ++i) { ORVA_TH_ROWS(ST, 0, MINV, i) }                                   \
    }
#define TH2_PP(S1, S2, MINV)                                                                           \
    {                                                                                                  \
        ORVA_TH_DECL(S1, 1) ORVA_FAMILY(S1##_PV_THRESH, Int, 4)                                        \
        ORVA_TH_DECL(S2, 1) ORVA_FAMILY(S2##_PV_THRESH, Int, 4)                                        \
        for (int i = 0; i < 4; ++i) {                                                                  \
            ORVA_TH_ROWS(S1, 1, MINV, i) ORVA_TH_PV(S1, MINV, i)                                       \
            ORVA_TH_ROWS(S2, 1, MINV, i) ORVA_TH_PV(S2, MINV, i)                                       \
        }                                                                                              \
    }
#define TH2_NP(S1, S2, MINV)                                                                           \
    {                                                                                                  \
        ORVA_TH_DECL(S1, 0)                                                                            \
        ORVA_TH_DECL(S2, 1) ORVA_FAMILY(S2##_PV_THRESH, Int, 4)                                        \
        for (int i = 0; i < 4; ++i) {                                                                  \
            ORVA_TH_ROWS(S1, 0, MINV, i)                                                               \
            ORVA_TH_ROWS(S2, 1, MINV, i) ORVA_TH_PV(S2, MINV, i)                                       \
        }                                                                                              \
    }
#define F7_PAIR(F1, FORM1, F2, FORM2, MINV)                                                            \
    {                                                                                                  \
        ORVA_FAMILY(F1, FORM1, 7) ORVA_FAMILY(F2, FORM2, 7)                                            \
        for (int i = 0; i < 7; ++i) {                                                                  \
            AddRow<S>(v, #F1 "_" + std::to_string(i), BlockForm::FORM1, MINV, R_NONE, F1##_at[i]);     \
            AddRow<S>(v, #F2 "_" + std::to_string(i), BlockForm::FORM2, MINV, R_NONE, F2##_at[i]);     \
        }                                                                                              \
    }
#define F7(F1, FORM1, MINV)                                                                            \
    {                                                                                                  \
        ORVA_FAMILY(F1, FORM1, 7)                                                                      \
        for (int i = 0; i < 7; ++i)                                                                    \
            AddRow<S>(v, #F1 "_" + std::to_string(i), BlockForm::FORM1, MINV, R_NONE, F1##_at[i]);     \
    }
#define OLD(F, TAG, STUDY, ROW, PART)                                                                  \
    AddSpecial<S>(v, BlockRowKind::OldBand, #TAG, BlockForm::F, 0, 0, (STUDY) * 16 + (ROW) * 4 + (PART));
#define OLDCONV(STUDY) AddSpecial<S>(v, BlockRowKind::OldBandConvert, "", BlockForm::None, 0, 0, STUDY);
#define OLD_STOCHASTICS() AddSpecial<S>(v, BlockRowKind::OldStochastics, "", BlockForm::None, 0, 10, 0);
#define MACD_GRADIENT_EARLY()                                                                          \
    AddSpecial<S>(v, BlockRowKind::MacdGradientEarly, "SHOW_GRADIENT_MACD", BlockForm::Flag, 0,       \
                  kAnyVersion, 0);                                                                     \
    v.back().member = [](S& s) -> void* { return &s.SHOW_GRADIENT_MACD; };
#include "document/ChartBlockElements.inc"
#undef EL
#undef ELM
#undef ELNONE
#undef GRID
#undef REC
#undef ORVA_FAMILY
#undef ORVA_TH_DECL
#undef ORVA_TH_ROWS
#undef ORVA_TH_PV
#undef TH_P
#undef TH_N
#undef TH2_PP
#undef TH2_NP
#undef F7_PAIR
#undef F7
#undef OLD
#undef OLDCONV
#undef OLD_STOCHASTICS
#undef MACD_GRADIENT_EARLY
#undef ORVA_CHECK
        (void)R_NONE;
        return v;
    }();
    return table;
}

}  // namespace orvadoc
