// Screenshots of every effect on a software screen, two fighters on the street behind them:
// a hit (spark, pop, number, text), a guard, each splash kind, the aura, the orbs, the
// crosshair, confetti, the star, the bubbles, both titles and the cinematic from black-out
// to white-out. Each shot lands in the test's folder and passes the layout check (texts
// inside the screen, none over another); effects meant to spill past the edges are left
// out of it.
#include <gtest/gtest.h>

#include <cstdio>

#include "effects/fight_effect.h"
#include "effects/overlay_btalloway_special_move.h"
#include "effects/overlay_special_move_name.h"
#include "effects/player_bubble_text.h"
#include "effects_duel.h"
#include "engine/display/text.h"
#include "engine/display/shapes.h"
#include "support/layout_check.h"

namespace {

using effects::fight_effect;
using effectstest::EffectsDuelWorld;
using fightertest::Duel;
using FW_Constants::ATTACKS;
namespace d = engine::display;

// Only the action is set; everything else in the command keeps its default. The duel scripts below
// return this on the ticks when a fighter should act and a plain Command on the others.
fight::Command act(int action) {
  fight::Command c;
  c.action = action;
  return c;
}

// The rig each test here builds first: the duel world with its street, a top layer on the stage,
// and the lists that loosen the layout check. Each test has its own, so picture numbers start
// again at 01.
struct Shots {
  EffectsDuelWorld e;
  std::filesystem::path dir = testsupport::freshDir("effects");
  std::shared_ptr<d::Group> top = d::Group::create();  // the fight's top layer, in screen points
  // Bare pointers, which keep nothing alive. Clear or refill the list once an effect has gone, or
  // an old address may stand for a different node in a later shot.
  std::vector<const d::Node*> spill;                    // effects meant to reach past the edges
  std::vector<const d::Node*> growing;                  // numbers caught mid pop-in
  int count = 0;

  Shots() {
    e.addStreet();
    e.stage.root()->insert(top);
  }
  // Renders the stage, writes the picture, then checks the layout of the whole stage. The ASSERT
  // leaves only this helper: after a failed capture the layout check is skipped, but the calling
  // test goes on to its next shot.
  void shot(const std::string& name) {
    char file[96];
    // The count goes up before it is printed, so the first shot of a test might be 01_aura.png. A
    // name too long for the buffer is cut, not overrun.
    std::snprintf(file, sizeof file, "%02d_%s.png", ++count, name.c_str());
    e.stage.render();
    ASSERT_TRUE(e.stage.captureScreen(dir / file)) << file;
    const auto& c = e.w.hub.constants;
    testsupport::LayoutRules rules;
    rules.contentArea = {c.ScreenLeftX, c.ScreenTopY, c.ScreenRightX, c.ScreenBottomY, true};
    rules.ignore = spill;
    rules.growing = growing;
    EXPECT_TRUE(testsupport::layoutFits(*e.stage.root(), rules)) << file;
  }
};

TEST(EffectScreens, HitGuardAndEverySplashKind) {
  Shots s;
  // Declared after the Shots, so the duel and the effects are destroyed before the world they work
  // on.
  Duel d(s.e.w, "ZORBO", "TEDDY QUILL", -90, 90);
  fight_effect fight(s.e.ui);
  // One punch on tick 1 and nothing after it, so a single blow starts the scene. If it has not
  // landed within the limit of 60, the test stops, since the later shots are placed around that
  // hit.
  d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t == 1 ? act(ATTACKS.PUNCH) : fight::Command{};
  };
  ASSERT_TRUE(d.runUntil([&] { return d.hits > 0; }, 60));
  // What the fight shows for the blow: its splash, the number and a hit text.
  const double hitX = d.p2->getX() - 40, hitY = -260;
  fight.ShowSplashEffect(hitX, hitY, nullptr, false, 1, s.e.w.layer, 0, "", nullptr, true, false, false);
  fight.NewFloatDamageText(d.p2->getX(), -280, 35, s.e.w.layer);
  d.run(1);
  // The call that made the number hands nothing back here, so it is found by its shape: a group in
  // the fight layer whose first child is a text reading 35.
  for (const auto& c : s.e.w.layer->children())  // the number, one frame into its pop-in
    if (auto* g = dynamic_cast<const d::Group*>(c.get()); g && g->numChildren() > 0)
      if (auto* t = dynamic_cast<const d::Text*>(g->child(0).get()); t && t->text() == "35") s.growing.push_back(g);
  // Without this, a search that found nothing would go unnoticed and the number would be checked
  // at its passing size.
  ASSERT_FALSE(s.growing.empty());
  s.shot("hit_pop_spark");
  // By the next shot the number is checked like any other text.
  s.growing.clear();
  fight.ShowTextEffect(1, "critical", s.top);
  fight.ShowTextEffect(1, "combo", s.top, 12);
  fight.ShowTextEffect(2, "firsthit", s.top);
  d.run(8);
  s.shot("hit_number_texts");
  d.run(80);  // the texts have slid out and hidden

