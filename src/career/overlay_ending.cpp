/*
 * Plays the celebration for a won belt as a chain in which each stage starts the next. create()
 * settles the fighter and belt, build() makes the nodes up front, mostly transparent, and
 * startSequence() sets the first timer; reveal(), landed(), flashGone() and nextCard() then follow
 * from timers and tween callbacks. Update() runs beside that chain, moving the confetti and the
 * shake once falling_ and shake_ are set. The button handlers turn the text page, report to the
 * owner or open the popup. Timers and tweens go through scope_, so clean() shuts that down before
 * it takes the nodes apart.
 */
#include "career/overlay_ending.h"

#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "career/stage_pictures.h"
#include "controls/hud_common.h"
#include "fighter/character_data.h"
#include "image_sheets/sheet_drawing.h"
#include "online/overlay_supportyourcharacter.h"
#include "overlay_alert.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = stage_pictures;
namespace cp = career_pictures;

namespace {

// The layout (content points, 960 x 640): the champion's column on the right, banner above
// the text panel, the buttons under it; the fighter left of centre, the cards at the lower
// left.
constexpr double kColumnX = 700;
constexpr double kBannerY = 150, kBannerRest = 0.75, kBannerStart = 4;
constexpr double kBannerTopY = -75, kBannerChampionY = 95, kBannerBeltY = 10;  // in the banner's group
// The panel is drawn smaller than its picture so that it fits under the banner.
constexpr double kPanelY = 425, kPanelScale = 0.68;
// These are in the panel's own units, before kPanelScale: text of size 45 is drawn at 45 x 0.68 =
// 30.6.
constexpr double kPageSize = 45, kPageInset = 26, kLineGap = 1.25;
constexpr double kButtonsY = 598, kButtonSide = 98;  // SHARE left of the column's centre, the others right
constexpr double kShareScale = 0.85;
constexpr double kNameMargin = 16;
// The card stands on the bottom edge as the fighter's picture does, so that on a taller screen
// it keeps clear of the name across the picture.
constexpr double kCardX = 150, kCardAboveBottom = 100, kCardRise = 200;
constexpr double kBob = 10;

// The sequence, ms from the screen's creation (each step from the one before).
constexpr int64_t kLightAt = 1500;
constexpr int64_t kRevealAfter = 5000;  // 6500
// Both this delay and kBannerDelay count from reveal(), so the dimmer runs 7000 - 7400 and has
// settled before the banner starts at 7500.
constexpr int64_t kDimDelay = 500, kDimMs = 400;
constexpr int64_t kBannerDelay = 1000, kBannerFadeMs = 100, kBannerShrinkMs = 300;  // 7500 - 7800
constexpr int64_t kFlashHold = 500, kFlashMs = 1000;                                  // 8300 - 9300
constexpr int64_t kButtonsMs = 500;                                                   // 9800
// A card leaves 1510 ms after it came and the next follows 200 ms later: the first comes at 9800,
// the second at 11510, and that one is told to hide at 13020.
constexpr int64_t kCardHold = 1500, kCardStep = 10, kCardGap = 200;
constexpr int64_t kShareAgainMs = 500;
constexpr int64_t kConfettiFadeMs = 500;

std::string font() { return std::string(FW_Constants::DEFAULT_FONT); }

// Builds a tween with its timing and the screen's tag filled in; the caller sets the target
// properties. The tag is what lets clean() cancel these tweens by name.
tw::Params to(int64_t time, int64_t delay = 0) {
  tw::Params p;
  p.time = time;
  p.delay = delay;
  p.tag = overlay_ending::kTag;
  return p;
}

// Falls back to the id itself when the character has no entry or an empty TWITTER field, so the
// page texts have a name to show either way.
std::string handleOf(const std::string& id) {
  const auto& handles = character_data::SOCIAL_HANDLES();
  auto it = handles.find(id);
  return it == handles.end() || it->second.TWITTER.empty() ? id : it->second.TWITTER;
}

// Gives null when there is no hub or its audio is not an FW_Audio, so callers test the result and
// the screen runs on without sound.
FW_Audio* audioOf(const FW_UIContext& ui) { return ui.hub ? dynamic_cast<FW_Audio*>(ui.hub->audio.get()) : nullptr; }

}  // namespace

