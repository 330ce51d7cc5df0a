#pragma once
// The program's own manual: HTML pages installed beside the program
// (share/quorvane/manual), one file for each page path the Help menu and
// context help open (chartview/HelpAddress). The facts come from the
// program's own tables: the control panel's pages, the studies and overlays
// with their settings, the drawing tools and their pages, the chart window's
// keys and wheel; the prose around them is the manual's.
#include <filesystem>
#include <string>
#include <vector>

namespace orva::app {

struct ManualPage {
    std::string path;   ///< the help page path ("node/1474"; the first page "node/1457")
    std::string title;  ///< the page's title
    std::string body;   ///< the page's HTML body
};

/// Every page of the manual, the first page first; each path once.
std::vector<ManualPage> ManualPages();

/// Writes the pages as files named by chartview::ManualFileOf into `folder`
/// (created when missing). False with `error` set when a file could not be written.
bool WriteManual(const std::filesystem::path& folder, std::string& error);

}  // namespace orva::app
