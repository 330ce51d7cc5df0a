#pragma once
// The base of every drawing tool and order marker placed on a chart. A chart
// owns its tools (std::unique_ptr, destroyed through the virtual destructor);
// the tool knows the chart it belongs to through the chart's tool interface.
#include <cstdint>
#include <string>

namespace orva::tools {

class ToolChart;

class Tool {
public:
    /// A tool of the given kind number (1 line, 2 multi-line ... 38 regression
    /// channel, 28/32/36 order markers) for a chart (may be null until placed).
    explicit Tool(ToolChart* owner = nullptr, int kind = 0) : owner_(owner), kind_(kind) {}
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;
    virtual ~Tool() = default;

    int GetKind() const { return kind_; }
    ToolChart* GetOwner() const { return owner_; }
    void SetOwner(ToolChart* owner) { owner_ = owner; }

    /// Sets the selected state and returns the previous one.
    bool SetSelected(bool selected) {
        const bool previous = selected_;
        selected_ = selected;
        return previous;
    }
    bool IsSelected() const { return selected_; }

    /// Marked tools are removed by the chart at the start of its next drawing.
    bool IsMarkedForDeletion() const { return markedForDeletion_ != 0; }
    void MarkForDeletion(bool marked = true) { markedForDeletion_ = marked ? 1 : 0; }

    /// With "<GET>" returns the tool's element text; otherwise reads the given
    /// inner text into the tool. "<ERROR>" when the tool cannot be written or
    /// read; the base tool has no text form.
    virtual std::string GetSetText(const std::string& text, int version);

private:
    ToolChart* owner_;
    int kind_;
    bool selected_ = false;
    std::uint8_t markedForDeletion_ = 0;
};

}  // namespace orva::tools
