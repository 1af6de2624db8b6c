/*
 * Runs the equipment screen: a sliding page whose tabs offer a special move beside a live fighter
 * and a strip of weapons, with a street-credit screen above it. create() builds the lasting pieces
 * hidden; show() does the work of a visit: it settles the character, remakes the strip, finds a
 * fighter, deals out the tabs and slides the page in. character_ and career_ decide what the tabs
 * hold, so both are set before CheckTabOrder() runs. When the street-credit screen closes,
 * storeClosed() rereads balance, counts and tabs. hide() slides the page out and then reports
 * onClose, while clean() is final: show() returns false after it.
 */
#include "menus/overlay_equip.h"

#include <algorithm>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_LoadSetting.h"
#include "career/career_pictures.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "effects/weapon_data.h"
#include "engine/core/log.h"
#include "fighter/character_data.h"
#include "menus/buttonBuySpecialMoveStreetCredit.h"
#include "menus/character_display.h"
#include "menus/shop_pictures.h"
#include "overlay_alert.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_shoplocked.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = shop_pictures;
namespace pics = controls_pictures;
namespace cp = career_pictures;

namespace {

const engine::TaggedLog kLog("overlay_equip");
constexpr const char* kTag = "overlay_equip";

// Where the pieces stand. The top row holds Back, the name and the balance, as on the
// street-credit screen that opens over this one, so the balance stays where the player
// tapped it; the panel stands at the bottom with its tabs above its body, leaving the
// upper middle to the showcase.
constexpr double kTopRowY = 48, kEdge = 20;
constexpr double kPanelFromBottom = 6;
constexpr double kTitleLift = 6;  // a title sits a little above its tab's middle: the panel covers the tab's foot
// Special tab, from the panel's centre: the showcase's place (its fighter stands 200 below
// it), the move's name and the buy button to its right.
constexpr double kPlaceX = -200, kPlaceY = -30;
// The size is the largest the name gets and the room is the width it may fill; CheckTabOrder()
// passes both to FW_fitLineSize for the current fighter's move.
constexpr double kMoveNameX = 160, kMoveNameY = -70, kMoveNameSize = 40, kMoveNameRoom = 380;
constexpr double kBuyX = 160, kBuyY = 50;
// The weapons tab's strip.
constexpr double kStripW = 745, kStripH = 383, kStripYOffset = 50;
// Coming in takes 200 + 100 = 300 ms: down to 20 points below the resting place, then back up to
// it. Leaving takes 50 + 100 = 150 ms: a 20-point dip, then up and out.
constexpr double kSlideInMs = 200, kSettleMs = 100, kDipMs = 50, kLeaveMs = 100, kDip = 20;

// Index into the pairs kept per tab: the title pictures made in buildTabs() and the set of shown
// tabs in CheckTabOrder(). Their order, special then weapons, has to match this function.
constexpr size_t tabIndex(overlay_equip::Tab t) { return t == overlay_equip::Tab::special ? 0 : 1; }

// The live showcase as the special tab drives it; a lent one is cleaned by its owner only.
// The size asked for holds for each fighter it shows (a one-at-a-time showcase builds every
// selection afresh at its own scale); a hidden showcase skips its frame.
class LiveShowcase final : public EquipShowcase {
 public:
  explicit LiveShowcase(std::shared_ptr<menus::character_display> c) : c_(std::move(c)) {}
  d::NodePtr node() override { return c_; }
  void SelectChar(const std::string& character) override {
    c_->SelectChar(character);  // a fighter just built stands on its feet before it is drawn
    // Has to follow the selection, since the size applies to the fighter just built. Until
    // SetSize() is first called size_ is empty and the display keeps its own scale.
    if (size_) c_->SetSize(*size_);
  }
  void Update(int attack) override {
    if (c_->isVisible) c_->Update(attack);
  }
  void SetCounterAnimation() override { c_->SetCounterAnimation(); }
  void SetSize(double scale) override {
    size_ = scale;
    c_->SetSize(scale);
  }
  void SetPosition(double x, double y) override { c_->SetPosition(x, y); }
  void show() override { c_->show(false); }
  void hide() override { c_->hide(false); }
  void clean() override { c_->clean(); }
  menus::character_display* display() const override { return c_.get(); }

 private:
  std::shared_ptr<menus::character_display> c_;
  std::optional<double> size_;
};

}  // namespace

