#pragma once
// The hedge setup page: the program's own HTML form for one hedge position,
// shown in the "Physical Commodities Setup" dialog. The page talks to the
// program only through the message handler "orva": it posts
// {"call": "OnLoadDocument"}, {"call": "OnChangeCommodity", "doc": ...} and
// {"call": "OnSave", "doc": ...}; the program answers the first two by
// calling the page's receiveDocument(text) and receiveCommodity(text).
namespace orva::tradingui {

/// The page's HTML text (UTF-8).
const char* HedgeSetupPageHtml();
/// The address the page is loaded under; the view refuses every other.
inline constexpr const char* kHedgeSetupPageAddress = "orva-hedge-setup:/page";

}  // namespace orva::tradingui