  fight.ShowSplashEffect(hitX, hitY, nullptr, true, 1, s.e.w.layer, 0, "", nullptr, false, false, false);
  d.run(2);
  s.shot("guard");

  // The held and thrown fields are weapon ids, with 0 for none, and a non-empty owner asks for
  // that fighter's special. The last field is how many frames pass before the shot: the
  // sledgehammer row holds weapon 25, throws nothing and is caught after 4.
  struct Kind {
    const char* name;
    int held, thrown;
    const char* owner;
    int frames;
  };
  const Kind kinds[] = {
      {"explosion", 0, 6, "", 5},          {"glass_small", 0, 1, "", 3},  {"glass_big", 0, 46, "", 3},
      {"extinguisher", 0, 51, "", 3},      {"wetsplash", 0, 45, "", 4},   {"potion", 0, 47, "", 7},
      {"impact", 0, 3, "", 3},             {"special_hit", 0, 0, "ZORBO", 2},
      {"powder_otis", 0, 0, "OTIS KAYE", 6}, {"sledgehammer", 25, 0, "", 4}, {"lightsaber", 37, 0, "", 3},
      {"sword", 49, 0, "", 2},
  };
  for (const auto& k : kinds) {
    // Comes before the new splash because every live entry of the list is exempted from the layout
    // check further down.
    fight.Reset();
    fight.ShowSplashEffect(hitX, hitY, k.held ? weapon_data::weaponById(k.held) : nullptr, false, 1, s.e.w.layer, 0,
                           k.owner, k.thrown ? weapon_data::weaponById(k.thrown) : nullptr, false, false, false);
    // This fight_effect belongs to the test and the duel does not know it, so Update is called by
    // hand after each tick; flying debris moves only there.
    for (int f = 0; f < k.frames; ++f) {
      d.tick();
      fight.Update();
    }
    s.spill.clear();  // a splash may burst past the screen's edges
    // The entry holds its node weakly. A splash that has already gone locks to null and is passed
    // over.
    for (const auto& e : fight.splashList())
      if (auto n = e.node.lock()) s.spill.push_back(n.get());
    s.shot(std::string("splash_") + k.name);
    d.run(30);
  }
  fight.clean();
}

TEST(EffectScreens, AuraOrbsCrosshairConfettiStarAndBubbles) {
  Shots s;
  Duel d(s.e.w, "ZORBO", "SANTA", -150, 150);
  // Rage is filled before its animation is started, so the aura is shown at the maximum.
  d.p1->UpdateRage(FW_Constants::RAGE.MAX);
  d.p1->StartRageAnimation();
  d.run(10);
  s.shot("aura");

  // The punch is held until tick 45. Ten ticks have passed, so the shot after 25 more falls at
  // tick 35, still in the hold; by the crosshair shot, 50 later, it has been let go.
  d.script2 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t < 45 ? act(ATTACKS.PUNCHSTART) : fight::Command{};
  };
  d.run(25);
  s.shot("orbs");

  d.p2->AddCursorEffect();
  d.run(50);
  s.shot("crosshair");
  d.p2->RemoveCursorEffect();
  d.script2 = {};
  d.run(30);

  fight_effect fight(s.e.ui);
  // On only around the confetti, so the later scenes run with party mode off.
  s.e.w.hub.isPartyMode = true;
  fight.CreateConfettiHitEffect(d.p2->getX(), -250, s.e.w.layer, true);
  for (int f = 0; f < 6; ++f) {
    d.tick();
    fight.Update();
  }
  s.shot("confetti");
  s.e.w.hub.isPartyMode = false;
  fight.Reset();

  // Bubbles stand in a group that follows the fighter, as its effect group does.
  effects::player_bubble_text bubbles(s.e.ui);
  auto santa = d::Group::create(), zorbo = d::Group::create();
  for (auto [g, p] : {std::pair{santa, d.p2.get()}, std::pair{zorbo, d.p1.get()}}) {
    g->x = p->getX();
    g->y = p->getY();
    s.e.w.layer->insert(g);
  }
  bubbles.Create("hoho", FW_Constants::IS_FACING_LEFT, santa);
  bubbles.Create("ohno", FW_Constants::IS_FACING_RIGHT, zorbo);
  d.run(8);
  s.shot("bubbles");
  // The bubbles go before the next scene, so their texts take no part in the star's layout check.
  bubbles.clean();

  d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t < 300 ? act(ATTACKS.SPECIAL) : fight::Command{};
  };
  // The script counts from this counter, which the scenes above have already advanced. Starting
  // again at 0 gives the special its full 300 ticks of holding, as long as the wait below.
  d.ticks = 0;
  ASSERT_TRUE(d.runUntil([&] { return d.p1->lastAnimationState == "Special-Attack"; }, 300));
  // The star hangs directly on the stage root, not in the fight layer, so it is picked out by its
  // picture name once the special has begun.
  for (const auto& n : s.e.stage.root()->children())
    if (n->name == "star.png") s.spill.push_back(n.get());
  d.run(3);
  s.shot("star");
  fight.clean();
}

