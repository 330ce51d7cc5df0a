#include "qa/BarReachProbe.h"

#include <wx/aui/auibar.h>

#include <cstdio>
#include <set>

#include "app/FrameCommands.h"
#include "app/FrameShell.h"
#include "app/MainFrame.h"
#include "app/Toolbars.h"

namespace orva::qa {

namespace {

using app::CMainFrame;

class BarReachProbe : public ShellProbe {
public:
    explicit BarReachProbe(CMainFrame& frame) : frame_(frame) {}

    // Never done: the run watches until the frame closes.
    bool Tick() override {
        const std::string state = State();
        if (state == reported_) return false;
        // The bars are wrapped after the frame's own layout: a state seen on
        // two settled ticks in a row is the one the user sees.
        if (state != seen_) {
            seen_ = state;
            return false;
        }
        reported_ = state;
        std::printf("%s\n", Report().c_str());
        std::fflush(stdout);
        return false;
    }

private:
    // The frame's size and each shown bar's place, size and buttons.
    std::string State() const {
        const wxSize client = frame_.GetClientSize();
        std::string state = std::to_string(client.x) + "x" + std::to_string(client.y);
        for (const app::ToolbarDef& def : app::Toolbars()) {
            wxAuiToolBar* bar = frame_.Shell().Toolbar(def.barId);
            if (bar == nullptr || !bar->IsShownOnScreen()) continue;
            const wxRect r = bar->GetScreenRect();
            state += " " + std::to_string(def.barId) + ":" + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                     std::to_string(r.width) + "," + std::to_string(r.height) + "," +
                     std::to_string(bar->GetToolCount());
        }
        return state;
    }

    std::string Report() const {
        const wxSize client = frame_.GetClientSize();
        const wxRect area(frame_.ClientToScreen(wxPoint(0, 0)), client);
        int buttons = 0;
        std::set<int> topRows;
        std::string unreachable, emptyOverflow, overflows;
        for (const app::ToolbarDef& def : app::Toolbars()) {
            wxAuiToolBar* bar = frame_.Shell().Toolbar(def.barId);
            if (bar == nullptr || !bar->IsShownOnScreen()) continue;
            const wxRect shown = wxRect(bar->GetScreenPosition(), bar->GetClientSize()).Intersect(area);
            if (bar->GetSize().x > bar->GetSize().y && shown.y < area.y + area.height / 2) topRows.insert(shown.y);
            // The overflow button sits at the bar's far end, inside the frame.
            // (only a bar longer than the frame's edge has buttons past it).
            const bool overflowReachable = bar->GetOverflowVisible() && bar->GetBestSize().x > client.x &&
                                           shown == wxRect(bar->GetScreenPosition(), bar->GetClientSize());
            std::string missing;
            bool allFit = true;
            for (int i = 0; i < static_cast<int>(bar->GetToolCount()); ++i) {
                const wxAuiToolBarItem* item = bar->FindToolByIndex(i);
                // Separators and spacers are no buttons.
                if (item == nullptr || item->GetKind() == wxITEM_SEPARATOR || item->GetId() <= 0) continue;
                ++buttons;
                wxRect r = bar->GetToolRect(item->GetId());
                r.Offset(bar->GetScreenPosition());
                // A button the bar has no room for is not drawn, though its place may lie inside the bar.
                const bool whole = !r.IsEmpty() && shown.Contains(r) && bar->GetToolFitsByIndex(i);
                if (!whole) allFit = false;
                if (!whole && !(overflowReachable && !bar->GetToolFitsByIndex(i)))
                    missing += " " + std::to_string(app::CommandOfMenuId(item->GetId()));
            }
            if (overflowReachable) {
                const int size = bar->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE);
                const wxRect whole(bar->GetScreenPosition(), bar->GetClientSize());
                overflows += std::string("; overflow \"") + def.caption + "\" at " +
                             std::to_string(whole.GetRight() - size / 2) + "," + std::to_string(whole.y + whole.height / 2);
            }
            if (!missing.empty()) unreachable += std::string(" \"") + def.caption + "\"" + missing + ";";
            if (bar->GetOverflowVisible() && allFit) emptyOverflow += std::string(" \"") + def.caption + "\"";
        }
        std::string line = "bars at " + std::to_string(client.x) + "x" + std::to_string(client.y) + ": " +
                           std::to_string(buttons) + " buttons in " + std::to_string(topRows.size()) + " top rows, ";
        line += unreachable.empty() ? "every one reachable" : "out of reach:" + unreachable;
        if (!emptyOverflow.empty()) line += "; an overflow button with nothing past the edge on" + emptyOverflow;
        return line + overflows;
    }

    CMainFrame& frame_;
    std::string seen_;
    std::string reported_;
};

}  // namespace

std::unique_ptr<ShellProbe> MakeBarReachProbe(CMainFrame& frame) { return std::make_unique<BarReachProbe>(frame); }

}  // namespace orva::qa
