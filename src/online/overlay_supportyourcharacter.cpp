#include "online/overlay_supportyourcharacter.h"

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/decorative_loops.h"
#include "engine/core/log.h"
#include "engine/tween/easing.h"
#include "fighter/character_data.h"
#include "online/share_pictures.h"
#include "overlay_alert.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = share_pictures;

namespace {

const engine::TaggedLog kLog(overlay_supportyourcharacter::kName);

// Where the parts stand on the 880 x 575 face: the fighter's picture fills the left half, the
// column of lines and the share row the right one, so the words read beside the face they
// speak of and the row stays under the thumb.
constexpr double kFaceW = sp::kModal.w * sp::kModalScale, kFaceH = sp::kModal.h * sp::kModalScale;
constexpr double kPictureX = -kFaceW / 4, kColumnX = kFaceW / 4;
constexpr double kTellY = -215, kNameY = -145, kThatY = -75, kPlayingY = -25;
constexpr double kRowY = 150;         // the share row without FIGHT
constexpr double kFightLift = 85;     // with FIGHT the row moves up this far
constexpr double kFightY = 185;       // FIGHT, under the lifted row
constexpr double kCloseInset = 45;    // the close button's centre in from the face's corner
constexpr double kLineSize = 40;
constexpr double kNameScale = 0.85;
// The name pictures are drawn in the fighter's own colour for the dark screens; on the cream
// face and the light burst that colour is darkened, hue kept, so the letters stand out.
constexpr double kNameShade = 0.4;
constexpr double kBurstScale = 2.5, kBurstAlpha = 0.9;
constexpr int64_t kBurstTurnMs = 15000;
constexpr double kRowGap = 2;

void clickSound(const FW_UIContext& ui) {
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui.hub ? ui.hub->audio : nullptr))
    audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
}

}  // namespace