// The factory create() falls back on when the options bring none. What it returns belongs to the
// screen, which cleans it, unlike a showcase passed to show().
EquipShowcaseFactory equipShowcase() {
  return [](const FW_UIContext& ui, const std::string& character, double x, double y) -> std::shared_ptr<EquipShowcase> {
    // One fighter at a time, built afresh at each selection, its name never drawn.
    menus::character_display::Params p;
    p.x = x;
    p.y = y;
    p.selected = character;
    p.isLoadAll = false;
    p.isHideName = true;
    return std::make_shared<LiveShowcase>(menus::character_display::create(ui, std::move(p)));
  };
}

// A null display gives a null showcase, which show() takes as nothing lent, so it falls back on
// its own. A wrapper around null would crash at the first call instead.
std::shared_ptr<EquipShowcase> lentShowcase(std::shared_ptr<menus::character_display> showcase) {
  if (!showcase) return nullptr;
  return std::make_shared<LiveShowcase>(std::move(showcase));
}

// Fills the gaps in the options before anything is built: a missing tutorial becomes noTutorial_
// and missing callbacks become log lines, so later code calls them without a test. An empty
// character becomes the last one saved, and a team is replaced by its first member. build() comes
// last because it reads character_ and options_.
std::shared_ptr<overlay_equip> overlay_equip::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_equip> s(new overlay_equip());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  s->tutorial_ = options.tutorial ? options.tutorial : &s->noTutorial_;
  auto logging = [](const char* what) { return [what] { kLog(what); }; };
  if (!options.onClose) options.onClose = logging("closed");
  if (!options.onCloseButtonClicked) options.onCloseButtonClicked = logging("Back pressed");
  if (!options.onFinishedIntroAnimation) options.onFinishedIntroAnimation = logging("in place");
  if (!options.OnCheckCredits) options.OnCheckCredits = logging("credits checked");
  if (!options.onIAPPurchase)
    options.onIAPPurchase = [](bool ok, const InAppTransaction&, const InAppResult& r) {
      kLog("special move", r.specialMove, ok ? "bought" : "not bought");
    };
  if (!options.newShowcase) options.newShowcase = equipShowcase();
  std::string who = options.character.empty() && ui.hub ? ui.hub->saveFile.lastChar : options.character;
  if (auto team = character_data::characterCombine().find(who); team != character_data::characterCombine().end())
    who = team->second.front();
  s->character_ = who;
  s->options_ = std::move(options);
  s->build();
  return s;
}

overlay_equip::~overlay_equip() = default;

void overlay_equip::build() {
  const auto& k = ui_.hub->constants;
  name = kTag;
  // shared_from_this() works once a shared_ptr owns the object, which is why this runs from
  // create() and not from the constructor.
  std::weak_ptr<overlay_equip> weak = std::static_pointer_cast<overlay_equip>(shared_from_this());
  // Turns a member function into a touch handler that holds the screen weakly: the button it goes
  // to is owned by the screen, and a press after the screen is gone does nothing.
  auto self = [weak](void (overlay_equip::*fn)()) {
    return [weak, fn](const engine::input::TouchEvent&) {
      if (auto s = weak.lock()) (s.get()->*fn)();
    };
  };

  // 1. The screen itself, which slides; the street-credit screen stands over it.
  screen_ = d::Group::create();
  screen_->name = "equipment";
  insert(screen_);
  shield_ = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
  shield_->x = k.ScreenCenterX;
  shield_->y = k.ScreenCenterY;
  shield_->setFillColor(0, 0, 0);
  // Practically invisible. The shield is there for its listener, which answers true to whatever
  // touch lands on it, so that touches beside the controls stop at this screen.
  shield_->alpha = 0.01;
  screen_->insert(shield_);
  listeners_.push_back(ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; }));
  background_ = d::Image::create(*ui_.textures, pics::kMenuBackground.file, pics::kMenuBackground.w, pics::kMenuBackground.h);
  background_->x = k.ScreenCenterX;
  background_->y = k.ScreenCenterY;
  screen_->insert(background_);

  back_ = controls::pictureButton(ui_, "buttonClose", pics::kBack, pics::kBackClick, self(&overlay_equip::pressBack));
  if (back_) {
    back_->isBackControl = true;  // Escape and the Back key press it
    back_->x = k.ScreenLeftX + kEdge + pics::kBack.w / 2;
    back_->y = k.ScreenTopY + kTopRowY;
    screen_->insert(back_);
  }
  replaceNamePicture();

  balance_ = button_streetcred::create(ui_, {[weak](button_streetcred&) {
    if (auto s = weak.lock()) s->pressBalance();
  }});
  if (balance_) {
    balance_->x = k.ScreenRightX - kEdge - cp::kCoinButtonSize.w / 2;
    balance_->y = k.ScreenTopY + kTopRowY;
    screen_->insert(balance_);
  }

  // 2. Career accessor, tabs and their contents, the street-credit screen.
  career_.emplace(*ui_.hub, character_);
  buildTabs();
  buildSpecialContent();
  weaponsContent_ = d::Group::create();
  weaponsContent_->name = "weapons tab";

  overlay_coin_store::Params store;
  store.character = character_;
  store.OnCheckCredits = options_.OnCheckCredits;
  store.onFinishedIntroAnimation = [weak] {
    if (auto s = weak.lock()) s->storeSlidIn();
  };
  store.onClose = [weak] {
    if (auto s = weak.lock()) s->storeClosed();
  };
  store_ = overlay_coin_store::create(ui_, std::move(store));
  // Inserted into the page itself and not into screen_, so it neither slides with the equipment
  // nor disappears with it. Opening straight into the shop depends on this: screen_ is hidden
  // there while the store shows.
  insert(store_);

  // 3. Hidden until show.
  isVisible = false;
}

