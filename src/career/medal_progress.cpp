/*
 * Draws a ring of medals in the state a ladder position implies, then animates the change from
 * that state. create() turns the position into k_ and gives each medal only the pictures its state
 * needs; NewMedalAnimation later lights the one waiting medal and, in the ending form, its last
 * tween leads into lightBelt. The tweens run in scope_, and their callbacks hold a bare pointer to
 * the ring, so clean() must close that scope before the ring goes. Rays are dropped once faded, so
 * their pointers turn null while the ring is still shown.
 */
#include "career/medal_progress.h"

#include <algorithm>
#include <string>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "career/decorative_loops.h"
#include "engine/core/log.h"
#include "engine/tween/easing.h"

namespace d = engine::display;
namespace cp = career_pictures;
namespace tw = engine::tween;

namespace {

const engine::TaggedLog kLog("medal_progress");
const std::string kTag = "medal_progress";
constexpr int64_t kTurnMs = 8000;
// spin() restarts from 0, so a round ending at 359 goes on one degree further at the join.
constexpr double kTurnDegrees = 359;
// The count's lines, from the centre: the banner top ends 17.5 above it, the belt at scale
// 0.6 reaches 76 below it.
constexpr double kNumberY = 30, kWordsY = 90;
// Index 0 is medal 1, and y grows downward. The places are not on an exact circle: the four on the
// axes are 180 from the centre, the others about 189.
constexpr std::array<d::Point, 12> kOffsets{{{0, -180},
                                             {100, -160},
                                             {160, -100},
                                             {180, 0},
                                             {160, 100},
                                             {100, 160},
                                             {0, 180},
                                             {-100, 160},
                                             {-160, 100},
                                             {-180, 0},
                                             {-160, -100},
                                             {-100, -160}}};

std::shared_ptr<d::Image> picture(const FW_UIContext& ui, const std::string& file, cp::PictureSize s) {
  return d::Image::create(*ui.textures, file, s.w, s.h);
}

std::shared_ptr<d::Text> white(const FW_UIContext& ui, const std::string& s, double size, double y) {
  auto t = FW_makeText(ui, s, std::string(FW_Constants::DEFAULT_FONT), size);
  t->setFillColor(1, 1, 1);
  t->y = y;
  return t;
}

// Alpha is zeroed along with the flag so that a later reveal can switch the node visible at once
// and still fade in from nothing.
void hideTransparent(const d::NodePtr& n) {
  n->isVisible = false;
  n->alpha = 0;
}

}  // namespace

// Out-of-range numbers take the nearest end: 0 gives medal 1's place and 15 gives medal 12's.
d::Point medal_progress::medalOffset(int i) { return kOffsets[size_t(std::clamp(i, 1, 12) - 1)]; }

