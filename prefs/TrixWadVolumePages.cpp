/*
 * Builds three settings pages as tables: rows that tie control numbers to named settings, plus any
 * hooks the page needs. Each page function creates its table on the first call and returns that
 * same object afterwards. Only the TRIX page has a hook, which runs after a store and moves the
 * hidden sequence; the other two pages are plain data. Control numbers repeat between pages (573
 * is the period on both the TRIX and WAD pages), so a number means something only together with
 * its page.
 */
#include "prefs/TrixWadVolumePages.h"

#include "chart/OrvaChart.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

constexpr unsigned kTrixWadComputes = effect::kInvalidate | effect::kAutopilot;
constexpr std::wstring_view kTrixDisplay[] = {L"Histogram", L"Line"};

/// The hidden sequence's steps are numbered from 0 in the book.
constexpr int kHiddenStep1 = 0, kHiddenStep2 = 1;

/// The trigger period advances the hidden sequence: its trigger value while
/// the first step is set sets the second; any other entry clears the first.
void TrixAfterStore(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row, bool accepted) {
    // The hook is attached to the whole page, so stores from other rows must leave the sequence
    // untouched.
    if (row.control != trix::kTriggerPeriod) return;
    PageServices& services = engine.Services();
    // This compares the setting, not the typed text, so it relies on the value having been stored
    // already. With step 0 set, an accepted 42 sets step 1; with step 0 clear, 42 changes nothing.
    if (accepted && chart.settings.TRIX_TRIG_PERIOD == kTrixHiddenTrigger) {
        if (services.HiddenSequenceStep(kHiddenStep1)) services.SetHiddenSequenceStep(kHiddenStep2, true);
    } else {
        // A refused entry lands here too, even if the setting still holds 42. After 41, for
        // example, step 0 is clear and a later 42 no longer sets step 1. Step 1 itself is never
        // cleared here.
        services.SetHiddenSequenceStep(kHiddenStep1, false);
    }
}

}  // namespace

const PageDef& TrixPageDef() {
    // Built once, on the first call, and declared before the definition below because that one
    // reads it while being initialised.
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        return Join({{Label(L"Period"), Period(trix::kPeriod, "TRIX_PERIOD", kTrixWadComputes, -1, nullptr, true),
                      Label(L"Line")},
                     Pen("PEN_TRIX", {460, 818, 845}),
                     {Check(1021, "SHOW_GRADIENT_TRIX", L"Show Gradient Color"), Label(L"Trigger Period"),
                      Period(trix::kTriggerPeriod, "TRIX_TRIG_PERIOD", kTrixWadComputes, -1, nullptr, true),
                      Label(L"Line")},
                     Pen("PEN_TRIX2", {464, 822, 849}),
                     {Label(L"Display as"), Combo(trix::kDisplayAs, "TRIX_STYLE", kTrixDisplay, 0, nullptr, true)},
                     ThresholdSection("TRIX_DISP_THRESH", "TRIX_THRESH", "TRIX_PV_THRESH", "TRIX_PEN_THRESH"),
                     ArrowSection("TRIX_SHOW_ARROW", 445, "COLOR_TRIX_ARROW", false)});
    }();
    static const PageDef def{
        .kind = kTrixKind, .system = kTrixSystem, .rows = rows, .hooks = {.afterStore = TrixAfterStore}};
    return def;
}

const PageDef& WadPageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        // "Show MA" is the average pen's style: solid when ticked, null when cleared.
        PageRow show;
        // This row is filled in by hand and names the same setting as the average's pen rows
        // below, so the tick and the style control kAverageStyle both act on PEN_WADMA.
        show.control = wad::kShowAverage;
        show.kind = Control::PenSwitch;
        show.setting = "PEN_WADMA";
        show.pen = PenPart::Style;
        show.caption = L"Show MA";
        show.effects = kTrixWadComputes;
        return Join({{Label(L"Line")},
                     Pen("PEN_WAD", {460, 818, 845}),
                     {Label(L"MA Line")},
                     Pen("PEN_WADMA", {464, wad::kAverageStyle, 849}),
                     {show, Period(wad::kPeriod, "PERIOD_WAD", kTrixWadComputes, -1, nullptr, true),
                      Check(wad::kUseWilliams, "WAD_USE_WILLIAM", L"Use Williams' AD", kTrixWadComputes)},
                     ThresholdSection("WAD_DISP_THRESH", "WAD_THRESH", "WAD_PV_THRESH", "WAD_PEN_THRESH"),
                     ArrowSection("WAD_SHOW_ARROW", 445, "PEN_WAD_AROW", true)});
    }();
    static const PageDef def{.kind = kWadKind, .system = kWadSystem, .rows = rows, .hooks = {}};
    return def;
}

const PageDef& VolumePageDef() {
    static const std::vector<PageRow> rows = [] {
        using namespace rows;
        namespace v = volume;
        // Mind the pairing: the closed-higher colour lives in PEN_VOL2 and the closed-lower one in
        // PEN_VOL. Each row is limited to the colour part of its pen.
        PageRow higher = Colour(v::kClosedHigher, "PEN_VOL2", nullptr, true);
        higher.pen = PenPart::Colour;
        PageRow lower = Colour(v::kClosedLower, "PEN_VOL", nullptr, true);
        lower.pen = PenPart::Colour;
        // The record keeps whether the status bar shows the open interest.
        PageRow status = Check(v::kInStatusBar, "STATUS_VOI", L"Volume in Status Bar");
        // The caption speaks of volume while the stored flag speaks of open interest, so tick and
        // flag are opposites.
        status.inverted = true;
        return Join({{Label(L"OI Line")},
                     Pen("PEN_OI", {460, 818, 845}),
                     {Label(L"Volume Bar Colors"), Line(), Check(v::kUseBoth, "TWO_COLOR_VOI", L"Use Both"),
                      Label(L"Closed Higher"), higher, Label(L"Closed Lower", true), lower,
                      Check(v::kSameScale, "SAMES_VOI", L"Same Scale"), status},
                     ThresholdSection("VOL_DISP_THRESH", "VOL_THRESH", "VOL_PV_THRESH", "VOL_PEN_THRESH")});
    }();
    // The other two pages give a system number here (21 and 10); this one has none and passes -1.
    static const PageDef def{.kind = kVolumeKind, .system = -1, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs
