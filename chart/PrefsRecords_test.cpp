// The nine settings records used the way the chart uses them: through the
// common interface only.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/IPreference.h"
#include "chart/PrefsIndicatorBollingerBands.h"
#include "chart/PrefsIndicatorDMI.h"
#include "chart/PrefsIndicatorFSTO.h"
#include "chart/PrefsIndicatorMAC.h"
#include "chart/PrefsIndicatorMOM.h"
#include "chart/PrefsIndicatorPivot.h"
#include "chart/PrefsIndicatorSSTO.h"
#include "chart/PrefsIndicatorVOI.h"
#include "chart/PrefsOverlayVBP.h"
#include "chart/PrefsTesting.h"

namespace orva::chart {
namespace {

// A record of one class held by value, reached through the interface.
struct AnyRecord {
    // Records are owned and destroyed through AnyRecord pointers, so the destructor has to be
    // virtual for the Holder and its record to be destroyed properly.
    virtual ~AnyRecord() = default;
    virtual IPreference& Get() = 0;
};
template <class R>
struct Holder final : AnyRecord {
    R record;
    IPreference& Get() override { return record; }
};

// One row of the table: a printable name, a maker that builds a fresh record on each call, and the
// text that moves the record off its factory state.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<AnyRecord>()> make;
    // An element present in every version the record reads, and its changed form.
    const char* element;
};

template <class R>
std::unique_ptr<AnyRecord> Make() {
    return std::make_unique<Holder<R>>();
}

// The list is built once and keeps its addresses, which lets the copy test tell kinds apart by
// comparing entry addresses.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"Bollinger Bands", Make<PrefsIndicatorBollingerBands>, "<BOLL_PRD>77</BOLL_PRD>"},
        {"DMI", Make<PrefsIndicatorDMI>, "<PERIOD_DMI>77</PERIOD_DMI>"},
        {"momentum", Make<PrefsIndicatorMOM>, "<PERIOD_MOM>77</PERIOD_MOM>"},
        {"fast stochastic", Make<PrefsIndicatorFSTO>, "<PERIOD_FSTO>77</PERIOD_FSTO>"},
        {"slow stochastic", Make<PrefsIndicatorSSTO>, "<PERIOD_SSTO>77</PERIOD_SSTO>"},
        {"moving-average channel", Make<PrefsIndicatorMAC>, "<DATA_10X8_1>77</DATA_10X8_1>"},
        {"pivot points", Make<PrefsIndicatorPivot>, "<PIVOT_TYPE>77</PIVOT_TYPE>"},
        {"volume and open interest", Make<PrefsIndicatorVOI>, "<PEN_OI>77,0,1</PEN_OI>"},
        {"volume by price", Make<PrefsOverlayVBP>, "<VAL_VOLBP_NUM_BARS>77</VAL_VOLBP_NUM_BARS>"},
    };
    return kinds;
}

// The record's text after reading `element` into its factory state.
std::string Changed(const Kind& k, AnyRecord& r) {
    // Factory state comes first, so the text returned differs from the factory text by nothing but
    // the element read.
    r.Get().LoadFactoryDefaults(false);
    int cursor = 0;
    r.Get().ReadTags(k.element, cursor, 22);
    // A cursor still at 0 would mean that the element was not consumed.
    EXPECT_GT(cursor, 0) << k.name;
    return r.Get().WriteTags();
}

class RecordsTest : public test::PrefsStoreTest {};

TEST_F(RecordsTest, EachRecordRoundTripsThroughTextAndTheProfile) {
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.name);
        auto a = k.make();
        const std::string text = Changed(k, *a);
        auto factory = k.make();
        factory->Get().LoadFactoryDefaults(false);
        // Without this check the round trips below could pass on a record that had ignored its
        // element and still held factory values.
        EXPECT_NE(text, factory->Get().WriteTags());

        auto b = k.make();
        b->Get().LoadFactoryDefaults(false);
        int cursor = 0;
        // The second record starts from factory values, so equal text can come only from what
        // ReadTags took in.
        b->Get().ReadTags(text, cursor, 22);
        EXPECT_EQ(b->Get().WriteTags(), text);

        a->Get().SaveUserDefaults(false);
        auto c = k.make();
        c->Get().LoadUserDefaults(false);
        EXPECT_EQ(c->Get().WriteTags(), text);

        // Factory defaults again after the profile changed.
        c->Get().LoadFactoryDefaults(false);
        EXPECT_EQ(c->Get().WriteTags(), factory->Get().WriteTags());
    }
}

// Runs every ordered pair of kinds: nine kinds give 81 pairs, of which the nine on the diagonal
// must copy and the other 72 must leave the target untouched.
TEST_F(RecordsTest, CopyTakesOnlyARecordOfTheSameClass) {
    const auto& kinds = Kinds();
    for (const Kind& to : kinds) {
        for (const Kind& from : kinds) {
            SCOPED_TRACE(std::string(from.name) + " into " + to.name);
            auto source = from.make();
            const std::string sourceText = Changed(from, *source);
            auto target = to.make();
            target->Get().LoadFactoryDefaults(false);
            const std::string before = target->Get().WriteTags();
            target->Get().CopyFrom(source->Get());
            // Source and target start from different states, so a copy that wrongly did nothing
            // shows on the diagonal.
            EXPECT_EQ(target->Get().WriteTags(), &from == &to ? sourceText : before);
        }
    }
}

}  // namespace
}  // namespace orva::chart