void overlay_equip::buildTabs() {
  const auto& k = ui_.hub->constants;
  tabs_ = d::Group::create();
  tabs_->name = "tabs";
  tabs_->x = k.ScreenCenterX;
  // The group's origin is the panel's centre, so half the panel's height is added to the gap: a
  // panel 400 points high would have its centre 206 above the screen's bottom. Positions inside
  // tabs_ and the panels count from here.
  tabs_->y = k.ScreenBottomY - kPanelFromBottom - sp::kPositions[0].panel.h / 2;
  screen_->insert(tabs_);
  const sp::Picture titles[] = {sp::kTitleSpecial, sp::kTitleInventory};
  auto image = [&](const sp::Picture& p) { return d::Image::create(*ui_.textures, p.file, p.w, p.h); };
  // The row of tab pictures with their titles, behind every panel.
  for (size_t i = 0; i < positions_.size(); ++i) {
    auto& pos = positions_[i];
    const auto& pic = sp::kPositions[i];
    pos.tab = image(pic.tab);
    pos.tab->x = pic.tabX;
    pos.tab->y = pic.tabY;
    pos.tab->name = "tab " + std::to_string(i + 1);
    tabs_->insert(pos.tab);
    const int position = int(i) + 1;
    // The handler acts on the first contact and returns true for the other phases too, so the rest
    // of the touch doesn't fall through to what lies behind the tab. position is a copy made for
    // this pass of the loop, counted from 1 as pressTab() expects.
    listeners_.push_back(ui_.touch->addListener(pos.tab->handle(), scope_.guard([this, position](const engine::input::TouchEvent& e) {
      if (e.phase == engine::input::TouchPhase::Began) pressTab(position);
      return true;
    })));
    // Both titles are made at each position because a tab has no fixed place: weapons stand second
    // beside the special tab but first without it. CheckTabOrder() then shows the one that fits.
    for (size_t t = 0; t < 2; ++t) {
      pos.tabTitle[t] = image(titles[t]);
      pos.tabTitle[t]->x = pic.tabX;
      pos.tabTitle[t]->y = pic.tabY - kTitleLift;
      pos.tabTitle[t]->isVisible = false;
      tabs_->insert(pos.tabTitle[t]);
    }
  }
  // The panels, each with a copy of its tab's title over its own raised tab.
  for (size_t i = 0; i < positions_.size(); ++i) {
    auto& pos = positions_[i];
    const auto& pic = sp::kPositions[i];
    pos.panelGroup = d::Group::create();
    pos.panelGroup->name = "panel " + std::to_string(i + 1);
    pos.panelGroup->isVisible = false;
    tabs_->insert(pos.panelGroup);
    pos.panel = image(pic.panel);
    pos.panelGroup->insert(pos.panel);
    for (size_t t = 0; t < 2; ++t) {
      pos.panelTitle[t] = image(titles[t]);
      pos.panelTitle[t]->x = pic.tabX;
      pos.panelTitle[t]->y = pic.tabY - kTitleLift;
      pos.panelTitle[t]->isVisible = false;
      pos.panelGroup->insert(pos.panelTitle[t]);
    }
  }
}

