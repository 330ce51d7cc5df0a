#pragma once
// Test helpers for the book document: a view that records the hints, and a
// frame whose strike box, options tab, file dialog, download dialog and how-to
// window are scripted and record what the document asked of them.
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "document/COrvaDoc.h"
#include "testsupport/NullFrameServices.h"

namespace orva::document {

/// Prints a command state in test failures.
inline void PrintTo(const CommandState& s, std::ostream* out) {
    *out << "{enabled " << s.enabled << ", checked " << s.checked << "}";
}

}  // namespace orva::document

namespace orva::document::test {

/// Records every hint and the progress text at each progress hint.
class RecordingView : public DocObserver {
public:
    explicit RecordingView(COrvaDoc& doc) : doc_(doc) { doc_.AddObserver(this); }
    ~RecordingView() override { doc_.RemoveObserver(this); }
    RecordingView(const RecordingView&) = delete;
    RecordingView& operator=(const RecordingView&) = delete;
    void OnDocUpdate(int hintNumber, void*) override { hints.push_back(hintNumber); }
    int Count(int hintNumber) const {
        int n = 0;
        for (int h : hints) n += h == hintNumber;
        return n;
    }
    std::vector<int> hints;

private:
    COrvaDoc& doc_;
};

/// What happened to the how-to windows a ScriptedFrame created.
struct HowToLog {
    bool hidden = true;     ///< a new window starts hidden
    bool minimised = false;
    int shows = 0;
    int restores = 0;
    int destroyed = 0;
};

class FakeHowToWindow : public HowToWindow {
public:
    explicit FakeHowToWindow(HowToLog& log) : log_(log) {}
    ~FakeHowToWindow() override { ++log_.destroyed; }
    bool IsHidden() const override { return log_.hidden; }
    bool IsMinimised() const override { return log_.minimised; }
    void Show() override {
        ++log_.shows;
        log_.hidden = false;
    }
    void Restore() override {
        ++log_.restores;
        log_.minimised = false;
    }

private:
    HowToLog& log_;
};

class ScriptedFrame : public orva::test::NullFrameServices {
public:
    // Strike box.
    int FillStrikeCombo(const std::vector<std::wstring>& entries) override {
        combo = entries;
        ++comboFills;
        return static_cast<int>(entries.size());
    }
    int GetStrikeComboSelection() const override { return comboSelection; }
    // Options tab.
    std::optional<std::vector<std::wstring>> GetOptionsStrikeList() const override { return optionsList; }
    void SelectOptionsStrike(int index) override { optionsSelections.push_back(index); }
    // Overlays, application, hedging.
    bool SelectOverlay(int code) override {
        overlays.push_back(code);
        return true;
    }
    void SetHideFilledOrders(int value) override { hideFilledOrders.push_back(value); }
    void ShowPhysicalCommodityButtons(bool show) override { buttonsShown = show; }
    // Saving.
    std::optional<std::filesystem::path> PromptSavePath(const std::wstring& proposedName, bool replace) override {
        proposedNames.push_back(proposedName);
        replaceFlags.push_back(replace);
        return savePath;
    }
    void AddRecentFile(const std::filesystem::path& path) override { recentFiles.push_back(path); }
    void DownloadHistory(const std::set<std::int32_t>& ids) override { downloads.push_back(ids); }
    bool TakeLastBookResetRequest() override {
        const bool was = resetLastBook;
        resetLastBook = false;
        return was;
    }
    void PostShowHiddenGame() override { ++hiddenGamesShown; }
    void RefreshAutopilot() override { ++autopilotRefreshes; }
    // How-to window.
    std::unique_ptr<HowToWindow> CreateHowToWindow() override {
        ++howToCreations;
        if (!howToCanBeCreated) return nullptr;
        howTo.hidden = true;
        howTo.minimised = false;
        return std::make_unique<FakeHowToWindow>(howTo);
    }

    std::vector<std::wstring> combo;
    int comboFills = 0;
    int hiddenGamesShown = 0;
    int autopilotRefreshes = 0;
    int comboSelection = -1;
    std::optional<std::vector<std::wstring>> optionsList;
    std::vector<int> optionsSelections;
    std::vector<int> overlays;
    std::vector<int> hideFilledOrders;
    int buttonsShown = -1;
    std::optional<std::filesystem::path> savePath;
    std::vector<std::wstring> proposedNames;
    std::vector<bool> replaceFlags;
    std::vector<std::filesystem::path> recentFiles;
    std::vector<std::set<std::int32_t>> downloads;
    bool resetLastBook = false;
    bool howToCanBeCreated = true;
    int howToCreations = 0;
    HowToLog howTo;
};

}  // namespace orva::document::test
