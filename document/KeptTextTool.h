#pragma once
// A drawing tool kept as the text it was read from. Until every tool kind has
// its own class, a chart read from a current book keeps its tools this way,
// so that opening and saving a book never drops them.
#include <string>

#include "document/OrvaChartBlock.h"
#include "tools/Tool.h"

namespace orvadoc {

class KeptTextTool final : public orvatools::Tool {
public:
    /// A tool of `kind` (a kind of the tool tag table) for `owner`.
    KeptTextTool(orvatools::OrvaChart* owner, int kind) : Tool(owner, kind) {}

    /// "<GET>" gives the element again: its tag, a line end, the text read,
    /// a line end and the closing tag. Any other text is the element's inner
    /// text; it is kept only when it comes from a book of the current format
    /// (an older tool text would be taken for the current form when written
    /// again), otherwise the answer is "<ERROR>" and the tool is dropped.
    std::string GetSetText(const std::string& text, int version) override;

    const std::string& KeptText() const { return text_; }

private:
    std::string text_;
    bool read_ = false;
};

/// Creates a KeptTextTool for every kind of the tool tag table.
ChartToolFactory KeptTextToolFactory();

}  // namespace orvadoc