// Clamps the total to 1 - 3 before using it as an index, so 0 gives BRONZE and a fifth belt still
// gives GOLD with the third prize list.
overlay_ending::BeltRow overlay_ending::beltRow(int beltTotal) {
  const int b = std::clamp(beltTotal, 1, 3);
  static const char* words[] = {"BRONZE", "SILVER", "GOLD"};
  BeltRow r;
  r.banner = std::string(cp::beltName(b));
  r.button = std::string(sp::playNextBeltName(b));
  r.word = words[b - 1];
  r.prizes = FW_Constants::BELT_BONUS()[size_t(b - 1)].PRIZE;
  return r;
}

// An id missing from the IS_SHE table reads as "his". count() is tested before at(), which would
// throw on a missing key.
std::array<std::string, 3> overlay_ending::page1(const std::string& id, bool sharing) {
  const auto& she = character_data::IS_SHE();
  const bool isShe = she.count(id) && she.at(id);
  if (!sharing)
    return {"The belt is yours:", handleOf(id) + " knows",
            std::string("you\u2019re defending ") + (isShe ? "her" : "his") + " title"};
  return {"Share a winning tweet to let ", handleOf(id) + " know",
          std::string("you\u2019re defending ") + (isShe ? "her" : "his") + " title"};
}

std::array<std::string, 3> overlay_ending::page2(const std::string& id) {
  return {"Earn another belt and keep", handleOf(id) + "\u2019s fame", "ranking up"};
}

overlay_ending::~overlay_ending() = default;

// Falls back to the platform's main random stream when no cosmetic one is set; in that case the
// confetti and shake draws advance the main stream.
engine::Random& overlay_ending::random() const {
  return ui_.hub->platform.cosmeticRandom ? *ui_.hub->platform.cosmeticRandom : *ui_.hub->platform.random;
}

int64_t overlay_ending::draw(int64_t from, int64_t to) const { return random().random(from, to); }

// The order matters: the scope is bound before build() wraps the button presses with it, and
// character_ and row_ are set before build() picks pictures and texts from them.
std::shared_ptr<overlay_ending> overlay_ending::create(const FW_UIContext& ui, Options o) {
  auto s = std::shared_ptr<overlay_ending>(new overlay_ending());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  if (!o.onMainmenuButtonPressed) {
    // The log is copied into the callback, so the default handler holds no reference to the
    // screen.
    const engine::TaggedLog log = s->log_;
    o.onMainmenuButtonPressed = [log](const std::string& action) { log("navigation", action); };
  }
  s->character_ = o.char_.value_or(ui.hub->saveFile.lastChar);
  if (o.beltTotal < 1) s->log_("a championship for", o.beltTotal, "belts is shown for the first belt");
  // Only the lower end is limited here. A total of 5 stays 5 in belt_, which sets the ring's
  // totalBelt to 4, while beltRow() shows the gold set.
  s->belt_ = std::max(1, o.beltTotal);
  s->row_ = beltRow(s->belt_);
  s->options_ = std::move(o);
  s->build();
  s->startSequence();
  return s;
}

// Makes one piece and puts it in the back or front group according to how many exist already: the
// first 150 go behind the fighter, the rest in front. Both groups must exist before the first
// call.
void overlay_ending::makePiece() {
  Piece p;
  static const image_sheets::OpenedAtlas none{};
  const std::string frame = "fx_convetti" + std::to_string(draw(1, 5));
  const double w = double(draw(5, 20)), h = double(draw(5, 20));
  auto atlas = ui_.atlases ? image_sheets::openAtlas(*ui_.atlases, *ui_.textures, "image_sheets.effect_data") : none;
  p.image = atlas ? atlas.image(frame) : nullptr;
  if (!p.image) p.image = d::Image::create(*ui_.textures, "", w, h);  // logged by the atlas; keeps its place
  // The drawn width and height replace the atlas frame's own size, so pieces sharing a frame still
  // differ in shape.
  p.image->setSize(w, h);
  const auto& c = ui_.hub->constants;
  p.image->x = c.ScreenLeftX + double(draw(1, int64_t(c.ScreenWidth)));
  // Spreads the start over one screen height above the top edge, so the pieces arrive as a stream.
  // With top 0, height 640 and h 10, a draw of 320 gives 320 - 640 - 10 = -330.
  p.image->y = c.ScreenTopY + double(draw(1, int64_t(c.ScreenHeight))) - c.ScreenHeight - h;
  p.sway = double(draw(1, 4) - 1);
  p.swayPeriod = int(draw(15, 30));
  p.fall = double(draw(3, 7));
  // The spin is a multiple of 3 degrees per frame, and the second draw picks its direction.
  p.spin = double(draw(1, 3) * 3) * (draw(1, 2) == 1 ? 1 : -1);
  p.image->rotation = double(draw(1, 360));
  // Each piece has its own line, from 180 points above the bottom edge to 20 below it, so they
  // don't all fade at one height.
  p.vanishY = c.ScreenBottomY - 200 + double(draw(20, 220));
  (confetti_.size() < kConfetti / 2 ? backConfetti_ : frontConfetti_)->insert(p.image);
  // Must come after the group is chosen, since that choice reads the size of confetti_ before this
  // piece is counted.
  confetti_.push_back(std::move(p));
}