// Builds the special tab's contents without a parent; CheckTabOrder() puts the group into
// whichever panel holds the tab. The fighter's place stays empty until show() supplies a showcase.
void overlay_equip::buildSpecialContent() {
  specialContent_ = d::Group::create();
  specialContent_->name = "special tab";
  place_ = d::Group::create();
  place_->name = "showcase place";
  place_->x = kPlaceX;
  place_->y = kPlaceY;
  specialContent_->insert(place_);
  const std::string font(FW_Constants::DEFAULT_FONT);
  // The shadow is the same text 2 points left and 2 down, inserted before the name so that it is
  // drawn behind it. The two must get the same string and size, which CheckTabOrder() sets on
  // both; the blank is a placeholder until then.
  moveNameShadow_ = FW_makeText(ui_, " ", font, kMoveNameSize);
  moveNameShadow_->setFillColor(0, 0, 0, 0.6);
  moveNameShadow_->x = kMoveNameX - 2;
  moveNameShadow_->y = kMoveNameY + 2;
  moveName_ = FW_makeText(ui_, " ", font, kMoveNameSize);
  moveName_->setFillColor(1, 1, 1);
  moveName_->x = kMoveNameX;
  moveName_->y = kMoveNameY;
  specialContent_->insert(moveNameShadow_);
  specialContent_->insert(moveName_);
  ensureBuyButton();
}

void overlay_equip::ensureBuyButton() {
  // Only the fighters whose move is sold get a buy button; no other special tab ever shows.
  if (buy_ || !character_data::IsCharacterNeedToHide(character_)) return;
  std::weak_ptr<overlay_equip> weak = std::static_pointer_cast<overlay_equip>(shared_from_this());
  buy_ = buttonBuySpecialMoveStreetCredit::create(ui_, {[weak](const engine::input::TouchEvent&) {
                                                     if (auto s = weak.lock()) s->pressBuySpecialMove();
                                                   }});
  if (!buy_) return;
  buy_->x = kBuyX;
  buy_->y = kBuyY;
  specialContent_->insert(buy_);
}

// The old picture goes first, so a character without a name picture, or one whose picture can't be
// made, leaves the place empty instead of showing the previous name.
void overlay_equip::replaceNamePicture() {
  if (namePicture_) namePicture_->removeSelf();
  namePicture_.reset();
  auto pic = character_data::GetCharName(character_);
  if (!pic) return;
  namePicture_ = FW_pictureNode(ui_, *pic);
  if (!namePicture_) return;
  const auto& k = ui_.hub->constants;
  // Anchored on the left so names of different widths start at the same point, one edge gap after
  // Back: with a Back picture 60 points wide that is 20 + 60 + 20 = 100 from the screen's left.
  namePicture_->anchorX = 0;
  namePicture_->x = k.ScreenLeftX + kEdge + pics::kBack.w + kEdge;
  namePicture_->y = k.ScreenTopY + kTopRowY;
  screen_->insert(namePicture_);
}

