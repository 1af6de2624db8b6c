#include "menus/scene_menu.h"

#include <any>
#include <sstream>

#include "FW_Button.h"
#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_INAPP.h"
#include "career/charProgressManager.h"
#include "career/progress_indicator.h"
#include "controls/overlay_movement_list.h"
#include "effects/fight_effect.h"
#include "effects/overlay_special_move_name.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/system/device.h"
#include "engine/tween/transition.h"
#include "fighter/character_data.h"
#include "menus/button_streetcred.h"
#include "menus/character_display.h"
#include "menus/menu_common.h"
#include "menus/overlay_bio.h"
#include "menus/overlay_character_select_slider.h"
#include "menus/overlay_equip.h"
#include "menus/overlay_loading.h"
#include "menus/overlay_setting.h"
#include "menus/partymode_button.h"
#include "menus/play_button.h"
#include "online/FW_MultiPlayer.h"
#include "online/overlay_coin_store.h"
#include "online/overlay_leaderboard.h"
#include "career/overlay_stage.h"
#include "overlay_alert.h"
#include "utils.h"

namespace menus {

namespace {
namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = menu_pictures;
namespace keys = menu_keys;
using L = scene_menu::Layout;

const engine::TaggedLog kLog("scene_menu");

double megabytes(size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

// A place of the 960 x 640 layout kept at its distance from the screen's right or bottom edge
// (a wider or taller screen moves it with that edge).
double fromRight(const FW_Constants::Evaluated& k, double x) { return k.ScreenRightX - (L::kContentW - x); }
double fromBottom(const FW_Constants::Evaluated& k, double y) { return k.ScreenBottomY - (L::kContentH - y); }

}  // namespace

// ---- the places (960 x 640 content area) -------------------------------------------------
// The top bar spans the screen's top with the belt strip at its left end and, from the right,
// the balance and EQUIP. The grid stands at the right, under both bars (drawn before them so
// their buttons stay touchable over its scrolling cells). The bottom bar, right-aligned, holds
// PLAY at the right end (the corner a thumb finds), LEADERBOARDS beside it and SETTINGS over
// MOVE LIST in one column at its left end (side by side the four do not fit 721 points). The
// showcase stands bottom left below the name and BIO, the preview button between it and the
// grid, the party switch hangs from the top bar over the preview.

scene_menu::scene_menu(FW_Globals& hub, FW_UIContext ui) : hub_(hub), ui_(std::move(ui)) {
  scope_.bind(ui_.timers, ui_.transitions);
  // The hooks hang on the hub from the moment the module loads; they reach only this menu
  // while it lives, and only while it is the current scene.
  hub_.SceneMenu_CheckBackToGame = scope_.guard([this] {
    if (hub_.currentScene() == kName) SceneMenu_CheckBackToGame();
  });
  hub_.SceneMenu_SettingLoaded = scope_.guard([this] {
    if (hub_.currentScene() == kName) SceneMenu_SettingLoaded();
  });
}

scene_menu::~scene_menu() { cleanAll(); }

tw::Params scene_menu::tween(int64_t time) const {
  tw::Params p;
  p.time = time;
  p.tag = kTag;
  return p;
}

bool scene_menu::mainMenuAnswers() const { return !busy_ && state_ == FW_Constants::MENU_STATE_MAIN; }

void scene_menu::setState(int state) {
  previousState_ = state_;
  state_ = state;
}

// ---- read-outs ---------------------------------------------------------------------------

std::shared_ptr<overlay_loading> scene_menu::loading() const { return get<overlay_loading>(keys::overlay_loading); }
std::shared_ptr<overlay_character_select_slider> scene_menu::grid() const {
  return get<overlay_character_select_slider>(keys::overlay_character_select_slider);
}
std::shared_ptr<character_display> scene_menu::showcase() const { return get<character_display>(keys::character_display); }
std::shared_ptr<partymode_button> scene_menu::partySwitch() const { return get<partymode_button>(keys::partymode_button); }
std::shared_ptr<play_button> scene_menu::playButton() const { return get<play_button>(keys::playButton); }
std::shared_ptr<button_streetcred> scene_menu::balance() const { return get<button_streetcred>(keys::balanceButton); }
std::shared_ptr<progress_indicator> scene_menu::strip() const { return get<progress_indicator>(keys::progress_indicator); }
std::shared_ptr<overlay_equip> scene_menu::equip() const { return get<overlay_equip>(keys::overlay_equip); }
std::shared_ptr<overlay_coin_store> scene_menu::store() const { return get<overlay_coin_store>(keys::overlay_coin_store); }
std::shared_ptr<overlay_stage> scene_menu::stage() const { return get<overlay_stage>(keys::overlay_stage); }
std::shared_ptr<overlay_bio> scene_menu::bio() const { return get<overlay_bio>(keys::overlay_bio); }
std::shared_ptr<overlay_setting> scene_menu::settings() const { return get<overlay_setting>(keys::overlay_setting); }
std::shared_ptr<online::overlay_leaderboard> scene_menu::leaderboards() const {
  return get<online::overlay_leaderboard>(keys::overlay_leaderboard);
}
std::shared_ptr<controls::overlay_movement_list> scene_menu::moveList() const {
  return get<controls::overlay_movement_list>(keys::overlay_movement_list);
}
std::shared_ptr<effects::overlay_special_move_name> scene_menu::specialMoveTitle() const {
  return get<effects::overlay_special_move_name>(keys::overlay_special_move_name);
}
std::shared_ptr<AlertSkeleton> scene_menu::giftAlert() const { return get<AlertSkeleton>(keys::prizeAlert); }

// ---- scene phases ------------------------------------------------------------------------

void scene_menu::create(const engine::scene::SceneEvent& e) {
  engine::app::Runtime* rt = hub_.platform.runtime;
  const std::string previous = rt ? rt->scenes().previousName() : std::string();
  // 1. The scene before (the start scene, or the fight after a fight) goes.
  if (rt && !previous.empty() && previous != kName) rt->scenes().removeScene(previous);
  // 2. What the fight handed back.
  if (e.params)
    if (const auto* back = std::any_cast<fight::menuReturnParams>(e.params)) {
      returnParams_ = *back;
      fromEndingChar_ = back->fromEndingChar;
      kLog("back from a fight", back->fromEndingChar ? "with the belt of " + *back->fromEndingChar : std::string());
    }
  // 3. The loading screen; the build runs behind it once it has loaded.
  firstLoading_ = previous != "scene_game";
  showLoading();
  // 4. The purchase object, once for the process.
  if (!hub_.INAPP) hub_.INAPP = FW_INAPP::create(hub_);
  // 5. The game-centre bridge, 500 ms after each creation; it replaces the one before.
  scope_.performWithDelay(kMultiPlayerDelayMs, hub_.lifetime().guard([h = &hub_] {
    h->MultiPlayer = FW_MultiPlayer::create(*h);
    h->MultiPlayer->init();
  }));
}

void scene_menu::show(const engine::scene::SceneEvent& e) {
  if (e.phase != engine::scene::ScenePhase::Did) return;
  // At start-up the stored record is not read yet: the build marks the first opening then.
  if (hub_.recordLoaded) markFirstOpening();
  // Back from a fight the record is read already: the standing shows before the build.
  if (hub_.recordLoaded) logStanding();
}

// The first opening of the game ever, judged by the stored record.
void scene_menu::markFirstOpening() {
  if (hub_.saveFile.ftu_opensGame != 0) return;
  hub_.saveFile.ftu_opensGame = 1;
  hub_.designEvent("ftue:opensGame", std::nullopt);
}

void scene_menu::hide(const engine::scene::SceneEvent& e) {
  if (e.phase != engine::scene::ScenePhase::Will) return;
  // Nothing of the menu is updated once the engine starts leaving it.
  if (frameListener_ && hub_.platform.runtime) hub_.platform.runtime->frameEvents().remove(frameListener_);
  frameListener_ = 0;
}

void scene_menu::destroy(const engine::scene::SceneEvent&) { cleanAll(); }

void scene_menu::cleanAll() {
  if (cleaned_) return;
  cleaned_ = true;
  auto guarded = [](const char* what, auto fn) {
    try {
      fn();
    } catch (...) {
      kLog("clean:", what, "failed");
    }
  };
  guarded("frame handler", [&] {
    if (frameListener_ && hub_.platform.runtime) hub_.platform.runtime->frameEvents().remove(frameListener_);
    frameListener_ = 0;
  });
  guarded("tweens", [&] {
    if (ui_.transitions) ui_.transitions->cancel(std::string(kTag));
  });
  guarded("timers and callbacks", [&] { scope_.clean(); });
  for (const auto& key : registry_.cleanAll()) kLog("clean:", key, "failed");
  guarded("offer", [&] {
    if (offer_) offer_->clean();
    offer_.reset();
  });
  for (auto* b : {&equipButton_, &bioButton_, &leaderboardsButton_, &settingsButton_, &moveListButton_, &previewButton_})
    guarded("button", [&] {
      if (*b) (*b)->clean();
      b->reset();
    });
  guarded("display", [&] {
    for (const auto& n : std::initializer_list<d::NodePtr>{flash_, cover_, root_})
      if (n) n->removeSelf();
  });
}

// ---- creation and the build ------------------------------------------------------------

void scene_menu::showLoading() {
  overlay_loading::Params p;
  p.onLoad = scope_.guard([this] { build(); });
  p.scene = "mainmenu";
  p.char_ = hub_.saveFile.lastChar;
  p.isFirstLoading = firstLoading_;
  auto loading = overlay_loading::create(ui_, p);
  registry_.put(keys::overlay_loading, loading);
  if (view) view->insert(loading);
  loading->show();
}

void scene_menu::build() {
  if (built_ || cleaned_) return;
  const auto& k = hub_.constants;
  // The record has been read by now (the start event comes before the loading screen ends):
  // the selection starts from what it holds.
  selectedChar_ = hub_.saveFile.lastChar;
  markFirstOpening();
  // 1. Root group, black backdrop, background, the effects object.
  root_ = d::Group::create();
  auto black = d::Rect::create(k.ScreenWidth + 50, k.ScreenHeight + 50);
  black->x = k.ScreenCenterX;
  black->y = k.ScreenCenterY;
  black->setFillColor(0, 0, 0);
  black->name = "backdrop";
  root_->insert(black);
  backdrops_.push_back(black);
  if (auto bg = picture(ui_, pics::kMenuBackground)) {
    bg->x = k.ScreenCenterX;
    bg->y = k.ScreenCenterY;
    root_->insert(bg);
    backdrops_.push_back(bg);
  }
  registry_.put(keys::fight_effect, std::make_shared<effects::fight_effect>(ui_));

  // 2. The showcase in its home group.
  charPlace_ = d::Group::create();
  charPlace_->name = "charPlace";
  root_->insert(charPlace_);
  character_display::Params sp;
  sp.x = k.ScreenLeftX + L::kShowcaseX;
  sp.y = k.ScreenBottomY - L::kShowcaseFromBottom;
  sp.selected = selectedChar_;
  sp.isLoadAll = true;
  sp.isHideName = true;
  sp.OnAnimationSpecialMoveComplete = scope_.guard([this] { endOfPreview(); });
  auto shown = character_display::create(ui_, sp);
  registry_.put(keys::character_display, shown);
  charPlace_->insert(shown);

  // 5. The grid (under the bars, so their buttons stay in front of its cells). Its first
  // selection runs now.
  overlay_character_select_slider::Params gp;
  gp.startingCharacter = selectedChar_;
  gp.x = fromRight(k, L::kGridX);
  gp.onSelect = scope_.guard([this](const std::string& id) { onSelect(id); });
  gp.IsLockedFromMenu = scope_.guard([this] { return !mainMenuAnswers(); });
  auto grid = overlay_character_select_slider::create(ui_, gp);
  registry_.put(keys::overlay_character_select_slider, grid);
  root_->insert(grid);

  // 3, 6, 7. The bars and the buttons.
  buildBars();
  buildButtons();

  // 4. The party switch, hanging from the top bar.
  auto party = partymode_button::create(
      ui_, {k.ScreenLeftX + L::kPartyX, k.ScreenTopY + L::kTopBarH - 20 + pics::kPartyBanner.h / 2, scope_.guard([this] {
              auto s = showcase();
              if (!s) return;
              s->SetParty(hub_.isPartyMode);
              auto p = partySwitch();
              auto fx = get<effects::fight_effect>(keys::fight_effect);
              if (p && p->showConffeti() && hub_.isPartyMode && fx)
                fx->CreateConfettiHitEffect(s->x + 40, s->y - 350, root_, true);
            })});
  registry_.put(keys::partymode_button, party);
  root_->insert(party);
  bottomBar_->toFront();

  // 8. The rating prompt after a belt.
  if (fromEndingChar_) scope_.performInSlot(kRatingTimer, kRatingDelayMs, [this] { startRatingPrompt(); });

  // 9. The root into the view, the white flash and the black cover above it.
  if (view) {
    view->insert(root_);
    if (auto l = loading()) l->toFront();
  }
  auto veil = [&](double r, double g, double b) {
    auto v = d::Rect::create(k.ScreenWidth + 50, k.ScreenHeight + 50);
    v->x = k.ScreenCenterX;
    v->y = k.ScreenCenterY;
    v->setFillColor(r, g, b);
    if (view) view->insert(v);
    return v;
  };
  flash_ = veil(1, 1, 1);
  flash_->alpha = 0;
  flash_->isVisible = false;
  cover_ = veil(0, 0, 0);
  cover_->alpha = 1;
  if (auto l = loading()) l->toFront();

  // 10, 11. The main state; the controls answer from the start of the cover's fade.
  setState(FW_Constants::MENU_STATE_MAIN);
  built_ = true;
  auto fade = tween(kCoverFadeMs);
  fade.props.alpha = 0;
  fade.onComplete = [this] { cover_->isVisible = false; };
  scope_.to(cover_, fade);

  // 12. The per-frame handler; the loading screen has done its work.
  if (hub_.platform.runtime) frameListener_ = hub_.platform.runtime->frameEvents().add(scope_.guard([this] { frame(); }));
  if (auto l = loading()) l->clean();
  registry_.clear(keys::overlay_loading);
  kLog("the menu is built for", selectedChar_);
  logStanding();
  kLog("MemUsage: ", megabytes(engine::Device::memoryInUse()), "MB");
  kLog("TexMem END CREATE SCENE:   ", ui_.textures ? megabytes(ui_.textures->bytes()) : 0.0, "MB");
  // A gift that arrived while the loading screen showed is granted now.
  if (giftWaiting_) {
    giftWaiting_ = false;
    SceneMenu_CheckBackToGame();
  }
}

void scene_menu::buildBars() {
  const auto& k = hub_.constants;
  // The top bar: the picture, the belt strip, EQUIP and the balance.
  topBar_ = d::Group::create();
  topBar_->name = "topBar";
  if (auto bar = picture(ui_, pics::kToolbarTop)) {
    bar->yScale = 1.2;
    bar->x = k.ScreenCenterX;
    bar->y = k.ScreenTopY + L::kTopBarH / 2;
    topBar_->insert(bar);
    backdrops_.push_back(bar);
  }
  auto strip = progress_indicator::create(ui_);
  strip->xScale = strip->yScale = L::kStripScale;
  strip->x = k.ScreenLeftX + L::kStripX;
  strip->y = k.ScreenTopY + L::kStripY;
  registry_.put(keys::progress_indicator, strip);
  topBar_->insert(strip);
  equipButton_ = pictureButton(ui_, "buttonEquip", pics::kEquip, pics::kEquipOn,
                               scope_.guard([this](const engine::input::TouchEvent&) { pressEquip(); }));
  if (equipButton_) {
    equipButton_->x = fromRight(k, L::kEquipX);
    equipButton_->y = k.ScreenTopY + L::kEquipY;
    topBar_->insert(equipButton_);
  }
  auto bal = button_streetcred::create(ui_, {scope_.guard([this](button_streetcred&) { pressBalance(); })});
  if (bal) {
    bal->x = fromRight(k, L::kBalanceX);
    bal->y = k.ScreenTopY + L::kBalanceY;
    bal->SetLabel();
    registry_.put(keys::balanceButton, bal);
    topBar_->insert(bal);
  }
  root_->insert(topBar_);
  refreshStrip();

  // The bottom bar, against the right edge: PLAY, LEADERBOARDS, SETTINGS over MOVE LIST.
  bottomBar_ = d::Group::create();
  bottomBar_->name = "bottomBar";
  if (auto bar = picture(ui_, pics::kToolbarBottom)) {
    bar->x = k.ScreenRightX - L::kBottomBarW / 2;
    bar->y = k.ScreenBottomY - L::kBottomBarH / 2;
    bottomBar_->insert(bar);
  }
  root_->insert(bottomBar_);
  auto play = play_button::create(ui_, {bottomBar_, scope_.guard([this](const std::optional<std::string>& mode) {
                                          OnPlayTouch(mode);
                                        })});
  play->SetPosition(fromRight(k, L::kPlayX), fromBottom(k, L::kPlayY));
  registry_.put(keys::playButton, play);
  if (hub_.saveFile.ftu_clickPlay == 0)
    scope_.performInSlot(kBlinkTimer, kBlinkDelayMs, [this] {
      if (auto p = playButton()) p->Blink();
    });
}

void scene_menu::buildButtons() {
  const auto& k = hub_.constants;
  auto button = [&](const char* id, const pics::Picture& normal, const pics::Picture& pressed, void (scene_menu::*fn)(),
                    double x, double y, const std::shared_ptr<d::Group>& parent) {
    auto b = pictureButton(ui_, id, normal, pressed,
                           scope_.guard([this, fn](const engine::input::TouchEvent&) { (this->*fn)(); }));
    if (!b) return b;
    // The bottom bar's buttons keep to its corner; the others to the top left.
    const bool bottomBar = parent == bottomBar_;
    b->x = bottomBar ? fromRight(k, x) : k.ScreenLeftX + x;
    b->y = bottomBar ? fromBottom(k, y) : k.ScreenTopY + y;
    parent->insert(b);
    return b;
  };
  // 7. LEADERBOARDS; the name; BIO; SETTINGS; MOVE LIST; the preview with its pulse and caption.
  leaderboardsButton_ = button("buttonLB", pics::kLeaderboards, pics::kLeaderboardsOn, &scene_menu::openLeaderboards,
                               L::kLeaderboardsX, L::kLeaderboardsY, bottomBar_);
  placeName();
  bioButton_ = button("buttonBio", pics::kBio, pics::kBioOn, &scene_menu::pressBio, L::kBioX, L::kBioY, root_);
  if (bioButton_) {
    bioButton_->xScale = bioButton_->yScale = L::kBioScale;
    home_.bioX = bioButton_->x;
  }
  placeBio();
  settingsButton_ = button("buttonSetting", pics::kSettings, pics::kSettingsOn, &scene_menu::pressSettings, L::kSettingsX,
                           L::kSettingsY, bottomBar_);
  moveListButton_ = button("buttonMoveList", pics::kMoveList, pics::kMoveListOn, &scene_menu::pressMoveList,
                           L::kMoveListX, L::kMoveListY, bottomBar_);
  previewButton_ = button("buttonSpecialMove", pics::kSpecialMovePreview, pics::kSpecialMovePreview,
                          &scene_menu::pressPreview, L::kPreviewX, L::kPreviewY, root_);
  caption_ = d::Group::create();
  caption_->name = "previewCaption";
  const char* lines[] = {"P R E V I E W", "S P E C I A L  M O V E"};
  for (int i = 0; i < 2; ++i) {
    d::TextOptions o;
    o.text = lines[i];
    o.font = std::string(FW_Constants::DEFAULT_FONT);
    o.fontSize = 15;
    auto t = d::Text::create(ui_.fonts, o);
    t->x = k.ScreenLeftX + L::kPreviewX;
    t->y = k.ScreenTopY + L::kCaptionY + i * 19;
    t->setFillColor(1, 0.9, 0.3);
    caption_->insert(t);
  }
  root_->insert(caption_);
  // The pulse, for as long as the scene lives.
  std::function<void()> pulse = [this] {
    if (!previewButton_) return;
    auto up = tween(400);
    up.props.alpha = 1;
    up.props.xScale = up.props.yScale = 1.1;
    auto down = tween(400);
    down.delay = 400;
    down.props.alpha = 0.6;
    down.props.xScale = down.props.yScale = 1;
    scope_.to(previewButton_, up);
    scope_.to(previewButton_, down);
  };
  pulse();
  scope_.performWithDelay(800, scope_.guard(pulse), 0);
}

std::vector<std::string> scene_menu::describe(FW_Globals& hub) {
  std::vector<std::string> lines;
  lines.push_back(std::string(FW_Constants::APPNAME));
  lines.push_back("street credits " + utils::DotNumber(static_cast<long long>(hub.saveFile.coins)));
  lines.push_back("last character " + hub.saveFile.lastChar);
  std::ostringstream settings;
  settings << "live version " << hub.currentLiveVersion << (hub.Hide_Stuff ? ", features hidden" : ", features shown")
           << (hub.saveFile.hideChar ? ", server characters hidden" : ", server characters shown")
           << (hub.isAllShareHide ? ", sharing off" : ", sharing on");
  lines.push_back(settings.str());
  charProgressManager career(hub, hub.saveFile.lastChar);
  auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  lines.push_back(hub.saveFile.lastChar + "'s career: " + count(career.GetWinTotal(), "medal") + ", " +
                  count(career.GetEndingTotal(), "belt") + ", fame " +
                  utils::DotNumber(static_cast<long long>(career.GetFame())));
  const int match = career.GetLastOpponent();
  if (auto opponent = career.GetOpponent(match))
    lines.push_back("next opponent " + *opponent + ", match " + std::to_string(match) + " of " +
                    std::to_string(FW_Constants::MAX_OPPONENT_TO_BEAT));
  else
    lines.push_back("no ladder drawn yet");
  if (hub.notifcationPrize) lines.push_back("gift waiting: " + *hub.notifcationPrize);
  return lines;
}

void scene_menu::logStanding() {
  auto lines = describe(hub_);
  if (lines == logged_) return;
  for (size_t i = 0; i < lines.size(); ++i)
    if (i >= logged_.size() || logged_[i] != lines[i]) kLog(lines[i]);
  logged_ = std::move(lines);
}

void scene_menu::placeName() {
  const auto& k = hub_.constants;
  if (name_) name_->removeSelf();
  name_.reset();
  auto pic = character_data::GetCharName(selectedChar_);
  if (!pic || !root_) return;
  name_ = FW_pictureNode(ui_, *pic);
  if (!name_) return;
  name_->anchorX = 0;
  name_->anchorY = 0;
  name_->xScale = name_->yScale = L::kNameScale;
  name_->x = k.ScreenLeftX + L::kNameX;
  name_->y = k.ScreenTopY + L::kNameY;
  root_->insert(name_);
  if (bioButton_) bioButton_->toFront();
}

void scene_menu::placeBio() {
  if (!bioButton_) return;
  // Only a fighter with a biography has the button; transparent, it takes no touch.
  const auto& bios = character_data::CHAR_BIO();
  auto it = bios.find(selectedChar_);
  bioButton_->alpha = it != bios.end() && !it->second.empty() ? 1 : 0;
}

void scene_menu::refreshStrip() {
  auto s = strip();
  if (!s) return;
  auto career = get<charProgressManager>(keys::charProgressManager);
  charProgressManager fallback(hub_, hub_.saveFile.lastChar);
  const charProgressManager& c = career ? *career : fallback;
  s->Update(c.GetLastOpponent(), c.GetEndingTotal());
}

void scene_menu::frame() {
  logStanding();
  if (auto fx = get<effects::fight_effect>(keys::fight_effect)) fx->Update(true);
  if (state_ == FW_Constants::MENU_STATE_MAIN) {
    if (auto s = showcase()) s->Update(attackRequest_);
    if (auto p = partySwitch(); p && p->isVisible && p->alpha > 0) p->Update();
  } else if (state_ == FW_Constants::MENU_STATE_EQUIP) {
    if (auto e = equip()) e->Update();
  }
}

void scene_menu::refreshBalance() {
  if (auto b = balance()) b->SetLabel();
  if (auto s = store()) s->UpdateCoin();
  if (auto e = equip()) e->UpdateCoin();
}

// ---- leaving and returning ---------------------------------------------------------------

void scene_menu::menuLeaves(std::function<void()> thenOpen) {
  const auto& k = hub_.constants;
  if (auto g = grid()) g->hide(true);
  auto bounce = [&](const d::NodePtr& n, std::optional<double> dx, std::optional<double> dy, double toX, double toY,
                    std::function<void()> done) {
    if (!n) return;
    auto a = tween(100);
    if (dx) a.props.x = n->x + *dx;
    if (dy) a.props.y = n->y + *dy;
    auto b = tween(100);
    b.delay = 100;
    if (dx) b.props.x = toX;
    if (dy) b.props.y = toY;
    b.onComplete = [n, done] {
      n->isVisible = false;
      if (done) done();
    };
    scope_.to(n, a);
    scope_.to(n, b);
  };
  bounce(topBar_, std::nullopt, 10, 0, -(L::kTopBarH + 10), {});
  bounce(bottomBar_, std::nullopt, -10, 0, L::kBottomBarH + 10,
         scope_.guard(std::move(thenOpen)));
  if (bioButton_) bounce(bioButton_, 10, std::nullopt, k.ScreenLeftX - 60, 0, {});
  if (caption_) caption_->isVisible = false;
  if (previewButton_) {
    auto grow = tween(100);
    grow.props.xScale = grow.props.yScale = 1.2;
    auto shrink = tween(100);
    shrink.delay = 100;
    shrink.props.xScale = shrink.props.yScale = 0.1;
    shrink.props.alpha = 0;
    shrink.onComplete = [b = previewButton_] { b->isVisible = false; };
    scope_.to(previewButton_, grow);
    scope_.to(previewButton_, shrink);
  }
  if (auto s = showcase()) s->hide(true);
  if (name_) name_->isVisible = false;
  if (auto p = partySwitch()) p->alpha = 0;
}

void scene_menu::menuReturns() {
  if (root_) root_->isVisible = true;
  setState(FW_Constants::MENU_STATE_MAIN);
  busy_ = true;
  auto back = [&](const d::NodePtr& n, std::optional<double> homeX, std::optional<double> homeY, double dx, double dy,
                  std::function<void()> done) {
    if (!n) return;
    n->isVisible = true;
    auto a = tween(100);
    if (homeX) a.props.x = *homeX + dx;
    if (homeY) a.props.y = *homeY + dy;
    auto b = tween(100);
    b.delay = 100;
    if (homeX) b.props.x = *homeX;
    if (homeY) b.props.y = *homeY;
    b.onComplete = done;
    scope_.to(n, a);
    scope_.to(n, b);
  };
  back(topBar_, std::nullopt, home_.topBarY, 0, 10, {});
  back(bottomBar_, std::nullopt, home_.bottomBarY, 0, -10, [this] { busy_ = false; });
  if (bioButton_) back(bioButton_, home_.bioX, std::nullopt, 10, 0, {});
  if (previewButton_) {
    previewButton_->isVisible = true;
    auto a = tween(100);
    a.props.xScale = a.props.yScale = 1.2;
    a.props.alpha = 1;
    auto b = tween(100);
    b.delay = 100;
    b.props.xScale = b.props.yScale = 1;
    scope_.to(previewButton_, a);
    scope_.to(previewButton_, b);
  }
  if (caption_) caption_->isVisible = true;
  if (auto s = showcase()) s->show(true);
  if (name_) name_->isVisible = true;
  if (auto p = partySwitch()) p->alpha = 1;
  if (auto g = grid()) g->show(true);
}

// ---- the controls --------------------------------------------------------------------

void scene_menu::pressBalance() {
  if (!mainMenuAnswers()) return;
  playClick(ui_);
  openStore(false);
}

bool scene_menu::openStore(bool freeOffer) {
  if (store()) return false;
  overlay_coin_store::Params p;
  p.character = selectedChar_;
  p.onFinishedIntroAnimation = scope_.guard([this] {
    if (root_) root_->isVisible = false;
  });
  p.onButtonCloseClicked = scope_.guard([this] {
    if (root_) root_->isVisible = true;
  });
  p.onClose = scope_.guard([this] {
    setState(FW_Constants::MENU_STATE_MAIN);
    if (auto b = balance()) b->SetLabel();
    auto closed = store();
    registry_.clear(keys::overlay_coin_store);
    if (closed) closed->clean();  // freed inside its own report (engine/core/report.h)
    kLog("closed the street-credit screen");
  });
  p.OnCheckCredits = scope_.guard([this] { refreshBalance(); });
  auto s = overlay_coin_store::create(ui_, p);
  if (view) view->insert(s);
  if (!s->show(freeOffer, false, selectedChar_)) {
    s->clean();
    return false;
  }
  registry_.put(keys::overlay_coin_store, s);
  setState(FW_Constants::MENU_STATE_COIN_STORE);
  kLog("opened the street-credit screen", freeOffer ? "with the free offer" : "");
  return true;
}

void scene_menu::pressEquip() {
  if (!mainMenuAnswers() || equip()) return;
  playClick(ui_);
  overlay_equip::Options o;
  o.character = selectedChar_;
  o.onFinishedIntroAnimation = scope_.guard([this] {
    if (root_) root_->isVisible = false;
  });
  o.onCloseButtonClicked = scope_.guard([this] {
    if (root_) root_->isVisible = true;
  });
  o.onClose = scope_.guard([this] {
    putShowcaseBack();
    setState(FW_Constants::MENU_STATE_MAIN);
    if (root_) root_->isVisible = true;
    if (auto b = balance()) b->SetLabel();
    auto closed = equip();
    registry_.clear(keys::overlay_equip);
    if (closed) closed->clean();  // freed inside its own report (engine/core/report.h)
    kLog("closed the equipment screen");
  });
  o.onIAPPurchase = scope_.guard(
      [this](bool ok, const InAppTransaction& t, const InAppResult& r) { OnPurchaseResult(ok, t, r); });
  o.OnCheckCredits = scope_.guard([this] { refreshBalance(); });
  auto e = overlay_equip::create(ui_, o);
  if (view) view->insert(e);
  auto s = showcase();
  if (!e->show(selectedChar_, lentShowcase(s), {}, false, true)) {
    // The shop is still locked (its notice is up): the showcase stayed home.
    e->clean();
    return;
  }
  registry_.put(keys::overlay_equip, e);
  setState(FW_Constants::MENU_STATE_EQUIP);
  kLog("opened the equipment screen of", selectedChar_);
}

void scene_menu::putShowcaseBack() {
  auto s = showcase();
  if (!s || !charPlace_) return;
  const auto& k = hub_.constants;
  s->SetPosition(k.ScreenLeftX + L::kShowcaseX, k.ScreenBottomY - L::kShowcaseFromBottom);
  s->SetSize(true);
  charPlace_->insert(s);
  s->isVisible = true;
  s->alpha = 1;
}

void scene_menu::openLeaderboards() {
  // Only from the main menu: never over a screen the menu has open or while one comes or goes.
  if (!mainMenuAnswers()) return;
  playClick(ui_);
  setState(FW_Constants::MENU_STATE_LEADER_BOARD);
  online::overlay_leaderboard::Params p;
  p.char_ = selectedChar_;
  p.onAnimationFinish = scope_.guard([this] {
    if (root_) root_->isVisible = false;
  });
  p.onClose = scope_.guard([this] {
    if (root_) root_->isVisible = true;
    std::swap(state_, previousState_);
  });
  p.onCloseAnimationFinish = scope_.guard([this] {
    auto closed = leaderboards();
    registry_.clear(keys::overlay_leaderboard);
    if (closed) closed->clean();  // freed inside its own report (engine/core/report.h)
    kLog("closed the leaderboards");
  });
  auto lb = online::overlay_leaderboard::create(ui_, p);
  registry_.put(keys::overlay_leaderboard, lb);
  if (view) view->insert(lb);
  lb->show(std::string(online::overlay_leaderboard::kWorldwide));
  kLog("opened the leaderboards");
}

void scene_menu::pressBio() {
  if (!mainMenuAnswers() || !bioButton_ || bioButton_->alpha <= 0) return;
  playClick(ui_);
  setState(FW_Constants::MENU_STATE_BIO);
  menuLeaves([this] {
    overlay_bio::Params p;
    p.selectedChar = selectedChar_;
    p.onClose = scope_.guard([this] {
      menuReturns();
      auto closed = bio();
      registry_.clear(keys::overlay_bio);
      if (closed) closed->clean();  // freed inside its own report (engine/core/report.h)
      kLog("closed the biography");
    });
    auto b = overlay_bio::create(ui_, p);
    registry_.put(keys::overlay_bio, b);
    if (root_) root_->insert(b);
    kLog("opened the biography of", selectedChar_);
  });
}

void scene_menu::pressSettings() {
  if (!mainMenuAnswers()) return;
  setState(FW_Constants::MENU_STATE_SETTING);
  if (hub_.audio) hub_.audio->stopBGMChannel(300);
  auto s = overlay_setting::create(ui_, {scope_.guard([this] {
                                     setState(FW_Constants::MENU_STATE_MAIN);
                                     auto closed = settings();
                                     registry_.clear(keys::overlay_setting);
                                     if (closed) closed->clean();  // freed inside its own report (engine/core/report.h)
                                     // The music row takes effect now, at the menu's volume.
                                     if (hub_.audio) {
                                       hub_.audio->changeBGMVolume(FW_Constants::BGMVOL_LOW);
                                       hub_.audio->playMusic();
                                     }
                                     kLog("closed the settings");
                                   })});
  registry_.put(keys::overlay_setting, s);
  if (view) view->insert(s);
  s->show();
  playClick(ui_);
  kLog("opened the settings");
}

void scene_menu::pressMoveList() {
  if (!mainMenuAnswers()) return;
  auto list = controls::overlay_movement_list::create(ui_, {selectedChar_, scope_.guard([this] {
                                                             std::swap(state_, previousState_);
                                                             auto closed = moveList();
                                                             registry_.clear(keys::overlay_movement_list);
                                                             if (closed) closed->clean();  // freed inside its own report (engine/core/report.h)
                                                             kLog("closed the move list");
                                                           })});
  registry_.put(keys::overlay_movement_list, list);
  setState(FW_Constants::MENU_STATE_MOVELIST);
  playClick(ui_);
  kLog("opened the move list of", list->selectedChar());
}

}  // namespace menus