// Builds the whole screen at once. Nodes inserted later are drawn over earlier ones, so the order
// of the numbered steps is the layering.
void overlay_ending::build() {
  const auto& c = ui_.hub->constants;
  const bool shareHidden = ui_.hub->isAllShareHide;

  // 1. The dimmer takes every touch.
  dimmer_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  dimmer_->x = c.ScreenCenterX;
  dimmer_->y = c.ScreenCenterY;
  dimmer_->setFillColor(0, 0, 0);
  // Almost transparent at first, so the fight stays in view until reveal() takes it to 0.5.
  dimmer_->alpha = 0.01;
  insert(dimmer_);
  dimmerListener_ = ui_.touch->addListener(dimmer_->handle(), [](const engine::input::TouchEvent&) { return true; });

  // 2. The first half of the confetti, behind the ring and the fighter.
  backConfetti_ = d::Group::create();
  insert(backConfetti_);
  // Created now but inserted after the fighter's picture in step 5, which is what puts the second
  // half of the confetti in front.
  frontConfetti_ = d::Group::create();
  confetti_.reserve(kConfetti);
  for (int i = 0; i < kConfetti / 2; ++i) makePiece();

  // 3. The medal ring, championship form: medals 1-11 lit, 12 waiting, the belt just won.
  ring_ = medal_progress::create(ui_, {.lastOpponent = FW_Constants::MAX_OPPONENT_TO_BEAT + 1,
                                       .totalBelt = belt_ - 1,
                                       .ending = true,
                                       .x = c.ScreenCenterX,
                                       .y = c.ScreenCenterY});
  ring_->alpha = 0;
  insert(ring_);

  // 4. The fighter's big picture, its upper half standing on the bottom edge.
  if (auto path = character_data::posePath(character_)) {
    const auto& sizes = character_data::charEndingImageSize();
    auto size = sizes.find(character_);
    const auto e = size != sizes.end() ? size->second : character_data::EndingImageSize{};
    // The table's size is used when its width is above zero; otherwise the picture is created
    // without a given size.
    pose_ = e.W > 0 ? d::Image::create(*ui_.textures, *path, e.W, e.H) : d::Image::create(*ui_.textures, *path);
    pose_->x = c.ScreenCenterX + e.OFFSET_X;
    pose_->y = c.ScreenBottomY + e.OFFSET_Y;
    pose_->xScale = pose_->yScale = e.SCALE;
    // The bobbing in flashGone() moves between this height and 10 points above it.
    poseRestY_ = pose_->y;
    pose_->alpha = 0;
    insert(pose_);
  }

  // 5. The other half of the confetti.
  insert(frontConfetti_);
  for (int i = kConfetti / 2; i < kConfetti; ++i) makePiece();

  // 6. The name picture at the upper left.
  if (auto pic = character_data::GetCharName(character_)) name_ = FW_pictureNode(ui_, *pic);
  // The name picture can be missing, either in the character data or as a node, so landed() tests
  // name_ as well.
  if (name_) {
    name_->anchorX = name_->anchorY = 0;
    name_->x = c.ScreenLeftX + kNameMargin;
    name_->y = c.ScreenTopY + kNameMargin;
    name_->alpha = 0;
    insert(name_);
  }

  // 7. The text panel with its two pages, one size for all six lines so they read as one.
  auto panelGroup = d::Group::create();
  panelGroup->x = kColumnX;
  panelGroup->y = kPanelY;
  panelGroup->xScale = panelGroup->yScale = kPanelScale;
  panel_ = d::Image::create(*ui_.textures, sp::kTextPanel.file, sp::kTextPanel.w, sp::kTextPanel.h);
  panelGroup->insert(panel_);
  const auto one = page1(character_, !ui_.hub->isAllShareHide), two = page2(character_);
  // Starts at the full size and takes the smallest that any of the six lines needs to fit the
  // panel less its insets. If five lines fit at 45 and one needs 38, all six are set at 38.
  double size = kPageSize;
  for (const auto* page : {&one, &two})
    for (const auto& line : *page)
      size = std::min(size, FW_fitLineSize(ui_, line, font(), kPageSize, sp::kTextPanel.w - 2 * kPageInset));
  auto makePage = [&](const std::array<std::string, 3>& lines) {
    auto g = d::Group::create();
    for (int i = 0; i < 3; ++i) {
      auto t = FW_makeText(ui_, lines[size_t(i)], font(), size);
      t->setFillColor(1, 1, 1);
      // Centres the three lines on the panel's middle: at size 45 they stand at -56.25, 0 and
      // 56.25.
      t->y = (i - 1) * size * kLineGap;
      g->insert(t);
    }
    panelGroup->insert(g);
    return g;
  };
  page1_ = makePage(one);
  page2_ = makePage(two);
  page2_->alpha = 0;
  // The width of page 2 is the sliding distance in pressContinue(). It is measured here, once the
  // lines are in the group.
  page2X_ = page2_->width();
  // The group is not kept as a member; landed() reaches it again as the parent of page1_ and shows
  // panel and text together.
  panelGroup->alpha = 0;
  insert(panelGroup);

  // 8. The champion banner: top piece, champion piece, and the belt in front.
  banner_ = d::Group::create();
  banner_->x = kColumnX;
  banner_->y = kBannerY;
  auto top = d::Image::create(*ui_.textures, cp::bannerTop(row_.banner), cp::kBannerPieceSize.w, cp::kBannerPieceSize.h);
  top->y = kBannerTopY;
  auto champion = d::Image::create(*ui_.textures, cp::kBannerChampion, cp::kBannerPieceSize.w, cp::kBannerPieceSize.h);
  champion->y = kBannerChampionY;
  const auto beltSize = cp::bannerBeltSize(row_.banner);
  auto belt = d::Image::create(*ui_.textures, cp::bannerBelt(row_.banner), beltSize.w, beltSize.h);
  belt->y = kBannerBeltY;
  banner_->insert(top);
  banner_->insert(champion);
  banner_->insert(belt);
  banner_->xScale = banner_->yScale = kBannerStart;
  banner_->alpha = 0;
  insert(banner_);

  // 9.-11. Play-next-belt, CONTINUE in its place, SHARE on the left (or none, the others
  // centred).
  const double rightX = shareHidden ? kColumnX : kColumnX + kButtonSide;
  // Makes a transparent, disabled button whose press runs the given member function through
  // scope_. It returns null if the button can't be created, so the callers test before placing it.
  auto button = [&](const char* id, const std::string& file, const std::string& pressed, double w, double h,
                    void (overlay_ending::*press)()) {
    FW_ButtonParams p;
    p.id = id;
    p.defaultFile = file;
    p.overFile = pressed;
    p.width = w;
    p.height = h;
    p.onPress = scope_.guard([this, press](const engine::input::TouchEvent&) { (this->*press)(); });
    auto b = FW_Button::create(ui_, p);
    if (!b) return b;
    b->y = kButtonsY;
    b->alpha = 0;
    // Stays disabled until its fade-in ends, so an invisible button can't be pressed. This matters
    // for next_, which lies at the same place as continue_.
    b->SetEnabled(false);
    insert(b);
    return b;
  };
  next_ = button("buttonBack", sp::playNextBeltFile(row_.button, false), sp::playNextBeltFile(row_.button, true),
                 sp::kPlayNextBeltW, sp::kPlayNextBeltH, &overlay_ending::pressPlayNext);
  if (next_) next_->x = rightX;
  continue_ = button("buttonContinue", sp::kContinue.file, sp::kContinueOn.file, sp::kContinue.w, sp::kContinue.h,
                     &overlay_ending::pressContinue);
  if (continue_) continue_->x = rightX;
  share_ = button("buttonShare", sp::kShare.file, sp::kShareOn.file, sp::kShare.w, sp::kShare.h,
                  &overlay_ending::pressShare);
  if (share_) {
    share_->x = kColumnX - kButtonSide;
    share_->xScale = share_->yScale = kShareScale;
    // The button is made even when sharing is hidden, so flashGone() looks at isVisible as well as
    // the pointer.
    share_->isVisible = !shareHidden;
  }

  // 12. The white flash.
  flash_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  flash_->x = c.ScreenCenterX;
  flash_->y = c.ScreenCenterY;
  flash_->setFillColor(1, 1, 1);
  flash_->alpha = 0;
  insert(flash_);
}

