/*
 * Builds the ribbon study's settings table twice, once for the indicator panel and once for the
 * price overlay; the two differ only in page kind and in the setting tags their rows edit.
 * RibbonPageDef returns one of the two definitions, from which a page engine is made. RibbonChange
 * is the change hook of both and takes over the two number fields, while the colour, style and
 * width rows are left to the engine.
 */
#include "prefs/RibbonPage.h"

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

struct RibbonTags {
    std::string_view length, increment, fast, slow;
};

std::vector<PageRow> RibbonRows(const RibbonTags& t) {
    using namespace rows;
    PageRow slow = Colour(ribbon::kSlowColour, t.slow);
    // The tag names a whole pen, so the row is narrowed to its colour; the slow pen's style and
    // width stay as stored.
    slow.pen = PenPart::Colour;
    return Join({
        {Label(L"Base Length"), Period(ribbon::kBaseLength, t.length, effect::kInvalidate, -1, nullptr, true),
         Label(L"Increment/Multiplier"),
         Period(ribbon::kIncrement, t.increment, effect::kInvalidate, -1, nullptr, true), Label(L"Fast Color")},
        {[&] {
            PageRow fast = Colour(ribbon::kFastColour, t.fast);
            fast.pen = PenPart::Colour;
            return fast;
        }()},
        {Label(L"Slow Color"), slow, Label(L"Lines Style")},
        [&] {
            // The fast pen's style and width; its colour has its own row above.
            std::vector<PageRow> pen = Pen(t.fast, {0, ribbon::kFastStyle, ribbon::kFastWidth});
            // Pen puts the colour row first. It was built with control 0 only to be dropped here,
            // so this depends on that order.
            pen.erase(pen.begin());
            return pen;
        }(),
    });
}

/// Base length and increment: below 1 stores 1, silently; both recompute.
bool RibbonChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    if (row.control != ribbon::kBaseLength && row.control != ribbon::kIncrement) return false;
    StoreAtLeastOne(e, c, row);
    return true;
}

}  // namespace

const PageDef& RibbonPageDef(bool asIndicator) {
    static const std::vector<PageRow> indicatorRows =
        RibbonRows({"RBNI_LEGNTH", "RBNI_INCRAMENT", "RBNI_FAST", "RBNI_SLOW"});
    static const std::vector<PageRow> overlayRows =
        RibbonRows({"RBNO_LEGNTH", "RBNO_INCRAMENT", "RBNO_FAST", "RBNO_SLOW"});
    static const PageDef indicator{.kind = kRibbonIndicatorKind,
                                   .system = -1,
                                   .rows = indicatorRows,
                                   .hooks = {.afterLoad = {}, .onChange = RibbonChange}};
    static const PageDef overlay{.kind = kRibbonOverlayKind,
                                 .system = -1,
                                 .rows = overlayRows,
                                 .hooks = {.afterLoad = {}, .onChange = RibbonChange}};
    return asIndicator ? indicator : overlay;
}

}  // namespace orva::prefs
