// The in-fight tutorial's wiring: the fight's banner, the pulses of its controls, top bar,
// pause and equipment screens, and what the steps read of side 1's fighter.
#include "FW_Modules/FW_Globals.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "controls/overlay_game_pause.h"
#include "controls/overlay_tutorial_title.h"
#include "effects/weapon_data.h"
#include "fight/fight_tutorial.h"
#include "fight/game.h"
#include "menus/overlay_equip.h"

namespace fight {

// Fills a Host with closures and hands it to a new fight_tutorial, so the steps reach the fight
// only through these calls. The closures look up screens and fighters when called, not here: an
// overlay opened, closed or replaced later is found as it then stands, and a pulse for an absent
// one does nothing.
void game::makeTutorial() {
  using Screen = fight_tutorial::Screen;
  fight_tutorial::Host h;
  auto banner = [this] { return registry.get<controls::overlay_tutorial_title>(keys::overlay_tutorial_title_OBJ); };
  h.showBanner = [this, banner](const FW_Constants::InstructionLine& line, std::function<void(int)> onShown,
                                bool done, bool shop, bool first, int step, std::optional<int> weaponFrame) {
    // With no banner registered the call ends here and onShown is not run.
    auto b = banner();
    if (!b) return;
    using Banner = controls::overlay_tutorial_title;
    auto paused = registry.get<controls::overlay_game_pause>(keys::overlay_game_pause_OBJ);
    // The band is placed anew at each showing, because the pause screen may have come or gone
    // since the last line; an open shop can still override it below.
    b->setBandTop(paused && paused->isVisible ? Banner::kBandTopPaused : Banner::kBandTopInPlay);
    // Over an open shop the instruction shows only when it asks for the shop's own button;
    // otherwise the shop (and its street-credit store with its own captions) stays on top.
    if (auto e = registry.get<overlay_equip>(keys::overlay_equip_OBJ); e && e->isVisible) {
      // No current step counts as not asking for the shop's button, so the shop is brought to the
      // front.
      const auto* s = tutorialState.currentStep();
      if (s && s->NEED_TO_CLICK_BUTTON == "StreetCredit_Button") {
        b->setBandTop(Banner::kBandTopOverShop);
        b->toFront();
      } else {
        e->toFront();
      }
    }
    b->show(line, std::move(onShown), done, shop, first, step, weaponFrame);
  };
  h.hideBanner = [banner](std::function<void()> onHidden) {
    // Without a banner the callback runs at once, so whatever waits for the hiding still goes on.
    if (auto b = banner()) b->hide(std::move(onHidden));
    else if (onHidden) onHidden();
  };
  h.skipButtonVisibility = [banner](bool visible) {
    if (auto b = banner()) b->SkipButtonVisibility(visible);
  };
  h.pulse = [this](Screen screen, const std::string& name) {
    switch (screen) {
      case Screen::Controls:
        if (auto c = controls()) c->SetButtonAnimationForTutorial(name);
        break;
      case Screen::TopBar:
        if (auto b = topBar()) b->SetButtonAnimationForTutorial(name);
        break;
      case Screen::Pause:
        if (auto p = pauseScreen()) p->SetButtonAnimationForTutorial(name);
        break;
      case Screen::Equip:
        if (auto e = registry.get<overlay_equip>(keys::overlay_equip_OBJ)) e->SetButtonAnimationForTutorial(name);
        break;
    }
  };
  h.cancelPulses = [this](Screen screen) {
    switch (screen) {
      case Screen::Controls:
        if (auto c = controls()) c->CancelButtonAnimationForTutorial();
        break;
      case Screen::TopBar:
        if (auto b = topBar()) b->CancelButtonAnimationForTutorial();
        break;
      case Screen::Pause:
        if (auto p = pauseScreen()) p->CancelButtonAnimationForTutorial();
        break;
      case Screen::Equip:
        if (auto e = registry.get<overlay_equip>(keys::overlay_equip_OBJ)) e->CancelButtonAnimationForTutorial();
        break;
    }
  };
  // A snapshot by value. With no fighter on side 1 the caller gets a default Fighter, and
  // heldWeaponFrame is set only when a held weapon is found in the list of player1Char.
  h.fighter1 = [this] {
    fight_tutorial::Fighter f;
    const fighter::player* p = players[1];
    if (!p) return f;
    f.ID = p->ID;
    f.walkDistanceTotal = p->walkDistanceTotal;
    f.completedAnimation = p->completedAnimation;
    f.lastAnimationState = p->lastAnimationState;
    f.activeWeapon = p->activeWeapon;
    if (p->activeWeapon > 0)
      if (const auto* w = weapon_data::getWeaponForChar(player1Char, p->activeWeapon)) f.heldWeaponFrame = w->FRAME_INDEX;
    return f;
  };
  // The second argument is a change, not a target: the tick's decay passes -1 and a special move's
  // start passes -RAGE.MAX.
  h.fillRage = [this] { UpdatePlayerRage(1, FW_Constants::RAGE.MAX); };
  h.isPaused = [this] { return isPaused; };
  h.ownsWeapon = [this] {
    // A weapon in the hand counts even when the saved count of every weapon is zero.
    if (players[1] && players[1]->activeWeapon > 0) return true;
    for (const auto* w : weapon_data::getWeaponsForChar(player1Char))
      if (w && hub_.saveFile.weaponCount(w->FRAME_INDEX) > 0) return true;
    return false;
  };
  h.objectsOut = [this] { return thrownOnScreen(1); };
  // Read at each call, since Navigate changes the number between matches; shopTutorialIndex below
  // is assigned just once, here.
  h.matchNumber = [this] { return matchNumber; };
  h.shopTutorialIndex = shopTutorialIndex;
  // The host is moved away, so every member must be set above this line.
  tutorial_ = std::make_unique<fight_tutorial>(tutorialState, scope_, std::move(h));
}

}  // namespace fight