void overlay_ending::startSequence() {
  // 0 ms: the ring and its rays.
  ring_->show(true, true);
  // 1500 ms: medal 12, then the belt; the crowd.
  scope_.performWithDelay(kLightAt, [this] {
    ring_->NewMedalAnimation();
    if (auto* audio = audioOf(ui_)) {
      auto channel = audio->loadPlaySFX(FW_Audio::LOAD_CHEERING, -1);
      // Keeps just a positive channel number, since this value is later used to stop the looping
      // sound.
      if (channel && *channel > 0) cheering_ = channel;
    }
    scope_.performWithDelay(kRevealAfter, [this] { reveal(); });
  });
}

// Sets falling_, which lets Update() move the confetti, and starts the dimmer and banner tweens.
// Nothing here waits: the delays inside the tweens give the order.
void overlay_ending::reveal() {
  // 6500 ms: confetti, the ring leaves, the fight behind darkens, the banner comes down.
  falling_ = true;
  ring_->hide(true);
  auto dim = to(kDimMs, kDimDelay);
  dim.props.alpha = 0.5;
  scope_.to(dimmer_, dim);
  auto in = to(kBannerFadeMs, kBannerDelay);
  in.props.alpha = 1;
  scope_.to(banner_, in);
  // Runs alongside the fade on the same banner with the same delay but lasts 300 ms against 100,
  // so landed() hangs on this longer one.
  auto shrink = to(kBannerShrinkMs, kBannerDelay);
  shrink.props.xScale = shrink.props.yScale = kBannerRest;
  shrink.onComplete = [this] { landed(); };
  scope_.to(banner_, shrink);
}

