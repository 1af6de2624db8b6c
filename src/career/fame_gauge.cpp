/*
 * Builds an upright gauge from layers inserted bottom first, then changes it in place. create()
 * leaves the fill at its empty height whatever has been won, so a win count shows only after
 * UpdateGauge, which swaps the avatar, moves the fill and rebuilds the banner. The avatar must be
 * set before the banner, because the banner's two pieces are spaced by the avatar's height. The
 * shine's endless pulse runs in the gauge's own scope until clean() ends it.
 */
#include "career/fame_gauge.h"

#include <algorithm>

#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "career/decorative_loops.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/display/mask.h"
#include "fighter/character_data.h"
#include "overlay_alert.h"

namespace d = engine::display;
namespace cp = career_pictures;

namespace {
const engine::TaggedLog kLog("fame_gauge");
const std::string kTag = "fame_gauge";
constexpr int64_t kPulseMs = 700;
}  // namespace

std::shared_ptr<fame_gauge> fame_gauge::create(const FW_UIContext& ui, Params p) {
  auto g = std::shared_ptr<fame_gauge>(new fame_gauge());
  g->ui_ = ui;
  g->scope_.bind(ui.timers, ui.transitions);
  g->x = p.x;
  g->y = p.y;

  // 1. The catcher: touches on the gauge stop here.
  g->catcher_ = d::Rect::create(170, 450);
  g->catcher_->setFillColor(0, 0, 0);
  g->catcher_->alpha = 0.01;
  g->insert(g->catcher_);
  if (ui.touch)
    g->listener_ = ui.touch->addListener(g->catcher_->handle(), [](const engine::input::TouchEvent&) { return true; });

  // 2. The fill and its shine, through the mask.
  g->window_ = d::Group::create();
  g->window_->mask = d::Mask::fromPicture(*ui.textures, cp::kGaugeMask);
  // The mask stays at the full position while the pictures move behind it: an empty fill stands
  // 373 - 58 = 315 below the window's centre.
  g->window_->maskY = kFullY;
  g->fill_ = d::Image::create(*ui.textures, cp::kGaugeFill, cp::kGaugeFillSize.w, cp::kGaugeFillSize.h);
  g->shine_ = d::Image::create(*ui.textures, cp::kGaugeFill, cp::kGaugeFillSize.w, cp::kGaugeFillSize.h);
  g->shine_->blendMode = d::BlendMode::Add;
  for (const auto& f : {g->fill_, g->shine_}) {
    f->y = kEmptyY;
    g->window_->insert(f);
  }
  g->insert(g->window_);

  // 3. The avatar, 4. the tube, 5. the banner (made by setBanner, on top).
  g->avatarSlot_ = d::Group::create();
  g->avatarSlot_->y = cp::kGaugeAvatarY;
  g->insert(g->avatarSlot_);
  g->insert(d::Image::create(*ui.textures, cp::kGaugeBar, cp::kGaugeBarSize.w, cp::kGaugeBarSize.h));
  g->setAvatar(p.character.value_or(ui.hub ? ui.hub->saveFile.lastChar : std::string()));
  g->setBanner(p.totalBelt);

  // The shine starts full: its first step up holds it there.
  g->shine_->alpha = 1;
  career_loops::pulse(g->scope_, g->shine_, 1, 0, kPulseMs, kTag);
  return g;
}

// The router drops the catcher's listener with the catcher; only clean() removes it early.
fame_gauge::~fame_gauge() = default;

// The picture goes into a slot already placed under the tube, so a replacement keeps that depth
// instead of landing on top. If no picture is found, the slot stays empty and avatar_ null.
void fame_gauge::setAvatar(const std::string& character) {
  if (avatar_) avatar_->removeSelf();
  avatar_.reset();
  engine::Random fallback(1);
  engine::Random& random = ui_.hub && ui_.hub->platform.cosmeticRandom ? *ui_.hub->platform.cosmeticRandom : fallback;
  if (auto pic = character_data::GetAvatar(character, "small", random)) avatar_ = FW_pictureNode(ui_, *pic);
  if (avatar_) avatarSlot_->insert(avatar_);
}

void fame_gauge::setBanner(int belts) {
  if (banner_) banner_->removeSelf();
  banner_.reset();
  if (belts <= 0) return;
  const auto name = cp::beltName(belts);
  // Without an avatar 126 stands in for its height, putting the pieces 63 above and 63 below the
  // avatar's centre.
  const double half = (avatar_ ? avatar_->height() : 126) / 2;
  banner_ = d::Group::create();
  banner_->y = cp::kGaugeAvatarY;
  auto top = d::Image::create(*ui_.textures, cp::bannerTop(name, true), cp::kBannerSmallSize.w, cp::kBannerSmallSize.h);
  top->y = -half;
  auto bottom = d::Image::create(*ui_.textures, cp::kBannerChampionSmall, cp::kBannerSmallSize.w, cp::kBannerSmallSize.h);
  bottom->y = half;
  banner_->insert(top);
  banner_->insert(bottom);
  insert(banner_);
}

void fame_gauge::UpdateGauge(const std::string& character, int64_t, int wins, int belts) {
  if (cleaned_) return;
  const int w = std::clamp(wins, 0, 12);
  if (w != wins) kLog("UpdateGauge with", wins, "wins shows", w);
  setAvatar(character);
  // Fill and shine must move together or the glow would leave the fill. Five wins give 373 - 26.25
  // * 5 = 241.75; 14 wins are clamped to 12 and give 58.
  for (const auto& f : {fill_, shine_}) f->y = kEmptyY - kStep * w;
  setBanner(belts);
}

void fame_gauge::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  // Leaving the parent may drop the last outside reference, so this one keeps the gauge alive to
  // the end of the call.
  auto keep = shared_from_this();
  scope_.clean();
  if (ui_.touch) ui_.touch->removeListener(listener_);
  removeAll();
  removeSelf();
}
