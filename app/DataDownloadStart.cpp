/*
 * Runs a download as one blocking sequence with three early exits, all taken before the document
 * is touched beyond stopping the playback.
 */
#include "app/DataDownloadStart.h"

#include "document/COrvaDoc.h"
#include "platform/Prompt.h"

namespace orva::app {

DownloadStart StartDataDownload(orva::document::COrvaDoc* doc, Playback& playback, DownloadHost& host) {
    playback.Stop(doc);
    if (host.AnotherInstanceRunning()) {
        platform::ShowMessageBox(L"Another copy of Quorvane Commodities & Futures is running.\n\n"
                                 L"It will be brought to the foreground for you to close.\n\n"
                                 L"Only one copy of the software can be open during a data download.",
                                 L"Data Download", platform::kMbOk | platform::kMbIconError,
                                 platform::PromptOwner::MainWindow);
        host.BringOtherInstanceForward();
        return DownloadStart::Refused;
    }
    // The answer is masked, not compared: 33 & 32 is 32 and ends here, while 1 & 32 is 0 and goes
    // on.
    if ((host.CheckForUpdates() & kUpdateAcceptedBit) != 0) return DownloadStart::UpdateFirst;
    if (doc == nullptr) return DownloadStart::NoBook;
    doc->OnAutosaveTimer();
    doc->SetDownloading(true);
    // Read before it is cleared, since nothing else here remembers it. The pointer is used again
    // after the reload, so that chart must outlive the dialog.
    orva::document::BookChart* current = doc->GetCurrentChart();
    doc->SetCurrentChart(nullptr);
    doc->UnloadData();
    host.RunDownloadDialog();
    // Whatever the dialog's outcome: the charts get their data back.
    doc->ReloadAll();
    doc->SetCurrentChart(current);
    doc->UpdateAllViews(orva::document::hint::kDataReloaded);
    doc->SetDownloading(false);
    return DownloadStart::Ran;
}

}  // namespace orva::app
