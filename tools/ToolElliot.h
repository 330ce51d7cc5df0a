#pragma once
// The Elliott wave count: a nine-point line whose points after the start
// carry the wave labels 1 to 5 (Arabic or Roman numerals) and A, B, C.
#include "tools/ToolLineMulti.h"

namespace orva::tools {

class ToolElliot : public ToolLineMulti {
public:
    explicit ToolElliot(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    std::string GetSetText(const std::string& text, int version) override;

    /// The label of point i (1 to 8) for a numbering style and the parentheses option.
    static std::string WaveLabel(int i, int numbering, bool parentheses);
};

}  // namespace orva::tools
