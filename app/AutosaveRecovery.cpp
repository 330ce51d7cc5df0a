/*
 * Decides what becomes of a book found in a locked autosave slot: it asks the user, copies the
 * book to the chosen file and reports how that ended. The caller passes in the held lock, and the
 * slot file is touched only while that lock is held. Each path that ends the offer releases the
 * lock last, except the cancelled Save As, which leaves it held for the caller.
 */
#include "app/AutosaveRecovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "settings/RegistryServices.h"
#include "platform/Utf8.h"

namespace fs = std::filesystem;

namespace orva::app {

// Copies in pieces of up to 64 KB into the writer's temporary file. A failed read or write returns
// before Commit, so the target is replaced only by a complete copy.
bool CopyFileAtomically(const fs::path& from, const fs::path& to, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    // O_NOFOLLOW makes the open fail when the source itself is a symbolic link.
    int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail("cannot open " + from.string() + ": " + std::strerror(errno));
    platform::AtomicFileWriter writer(to, {}, 0644);
    bool ok = writer.IsOpen();
    char buffer[64 * 1024];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has delivered nothing and is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The text is taken before close, which may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fail("cannot read " + from.string() + ": " + why);
        }
        if (n == 0) break;
        ok = writer.Write(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Commit is reached only when every write succeeded. The writer's own message is preferred,
    // and the general one fills in when it has none.
    if (!ok || !writer.Commit()) return fail(writer.Error().empty() ? "cannot write " + to.string() : writer.Error());
    return true;
}

// Only the last path component is examined: "/a.d/b" becomes "/a.d/b.qvn", while "/a/b.old" stays
// as it is. An empty path stays empty.
fs::path WithBookExtension(const fs::path& chosen) {
    if (chosen.empty() || chosen.filename().has_extension()) return chosen;
    fs::path named = chosen;
    named += std::string(".") + kRecoverDefaultExtension;
    return named;
}

namespace {

// A file that is already gone counts as deleted. Other failures are only logged, so they don't
// change the outcome of the offer.
void DeleteSlotFile(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) platform::LogLine() << "Could not delete the autosave file " << file.string() << ": " << ec.message();
}

// The first test recognises one file under two names, such as through a link, but needs existing
// files. The second compares normalised paths, so it also works for a target that does not exist
// yet.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

}  // namespace

RecoveryOutcome OfferAutoRecover(AutosaveSlotLock& slot, const SaveAsChooser& chooseSavePath) {
    RecoveryOutcome outcome;
    if (!slot.IsHeld()) return outcome;
    const fs::path file = slot.SlotFile();
    if (!platform::GetPrompter() || !chooseSavePath) {
        // Nobody can answer: keep the book for a start that can ask.
        platform::LogLine() << "Auto recovery file kept, nobody to ask: " << file.string();
        slot.Release();
        return outcome;
    }
    const int answer = platform::ShowMessageBox(kRecoverQuestion, kRecoverCaption,
                                                platform::kMbYesNo | platform::kMbIconQuestion);
    if (answer != platform::kIdYes) {
        outcome.kind = RecoveryOutcome::Kind::Declined;
        // The file goes while the lock is still held; after a release first, another starting
        // instance could claim the slot and offer the declined book.
        DeleteSlotFile(file);
        slot.Release();
        return outcome;
    }
    const fs::path initial = settings::GetLastOpenSaveFolder(kLastOpenSaveSection, kLastOpenSaveEntry);
    std::optional<fs::path> chosen = chooseSavePath(initial);
    if (!chosen || chosen->empty()) {
        // The user wants the book but has named no file yet: it stays where it
        // is, locked, until the book opened from it is saved.
        outcome.kind = RecoveryOutcome::Kind::Cancelled;
        outcome.bookPath = file;
        platform::LogLine() << "Auto recovery: no file chosen, the book is opened untitled from " << file.string();
        return outcome;
    }
    std::error_code ec;
    // The path is made absolute so that the folder stored below does not depend on the current
    // directory.
    const fs::path target = fs::absolute(WithBookExtension(*chosen), ec);
    std::string error;
    bool copied = false;
    if (ec)
        error = "invalid path " + chosen->string();
    else if (SameFile(target, file))
        error = "the recovered book cannot replace its own auto recovery file";
    else
        copied = CopyFileAtomically(file, target, &error);
    if (!copied) {
        outcome.kind = RecoveryOutcome::Kind::CopyFailed;
        outcome.error = error;
        platform::LogLine() << "Auto recovery to " << target.string() << " failed: " << error
                            << "; kept " << file.string();
        platform::ShowMessageBox(L"The recovered book could not be saved as \"" + platform::Utf8ToWide(target.string()) +
                                     L"\" (" + platform::Utf8ToWide(error) +
                                     L").\n\nThe auto recovery file has been kept and will be offered again "
                                     L"at the next start.",
                                 kRecoverCaption, platform::kMbOk | platform::kMbIconWarning);
        // The lock is given up but the file is not, so a later scan can lock the slot and find the
        // book again.
        slot.Release();
        return outcome;
    }
    outcome.kind = RecoveryOutcome::Kind::Recovered;
    outcome.bookPath = target;
    // The book is already copied at this point, so a folder that cannot be stored is logged and
    // the recovery still counts.
    if (!settings::WriteProfileText(kLastOpenSaveSection, kLastOpenSaveEntry, target.parent_path().string()))
        platform::LogLine() << "Could not store the last book folder " << target.parent_path().string();
    DeleteSlotFile(file);
    slot.Release();
    return outcome;
}

}  // namespace orva::app
