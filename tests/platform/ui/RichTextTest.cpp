/*
 * Checks how text with colour tags is cut into runs, each a piece of text with an optional colour,
 * and how a label stores and colours those runs. Well-formed tags vanish into the runs' colours,
 * while anything malformed stays in the text as written. Parsing into an existing list must give
 * the same result as parsing afresh. The label builds on this: it parses when its text or its rich
 * text switch changes and supplies its own colour for runs without one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/UITextMesh.h"
#include "support/World.h"

using engine::Color;
using engine::RichText;
using engine::TextRun;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
// Alpha 80 in hex is 128, out of 255.
const Color kHalfBlue{0, 0, 1, 128.0f / 255};

TEST(RichText, ParsesColourTagsAndKeepsMalformedOnesAsText) {
  struct Case {
    const char* markup;
    std::vector<TextRun> runs;
  };
  // Colours nest, so a closing tag goes back to the colour outside it, and neighbouring pieces of
  // the same colour join into one run ("ab"). An opening tag without an end colours the rest, but
  // a closing tag with nothing open is plain text. Six or eight hex digits make a colour; four or
  // seven do not.
  const Case cases[] = {
      {"", {}},
      {"plain", {{"plain", std::nullopt}}},
      {"a <color=#FF0000>red</color> b",
       {{"a ", std::nullopt}, {"red", kRed}, {" b", std::nullopt}}},
      {"<color=#00ff00>g<color=#0000FF80>b</color>g</color>",
       {{"g", kGreen}, {"b", kHalfBlue}, {"g", kGreen}}},
      {"<COLOR=#FF0000>loud</COLOR>", {{"loud", kRed}}},
      {"<color=#FF0000>open to the end", {{"open to the end", kRed}}},
      {"<color=#FF0000>a</color><color=#ff0000>b</color>", {{"ab", kRed}}},
      // Malformed: kept exactly as written.
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", std::nullopt}}},
      {"<color=#FF00>short</color>", {{"<color=#FF00>short</color>", std::nullopt}}},
      {"<color=#FF00000>seven</color>", {{"<color=#FF00000>seven</color>", std::nullopt}}},
      {"<color=#FF0000 no end", {{"<color=#FF0000 no end", std::nullopt}}},
      {"<color=red>named</color>", {{"<color=red>named</color>", std::nullopt}}},
      {"x</color>y", {{"x</color>y", std::nullopt}}},
      {"1 < 2 <b>bold</b>", {{"1 < 2 <b>bold</b>", std::nullopt}}},
      {"<color=#FF0000>a</color></color>", {{"a", kRed}, {"</color>", std::nullopt}}},
      {"<<color=#FF0000>x", {{"<", std::nullopt}, {"x", kRed}}},
  };
  for (const Case& c : cases) {
    const std::vector<TextRun> runs = RichText::Parse(c.markup);
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup;
      // Has to stop here too: the channels are read through both optionals below.
      ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value()) << c.markup;
      if (runs[i].color) {
        EXPECT_NEAR(runs[i].color->r, c.runs[i].color->r, 1e-6f) << c.markup;
        EXPECT_NEAR(runs[i].color->g, c.runs[i].color->g, 1e-6f) << c.markup;
        EXPECT_NEAR(runs[i].color->b, c.runs[i].color->b, 1e-6f) << c.markup;
        EXPECT_NEAR(runs[i].color->a, c.runs[i].color->a, 1e-6f) << c.markup;
      }
    }
  }
  // The tag pair goes, but the lone "<" of "<3" opens no tag and stays.
  EXPECT_EQ(RichText::Strip("x2 <color=#FFD700>JACKPOT</color> <3"), "x2 JACKPOT <3");
}

TEST(RichText, ParsingIntoTheLastRunsGivesWhatAFreshParseGives) {
  // Texts of more, fewer and differently coloured runs in turn, forwards and back: whatever the
  // list held before, it ends as a fresh parse of the new text.
  const std::vector<std::string> markups{
      "plain",
      "a <color=#FF0000>red</color> b",
      "<color=#00ff00>g<color=#0000FF80>b</color>g</color>",
      "",
      "a <color=#FF0000>much longer red text than the last one, past any small buffer</color> b",
      "<color=#FF0000>a</color><color=#ff0000>b</color>",
      "x</color>y",
      "<color=#FF0000>open to the end",
  };
  std::vector<TextRun> reused;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 0; k < markups.size(); ++k) {
      // The second pass walks the list backwards, so each pair of neighbouring texts is parsed in
      // both orders and the list has to shrink as well as grow. The last text is also parsed twice
      // in a row at the turn.
      const std::string& markup = markups[pass == 0 ? k : markups.size() - 1 - k];
      RichText::Parse(markup, reused);
      EXPECT_EQ(reused, RichText::Parse(markup)) << "'" << markup << "' on pass " << pass;
    }
  }
}

TEST(UITextMesh, RunsChangeWithTheTextAndStandAsTheyAreForTheSameText) {
  testing_support::World world;
  auto& label = *world.Create("price").AddComponent<engine::UITextMesh>();
  label.SetText("Cost <color=#FF0000>$ 1,200</color> now");
  // A copy to compare the contents with, while `storage` remembers where the label's own list
  // lives.
  const std::vector<TextRun> first = label.Runs();
  const TextRun* storage = label.Runs().data();
  label.SetText("Cost <color=#FF0000>$ 1,200</color> now");
  EXPECT_EQ(label.Runs(), first);
  EXPECT_EQ(label.Runs().data(), storage) << "the same text is not parsed again";

  label.SetText("Cost <color=#00ff00>$ 9,999</color> now");  // the same shape, other words
  // Same number of runs and the same lengths as before, so the label has to notice the changed
  // words and colour, not just a changed shape.
  EXPECT_EQ(label.Runs(), RichText::Parse("Cost <color=#00ff00>$ 9,999</color> now"));
  EXPECT_EQ(label.PlainText(), "Cost $ 9,999 now");
  label.SetText("short");
  EXPECT_EQ(label.Runs(), RichText::Parse("short"));
  label.SetText("");
  EXPECT_TRUE(label.Runs().empty());

  // With tags switched off the whole markup becomes a single run without a colour.
  label.SetRichTextEnabled(false);
  label.SetText("<color=#FF0000>as written</color>");
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_EQ(label.Runs()[0], (TextRun{"<color=#FF0000>as written</color>", std::nullopt}));
  // No SetText follows, so the switch alone has to bring the runs up to date.
  label.SetRichTextEnabled(true);
  EXPECT_EQ(label.Runs(), RichText::Parse("<color=#FF0000>as written</color>"));
}

TEST(UITextMesh, UntintedRunsFollowTheLabelColourAndRichTextCanBeTurnedOff) {
  testing_support::World world;
  auto& label = *world.Create("score").AddComponent<engine::UITextMesh>();
  label.SetText("Score <color=#FF0000>+50</color>");
  // Set after the text: the untinted run stores no colour, so RunColor gives it the label's
  // present one, while the tagged run keeps its red.
  label.SetColor(kGreen);
  ASSERT_EQ(label.Runs().size(), 2u);
  EXPECT_EQ(label.RunColor(label.Runs()[0]), kGreen);
  EXPECT_EQ(label.RunColor(label.Runs()[1]), kRed);
  EXPECT_EQ(label.PlainText(), "Score +50");

  label.SetRichTextEnabled(false);
  // The tags now count as ordinary characters, so they appear in the plain text, and the single
  // run left takes the label's green.
  EXPECT_EQ(label.PlainText(), "Score <color=#FF0000>+50</color>");
  ASSERT_EQ(label.Runs().size(), 1u);
  EXPECT_EQ(label.RunColor(label.Runs()[0]), kGreen);
}

}  // namespace
