/*
 * Checks how marked-up label text becomes runs, each a stretch of text with one size, colour and
 * boldness. Cases go either through a Text component, which supplies the base style from its own
 * fields, or straight to ParseRichText with a base size and colour. Valid tags must change the
 * style and then give it back, while malformed ones must come through as ordinary characters.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"

using namespace engine;

namespace {

// One expected run. Size and colour are the final values after the tags, not differences from the
// base style.
struct Expected {
    std::string text;
    float size;
    Color color;
    bool bold;
};

void ExpectRuns(const std::vector<TextRun>& runs, const std::vector<Expected>& expected) {
    // The counts must match before the loop indexes both lists. A failed ASSERT returns from this
    // helper only, and the calling test goes on.
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_FLOAT_EQ(runs[i].size, expected[i].size);
        EXPECT_EQ(runs[i].color, expected[i].color);
        EXPECT_EQ(runs[i].bold, expected[i].bold);
    }
}

TEST(RichTextTest, TheRankLabelSplitsIntoItsTwoSizes) {
    Text label;
    // Both tags override this size, so 40 must not appear in either run.
    label.fontSize = 40.0f;
    label.color = Color::White();
    label.text = "<size=73.8>2</size><size=52.2>名</size>";
    ExpectRuns(label.Runs(),
               {{"2", 73.8f, Color::White(), false}, {"名", 52.2f, Color::White(), false}});
    EXPECT_EQ(label.shownText(), "2名");
}

TEST(RichTextTest, TagsNestAndRestoreTheOuterStyle) {
    const Color base = Color::Black();
    struct Case {
        const char* name;
        std::string text;
        std::vector<Expected> runs;
    };
    const Color yellow = Color::FromBytes(255, 255, 0);
    const Color red = Color::FromBytes(255, 0, 0);
    // In the nested case, c takes bold from the outer tag and 20 from the inner one. Closing size
    // brings back 10 but keeps bold, so d matches b's style, and e is plain again.
    const Case cases[] = {
        {"log colour",
         "<color=yellow>[KUI]</color> ready",
         {{"[KUI]", 10, yellow, false}, {" ready", 10, base, false}}},
        {"hex colour",
         "<color=#FF000080>x</color>",
         {{"x", 10, red.WithAlpha(128 / 255.0f), false}}},
        {"nested",
         "a<b>b<size=20>c</size>d</b>e",
         {{"a", 10, base, false},
          {"b", 10, base, true},
          {"c", 20, base, true},
          {"d", 10, base, true},
          {"e", 10, base, false}}},
        {"closing the outer closes the inner",
         "<b><color=red>x</b>y",
         {{"x", 10, red, true}, {"y", 10, base, false}}},
        {"unclosed runs to the end", "<size=30>big", {{"big", 30, base, false}}},
        {"same style merges", "<b>a</b><b>b</b>", {{"ab", 10, base, true}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRuns(ParseRichText(c.text, 10.0f, base), c.runs);
    }
}

// A rejected opening tag also leaves its closing tag without a partner, so both stay in the text
// and the whole string comes back as a single run in the base style.
TEST(RichTextTest, WhatIsNotMarkupIsShownAsWritten) {
    const Color base = Color::White();
    const char* cases[] = {
        "a < b",           "<size=big>x</size>", "<color=nope>x</color>", "x</b>",
        "<unknown>x",      "<size=-3>x",         "<color=#12>x",          "3 <",
        "<size=>x</size>",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto runs = ParseRichText(text, 10.0f, base);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, text);
        EXPECT_FLOAT_EQ(runs[0].size, 10.0f);
    }
    // With markup off, even good tags are text.
    const auto plain = ParseRichText("<b>x</b>", 10.0f, base, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>");
    EXPECT_FALSE(plain[0].bold);
    // Stripping removes valid tags only and joins the text of the runs.
    EXPECT_EQ(StripRichText("<size=73.8>1</size><size=52.2>名</size>"), "1名");
}

}  // namespace
