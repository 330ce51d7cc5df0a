/*
 * Drives ToolPlacement with made-up mouse events and checks the calls that reach a fake tool, the
 * PlacementEffects filled in and what the document holds afterwards. The fake tools write their
 * calls into one shared log, so a test clears the log between the press it needs as set-up and the
 * step it examines. Tool types appear as plain numbers, and the table-driven tests print the row's
 * name when a check fails.
 */
#include "chartview/ToolPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "platform/Registry.h"
#include "testsupport/NullTool.h"

namespace orva::chartview {
namespace {

/// A tool that records what placement asks of it.
class FakeTool : public orva::test::NullTool {
public:
    // The points argument is the count that Release compares with the handles placed, so a test
    // chooses after how many commits a multi-point tool is complete. Selection starts off, so a
    // selected mark seen later was set by the placement.
    FakeTool(int type, int points, std::vector<std::string>* log) : NullTool(nullptr, type), log_(log) {
        pointCount_ = points;
        SetSelected(false);
    }
    // Writes one entry per call, such as "drag 1 follow at 10,20", so comparing the log checks the
    // handle, the add flag, the position and the order of calls at once.
    void DragHandle(int x, int y, int handle, bool add) override {
        log_->push_back("drag " + std::to_string(handle) + (add ? " add" : " follow") + " at " + std::to_string(x) +
                        "," + std::to_string(y));
        // Only committing calls count, since a handle that merely follows the pointer is not
        // placed yet.
        if (add) ++handlesPlaced_;
    }
    void MoveBy(int x, int y) override { log_->push_back("move to " + std::to_string(x) + "," + std::to_string(y)); }
    void EditProperties() override { log_->push_back("edit"); }
    void SetDragging(bool on) override { dragging = on; }
    bool IsAutopilotOrder() const override { return autopilotOrder; }
    // Gives the same point for every handle, so a test need not know which one is read. A
    // regression channel made from this fake would therefore look as if it ended on its starting
    // bar.
    orva::tools::ChartPoint GetHandleChartPoint(int) override { return handlePoint; }
    bool CtrlHeld() const { return HasFlag(orva::tools::toolflag::kCtrlHeld); }

