#include "trading/TagText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::trading {
namespace {

// The elements of a list, walked in order: the wanted ones by tag with their
// values, others stepped over whole (with whatever they hold), an unclosed
// wanted element ending the walk and an unclosed other one stepped over by
// its tag alone; a wanted element whose end ran into the next one's left out
// and counted, the walk going on with the next.
TEST(TagTextListWalk, WantedElementsInOrderOthersSteppedOver) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> expected;  ///< "tag=value" of each element visited
        int unended = 0;                    ///< elements that ran into the next
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"two wanted", "<A>1</A>\r\n<B>2</B>\r\n", {"<A>=1", "<B>=2"}},
        {"another element stepped over", "<A>1</A><X>9</X><B>2</B>", {"<A>=1", "<B>=2"}},
        {"a wanted tag inside another element is not reached", "<X><A>7</A></X><A>1</A>", {"<A>=1"}},
        {"an unclosed other element: only its tag is stepped over", "<X><A>1</A>", {"<A>=1"}},
        {"an unclosed wanted element ends the walk", "<A>1</A><B>2<A>3</A>", {"<A>=1"}},
        {"text between elements", "junk<A>1</A> more <B>2</B>", {"<A>=1", "<B>=2"}},
        {"a tag never closed by its bracket", "<A>1</A><B", {"<A>=1"}},
        {"two elements run together: the first is left out", "<A>1<A>2</A><B>3</B>", {"<A>=2", "<B>=3"}, 1},
        {"an element running into one of another wanted tag", "<A>1<B>2</B></A><B>3</B>", {"<B>=2", "<B>=3"}, 1},
        {"an element that may hold the other kind", "<B>1<A>2</A></B><A>3</A>", {"<B>=1<A>2</A>", "<A>=3"}},
        {"three run together", "<A>1<A>2<A>3</A>", {"<A>=3"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        const ListWalk walk = ForEachListElement(
            c.content, [](const std::string& tag) { return tag == "<A>" || tag == "<B>"; },
            [&seen](const std::string& tag, std::string value) { seen.push_back(tag + "=" + value); },
            [](const std::string& outer, const std::string& inner) { return outer == "<B>" && inner == "<A>"; });
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_EQ(walk.unended, c.unended) << c.name;
    }
}

}  // namespace
}  // namespace orva::trading
