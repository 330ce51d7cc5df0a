#include "document/KeptTextTool.h"

#include <string_view>

#include "document/ChartBlock.h"
#include "settings/TaggedText.h"
#include "tools/ToolFactory.h"

namespace orva::document {

namespace {

/// The opening tag of a tool kind ("<TOOL_LINE2>"); empty for a kind not in the table.
std::string_view TagOfKind(int kind) {
    for (const orva::settings::ToolTagInfo& row : orva::settings::ToolTags())
        if (row.type == kind) return row.tag;
    return {};
}

/// The tools whose text form changed after version 1, with the first version of the current form.
struct FormChange {
    int kind;
    int firstCurrentVersion;
};
constexpr FormChange kFormChanges[] = {
    {8, 6},   // Fibonacci: the three level lists
    {11, 2},  // 1-2-3: the four level lists
    {24, 9},  // pitchfork: the extension mask moved into the base element
};
/// Every tool's look uses other tags in version 0 books.
constexpr int kFirstCurrentLookVersion = 1;

}  // namespace

bool KeptTextTool::CarriesUnchanged(int kind, int version) {
    if (version < kFirstCurrentLookVersion || version > kChartBlockVersion) return false;
    for (const FormChange& change : kFormChanges)
        if (change.kind == kind) return version >= change.firstCurrentVersion;
    return true;
}

std::string KeptTextTool::GetSetText(const std::string& text, int version) {
    const std::string_view tag = TagOfKind(GetKind());
    if (text == "<GET>") {
        if (!read_ || tag.empty()) return orva::settings::kTagError;
        std::string out(tag);
        out += "\r\n";
        out += text_;
        out += "\r\n</";
        out.append(tag.substr(1));
        out += "\r\n";
        return out;
    }
    if (tag.empty() || !CarriesUnchanged(GetKind(), version)) return orva::settings::kTagError;
    text_ = text;
    read_ = true;
    SetSelected(false);  // a tool read from a book starts unselected
    return {};
}

ChartToolFactory KeptTextToolFactory() {
    return [](orva::chart::OrvaChart* chart, int kind) -> std::unique_ptr<orva::tools::Tool> {
        if (TagOfKind(kind).empty()) return nullptr;
        return std::make_unique<KeptTextTool>(chart, kind);
    };
}

ChartToolFactory BookToolFactory() {
    return [](orva::chart::OrvaChart* chart, int kind) -> std::unique_ptr<orva::tools::Tool> {
        // Order markers come from the account, never from a book.
        if (orva::tools::tooltype::IsOrderMarker(kind)) return nullptr;
        if (std::unique_ptr<orva::tools::Tool> tool = orva::tools::MakeTool(chart, kind)) return tool;
        if (TagOfKind(kind).empty()) return nullptr;
        return std::make_unique<KeptTextTool>(chart, kind);
    };
}

}  // namespace orva::document
