/*
 * Tests slot classification, the start-up scan and the locks, first within one process and then
 * with forked instances. Several locks in one process can play several instances, because flock
 * treats each open of a lock file separately. The tests with real processes cover what that cannot
 * show: simultaneous starts, and a lock freed by the death of its owner. There, pipes control when
 * a child starts, carry its slot number back and keep it alive until the parent lets go.
 */
#include "app/AutosaveSlots.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace orva::app {
namespace {

const std::string kSlotsBook = "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n";

// Encodes the expected bytes separately, so the placeholder is not compared with the output of its
// own function.
std::string Utf16(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

struct KindCase {
    const char* name;
    std::string bytes;
    SlotFileKind kind;
};
// GoogleTest finds this overload and prints the case name in place of the raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class SlotBytes : public ::testing::TestWithParam<KindCase> {};

TEST_P(SlotBytes, FirstLineDecides) { EXPECT_EQ(ClassifySlotBytes(GetParam().bytes), GetParam().kind); }

// The near misses matter most: one character too many, two too few, or the right text in narrow
// characters must all count as a book, because a placeholder gets deleted. The case name becomes
// part of the test name, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SlotBytes,
    ::testing::Values(KindCase{"Marker", Utf16(u"<QVN_AUTO_SAVE>"), SlotFileKind::Placeholder},
                      KindCase{"MarkerThenLineFeed", Utf16(u"<QVN_AUTO_SAVE>\r\nmore"), SlotFileKind::Placeholder},
                      KindCase{"EmptyFile", "", SlotFileKind::Placeholder},
                      KindCase{"MarkerAsNarrowText", "<QVN_AUTO_SAVE>", SlotFileKind::Book},
                      KindCase{"MarkerWithMoreText", Utf16(u"<QVN_AUTO_SAVE>x"), SlotFileKind::Book},
                      KindCase{"ShortMarker", Utf16(u"<QVN_AUTO_SAV"), SlotFileKind::Book},
                      KindCase{"NarrowBook", kSlotsBook, SlotFileKind::Book},
                      KindCase{"WideBook", Utf16(u"<QVN_PRO5_FILE>\r\n"), SlotFileKind::Book}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(AutosaveNames, SlotFilesAndPlaceholder) {
    EXPECT_EQ(AutosaveFileName(1), "Autosave1.sav");
    EXPECT_EQ(AutosaveFileName(255), "Autosave255.sav");
    EXPECT_EQ(AutosaveLockName(7), "Autosave7.lock");
    EXPECT_EQ(AutosavePlaceholderBytes(), Utf16(u"<QVN_AUTO_SAVE>"));
    // 15 characters of two bytes each, without a byte-order mark or line end.
    EXPECT_EQ(AutosavePlaceholderBytes().size(), 30u);
}

class AutosaveSlotsTest : public ::testing::Test {
protected:
    fs::path Slot(int n) const { return temp_ / AutosaveFileName(n); }
    void Book(int n) const { temp_.Write(AutosaveFileName(n), kSlotsBook); }
    void Placeholder(int n) const { temp_.Write(AutosaveFileName(n), AutosavePlaceholderBytes()); }

    platform::ScopedLogCapture log_;
    orva::test::TempDir temp_;
};

TEST_F(AutosaveSlotsTest, FirstStartClaimsSlotOneWithAPrivatePlaceholder) {
    AutosaveScan scan = ClaimAutosaveSlot(temp_.Path());
    EXPECT_EQ(scan.own.Slot(), 1);
    EXPECT_EQ(scan.own.SlotFile(), Slot(1));
    EXPECT_TRUE(scan.placeholderWritten);
    EXPECT_FALSE(scan.recoverable.IsHeld());
    EXPECT_EQ(orva::test::ReadFileBytes(Slot(1)), AutosavePlaceholderBytes());
    struct stat st {};
    ASSERT_EQ(::stat(Slot(1).c_str(), &st), 0);
    // Only the permission bits are compared; st_mode also carries the file type.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((temp_ / AutosaveLockName(1)).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    scan.own.Release();
    EXPECT_FALSE(fs::exists(temp_ / AutosaveLockName(1)));
    // A released lock reports slot 0, although the number is still stored in it.
    EXPECT_EQ(scan.own.Slot(), 0);
}

// The first scan deletes the placeholder in slot 1 and claims slot 2. At the end of the block the
// lock on slot 2 goes but its file stays, so the second scan claims slot 1 and clears slot 2 as a
// leftover.
TEST_F(AutosaveSlotsTest, DeadPlaceholdersAreDeletedAndNotClaimedInTheSamePass) {
    Placeholder(1);
    {
        AutosaveScan scan = ClaimAutosaveSlot(temp_.Path());
        EXPECT_EQ(scan.own.Slot(), 2);
        EXPECT_FALSE(fs::exists(Slot(1)));
        EXPECT_FALSE(scan.recoverable.IsHeld());
    }  // this instance ends without its document deleting the placeholder
    AutosaveScan next = ClaimAutosaveSlot(temp_.Path());
    EXPECT_EQ(next.own.Slot(), 1);
    EXPECT_FALSE(fs::exists(Slot(2)));
}

// The first scan locks slot 3, then drops it when slot 7 turns up. That is why the second scan,
// made while the first result is still alive, can lock and report slot 3.
TEST_F(AutosaveSlotsTest, TheHighestRecoverableBookIsOfferedTheOtherStays) {
    Book(3);
    Book(7);
    AutosaveScan scan = ClaimAutosaveSlot(temp_.Path());
    EXPECT_EQ(scan.own.Slot(), 1);
    EXPECT_EQ(scan.recoverable.Slot(), 7);
    EXPECT_EQ(scan.recoverable.SlotFile(), Slot(7));
    EXPECT_TRUE(fs::exists(Slot(3)));
    // While the offer is open, another starting instance neither offers slot 7
    // nor takes it; it still finds slot 3.
    AutosaveScan other = ClaimAutosaveSlot(temp_.Path());
    EXPECT_EQ(other.own.Slot(), 2);
    EXPECT_EQ(other.recoverable.Slot(), 3);
}

// The book is written after slot 1 is locked, like an autosave by a running instance. The scan
// cannot take the lock and therefore never looks at the file.
TEST_F(AutosaveSlotsTest, ARunningInstancesBookIsNeitherOfferedNorDeleted) {
    AutosaveSlotLock running;
    ASSERT_EQ(AutosaveSlotLock::TryAcquire(temp_.Path(), 1, running), AutosaveSlotLock::Result::Acquired);
    Book(1);
    // The only lock in the folder is the one named as the caller's own, so nobody else counts as
    // running.
    EXPECT_FALSE(IsAnotherInstanceRunning(temp_.Path(), {1}));
    AutosaveScan scan = ClaimAutosaveSlot(temp_.Path());
    EXPECT_EQ(scan.own.Slot(), 2);
    EXPECT_FALSE(scan.recoverable.IsHeld());
    EXPECT_EQ(orva::test::ReadFileBytes(Slot(1)), kSlotsBook);
    // Seen from the owner of slot 2, the lock on slot 1 belongs to another instance.
    EXPECT_TRUE(IsAnotherInstanceRunning(temp_.Path(), {2}));
    AutosaveSlotLock again;
    EXPECT_EQ(AutosaveSlotLock::TryAcquire(temp_.Path(), 1, again), AutosaveSlotLock::Result::Busy);
}

TEST_F(AutosaveSlotsTest, WhenEverySlotIsOwnedTheInstanceRunsWithoutOne) {
    // 256 elements, so that a slot number serves directly as the index; element 0 stays unused.
    std::vector<AutosaveSlotLock> running(kLastAutosaveSlot + 1);
    for (int n = kFirstAutosaveSlot; n <= kLastAutosaveSlot; ++n)
        ASSERT_EQ(AutosaveSlotLock::TryAcquire(temp_.Path(), n, running[n]), AutosaveSlotLock::Result::Acquired);
    AutosaveScan scan = ClaimAutosaveSlot(temp_.Path());
    EXPECT_EQ(scan.own.Slot(), 0);
    EXPECT_TRUE(scan.own.SlotFile().empty());
    EXPECT_FALSE(scan.recoverable.IsHeld());
}

// Neither a folder nor a link is a regular file, so both slots classify as Unreadable: they are
// not claimed, offered or deleted. The link points to a real book, which would be offered if links
// were followed.
TEST_F(AutosaveSlotsTest, OddSlotFilesArePassedOver) {
    fs::create_directory(Slot(1));                            // a folder
    fs::create_symlink(temp_ / "elsewhere.qvn", Slot(2));    // a link is never followed
    temp_.Write("elsewhere.qvn", kSlotsBook);
    AutosaveScan scan = ClaimAutosaveSlot(temp_.Path());
    EXPECT_EQ(scan.own.Slot(), 3);
    EXPECT_FALSE(scan.recoverable.IsHeld());
    EXPECT_TRUE(fs::is_directory(Slot(1)));
    EXPECT_EQ(orva::test::ReadFileBytes(temp_ / "elsewhere.qvn"), kSlotsBook);
}

TEST_F(AutosaveSlotsTest, NoFolderNoSlot) {
    AutosaveScan scan = ClaimAutosaveSlot({});
    EXPECT_EQ(scan.own.Slot(), 0);
    EXPECT_TRUE(log_.Contains("without an autosave slot"));
    AutosaveSlotLock lock;
    // 0 and 256 lie just outside the valid range of 1 to 255.
    EXPECT_EQ(AutosaveSlotLock::TryAcquire(temp_.Path(), 0, lock), AutosaveSlotLock::Result::Unavailable);
    EXPECT_EQ(AutosaveSlotLock::TryAcquire(temp_.Path(), 256, lock), AutosaveSlotLock::Result::Unavailable);
    // The lock file would be created on demand, but its folder would not, so the open fails.
    EXPECT_EQ(AutosaveSlotLock::TryAcquire(temp_ / "missing", 1, lock), AutosaveSlotLock::Result::Unavailable);
}

// --- Real processes -------------------------------------------------------

class Pipe {
public:
    // When pipe2 fails both ends stay -1, and later reads and writes on them fail.
    Pipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            r = fds[0];
            w = fds[1];
        }
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    // Resetting to -1 lets a test close an end early without the destructor closing that number a
    // second time.
    void CloseRead() {
        if (r >= 0) ::close(r);
        r = -1;
    }
    void CloseWrite() {
        if (w >= 0) ::close(w);
        w = -1;
    }
    int r = -1, w = -1;
};

// A child process that behaves as a starting instance: it waits for `go`,
// claims a slot, optionally autosaves a book into it, reports the slot number
// and keeps running until `hold` is closed.
pid_t StartInstance(const fs::path& folder, Pipe& go, Pipe& report, Pipe& hold, const std::string& book) {
    const pid_t pid = ::fork();
    // The parent leaves here, and so does a failed fork with -1, which the tests check. The rest
    // runs in the child, which closes the ends it does not use: with its own copy of hold's write
    // end open, its last read would never see the end of the pipe.
    if (pid != 0) return pid;
    ::close(go.w);
    ::close(report.r);
    ::close(hold.w);
    char c = 0;
    // Blocks until the parent writes a start byte; each child consumes one. The distinct exit
    // codes tell which step failed.
    if (::read(go.r, &c, 1) != 1) ::_exit(2);
    AutosaveScan scan = ClaimAutosaveSlot(folder);
    const int slot = scan.own.Slot();
    if (!book.empty() && slot > 0 && !platform::WriteFileAtomically(scan.own.SlotFile(), book, nullptr, 0600))
        ::_exit(3);
    if (::write(report.w, &slot, sizeof slot) != sizeof slot) ::_exit(4);
    // The read returns 0 once all write ends of hold are closed. The child then leaves through
    // _exit, which runs no destructors, so its lock is freed by the system and its lock file stays
    // behind.
    while (::read(hold.r, &c, 1) > 0) {
    }
    ::_exit(0);
}

// Writes this small reach a pipe in one piece, so reports from several children do not mix. The
// result is -1 when no complete number arrives.
int ReadSlot(Pipe& report) {
    int slot = -1;
    return ::read(report.r, &slot, sizeof slot) == sizeof slot ? slot : -1;
}

// Maps death by a signal to 128 plus its number, as shells do: SIGKILL, number 9, gives 137.
int WaitExit(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(AutosaveSlotsTest, InstancesStartingTogetherNeverShareASlot) {
    constexpr int kInstances = 4;
    Pipe go, report, hold;
    std::vector<pid_t> pids;
    // All children are forked before this process claims a slot itself. A child forked later would
    // inherit the lock's descriptor and keep that lock alive.
    for (int i = 0; i < kInstances; ++i) pids.push_back(StartInstance(temp_.Path(), go, report, hold, ""));
    ASSERT_TRUE(std::all_of(pids.begin(), pids.end(), [](pid_t p) { return p > 0; }));
    go.CloseRead();
    // With the parent's write end closed, ReadSlot returns instead of hanging if the children die
    // without reporting.
    report.CloseWrite();
    hold.CloseRead();
    // One byte for each child, written in a single call so that they start as close together as
    // possible.
    const std::string start(kInstances, 'g');
    ASSERT_EQ(::write(go.w, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    // Each gets a slot of its own. (An instance may pass over a slot that
    // another one holds for a moment while it looks at it, so the numbers
    // need not be 1 to 4.)
    std::set<int> slots;
    for (int i = 0; i < kInstances; ++i) slots.insert(ReadSlot(report));
    // The set drops duplicates, so two children with the same slot would make it smaller than
    // four. A failed report of -1 is caught by the lower bound that follows.
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(kInstances));
    EXPECT_GE(*slots.begin(), kFirstAutosaveSlot);
    EXPECT_LE(*slots.rbegin(), 2 * kInstances);
    for (int slot : slots) EXPECT_EQ(orva::test::ReadFileBytes(Slot(slot)), AutosavePlaceholderBytes()) << slot;
    // Slot 0 does not exist, so nothing is excluded and the children's locks count.
    EXPECT_TRUE(IsAnotherInstanceRunning(temp_.Path(), {0}));
    // While they run, a fifth instance gets a slot none of them holds and
    // deletes none of their placeholders.
    AutosaveScan fifth = ClaimAutosaveSlot(temp_.Path());
    EXPECT_GT(fifth.own.Slot(), 0);
    EXPECT_EQ(slots.count(fifth.own.Slot()), 0u);
    EXPECT_FALSE(fifth.recoverable.IsHeld());
    for (int slot : slots) EXPECT_TRUE(fs::exists(Slot(slot))) << slot;
    hold.CloseWrite();
    for (pid_t p : pids) EXPECT_EQ(WaitExit(p), 0);
}

// The child holds slot 1 with a book in it when it is killed. Its Release never runs, so the last
// scan succeeds only because the system drops the lock with the process.
TEST_F(AutosaveSlotsTest, AKilledInstancesBookIsFoundByTheNextStart) {
    Pipe go, report, hold;
    const pid_t pid = StartInstance(temp_.Path(), go, report, hold, kSlotsBook);
    ASSERT_GT(pid, 0);
    go.CloseRead();
    report.CloseWrite();
    hold.CloseRead();
    ASSERT_EQ(::write(go.w, "g", 1), 1);
    ASSERT_EQ(ReadSlot(report), 1);
    {
        // Alive: its book is left alone.
        AutosaveScan scan = ClaimAutosaveSlot(temp_.Path());
        EXPECT_EQ(scan.own.Slot(), 2);
        EXPECT_FALSE(scan.recoverable.IsHeld());
    }
    ::kill(pid, SIGKILL);
    // The scan has to come after this wait: by the time the child is reaped its descriptors are
    // closed and its lock is free.
    EXPECT_EQ(WaitExit(pid), 128 + SIGKILL);
    AutosaveScan scan = ClaimAutosaveSlot(temp_.Path());
    EXPECT_EQ(scan.recoverable.Slot(), 1);
    EXPECT_EQ(orva::test::ReadFileBytes(scan.recoverable.SlotFile()), kSlotsBook);
    // The placeholder the earlier claim left in slot 2 is cleaned away.
    EXPECT_EQ(scan.own.Slot(), 3);
    EXPECT_FALSE(fs::exists(Slot(2)));
}

}  // namespace
}  // namespace orva::app
