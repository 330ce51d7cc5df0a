#pragma once
// A main frame for headless tests of the book document: every request does
// nothing and answers as a frame without those windows would (no strike box,
// no dialog answered, Cancel). Tests derive from it and override what they
// script or record.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/FrameServices.h"

namespace orva::test {

class NullFrameServices : public orva::document::FrameServices {
public:
    void StopPlayback() override {}
    void RefreshAutopilot() override {}
    void SendRefreshAutopilot() override {}
    void TitleChanged() override {}
    int FillStrikeCombo(const std::vector<std::wstring>&) override { return -1; }
    int GetStrikeComboSelection() const override { return -1; }
    int RunQuestion(const std::wstring&, const std::wstring&, bool, bool& dontAskAgain) override {
        dontAskAgain = false;
        return 0;
    }
    void ShowPhysicalCommodityButtons(bool) override {}
    void SetHideFilledOrders(int) override {}
    bool SelectOverlay(int) override { return false; }
    std::optional<std::vector<std::wstring>> GetOptionsStrikeList() const override { return std::nullopt; }
    void SelectOptionsStrike(int) override {}
    std::optional<std::filesystem::path> PromptSavePath(const std::wstring&, bool) override { return std::nullopt; }
    void AddRecentFile(const std::filesystem::path&) override {}
    void DownloadHistory(const std::set<std::int32_t>&) override {}
    bool TakeLastBookResetRequest() override { return false; }
    std::unique_ptr<orva::document::HowToWindow> CreateHowToWindow() override { return nullptr; }
    void PostShowHiddenGame() override {}
};

}  // namespace orva::test