    orva::tools::ChartPoint handlePoint{-1, 0.0f, 0};
    bool dragging = false;
    bool autopilotOrder = false;

private:
    // Not owned; the log has to outlive the calls made on the tool.
    std::vector<std::string>* log_;
};

class ToolPlacementTest : public testing::Test {
protected:
    orva::platform::ScopedMemoryRegistry registry_;
    orva::document::test::FakeChartFactory factory_;
    // Declared before placement_, which keeps a pointer to it, so it is built first and destroyed
    // later.
    orva::document::COrvaDoc doc_{factory_};
    // The maker takes the address of log_ only when a tool is made, which is why log_ may be
    // declared after this member.
    ToolPlacement placement_{[this](int type) { return std::make_unique<FakeTool>(type, 3, &log_); }, &doc_};
    std::vector<std::string> log_;
};

// Checks for each type which handle the press commits and which one follows, and that a refused
// press makes no call at all.
TEST_F(ToolPlacementTest, APressStartsATool) {
    struct Case {
        const char* name;
        int type;
        bool inPrice;
        bool created;
        std::vector<std::string> calls;
    } cases[] = {
        {"line", 1, true, true, {"drag 0 add at 10,20", "drag 1 follow at 10,20"}},
        {"line in the panel", 1, false, true, {"drag 0 add at 10,20", "drag 1 follow at 10,20"}},
        {"polyline", 2, true, true, {"drag 0 add at 10,20", "drag 1 follow at 10,20"}},
        {"rectangle", 3, true, true, {"drag 0 add at 10,20", "drag 7 follow at 10,20"}},
        {"text", 19, true, true, {"drag 0 add at 10,20", "drag 7 follow at 10,20"}},
        {"crosshair", 27, true, true, {"drag 0 follow at 10,20"}},
        {"futures order marker", 28, true, true, {"drag 0 follow at 10,20"}},
        {"futures order marker in the panel is refused", 28, false, false, {}},
        {"put option marker", 33, true, true, {"drag -1 follow at 10,20"}},
        {"dollar calculator in the panel is refused", 18, false, false, {}},
        {"pan tool", 31, true, false, {}},
        {"type 32", 32, true, false, {}},
        {"type 37", 37, true, false, {}},
        {"no tool", 0, true, false, {}},
        {"unknown type", 39, true, false, {}},
    };
    for (const Case& c : cases) {
        log_.clear();
        // Each row gets a new placement with no earlier selection, but the document is shared;
        // DeletePlacing at the end of a created row empties its pending slot again.
        ToolPlacement placement([this](int type) { return std::make_unique<FakeTool>(type, 3, &log_); }, &doc_);
        PlacementEffects fx;
        EXPECT_EQ(placement.CreateToolAt(Point{10, 20}, c.type, c.inPrice, fx), c.created) << c.name;
        EXPECT_EQ(log_, c.calls) << c.name;
        // A refused press made no tool and left the effects unset, so the checks below do not
        // apply to it.
        if (!c.created) continue;
        ASSERT_NE(placement.Placing(), nullptr) << c.name;
        EXPECT_EQ(placement.Placing(), doc_.GetPendingTool()) << c.name << ": the book holds the tool being placed";
        EXPECT_EQ(placement.Selected(), placement.Placing()) << c.name;
        EXPECT_EQ(placement.Placing()->IsInPriceChart(), c.inPrice) << c.name;
        // The cast holds because the maker builds nothing but FakeTool. Types 28 and 33 are the
        // order markers among the created rows, and CreateToolAt switches dragging on for order
        // markers only.
        EXPECT_EQ(static_cast<FakeTool*>(placement.Placing())->dragging, c.type == 28 || c.type == 33) << c.name;
        // Compares the whole list, so a wrong argument and a second hint both fail.
        EXPECT_EQ(fx.hints, (std::vector<std::pair<int, int>>{{123126, c.type}})) << c.name;
        // An order marker is a preview of an order its dialog may yet cancel.
        EXPECT_EQ(fx.modified, c.type != 28 && c.type != 33) << c.name;
        // A fresh object, because fx already carries the modified flag of the press and could hide
        // what DeletePlacing sets.
        PlacementEffects given;
        EXPECT_TRUE(placement.DeletePlacing(given)) << c.name;
        EXPECT_EQ(given.modified, c.type != 28 && c.type != 33) << c.name << ": given up";
    }
}

// One release ends each of these types. Drawing tools come out in fx.finished, while order markers
// yield an order entry and no tool.
TEST_F(ToolPlacementTest, TheReleaseFinishesTwoPointAndRectangleTools) {
    struct Case {
        const char* name;
        int type;
        std::vector<std::string> releaseCalls;
        bool finished;
        std::optional<OrderEntry> order;
    } cases[] = {
        {"line", 1, {"drag 1 add at 30,40"}, true, std::nullopt},
        {"rectangle", 3, {"drag 7 add at 30,40"}, true, std::nullopt},
        {"text: its dialog before it is finished", 19, {"drag 7 add at 30,40", "edit"}, true, std::nullopt},
        {"crosshair: nothing committed", 27, {}, true, std::nullopt},
        {"futures order marker", 28, {}, false, OrderEntry::Futures},
        {"call option marker", 34, {}, false, OrderEntry::CallOption},
        {"physical order marker", 36, {}, false, OrderEntry::Physical},
    };
    for (const Case& c : cases) {
        ToolPlacement placement([this](int type) { return std::make_unique<FakeTool>(type, 2, &log_); }, &doc_);
        PlacementEffects press;
        ASSERT_TRUE(placement.CreateToolAt(Point{10, 20}, c.type, true, press)) << c.name;
        // Set by hand so that the check on the finished tool can show Release clearing it.
        placement.Placing()->SetFlag(orva::tools::toolflag::kCtrlHeld, true);
        log_.clear();
        PlacementEffects fx;
        placement.Release(Point{30, 40}, c.type, fx);
        EXPECT_EQ(log_, c.releaseCalls) << c.name;
        EXPECT_TRUE(fx.ended) << c.name;
        EXPECT_EQ(fx.finished != nullptr, c.finished) << c.name;
        if (fx.finished) EXPECT_FALSE(fx.finished->HasFlag(orva::tools::toolflag::kCtrlHeld)) << c.name;
        EXPECT_EQ(fx.orderEntry, c.order) << c.name;
        EXPECT_EQ(placement.Placing(), nullptr) << c.name;
        EXPECT_EQ(doc_.GetPendingTool(), nullptr) << c.name << ": the book no longer holds it";
        EXPECT_EQ(placement.Selected(), nullptr) << c.name << ": the chart owns the finished tool";
    }
}

// Covers a maker that has no tool to give: an order type reports its entry at the press, and a
// drawing type is refused.
TEST_F(ToolPlacementTest, AnOrderToolWithoutAMarkerClassEntersItsOrderAtThePress) {
    struct Case {
        const char* name;
        int type;
        bool inPrice;
        bool taken;
        std::optional<OrderEntry> order;
    } cases[] = {
        {"futures order", 28, true, true, OrderEntry::Futures},
        {"put option", 33, true, true, OrderEntry::PutOption},
        {"physical order", 36, true, true, OrderEntry::Physical},
        {"futures order in the panel", 28, false, false, std::nullopt},
        {"a drawing tool without a class", 5, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Gives null for every type, so the outcome depends on the type and the area alone.
        ToolPlacement placement([](int) { return std::unique_ptr<Tool>(); }, &doc_);
        PlacementEffects fx;
        EXPECT_EQ(placement.CreateToolAt(Point{12, 34}, c.type, c.inPrice, fx), c.taken) << c.name;
        EXPECT_EQ(fx.orderEntry, c.order) << c.name;
        if (c.order) {
            EXPECT_EQ(fx.orderPoint.x, 12) << c.name;
            EXPECT_EQ(fx.orderPoint.y, 34) << c.name;
            EXPECT_TRUE(fx.ended) << c.name;
        }
        // Holds for the accepted rows too: their press was used but left nothing pending.
        EXPECT_EQ(placement.Placing(), nullptr) << c.name;
    }
}

// Checks that the price comes from the preview's handle while the screen point comes from the
// release.
TEST_F(ToolPlacementTest, AnOptionPreviewHandsOnItsStrikeAtTheRelease) {
    struct Case {
        const char* name;
        int type;
        std::optional<OrderEntry> order;
        std::optional<float> price;
    } cases[] = {
        {"put option: the preview's strike", 33, OrderEntry::PutOption, 97.5f},
        {"call option: the preview's strike", 34, OrderEntry::CallOption, 97.5f},
        {"futures order: the pointer's price", 28, OrderEntry::Futures, std::nullopt},
    };
    // The fixture's placement_ serves all rows, which works because each release ends the
    // placement before the next press.
    for (const Case& c : cases) {
        PlacementEffects fx;
        ASSERT_TRUE(placement_.CreateToolAt(Point{12, 34}, c.type, true, fx)) << c.name;
        // Every row gets a handle price of 97.5, yet the futures row expects none, because Release
        // passes a price on for puts and calls only.
        static_cast<FakeTool*>(placement_.Placing())->handlePoint = {5, 97.5f, 50};
        PlacementEffects released;
        placement_.Release(Point{40, 50}, c.type, released);
        EXPECT_EQ(released.orderEntry, c.order) << c.name;
        // The press was at x 12 and the release at x 40, so 40 proves that the release point is
        // reported.
        EXPECT_EQ(released.orderPoint.x, 40) << c.name;
        EXPECT_EQ(released.orderPrice, c.price) << c.name;
        EXPECT_EQ(placement_.Placing(), nullptr) << c.name;
    }
}

// The starting press commits the first of three points, and two further presses bring the count to
// 3. The releases find 1, 2 and then 3, and only the last one finishes the tool. One fx runs
// through the whole test, so ended can be false midway only if no earlier step set it.
TEST_F(ToolPlacementTest, APolylineTakesAPointAPressUntilItIsComplete) {
    PlacementEffects fx;
    ASSERT_TRUE(placement_.CreateToolAt(Point{0, 0}, 2, true, fx));
    placement_.Release(Point{0, 0}, 2, fx);
    EXPECT_FALSE(fx.ended) << "one of three points";
    log_.clear();
    // Following does not raise the count of placed handles, so this move brings the polyline no
    // nearer to its end.
    placement_.MoveWithoutButton(Point{5, 5}, fx);
    EXPECT_EQ(log_, (std::vector<std::string>{"drag -1 follow at 5,5"})) << "the next point follows the pointer";
    EXPECT_TRUE(placement_.PlacePendingPoint(Point{6, 6}, 2, true, fx));
    placement_.Release(Point{6, 6}, 2, fx);
    EXPECT_FALSE(fx.ended);
    EXPECT_TRUE(placement_.PlacePendingPoint(Point{9, 9}, 2, true, fx));
    placement_.Release(Point{9, 9}, 2, fx);
    EXPECT_TRUE(fx.ended);
    ASSERT_NE(fx.finished, nullptr);
    EXPECT_EQ(fx.finished->GetHandlesPlaced(), 3);
}

TEST_F(ToolPlacementTest, ARightPressEndsAPolylineAndCancelsOtherTools) {
    PlacementEffects fx;
    ASSERT_TRUE(placement_.CreateToolAt(Point{0, 0}, 2, true, fx));
    log_.clear();
    PlacementEffects right;
    placement_.RightPress(Point{7, 8}, right);
    // One handle was committed at the start, so the right press commits handle 1, the next index.
    EXPECT_EQ(log_, (std::vector<std::string>{"drag 1 add at 7,8"})) << "the last point at the press";
    ASSERT_NE(right.finished, nullptr);
    // The selected mark is on the tool itself and goes with it to the chart; the placement keeps
    // no pointer.
    EXPECT_TRUE(right.finished->IsSelected());

    // A rectangle takes the other branch: it is dropped, nothing is handed over and nothing stays
    // selected.
    PlacementEffects rect;
    ASSERT_TRUE(placement_.CreateToolAt(Point{0, 0}, 3, true, rect));
    PlacementEffects cancel;
    placement_.RightPress(Point{7, 8}, cancel);
    EXPECT_TRUE(cancel.ended);
    EXPECT_EQ(cancel.finished, nullptr);
    EXPECT_EQ(placement_.Placing(), nullptr);
    EXPECT_EQ(placement_.Selected(), nullptr);
}

// Pairs the handle each type commits with whether the press is used up. The two are independent: a
// line commits handle 1 but lets the press go on, while a rectangle commits handle 7 and uses it.
TEST_F(ToolPlacementTest, PendingPressesByType) {
    struct Case {
        const char* name;
        int type;
        bool inPrice;
        bool used;
        std::vector<std::string> calls;
    } cases[] = {
        {"line: handle 1, the press goes on", 1, true, false, {"drag 1 add at 3,4"}},
        {"head and shoulders: the next point follows at once", 5, true, true,
         {"drag -1 add at 3,4", "drag -1 follow at 3,4"}},
        {"rectangle", 3, true, true, {"drag 7 add at 3,4"}},
        {"dollar calculator in the price area", 18, true, true, {"drag 1 add at 3,4"}},
        {"dollar calculator in the panel", 18, false, false, {}},
        {"Fibonacci arcs", 25, true, true, {"drag 1 add at 3,4"}},
        {"crosshair", 27, true, true, {"drag 0 add at 3,4"}},
        {"order marker in the price area", 28, true, false, {"drag 0 add at 3,4"}},
        {"order marker in the panel", 28, false, false, {}},
        {"pan", 31, true, false, {}},
    };
    for (const Case& c : cases) {
        ToolPlacement placement([this](int type) { return std::make_unique<FakeTool>(type, 3, &log_); }, &doc_);
        PlacementEffects fx;
        // The tool being placed, whatever started it.
        ASSERT_TRUE(placement.CreateToolAt(Point{0, 0}, 1, true, fx));
        log_.clear();
        // PlacePendingPoint goes by the type passed in and not by the kind of the pending tool, so
        // a pending line can serve every row.
        EXPECT_EQ(placement.PlacePendingPoint(Point{3, 4}, c.type, c.inPrice, fx), c.used) << c.name;
        EXPECT_EQ(log_, c.calls) << c.name;
    }
    PlacementEffects none;
    EXPECT_FALSE(placement_.PlacePendingPoint(Point{3, 4}, 1, true, none)) << "nothing being placed";
}

// Takes one selected tool through a whole move, a handle drag and a lock, then checks the drop of
// an order marker.
TEST_F(ToolPlacementTest, SelectedToolsMoveOrReshapeUnlessLocked) {
    // Lives on the stack, which suits Select, as the placement only borrows the tool.
    FakeTool tool(1, 2, &log_);
    placement_.Select(&tool, -1);
    PlacementEffects move;
    placement_.MoveWithButton(Point{11, 12}, move);
    EXPECT_EQ(log_, (std::vector<std::string>{"move to 11,12"}));
    EXPECT_TRUE(move.modified);
    EXPECT_TRUE(move.repaintPriceArea);

    log_.clear();
    placement_.Select(&tool, 1);
    PlacementEffects reshape;
    placement_.MoveWithButton(Point{13, 14}, reshape);
    // The release drags handle 1 once more, to its own point, and then sets the active handle back
    // to -1.
    placement_.Release(Point{15, 16}, 0, reshape);
    EXPECT_EQ(log_, (std::vector<std::string>{"drag 1 follow at 13,14", "drag 1 follow at 15,16"}));
    EXPECT_EQ(placement_.ActiveHandle(), -1);

    log_.clear();
    tool.SetFlag(orva::tools::toolflag::kLocked, true);
    placement_.Select(&tool, -1);
    PlacementEffects locked;
    // The same kind of move shifted the tool above; with the lock on it must reach neither the
    // tool nor the modified flag.
    placement_.MoveWithButton(Point{20, 20}, locked);
    EXPECT_TRUE(log_.empty()) << "a locked tool stays";
    EXPECT_FALSE(locked.modified);

    // A futures order marker dropped after a handle drag: hint 4092, unless the Autopilot placed its order.
    for (const bool autopilot : {false, true}) {
        // Dragging starts on so that the release can be seen to switch it off in both passes; the
        // Autopilot flag changes only whether a hint is sent.
        FakeTool marker(28, 1, &log_);
        marker.dragging = true;
        marker.autopilotOrder = autopilot;
        placement_.Select(&marker, 0);
        PlacementEffects drop;
        placement_.Release(Point{1, 1}, 0, drop);
        EXPECT_FALSE(marker.dragging);
        EXPECT_EQ(drop.hints.size(), autopilot ? 0u : 1u);
    }
}

TEST_F(ToolPlacementTest, DeleteAndCtrlWhilePlacing) {
    PlacementEffects fx;
    ASSERT_TRUE(placement_.CreateToolAt(Point{0, 0}, 3, true, fx));
    // The empty list shows that the flag reaches the pending tool through the document and not
    // through the chart's tools.
    placement_.CtrlChanged(true, {});
    EXPECT_TRUE(placement_.Placing()->HasFlag(orva::tools::toolflag::kCtrlHeld));
    placement_.CtrlChanged(false, {});
    EXPECT_FALSE(placement_.Placing()->HasFlag(orva::tools::toolflag::kCtrlHeld));
    PlacementEffects del;
    EXPECT_TRUE(placement_.DeletePlacing(del));
    EXPECT_EQ(placement_.Placing(), nullptr);
    EXPECT_EQ(placement_.Selected(), nullptr);
    // The first call emptied the pending slot, so a second one has nothing to delete and returns
    // false.
    EXPECT_FALSE(placement_.DeletePlacing(del));

    FakeTool a(1, 2, &log_), b(3, 2, &log_);
    // With nothing pending any more, Ctrl now goes to the selected tool.
    placement_.Select(&a, -1);
    placement_.CtrlChanged(true, {&a, &b});
    EXPECT_TRUE(a.CtrlHeld());
    // Ctrl down reached only the selected tool, so the other one gets the flag by hand to show
    // that Ctrl up clears the whole list.
    b.SetFlag(orva::tools::toolflag::kCtrlHeld, true);
    placement_.CtrlChanged(false, {&a, &b});
    EXPECT_FALSE(a.CtrlHeld() || b.CtrlHeld()) << "Ctrl up clears every tool of the chart";
}

// The tool being placed is the book's: what the book drops is gone for the
// placement too, and without a book nothing is placed.
TEST_F(ToolPlacementTest, TheToolBeingPlacedIsTheBooks) {
    struct Case {
        const char* name;
        int type;
        bool emptyBook;  ///< the book is emptied instead of another chart made current
    } cases[] = {
        {"a line, another chart made current", 1, false},
        {"a rectangle, another chart made current", 3, false},
        {"a polyline, another chart made current", 2, false},
        {"a line, the book emptied", 1, true},
    };
    for (const Case& c : cases) {
        // Builds a chart whose contract text comes from the argument, so the two charts of a row
        // differ.
        auto chartOf = [](const char* contract) {
            return std::make_unique<orva::document::test::FakeBookChart>(
                std::string("<CHART>\r\n<CONTRACT>1 ") + contract + "</CONTRACT>\r\n", 22);
        };
        // Two charts are needed: the tool is started while the first is current and has to go when
        // the second takes its place.
        orva::document::BookChart* first = doc_.InsertChart(chartOf("A"));
        orva::document::BookChart* second = doc_.InsertChart(chartOf("B"));
        doc_.SetCurrentChart(first);
        PlacementEffects press;
        ASSERT_TRUE(placement_.CreateToolAt(Point{10, 20}, c.type, true, press)) << c.name;
        ASSERT_NE(doc_.GetPendingTool(), nullptr) << c.name;
        if (c.emptyBook) {
            doc_.UnloadAll(false);
        } else {
            doc_.SetCurrentChart(second);
        }
        EXPECT_EQ(placement_.Placing(), nullptr) << c.name;
        // The placement was never told of the drop and still counts the pending tool as selected;
        // Selected() gives null because it asks the document.
        EXPECT_EQ(placement_.Selected(), nullptr) << c.name << ": nothing left selected";
        log_.clear();
        PlacementEffects more;
        // This press and the move and release after it find neither a pending nor a selected tool,
        // so they must log no call and end no placement.
        EXPECT_FALSE(placement_.PlacePendingPoint(Point{30, 40}, c.type, true, more)) << c.name;
        placement_.MoveWithButton(Point{30, 40}, more);
        placement_.Release(Point{30, 40}, c.type, more);
        EXPECT_TRUE(log_.empty()) << c.name << ": the dropped tool is never touched again";
        EXPECT_EQ(more.finished, nullptr) << c.name << ": nothing is handed to the new chart";
        EXPECT_FALSE(more.ended) << c.name;
        // Empties the document so that the next row starts without these charts.
        doc_.UnloadAll(false);
    }
    // With a null document the press is refused before the maker is called, and Placing() gives
    // null instead of following the pointer.
    ToolPlacement bookless([this](int type) { return std::make_unique<FakeTool>(type, 3, &log_); }, nullptr);
    PlacementEffects fx;
    EXPECT_FALSE(bookless.CreateToolAt(Point{10, 20}, 1, true, fx)) << "no book, nowhere to keep the tool";
    EXPECT_EQ(bookless.Placing(), nullptr);
}

}  // namespace
}  // namespace orva::chartview
