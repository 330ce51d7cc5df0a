#pragma once
// The text tool: a block of word-wrapped text in a rectangle on the chart,
// with an optional border and an optional filled background.
#include <functional>
#include <string>

#include "tools/ToolRect.h"

namespace orva::tools {

class ToolText : public ToolRect {
public:
    explicit ToolText(ToolChart* owner = nullptr);

    /// Look bit: the border is drawn.
    static constexpr std::uint32_t kShowBorder = 0x800000;
    enum Justify { kLeft = 0, kCenter = 1, kRight = 2 };

    /// The text options dialog: edits the tool's text and look; true on OK.
    /// The window layer installs it; without one, editing changes nothing.
    using Editor = std::function<bool(ToolText&)>;
    static void SetEditor(Editor editor);

    void Draw(DrawSurface& dc) override;
    void EditProperties() override;
    void Serialize(ToolArchive& archive) override;
    std::string GetSetText(const std::string& text, int version) override;

    /// The text as the user typed it.
    std::string GetContents() const;
    void SetContents(const std::string& utf8);
    /// The text as held: every "&" doubled.
    const std::string& GetHeldContents() const { return contents_; }
    /// The rectangle the text was laid out in at the last drawing.
    const Rect& GetTextRect() const { return textRect_; }

private:
    std::string contents_;  ///< UTF-8, every "&" doubled
    Rect textRect_{};
};

}  // namespace orva::tools