std::shared_ptr<overlay_supportyourcharacter> overlay_supportyourcharacter::create(const FW_UIContext& ui, Params p) {
  auto s = std::shared_ptr<overlay_supportyourcharacter>(new overlay_supportyourcharacter());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  FW_Globals& hub = *ui.hub;
  const int count = ++hub.alertCounters[kName];
  s->id = std::to_string(count) + "_" + kName;
  const std::string who = p.character.value_or(hub.saveFile.lastChar);
  if (!p.sharedList) p.sharedList = std::make_shared<ShareFlags>();
  s->params_ = std::move(p);
  const auto& k = hub.constants;
  const std::string font(FW_Constants::DEFAULT_FONT);

  // 1. The dimmer takes every touch, so nothing behind the popup can be pressed.
  s->dimmer_ = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  s->dimmer_->x = k.ScreenCenterX;
  s->dimmer_->y = k.ScreenCenterY;
  s->dimmer_->setFillColor(0, 0, 0);
  s->dimmer_->alpha = 0.5;
  s->insert(s->dimmer_);
  s->dimmerListener_ = ui.touch->addListener(s->dimmer_->handle(), [](const engine::input::TouchEvent&) { return true; });

  // 2. The content, centred on the screen.
  s->content_ = d::Group::create();
  s->content_->x = k.ScreenCenterX;
  s->content_->y = k.ScreenCenterY;
  s->insert(s->content_);
  s->face_ = d::Image::create(*ui.textures, sp::kModal.file, sp::kModal.w, sp::kModal.h);
  s->face_->xScale = s->face_->yScale = sp::kModalScale;
  s->content_->insert(s->face_);

  // 3. The share picture; an empty group where the character has none.
  std::string asset;
  if (auto it = character_data::CHARACTER_ASSETS_INDEX().find(who); it != character_data::CHARACTER_ASSETS_INDEX().end())
    asset = std::to_string(it->second);
  auto picture = d::Image::create(*ui.textures, "Images/Share/" + asset + ".jpg", sp::kSharePictureSize,
                                  sp::kSharePictureSize);
  if (picture->missing()) {
    kLog("no share picture for", character_data::printableId(who));
    s->picture_ = d::Group::create();
  } else {
    s->picture_ = picture;
  }
  s->picture_->x = kPictureX;
  s->content_->insert(s->picture_);

  // 4. The burst behind the name, then the column of lines.
  s->burst_ = d::Image::create(*ui.textures, sp::kBurst.file, sp::kBurst.w, sp::kBurst.h);
  s->burst_->xScale = s->burst_->yScale = kBurstScale;
  s->burst_->alpha = kBurstAlpha;
  s->burst_->x = kColumnX;
  s->burst_->y = kNameY;
  s->content_->insert(s->burst_);
  career_loops::spin(s->scope_, s->burst_, 359, kBurstTurnMs, s->id);

  auto line = [&](const std::string& text, double y) {
    auto t = FW_makeText(ui, text, font, kLineSize);
    t->setFillColor(0.1, 0.08, 0.05);
    t->x = kColumnX;
    t->y = y;
    s->content_->insert(t);
    return t;
  };
  line("TELL", kTellY);
  if (auto name = character_data::GetCharName(who)) {
    if (auto img = FW_pictureNode(ui, *name)) {
      img->xScale = img->yScale = kNameScale;
      img->setFillColor(kNameShade, kNameShade, kNameShade);
      img->x = kColumnX;
      img->y = kNameY;
      img->name = "character name";
      s->content_->insert(img);
    }
  }
  line("THAT YOU'RE", kThatY);
  const auto she = character_data::IS_SHE().find(who);
  const bool isShe = she != character_data::IS_SHE().end() && she->second;
  s->third_ = line(std::string("PLAYING AS ") + (isShe ? "HER" : "HIM"), kPlayingY);

  // 5. The close button at the face's top-left corner.
  auto button = [&](const char* id, const sp::Picture& face, const sp::Picture& pressed, FW_PressFn onPress) {
    FW_ButtonParams b;
    b.id = id;
    b.defaultFile = face.file;
    b.overFile = pressed.file;
    b.width = face.w;
    b.height = face.h;
    b.onPress = s->scope_.guard(std::move(onPress));
    auto made = FW_Button::create(ui, std::move(b));
    if (made) s->content_->insert(made);
    return made;
  };
  s->close_ = button("buttonClose", sp::kClose, sp::kCloseOn, [self = s.get()](const engine::input::TouchEvent&) {
    clickSound(self->ui_);
    self->close_->SetEnabled(false);
    self->hide("close");
  });
  if (s->close_) {
    s->close_->isBackControl = true;  // Escape and the Back key press it
    s->close_->x = -kFaceW / 2 + kCloseInset;
    s->close_->y = -kFaceH / 2 + kCloseInset;
  }

  // 6. The share row under the column (no stamp of the final blow: these shares post the
  // character's own picture), and FIGHT under it when the opener starts a fight.
  overlay_social_shares::Params rp;
  rp.spaceBetweenButtons = kRowGap;
  rp.condition = s->params_.condition;
  rp.character = who;
  rp.sharedList = s->params_.sharedList;
  rp.lastOpponent = s->params_.lastOpponent;
  s->row_ = overlay_social_shares::create(ui, std::move(rp));
  s->row_->x = kColumnX - s->row_->realWidth / 2;
  s->row_->y = s->params_.onFightPressed ? kRowY - kFightLift : kRowY;
  s->content_->insert(s->row_);
  s->row_->show();

  if (s->params_.onFightPressed) {
    s->fight_ = button("fightButton", sp::kFight, sp::kFightOn, [self = s.get()](const engine::input::TouchEvent&) {
      self->fight_->SetEnabled(false);
      clickSound(self->ui_);
      self->hide("fight");
      // The fight starts at once; it does not wait for the shrink.
      if (self->params_.onFightPressed) self->params_.onFightPressed();
    });
    if (s->fight_) {
      s->fight_->x = kColumnX;
      s->fight_->y = kFightY;
    }
  }

  s->show();
  return s;
}

overlay_supportyourcharacter::~overlay_supportyourcharacter() = default;

void overlay_supportyourcharacter::show() {
  if (cleaned()) return;
  isVisible = true;
  content_->xScale = content_->yScale = 0.1;
  tw::Params grow, settle;
  grow.props.xScale = grow.props.yScale = 1.1;
  grow.time = 250;
  grow.easing = tw::easing::inSine;
  grow.tag = id;
  settle.props.xScale = settle.props.yScale = 1;
  settle.time = 50;
  settle.delay = grow.time;
  settle.tag = id;
  scope_.to(content_, grow);
  scope_.to(content_, settle);
}

void overlay_supportyourcharacter::hide(const std::string& event) {
  if (cleaned()) return;
  dimmer_->alpha = 0.01;  // still takes touches while the content shrinks
  tw::Params swell, shrink;
  swell.props.xScale = swell.props.yScale = 1.1;
  swell.time = 50;
  swell.tag = id;
  shrink.props.xScale = shrink.props.yScale = 0.01;
  shrink.time = 250;
  shrink.delay = swell.time;
  shrink.tag = id;
  shrink.onComplete = [this, event] {
    if (params_.onClose) params_.onClose(event);
    else kLog("closed:", event);
  };
  scope_.to(content_, swell);
  scope_.to(content_, shrink);
}

void overlay_supportyourcharacter::clean() {
  if (cleaned()) return;
  auto keep = shared_from_this();  // an opener's onClose may hold the last reference
  scope_.clean();
  if (row_) row_->clean();
  if (close_) close_->clean();
  if (fight_) fight_->clean();
  if (dimmerListener_) ui_.touch->removeListener(dimmerListener_);
  dimmerListener_ = 0;
  removeSelf();
}