void overlay_ending::landed() {
  // 7800 ms: the slam.
  if (auto* audio = audioOf(ui_)) audio->loadPlaySFX(FW_Audio::LOAD_Whoosh_Slam);
  flash_->alpha = 1;
  // Arms the shake. Update() raises the counter before testing it, so values 2 to 19 shake the
  // screen for 18 frames and 20 puts it to rest.
  shake_ = 1;
  if (name_) name_->alpha = 1;
  page1_->parent()->alpha = 1;
  auto out = to(kFlashMs, kFlashHold);
  out.props.alpha = 0;
  out.onComplete = [this] { flashGone(); };
  scope_.to(flash_, out);
}

// The prize cards begin when CONTINUE has faded in, through the callback passed to appear; SHARE
// has no such follow-up.
void overlay_ending::flashGone() {
  // 9300 ms: the buttons, each working once it is in; the fighter, bobbing.
  auto appear = [this](const std::shared_ptr<FW_Button>& b, std::function<void()> then) {
    if (!b) return;
    auto in = to(kButtonsMs);
    in.props.alpha = 1;
    in.onComplete = [b, then = std::move(then)] {
      b->SetEnabled(true);
      if (then) then();
    };
    scope_.to(b, in);
  };
  appear(continue_, [this] { nextCard(); });  // 9800 ms: the prize cards
  if (share_ && share_->isVisible) appear(share_, nullptr);
  if (pose_) {
    auto in = to(kButtonsMs);
    in.props.alpha = 1;
    scope_.to(pose_, in);
    // One second up by 10 points and one second back, repeated. The fade above changes alpha and
    // this changes y, so the two can run together.
    tw::Params up = to(1000), down = to(1000);
    up.props.y = poseRestY_ - kBob;
    down.props.y = poseRestY_;
    controls::loopSteps(scope_, pose_, {up, down});
  }
}

