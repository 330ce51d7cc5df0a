#pragma once
// A drawing tool kept as the text it was read from. Until every tool kind has
// its own class, a chart read from a current book keeps its tools this way,
// so that opening and saving a book never drops them.
#include <string>

#include "document/OrvaChartBlock.h"
#include "tools/Tool.h"

namespace orva::document {

class KeptTextTool final : public orva::tools::Tool {
public:
    /// A tool of `kind` (a kind of the tool tag table) for `owner`.
    KeptTextTool(orva::chart::OrvaChart* owner, int kind) : Tool(owner, kind) {}

    /// "<GET>" gives the element again: its tag, a line end, the text read,
    /// a line end and the closing tag. Any other text is the element's inner
    /// text; it is kept when its form is the current one for this kind in
    /// that book version (CarriesUnchanged), otherwise the answer is
    /// "<ERROR>" and the tool is not kept.
    std::string GetSetText(const std::string& text, int version) override;

    /// True when a tool text of `kind` written by a book of `version` reads
    /// the same as the current form. Version 0 books use other tags for
    /// every tool's look; the 1-2-3 tool has its level lists from version 2,
    /// the Fibonacci tool its lists from version 6, and the pitchfork its
    /// extension mask in the base element from version 9 (before, in an
    /// element of its own).
    static bool CarriesUnchanged(int kind, int version);

    // Kept text has no geometry of its own: it is never drawn, hit or moved.
    void Draw(orva::platform::DrawSurface& /*dc*/) override {}
    void SetPoint(int /*bar*/, float /*price*/, int /*position*/, int /*index*/, bool /*placed*/) override {}
    void DragHandle(int /*x*/, int /*y*/, int /*handle*/, bool /*add*/) override {}
    int HitTestHandle(int /*x*/, int /*y*/) override { return -1; }
    bool HitTestBody(int /*x*/, int /*y*/) override { return false; }
    void MoveBy(int /*x*/, int /*y*/) override {}
    orva::platform::Point GetHandleScreenPoint(int /*index*/) override { return {0, 0}; }
    orva::tools::ChartPoint GetHandleChartPoint(int /*index*/) override { return {-1, 0.0f, 0}; }

    const std::string& KeptText() const { return text_; }

private:
    std::string text_;
    bool read_ = false;
};

/// Creates a KeptTextTool for every kind of the tool tag table.
ChartToolFactory KeptTextToolFactory();

/// The books' tool factory: the tool class of a kind that has one
/// (tools/ToolFactory.h), a KeptTextTool for every other kind of the tag table.
ChartToolFactory BookToolFactory();

}  // namespace orva::document
