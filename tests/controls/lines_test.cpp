// Instruction lines: texts and pictures in a row, in their two forms.
#include <gtest/gtest.h>

#include "FW_Modules/FW_Constants.h"
#include "controls/tutorial_text.h"
#include "engine/display/text.h"
#include "support/log_capture.h"
#include "widgets/ui_fixture.h"

namespace {

namespace d = engine::display;
using Kind = FW_Constants::InstructionItem::Kind;
using FW_Constants::InstructionLine;
namespace tt = controls::tutorial_text;

// An element's drawn box in the line's coordinates.
d::Bounds drawn(const d::NodePtr& n) {
  // The local box is scaled about the node's origin, then moved by its position. For a 109 by 115
  // frame at scale 0.6 this gives 65.4 by 69. Rotation is not taken into account, so the result
  // holds for unrotated elements placed directly in the line.
  const auto b = n->localBounds();
  return {n->x + b.xMin * n->xScale, n->y + b.yMin * n->yScale, n->x + b.xMax * n->xScale, n->y + b.yMax * n->yScale,
          true};
}

TEST(InstructionLine, TheTwoFormsOfTextThenPicture) {
  UiWorld w;
  const InstructionLine message{{Kind::Text, "Hold down "}, {Kind::Attack, "Block"}};
  struct Case {
    bool compact;
    double w, h, gap, size;
    bool white;
  };
  // Expected drawn sizes are a 109 by 115 face at two scales: 0.6 gives 65.4 by 69 for the banner,
  // 0.5 gives 54.5 by 57.5 for the compact form. Only the compact form puts a gap of 10 between
  // the elements.
  for (const auto& c : {Case{false, 65.4, 69, 0, 45, true}, Case{true, 54.5, 57.5, 10, 30, false}}) {
    SCOPED_TRACE(c.compact ? "compact" : "banner");
    auto line = tt::create(w.ui, message, std::nullopt, c.compact);
    ASSERT_EQ(line->numChildren(), 2u);
    // The cast gives null when the first child is not a text, and the assertion then stops the
    // test before the pointer is used.
    auto text = std::dynamic_pointer_cast<d::Text>(line->child(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->options().fontSize, c.size);
    // The comparison works both ways: the banner's fill must have full red and green, and the
    // compact fill must have neither at full.
    EXPECT_EQ(text->fill.r == 1, c.white);
    EXPECT_EQ(text->fill.g == 1, c.white);
    const auto t = drawn(text), g = drawn(line->child(1));
    EXPECT_NEAR(t.xMin, 0, 1e-9) << "the line starts at its origin";
    EXPECT_NEAR(g.width(), c.w, 1e-9);
    EXPECT_NEAR(g.height(), c.h, 1e-9);
    EXPECT_NEAR(g.xMin - t.xMax, c.gap, 1e-9);
    EXPECT_NEAR((g.yMin + g.yMax) / 2, 0, 1e-9) << "on the line's vertical middle";
    EXPECT_NEAR((t.yMin + t.yMax) / 2, 0, 1e-9);
    EXPECT_NEAR(line->width(), g.xMax, 1e-9) << "the last gap adds nothing";
  }
  EXPECT_EQ(tt::create(w.ui, {})->width(), 0) << "an empty message";
}

TEST(InstructionLine, PicturesAndTheirScales) {
  UiWorld w;
  struct Case {
    Kind kind;
    const char* value;
    std::optional<int> weapon;
    const char* picture;
    double normalW, compactW;
  };
  // Move pictures are drawn at 0.55 of their normal width in the compact form (125 becomes 68.75),
  // attack faces go from 65.4 to 54.5, and buttons keep one width in both. For the Weapon attack,
  // a missing weapon, 0 and -1 all fall back to picture 1, while 5 picks its own.
  const Case cases[] = {
      {Kind::Move, "Down-Forward", {}, "tutorial_combo_down_forward.png", 125, 68.75},
      {Kind::Move, "Jump", {}, "tutorial_jump.png", 115, 63.25},
      {Kind::Attack, "Punch", {}, "UI_ButtonPunch", 65.4, 54.5},
      {Kind::Attack, "Kick", {}, "UI_ButtonKick", 65.4, 54.5},
      {Kind::Attack, "Weapon", 5, "UI_ButtonWeapon5.png", 65.4, 54.5},
      {Kind::Attack, "Weapon", {}, "UI_ButtonWeapon1.png", 65.4, 54.5},
      {Kind::Attack, "Weapon", 0, "UI_ButtonWeapon1.png", 65.4, 54.5},
      {Kind::Attack, "Weapon", -1, "UI_ButtonWeapon1.png", 65.4, 54.5},
      {Kind::Attack, "Uppercut", {}, "UI_ButtonSpecial", 65.4, 54.5},
      {Kind::Button, "Pause", {}, "UI_ButtonPause", 64, 64},
      {Kind::Button, "Equipment", {}, "gameplay_data_buttonEquipment.png", 165.6, 165.6},
      {Kind::Button, "Resume", {}, "gameplay_data_buttonResume.png", 165.6, 165.6},
      {Kind::Button, "Back", {}, "buttonBack.png", 60, 60},
      {Kind::Button, "Weapon", 5, "UI_DropWeapon2.png", 78, 78},
  };
  for (const auto& c : cases) {
    // The 99 only labels a row without a weapon in the trace; the call below still gets the empty
    // optional.
    SCOPED_TRACE(testing::Message() << c.value << " " << c.weapon.value_or(99));
    for (bool compact : {false, true}) {
      auto line = tt::create(w.ui, {{c.kind, c.value}}, c.weapon, compact);
      ASSERT_EQ(line->numChildren(), 1u);
      EXPECT_EQ(line->child(0)->name, c.picture);
      EXPECT_NEAR(drawn(line->child(0)).width(), compact ? c.compactW : c.normalW, 1e-9);
    }
  }
}

TEST(InstructionLine, TheCreditButtonShowsTheCreditsOfItsMoment) {
  UiWorld w;
  w.hub.saveFile.coins = 1234567;
  auto line = tt::create(w.ui, {{Kind::Button, "Credit"}});
  // Changing the balance after the line is built shows that the amount was read during creation
  // and does not follow the save file.
  w.hub.saveFile.coins = 5;
  std::vector<std::string> texts;
  // Collects the texts depth first, in child order, however deep the groups are nested. It is a
  // std::function because the lambda has to call itself.
  std::function<void(const d::Node&)> walk = [&](const d::Node& n) {
    if (auto* t = dynamic_cast<const d::Text*>(&n)) texts.push_back(t->text());
    if (auto* g = dynamic_cast<const d::Group*>(&n))
      for (const auto& c : g->children()) walk(*c);
  };
  walk(*line);
  EXPECT_EQ(texts, (std::vector<std::string>{"1,234,567", "1,234,567"})) << "the amount over its black copy";
  EXPECT_NEAR(line->width(), 236 * 0.8, 1e-9);
}

TEST(InstructionLine, ValuesWithoutAPictureAreLeftOutWithALogLine) {
  testsupport::LogCapture log;
  UiWorld w;
  auto line = tt::create(w.ui, {{Kind::Move, "Cartwheel"}, {Kind::Text, "go"}, {Kind::Button, "Shop"}});
  EXPECT_EQ(line->numChildren(), 1u);
  int lines = 0;
  // A match at position 0 means the log line starts with this prefix, so what follows it is free.
  // Cartwheel and Shop give one line each.
  for (const auto& l : log.lines) lines += l.rfind("tutorial_text: no picture for", 0) == 0;
  EXPECT_EQ(lines, 2);
}

TEST(InstructionLine, FromAMovesPictures) {
  // Each pair holds a move and an attack, and an empty half yields no item. Two half-filled pairs
  // therefore become two items, in the order of the pairs.
  const auto line = tt::fromMoveImages({{"Center-Down-Forward", ""}, {"", "Punch"}});
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0].kind, Kind::Move);
  EXPECT_EQ(line[0].value, "Center-Down-Forward");
  EXPECT_EQ(line[1].kind, Kind::Attack);
  EXPECT_EQ(line[1].value, "Punch");
}

}  // namespace