// Returns true once the screen is opening. Both refusals, after clean() and at the shop lock, come
// before the first change, so a refused call leaves character, tabs and visibility as they were.
bool overlay_equip::show(const std::string& character, std::shared_ptr<EquipShowcase> showcase, const std::string& tab,
                         bool ignoreLock, bool fromMenu) {
  if (cleaned_) return false;
  FW_Globals& hub = *ui_.hub;
  // 1. The shop lock.
  const int n = FW_Constants::shopTutorialIndex();
  // The saved index has to reach n: with n = 3, a saved 2 brings the alert and a saved 3 passes.
  // ignoreLock skips the test.
  if (hub.saveFile.lastTutorialIndex < n && !ignoreLock) {
    overlay_alert_shoplocked::Params p;
    p.title = "EARN SOME FAME FIRST!";
    p.message = "WIN FIGHTS 1 THROUGH " + std::to_string(n) + " AND COME BACK TO GET:";
    p.labels = {fromMenu ? "CHOOSE A CHARACTER" : "CONTINUE"};
    overlay_alert_shoplocked::create(ui_, p);
    return false;
  }
  // 2. Visible; in single-character mode the own showcase again.
  isVisible = true;
  screen_->isVisible = true;
  // Counterpart of hide(), which in this mode hides the screen's own showcase and keeps it for the
  // next visit instead of building another.
  if (options_.isUsingSingleChar && ownShowcase_ && showcase_) showcase_->show();
  // 3. The character (a team shows its first member) and its career.
  std::string who = character.empty() ? character_ : character;
  if (auto team = character_data::characterCombine().find(who); team != character_data::characterCombine().end())
    who = team->second.front();
  const bool changed = who != character_;
  character_ = who;
  career_.emplace(hub, character_);
  // build() may have run for a fighter whose move isn't sold, and so without a button. The
  // character can have changed since, and a button that already exists is kept.
  ensureBuyButton();
  // 4. A fresh strip, so the counts bought meanwhile show.
  if (strip_) strip_->clean();
  overlay_equip_slider::Params strip;
  strip.character = character_;
  strip.width = kStripW;
  strip.height = kStripH;
  strip.yOffset = kStripYOffset;
  strip.onBuyItem = scope_.guard([this](int, int slot) { buyWeapon(slot); });
  strip.tutorial = tutorial_;
  strip_ = overlay_equip_slider::create(ui_, strip);
  weaponsContent_->insert(strip_);
  // 5. The special tab's fighter.
  if (showcase) {
    // Replaces an own showcase by the lent one. The comparison protects the case where the same
    // object is handed back: cleaning it would destroy what is about to be shown. From here
    // ownShowcase_ is false, so neither a later show() nor clean() cleans it.
    if (ownShowcase_ && showcase_ && showcase_ != showcase) showcase_->clean();
    showcase_ = std::move(showcase);
    ownShowcase_ = false;
    place_->insert(showcase_->node());
    showcase_->SetPosition(0, 200);
    showcase_->SetSize(1);
    showcase_->SetCounterAnimation();
  } else if (!options_.isUsingSingleChar || !ownShowcase_ || !showcase_) {
    if (ownShowcase_ && showcase_) showcase_->clean();
    // Reached unless single-character mode already has a showcase of its own. The factory may
    // return null; ownShowcase_ then stays false and the tab opens without a fighter.
    showcase_ = options_.newShowcase(ui_, character_, 0, 200);
    ownShowcase_ = showcase_ != nullptr;
    if (showcase_) {
      place_->insert(showcase_->node());
      showcase_->SelectChar(character_);
      showcase_->show();
      showcase_->SetCounterAnimation();
      showcase_->SetSize(1);
    }
  } else if (changed) {
    showcase_->SelectChar(character_);
  }
  // 6-8. Tabs, name, balance.
  CheckTabOrder();
  replaceNamePicture();
  UpdateCoin();
  // 9. Slide in from above the screen.
  const auto& k = hub.constants;
  // Lifts the page by half the screen plus half the background, which puts the background's bottom
  // edge exactly on the screen's top. A screen 320 points high with a 400-point picture gives
  // -(160 + 200) = -360. hide() leaves for the same place.
  const double above = -(k.ScreenHeight / 2 + pics::kMenuBackground.h / 2);
  screen_->y = above;
  tw::Params in, settle;
  in.props.y = kDip;
  in.time = int64_t(kSlideInMs);
  in.tag = kTag;
  settle.props.y = 0;
  settle.time = int64_t(kSettleMs);
  // The second tween waits for the first to end, at 200 ms; without the delay both would drive y
  // at once.
  settle.delay = in.time;
  settle.tag = kTag;
  settle.onComplete = [this] { options_.onFinishedIntroAnimation(); };
  scope_.to(screen_, in);
  scope_.to(screen_, settle);
  // 10. The starting view.
  auto positionOf = [this](Tab t) {
    // Looks the tab up, since positions shift: asked for the special tab after the move is
    // activated, it finds none and falls back to 1, where the weapons then stand.
    for (int p = 1; p <= 2; ++p)
      if (tabAt(p) == t) return p;
    return 1;
  };
  if (tab == "shop") {
    shopOpening_ = true;
    select(positionOf(Tab::special));
    // The store opens alone, with the equipment hidden under it. shopOpening_ makes storeClosed()
    // leave the whole page instead of revealing this one.
    screen_->isVisible = false;
    // The explicit std::string keeps this argument text. Other calls pass a bool in this place,
    // and C++ converts a bare literal, being a pointer, to bool sooner than to std::string.
    store_->show(std::string("shop"), true, character_);
    animate_ = false;
  } else {
    shopOpening_ = false;
    if (tab == "special") select(positionOf(Tab::special));
    else if (tab == "inventory") select(positionOf(Tab::weapons));
    else select(1);
  }
  return true;
}

// Positions count from 1. The result is empty both for a position out of range and for one that
// holds no tab, so callers can compare it with a tab directly.
std::optional<overlay_equip::Tab> overlay_equip::tabAt(int position) const {
  if (position < 1 || position > int(positions_.size())) return std::nullopt;
  return positions_[size_t(position) - 1].holds;
}

