#include "career/endgame_prize.h"

#include <algorithm>
#include <string>
#include <vector>

#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "career/decorative_loops.h"
#include "effects/weapon_data.h"
#include "engine/core/log.h"
#include "engine/tween/transition.h"
#include "fighter/character_data.h"

namespace d = engine::display;
namespace cp = career_pictures;
namespace tw = engine::tween;

namespace {

const engine::TaggedLog kLog("endgame_prize");
constexpr double kTitleSize = 35;
constexpr double kTitleY = -38;   // the panel's upper part
constexpr double kRibbonY = 28;   // its lower part
constexpr double kTitleRoom = 231;  // the panel's width less a margin each side
constexpr double kItemGap = 20;
constexpr double kWeaponScale = 0.45;
constexpr double kBadgeScale = 0.5;
constexpr double kAmountSize = 27;
constexpr double kBadgeTextSize = 15;
// A weapon's name over its picture, between the title and the ribbon: the picture's own
// label is too small at its scale to read. Shrunk no further than readable, then cut.
constexpr double kNameSize = 13, kNameMinSize = 11, kNameY = -15;
constexpr int64_t kFlyMs = 100;

std::shared_ptr<d::Text> text(const FW_UIContext& ui, const std::string& s, double size) {
  auto t = FW_makeText(ui, s, std::string(FW_Constants::DEFAULT_FONT), size);
  t->setFillColor(1, 1, 1);
  return t;
}

}  // namespace

std::string endgame_prize::shortAmount(int64_t amount) {
  std::string s = std::to_string(amount);
  if (s.size() <= 4) return s;
  return s.substr(0, s.size() - 3) + "K";
}

