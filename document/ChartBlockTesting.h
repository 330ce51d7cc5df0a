#pragma once
// Test helpers of the chart block: a plain settings type with one member per
// element of the descriptor table (so the table is exercised without a
// chart), and a settings record stand-in that writes and reads one element.
#include <array>
#include <cstdint>
#include <string>

#include "chart/IPreference.h"
#include "document/ChartBlockTable.h"
#include "document/ChartBlockValues.h"
#include "settings/TaggedText.h"

namespace orva::document::test {

struct BlockTestSettings {
#define ORVA_T(F) typename BlockFormType<BlockForm::F>::type
#define EL(F, TAG, MINV, RULES) ORVA_T(F) TAG{};
#define ELM(F, TAG, MEMBER, MINV, RULES)
#define ELNONE(TAG)
#define GRID(TAG) std::array<std::int32_t, 8> TAG{};
#define REC(SLOT, MINV, MAXV)
#define ORVA_TH(ST)                                                                                    \
    std::array<std::uint8_t, 4> ST##_DISP_THRESH{};                                                    \
    std::array<orva::platform::LogPen, 4> ST##_PEN_THRESH{};                                           \
    std::array<double, 4> ST##_THRESH{};
#define TH_P(ST, MINV) ORVA_TH(ST) std::array<std::int32_t, 4> ST##_PV_THRESH{};
#define TH_N(ST, MINV) ORVA_TH(ST)
#define TH2_PP(S1, S2, MINV) TH_P(S1, MINV) TH_P(S2, MINV)
#define TH2_NP(S1, S2, MINV) TH_N(S1, MINV) TH_P(S2, MINV)
#define F7_PAIR(F1, FORM1, F2, FORM2, MINV) std::array<ORVA_T(FORM1), 7> F1{}; std::array<ORVA_T(FORM2), 7> F2{};
#define F7(F1, FORM1, MINV) std::array<ORVA_T(FORM1), 7> F1{};
#define OLD(F, TAG, STUDY, ROW, PART)
#define OLDCONV(STUDY)
#define OLD_STOCHASTICS()
#define MACD_GRADIENT_EARLY()
#include "document/ChartBlockElements.inc"
#undef EL
#undef ELM
#undef ELNONE
#undef GRID
#undef REC
#undef ORVA_TH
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
#undef ORVA_T
    std::uint8_t HRBG = 0;  ///< written under KOLM
};

/// A settings record that holds one integer under its own tag.
class FakeRecord final : public orva::chart::IPreference {
    std::string tag_;

public:
    explicit FakeRecord(std::string tag, int initial = 0) : tag_(std::move(tag)), value(initial) {}
    void LoadFactoryDefaults(bool) override {}
    void LoadUserDefaults(bool) override {}
    void SaveUserDefaults(bool) override {}
    void CopyFrom(const IPreference&) override {}
    void ReadTags(const std::string& text, int& cursor, std::int32_t version) override {
        lastVersion = version;
        ++reads;
        const std::string v = orva::settings::ExtractTagValue(text, OpenTag(tag_), cursor);
        if (v != orva::settings::kTagError) value = ReadInt(v);
    }
    std::string WriteTags() override {
        return OpenTag(tag_) + std::to_string(value) + CloseTag(tag_) + "\r\n";
    }
    void Validate() override {}

    int value = 0;
    int reads = 0;
    int lastVersion = -1;
};

}  // namespace orva::document::test