// Tabs fill the positions from the first without gaps, so this count is also the highest position
// that can be selected; select() and pressTab() use it that way.
int overlay_equip::shownTabs() const {
  int n = 0;
  for (const auto& p : positions_) n += p.holds.has_value();
  return n;
}

d::NodePtr overlay_equip::tabPicture(int position) const {
  return position >= 1 && position <= 2 ? positions_[size_t(position) - 1].tab : nullptr;
}
d::NodePtr overlay_equip::panel(int position) const {
  return position >= 1 && position <= 2 ? positions_[size_t(position) - 1].panelGroup : nullptr;
}

// Deals the tabs out afresh from the career's state, so it has to run whenever the character
// changes or a move may have been bought. With the move still to buy, special takes position 1 and
// weapons 2. Once it is activated weapons take position 1, the second tab picture is hidden, and a
// selection of 2 falls back to 1.
void overlay_equip::CheckTabOrder() {
  // 1. Which tabs show.
  const bool special = career_ && !career_->IsActivatedSpecialMove();
  const std::array<bool, 2> set{special, true};
  // 2. A changed set starts from the first position.
  if (!firstTabSet_) firstTabSet_ = set;
  else if (*firstTabSet_ != set) selected_ = 1;
  // 3. Shown tabs take the positions in tab order.
  for (auto& pos : positions_) {
    pos.holds.reset();
    for (auto& t : pos.tabTitle) t->isVisible = false;
    for (auto& t : pos.panelTitle) t->isVisible = false;
  }
  size_t next = 0;
  for (Tab t : {Tab::special, Tab::weapons}) {
    auto& content = t == Tab::special ? specialContent_ : weaponsContent_;
    if (!set[tabIndex(t)]) {
      content->isVisible = false;
      continue;
    }
    auto& pos = positions_[next++];
    pos.holds = t;
    pos.tabTitle[tabIndex(t)]->isVisible = true;
    pos.panelTitle[tabIndex(t)]->isVisible = true;
    // Content moves with its tab: when the special tab drops out, the weapons go from the second
    // panel into the first. The zeroed coordinates centre the group on its new panel.
    pos.panelGroup->insert(content);
    content->x = 0;
    content->y = 0;
    content->isVisible = true;
    if (t == Tab::special) {
      const auto& names = character_data::SPECIAL_MOVE_NAME();
      auto it = names.find(character_);
      const std::string moveName = it == names.end() ? std::string() : it->second;
      const std::string font(FW_Constants::DEFAULT_FONT);
      // Measured anew from the full size for each fighter, so a short name after a long one gets
      // its size back. A fighter without an entry is measured and shown as a blank.
      const double size = FW_fitLineSize(ui_, moveName.empty() ? " " : moveName, font, kMoveNameSize, kMoveNameRoom);
      for (const auto& text : {moveName_, moveNameShadow_}) {
        text->setText(moveName.empty() ? " " : moveName);
        text->setFontSize(size);
      }
    }
  }
  // 4. The buy button and the name only while the move is still to buy.
  moveName_->isVisible = moveNameShadow_->isVisible = special;
  CheckActivateButtonVisibility();
  // 5. Positions beyond the shown tabs stand empty.
  for (size_t i = 0; i < positions_.size(); ++i) positions_[i].tab->isVisible = i < next;
  if (selected_ > int(next)) selected_ = 1;
  applySelection();
}

void overlay_equip::CheckActivateButtonVisibility() {
  if (buy_) buy_->isVisible = career_ && !career_->IsActivatedSpecialMove();
}

// A position without a tab becomes 1, so a panel with contents is shown whatever is asked for.
void overlay_equip::select(int position) {
  if (position < 1 || position > shownTabs()) position = 1;
  selected_ = position;
  applySelection();
}

void overlay_equip::applySelection() {
  for (size_t i = 0; i < positions_.size(); ++i)
    positions_[i].panelGroup->isVisible = int(i) + 1 == selected_ && positions_[i].holds.has_value();
}

// Ignores the tab already open, a position without a tab, and presses while the tutorial waits for
// the balance button. The position is tested here because select() would answer a bad one by
// jumping to the first tab.
void overlay_equip::pressTab(int position) {
  if (position == selected_ || position > shownTabs() || tutorialAsksForCredits()) return;
  controls::playClick(ui_);
  select(position);
}

bool overlay_equip::tutorialAsksForCredits() const {
  return tutorial_->IsTutorialButtonClickCondition("StreetCredit_Button");
}

