// Fuzz target for the chart block reader (with a stand-in chart).
// The first byte chooses the book version (0 to 22); the rest is the block
// text. Besides not crashing, a block written from what was read must read
// back to itself: write(read(write(read(x)))) == write(read(x)). The drawing
// tools of the block are read, drawn, hit-tested and written by their classes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "document/ChartBlock.h"
#include "document/ChartBlockTesting.h"
#include "testsupport/FuzzTools.h"
#include "tools/ToolFactory.h"

namespace {

// Keeps the contract and the tools it is handed while a block is read and gives the same ones back
// while a block is written. This is what lets the two writes of the fuzz target be compared.
class Peer final : public orva::document::ChartBlockPeer {
public:
    bool DescribeContract(int, orva::document::ChartBlockContract& c) const override {
        c = contract;
        return true;
    }
    std::string CommentText() const override { return "X"; }
    std::vector<std::string> ToolTexts() const override {
        std::vector<std::string> texts;
        // The same GetSetText call serves both directions: "<GET>" in place of a tool's text asks
        // for the text to write.
        for (const auto& tool : tools) texts.push_back(tool->GetSetText("<GET>", orva::document::kChartBlockVersion));
        return texts;
    }
    std::string AutopilotText(int, const std::string&) override { return {}; }
    void ContinueInstanceIds(int) override {}
    bool LoadContract(int, const orva::document::ChartBlockContract& c) override {
        contract = c;
        return true;
    }
    int BarCount() const override { return 100; }
    float FirstBarHigh() const override { return 1.0f; }
    void ApplyChartTypeLimits() override {}
    std::string ReadTool(int kind, const std::string& text, int version) override {
        std::unique_ptr<orva::tools::Tool> tool = orva::tools::MakeTool(nullptr, kind);
        if (tool == nullptr) return {};
        // A tool that answers with the error tag is dropped here, so ToolTexts later yields just
        // the tools that were read.
        const std::string answer = tool->GetSetText(text, version);
        if (answer == orva::settings::kTagError) return answer;
        orva::fuzz::ExerciseTool(*tool);
        tools.push_back(std::move(tool));
        return answer;
    }
    void CountUnreadableTool() override {}
    std::string ReadAutopilot(const std::string&, int) override { return {}; }
    orva::document::ChartBlockContract contract;
    std::vector<std::unique_ptr<orva::tools::Tool>> tools;
};

using Rec = orva::document::test::FakeRecord;

// The view holds pointers into this object's own records, so a Chart must stay where it was built:
// a copy would still read and write the records of its source.
struct Chart {
    orva::document::test::BlockTestSettings settings;
    orva::document::ChartBlockHead head;
    orva::document::test::FakeRecord records[9] = {Rec("R1"), Rec("R2"), Rec("PIVOT_TYPE"), Rec("R4"), Rec("R5"),
                                             Rec("R6"), Rec("R7"), Rec("R8"), Rec("R9")};
    orva::document::ChartBlockRecords view;
    Peer peer;
    Chart() {
        // Slots count from 1 and the array from 0, so records[2] lands in slot 3.
        for (int i = 0; i < 9; ++i) view.slots[i + 1] = &records[i];
    }
    std::string Read(const std::string& text, int version) {
        return orva::document::ReadChartBlock(head, settings, view, peer, text, version);
    }
    std::string Write() { return orva::document::WriteChartBlock(head, settings, view, peer); }
};

std::string Inner(const std::string& block) { return block.substr(0, block.rfind("</CHART>")); }

}  // namespace

// The version is the first byte modulo 23, so a byte of 45 gives version 22. Input that cannot be
// read or written ends early with 0 and counts as handled.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int version = data[0] % 23;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Chart first;
    if (first.Read(text, version) == orva::settings::kTagError) return 0;
    const std::string once = first.Write();
    if (once == orva::settings::kTagError) return 0;
    Chart second;
    // Reads with the current version and not the one from the input, because the writer has
    // brought the block to the current form.
    second.Read(Inner(once), orva::document::kChartBlockVersion);
    // The id is part of the written text, so both heads need the same one before the blocks are
    // compared.
    second.head.instanceId = first.head.instanceId;
    // Aborting is how a mismatch reaches the fuzzer as a finding.
    if (second.Write() != once) std::abort();
    return 0;
}
