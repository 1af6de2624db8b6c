#include "online/overlay_leaderboard.h"

std::shared_ptr<overlay_leaderboard> overlay_leaderboard::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_leaderboard> s(new overlay_leaderboard());
  s->options_ = std::move(options);
  s->build(ui, "LEADERBOARDS", {}, {});
  s->Group::isVisible = false;
  return s;
}

void overlay_leaderboard::show(const std::string& characterId) {
  build(ui(), "LEADERBOARDS", {characterId + "'s board"}, {{"buttonBack", "CLOSE", [this] {
                                                             click();
                                                             Group::isVisible = false;
                                                             if (options_.onClose) options_.onClose();
                                                           }}});
  Group::isVisible = true;
  if (options_.onAnimationFinish) options_.onAnimationFinish();
}
