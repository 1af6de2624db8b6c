#include "career/overlay_ending.h"

#include <algorithm>

#include "FW_Modules/FW_Constants.h"

std::shared_ptr<overlay_ending> overlay_ending::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_ending> s(new overlay_ending());
  s->options_ = std::move(options);
  const int belt = s->options_.beltTotal;
  const auto& names = FW_Constants::BELT_NAME;
  const std::string beltName(names[size_t(std::clamp(belt, 1, int(names.size())) - 1)]);
  auto* self = s.get();
  s->build(ui, "CHAMPION!", {s->options_.char_ + " wins the " + beltName, "Belts won: " + std::to_string(belt)},
           {{"buttonMainMenu", "MAIN MENU", [self] {
               if (self->pressed_) return;
               self->pressed_ = true;
               self->click();
               if (self->options_.onMainmenuButtonPressed) self->options_.onMainmenuButtonPressed("back");
             }}});
  return s;
}
