// Fuzz target for one drawing tool's element of a book: the first byte
// chooses the tool type, the second the book version (0 to 22), and the rest
// is the element's text as the tool's class reads it. What a tool takes is
// drawn and hit-tested, and written back: the text written reads back to a
// tool that writes the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "document/ChartBlock.h"
#include "settings/TaggedText.h"
#include "testsupport/FuzzTools.h"
#include "tools/ToolFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || !orva::tools::HasToolClass(data[0])) return 0;
    const int type = data[0];
    const int version = data[1] % (orva::document::kChartBlockVersion + 1);
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::unique_ptr<orva::tools::Tool> first = orva::tools::MakeTool(nullptr, type);
    if (first->GetSetText(text, version) == orva::settings::kTagError) return 0;
    orva::fuzz::ExerciseTool(*first);
    const std::string once = first->GetSetText("<GET>", orva::document::kChartBlockVersion);
    const std::unique_ptr<orva::tools::Tool> second = orva::tools::MakeTool(nullptr, type);
    if (second->GetSetText(once, orva::document::kChartBlockVersion) == orva::settings::kTagError) std::abort();
    if (second->GetSetText("<GET>", orva::document::kChartBlockVersion) != once) std::abort();
    return 0;
}
