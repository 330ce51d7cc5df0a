/*
 * Takes the program from its command line to a decision on what to open, and undoes its own set-up
 * at the end. Run settles the settings store, data folder and log first, then either does a
 * maintenance job and exits, or goes on through the sample offer, symbol database, update check
 * and autosave slot to the choice of a book. What the outside world provides comes in as optional
 * functions, and most steps are skipped when theirs is empty. Shutdown stops a pending check,
 * gives back the log and the autosave locks, and last of all restarts the program if an update
 * asked for it.
 */
#include "app/StartupSequence.h"

#include "document/COrvaDoc.h"

#include <ctime>
#include <locale>
#include <system_error>
#include <utility>

#include "app/InstalledSample.h"
#include "app/Maintenance.h"
#include "app/ProcessLauncher.h"
#include "app/SymbolDatabaseServices.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"

namespace fs = std::filesystem;

namespace orva::app {

namespace setting = settings::setting;

namespace {

// /proc/self/exe names a replaced executable "<path> (deleted)"; the program
// restarts from the path itself.
fs::path RunningExecutable() {
    std::string path = platform::ExecutablePath().string();
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
    return path;
}

// Calling an empty std::function throws, so a service that was not set gives an empty value
// instead. Callers then treat an empty path or key as not available.
template <typename T>
T Call(const std::function<T()>& f) {
    return f ? f() : T{};
}

}  // namespace

// The folder functions run when they are called, not here. Run can therefore apply the common-data
// switch and open the settings store before the folders are looked up.
StartupServices StartupServices::Defaults() {
    StartupServices s;
    s.installUserRegistry = [] { return platform::InstallUserRegistry(); };
    s.dataFolder = [] { return settings::GetAppDataDir(settings::kDataFolder); };
    s.installFolder = [] { return settings::GetAppDataDir(settings::kInstallFolder); };
    s.trashFolder = [] { return settings::GetAppDataDir(settings::kRecycleFolder); };
    s.installedSampleFolder = [] { return InstalledSampleFolder(platform::ExecutablePath()); };
    s.executablePath = [] { return RunningExecutable(); };
    s.autosaveFolder = [] { return AutosaveFolder(); };
    s.now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    AddSymbolDatabaseServices(s);
    // Still to come from the layers that own them: the update service client
    // with the account key, the order-entry defaults reset, and (from the
    // user interface) the splash window and the Save As dialog.
    return s;
}

StartupSequence::StartupSequence(StartupServices services) : services_(std::move(services)) {}

// Covers an owner that never called Shutdown; after an explicit call it does nothing more.
StartupSequence::~StartupSequence() { Shutdown(); }

// Reads the parsed options for the splash flag, so it is of use only once Run has parsed the
// command line.
StartupResult StartupSequence::Exit(int code) {
    StartupResult result;
    result.action = StartupAction::Exit;
    result.exitCode = code;
    result.showSplash = !options_.noLogo;
    return result;
}

void StartupSequence::OpenLog() {
    // Without a data folder, log lines keep going to the sink already in place.
    if (dataFolder_.empty()) return;
    logFile_ = platform::FileLogSink::Open(dataFolder_ / kLogFileName);
    if (!logFile_) {
        platform::LogLine() << "Could not open the log file in " << dataFolder_.string();
        return;
    }
    // The former sink is kept so that Shutdown can put it back while the log file object still
    // exists.
    savedLogSink_ = platform::SetLogSink(logFile_.get());
    logInstalled_ = true;
}

// A missing service is not a failure: the start goes on without market data. False means that the
// user has been told and Run must exit with code 1.
bool StartupSequence::InitSymbolDatabase() {
    if (!services_.initSymbolDatabase) {
        platform::Log("No symbol database service: started without market data\n");
        return true;
    }
    // With no data folder the service is not called and -1 stands for its failure. Zero counts as
    // failure too; only a positive result goes on to loading.
    const int rc = dataFolder_.empty() ? -1 : services_.initSymbolDatabase(dataFolder_);
    if (rc <= 0) {
        platform::LogLine() << "Symbol database not initialised in \"" << dataFolder_.string() << "\": " << rc;
        platform::ShowMessageBox(kDatabaseFailureText, kDatabaseFailureCaption,
                                 platform::kMbOk | platform::kMbIconWarning);
        return false;
    }
    if (services_.loadSymbolDatabase) services_.loadSymbolDatabase();
    return true;
}

std::int64_t StartupSequence::Now() const {
    return services_.now ? services_.now() : static_cast<std::int64_t>(std::time(nullptr));
}

// Passes four gates in turn: the check is due, there is a service, there is an account key, and
// the service yields a checker. Leaving at one of them does not touch the stored time of the last
// check.
void StartupSequence::StartUpdateCheckWhenDue() {
    std::int64_t last = 0;
    settings::GetProgVal(setting::LASTUPDATEDTIME, &last, sizeof last);
    if (!IsUpdateCheckDue(last, Now())) return;
    if (!services_.makeUpdateChecker) {
        platform::Log("Update check due, but no update service is available\n");
        return;
    }
    // The update service answers only a known account key: without one it is not asked.
    std::string key = Call(services_.accountKey);
    if (key.empty()) {
        platform::Log("Update check due, but no account key is set: the update service is not asked\n");
        return;
    }
    std::unique_ptr<UpdateChecker> checker = services_.makeUpdateChecker();
    if (!checker) return;
    // Asked beside the start, so that a service that does not answer holds nothing up.
    weeklyCheck_ = std::make_unique<BackgroundUpdateCheck>(std::move(checker), std::move(key),
                                                           services_.updateCheckAnswered);
}

// Can be called repeatedly: it gives 0 while no check runs or the answer is outstanding. Once
// answered, the result is taken a single time and the check dropped, so a later call gives 0
// again.
int StartupSequence::FinishWeeklyUpdateCheck() {
    if (!weeklyCheck_ || !weeklyCheck_->Answered()) return 0;
    const int bits = weeklyCheck_->Finish(Now(), true);
    weeklyCheck_.reset();
    // Only noted here; the restart itself waits for Shutdown.
    if (bits & updatebits::kRestarts) restartOnExit_ = true;
    return bits;
}

// The caller owns this check, which is separate from the weekly one and does not depend on whether
// that is due. Null means that nothing was asked, so there is nothing to finish.
std::unique_ptr<BackgroundUpdateCheck> StartupSequence::StartUpdateCheckBeforeDownload() {
    std::string key = Call(services_.accountKey);
    if (key.empty()) return nullptr;  // not asked without an account key
    std::unique_ptr<UpdateChecker> checker = services_.makeUpdateChecker ? services_.makeUpdateChecker() : nullptr;
    if (!checker) return nullptr;
    return std::make_unique<BackgroundUpdateCheck>(std::move(checker), std::move(key));
}

// Does not test for an answer first, as the weekly one does.
int StartupSequence::FinishUpdateCheckBeforeDownload(BackgroundUpdateCheck& check) {
    const int bits = check.Finish(Now(), false);
    if (bits & updatebits::kRestarts) restartOnExit_ = true;
    return bits;
}

void StartupSequence::ResetOrderPrefs() {
    // Until the order-entry defaults exist the setting stays unset, so that the
    // reset still runs once when they arrive.
    if (!services_.resetOrderEntryDefaults) return;
    std::uint8_t done = 0;
    settings::GetProgVal(setting::RESET_ORDER_PREFS, &done, sizeof done);
    if (done) return;
    services_.resetOrderEntryDefaults();
    // Stored only after the reset has returned, so a reset cut short by an exception runs again at
    // the next start.
    const std::uint8_t yes = 1;
    settings::SetProgVal(setting::RESET_ORDER_PREFS, &yes, sizeof yes);
}

// Run calls this before the symbol database is initialised, so that a copied sample is already in
// the folder the database then reads.
void StartupSequence::OfferInstalledSample() {
    // Set even when there is no sample to offer. It stays true if the user declines or the copy
    // fails, and turns false only once a sample book has been copied.
    startedWithoutData_ = DataFolderHasNoData(dataFolder_);
    if (!services_.installedSampleFolder || !startedWithoutData_) return;
    const fs::path sample = services_.installedSampleFolder();
    if (!IsSampleFolder(sample)) return;
    if (platform::ShowMessageBox(SampleOfferText(dataFolder_), kSampleOfferCaption,
                                 platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes)
        return;
    std::string error;
    sampleBook_ = CopySampleInto(sample, dataFolder_, error);
    startedWithoutData_ = sampleBook_.empty();
    if (sampleBook_.empty()) {
        platform::LogLine() << error;
        platform::ShowMessageBox(L"The sample could not be copied into your data folder.\n\n" + platform::Utf8ToWide(error),
                                 kSampleOfferCaption, platform::kMbOk | platform::kMbIconWarning);
    }
}

// Settles the book by precedence: an autosave the user recovers or cancels out of, then the
// command line, the copied sample, the last book, and otherwise a new book.
void StartupSequence::ChooseBook(StartupResult& result, AutosaveScan& scan, bool lastBook) {
    if (!options_.bookPath.empty()) {
        result.action = StartupAction::OpenBook;
        result.bookPath = options_.bookPath;
        result.source = BookSource::CommandLine;
    } else {
        result.action = StartupAction::NewBook;
    }
    if (scan.recoverable.IsHeld()) {
        // Read before the offer, because the handle is passed on and may be moved away below.
        const int slot = scan.recoverable.Slot();
        RecoveryOutcome outcome = OfferAutoRecover(scan.recoverable, services_.chooseRecoveryPath);
        if (outcome.kind == RecoveryOutcome::Kind::Recovered) {
            result.action = StartupAction::OpenBook;
            result.bookPath = outcome.bookPath;
            result.source = BookSource::RecoveredAutosave;
            result.recoveredSlot = slot;
        } else if (outcome.kind == RecoveryOutcome::Kind::Cancelled) {
            // The file stays, locked by this instance, until the book opened from it is saved.
            recovered_ = std::move(scan.recoverable);
            result.action = StartupAction::OpenRecoveredUntitled;
            result.bookPath = outcome.bookPath;
            result.source = BookSource::RecoveredAutosave;
            result.recoveredSlot = slot;
        }
        // If the offer ends in neither way above, the action set at the top stands: the command
        // line's book or a new one.
        return;  // an offered recovery replaces reopening the last book
    }
    if (!options_.bookPath.empty()) return;
    if (!sampleBook_.empty()) {
        result.action = StartupAction::OpenBook;
        result.bookPath = sampleBook_;
        result.source = BookSource::InstalledSample;
        return;
    }
    if (!lastBook) return;
    // Follows the setting alone, so it is also true when no path is stored or the book is gone and
    // a new one is opened.
    reopenedLastBook_ = true;
    std::wstring last;
    settings::GetProgValString(setting::Path_Last_Book, last);
    if (last.empty()) return;
    const fs::path path(last);
    // With an error code the test does not throw for a path that cannot be reached; it just counts
    // as no file.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        platform::LogLine() << "The last book " << path.string() << " is gone: a new book is created";
        return;
    }
    result.action = StartupAction::OpenBook;
    result.bookPath = path;
    result.source = BookSource::LastBook;
}

StartupResult StartupSequence::Run(const std::vector<std::string>& arguments) {
    // Stored numbers are read and written in the classic locale whatever the user's is.
    std::locale::global(std::locale::classic());

    options_ = ParseCommandLine(arguments);
    arguments_ = arguments;
    executable_ = Call(services_.executablePath);
    // The program's own path goes first, giving the full command line that the maintenance run and
    // its log line use.
    std::vector<std::string> whole{executable_.string()};
    whole.insert(whole.end(), arguments.begin(), arguments.end());
    commandLine_ = JoinCommandLine(whole);

    // Has to come before the data folder is asked for.
    if (options_.ignoreCommonAppData) settings::SetIgnoreCommonAppData(true);
    if (services_.installUserRegistry && !services_.installUserRegistry())
        platform::Log("Settings store not opened: settings of this session are not kept\n");

    dataFolder_ = Call(services_.dataFolder);
    // A relative path would depend on the current directory. Once cleared, the start goes on as
    // with no folder at all: no log file, and a database service counts as failed.
    if (!dataFolder_.empty() && !dataFolder_.is_absolute()) {
        platform::LogLine() << "The data folder \"" << dataFolder_.string() << "\" is not an absolute path: ignored";
        dataFolder_.clear();
    }
    // Opened before the ignored arguments are reported, so that those lines reach the file.
    OpenLog();
    for (const std::string& a : options_.ignored) platform::LogLine() << "Command line argument ignored: " << a;

    if (options_.IsMaintenance()) {
        MaintenanceFolders folders;
        folders.dataFolder = dataFolder_;
        // Only "/Uninstall" works on the installation folder.
        if (options_.uninstall) folders.installFolder = Call(services_.installFolder);
        folders.trashFolder = Call(services_.trashFolder);
        folders.executableName = executable_.filename().string();
        // Another running copy reads the symbol database from its data
        // files: deleting them under it would leave its charts without data.
        if (app::IsAnotherInstanceRunning(Call(services_.autosaveFolder), {})) {
            platform::LogLine() << "Refusing maintenance " << commandLine_
                                << ": another copy of the program is running";
            platform::ShowMessageBox(kMaintenanceRefusedText, kMaintenanceRefusedCaption,
                                     platform::kMbOk | platform::kMbIconWarning);
            return Exit(1);
        }
        return Exit(RunMaintenance(options_, folders, commandLine_) ? 0 : 1);
    }

    // From here on it is a normal start; a maintenance run has returned above without touching the
    // sample, the database or an autosave slot.
    OfferInstalledSample();
    if (!InitSymbolDatabase()) return Exit(1);
    std::uint8_t hedging = 0;
    // Stays 0, a speculator, when nothing is stored. The value goes both to the symbol database
    // and into the result.
    settings::GetProgVal(setting::IS_HEDGING_ENABLED, &hedging, sizeof hedging);
    if (services_.setSymbolDatabaseHedging) services_.setSymbolDatabaseHedging(hedging != 0);

    StartUpdateCheckWhenDue();

    if (!options_.noLogo && services_.startSplash) services_.startSplash();
    ResetOrderPrefs();

    std::uint8_t lastBook = 0;
    settings::GetProgVal(setting::Last_Book, &lastBook, sizeof lastBook);
    autosaveFolder_ = Call(services_.autosaveFolder);
    AutosaveScan scan = ClaimAutosaveSlot(autosaveFolder_);
    // This instance's own slot is kept until Shutdown. The rest of the scan, with any file to
    // recover, goes to ChooseBook.
    slot_ = std::move(scan.own);

    StartupResult result;
    result.showSplash = !options_.noLogo;
    ChooseBook(result, scan, lastBook != 0);
    result.hedgingEnabled = hedging != 0;
    std::int32_t hide = 1;
    settings::GetProgVal(setting::HIDE_FILLED_ORDERS, &hide, sizeof hide);
    // A stored value outside 0 to 2 falls back to 1, so 7 gives 1.
    hideFilledOrders_ = (hide >= 0 && hide <= 2) ? hide : 1;
    result.hideFilledOrders = hideFilledOrders_;
    return result;
}

void StartupSequence::ConnectDocument(orva::document::COrvaDoc& doc) const {
    // Without a held slot the document gets an empty folder, so it is not pointed at autosave
    // files this instance has not locked.
    doc.SetAutosaveSlot(slot_.Slot(), slot_.IsHeld() ? autosaveFolder_ : fs::path());
    doc.SetSymbolDatabase(services_.symbolDatabase ? services_.symbolDatabase() : nullptr);
}

bool StartupSequence::IsAnotherInstanceRunning() const {
    // Leaves out the slots this instance holds itself, its own and that of a recovered file;
    // otherwise it would take its own locks for another copy.
    return app::IsAnotherInstanceRunning(autosaveFolder_, {slot_.Slot(), recovered_.Slot()});
}

// The order matters: the locks are released before the restart, so that the new process can find
// the slots free.
void StartupSequence::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // A check still asking is given up at once: quitting waits for no service.
    weeklyCheck_.reset();
    if (logInstalled_) {
        // Must happen before the log file object is destroyed, or later log lines would go to a
        // sink that is gone.
        platform::SetLogSink(savedLogSink_);
        logInstalled_ = false;
    }
    slot_.Release();
    recovered_.Release();
    // The new version starts as this one did, on the same data folder and with the same switches.
    if (restartOnExit_) RestartProgram(executable_, arguments_);
}

}  // namespace orva::app
