#include "controls/overlay_tutorial_title.h"

#include "FW_Modules/FW_Globals.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "controls/tutorial_text.h"

namespace controls {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = controls_pictures;

namespace {
constexpr double kTextBelowTop = 30, kNextBelowTop = 100;
// Next stands under the band's middle: under its right end stand the Special button and the
// right thumb (a second press of Special would pass the next step unseen), under its left end
// the stick's touch disc, which reaches up to the band in play.
constexpr double kTextMargin = 20;  // a line keeps this far from the screen's sides
}

std::shared_ptr<overlay_tutorial_title> overlay_tutorial_title::create(const FW_UIContext& ui, Options o) {
  std::shared_ptr<overlay_tutorial_title> b(new overlay_tutorial_title());
  b->ui_ = ui;
  b->scope_.bind(ui.timers, ui.transitions);
  b->options_ = std::move(o);
  const auto& k = ui.hub->constants;
  auto strip = [&](double x) {
    auto r = d::Rect::create(k.ScreenWidth, kBandHeight);
    r->setFillColor(0, 0, 0);
    r->alpha = 0.4;
    r->x = x;
    r->y = b->bandTop_ + kBandHeight / 2;
    b->insert(r);
    return r;
  };
  b->left_ = strip(b->leftStart());
  b->right_ = strip(b->rightStart());
  b->text_ = d::Group::create();
  b->text_->y = b->bandTop_ + kTextBelowTop;
  b->insert(b->text_);
  std::weak_ptr<overlay_tutorial_title> weak = b;
  // The same picture at rest and pressed.
  b->next_ = pictureButton(ui, "buttonSkip", pics::kNext, pics::kNext, [weak](const engine::input::TouchEvent&) {
    if (auto self = weak.lock()) self->pressNext();
  });
  if (b->next_) {
    b->next_->x = k.ScreenCenterX;
    b->next_->y = b->bandTop_ + kNextBelowTop;
    b->next_->isVisible = false;
    b->insert(b->next_);
  }
  b->isVisible = false;
  return b;
}

double overlay_tutorial_title::leftStart() const {
  const auto& k = ui_.hub->constants;
  return k.ScreenLeftX - k.ScreenWidth / 2;
}
double overlay_tutorial_title::rightStart() const {
  const auto& k = ui_.hub->constants;
  return k.ScreenRightX + k.ScreenWidth / 2;
}
double overlay_tutorial_title::target() const { return ui_.hub->constants.ScreenCenterX; }

void overlay_tutorial_title::slideStrip(const std::shared_ptr<d::Rect>& strip, double from, double past, double to,
                                        std::function<void()> done) {
  strip->x = from;
  tw::Params in, back;
  in.props.x = past;
  in.time = 300;
  back.props.x = to;
  back.time = 200;
  back.delay = in.time;
  back.onComplete = std::move(done);
  scope_.to(strip, in);
  scope_.to(strip, back);
}

void overlay_tutorial_title::show(const FW_Constants::InstructionLine& message, std::function<void(int)> onShown,
                                  std::optional<bool> isDone, std::optional<bool> isShopTutorialFight,
                                  std::optional<bool> isFirstOpponent, int step, std::optional<int> weaponFrame) {
  // A hide still fading ends here: its end would take this line away.
  for (auto id : hiding_) ui_.transitions->cancel(id);
  onHidden_.clear();
  if (!hiding_.empty()) {
    hiding_.clear();
    text_->removeAll();
  }
  // 1-3. The line, centred on the screen (also when wider than it), fading in.
  isVisible = true;
  text_->y = bandTop_ + kTextBelowTop;
  text_->alpha = 0;
  auto line = tutorial_text::create(ui_, message, weaponFrame, false);
  text_->insert(line);
  // A line wider than the screen is made smaller until it fits, never cut at the edges.
  const double room = ui_.hub->constants.ScreenWidth - 2 * kTextMargin;
  if (line->width() > room) line->xScale = line->yScale = room / line->width();
  text_->x = ui_.hub->constants.ScreenCenterX - line->width() * line->xScale / 2;
  tw::Params fade;
  fade.props.alpha = 1;
  fade.time = 800;
  scope_.to(text_, fade);

  // 4. Next pops in only in a tutorial fight that may be skipped.
  if (next_ && isDone == false && isShopTutorialFight == false && isFirstOpponent == false) {
    next_->xScale = next_->yScale = 0.2;
    next_->isVisible = true;
    next_->SetEnabled(false);
    const double scales[] = {1.1, 0.9, 1};
    const int64_t times[] = {200, 100, 100};
    int64_t delay = 0;
    for (int i = 0; i < 3; ++i) {
      tw::Params p;
      p.props.xScale = p.props.yScale = scales[i];
      p.time = times[i];
      p.delay = delay;
      delay += times[i];
      if (i == 2)
        p.onComplete = [this] {
          if (next_) next_->SetEnabled(true);
        };
      scope_.to(next_, p);
    }
  }

  // 5-6. The strips meet past the centre and settle on it; then the step is announced.
  const double c = target();
  slideStrip(left_, leftStart(), c + kOvershoot, c, [onShown = std::move(onShown), step] {
    if (onShown) onShown(step);
  });
  slideStrip(right_, rightStart(), c - kOvershoot, c, nullptr);
}

void overlay_tutorial_title::hide(std::function<void()> onHidden) {
  if (next_) next_->isVisible = false;
  if (onHidden) onHidden_.push_back(std::move(onHidden));
  // A hide already fading ends for both: a second fade on the line it takes away would never
  // end, and its caller (the next step) would wait for ever.
  if (!hiding_.empty()) return;
  tw::Params fade;
  fade.props.alpha = 0;
  fade.time = 300;
  fade.onComplete = [this] {
    hiding_.clear();
    text_->removeSelf();
    text_ = d::Group::create();
    text_->y = bandTop_ + kTextBelowTop;
    insert(text_);
    isVisible = false;
    auto calls = std::move(onHidden_);
    onHidden_.clear();
    for (auto& call : calls) call();
  };
  hiding_ = {scope_.to(text_, fade)};
  // Out toward the edges, stopping short; the next show starts them from their places.
  tw::Params l, r;
  l.props.x = leftStart() + kOvershoot;
  r.props.x = rightStart() - kOvershoot;
  l.time = r.time = 300;
  hiding_.push_back(scope_.to(left_, l));
  hiding_.push_back(scope_.to(right_, r));
}

void overlay_tutorial_title::setBandTop(double top) {
  bandTop_ = top;
  for (const auto& strip : {left_, right_}) strip->y = top + kBandHeight / 2;
  text_->y = top + kTextBelowTop;
  if (next_) next_->y = top + kNextBelowTop;
}

void overlay_tutorial_title::SkipButtonVisibility(bool visible) {
  if (next_) next_->isVisible = visible;
}

void overlay_tutorial_title::pressNext() {
  // Next answers a press after its press feedback; hidden in between (its step ended, or a
  // special move hid the banner), the press skips nothing: it was meant for a step now gone.
  if (!next_ || !next_->isVisibleInTree()) return;
  playClick(ui_);
  next_->isVisible = false;
  if (auto skip = options_.OnSkipPressed) skip();
}

void overlay_tutorial_title::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (next_) next_->clean();
  removeSelf();
}

}  // namespace controls
