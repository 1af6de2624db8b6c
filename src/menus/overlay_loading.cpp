#include "menus/overlay_loading.h"

#include <algorithm>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/sponsored_levels.h"
#include "controls/tutorial_text.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "menus/menu_common.h"
#include "online/api_connection.h"

namespace menus {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = menu_pictures;

namespace {

const engine::TaggedLog kLog("overlay_loading");

// Where the parts stand, from the screen's centre: the picture a little above the middle, the
// title line above the message line over the picture's lower part.
constexpr double kPictureY = -30, kTitleY = 90, kMessageY = 200;
constexpr double kMessageBandH = 110, kTextSize = 45, kWrap = 0.9;
constexpr double kWordInset = 10;
constexpr const char* kDots[] = {"LOADING.", "LOADING..", "LOADING...", "LOADING"};

}  // namespace

std::shared_ptr<overlay_loading> overlay_loading::create(const FW_UIContext& ui, Params params) {
  std::shared_ptr<overlay_loading> l(new overlay_loading());
  l->ui_ = ui;
  l->scope_.bind(ui.timers, ui.transitions);
  if (!params.onLoad) params.onLoad = [] { kLog("onLoad"); };
  l->params_ = std::move(params);
  l->build();
  l->isVisible = false;
  return l;
}

void overlay_loading::build() {
  const auto& k = ui_.hub->constants;
  const double CX = k.ScreenCenterX, CY = k.ScreenCenterY, W = k.ScreenWidth;

  // 1. The backdrop takes every touch.
  background_ = picture(ui_, pics::kMenuBackground);
  background_->x = CX;
  background_->y = CY;
  insert(background_);
  listener_ = ui_.touch->addListener(background_->handle(), [](const engine::input::TouchEvent&) { return true; });
  // 2. The picture.
  picture_ = picture(ui_, pics::kLoading);
  picture_->x = CX;
  picture_->y = CY + kPictureY;
  insert(picture_);
  // 3. The word, at the bottom right: the picture reaches almost to the top of a 640-point
  // screen, so at the top right the word lay over its corner. Its letters end kWordInset
  // above the bottom, under the message band.
  loading_ = FW_makeText(ui_, "LOADING", std::string(FW_Constants::DEFAULT_FONT), 65);
  loading_->setFillColor(1, 1, 1);
  loading_->anchorX = 1;
  loading_->x = k.ScreenRightX - 20;
  const auto ink = loading_->lineInkBoxes();
  loading_->y = k.ScreenBottomY - kWordInset - (ink.empty() ? loading_->height() / 2 : ink.front().yMax);
  insert(loading_);
  // 5. The bands, then 4. the lines over them.
  auto line = [&](double y) {
    auto t = FW_makeText(ui_, "", std::string(FW_Constants::DEFAULT_FONT), kTextSize, W * kWrap, d::TextAlign::Center);
    t->setFillColor(1, 1, 1);
    t->x = CX;
    t->y = CY + y;
    t->alpha = 0.01;
    return t;
  };
  auto band = [&](double h, double y) {
    auto r = d::Rect::create(W, h);
    r->setFillColor(0, 0, 0);
    r->x = CX;
    r->y = CY + y;
    r->alpha = 0.01;
    insert(r);
    return r;
  };
  message_ = line(kMessageY);
  title_ = line(kTitleY);
  messageBand_ = band(kMessageBandH, kMessageY);
  titleBand_ = band(2 * title_->height(), kTitleY);
  insert(message_);
  insert(title_);
}

void overlay_loading::show() {
  isVisible = true;
  if (params_.isFirstLoading) scope_.performInSlot("finish", kFirstFinishMs, [this] { finish(); });
  scope_.performInSlot("dots", kDotsMs, [this] { stepDots(); }, 0);
  scope_.performInSlot("content", kContentMs, [this] { showContent(); });
}

void overlay_loading::stepDots() {
  loading_->setText(kDots[dots_ % 4]);
  ++dots_;
}

overlay_loading::Content overlay_loading::chooseContent(FW_Globals& hub) {
  engine::Random fallback(1);
  engine::Random& random = hub.platform.cosmeticRandom ? *hub.platform.cosmeticRandom : fallback;
  const auto& tutorial = FW_Constants::TUTORIAL();
  Kind kind = Kind::Tutorial;
  if (tutorial.empty() || hub.saveFile.lastTutorialIndex >= tutorial.back().APPEAR_STAGE) {
    kind = random.random(1, 100) >= 81 ? Kind::Tutorial : Kind::ServerTip;
    if (kind == Kind::ServerTip && random.random(1, 2) == 2) kind = Kind::Special;
  }
  if (kind == Kind::Special && (!hub.currentSpecials || hub.currentSpecials->empty())) kind = Kind::ServerTip;
  if (kind == Kind::ServerTip && (!hub.currentTIPS || hub.currentTIPS->empty())) kind = Kind::Tutorial;

  Content c;
  c.kind = kind;
  switch (kind) {
    case Kind::Tutorial: {
      const auto& tips = FW_Constants::TIPS_TEXT();
      if (tips.empty()) break;
      int& shownInOrder = hub.saveFile.lastTutorialLoading;
      size_t i = 0;
      if (shownInOrder >= 0 && size_t(shownInOrder) < tips.size()) {
        i = size_t(shownInOrder);
        ++shownInOrder;
      } else {
        i = size_t(random.random(int64_t(tips.size())) - 1);
      }
      c.tipNumber = int(i) + 1;
      c.title = tips[i].TITLE;
      c.tip = tips[i].MESSAGE;
      break;
    }
    case Kind::ServerTip: {
      const auto& t = *hub.currentTIPS;
      c.title = "DID YOU KNOW?";
      c.message = t[size_t(random.random(int64_t(t.size())) - 1)];
      break;
    }
    case Kind::Special:
      c.title = "NEWS";
      c.message = *hub.currentSpecials;
      break;
    case Kind::None: break;
  }
  return c;
}

void overlay_loading::showContent() {
  showSponsored();
  content_ = chooseContent(*ui_.hub);
  bringTextsIn();
}

void overlay_loading::showSponsored() {
  const auto& k = ui_.hub->constants;
  auto* rt = ui_.hub->platform.runtime;
  if (!rt) return;
  sponsored_levels::PlacementLimits limits;
  limits.maxWidth = k.ScreenWidth;
  limits.maxHeight = k.ScreenHeight;
  limits.minX = -k.ScreenWidth / 2;
  limits.maxX = k.ScreenWidth / 2;
  limits.minY = -k.ScreenHeight / 2;
  limits.maxY = k.ScreenHeight / 2;
  for (const auto& ad : ui_.hub->ADS) {
    if (ad.Area != "loading") continue;
    const auto place = sponsored_levels::placeable(ad, rt->files(), limits);
    if (!place) continue;
    auto pic = d::Image::create(*ui_.textures, place->file, place->width, place->height);
    if (pic->missing()) continue;  // a file the decoder could not read: neither shown nor reported
    pic->x = k.ScreenCenterX + place->x;
    pic->y = k.ScreenCenterY + place->y;
    pic->alpha = 0.01;
    insert(pic);
    tw::Params in;
    in.props.alpha = 1;
    in.time = 250;
    in.tag = kTag;
    scope_.to(pic, in);
    sponsored_.push_back(pic);
    if (auto* api = ui_.hub->platform.api) {
      online::ApiCallParams p;
      p.payload = {{"ID", ad.ID}};
      api->adimpression(std::move(p));
    }
  }
}

void overlay_loading::bringTextsIn() {
  const auto& k = ui_.hub->constants;
  const double W = k.ScreenWidth, CX = k.ScreenCenterX;
  // 1. Above everything, the sponsored pictures included.
  for (const auto& n : std::initializer_list<d::NodePtr>{messageBand_, message_, titleBand_, title_}) n->toFront();
  // 2. A tutorial tip's message is an instruction line in place of the message line.
  d::NodePtr messageNode = message_;
  const bool hasMessage = content_.kind == Kind::Tutorial ? !content_.tip.empty() : !content_.message.empty();
  if (content_.kind == Kind::Tutorial && !content_.tip.empty()) {
    tipLine_ = controls::tutorial_text::create(ui_, content_.tip);
    const double room = W * kWrap, wide = tipLine_->width();
    const double fit = wide > room ? room / wide : 1;  // a tip wider than the band shrinks to fit
    tipLine_->xScale = tipLine_->yScale = fit;
    tipLine_->x = CX - wide * fit / 2;
    tipLine_->y = messageBand_->y;
    insert(size_t(indexOf(*message_)), tipLine_);
    message_->removeSelf();
    messageNode = tipLine_;
  }
  // 3. The texts, both lines clear, the bands off either side.
  title_->setText(content_.title);
  message_->setText(content_.message);
  title_->alpha = 0;
  messageNode->alpha = 0;
  titleBand_->x = CX + W;
  messageBand_->x = CX - W;
  // 4. A line with something to say gets an opaque band.
  if (!content_.title.empty()) {
    titleBand_->alpha = 1;
    titleBand_->setHeight(title_->height() + 30);
  }
  if (hasMessage) messageBand_->alpha = 1;
  // 5. The bands slide in from opposite sides and the lines fade in over them.
  auto go = [&](int64_t delay, int64_t time, bool slide) {
    tw::Params p;
    if (slide) p.props.x = CX;
    else p.props.alpha = 1;
    p.delay = delay;
    p.time = time;
    p.tag = kTag;
    return p;
  };
  scope_.to(titleBand_, go(0, 150, true));
  scope_.to(title_, go(100, 100, false));
  scope_.to(messageBand_, go(100, 150, true));
  auto last = go(200, 100, false);
  // 6. Then a short pause, and the wait before onLoad.
  last.onComplete = [this] {
    scope_.performInSlot("pause", kPauseMs, [this] {
      scope_.performInSlot("finish", params_.isFirstLoading ? kFirstFinishMs : kFinishMs, [this] { finish(); });
    });
  };
  scope_.to(messageNode, last);
}

void overlay_loading::finish() {
  if (finished_) return;
  finished_ = true;
  scope_.cancelSlot("dots");  // the word keeps its last form
  // A copy: the owner's onLoad cleans and frees this screen.
  if (auto done = params_.onLoad) done();
}

void overlay_loading::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  ui_.touch->removeListener(listener_);
  sponsored_.clear();
  removeSelf();
}

}  // namespace menus