std::shared_ptr<medal_progress> medal_progress::create(const FW_UIContext& ui, Params p) {
  auto r = std::shared_ptr<medal_progress>(new medal_progress());
  r->ui_ = ui;
  r->scope_.bind(ui.timers, ui.transitions);
  const int position = std::clamp(p.lastOpponent, 1, FW_Constants::MAX_OPPONENT_TO_BEAT + 1);
  const int belts = std::max(p.totalBelt, 0);
  if (position != p.lastOpponent || belts != p.totalBelt)
    kLog("ring for match", p.lastOpponent, "and belts", p.totalBelt, "draws match", position, "and belts", belts);
  // The corrected values are stored, so params_ and k_ agree. A position of 0 becomes 1, which
  // means no medal won and none waiting.
  p.lastOpponent = position;
  p.totalBelt = belts;
  r->params_ = p;
  r->k_ = position - 1;
  r->x = p.x;
  r->y = p.y;
  const auto name = cp::beltName(belts + 1);

  // 1. background rays, 2. frame.
  r->bgRays_ = picture(ui, cp::kRays, cp::kRaysSize);
  r->bgRays_->xScale = r->bgRays_->yScale = 4;
  r->bgRays_->alpha = 0;
  r->insert(r->bgRays_);
  r->insert(picture(ui, cp::kRingFrame, cp::kRingFrameSize));

  // 3. the belt: dark banner, its rays, the lit banner over it.
  r->belt_ = d::Group::create();
  r->belt_->xScale = r->belt_->yScale = 0.6;
  // Dark and lit banners take the same size and centre, so the lit one covers the dark one exactly
  // as it fades in, with the rays between them.
  r->darkBanner_ = picture(ui, cp::bannerBelt(name, true), cp::bannerBeltSize(name));
  r->beltRays_ = picture(ui, cp::kRays, cp::kRaysSize);
  // The group's 0.6 applies on top of this, so these rays show at 5 * 0.6 = 3 times their size.
  r->beltRays_->xScale = r->beltRays_->yScale = 5;
  hideTransparent(r->beltRays_);
  r->litBanner_ = picture(ui, cp::bannerBelt(name, false), cp::bannerBeltSize(name));
  hideTransparent(r->litBanner_);
  r->belt_->insert(r->darkBanner_);
  r->belt_->insert(r->beltRays_);
  r->belt_->insert(r->litBanner_);
  r->insert(r->belt_);

  // 4. the banner's top piece.
  r->bannerTop_ = picture(ui, cp::bannerTop(name), cp::kBannerPieceSize);
  r->bannerTop_->xScale = r->bannerTop_->yScale = 0.5;
  r->bannerTop_->y = -70;
  r->insert(r->bannerTop_);

  // 5. the count. The number stands on the belt's plate under the banner top (higher, it ran
  // over the belt's word), the two lines under the belt (over it, its plate's rim and strap
  // ran through them); both stay inside the frame's inner circle.
  r->count_ = d::Group::create();
  // Position 5 means four medals won, so the number reads 12 - 4 = 8.
  r->number_ = white(ui, std::to_string(FW_Constants::MAX_OPPONENT_TO_BEAT - r->k_), 80, kNumberY);
  r->count_->insert(r->number_);
  r->count_->insert(white(ui, "WINS LEFT TO", 27, kWordsY));
  r->count_->insert(white(ui, "ACHIEVE", 27, kWordsY + 25));
  r->count_->isVisible = !p.ending;
  r->insert(r->count_);

  // 6. the twelve medals.
  for (int i = 1; i <= 12; ++i) {
    Medal& m = r->medals_[size_t(i - 1)];
    const auto at = kOffsets[size_t(i - 1)];
    const bool waiting = i == r->k_ && !p.lightWaiting;
    // At position 5, k_ is 4: medals 1 to 3 are won, medal 4 waits (or is won with lightWaiting),
    // and 5 to 12 are open. At position 1 k_ is 0, which matches no medal.
    m.state = i < r->k_ || (i == r->k_ && p.lightWaiting) ? MedalState::Won : waiting ? MedalState::Waiting : MedalState::Open;
    auto place = [&](const std::shared_ptr<d::Image>& img) {
      img->x = at.x;
      img->y = at.y;
      r->insert(img);
      return img;
    };
    // A won medal has only its lit picture and an open one only its dark picture. The waiting
    // medal alone gets all three, inserted dark, rays, lit so that the lit one ends up in front;
    // NewMedalAnimation relies on them being there.
    if (m.state == MedalState::Won) {
      m.lit = place(picture(ui, cp::kMedal, cp::kMedalSize));
      continue;
    }
    m.dark = place(picture(ui, cp::kMedalDark, cp::kMedalSize));
    if (!waiting) continue;
    m.rays = place(picture(ui, cp::kRays, cp::kRaysSize));
    hideTransparent(m.rays);
    m.lit = place(picture(ui, cp::kMedal, cp::kMedalSize));
    hideTransparent(m.lit);
  }
  return r;
}

medal_progress::~medal_progress() = default;

// Without a hub, or with audio that is not an FW_Audio, the cast yields null and the animation
// goes on silently.
void medal_progress::shimmer() {
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub ? ui_.hub->audio : nullptr))
    audio->loadPlaySFX(FW_Audio::LOAD_Shimmer);
}

// create() does not make the ring transparent, so an owner that wants a visible fade-in must set
// its alpha to 0 before calling this.
void medal_progress::show(bool fade, bool rays) {
  if (cleaned_ || !fade) return;
  tw::Params in;
  in.props.alpha = 1;
  in.time = 1000;
  in.tag = kTag;
  scope_.to(shared_from_this(), in);
  if (rays && bgRays_ && !shineHidden_) {
    career_loops::spin(scope_, bgRays_, kTurnDegrees, kTurnMs, kTag);
    scope_.to(bgRays_, in);
  }
}

void medal_progress::HideBGShine(int64_t ms) {
  if (cleaned_ || shineHidden_ || !bgRays_) return;
  // Set when the fade starts, not when it ends, so that neither a second call nor a later show()
  // can start new tweens on rays that are on their way out.
  shineHidden_ = true;
  tw::Params out;
  out.props.alpha = 0;
  out.time = ms;
  out.tag = kTag;
  out.removeWhenDone = true;
  out.onComplete = [this] { bgRays_.reset(); };  // runs only while the ring's scope is open
  scope_.to(bgRays_, out);
}

