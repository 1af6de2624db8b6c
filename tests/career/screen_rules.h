#pragma once
// What the layout check needs to know of the results and championship screens, shared by
// their galleries and the window-shape tests: what spills on purpose and what each word is
// written on (both screens mark their backings, so a word over anything else is reported).
#include "career/endgame_prize.h"
#include "career/medal_progress.h"
#include "career/overlay_ending.h"
#include "career/overlay_game_over.h"
#include "career/stone_cracks_effect.h"
#include "menus/button_streetcred.h"
#include "support/layout_check.h"

namespace screenrules {

// The pictures words stand on, by file: the prize card's panel and badge, the ring's frame,
// the credit card, an alert's panel.
inline const std::vector<std::string>& backingFiles() {
  static const std::vector<std::string> files = {"blackcontiner_rewards.png", "milestone_circle.png",
                                                 "Card_streetcredit_blank.png", "notif_red.png",
                                                 "modal_background.png"};
  return files;
}

// The results screen. Spilling by design: the backdrop larger than the screen, the pose
// standing on the bottom edge, turning rays and glows, the debris.
inline testsupport::LayoutRules results(const overlay_game_over& s) {
  testsupport::LayoutRules r;
  r.ignore = {s.backdrop().get(), s.pose().get(), s.debris().get()};
  if (s.ring()) {
    r.ignore.push_back(s.ring()->backgroundRays().get());
    for (const auto& m : s.ring()->medals())
      if (m.rays) r.ignore.push_back(m.rays.get());  // the lighting medal's glow
  }
  if (s.creditRays()) r.ignore.push_back(s.creditRays().get());
  if (s.prizeCard()) r.ignore.push_back(s.prizeCard()->rays().get());
  r.panelNames = backingFiles();
  r.onlyMarkedBackings = true;
  // The count's number on the belt's plate, the balance on its button.
  if (s.ring()) r.backings.push_back({s.ring()->countNumber().get(), s.ring()->darkBanner().get()});
  if (s.balance()) r.backings.push_back({s.balance()->labelGroup().get(), s.balance()->button().get()});
  return r;
}

// The championship screen. Spilling by design: the fighter's picture, the confetti, the
// full-screen rectangles, turning rays.
inline testsupport::LayoutRules championship(const overlay_ending& s) {
  testsupport::LayoutRules r;
  r.panels = {s.panel().get()};
  r.panelNames = backingFiles();
  r.writing = {s.name().get()};
  r.ignore = {s.pose().get(), s.dimmer().get(), s.flash().get(), s.confetti()[0].image->parent(),
              s.confetti()[overlay_ending::kConfetti - 1].image->parent()};
  if (auto ring = s.ring(); ring && !ring->cleaned()) {
    r.ignore.push_back(ring->backgroundRays().get());
    r.ignore.push_back(ring->beltRays().get());
  }
  if (auto card = s.card()) r.ignore.push_back(card->rays().get());
  r.onlyMarkedBackings = true;
  return r;
}

}  // namespace screenrules
