/*
 * Collects the platform pieces from the Runtime and its stage, with the hub, into one context
 * returned by value.
 */
#include "FW_UIContext.h"

#include "engine/app/runtime.h"
#include "engine/display/stage.h"
#include "image_sheets/sprite_sheet_data.h"
#include "menus/buttonBuySpecialMoveStreetCredit.h"

FW_UIContext FW_UIContext::of(engine::app::Runtime& rt, FW_Globals& hub) {
  FW_UIContext c;
  auto& stage = rt.stage();
  c.textures = &stage.textures();
  c.fonts = stage.fonts();
  c.touch = &rt.touch();
  c.transitions = &rt.transitions();
  c.timers = &rt.timers();
  c.root = stage.root();
  c.atlases = std::make_shared<image_sheets::AtlasModules>(stage.resourceDir());
  // Taken as it stands now, so a context built before the dialogs exist keeps null.
  c.dialogs = rt.dialogs;
  c.files = &rt.files();
  c.hub = &hub;
  c.buySpecialMoveButton = buttonBuySpecialMoveStreetCredit::forCharacter;
  return c;
}