// Shows one card per call and has a timer call it again. cardIndex_ goes from 0 to 1 for the last
// opponent's weapon prizes and to 2 for the belt's, after which a call returns at once.
void overlay_ending::nextCard() {
  if (cardIndex_ >= 2) return;
  ++cardIndex_;
  const double cardY = ui_.hub->constants.ScreenBottomY - kCardAboveBottom;
  endgame_prize::Params p;
  p.x = kCardX;
  p.y = cardY;
  p.character = character_;
  if (cardIndex_ == 1) {
    p.text = "YOU'VE EARNED";
    p.color = 1;
    p.prizeList = FW_Constants::opponentBonus(FW_Constants::MAX_OPPONENT_TO_BEAT).WEAPON_PRIZE;
  } else {
    p.text = row_.word + " BELT PRIZES";
    p.color = 3;
    p.prizeList = row_.prizes;
  }
  auto card = endgame_prize::create(ui_, p);
  if (auto* audio = audioOf(ui_)) audio->loadPlaySFX(FW_Audio::LOAD_FLIP);
  // The point passed in lies below the screen: with the bottom at 640 the card stands at 540 and
  // the point is 540 + 200 = 740.
  card->show(true, endgame_prize::Point{kCardX, cardY + kCardRise});
  insert(card);
  card_ = card;
  // A 10 ms step 1500 ms on: the card leaves; the next one comes 200 ms after.
  std::weak_ptr<endgame_prize> weak = card;
  // The timer holds the card weakly, so it doesn't keep a removed card alive, and lock() is tested
  // before hiding.
  scope_.performWithDelay(kCardHold + kCardStep, [this, weak] {
    if (auto shown = weak.lock()) shown->hide(true);
    if (cardIndex_ < 2) scope_.performWithDelay(kCardGap, [this] { nextCard(); });
  });
}

// Slides page 1 out to the left while page 2 comes in from the right, then enables the next
// button. CONTINUE is disabled at once, so a second tap does nothing.
void overlay_ending::pressContinue() {
  if (!continue_ || !continue_->IsEnabled()) return;
  controls::playClick(ui_);
  continue_->SetEnabled(false);
  continue_->isVisible = false;
  auto out = to(500);
  // Both pages move by the same distance: with a page 2 width of 400, page 1 goes from 0 to -400
  // as page 2 goes from 400 to 0.
  out.props.x = page1_->x - page2X_;
  out.props.alpha = 0;
  scope_.to(page1_, out);
  page2_->x = page2X_;
  auto in = to(500);
  in.props.x = 0;
  in.props.alpha = 1;
  scope_.to(page2_, in);
  if (next_) {
    auto appear = to(500);
    appear.props.alpha = 1;
    appear.onComplete = [this] {
      if (next_) next_->SetEnabled(true);
    };
    scope_.to(next_, appear);
  }
}

void overlay_ending::pressPlayNext() {
  if (reported_ || !next_ || !next_->IsEnabled()) return;
  controls::playClick(ui_);
  next_->SetEnabled(false);
  // Set before the owner is called, so a press arriving during the callback can't report a second
  // time.
  reported_ = true;
  auto keep = shared_from_this();  // the owner may clean the screen when it hears
  options_.onMainmenuButtonPressed("back");
  // If the owner cleaned the screen in its callback, clean() has already stopped the sound and
  // emptied cheering_, and this is skipped.
  if (cheering_) {
    if (auto* audio = audioOf(ui_)) audio->stopChannel(cheering_);
    cheering_.reset();
  }
}

void overlay_ending::pressShare() {
  if (!share_ || !share_->IsEnabled()) return;
  controls::playClick(ui_);
  share_->SetEnabled(false);
  scope_.performWithDelay(kShareAgainMs, [this] {
    if (share_) share_->SetEnabled(true);
  });
  // The button works again after 500 ms whether or not the popup has closed, so an earlier popup
  // is cleaned before its pointer is replaced.
  if (popup_) popup_->clean();
  overlay_supportyourcharacter::Params p;
  p.character = character_;
  p.condition = "ending";
  const auto& careers = ui_.hub->saveFile.charProgressData;
  auto it = careers.find(character_);
  // A character with no saved career is treated as being at opponent 1.
  p.lastOpponent = it != careers.end() ? it->second.lastOpponent : 1;
  p.onClose = scope_.guard([this](const std::string&) {
    if (popup_) popup_->clean();
    popup_.reset();
  });
  popup_ = overlay_supportyourcharacter::create(ui_, p);
  insert(popup_);  // on top of the screen; it takes every touch while open
  popup_->show();
}

