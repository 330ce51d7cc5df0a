#pragma once
// The program's start-up and shut-down without any window: the steps that
// prepare the process (locale, command line, settings store, data folder and
// log, symbol database, update check), the maintenance switches, the claim of
// this instance's autosave slot, crash recovery and the choice of the book to
// open. The user interface builds a StartupSequence with its services, calls
// Run() before it creates the main frame, acts on the result, keeps the object
// for the life of the process and calls Shutdown() at the end.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutosaveRecovery.h"
#include "app/AutosaveSlots.h"
#include "app/CommandLine.h"
#include "app/UpdateCheck.h"

namespace orva::marketdata {
class VSymbolDatabase;
}
namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::platform {
class LogSink;
class FileLogSink;
}  // namespace orva::platform

namespace orva::app {

inline constexpr const wchar_t* kDatabaseFailureText = L"Sorry, I tried, but couldn't init the database, exiting";
inline constexpr const wchar_t* kDatabaseFailureCaption = L"Database not found";
/// The box that refuses "/clearcache", "/clearcachesafe" and "/Uninstall" while
/// another copy of the program runs on the symbol database they would delete.
inline constexpr const wchar_t* kMaintenanceRefusedCaption = L"Clear Cache";
inline constexpr const wchar_t* kMaintenanceRefusedText =
    L"The symbol database was not cleared: another copy of the program is running and uses it.\n\n"
    L"Close every copy of the program, then start it again with the same switch.";

/// What start-up uses of the rest of the program. Defaults() fills every entry
/// with the real service; tests replace entries. An empty entry is skipped.
struct StartupServices {
    /// Opens and installs the user's settings store; false keeps the memory store.
    std::function<bool()> installUserRegistry;
    /// The data folder; the installation folder and the trash's "files" folder
    /// (maintenance only); the running executable; the autosave folder.
    std::function<std::filesystem::path()> dataFolder;
    std::function<std::filesystem::path()> installFolder;
    std::function<std::filesystem::path()> trashFolder;
    std::function<std::filesystem::path()> executablePath;
    std::function<std::filesystem::path()> autosaveFolder;
    /// The symbol database: Init on the data folder (1 folder existed, 2 created,
    /// 0 or less failed), Load, and the hedging switch.
    std::function<int(const std::filesystem::path&)> initSymbolDatabase;
    std::function<bool()> loadSymbolDatabase;
    std::function<void(bool)> setSymbolDatabaseHedging;
    /// The symbol database that was initialised, for the book document.
    std::function<orva::marketdata::VSymbolDatabase*()> symbolDatabase;
    /// A new update service client, and the user's account key for it.
    std::function<std::unique_ptr<UpdateChecker>()> makeUpdateChecker;
    std::function<std::string()> accountKey;
    /// Runs on the update check's worker thread once the weekly check of the
    /// start has its answer (the window then calls FinishWeeklyUpdateCheck).
    std::function<void()> updateCheckAnswered;
    /// Seconds since 1970 UTC.
    std::function<std::int64_t()> now;
    /// Resets the order-entry defaults to the factory values of their reset
    /// group, once per user profile (setting RESET_ORDER_PREFS).
    std::function<void()> resetOrderEntryDefaults;
    /// Starts the splash window (not called with "nologo").
    std::function<void()> startSplash;
    /// The Save As dialog of a recovered book.
    SaveAsChooser chooseRecoveryPath;
    /// The sample folder installed with the program, offered on a start with
    /// an empty data folder.
    std::function<std::filesystem::path()> installedSampleFolder;

    static StartupServices Defaults();
};

/// What the user interface does after Run().
enum class StartupAction {
    Exit,      ///< end the process with `exitCode` (maintenance, failure, an installed update)
    OpenBook,  ///< create the main frame and open `bookPath`
    NewBook,   ///< create the main frame with a new untitled book
    /// create the main frame and open the kept auto recovery file `bookPath`
    /// as an untitled book (the user wanted it but named no file)
    OpenRecoveredUntitled,
};

/// Where the book to open comes from.
enum class BookSource { None, CommandLine, RecoveredAutosave, LastBook, InstalledSample };

struct StartupResult {
    StartupAction action = StartupAction::Exit;
    int exitCode = 0;
    std::filesystem::path bookPath;
    BookSource source = BookSource::None;
    int recoveredSlot = 0;        ///< the slot a recovered book came from
    bool showSplash = true;       ///< false with "nologo"
    bool hedgingEnabled = false;  ///< setting IS_HEDGING_ENABLED, for the active document
    int hideFilledOrders = 1;     ///< setting HIDE_FILLED_ORDERS (0, 1 or 2)
};

class StartupSequence {
public:
    explicit StartupSequence(StartupServices services = StartupServices::Defaults());
    ~StartupSequence();  ///< shuts down when Shutdown() was not called
    StartupSequence(const StartupSequence&) = delete;
    StartupSequence& operator=(const StartupSequence&) = delete;

