#include "document/KeptTextTool.h"

#include <string_view>

#include "document/ChartBlock.h"
#include "settings/TaggedText.h"

namespace orvadoc {

namespace {

/// The opening tag of a tool kind ("<TOOL_LINE2>"); empty for a kind not in the table.
std::string_view TagOfKind(int kind) {
    for (const orva::settings::ToolTagInfo& row : orva::settings::ToolTags())
        if (row.type == kind) return row.tag;
    return {};
}

}  // namespace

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
    if (tag.empty() || version != kChartBlockVersion) return orva::settings::kTagError;
    text_ = text;
    read_ = true;
    return {};
}

ChartToolFactory KeptTextToolFactory() {
    return [](orvatools::OrvaChart* chart, int kind) -> orvatools::Tool* {
        if (TagOfKind(kind).empty()) return nullptr;
        return new KeptTextTool(chart, kind);
    };
}

}  // namespace orvadoc
