// The recent-file list: newest first, each book once, eight at most, kept in
// the profile's "Recent File List" section across starts.
#include "app/RecentFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Registry.h"
#include "settings/RegistryServices.h"

namespace orva::app {
namespace {

using Paths = std::vector<std::filesystem::path>;

// Book(3) is "/home/u/books/book3.qvn". The paths added and the paths expected both come from
// here, so they compare equal by spelling.
std::filesystem::path Book(int n) { return "/home/u/books/book" + std::to_string(n) + ".qvn"; }

TEST(RecentFiles, NewestFirstEachOnceAtMostEightAndStored) {
    // Has to stand before the first load, which expects an empty list.
    orva::platform::ScopedMemoryRegistry registry;
    EXPECT_TRUE(LoadRecentFiles().empty());
    // Ten books go into a list of eight, so books 1 and 2 drop off the old end.
    for (int n = 1; n <= 10; ++n) AddRecentFile(Book(n));
    const Paths newest = {Book(10), Book(9), Book(8), Book(7), Book(6), Book(5), Book(4), Book(3)};
    EXPECT_EQ(LoadRecentFiles(), newest) << "the eight newest, newest first";
    // The stored names count from 1: File1 holds the newest book and File8 the oldest.
    EXPECT_EQ(settings::GetProfileText(kRecentFileSection, "File1"), Book(10).string());
    EXPECT_EQ(settings::GetProfileText(kRecentFileSection, "File8"), Book(3).string());

    struct Case {
        const char* name;
        std::filesystem::path added;
        Paths expected;
    };
    // The cases run in order on one list, so each expected list starts from the one before it;
    // moving or adding a case changes those after it.
    const Case cases[] = {
        {"a listed book moves to the top once", Book(6),
         {Book(6), Book(10), Book(9), Book(8), Book(7), Book(5), Book(4), Book(3)}},
        {"the same book written another way is the same entry", "/home/u/books/./book4.qvn",
         {Book(4), Book(6), Book(10), Book(9), Book(8), Book(7), Book(5), Book(3)}},
        {"an empty path adds nothing", "", {Book(4), Book(6), Book(10), Book(9), Book(8), Book(7), Book(5), Book(3)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddRecentFile(c.added), c.expected) << c.name;
        EXPECT_EQ(LoadRecentFiles(), c.expected) << c.name << ": as stored";
    }

    // Removing the third entry closes the gap: seven books remain in File1 to File7, which leaves
    // File8 over.
    EXPECT_EQ(RemoveRecentFile(Book(10)), (Paths{Book(4), Book(6), Book(9), Book(8), Book(7), Book(5), Book(3)}));
    EXPECT_EQ(LoadRecentFiles().size(), 7u) << "a removed book stays removed";
    EXPECT_EQ(settings::GetProfileText(kRecentFileSection, "File8"), "") << "the freed entry is emptied";
}

// The index counts from 0 and the label from 1, so index 7 gives "&8". A single ampersand marks
// the menu's access key, so one in the path is doubled to be shown.
TEST(RecentFiles, MenuLabelsNumberTheEntriesAndShowAmpersands) {
    EXPECT_EQ(RecentFileLabel(0, "/b/Corn.qvn"), "&1 /b/Corn.qvn");
    EXPECT_EQ(RecentFileLabel(7, "/b/Corn & Beans.qvn"), "&8 /b/Corn && Beans.qvn");
}

}  // namespace
}  // namespace orva::app