    /// Runs start-up for the arguments after the program name.
    StartupResult Run(const std::vector<std::string>& arguments);

    /// Restores the log target, frees the autosave slot and, when an update
    /// asked for it, starts the program's executable again. Runs once.
    void Shutdown();

    const CommandLineOptions& Options() const { return options_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    /// True when the data folder held no market data at the start and the
    /// sample was not copied into it (the symbol database's start-up writes
    /// a file of its own there, so the folder is judged before it).
    bool StartedWithoutMarketData() const { return startedWithoutData_; }

    /// This instance's autosave slot (0: none) and its file, where the
    /// document writes its autosave (mode 0600, replaced atomically) and which
    /// it deletes at a normal close.
    int AutosaveSlot() const { return slot_.Slot(); }
    std::filesystem::path AutosaveFile() const { return slot_.SlotFile(); }
    /// Hands the book document what start-up prepared for it: this
    /// instance's autosave slot and folder, and the symbol database that the
    /// book's commodities are checked against.
    void ConnectDocument(orva::document::COrvaDoc& doc) const;
    /// True when another running instance holds an autosave slot (the
    /// slots this instance holds itself never count).
    bool IsAnotherInstanceRunning() const;

    /// Set when the last book was reopened; the book loader clears it.
    bool ReopenedLastBook() const { return reopenedLastBook_; }
    void ClearReopenedLastBook() { reopenedLastBook_ = false; }

    /// The weekly update check, started by Run() on a worker thread when it
    /// is due: true while it runs or waits to be finished.
    bool WeeklyUpdateCheckPending() const { return weeklyCheck_ != nullptr; }
    /// Judges the weekly check's answer on the window's thread once
    /// updateCheckAnswered has run (offer, time stored, failure shown; an
    /// installed update restarts the program at the end). Returns the result
    /// bits, 0 while it has no answer.
    int FinishWeeklyUpdateCheck();

    /// The update check that starts every data download, asked with the
    /// user's account key on a worker thread; null when no update service or
    /// no key is set (the service is not asked).
    std::unique_ptr<BackgroundUpdateCheck> StartUpdateCheckBeforeDownload();
    /// Judges its answer: it keeps the time of the last weekly check, and an
    /// update installed by it restarts the program at the end. Returns the
    /// result bits, 0 when it was cancelled.
    int FinishUpdateCheckBeforeDownload(BackgroundUpdateCheck& check);

    /// Set when an installed update asks for a restart at the end.
    void SetRestartOnExit(bool restart) { restartOnExit_ = restart; }
    bool RestartOnExit() const { return restartOnExit_; }

    int HideFilledOrders() const { return hideFilledOrders_; }
    void SetHideFilledOrders(int value) { hideFilledOrders_ = value; }

private:
    StartupResult Exit(int code);
    void OpenLog();
    bool InitSymbolDatabase();
    void OfferInstalledSample();
    void StartUpdateCheckWhenDue();
    std::int64_t Now() const;
    void ResetOrderPrefs();
    void ChooseBook(StartupResult& result, AutosaveScan& scan, bool lastBook);

    StartupServices services_;
    CommandLineOptions options_;
    std::string commandLine_;
    std::vector<std::string> arguments_;  ///< as the program was started, for a restart
    std::filesystem::path dataFolder_;
    std::filesystem::path executable_;
    std::filesystem::path autosaveFolder_;
    std::unique_ptr<platform::FileLogSink> logFile_;
    platform::LogSink* savedLogSink_ = nullptr;
    bool logInstalled_ = false;
    AutosaveSlotLock slot_;
    /// A dead instance's slot whose book is opened untitled: locked until the end.
    AutosaveSlotLock recovered_;
    bool reopenedLastBook_ = false;
    /// The sample book copied into the data folder at this start, opened unless another book is asked for.
    std::filesystem::path sampleBook_;
    bool startedWithoutData_ = false;
    bool restartOnExit_ = false;
    int hideFilledOrders_ = 1;
    std::unique_ptr<BackgroundUpdateCheck> weeklyCheck_;
    bool shutDown_ = false;
};

}  // namespace orva::app
