/*
 * Keeps one page engine per kind and passes the tab's buttons on to the kind last shown; before a
 * page is shown they do nothing.
 */
#include "prefs/SectionPageHost.h"

namespace orva::prefs {

PageEngine* SectionPageHost::EngineOf(int kind) {
    const auto it = engines_.find(kind);
    return it == engines_.end() ? nullptr : it->second.get();
}

void SectionPageHost::AddPage(int kind, const PageDef* def) {
    // Adding a kind again destroys its earlier engine, so pointers from EngineOf must not be kept
    // across this call.
    if (def != nullptr) engines_[kind] = std::make_unique<PageEngine>(*def, services_);
}

void SectionPageHost::LoadDefaults(bool factory) {
    if (current_ && LoadSectionDefaults(services_, *current_, factory, true)) ShowAgain(*current_);
}

void SectionPageHost::OnSaveAsMyDefault() {
    if (current_) SaveSectionDefaults(services_, *current_);
}

void SectionPageHost::OnApplyToAllCharts() {
    if (services_.TargetChart() == nullptr || !current_) return;
    if (PageEngine* engine = EngineOf(*current_)) engine->ApplyToAllCharts();
}

}  // namespace orva::prefs