// Advances the fighter by a frame while it can be seen: its tab is selected and the store isn't
// covering it. Without an attack given, the special one is played.
void overlay_equip::Update(std::optional<int> attack) {
  if (!showcase_ || !animate_ || tabAt(selected_) != Tab::special) return;
  showcase_->Update(attack.value_or(FW_Constants::ATTACKS.SPECIAL));
}

void overlay_equip::UpdateCoin() {
  if (balance_) balance_->SetLabel();
  if (store_) store_->UpdateCoin();
}

void overlay_equip::UpdateWeapon() {
  if (strip_) strip_->UpdateText();
}

// Buys one piece of the weapon in the given slot. An unknown slot or a category without a positive
// price ends in a log line, before credits are looked at. Otherwise the balance label is refreshed
// at the end, whether or not the purchase went through.
void overlay_equip::buyWeapon(int slot) {
  FW_Globals& hub = *ui_.hub;
  const auto* weapon = weapon_data::getWeaponForChar(character_, slot);
  if (!weapon) return kLog("no weapon in slot", slot, "of", character_data::printableId(character_));
  const int price = weapon_data::categoryPrice(*weapon);
  if (price <= 0) {
    kLog(weapon->NAME, "has no priced category; it is not sold");
    return;
  }
  auto audio = std::dynamic_pointer_cast<FW_Audio>(hub.audio);
  // Having exactly the price is enough: 100 credits buy at 100, while 99 bring the offer of more
  // credits.
  if (hub.saveFile.coins < price) {
    if (audio) audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
    notEnoughCredits();
  } else if (hub.purchase(price, {{weapon->indexWeapon.value_or(weapon->FRAME_INDEX), 1}})) {
    // Reached when the hub reports the purchase as made, so a refused one is neither counted nor
    // heard as bought.
    hub.designEvent("PurchaseWeapon:" + weapon->NAME, std::string("Equipment"));
    if (audio) audio->playSFX(FW_Audio::SFX_BUY_WEAPON_CLICK);
  }
  if (balance_) balance_->SetLabel();
}

void overlay_equip::notEnoughCredits() {
  FW_Globals& hub = *ui_.hub;
  std::weak_ptr<overlay_equip> weak = std::static_pointer_cast<overlay_equip>(shared_from_this());
  const bool gateOpen = FW_LoadSetting::gateOpen(hub.currentLiveVersion);
  std::vector<std::string> buttons = gateOpen ? std::vector<std::string>{"FREE STREET CRED", "BUY STREET CRED"}
                                              : std::vector<std::string>{"BUY STREET CRED"};
  // The alert can outlast this screen, so the answer is dropped if the page is gone or already
  // cleaned, when its store is cleaned too.
  auto listener = [weak, gateOpen](int index) {
    auto s = weak.lock();
    if (!s || s->cleaned_) return;
    // Buttons count from 1, and the free offer is the first one while the gate is open: 1 is free
    // and 2 is buy. With the gate closed, 1 is buy, so the index alone doesn't decide.
    const bool freeOffer = gateOpen && index == 1;
    s->store_->show(freeOffer, false, s->character_);
  };
  if (hub.showAlert) hub.showAlert("Not enough Street Credits", "Do you want more street cred?", buttons, listener);
  else kLog("no alert to offer more street credits");
}

void overlay_equip::pressBuySpecialMove() {
  if (tutorialAsksForCredits()) return;
  controls::playClick(ui_);
  FW_Globals& hub = *ui_.hub;
  if (!hub.INAPP) return kLog("no purchase object; the special move cannot be bought");
  std::weak_ptr<overlay_equip> weak = std::static_pointer_cast<overlay_equip>(shared_from_this());
  // The outcome goes to the owner's onIAPPurchase. The last argument handles a lack of credits and
  // makes the same offer as a weapon that costs too much.
  hub.INAPP->buySpecialMoveStreetCred(hub.INAPP->GetStoreDataID({"SPECIAL MOVE", character_}), options_.onIAPPurchase,
                                      FW_Constants::SPECIAL_MOVE_PRICE, [weak] {
                                        if (auto s = weak.lock(); s && !s->cleaned_) s->notEnoughCredits();
                                      });
}

