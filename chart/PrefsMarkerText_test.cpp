// The marker texts of the settings records are free text inside a chart's
// block: whatever they hold, they neither end the block nor forge elements.
#include <gtest/gtest.h>

#include <string>

#include "chart/PrefsIndicatorDMI.h"
#include "chart/PrefsIndicatorFSTO.h"
#include "chart/PrefsIndicatorMOM.h"
#include "chart/PrefsIndicatorSSTO.h"
#include "chart/PrefsIndicatorVOI.h"
#include "chart/PrefsTesting.h"

namespace orva::chart {
namespace {

class PrefsMarkerText : public test::PrefsStoreTest {};

const std::wstring kHostile = L"12,FF,</CHART>\r\n<ACCOUNT> &amp; &lt; \u00e9";

/// Writes the record with its marker set to kHostile, reads the text into a
/// fresh record and checks that the text stays inside its element.
template <class Record>
void CheckMarker(std::wstring Record::*marker, const char* name) {
    Record written;
    written.*marker = kHostile;
    const std::string text = written.WriteTags();
    EXPECT_EQ(text.find("</CHART>"), std::string::npos) << name << ": " << text;
    EXPECT_EQ(text.find("<ACCOUNT>"), std::string::npos) << name;
    Record read;
    int cursor = 0;
    read.ReadTags(text, cursor, 22);
    EXPECT_EQ(read.*marker, kHostile) << name;
    EXPECT_EQ(read.WriteTags(), text) << name;
}

TEST_F(PrefsMarkerText, MarkerTextsAreEscapedLikeTheChartsFreeTexts) {
    CheckMarker(&PrefsIndicatorDMI::MARKER_DMI, "MARKER_DMI");
    CheckMarker(&PrefsIndicatorMOM::MARKER_MOM, "MARKER_MOM");
    CheckMarker(&PrefsIndicatorFSTO::MARKER_STO, "MARKER_STO");
    CheckMarker(&PrefsIndicatorSSTO::MARKER_SSTO, "MARKER_SSTO");
    CheckMarker(&PrefsIndicatorVOI::MARKER_VOI, "MARKER_VOI");
}

}  // namespace
}  // namespace orva::chart