void medal_progress::NewMedalAnimation() {
  if (cleaned_) return;
  // k_ is tested first because with no medals won the index would be -1.
  if (k_ < 1 || medals_[size_t(k_ - 1)].state != MedalState::Waiting) {
    kLog("NewMedalAnimation: no medal is waiting to be lit");
    return;
  }
  Medal& m = medals_[size_t(k_ - 1)];
  shimmer();
  // The lit medal: grows 0.4 -> 1.5 in 400 ms while fading in over 1000; then, 300 ms later,
  // back to 1 in 700.
  m.lit->isVisible = true;
  m.lit->xScale = m.lit->yScale = 0.4;
  tw::Params grow, fadeIn, shrink;
  grow.props.xScale = grow.props.yScale = 1.5;
  grow.time = 400;
  grow.tag = kTag;
  fadeIn.props.alpha = 1;
  fadeIn.time = 1000;
  fadeIn.tag = kTag;
  shrink.props.xScale = shrink.props.yScale = 1;
  shrink.time = 700;
  shrink.delay = 1300;
  shrink.tag = kTag;
  // The shrink is the last of the medal's tweens to end, at 1300 + 700 = 2000 ms, so the belt
  // starts only when the medal has settled.
  if (params_.ending) shrink.onComplete = [this] { lightBelt(); };
  scope_.to(m.lit, grow);
  scope_.to(m.lit, fadeIn);
  scope_.to(m.lit, shrink);
  // Its rays: in over 400 ms, turning; out over 400 ms from 1300, then gone.
  m.rays->isVisible = true;
  tw::Params raysIn, raysOut;
  raysIn.props.alpha = 1;
  raysIn.time = 400;
  raysIn.tag = kTag;
  raysOut.props.alpha = 0;
  raysOut.time = 400;
  raysOut.delay = 1300;
  raysOut.tag = kTag;
  raysOut.removeWhenDone = true;
  const int index = k_ - 1;
  // Drops the ring's own reference after the tween has removed the node; the spin finds it gone
  // and starts no further round.
  raysOut.onComplete = [this, index] { medals_[size_t(index)].rays.reset(); };
  career_loops::spin(scope_, m.rays, kTurnDegrees, kTurnMs, kTag);
  scope_.to(m.rays, raysIn);
  scope_.to(m.rays, raysOut);
  // Marked won as soon as the tweens are queued, so a second call during the animation is turned
  // away rather than starting it again.
  m.state = MedalState::Won;
}

// Must run only once per ring, since beltRays_ is null after its fade. The Waiting check in
// NewMedalAnimation ensures that, as this is reached only from there.
void medal_progress::lightBelt() {
  shimmer();
  litBanner_->isVisible = true;
  beltRays_->isVisible = true;
  tw::Params bannerIn;
  bannerIn.props.alpha = 1;
  bannerIn.time = 1500;
  bannerIn.tag = kTag;
  scope_.to(litBanner_, bannerIn);
  tw::Params raysIn, raysOut;
  raysIn.props.alpha = 1;
  raysIn.time = 500;
  raysIn.tag = kTag;
  raysOut.props.alpha = 0;
  raysOut.time = 500;
  raysOut.delay = 1500 + 500;  // 500 ms after the banner is fully shown
  raysOut.tag = kTag;
  raysOut.removeWhenDone = true;
  raysOut.onComplete = [this] { beltRays_.reset(); };
  career_loops::spin(scope_, beltRays_, kTurnDegrees, kTurnMs, kTag);
  scope_.to(beltRays_, raysIn);
  scope_.to(beltRays_, raysOut);
}

// Medal and belt animations keep running during the fade. If clean() is called before it ends, the
// scope closes and this completion does not run.
void medal_progress::hide(bool fade) {
  if (cleaned_ || !fade) return;
  tw::Params out;
  out.props.alpha = 0;
  out.time = 1000;
  out.tag = kTag;
  out.onComplete = [this] { clean(); };
  scope_.to(shared_from_this(), out);
}

void medal_progress::clean() {
  if (cleaned_) return;
  // Set before the teardown so that a nested call returns at once; afterwards show, hide,
  // HideBGShine and NewMedalAnimation do nothing.
  cleaned_ = true;
  auto keep = shared_from_this();  // the parent may hold the last reference
  scope_.clean();
  removeSelf();
}