// Puts the same piece back 20 to 40 points above the top at a new x. Its size, speeds and vanish
// line are kept, and clearing fading lets it fade again next time round.
void overlay_ending::respawn(Piece& p) {
  const auto& c = ui_.hub->constants;
  p.image->alpha = 1;
  p.image->y = c.ScreenTopY - double(draw(2, 4) * 10);
  p.image->x = c.ScreenLeftX + double(draw(1, int64_t(c.ScreenWidth)));
  p.swayCounter = 0;
  p.fading = false;
}

// Advances by frames, not by elapsed time, so the shake and the fall run faster at a higher frame
// rate.
void overlay_ending::Update() {
  if (cleaned()) return;
  // The shake: 18 frames after the slam, then at rest, exactly at (0, 0).
  if (shake_ > 0) {
    ++shake_;
    if (shake_ >= kShakeEnd) {
      shake_ = 0;
      x = y = 0;
      // The frame that ends the shake stops here, so the confetti doesn't move in it.
      return;
    }
    x = double(draw(3, 7)) * (draw(1, 2) == 1 ? 1 : -1);
    y = double(draw(3, 7)) * (draw(1, 2) == 1 ? 1 : -1);
  }
  if (!falling_) return;
  for (size_t i = 0; i < confetti_.size(); ++i) {
    Piece& p = confetti_[i];
    auto& img = *p.image;
    img.y += p.fall;
    // Adding 360 first keeps the angle within 0 - 360 for either direction: 2 with a spin of -9
    // becomes 353, and 355 with a spin of 9 becomes 4.
    img.rotation = std::fmod(img.rotation + p.spin + 360, 360);
    img.x += p.sway;
    if (++p.swayCounter >= p.swayPeriod) {
      p.swayCounter = 0;
      // Turning round after each swayPeriod frames makes the piece weave from side to side instead
      // of drifting off.
      p.sway = -p.sway;
    }
    // At its vanish line it fades once, falling on, and comes back above the top.
    if (!p.fading && img.y >= p.vanishY && img.alpha >= 1) {
      // Marks the piece so that later frames, which still find it below its line, don't start a
      // second fade.
      p.fading = true;
      img.alpha = 0.95;
      auto out = to(kConfettiFadeMs);
      out.props.alpha = 0;
      // The piece is found again by its index, which stays valid because confetti_ keeps its
      // length until clean() empties it.
      out.onComplete = [this, i] { respawn(confetti_[i]); };
      scope_.to(p.image, out);
    }
  }
}

// Ends the tweens and timers first, so no callback reaches a part being taken down, then removes
// the parts. cleaned() reads the scope's state, so a second call returns at once.
void overlay_ending::clean() {
  if (cleaned()) return;
  auto self = shared_from_this();  // the parent may hold the last reference
  log_("destroyed");
  ui_.transitions->cancel(std::string(kTag));
  scope_.clean();
  // Runs each step on its own: one that throws a std::exception is logged and the following steps
  // still run.
  auto guarded = [this](const char* what, const std::function<void()>& step) {
    try {
      step();
    } catch (const std::exception& e) {
      log_("clean of", what, "failed:", e.what());
    }
  };
  guarded("cheering", [this] {
    if (cheering_)
      if (auto* audio = audioOf(ui_)) audio->stopChannel(cheering_);
    cheering_.reset();
  });
  guarded("confetti", [this] {
    for (auto& p : confetti_) p.image->removeSelf();
    confetti_.clear();
  });
  guarded("pose", [this] {
    if (pose_) pose_->removeSelf();
  });
  guarded("ring", [this] { ring_->clean(); });
  guarded("support popup", [this] {
    if (popup_) popup_->clean();
    popup_.reset();
  });
  // The card is held weakly, so it may be gone already, in which case there is nothing to do.
  guarded("card", [this] {
    if (auto c = card_.lock()) c->clean();
  });
  guarded("buttons", [this] {
    for (const auto& b : {next_, continue_, share_})
      if (b) b->clean();
  });
  // This listener was added straight to the touch router, not through scope_, so it has to be
  // removed by its id.
  ui_.touch->removeListener(dimmerListener_);
  removeSelf();
}
