/*
 * Runs a settings page from its table of rows: it binds each row's tag to memory, fills the
 * controls from there and stores edits back. An edit enters through a method such as Type, Select
 * or Check, which updates the control's state and calls Changed; that finds the target, gives the
 * page's hook the first say and passes the rest to Handle, which stores, refreshes related
 * controls and notifies the services. Chart pages write straight into the chart. Tool pages write
 * into the working copy style_, which BeginStyle loads and CommitStyle puts back, so a tool edit
 * has to lie between these two. While updating_ is set, control changes alter state without
 * storing anything.
 */
#include "prefs/PageEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <string>

#include "autopilot/AutopilotStrategy.h"
#include "chart/ChartSettingsTable.h"
#include "chart/OrvaChart.h"
#include "platform/DrawRecords.h"
#include "platform/Error.h"
#include "prefs/LineCombos.h"
#include "prefs/PageText.h"
#include "tools/ToolFactory.h"

namespace orva::prefs {

namespace {

using orva::platform::LogFont;
using orva::platform::LogPen;

// These are the storages that ReadInt and WriteInt handle as a plain number. Pens are left out
// because they also need a part to be chosen.
bool PageIntStorage(PageStorage k) {
    return k == PageStorage::I32 || k == PageStorage::U32 || k == PageStorage::Byte || k == PageStorage::Bool;
}

/// Whether a row's control can edit the value it names.
bool PageRowFits(const PageRow& row, PageStorage k) {
    // A pen counts as a number once the row picks one of its parts, which is how a combo or check
    // box can edit a pen's style. A row for the whole pen fits none of these controls.
    const bool pen = k == PageStorage::Pen;
    switch (row.kind) {
        case Control::Label:
        case Control::Separator: return true;
        case Control::PeriodEdit:
        case Control::IntEdit:
        case Control::Check:
        case Control::ThreeState:
        case Control::Radio:
        case Control::Combo: return PageIntStorage(k) || (pen && row.pen != PenPart::Whole);
        case Control::DoubleEdit:
        case Control::PositiveEdit: return k == PageStorage::F64 || k == PageStorage::F32;
        // A few colours are stored as plain 32-bit integers (the ATR stop's arrow colour).
        case Control::Colour:
            return k == PageStorage::U32 || k == PageStorage::I32 || (pen && row.pen == PenPart::Colour);
        case Control::LineStyle: return pen && row.pen == PenPart::Style;
        case Control::LineThick: return pen && row.pen == PenPart::Width;
        case Control::PenSwitch: return pen && row.pen == PenPart::Style;
        case Control::FontFace:
        case Control::FontSize:
        case Control::FontBold:
        case Control::FontItalic: return k == PageStorage::Font;
        case Control::Slider:
        case Control::Value:
        case Control::EditCombo: return PageIntStorage(k) || (pen && row.pen != PenPart::Whole);
        case Control::Spin:
        case Control::Button: return false;  // they edit no setting of their own
    }
    return false;
}

/// The size of one element of a value held as `k`.
std::size_t PageStorageSize(PageStorage k) {
    // Address uses these sizes as the step from one element of a family to the next, so they must
    // match the types that the read and write methods cast to.
    switch (k) {
        case PageStorage::I32: return sizeof(std::int32_t);
        case PageStorage::U32: return sizeof(std::uint32_t);
        case PageStorage::Byte: return sizeof(std::uint8_t);
        case PageStorage::Bool: return sizeof(bool);
        case PageStorage::F64: return sizeof(double);
        case PageStorage::F32: return sizeof(float);
        case PageStorage::Pen: return sizeof(LogPen);
        case PageStorage::Font: return sizeof(LogFont);
    }
    return 0;
}

// Names the controls whose text the user types. SyncSameSetting passes over them, so a store never
// rewrites text in another edit.
bool PageEditKind(Control k) {
    return k == Control::PeriodEdit || k == Control::IntEdit || k == Control::DoubleEdit ||
           k == Control::PositiveEdit;
}

}  // namespace

// Loads one section of the target chart from the factory or the user's defaults. It returns false
// and tells the services nothing when there is no chart; otherwise a redraw hint is sent even if
// the caller asked for no invalidation.
bool LoadSectionDefaults(PageServices& services, int section, bool factory, bool invalidate) {
    orva::chart::OrvaChart* chart = services.TargetChart();
    if (chart == nullptr) return false;
    if (factory) chart->LoadFactoryDefaults(section, true);
    else chart->LoadUserDefaults(section, true);
    if (invalidate) services.Invalidate(*chart, section);
    services.Hint(orva::document::hint::kRedraw);
    return true;
}

bool SaveSectionDefaults(PageServices& services, int section) {
    orva::chart::OrvaChart* chart = services.TargetChart();
    if (chart == nullptr) return false;
    chart->SaveUserDefaults(section, true);
    return true;
}

// The second system counts only while UseCond is on. A negative number means the page belongs to
// no system and is refused first, so it cannot match a strategy that happens to hold the same
// negative value.
bool StrategyTrades(const orva::autopilot::AutopilotStrategy& strategy, int system) {
    if (system < 0) return false;
    return strategy.System == system || (strategy.UseCond && strategy.System2 == system);
}

// Mistakes in a page's table fail here, when the page is made, and not at the first click. No
// chart is needed, because a binding holds accessor functions and not addresses.
PageEngine::PageEngine(const PageDef& def, PageServices& services) : def_(def), services_(services) {
    ORVA_REQUIRE(def_.toolPage == 0 || ToolPageOf(def_.toolPage) != nullptr,
                 "a tool settings page names a Preferences page without tool types");
    bound_.reserve(def_.rows.size());
    for (std::size_t i = 0; i < def_.rows.size(); ++i) {
        const PageRow& row = def_.rows[i];
        std::optional<PageBinding> binding;
        if (!row.setting.empty()) {
            // The existence check has to come before the others, since they read through the
            // optional. For a family of 4, elements 0 to 3 pass the range check and a row with -1
            // or 4 throws.
            binding = def_.toolPage != 0 ? FindStyleBinding(row.setting) : FindChartBinding(row.setting, row.element);
            ORVA_REQUIRE(binding.has_value(),
                         "a settings page row names a setting that does not exist: " + std::string(row.setting));
            ORVA_REQUIRE(PageRowFits(row, binding->storage),
                         "a settings page row's control does not fit its setting: " + std::string(row.setting));
            ORVA_REQUIRE(binding->family == 0 || (row.element >= 0 && row.element < binding->family),
                         "a settings page row names no valid element of its setting: " + std::string(row.setting));
            // A bit is combined with the stored word by integer operations, so it makes sense for
            // a check box on an integer and for nothing else.
            ORVA_REQUIRE(row.bit == 0 || (row.kind == Control::Check && PageIntStorage(binding->storage)),
                         "a settings page row's bit needs a check box on an integer: " + std::string(row.setting));
        } else {
            ORVA_REQUIRE(row.kind == Control::Label || row.kind == Control::Separator || row.control != 0,
                         "a settings page row without a setting must be a label, a line or a control of the hooks");
        }
        // Pushed for rows without a setting too, so that bound_ keeps the same positions as
        // def_.rows. BindingOf depends on that.
        bound_.push_back(binding);
        if (row.control != 0) {
            // Both maps are keyed by the control identifier, so a repeated one would silently
            // replace the first row's entry.
            ORVA_REQUIRE(rowIndex_.count(row.control) == 0, "two settings page rows share a control identifier");
            rowIndex_[row.control] = i;
            ControlState state;
            // For these two controls least and fallback serve as the two ends of the range, not as
            // a smallest period and a replacement value as they do for edits.
            if (row.kind == Control::Slider || row.kind == Control::Spin) {
                state.low = row.least;  // the range they start with
                state.high = row.fallback;
            }
            states_[row.control] = state;
        }
    }
}

// Returns null for an unknown control, while State and MutableState throw for one. The pointer
// leads into the page's own row array.
const PageRow* PageEngine::RowOf(int control) const {
    const auto it = rowIndex_.find(control);
    return it == rowIndex_.end() ? nullptr : &def_.rows[it->second];
}

const ControlState& PageEngine::State(int control) const {
    const auto it = states_.find(control);
    ORVA_REQUIRE(it != states_.end(), "the page has no control " + std::to_string(control));
    return it->second;
}

ControlState& PageEngine::MutableState(int control) {
    const auto it = states_.find(control);
    ORVA_REQUIRE(it != states_.end(), "the page has no control " + std::to_string(control));
    return it->second;
}

// Finds the binding by the row's position in the array, so the argument must be a reference to an
// element of def_.rows. A copy of a row would give a meaningless index.
const PageBinding& PageEngine::BindingOf(const PageRow& row) const {
    const std::optional<PageBinding>& b = bound_[static_cast<std::size_t>(&row - def_.rows.data())];
    ORVA_REQUIRE(b.has_value(), "the row edits no setting");
    return *b;
}

// Computes the address anew on each call, so nothing kept by the engine points into a chart that
// may have changed. On a tool page the chart argument plays no part, and the address lies in
// style_.
void* PageEngine::Address(const PageRow& row, orva::chart::OrvaChart& chart) const {
    const PageBinding& b = BindingOf(row);
    void* base = nullptr;
    if (b.chartMember != nullptr) base = b.chartMember(chart.settings);
    else if (b.recordField != nullptr) base = b.recordField(chart);
    else base = b.styleField(const_cast<orva::settings::ToolStyle&>(style_));
    if (b.family == 0) return base;
    // The elements of a numbered family lie one after another.
    ORVA_REQUIRE(row.element >= 0 && row.element < b.family, "the row names no element of its family");
    // The step is in bytes: element 2 of a family of doubles lies 2 * 8 = 16 bytes after the first
    // where a double takes 8.
    return static_cast<char*>(base) + static_cast<std::size_t>(row.element) * PageStorageSize(b.storage);
}

// Widens to 64 bits so that both 32-bit kinds keep their value: a word of 0xFFFFFFFF reads as
// 4294967295 when unsigned and as -1 when signed.
std::int64_t PageEngine::ReadInt(const PageRow& row, orva::chart::OrvaChart& chart) const {
    const PageBinding& b = BindingOf(row);
    void* a = Address(row, chart);
    switch (b.storage) {
        case PageStorage::Pen: {
            const LogPen& pen = *static_cast<LogPen*>(a);
            switch (row.pen) {
                case PenPart::Colour: return pen.color;
                case PenPart::Style: return pen.style;
                case PenPart::Width: return pen.width.x;
                case PenPart::Whole: break;
            }
            return 0;
        }
        case PageStorage::Byte: return *static_cast<std::uint8_t*>(a);
        case PageStorage::Bool: return *static_cast<bool*>(a) ? 1 : 0;
        case PageStorage::U32: return *static_cast<std::uint32_t*>(a);
        case PageStorage::I32: return *static_cast<std::int32_t*>(a);
        default: return 0;
    }
}

double PageEngine::ReadDouble(const PageRow& row, orva::chart::OrvaChart& chart) const {
    void* a = Address(row, chart);
    // Anything but single precision is read as a double. The fit check in the constructor allows
    // decimal edits on these two storages alone.
    if (BindingOf(row).storage == PageStorage::F32) return *static_cast<float*>(a);
    return *static_cast<double*>(a);
}

// The counterpart of ReadInt, narrowing to the stored width by cast. It does no range checking, so
// limits such as a smallest period have to be applied by the caller beforehand.
void PageEngine::WriteInt(const PageRow& row, orva::chart::OrvaChart& chart, std::int64_t value) const {
    const PageBinding& b = BindingOf(row);
    void* a = Address(row, chart);
    switch (b.storage) {
        case PageStorage::Pen: {
            LogPen& pen = *static_cast<LogPen*>(a);
            switch (row.pen) {
                case PenPart::Colour: pen.color = static_cast<std::uint32_t>(value); break;
                case PenPart::Style: pen.style = static_cast<std::uint32_t>(value); break;
                case PenPart::Width: pen.width.x = static_cast<std::int32_t>(value); break;
                case PenPart::Whole: break;
            }
            return;
        }
        case PageStorage::Byte: *static_cast<std::uint8_t*>(a) = static_cast<std::uint8_t>(value); break;
        case PageStorage::Bool: *static_cast<bool*>(a) = value != 0; break;
        case PageStorage::U32: *static_cast<std::uint32_t*>(a) = static_cast<std::uint32_t>(value); break;
        case PageStorage::I32: *static_cast<std::int32_t*>(a) = static_cast<std::int32_t>(value); break;
        default: break;
    }
}

void PageEngine::WriteDouble(const PageRow& row, orva::chart::OrvaChart& chart, double value) const {
    void* a = Address(row, chart);
    if (BindingOf(row).storage == PageStorage::F32) *static_cast<float*>(a) = static_cast<float>(value);
    else *static_cast<double*>(a) = value;
}

ToolTarget PageEngine::FindTarget() {
    if (def_.toolPage == 0) return {};
    const ToolPageInfo* info = ToolPageOf(def_.toolPage);
    // The page's type list is used without a null check because the constructor already required
    // that a tool page has one.
    return FindToolTarget(services_.TargetChart(), info->types, services_.DrawingState(),
                          ToolPageHasTemplate(def_.toolPage));
}

// Fetches target and style again for every edit. An edit therefore changes one field of the style
// as it is now, and not of the style that was current when the page was loaded. A chart page needs
// no copy and always gets true.
bool PageEngine::BeginStyle() {
    if (def_.toolPage == 0) return true;
    target_ = FindTarget();
    if (target_.kind == ToolTarget::Kind::None) return false;
    style_ = TargetStyle(target_);
    return true;
}

void PageEngine::CommitStyle() {
    // Uses the target that the last BeginStyle or LoadControls found. On a chart page there is
    // nothing to do, because the values were written in place.
    if (def_.toolPage != 0 && target_.kind != ToolTarget::Kind::None) SetTargetStyle(target_, style_);
}

// Copies one stored value into its control's state and does not change the setting. Rows without a
// control or a setting are left to the page's hooks.
void PageEngine::Fill(const PageRow& row, orva::chart::OrvaChart& chart) {
    if (row.control == 0 || row.setting.empty()) return;
    ControlState& s = MutableState(row.control);
    switch (row.kind) {
        case Control::Label:
        case Control::Separator: break;
        case Control::PeriodEdit:
        case Control::IntEdit: s.text = IntegerEditText(ReadInt(row, chart)); break;
        case Control::DoubleEdit:
        case Control::PositiveEdit: s.text = DoubleEditText(ReadDouble(row, chart), row.decimals); break;
        case Control::Check:
        case Control::ThreeState: {
            const std::int64_t v = ReadInt(row, chart);
            if (row.bit != 0) {
                s.check = (static_cast<std::uint64_t>(v) & row.bit) != 0 ? 1 : 0;
                break;
            }
            // Three states are held to 0 to 2, so a stored 5 shows as 2. For a plain box, inverted
            // swaps the meaning: a stored 0 then shows as checked and a stored 1 as unchecked.
            s.check = row.kind == Control::ThreeState ? static_cast<int>(std::clamp<std::int64_t>(v, 0, 2))
                                                      : ((v != 0) != row.inverted ? 1 : 0);
            break;
        }
        case Control::Radio: s.check = ReadInt(row, chart) == row.value ? 1 : 0; break;
        case Control::Slider: s.position = static_cast<int>(ReadInt(row, chart)); break;
        case Control::Value: s.text = IntegerEditText(ReadInt(row, chart)); break;
        case Control::Spin:
        case Control::Button: break;
        case Control::EditCombo:
        case Control::Combo: {
            const std::int64_t v = ReadInt(row, chart);
            if (!row.codes.empty()) {
                // A value that is not among the codes shows the first entry. The branch without
                // codes differs, as it selects nothing for a value outside its list.
                s.selection = 0;
                for (std::size_t i = 0; i < row.codes.size(); ++i)
                    if (row.codes[i] == v) {
                        s.selection = static_cast<int>(i);
                        break;
                    }
            } else if (row.nonzeroSelectsLast) {
                s.selection = v != 0 ? 1 : 0;
            } else {
                // A stored index outside the list (a book from elsewhere) selects nothing.
                const std::int64_t index = v - row.indexOffset;
                // With an offset of 1 and three items, a stored 1 gives index 0, 3 gives index 2,
                // and 4 gives index 3, which is past the end and becomes -1.
                s.selection =
                    (index >= 0 && index < static_cast<std::int64_t>(row.items.size())) ? static_cast<int>(index) : -1;
            }
            if (row.kind == Control::EditCombo)
                s.text = s.selection >= 0 && s.selection < static_cast<int>(row.items.size())
                             ? std::wstring(row.items[static_cast<std::size_t>(s.selection)])
                             : std::wstring();
            break;
        }
        case Control::Colour: s.colour = static_cast<std::uint32_t>(ReadInt(row, chart)); break;
        case Control::LineStyle: s.selection = LineStyleIndexOf(ReadInt(row, chart)); break;
        case Control::LineThick: s.selection = LineThickIndexOf(ReadInt(row, chart)); break;
        case Control::PenSwitch: s.check = ReadInt(row, chart) != kNullPenStyle ? 1 : 0; break;
        case Control::FontFace:
        case Control::FontSize:
        case Control::FontBold:
        case Control::FontItalic: {
            const LogFont& font = *static_cast<LogFont*>(Address(row, chart));
            if (row.kind == Control::FontFace) s.text = font.faceName.data();
            else if (row.kind == Control::FontSize) s.text = FontSizeText(font.height);
            else if (row.kind == Control::FontBold) s.check = font.weight == 700 ? 1 : 0;
            else s.check = font.italic != 0 ? 1 : 0;
            break;
        }
    }
}

// Rules that read the chart's settings are skipped on tool pages. A rule over the controls runs
// last for its row and so overrides the first one. It reads other controls' state, which is why
// this has to follow the filling of the controls.
void PageEngine::ApplyEnabling(orva::chart::OrvaChart& chart) {
    for (const PageRow& row : def_.rows) {
        if (row.control == 0) continue;
        if (row.enabled != nullptr && def_.toolPage == 0)
            MutableState(row.control).enabled = row.enabled(chart.settings);
        if (row.shown != nullptr && def_.toolPage == 0) MutableState(row.control).visible = row.shown(chart.settings);
        if (row.enabledWhen != nullptr) MutableState(row.control).enabled = row.enabledWhen(*this);
    }
}

// Gives the tool whose look the page should show: the selected one, or else a sample of the type
// being drawn. The sample belongs to nextTool_, so the returned pointer ends with the next reset.
orva::tools::Tool* PageEngine::ToolToShow() {
    nextTool_.reset();
    if (target_.kind == ToolTarget::Kind::Tool) return target_.tool;
    const ToolDrawingState drawing = services_.DrawingState();
    const ToolPageInfo* info = ToolPageOf(def_.toolPage);
    if (info == nullptr || std::find(info->types.begin(), info->types.end(), drawing.drawingType) == info->types.end())
        return nullptr;
    // Made as the chart window makes the next tool: the type's own defaults,
    // then the look its command put on the book.
    nextTool_ = orva::tools::MakeTool(nullptr, drawing.drawingType);
    if (nextTool_ && drawing.nextStyle != nullptr) nextTool_->SetStyle(*drawing.nextStyle);
    return nextTool_.get();
}

void PageEngine::LoadControls() {
    if (updating_) return;
    orva::chart::OrvaChart* chart = services_.TargetChart();
    if (chart == nullptr) return;
    if (def_.toolPage != 0) {
        // The target must be known before ToolToShow, which reads target_ to decide between the
        // selected tool and a sample.
        target_ = FindTarget();
        shown_ = ToolToShow();
        // A tool page with neither a target nor a tool about to be drawn
        // leaves its controls as they are.
        if (target_.kind == ToolTarget::Kind::None && shown_ == nullptr) return;
        // A template supplies its own style. In the other cases shown_ is not null: it is either
        // the target tool or, without a target, the sample that passed the test above.
        style_ = target_.kind == ToolTarget::Kind::Template ? *target_.style : shown_->GetStyle();
    }
    // Set across the hook as well, so that a hook which calls Type or Check changes what is shown
    // without storing it. The hook runs after the filling and before the enabling rules, so they
    // see its changes.
    updating_ = true;
    for (const PageRow& row : def_.rows) Fill(row, *chart);
    if (def_.hooks.afterLoad) def_.hooks.afterLoad(*this, *chart);
    ApplyEnabling(*chart);
    updating_ = false;
    // Dropped before the sample is destroyed, so that shown_ does not point to a tool that is
    // gone.
    shown_ = nullptr;
    nextTool_.reset();
}

void PageEngine::ApplyToAllCharts() {
    if (updating_) return;
    orva::chart::OrvaChart* source = services_.TargetChart();
    if (source == nullptr) return;
    if (def_.toolPage != 0) {
        // Tool pages copy a style between tools and use the target as it is now. Chart pages
        // instead copy the section named by the page's kind into every other chart of the book.
        ToolApplyToAllCharts(def_.toolPage, FindTarget(), services_);
        return;
    }
    for (orva::chart::OrvaChart* chart : services_.BookCharts())
        if (chart != nullptr && chart != services_.TargetChart()) chart->CopySettingsFrom(source, def_.kind);
}

void PageEngine::Type(int control, std::wstring text) {
    ControlState& s = MutableState(control);
    s.text = std::move(text);
    const PageRow* row = RowOf(control);
    if (row != nullptr && row->kind == Control::EditCombo && !row->items.empty()) {
        // The first item that begins with the typed text, ignoring case (the
        // first item when none does) is selected and replaces the text, with
        // or without a chart.
        auto lower = [](std::wstring_view t) {
            std::wstring out(t);
            for (wchar_t& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
            return out;
        };
        // An empty text is a prefix of everything and so selects the first item. With items 10, 20
        // and 25, typing "2" selects 20, the earliest match.
        const std::wstring typed = lower(s.text);
        std::size_t found = 0;
        for (std::size_t i = 0; i < row->items.size(); ++i)
            if (lower(row->items[i]).starts_with(typed)) {
                found = i;
                break;
            }
        s.selection = static_cast<int>(found);
        s.text = std::wstring(row->items[found]);
    }
    Changed(control);
}

void PageEngine::Slide(int control, int position) {
    ControlState& s = MutableState(control);
    // The upper bound is raised to at least the lower one because clamp requires ordered bounds.
    // In a range of 5 to 50, a position of 80 becomes 50.
    s.position = static_cast<int>(std::clamp<double>(position, s.low, std::max(s.low, s.high)));
    Changed(control);
}

// Changes no state of its own. It exists for the page's onChange hook, since Handle stores nothing
// for a button.
void PageEngine::Click(int control) { Changed(control); }

void PageEngine::Step(int control, int direction) {
    const PageRow* row = RowOf(control);
    // For a spin control, value holds the identifier of the edit it steps, and that edit must be
    // on the page.
    if (row == nullptr || row->kind != Control::Spin || !Has(row->value)) return;
    const ControlState& spin = State(control);
    const ControlState& edit = State(row->value);
    const double now = LeadingDouble(edit.text);
    double next = now + (direction >= 0 ? row->step : -row->step);
    // Steps of a fraction are rounded to the step's decimals, so that 2.0 + 0.1 reads 2.1.
    next = std::round(next / row->step) * row->step;
    next = std::clamp(next, spin.low, std::max(spin.low, spin.high));
    // At a limit a further step does nothing and so causes no store or redraw. An empty edit still
    // goes on, so that it receives a number.
    if (next == now && !edit.text.empty()) return;
    std::wstring text;
    if (row->step == std::floor(row->step)) {
        text = IntegerEditText(static_cast<std::int64_t>(next));
    } else {
        wchar_t buffer[64];
        std::swprintf(buffer, 64, L"%g", next);
        text = buffer;
    }
    // Goes through Type as if the user had typed the number, so the edit's own limits, hooks and
    // notifications apply.
    Type(row->value, std::move(text));
}

void PageEngine::Select(int control, int index) {
    ControlState& s = MutableState(control);
    s.selection = index;
    const PageRow* row = RowOf(control);
    // A size list shows the chosen item's text in its edit part.
    if (row != nullptr && row->kind == Control::FontSize && index >= 0 &&
        index < static_cast<int>(row->items.size()))
        s.text = std::wstring(row->items[static_cast<std::size_t>(index)]);
    Changed(control);
}

void PageEngine::Check(int control, int state) {
    // The state is set before the other buttons are cleared and before Changed, so a hook sees the
    // group already settled with one button on.
    MutableState(control).check = state;
    const PageRow* row = RowOf(control);
    // A click on a radio button clears the other buttons of its setting.
    if (row != nullptr && row->kind == Control::Radio && state != 0)
        for (const PageRow& other : def_.rows)
            if (other.kind == Control::Radio && other.control != control && other.setting == row->setting)
                MutableState(other.control).check = 0;
    Changed(control);
}

void PageEngine::Pick(int control, std::uint32_t colour) {
    MutableState(control).colour = colour;
    Changed(control);
}

// Runs the page's leave hook inside the same load and commit of the style as an edit. It bypasses
// Handle, so any redraw hint is up to the hook.
void PageEngine::Leave(int control) {
    if (updating_ || !def_.hooks.onLeave) return;
    orva::chart::OrvaChart* chart = services_.TargetChart();
    const PageRow* row = RowOf(control);
    if (chart == nullptr || row == nullptr || !BeginStyle()) return;
    def_.hooks.onLeave(*this, *chart, *row);
    CommitStyle();
}

void PageEngine::Changed(int control) {
    if (updating_) return;
    orva::chart::OrvaChart* chart = services_.TargetChart();
    if (chart == nullptr) return;
    const PageRow* row = RowOf(control);
    if (row == nullptr) return;
    if (!BeginStyle()) return;  // a tool page without a target does nothing
    // A hook that returns true has dealt with the edit completely: its style is committed, and the
    // storing, refreshing and notifying below are skipped. If it returns false, Handle carries on
    // with the same working copy.
    if (def_.hooks.onChange && def_.hooks.onChange(*this, *chart, *row)) {
        CommitStyle();
        return;
    }
    if (row->setting.empty()) return;
    Handle(*row, *chart);
}

// Stores one edit according to its control. The early returns leave before CommitStyle and Finish,
// so an edit that gives no value neither changes a tool nor causes a redraw.
void PageEngine::Handle(const PageRow& row, orva::chart::OrvaChart& chart) {
    const ControlState& s = State(row.control);
    // The ruler font's handlers need the chart window to measure the axis.
    if ((row.effects & effect::kAxisWidth) != 0 && !services_.HasChartWindow()) return;
    bool computed = true;  // false: a corrected value, which neither invalidates nor marks
    switch (row.kind) {
        case Control::Label:
        case Control::Separator: return;
        case Control::PeriodEdit: {
            const std::int32_t v = LeadingInteger(s.text);
            const auto least = static_cast<std::int64_t>(row.least);
            // With a least value of 1, a typed 0 stores 1 and beeps. The edit keeps showing "0",
            // because the refresh below passes over the control that was changed.
            if (v < least) {
                WriteInt(row, chart, least);
                services_.Beep();
                computed = false;
            } else {
                WriteInt(row, chart, v);
            }
            break;
        }
        // Raises a low number to the floor silently. Unlike a corrected period it counts as
        // computed, so it still invalidates and marks.
        case Control::IntEdit: WriteInt(row, chart, std::max(LeadingInteger(s.text), row.floor)); break;
        case Control::DoubleEdit: WriteDouble(row, chart, LeadingDouble(s.text)); break;
        case Control::PositiveEdit: {
            const double v = LeadingDouble(s.text);
            if (v > 0.0) {
                WriteDouble(row, chart, v);
            } else {
                WriteDouble(row, chart, row.fallback);
                services_.Beep();
                computed = false;
            }
            break;
        }
        case Control::Check:
            if (row.bit != 0) {
                auto v = static_cast<std::uint64_t>(ReadInt(row, chart));
                // Toggling depends on the stored word alone, so two identical clicks cancel each
                // other out. The other form gives the same result however often it is repeated.
                if (row.toggles) v ^= row.bit;
                else v = s.check != 0 ? (v | row.bit) : (v & ~static_cast<std::uint64_t>(row.bit));
                WriteInt(row, chart, static_cast<std::int64_t>(v));
                break;
            }
            WriteInt(row, chart, (s.check != 0) != row.inverted ? 1 : 0);
            break;
        case Control::ThreeState: WriteInt(row, chart, std::clamp(s.check, 0, 2)); break;
        case Control::Radio:
            // A button being switched off writes nothing; the value comes from the one that is
            // switched on.
            if (s.check == 0) return;
            WriteInt(row, chart, row.value);
            break;
        case Control::Slider: WriteInt(row, chart, s.position); break;
        case Control::Spin:
        case Control::Button:
        case Control::Value: return;
        case Control::EditCombo:
        case Control::Combo:
            if (!row.codes.empty()) {
                // With a code list, an invalid selection stores 0. Without one, a negative
                // selection stores nothing and ends the edit.
                const bool valid = s.selection >= 0 && s.selection < static_cast<int>(row.codes.size());
                WriteInt(row, chart, valid ? row.codes[static_cast<std::size_t>(s.selection)] : 0);
            } else {
                if (s.selection < 0) return;
                WriteInt(row, chart, static_cast<std::int64_t>(s.selection) + row.indexOffset);
            }
            break;
        case Control::Colour: WriteInt(row, chart, s.colour); break;
        case Control::LineStyle: WriteInt(row, chart, LineStyleCodeAt(s.selection)); break;
        case Control::LineThick: WriteInt(row, chart, LineThickCodeAt(s.selection)); break;
        case Control::PenSwitch: WriteInt(row, chart, s.check != 0 ? 0 : kNullPenStyle); break;
        case Control::FontFace:
        case Control::FontSize:
        case Control::FontBold:
        case Control::FontItalic: {
            LogFont& font = *static_cast<LogFont*>(Address(row, chart));
            if (row.kind == Control::FontFace) {
                if (s.text.empty()) return;  // no item selected
                // Clearing first removes the rest of a longer old name, and copying at most size -
                // 1 characters leaves the last one as the terminator. Longer names are cut.
                font.faceName.fill(L'\0');
                const std::size_t n = std::min(s.text.size(), font.faceName.size() - 1);
                std::copy_n(s.text.begin(), n, font.faceName.begin());
            } else if (row.kind == Control::FontSize) {
                // The text becomes tenths with further digits cut off: "8.75" gives 87 and an
                // emptied edit gives 0.
                font.height = FontHeightOf(s.text);
            } else if (row.kind == Control::FontBold) {
                font.weight = s.check != 0 ? 700 : 400;
            } else {
                font.italic = s.check != 0 ? 1 : 0;
            }
            break;
        }
    }
    // The tool receives its new style before the hook runs. updating_ is not set at that point, so
    // a control that the hook changes is stored as an edit of its own.
    CommitStyle();
    if (def_.hooks.afterStore) def_.hooks.afterStore(*this, chart, row, computed);
    SyncSameSetting(row, chart);
    ApplyEnabling(chart);
    if ((row.effects & effect::kAxisWidth) != 0) services_.RecalcAxisWidth();
    Finish(row, chart, computed);
}

void PageEngine::SyncSameSetting(const PageRow& changed, orva::chart::OrvaChart& chart) {
    // Another control bound to the same value shows the new value (the
    // trigger check box and the trigger's style list); edits keep their text.
    updating_ = true;
    for (const PageRow& row : def_.rows) {
        if (row.control == 0 || row.control == changed.control || row.setting != changed.setting ||
            row.element != changed.element || PageEditKind(row.kind) || row.kind == Control::Radio)
            continue;
        // Controls on the same pen can show different parts of it, so a new colour need not
        // refresh the width list. A pen switch and a style list both depend on the style, and
        // either one refreshes the other.
        const bool samePart = row.pen == changed.pen ||
                              (row.kind == Control::PenSwitch && changed.pen == PenPart::Style) ||
                              (changed.kind == Control::PenSwitch && row.pen == PenPart::Style);
        if (samePart) Fill(row, chart);
    }
    updating_ = false;
}

void PageEngine::Finish(const PageRow& row, orva::chart::OrvaChart& chart, bool computed) {
    // A corrected value is stored without invalidating the section or marking the autopilot. A
    // negative invalidateId falls back to the page's own kind.
    if (computed && (row.effects & effect::kInvalidate) != 0)
        services_.Invalidate(chart, row.invalidateId >= 0 ? row.invalidateId : def_.kind);
    if (computed && (row.effects & effect::kAutopilot) != 0 && StrategyTrades(chart.autopilot.strategy, def_.system))
        services_.MarkAutopilot(chart);
    // Does not depend on computed, so a corrected value still asks for a redraw unless the row
    // opts out.
    if ((row.effects & effect::kNoRedraw) == 0) services_.Hint(orva::document::hint::kRedraw);
}

}  // namespace orva::prefs