void overlay_equip::pressBalance() {
  auto& t = *tutorial_;
  // 1. A press during a step ends the pulse that pointed at it.
  if (t.step > 0) CancelButtonAnimationForTutorial();
  // 2. Only outside a step, in the step that asks for it once active, or in a free-press step.
  const auto* step = t.currentStep();
  const bool asks = t.IsTutorialButtonClickCondition("StreetCredit_Button");
  if (!(t.step < 0 || (asks && t.active) || (step && step->FREE_BUTTON_PRESS))) return;
  // 3. The step that asks for it: the click is recorded and the store runs its tutorial.
  const bool tutorialMode = t.stepRuns() && asks;
  if (tutorialMode) t.clickedButton = "StreetCredit_Button";
  // 4. Open the store over this screen, its lock passed.
  if (store_->show(false, true, character_, tutorialMode)) {
    controls::playClick(ui_);
    // Disabled while the store is open, so a further press can't open it again; storeClosed()
    // enables it. A store that refuses to open leaves the button as it was.
    if (balance_) balance_->SetEnabled(false);
  }
}

// The fighter stops once the store has fully slid in, not at the press, so it doesn't freeze while
// still in view.
void overlay_equip::storeSlidIn() { animate_ = false; }

void overlay_equip::storeClosed() {
  if (balance_) {
    balance_->SetEnabled(true);
    balance_->SetLabel();
  }
  // The visit may have changed what the player owns, so counts and tabs are read again before the
  // page is seen. An activated special move makes its tab disappear here.
  UpdateWeapon();
  CheckTabOrder();
  animate_ = true;
  // Leaves at once when the page was opened just for the shop, with the equipment hidden, or while
  // a tutorial step runs.
  if (shopOpening_ || tutorial_->stepRuns()) hide();
}

void overlay_equip::pressBack() {
  if (tutorialAsksForCredits()) return;
  controls::playClick(ui_);
  // Disabled until the slide-out ends, so a second press can't report the close twice. hide()
  // enables it again at its end for the next visit.
  if (back_) back_->SetEnabled(false);
  auto keep = shared_from_this();  // the owner may clean the screen when it hears
  options_.onCloseButtonClicked();
  hide();
}

void overlay_equip::hide() {
  if (cleaned_) return;
  const auto& k = ui_.hub->constants;
  tw::Params dip, leave;
  // Measured from where the page is now, so a page still sliding in dips from that point instead
  // of jumping to its resting place first.
  dip.props.y = screen_->y + kDip;
  dip.time = int64_t(kDipMs);
  dip.tag = kTag;
  leave.props.y = -(k.ScreenHeight / 2 + pics::kMenuBackground.h / 2);
  leave.time = int64_t(kLeaveMs);
  leave.delay = dip.time;
  leave.tag = kTag;
  // onClose comes last because the owner may clean the page in it; the button and the showcase are
  // put in order for the next show() before that.
  leave.onComplete = [this] {
    isVisible = false;
    if (back_) back_->SetEnabled(true);
    if (options_.isUsingSingleChar && ownShowcase_ && showcase_) showcase_->hide();
    options_.onClose();
  };
  scope_.to(screen_, dip);
  scope_.to(screen_, leave);
}

void overlay_equip::SetButtonAnimationForTutorial(const std::string& name) {
  if (name == "StreetCredit_Button" && balance_)
    controls::startTutorialPulse(scope_, balance_, controls::tutorialPulseBig(), controls::tutorialPulseSmall());
}

void overlay_equip::CancelButtonAnimationForTutorial() {
  controls::stopTutorialPulses(ui_);
  // A pulse can be stopped halfway through a swing, so the button is put back to its normal size
  // by hand.
  if (balance_) balance_->xScale = balance_->yScale = 1;
}

void overlay_equip::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  // Runs one step and logs what it throws, so a failing part doesn't keep the later ones, or the
  // listeners and the node below, from being released.
  auto guarded = [](const char* what, auto fn) {
    try {
      fn();
    } catch (...) {
      kLog("clean:", what, "failed");
    }
  };
  // First, so that no tween or guarded callback runs into parts that the following steps take
  // down.
  guarded("transitions and timers", [&] { scope_.clean(); });
  guarded("weapon strip", [&] {
    if (strip_) strip_->clean();
    strip_.reset();
  });
  guarded("showcase", [&] {
    // An owner's showcase goes back to its owner; only one built here is cleaned.
    if (ownShowcase_ && showcase_) showcase_->clean();
    showcase_.reset();
  });
  guarded("career", [&] {
    if (career_) career_->clean();
    career_.reset();
  });
  guarded("street-credit screen", [&] {
    if (store_) store_->clean();
  });
  guarded("buttons", [&] {
    if (back_) back_->clean();
    if (buy_) buy_->clean();
    if (balance_) balance_->clean();
  });
  for (auto id : listeners_) ui_.touch->removeListener(id);
  listeners_.clear();
  removeSelf();
}
