#include "menus/overlay_equip.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/weapon_data.h"
#include "overlay_alert_shoplocked.h"

std::shared_ptr<overlay_equip> overlay_equip::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_equip> s(new overlay_equip());
  s->options_ = std::move(options);
  s->build(ui, "EQUIPMENT", {}, {});
  s->Group::isVisible = false;
  return s;
}

bool overlay_equip::show(const std::string& characterId, engine::display::NodePtr, std::string tab, bool ignoreLock) {
  const int shop = FW_Constants::shopTutorialIndex();
  if (!ignoreLock && ui().hub->saveFile.lastTutorialIndex < shop) {
    overlay_alert_shoplocked::Params p;
    p.title = "EARN SOME FAME FIRST!";
    p.message = "WIN FIGHTS 1 THROUGH " + std::to_string(shop);
    overlay_alert_shoplocked::create(ui(), p);
    return false;
  }
  character_ = characterId;
  tab_ = std::move(tab);
  rebuild();
  Group::isVisible = true;
  return true;
}

void overlay_equip::UpdateWeapon() {
  if (Group::isVisible) rebuild();
}

void overlay_equip::rebuild() {
  std::vector<std::string> lines;
  if (tab_ == "shop") lines.push_back("STREET CREDIT SHOP");
  std::string weapons;
  int slot = 0;
  for (const auto* w : weapon_data::getWeaponsForChar(character_)) {
    ++slot;
    if (!w) continue;
    if (slot == 4) {
      lines.push_back(weapons);
      weapons.clear();
    }
    if (!weapons.empty()) weapons += ", ";
    weapons += w->EQUIP_DISPLAY_NAME + " x" + std::to_string(ui().hub->saveFile.weaponCount(w->FRAME_INDEX));
  }
  if (!weapons.empty()) lines.push_back(weapons);
  build(ui(), "EQUIPMENT", lines, {{"buttonBack", "CLOSE", [this] {
                                    click();
                                    hide();
                                  }}});
}

void overlay_equip::hide() {
  Group::isVisible = false;
  if (options_.onClose) options_.onClose();
}