std::shared_ptr<endgame_prize> endgame_prize::create(const FW_UIContext& ui, Params p) {
  auto c = std::shared_ptr<endgame_prize>(new endgame_prize());
  c->ui_ = ui;
  c->scope_.bind(ui.timers, ui.transitions);
  c->rest_ = {p.x, p.y};
  c->x = p.x;
  c->y = p.y;
  c->alpha = 0;
  if (p.color < 1 || p.color > 3) {
    kLog("ribbon colour", p.color, "is not 1, 2 or 3; the yellow one is shown");
    p.color = 1;
  }
  const std::string who = p.character.value_or(ui.hub ? ui.hub->saveFile.lastChar : std::string());

  c->rays_ = d::Image::create(*ui.textures, cp::kRays, cp::kRaysSize.w, cp::kRaysSize.h);
  c->rays_->xScale = c->rays_->yScale = 2.5;
  c->rays_->isVisible = false;
  c->rays_->alpha = 0;
  c->insert(c->rays_);
  c->insert(d::Image::create(*ui.textures, cp::kPrizePanel, cp::kPrizePanelSize.w, cp::kPrizePanelSize.h));
  c->title_ = text(ui, p.text, kTitleSize);
  // A long title is set smaller rather than spill over the panel's sides.
  for (double size = kTitleSize; c->title_->width() > kTitleRoom && size > 12; size -= 1) c->title_->setFontSize(size - 1);
  c->title_->y = kTitleY;
  c->insert(c->title_);
  c->ribbon_ = d::Image::create(*ui.textures, cp::ribbon(p.color), cp::kRibbonSize.w, cp::kRibbonSize.h);
  c->ribbon_->y = kRibbonY;
  c->insert(c->ribbon_);

  c->row_ = d::Group::create();
  c->row_->y = kRibbonY;
  // Items are built first; the weapons' names then share what room the row leaves in the
  // panel, so the names never carry the row past it.
  struct Built {
    std::shared_ptr<d::Group> item;
    std::string name;  // a weapon's
    double pictureW = 0;
  };
  std::vector<Built> built;
  for (const auto& entry : p.prizeList) {
    auto item = d::Group::create();
    Built one{item, {}, 0};
    if (entry._type == FW_Constants::STREET_CRED_PRIZE) {
      auto icon = d::Image::create(*ui.textures, cp::kCreditIcon, cp::kCreditIconSize.w, cp::kCreditIconSize.h);
      icon->anchorX = 0;
      auto amount = text(ui, shortAmount(entry.total), kAmountSize);
      amount->anchorX = 0;
      amount->x = cp::kCreditIconSize.w + 4;
      item->insert(icon);
      item->insert(amount);
    } else {
      const auto* weapon = weapon_data::getWeaponForChar(who, entry._type);
      if (!weapon) {
        kLog("prize slot", entry._type, "of", character_data::printableId(who), "names no weapon; it is left off");
        continue;
      }
      const double w = cp::kShopWeaponSize.w * kWeaponScale, h = cp::kShopWeaponSize.h * kWeaponScale;
      auto pic = d::Image::create(*ui.textures, weapon_data::shopPicturePath(weapon->FRAME_INDEX),
                                  cp::kShopWeaponSize.w, cp::kShopWeaponSize.h);
      pic->xScale = pic->yScale = kWeaponScale;
      pic->x = w / 2;
      // The badge sits inside the picture's upper right corner, so three items fit the panel;
      // the picture writes its name in its middle band, clear of it.
      auto badge = d::Group::create();
      badge->x = w - cp::kBadgeSize.w * kBadgeScale / 2;
      badge->y = -h / 2 + cp::kBadgeSize.h * kBadgeScale / 2;
      auto red = d::Image::create(*ui.textures, cp::kBadge, cp::kBadgeSize.w, cp::kBadgeSize.h);
      red->xScale = red->yScale = kBadgeScale;
      badge->insert(red);
      badge->insert(text(ui, std::to_string(entry.total), kBadgeTextSize));
      item->insert(pic);
      item->insert(badge);
      one.name = weapon->EQUIP_DISPLAY_NAME;
      one.pictureW = w;
    }
    built.push_back(std::move(one));
  }
  double used = 0, weapons = 0;
  for (const auto& b : built) {
    used += b.item->localBounds().width() + (used > 0 ? kItemGap : 0);
    weapons += !b.name.empty();
  }
  // Negative where the pictures alone fill more than the room (three items): the names then
  // keep inside their pictures' share of it.
  const double spare = weapons > 0 ? (kTitleRoom - used) / weapons : 0;
  double runningX = 0;
  for (const auto& [item, label, pictureW] : built) {
    if (!label.empty()) {
      auto name = text(ui, "", kNameSize);
      d::setTextFitting(*name, label, kNameSize, kNameMinSize, pictureW + spare);
      name->x = pictureW / 2;
      name->y = kNameY - kRibbonY;
      item->insert(name);
    }
    const auto b = item->localBounds();
    item->x = runningX - b.xMin;  // the item's left edge at the running x
    runningX += b.width() + kItemGap;
    c->row_->insert(item);
    c->items_.push_back(item);
  }
  const double rowWidth = c->items_.empty() ? 0 : runningX - kItemGap;
  c->row_->x = -rowWidth / 2;
  c->insert(c->row_);
  return c;
}

endgame_prize::~endgame_prize() = default;

void endgame_prize::show(bool shine, std::optional<Point> from) {
  if (cleaned_) return;
  alpha = 1;
  if (!from) return;
  from_ = from;
  x = from->x;
  y = from->y;
  tw::Params fly;
  fly.props.x = rest_.x;
  fly.props.y = rest_.y;
  fly.time = kFlyMs;
  fly.tag = kTag;
  scope_.to(shared_from_this(), fly);
  if (shine) showRotato();
}

void endgame_prize::showRotato() {
  if (cleaned_) return;
  rays_->isVisible = true;
  career_loops::spin(scope_, rays_, 360, 5000, kTag);
  tw::Params in;
  in.props.alpha = 1;
  in.time = 100;
  scope_.to(rays_, in);
}

void endgame_prize::hide(bool animated) {
  if (cleaned_) return;
  if (!animated) {
    isVisible = false;
    clean();
    return;
  }
  tw::Params out;
  if (from_) {
    out.props.x = from_->x;
    out.props.y = from_->y;
  }
  out.props.alpha = 0;
  out.time = kFlyMs;
  out.onComplete = [this] { clean(); };
  scope_.to(shared_from_this(), out);
}

void endgame_prize::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  auto keep = shared_from_this();
  if (ui_.transitions) ui_.transitions->cancel(kTag);  // the tag every card shares
  scope_.clean();
  removeSelf();
}
