#pragma once
// The toolkit's web view, loaded on first use. Its library brings the browser
// engine with it (about 80 shared libraries, some 30 MB of peak resident size
// and a tenth of a second to load and relocate): linked to the program, every
// start paid for it, while only the physical commodities setup shows a web page.
#include <wx/event.h>
#include <wx/string.h>

#include <memory>

class wxWebView;
class wxWebViewEvent;
class wxWindow;

namespace orva::platform {

class WebViewLibrary {
public:
    /// The library, loaded the first time it is asked for; null when it
    /// cannot be loaded (why is in LoadError()).
    static const WebViewLibrary* Get();
    /// Why the library could not be loaded (empty when it was).
    static const wxString& LoadError();

    /// A web view showing "about:blank", the toolkit's default engine.
    wxWebView* New(wxWindow* parent, wxWindowID id) const;

    // The web view's events.
    wxEventTypeTag<wxWebViewEvent> scriptMessageReceived{wxEVT_NULL};
    wxEventTypeTag<wxWebViewEvent> scriptResult{wxEVT_NULL};
    wxEventTypeTag<wxWebViewEvent> navigating{wxEVT_NULL};
    wxEventTypeTag<wxWebViewEvent> newWindow{wxEVT_NULL};
    wxEventTypeTag<wxWebViewEvent> error{wxEVT_NULL};

private:
    struct Loaded {
        std::unique_ptr<WebViewLibrary> library;
        wxString error;
    };
    static const Loaded& Loading();

    using NewFunction = wxWebView* (*)(wxWindow* parent, wxWindowID id, const wxString& url, const wxPoint& pos,
                                       const wxSize& size, const wxString& backend, long style, const wxString& name);
    WebViewLibrary() = default;
    /// False (with the reason in `why`) when the library or one of its symbols is missing.
    bool Load(wxString& why);

    NewFunction new_ = nullptr;
    wxString defaultUrl_, defaultBackend_, defaultName_;
};

}  // namespace orva::platform
