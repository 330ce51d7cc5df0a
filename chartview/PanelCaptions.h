#pragma once
// The caption of the indicator panel, drawn in the panel's axis column: a
// scale legend (the panel's top, middle and bottom values, the study's short
// name and its parameters) and below it the study's name in one to four
// lines, each in the colour of the study line it names. BuildCaption decides
// the texts and colours for a chart's study; DrawCaption paints them.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chartview/ChartAxes.h"
#include "platform/DrawSurface.h"
#include "settings/SettingTypes.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::chartview {

/// The panel's current scale of a study, as its painter left it: the
/// maximum and minimum, the ready-made scale text of MACD, momentum, OSV, the
/// probability study and COT, and the open-interest and volume maxima (V/OI, COT).
struct StudyScale {
    double max = 0;
    double min = 0;
    std::string text;
    double openInterestMax = 0;
    double openInterestMin = 0;
    double volumeMax = 0;
};

struct CaptionName {
    std::string text;
    orva::platform::Color colour = 0;
    bool operator==(const CaptionName&) const = default;
};

struct Caption {
    std::string title;
    std::string parameter;  ///< may hold a line break
    std::array<std::string, 3> labels;  ///< top, middle, bottom
    bool dual = false;                  ///< a second scale's labels beside the first
    std::array<std::string, 3> second;
    orva::platform::Color secondColour = 0;  ///< the second scale's labels', its line's colour
    std::vector<CaptionName> names;  ///< top to bottom
};

/// The caption of `study` (-1: the chart's current study); nullopt when the
/// chart does not show it or it has no caption (studies 30 to 33, others).
std::optional<Caption> BuildCaption(const orva::chart::OrvaChart& chart, int study, const StudyScale& scale);

/// Fills `rect` with the face colour and a raised edge, then draws the
/// caption (null: the empty column): the legend over the whole column (a
/// second scale's labels one line toward the middle, in their line's
/// colour), the name lines in its lower half between the legend's labels; a
/// name with no whole line left there is not drawn. Distances grow by `printScale`.
void DrawCaption(orva::platform::DrawSurface& dc, const orva::platform::Rect& rect, const Caption* caption,
                 const orva::platform::LogFont& titleFont, const orva::platform::LogFont& captionFont,
                 const FrameColours& colours, int printScale);

}  // namespace orva::chartview
