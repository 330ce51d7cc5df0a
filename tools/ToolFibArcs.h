#pragma once
// The Fibonacci arcs: a two-point line and, around anchor 1, half circles
// whose radii are Fibonacci fractions of the line's screen length, each
// labelled with its percentage at both ends.
#include "tools/ToolLine2.h"

namespace orva::tools {

class ToolFibArcs : public ToolLine2 {
public:
    explicit ToolFibArcs(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;

    /// One arc to draw: its radius in pixels and its label.
    struct ArcLevel {
        int radius;
        const char* label;
    };
    /// The arcs the options ask for, in drawing order.
    std::vector<ArcLevel> Levels() const;
};

}  // namespace orva::tools
