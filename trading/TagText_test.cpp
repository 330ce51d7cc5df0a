#include "trading/TagText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orva::trading {
namespace {

// The elements of a list, walked in order: the wanted ones by tag with their
// values, others stepped over whole (with whatever they hold), an unclosed
// wanted element ending the walk and an unclosed other one stepped over by
// its tag alone.
TEST(TagTextListWalk, WantedElementsInOrderOthersSteppedOver) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> expected;  ///< "tag=value" of each element visited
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
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        ForEachListElement(
            c.content, [](const std::string& tag) { return tag == "<A>" || tag == "<B>"; },
            [&seen](const std::string& tag, std::string value) { seen.push_back(tag + "=" + value); });
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace orva::trading
