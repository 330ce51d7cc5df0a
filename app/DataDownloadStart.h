#pragma once
// The one road into a data download, whichever command or offer asks for
// it: the playback stops; with another instance of the program running the
// download is refused (the symbol files are shared) and that instance is
// brought to the front for the user to close; an accepted program
// update goes first; then the book is autosaved, marked as downloading, its
// charts let go of their data around the download dialog and get it back
// afterwards, with the chart that was current current again.
#include "app/Playback.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {

/// What the start needs of the rest of the program.
class DownloadHost {
public:
    virtual ~DownloadHost() = default;
    /// Another running instance of the program holds the data folder.
    virtual bool AnotherInstanceRunning() = 0;
    /// Asks that other instance to bring its main window to the front, for
    /// the user to close it.
    virtual void BringOtherInstanceForward() = 0;
    /// The update check; bit 32 of the answer: an update was accepted.
    virtual int CheckForUpdates() = 0;
    /// Runs the download dialog; returns when it has closed.
    virtual void RunDownloadDialog() = 0;
};

inline constexpr int kUpdateAcceptedBit = 32;

/// What happened to a download request.
enum class DownloadStart { Refused, UpdateFirst, NoBook, Ran };

DownloadStart StartDataDownload(orva::document::COrvaDoc* doc, Playback& playback, DownloadHost& host);

}  // namespace orva::app