TEST(EffectScreens, BothTitles) {
  Shots s;
  Duel d(s.e.w, "ZORBO", "TEDDY QUILL", -150, 150);
  const auto& c = s.e.w.hub.constants;
  effects::overlay_special_move_name::Params p;
  p.char_ = "ZORBO";
  p.isGame = true;
  p.targetY = c.ScreenCenterY - 80;
  auto title = effects::overlay_special_move_name::create(s.e.ui, p);
  s.top->insert(title);
  s.spill.push_back(title->particles().get());
  s.spill.push_back(title->dimmer().get());
  title->Show();
  s.e.w.runMs(200 + 400);
  s.shot("title_fight_dropping");
  s.e.w.runMs(500);
  s.shot("title_fight_landed");
  title->clean();

  auto showcase = d::Group::create();
  showcase->name = "character_display";
  showcase->x = c.ScreenCenterX;
  showcase->y = 560;
  // The first fighter's own picture goes into the showcase, which reaches the title only through
  // its parameters and is not put into the top layer here.
  showcase->insert(d.p1->texture);
  effects::overlay_special_move_name::Params m;
  m.char_ = "BRICK TALLOWAY";
  m.charDisplay = showcase;
  auto menu = effects::overlay_special_move_name::create(s.e.ui, m);
  s.top->insert(menu);
  // Assigning replaces the whole list, which also drops the pointers to the first title's parts,
  // cleaned just above.
  s.spill = {menu->dimmer().get()};
  menu->Show();
  s.e.w.runMs(1000);
  s.shot("title_menu");
}

TEST(EffectScreens, TheCinematicFromBlackOutToWhiteOut) {
  Shots s;
  Duel d(s.e.w, "BRICK TALLOWAY", "TEDDY QUILL", -150, 150);
  const auto& c = s.e.w.hub.constants;
  auto movie = effects::overlay_btalloway_special_move::create(s.e.ui);
  movie->x = c.ScreenCenterX;
  movie->y = c.ScreenCenterY;
  s.e.stage.root()->insert(movie);
  s.spill = {movie.get()};  // its punches burst past the edges; its one text is checked below
  struct At {
    int64_t ms;
    const char* name;
  };
  int64_t now = 0;
  for (At a : {At{600, "blackout"}, At{6200, "screen_punches"}, At{10500, "earth_barrage"}}) {
    // The table gives times from the start, while runMs takes a span, so the steps are 600, 5600
    // and 4300 ms.
    s.e.w.runMs(a.ms - now);
    now = a.ms;
    s.shot(std::string("cinematic_") + a.name);
  }
  auto text = movie->bubbleText();
  // The waits below poll in 33 ms steps and share this limit on the clock, so a cinematic that
  // stalls ends in failed checks instead of an endless loop.
  ASSERT_TRUE(s.e.w.clock.nowMs() < 30000);
  while (text->parent() && text->parent()->alpha < 1 && s.e.w.clock.nowMs() < 30000) s.e.w.runMs(33);
  s.e.w.runMs(400);
  s.shot("cinematic_finish_him");
  // The whole movie is exempt in the shots, so its one text gets a check of its own, run on the
  // bubble's subtree alone.
  testsupport::LayoutRules inBubble;
  inBubble.panelNames = {"balon_kata.png"};
  inBubble.contentArea = {c.ScreenLeftX, c.ScreenTopY, c.ScreenRightX, c.ScreenBottomY, true};
  EXPECT_TRUE(testsupport::layoutFits(*text->parent(), inBubble)) << "the words stay inside the bubble";
  while (!movie->meteor()->isVisible && s.e.w.clock.nowMs() < 30000) s.e.w.runMs(33);
  s.e.w.runMs(1500);
  s.shot("cinematic_meteor");
  while (movie->meteor()->isVisible && s.e.w.clock.nowMs() < 30000) s.e.w.runMs(33);
  s.e.w.runMs(500);
  s.shot("cinematic_explosion");
  while (movie->whiteOut()->alpha < 1 && s.e.w.clock.nowMs() < 30000) s.e.w.runMs(33);
  s.shot("cinematic_whiteout");
  s.e.w.runMs(700);
  s.shot("cinematic_fading_to_black");
  s.e.w.runMs(400);
  // By now 1100 ms have passed since the screen was seen fully white, and the movie must have
  // cleaned up after itself.
  EXPECT_TRUE(movie->cleaned());
  // With nothing exempt, the last shot checks the whole stage, including anything the movie left
  // behind.
  s.spill.clear();
  s.shot("after_cinematic");
}

}  // namespace
