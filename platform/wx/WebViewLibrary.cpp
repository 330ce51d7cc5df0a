#include "platform/wx/WebViewLibrary.h"

#include <wx/dynload.h>
#include <wx/webview.h>

#include <memory>

#include "platform/Log.h"

#ifndef ORVA_WX_WEBVIEW_LIBRARY
#error "The build defines ORVA_WX_WEBVIEW_LIBRARY as the file name of the toolkit's web view library"
#endif

namespace orva::platform {

namespace {

// wxWebView::New(wxWindow*, wxWindowID, const wxString&, const wxPoint&,
// const wxSize&, const wxString&, long, const wxString&), the static factory
// of the library's ABI (3.2).
constexpr const char* kNewSymbol = "_ZN9wxWebView3NewEP8wxWindowiRK8wxStringRK7wxPointRK6wxSizeS4_lS4_";

}  // namespace

// Loaded once: the toolkit keeps a plug-in until the program ends.
const WebViewLibrary::Loaded& WebViewLibrary::Loading() {
    static const Loaded loaded = [] {
        Loaded result;
        std::unique_ptr<WebViewLibrary> library(new WebViewLibrary());
        if (library->Load(result.error)) {
            result.library = std::move(library);
        } else {
            LogLine() << "The web view cannot be shown: " << result.error.utf8_string();
        }
        return result;
    }();
    return loaded;
}

const WebViewLibrary* WebViewLibrary::Get() { return Loading().library.get(); }

const wxString& WebViewLibrary::LoadError() { return Loading().error; }

bool WebViewLibrary::Load(wxString& why) {
    // Loaded as a plug-in, so that the toolkit registers the library's own
    // modules and classes as it does for a library linked at the start.
    wxPluginLibrary* plugin = wxPluginManager::LoadLibrary(ORVA_WX_WEBVIEW_LIBRARY, wxDL_VERBATIM | wxDL_NOW | wxDL_GLOBAL);
    if (plugin == nullptr) {
        why = wxString("the library ") + ORVA_WX_WEBVIEW_LIBRARY + " cannot be loaded";
        return false;
    }
    bool found = true;
    auto symbol = [&](const char* name) -> void* {
        void* address = plugin->GetSymbol(name);
        if (address == nullptr) {
            why = wxString("the library ") + ORVA_WX_WEBVIEW_LIBRARY + " has no " + name;
            found = false;
        }
        return address;
    };
    new_ = reinterpret_cast<NewFunction>(symbol(kNewSymbol));
    auto event = [&](const char* name) {
        const auto* type = static_cast<const wxEventType*>(symbol(name));
        return wxEventTypeTag<wxWebViewEvent>(type != nullptr ? *type : wxEVT_NULL);
    };
    scriptMessageReceived = event("wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED");
    scriptResult = event("wxEVT_WEBVIEW_SCRIPT_RESULT");
    navigating = event("wxEVT_WEBVIEW_NAVIGATING");
    newWindow = event("wxEVT_WEBVIEW_NEWWINDOW");
    error = event("wxEVT_WEBVIEW_ERROR");
    auto text = [&](const char* name) {
        const char* value = static_cast<const char*>(symbol(name));
        return value != nullptr ? wxString(value) : wxString();
    };
    defaultUrl_ = text("wxWebViewDefaultURLStr");
    defaultBackend_ = text("wxWebViewBackendDefault");
    defaultName_ = text("wxWebViewNameStr");
    return found;
}

wxWebView* WebViewLibrary::New(wxWindow* parent, wxWindowID id) const {
    return new_(parent, id, defaultUrl_, wxDefaultPosition, wxDefaultSize, defaultBackend_, 0, defaultName_);
}

}  // namespace orva::platform
