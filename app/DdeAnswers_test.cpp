// The data exchange server's answers: topics, wild connects, the System
// items and the contracts' last closes with their cache.
#include "app/DdeAnswers.h"

#include <gtest/gtest.h>

#include <map>

namespace orva::app {
namespace {

TEST(DdeAnswers, TopicsAndWildConnects) {
    EXPECT_TRUE(DdeAnswers::AcceptsTopic("System"));
    EXPECT_TRUE(DdeAnswers::AcceptsTopic("VSIDB"));
    EXPECT_FALSE(DdeAnswers::AcceptsTopic("Other"));
    EXPECT_FALSE(DdeAnswers::AcceptsTopic("system")) << "topics are matched exactly";
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(DdeAnswers::WildConnect("", ""), (Pairs{{"QVN5", "System"}, {"QVN5", "VSIDB"}}));
    EXPECT_EQ(DdeAnswers::WildConnect("", "VSIDB"), (Pairs{{"QVN5", "VSIDB"}}));
    EXPECT_EQ(DdeAnswers::WildConnect("QVN5", ""), (Pairs{{"QVN5", "System"}, {"QVN5", "VSIDB"}}));
    EXPECT_EQ(DdeAnswers::WildConnect("Other", ""), Pairs{});
    EXPECT_EQ(DdeAnswers::WildConnect("", "Other"), Pairs{});
}

TEST(DdeAnswers, RequestsByTopicAndItem) {
    std::map<std::string, float> closes = {{"ZC2013H", 412.25f}, {"CL2012Z", 88.5f}};
    std::vector<std::string> asked;
    DdeAnswers answers([&](const std::string& code) -> std::optional<float> {
        asked.push_back(code);
        const auto it = closes.find(code);
        if (it == closes.end()) return std::nullopt;
        return it->second;
    });
    struct Case {
        const char* name;
        const char* topic;
        const char* item;
        std::optional<std::string> answer;
    };
    const Case cases[] = {
        {"system topics", "System", "Topics", "System\tVSIDB"},
        {"system items", "System", "SysItems", "Topics\tSysItems\tTopicItemList\tFormats"},
        {"system formats", "System", "Formats", "CF_TEXT"},
        {"system help", "System", "Help", "Not Implemented"},
        {"system status", "System", "Status", "Ready"},
        {"an unknown system item", "System", "Nothing", std::nullopt},
        {"VSIDB items", "VSIDB", "TopicItemList", "TopicItemList\tFormats"},
        {"VSIDB formats", "VSIDB", "Formats", "CF_TEXT"},
        {"a contract's last close", "VSIDB", "ZC2013H", "412.250000"},
        {"text after a comma is ignored", "VSIDB", "CL2012Z,last", "88.500000"},
        {"an unknown contract fails", "VSIDB", "XX2013H", std::nullopt},
        {"another topic", "Other", "Topics", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> got = answers.Request(c.topic, c.item);
        EXPECT_EQ(got, c.answer) << c.name << ": " << c.topic << " / " << c.item << " gave "
                                 << (got ? *got : std::string("nothing"));
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"ZC2013H", "CL2012Z", "XX2013H"}));

    // Answered once, the value stays, also after the data changed.
    closes["ZC2013H"] = 500.0f;
    EXPECT_EQ(answers.Request("VSIDB", "ZC2013H"), "412.250000");
    // A failed request is not kept: the next one asks the database again.
    closes["XX2013H"] = 1.5f;
    EXPECT_EQ(answers.Request("VSIDB", "XX2013H"), "1.500000");
    // The value is kept per contract, whatever follows the comma: items that
    // differ only there ask the database once, and keep nothing more.
    asked.clear();
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(answers.Request("VSIDB", "CL2012Z," + std::to_string(i)), "88.500000") << i;
    EXPECT_TRUE(asked.empty()) << asked.size() << " lookups";
}

}  // namespace
}  // namespace orva::app
