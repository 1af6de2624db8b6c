/*
 * Opens the effect atlases of one resource folder and renderer together and cuts still pictures
 * and animated sprites out of them. A request goes from the enum value to a module name, then to
 * the opened atlas, then to a frame index or sequence record, and ends in null when a step finds
 * nothing. Names that failed are remembered in the shared instance, so a later request for one
 * stays quiet. Pictures with a file of their own take a separate route through the texture cache.
 */
#include "effects/effect_sheets.h"

#include <tuple>

#include "engine/core/log.h"
#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/sprite_sheet_data.h"

namespace effects {

namespace d = engine::display;

namespace {

const engine::TaggedLog& sheetLog() {
  static const engine::TaggedLog l("fight_effect");
  return l;
}

const char* moduleOf(Atlas a) {
  switch (a) {
    case Atlas::Data: return "image_sheets.effect_data";
    case Atlas::Data2: return "image_sheets.effect_data2";
    case Atlas::Data3: return "image_sheets.effect_data3";
    case Atlas::Data10: return "image_sheets.effect_data10";
    case Atlas::Data5: return "image_sheets.effect_data5";
    case Atlas::Explode: return "image_sheets.effect_explode";
    case Atlas::AuraBack: return "image_sheets.effect_aura_back";
    case Atlas::AuraFront: return "image_sheets.effect_aura_front";
    case Atlas::Gameplay2: return "image_sheets.gameplay_data2";
  }
  return "";
}

}  // namespace

EffectSheets::EffectSheets(const FW_UIContext& ui) {
  for (Atlas a : {Atlas::Data, Atlas::Data2, Atlas::Data3, Atlas::Data10, Atlas::Data5, Atlas::Explode,
                  Atlas::AuraBack, Atlas::AuraFront, Atlas::Gameplay2}) {
    Opened o;
    o.module = moduleOf(a);
    // Without either cache the atlas stays empty, but its entry is still stored, so the at() in
    // opened() finds it and the draw calls return null instead of throwing.
    if (ui.atlases && ui.textures) o.atlas = image_sheets::openAtlas(*ui.atlases, *ui.textures, o.module);
    atlases_.emplace(a, std::move(o));
  }
}

const EffectSheets& EffectSheets::of(const FW_UIContext& ui) {
  // Sheets hold textures of one screen, so the key is the resource folder and the renderer.
  using Key = std::tuple<std::string, uint64_t>;
  static std::map<Key, std::unique_ptr<EffectSheets>> opened;
  Key key{ui.atlases ? ui.atlases->resourceRoot().string() : std::string(),
          ui.textures ? ui.textures->rendererSerial() : 0};
  auto it = opened.find(key);
  // The map owns each instance through a pointer and nothing is erased, so the returned reference
  // stays valid while later screens add entries.
  if (it == opened.end()) it = opened.emplace(key, std::make_unique<EffectSheets>(ui)).first;
  return *it->second;
}

std::shared_ptr<d::Image> EffectSheets::frame(Atlas atlas, const std::string& name) const {
  const Opened& o = opened(atlas);
  // Tested before the name lookup, so a missing texture is not reported a second time as a missing
  // frame.
  if (o.atlas && o.atlas.sheet->picture().missing()) return nullptr;  // the texture cache logged it
  std::optional<int> position = o.atlas ? o.atlas.module->getFrameIndex(name) : std::nullopt;
  if (!position) {
    if (!reported_[o.module + "/" + name]) {
      reported_[o.module + "/" + name] = true;
      sheetLog()("no frame", name, "in", o.module, "- that effect is left out");
    }
    return nullptr;
  }
  return image_sheets::newFrameImage(o.atlas.sheet, position);
}

std::shared_ptr<d::Sprite> EffectSheets::sprite(Atlas atlas, const std::string& sequence) const {
  const Opened& o = opened(atlas);
  const image_sheets::SequenceInfo* info = image_sheets::findSequence(o.module, sequence);
  if (o.atlas && o.atlas.sheet->picture().missing()) return nullptr;  // the texture cache logged it
  if (!o.atlas || !info) {
    // The # keeps a sequence apart from a frame of the same name, which is filed under a slash.
    if (!reported_[o.module + "#" + sequence]) {
      reported_[o.module + "#" + sequence] = true;
      sheetLog()("no sequence", sequence, "on", o.module, "- that effect is left out");
    }
    return nullptr;
  }
  return d::Sprite::create(o.atlas.sheet, {image_sheets::toSequenceDef(*info)});
}

std::shared_ptr<d::Image> effectPicture(const FW_UIContext& ui, const std::string& file, double w, double h) {
  if (!ui.textures) return nullptr;
  auto img = d::Image::createNamed(*ui.textures, file, w, h);
  if (img->missing()) return nullptr;
  return img;
}

}  // namespace effects
