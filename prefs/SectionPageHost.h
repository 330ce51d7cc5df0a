#pragma once
// What the indicator and the overlay settings hosts share: one page engine
// per kind that has a built page, the kind shown last, and the tab's buttons
// for that kind (the factory and the user's defaults, saving the user's
// default, applying the kind to every chart, the help page). Each host shows
// its pages by its own rules and names its help pages.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "prefs/HostWindow.h"
#include "prefs/PageEngine.h"

namespace orva::prefs {

class SectionPageHost {
public:
    SectionPageHost(const SectionPageHost&) = delete;
    SectionPageHost& operator=(const SectionPageHost&) = delete;
    virtual ~SectionPageHost() = default;

    /// The kind last shown with a chart; nullopt before the first.
    std::optional<int> CurrentKind() const { return current_; }
    /// The engine of a kind's page (null for a kind without a built page).
    PageEngine* EngineOf(int kind);

    // The tab's buttons, for the kind shown.
    void OnQvnDefaults() { LoadDefaults(true); }
    void OnMyDefaults() { LoadDefaults(false); }
    void OnSaveAsMyDefault();
    void OnApplyToAllCharts();
    /// The help site's page of the kind shown (the site alone without one).
    void OnHelp() { window_.OpenUrl(HelpAddress()); }
    virtual std::string HelpAddress() const = 0;

protected:
    SectionPageHost(PageServices& services, HostWindow& window) : services_(services), window_(window) {}
    /// An engine for the kind's page, when the page is built.
    void AddPage(int kind, const PageDef* def);
    /// The kind's page shown again after its defaults were loaded.
    virtual void ShowAgain(int kind) = 0;

    PageServices& services_;
    HostWindow& window_;
    std::optional<int> current_;

private:
    void LoadDefaults(bool factory);

    std::map<int, std::unique_ptr<PageEngine>> engines_;
};

}  // namespace orva::prefs
