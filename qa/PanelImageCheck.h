#pragma once
// Checks the indicator pane of a chart window on its painted image: every
// study the current chart offers is switched on and selected in turn, the
// window paints, and the lines and bars that the panel painter drew for it
// (drawn again onto a recording surface with the painter's geometry of that
// paint) are looked for in the image in their pens' colours. Then, with Show
// All, every shown study is drawn in its order and has its caption. The
// chart's study settings are put back afterwards.
#include <string>
#include <vector>

namespace orva::chartview {
class ChartView;
}  // namespace orva::chartview

namespace orva::qa {

struct PanelImageReport {
    std::vector<std::string> passed;  ///< one line per study found where its recording says
    std::vector<std::string> failed;
    bool Passed() const { return failed.empty() && !passed.empty(); }
};

PanelImageReport CheckIndicatorPanels(chartview::ChartView& view);

}  // namespace orva::qa
