/*
 * Exercises the state behind the text dialog, first alone and then together with a tool. The plain
 * tests drive the Choose, Toggle and Check methods of a TextOptions and compare the stored fields
 * with tables of cases. The fixture tests give a ToolText a known look, copy it into the dialog
 * with Of, edit the copy and write it back with ApplyTo, whose result tells whether the tool
 * changed.
 */
#include "tools/TextOptions.h"

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "tools/ToolTesting.h"
#include "tools/ToolText.h"

namespace orva::tools {
namespace {

// The registry is declared first, so it exists before the chart and before a tool made in a test
// body, and it outlives both. A constructor that reads settings, as Tool's does, depends on that
// order.
class TextOptionsTest : public ::testing::Test {
protected:
    platform::ScopedMemoryRegistry registry_;
    test::FakeToolChart chart_;
};

TEST(TextOptionsFields, AFreshDialogHoldsTwelvePointArial) {
    const TextOptions o;
    EXPECT_EQ(o.logFont.FaceName(), L"Arial");
    // Heights are in tenths of a point, so 120 is 12 points.
    EXPECT_EQ(o.logFont.height, 120);
    EXPECT_EQ(o.logFont.weight, 400);
    EXPECT_EQ(o.logFont.charSet, 1);
    EXPECT_EQ(o.logFont.quality, 2);
    EXPECT_EQ(o.logFont.italic, 0);
    EXPECT_EQ(o.text, L"");
    EXPECT_EQ(o.borderWidth, 0);
}

// The fields come from the tool's look and go back to the same places.
TEST_F(TextOptionsTest, TheFieldsAreTheToolsLookAndGoBackToIt) {
    ToolText tool(&chart_);
    orva::settings::ToolStyle s = tool.GetStyle();
    s.fontColor = 0x112233;
    s.background.color = 0x445566;
    s.foreground.color = 0x778899;
    s.foreground.width.x = 3;
    // 0x4 belongs to neither switch; it is set to show later that ApplyTo leaves other bits alone.
    s.flags = ToolText::kShowBorder | 0x4;
    s.optional[0] = 2;
    // The sign of a height plays no part in the size shown: -90 reads as 9.
    s.font.height = -90;
    tool.SetStyle(s);
    tool.SetContents("R&D\r\nline two");
    TextOptions o = TextOptions::Of(tool, 0xABCDEF);
    EXPECT_EQ(o.text, L"R&D\r\nline two") << "the text as typed, the ampersand once";
    EXPECT_EQ(o.textColor, 0x112233u);
    EXPECT_EQ(o.fillColor, 0x445566u);
    EXPECT_EQ(o.borderColor, 0x778899u);
    EXPECT_EQ(o.borderWidth, 3);
    EXPECT_EQ(o.showBorder, 1);
    EXPECT_EQ(o.fillBackground, 0);
    EXPECT_EQ(o.justify, 2);
    // This colour comes from the second argument of Of, not from the tool.
    EXPECT_EQ(o.chartBackColor, 0xABCDEFu);
    EXPECT_EQ(o.SizeText(), L"9");

    o.fillBackground = 1;
    o.showBorder = 0;
    o.text = L"A&B";
    EXPECT_TRUE(o.ApplyTo(tool));
    // The tool holds an ampersand doubled, while Of hands it out single, so text survives the
    // round trip unchanged.
    EXPECT_EQ(tool.GetHeldContents(), "A&&B");
    EXPECT_EQ(tool.GetFlags(), toolflag::kFill | 0x4u) << "only the two switches' bits change";
}

// The book is modified only when a value of the tool changed.
TEST_F(TextOptionsTest, ApplyingReportsWhetherAnythingChanged) {
    ToolText tool(&chart_);
    tool.SetContents("note");
    orva::platform::LogFont font = tool.GetLogFont();
    // Bold toggles between 700 and 400. Starting from 400, two toggles end where they began; from
    // 300 they would end at 400 and count as a change.
    font.weight = 400;
    tool.SetLogFont(font);
    struct Case {
        const char* name;
        void (*edit)(TextOptions&);
        bool changed;
    };
    // The edits are relative to the current value, so they differ from it whatever it is: the XOR
    // flips the low byte, and adding 1 modulo 3 moves to another justification.
    const Case cases[] = {
        {"nothing", [](TextOptions&) {}, false},
        {"the text", [](TextOptions& o) { o.text += L"!"; }, true},
        {"bold on and off again", [](TextOptions& o) { o.ToggleBold(); o.ToggleBold(); }, false},
        {"bold on", [](TextOptions& o) { o.ToggleBold(); }, true},
        {"the fill colour", [](TextOptions& o) { o.fillColor ^= 0xFF; }, true},
        {"the justification", [](TextOptions& o) { o.ChooseJustify((o.justify + 1) % 3); }, true},
        {"the size", [](TextOptions& o) { o.ChooseSize(L"37"); }, true},
    };
    for (const Case& c : cases) {
        // A fresh tool for each case keeps an applied edit from becoming the next case's starting
        // point.
        ToolText copy(&chart_);
        copy.SetStyle(tool.GetStyle());
        copy.SetContents(tool.GetContents());
        TextOptions o = TextOptions::Of(copy, 0);
        c.edit(o);
        EXPECT_EQ(o.ApplyTo(copy), c.changed) << c.name;
    }
}

TEST(TextOptionsFields, TheControlsChangeTheFields) {
    struct SizeCase {
        const wchar_t* text;
        int height;
    };
    // Leading blanks are skipped, whole points are read and the rest is ignored: 8.5 gives 8
    // points, stored as 80. Text without a number gives 0.
    const SizeCase sizes[] = {{L"12", 120}, {L"8.5", 80}, {L"abc", 0}, {L"", 0}, {L" 14pt", 140}, {L"96", 960}};
    TextOptions o;
    for (const SizeCase& c : sizes) {
        o.ChooseSize(c.text);
        EXPECT_EQ(o.logFont.height, c.height) << "size text of " << std::wstring(c.text).size() << " characters";
    }
    struct ShownCase {
        int height;
        const wchar_t* shown;
    };
    // Tenths are dropped, not rounded: 85 shows as 8.
    for (const ShownCase& c : {ShownCase{-120, L"12"}, ShownCase{130, L"13"}, ShownCase{85, L"8"}, ShownCase{0, L"0"}}) {
        o.logFont.height = c.height;
        EXPECT_EQ(o.SizeText(), c.shown) << "height " << c.height;
    }
    // Turning bold off gives 400, not the 300 held before.
    o.logFont.weight = 300;
    o.ToggleBold();
    EXPECT_EQ(o.logFont.weight, 700);
    o.ToggleBold();
    EXPECT_EQ(o.logFont.weight, 400);
    o.ToggleItalic();
    o.ToggleUnderline();
    EXPECT_EQ(o.logFont.italic, 1);
    EXPECT_EQ(o.logFont.underline, 1);
    o.ToggleUnderline();
    EXPECT_EQ(o.logFont.underline, 0);
    // An index outside 0 to 2 is stored as 0.
    for (const auto& [index, stored] : {std::pair{2, 2}, std::pair{1, 1}, std::pair{3, 0}, std::pair{-1, 0}}) {
        o.ChooseJustify(index);
        EXPECT_EQ(o.justify, stored) << "item " << index;
    }
    o.ChooseFace(L"Courier New");
    o.ChooseFace(L"");
    EXPECT_EQ(o.logFont.FaceName(), L"Courier New") << "no face picked keeps the face";
    EXPECT_EQ(TextOptions::SizeItems().size(), 17u);
    EXPECT_EQ(TextOptions::JustifyItems()[1], L"Center");
}

// An empty result means the width was accepted and stored. Text that is not wholly a number and a
// number out of range get different messages.
TEST(TextOptionsFields, TheBorderWidthMustBeAnIntegerFromOneToNine) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* problem;
        int width;  ///< stored (the previous 5 when refused)
    };
    const Case cases[] = {{L"3", L"", 3},
                          {L" 9 ", L"", 9},
                          {L"0", L"Enter an integer between 1 and 9.", 5},
                          {L"10", L"Enter an integer between 1 and 9.", 5},
                          {L"12", L"Enter an integer between 1 and 9.", 5},
                          {L"-2", L"Enter an integer between 1 and 9.", 5},
                          {L"abc", L"Enter an integer.", 5},
                          {L"4x", L"Enter an integer.", 5},
                          {L"", L"Enter an integer.", 5}};
    for (const Case& c : cases) {
        TextOptions o;
        // 5 is valid but is typed in none of the cases, so a value stored by mistake would show.
        o.borderWidth = 5;
        EXPECT_EQ(o.CheckWidth(c.typed), c.problem) << "typed " << std::wstring(c.typed).size() << " characters";
        EXPECT_EQ(o.borderWidth, c.width);
    }
}

}  // namespace
}  // namespace orva::tools
