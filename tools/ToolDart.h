#pragma once
// The dart: a three-point line with filled barbs at its two ends and a
// filled triangle at its middle point.
#include "tools/ToolLineMulti.h"

namespace orva::tools {

class ToolDart : public ToolLineMulti {
public:
    explicit ToolDart(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;
};

}  // namespace orva::tools
