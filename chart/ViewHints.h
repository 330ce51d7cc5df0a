#pragma once
// The update hints of the book's views: the number the book, the account, the
// chart window, the control panel and the settings pages pass to the views
// (the argument of the document's UpdateAllViews) and the views answer. One
// name per number; the hint namespace of the document names the same enum.
// It lives here, below the account and the document, since the account and the
// chart's searches send hints too.

namespace orva::chart::hint {

enum ViewHint : int {
    kGeneral = 0,                 ///< every view refreshes what it shows
    kKeepInSight = 1,             ///< the chart window keeps the current bar in sight
    kChartChanged = 2,            ///< a chart was opened, or the account's current chart attached anew
    kToolsChanged = 4,            ///< a tool or the option delta totals changed: the tools and the image are redrawn
    kChartDisplay = 4090,         ///< the current chart's display, bar, orders or account changed
    kChartInserted = 4091,        ///< a chart was inserted or the list became empty
    kCurrentChanged = 4092,       ///< the current chart or its orders changed
    kOpenedAtAccountDate = 4093,  ///< opened at the account date: the chart's draw caches are rebuilt
    kRepaintAll = 4094,           ///< stepped, or the markers changed: the chart window's whole image is redrawn
    kShowCurrentBar = 4095,       ///< bring the current bar into view (also after a reload to the last bar)
    kRedraw = 4096,               ///< repaint the current chart (also after the progress text changed)
    kOrdersRemoved = 4097,        ///< orders or a tool were removed
    kOpenedAtLastBar = 4098,
    kTransactionsChanged = 4099,  ///< the account's transactions changed
    kChartListChanged = 123123,   ///< the control panel refreshes its chart lists
    kSpreadCommodities = 123124,  ///< argument: the two commodity combo texts
    kSelectPrefs = 123125,        ///< the control panel selects the settings tab
    kToolPage = 123126,           ///< argument: pointer to the tool type (-1: no order resulted)
    kStudyPage = 123127,          ///< argument: pointer to the study kind, -1 the chart page
    kOverlayPage = 123128,        ///< argument: pointer to the overlay kind, -1 the chart page
    kDataReloaded = 123129,       ///< sent by the frame after a download's reload
    kPositionLastBar = 123130,
    kShowMarkedBar = 123131,  ///< bring the trade list's marked bar into view
    kStudyToggled = 123132,
    kDeleteOrder = 123133,   ///< the control panel posts its Delete to the frame
    kNewDataCheck = 123134,  ///< the daily check for new data started
    kHedgingChanged = 123135,
    kBookOpened = 0xFFF1,
    kBeforeChartChange = 0xFFF3,  ///< the current chart is about to change
    kBookUnloaded = 0xFFF5,
    kShowStudy = 0xFFF6,  ///< argument: pointer to the study to show
};

}  // namespace orva::chart::hint
