#pragma once
// The descriptor table of a chart block's settings elements: one row per
// element (numbered families expanded, index by index, in block order) with
// its tag, value form, version window, reading rules and the member that
// holds it. Built from ChartBlockElements.inc for any settings type that has a
// member of the right type for every element; a member of another type is a
// compile error, so the table and the chart's settings cannot disagree.
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "settings/SettingTypes.h"

namespace orva::document {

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
template <> struct BlockFormType<BlockForm::Pen> { using type = orva::platform::LogPen; };
template <> struct BlockFormType<BlockForm::Font> { using type = orva::platform::LogFont; };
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
/// A row of the table as constant data (the tag a literal).
template <class S>
struct ChartBlockRowData {
    const char* tag;
    BlockRowKind kind;
    BlockForm form;
    int minVersion;
    int maxVersion;
    unsigned rules;
    int aux;
    void* (*member)(S&);
};
template <class A, BlockForm F, std::size_t N>
inline constexpr bool kFamilyOf =
    std::is_same_v<typename A::value_type, typename BlockFormType<F>::type> && std::tuple_size_v<A> >= N;
}  // namespace detail

// ChartBlockElements.inc is expanded twice: into compile-time checks of the
// members' types, and into rows of constant data. Families are unrolled
// element by element, so every row is one initializer with a literal tag and
// a plain accessor, never code that builds the table.
#define ORVA_ROW(TAG, KIND, FORM, MINV, MAXV, RULES, AUX, ACCESS) \
    {TAG, BlockRowKind::KIND, BlockForm::FORM, MINV, MAXV, RULES, AUX, ACCESS},
#define ORVA_AT(EXPR) [](S& s) -> void* { return &s.EXPR; }
#define ORVA_TH_ROWS(ST, MINV, I)                                                              \
    ORVA_ROW(#ST "_DISP_THRESH_" #I, Element, Flag, MINV, kAnyVersion, R_NONE, 0, ORVA_AT(ST##_DISP_THRESH[I])) \
    ORVA_ROW(#ST "_PEN_THRESH_" #I, Element, Pen, MINV, kAnyVersion, R_NONE, 0, ORVA_AT(ST##_PEN_THRESH[I]))    \
    ORVA_ROW(#ST "_THRESH_" #I, Element, Double, MINV, kAnyVersion, R_NONE, 0, ORVA_AT(ST##_THRESH[I]))
#define ORVA_TH_PV(ST, MINV, I) \
    ORVA_ROW(#ST "_PV_THRESH_" #I, Element, Int, MINV, kAnyVersion, R_NONE, 0, ORVA_AT(ST##_PV_THRESH[I]))
#define ORVA_F7_ROW(F1, FORM1, MINV, I) \
    ORVA_ROW(#F1 "_" #I, Element, FORM1, MINV, kAnyVersion, R_NONE, 0, ORVA_AT(F1[I]))
#define ORVA_FOUR(M, ...) M(__VA_ARGS__, 0) M(__VA_ARGS__, 1) M(__VA_ARGS__, 2) M(__VA_ARGS__, 3)
#define ORVA_TH_P_ONE(ST, MINV, I) ORVA_TH_ROWS(ST, MINV, I) ORVA_TH_PV(ST, MINV, I)
#define ORVA_TH2_PP_ONE(S1, S2, MINV, I) ORVA_TH_P_ONE(S1, MINV, I) ORVA_TH_P_ONE(S2, MINV, I)
#define ORVA_TH2_NP_ONE(S1, S2, MINV, I) ORVA_TH_ROWS(S1, MINV, I) ORVA_TH_P_ONE(S2, MINV, I)
#define ORVA_F7_PAIR_ONE(F1, FORM1, F2, FORM2, MINV, I) ORVA_F7_ROW(F1, FORM1, MINV, I) ORVA_F7_ROW(F2, FORM2, MINV, I)
#define ORVA_SEVEN(M, ...) ORVA_FOUR(M, __VA_ARGS__) M(__VA_ARGS__, 4) M(__VA_ARGS__, 5) M(__VA_ARGS__, 6)
#define ORVA_CHECK(F, MEMBER)                                                                      \
    static_assert(kHolds<BlockForm::F, std::remove_cvref_t<decltype(std::declval<S&>().MEMBER)>>, \
                  "member " #MEMBER " does not hold form " #F);
#define ORVA_CHECK_FAMILY(NAME, F, N)                                                                        \
    static_assert(detail::kFamilyOf<std::remove_cvref_t<decltype(std::declval<S&>().NAME)>, BlockForm::F, N>, \
                  "family " #NAME " does not hold " #N " of form " #F);
#define ORVA_CHECK_TH(ST)                     \
    ORVA_CHECK_FAMILY(ST##_DISP_THRESH, Flag, 4) \
    ORVA_CHECK_FAMILY(ST##_PEN_THRESH, Pen, 4)   \
    ORVA_CHECK_FAMILY(ST##_THRESH, Double, 4)
#define ORVA_CHECK_TH_PV(ST) ORVA_CHECK_TH(ST) ORVA_CHECK_FAMILY(ST##_PV_THRESH, Int, 4)
#define EL(F, TAG, MINV, RULES) ORVA_CHECK(F, TAG)
#define ELM(F, TAG, MEMBER, MINV, RULES) ORVA_CHECK(F, MEMBER)
#define ELNONE(TAG)
#define GRID(TAG) ORVA_CHECK(Grid, TAG)
#define REC(SLOT, MINV, MAXV)
#define TH_P(ST, MINV) ORVA_CHECK_TH_PV(ST)
#define TH_N(ST, MINV) ORVA_CHECK_TH(ST)
#define TH2_PP(S1, S2, MINV) ORVA_CHECK_TH_PV(S1) ORVA_CHECK_TH_PV(S2)
#define TH2_NP(S1, S2, MINV) ORVA_CHECK_TH(S1) ORVA_CHECK_TH_PV(S2)
#define F7_PAIR(F1, FORM1, F2, FORM2, MINV) ORVA_CHECK_FAMILY(F1, FORM1, 7) ORVA_CHECK_FAMILY(F2, FORM2, 7)
#define F7(F1, FORM1, MINV) ORVA_CHECK_FAMILY(F1, FORM1, 7)
#define OLD(F, TAG, STUDY, ROW, PART)
#define OLDCONV(STUDY)
#define OLD_STOCHASTICS()
#define MACD_GRADIENT_EARLY() ORVA_CHECK(Flag, SHOW_GRADIENT_MACD)

namespace detail {
/// True; a member of S of another type than its element's form fails to compile here.
template <class S>
constexpr bool ChartBlockMembersFit() {
#include "document/ChartBlockElements.inc"
    return true;
}
}  // namespace detail

#undef EL
#undef ELM
#undef ELNONE
#undef GRID
#undef REC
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

#define EL(F, TAG, MINV, RULES) ORVA_ROW(#TAG, Element, F, MINV, kAnyVersion, RULES, 0, ORVA_AT(TAG))
#define ELM(F, TAG, MEMBER, MINV, RULES) ORVA_ROW(#TAG, Element, F, MINV, kAnyVersion, RULES, 0, ORVA_AT(MEMBER))
#define ELNONE(TAG) ORVA_ROW(#TAG, Element, None, 0, kAnyVersion, R_NONE, 0, nullptr)
#define GRID(TAG) EL(Grid, TAG, 0, R_NONE)
#define REC(SLOT, MINV, MAXV) ORVA_ROW("", Record, None, MINV, MAXV, R_NONE, SLOT, nullptr)
#define TH_P(ST, MINV) ORVA_FOUR(ORVA_TH_P_ONE, ST, MINV)
#define TH_N(ST, MINV) ORVA_FOUR(ORVA_TH_ROWS, ST, MINV)
#define TH2_PP(S1, S2, MINV) ORVA_FOUR(ORVA_TH2_PP_ONE, S1, S2, MINV)
#define TH2_NP(S1, S2, MINV) ORVA_FOUR(ORVA_TH2_NP_ONE, S1, S2, MINV)
#define F7_PAIR(F1, FORM1, F2, FORM2, MINV) ORVA_SEVEN(ORVA_F7_PAIR_ONE, F1, FORM1, F2, FORM2, MINV)
#define F7(F1, FORM1, MINV) ORVA_SEVEN(ORVA_F7_ROW, F1, FORM1, MINV)
#define OLD(F, TAG, STUDY, ROW, PART) \
    ORVA_ROW(#TAG, OldBand, F, 0, 0, R_NONE, (STUDY) * 16 + (ROW) * 4 + (PART), nullptr)
#define OLDCONV(STUDY) ORVA_ROW("", OldBandConvert, None, 0, 0, R_NONE, STUDY, nullptr)
#define OLD_STOCHASTICS() ORVA_ROW("", OldStochastics, None, 0, 10, R_NONE, 0, nullptr)
#define MACD_GRADIENT_EARLY() \
    ORVA_ROW("SHOW_GRADIENT_MACD", MacdGradientEarly, Flag, 0, kAnyVersion, R_NONE, 0, ORVA_AT(SHOW_GRADIENT_MACD))

/// The table for settings type S, built once from constant rows.
template <class S>
const std::vector<ChartBlockElement<S>>& ChartBlockElements() {
    using namespace block_rule;
    [[maybe_unused]] constexpr unsigned R_NONE = kNone, R_ARROW = kArrow, R_EXACT1 = kExact1,
                                        R_FACTORY0 = kFactory0, R_FACTORY1 = kFactory1, R_DON_LOWER = kDonLower,
                                        R_CRS_ORDER = kCrsOrder, R_SWTC_BLUE = kSwtcBlue, R_PAT_3BWR = kPat3bwr,
                                        R_ALSO_HRBG = kAlsoHrbg, R_MACD_GRADIENT = kMacdGradient;
    static_assert(detail::ChartBlockMembersFit<S>());
    static constexpr detail::ChartBlockRowData<S> kRows[] = {
#include "document/ChartBlockElements.inc"
    };
    static const std::vector<ChartBlockElement<S>> table = [] {
        std::vector<ChartBlockElement<S>> v;
        v.reserve(std::size(kRows));
        for (const auto& r : kRows) {
            ChartBlockElement<S> row;
            row.tag = r.tag;
            row.kind = r.kind;
            row.form = r.form;
            row.minVersion = r.minVersion;
            row.maxVersion = r.maxVersion;
            row.rules = r.rules;
            row.aux = r.aux;
            row.member = r.member;
            v.push_back(std::move(row));
        }
        return v;
    }();
    return table;
}

#undef EL
#undef ELM
#undef ELNONE
#undef GRID
#undef REC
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
#undef ORVA_ROW
#undef ORVA_AT
#undef ORVA_TH_ROWS
#undef ORVA_TH_PV
#undef ORVA_F7_ROW
#undef ORVA_FOUR
#undef ORVA_SEVEN
#undef ORVA_TH_P_ONE
#undef ORVA_TH2_PP_ONE
#undef ORVA_TH2_NP_ONE
#undef ORVA_F7_PAIR_ONE
#undef ORVA_CHECK
#undef ORVA_CHECK_FAMILY
#undef ORVA_CHECK_TH
#undef ORVA_CHECK_TH_PV

}  // namespace orva::document
