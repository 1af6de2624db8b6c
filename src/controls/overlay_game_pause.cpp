/*
 * Builds the pause screen once, hidden, and sends its button presses through press(), which asks
 * refuses() whether the tutorial allows them, plays the click and then calls the owner or opens a
 * child screen. The move list and the settings panel are such children: a non-null moveList_ or
 * settings_ means that one is open, and its close callback cleans it and clears the pointer. The
 * fight is told of a resume through hide(), not by the button itself. clean() ends the scope's
 * work, closes open children and takes out the touch listener that build() added.
 */
#include "controls/overlay_game_pause.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "menus/overlay_setting.h"

namespace controls {

namespace d = engine::display;
namespace pics = controls_pictures;

namespace {
// The title's middle above the screen's: high enough that a lesson banner's band fits between
// it and RESUME.
constexpr double kTitleAboveCentre = 258;

// Forwards the SettingsScreen calls to the menus' panel. node() hands out the same shared object,
// so the display tree and this adapter hold it together.
class SettingsPanel final : public SettingsScreen {
 public:
  explicit SettingsPanel(std::shared_ptr<overlay_setting> s) : s_(std::move(s)) {}
  engine::display::NodePtr node() override { return s_; }
  void show() override { s_->show(); }
  void clean() override { s_->clean(); }

 private:
  std::shared_ptr<overlay_setting> s_;
};

}  // namespace

SettingsFactory settingsPanel() {
  return [](const FW_UIContext& ui, std::function<void()> onClose) -> std::shared_ptr<SettingsScreen> {
    return std::make_shared<SettingsPanel>(overlay_setting::create(ui, {std::move(onClose)}));
  };
}

std::shared_ptr<overlay_game_pause> overlay_game_pause::create(const FW_UIContext& ui, Options o) {
  std::shared_ptr<overlay_game_pause> p(new overlay_game_pause());
  p->ui_ = ui;
  p->scope_.bind(ui.timers, ui.transitions);
  // tutorial_ is never null from here on, so the other methods use it unchecked. A state passed in
  // by the caller is only pointed at and has to outlive the screen.
  p->tutorial_ = o.tutorial ? o.tutorial : &p->noTutorial_;
  if (o.selectedChar.empty() && ui.hub) o.selectedChar = ui.hub->saveFile.lastChar;
  if (!o.newSettings) o.newSettings = settingsPanel();
  p->options_ = std::move(o);
  // build() calls shared_from_this(), which works only once a shared_ptr owns the object, so this
  // cannot move into the constructor. It also reads ui_ and options_, set above.
  p->build();
  return p;
}

void overlay_game_pause::build() {
  const auto& k = ui_.hub->constants;
  std::weak_ptr<overlay_game_pause> weak = std::static_pointer_cast<overlay_game_pause>(shared_from_this());
  auto cover = [&](double a) {
    auto r = d::Rect::create(k.ScreenWidth, k.ScreenHeight);
    r->x = k.ScreenLeftX + k.ScreenWidth / 2;
    r->y = k.ScreenTopY + k.ScreenHeight / 2;
    r->setFillColor(0, 0, 0);
    r->alpha = a;
    insert(r);
    return r;
  };
  // Inserted first, so it lies behind everything else. Its listener answers true to each touch it
  // receives and does nothing more with it.
  shield_ = cover(0.01);
  shieldListener_ = ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; });
  veil_ = cover(0.8);

  // Without the atlas the screen still works, but title() stays null.
  if (auto atlas = gameplayAtlas(ui_)) {
    title_ = atlas.image("UI_Paused");
    title_->x = k.ScreenCenterX;
    title_->y = k.ScreenCenterY - kTitleAboveCentre;
    insert(title_);
  }

  // Offsets from the screen's middle, 90 apart: Resume sits 100 above it and Forfeit 260 below.
  const double column[] = {-100, -10, 80, 170, 260};
  auto make = [&](ButtonIndex b, const pics::Picture& normal, const pics::Picture& pressed, const char* id, double x,
                  double y) {
    // The screen owns the button and the button owns this callback, so a strong capture would keep
    // both alive for good.
    auto button = pictureButton(ui_, id, normal, pressed, [weak, b](const engine::input::TouchEvent&) {
      if (auto self = weak.lock()) self->press(b);
    });
    // A button that could not be made leaves its entry in buttons_ null, which is why the tutorial
    // methods and clean() test for it.
    if (!button) return;
    button->x = x;
    button->y = y;
    insert(button);
    buttons_[size_t(b)] = button;
    if (b == Resume) button->isBackControl = true;  // Escape and the Back key press it
  };
  // The table's index becomes the ButtonIndex, so kPauseButtons must keep the enum's order and
  // hold no more entries than column has offsets.
  for (size_t i = 0; i < pics::kPauseButtons.size(); ++i) {
    const auto& pb = pics::kPauseButtons[i];
    make(ButtonIndex(i), pb.normal, pb.pressed, pb.id, k.ScreenCenterX, k.ScreenCenterY + column[i]);
  }
  make(Settings, pics::kSettings, pics::kSettingsOn, "buttonSetting", k.ScreenLeftX + 90, k.ScreenBottomY - 50);
  isVisible = false;
}

// Resume and Move list are refused only while the step asks for the equipment button; Restart,
// Forfeit and Settings during any running step as well. Equipment works the other way round: with
// a step running it is open only if the active tutorial asks for it or the step has
// FREE_BUTTON_PRESS. So in a step that asks for something else and is not free, Resume works but
// Equipment does not.
bool overlay_game_pause::refuses(ButtonIndex b) const {
  const bool asksEquip = tutorial_->IsTutorialButtonClickCondition("Equip_Button");
  const bool stepRuns = tutorial_->stepRuns();
  switch (b) {
    case Resume:
    case MoveList: return asksEquip;
    case Equipment: {
      if (!stepRuns) return false;
      const auto* step = tutorial_->currentStep();
      const bool free = step && step->FREE_BUTTON_PRESS;
      return !((asksEquip && tutorial_->active) || free);
    }
    case Restart:
    case Forfeit:
    case Settings: return asksEquip || stepRuns;
  }
  return true;
}

void overlay_game_pause::pauseFor(ButtonIndex b) {
  // A second press this soon is swallowed by the disabled button.
  auto& button = buttons_[size_t(b)];
  button->SetEnabled(false);
  std::weak_ptr<FW_Button> weak = button;
  // Each of the two buttons has its own slot name, so their timers are kept apart. The weak
  // pointer lets the button go before the 500 ms are over.
  scope_.performInSlot(b == Equipment ? "equipButton" : "moveListButton", kReenableMs, [weak] {
    if (auto btn = weak.lock()) btn->SetEnabled(true);
  });
}

void overlay_game_pause::press(ButtonIndex b) {
  if (b == Equipment && tutorial_->stepRuns()) {
    // Whether or not the press is then taken, it ends the pulse that pointed at it.
    stopTutorialPulses(ui_);
    buttons_[Equipment]->xScale = buttons_[Equipment]->yScale = 1;
  }
  if (refuses(b)) return;  // silently: no click
  // Resume's pulse ends only when the press is accepted, unlike Equipment's above, so a refused
  // Resume leaves a running pulse alone.
  if (b == Resume && tutorial_->stepRuns()) {
    stopTutorialPulses(ui_);
    buttons_[Resume]->xScale = buttons_[Resume]->yScale = 1;
  }
  playClick(ui_);
  auto keep = shared_from_this();  // the owner may clean the screen when it hears
  switch (b) {
    case Resume: hide(); break;
    case Equipment:
      if (options_.onEquipPressed) options_.onEquipPressed();
      pauseFor(Equipment);
      break;
    case MoveList:
      pauseFor(MoveList);
      openMoveList();
      break;
    case Restart:
      if (options_.onRestartPressed) options_.onRestartPressed();
      break;
    case Forfeit:
      if (options_.onExitPressed) options_.onExitPressed();
      break;
    case Settings: openSettings(); break;
  }
}

void overlay_game_pause::openMoveList() {
  // moveList_ stays set until the list has finished sliding out, so a press during that slide
  // opens no second list.
  if (moveList_) return;
  overlay_movement_list::Options o;
  o.selectedChar = options_.selectedChar;
  o.onClose = [this] {
    if (!moveList_) return;
    moveList_->clean();
    moveList_.reset();
  };
  moveList_ = overlay_movement_list::create(ui_, o);
  if (!ui_.root) insert(moveList_);  // no screen root: over the pause screen itself
}

void overlay_game_pause::openSettings() {
  if (settings_) return;
  if (ui_.hub->audio) ui_.hub->audio->stopBGMChannel(300);
  // The music comes back before the test of settings_, so it is restored even when there is no
  // panel left to clean.
  settings_ = options_.newSettings(ui_, [this] {
    if (ui_.hub->audio) {
      ui_.hub->audio->changeBGMVolume(FW_Constants::BGMVOL_HIGH);
      ui_.hub->audio->playMusic();  // stays silent while music is switched off
    }
    if (!settings_) return;
    settings_->clean();
    settings_.reset();
  });
  if (!settings_) return;
  if (ui_.root) ui_.root->insert(settings_->node());
  else insert(settings_->node());
  settings_->show();
}

void overlay_game_pause::show() { isVisible = true; }

void overlay_game_pause::hide() {
  isVisible = false;
  // Called through a local copy, because the owner may let go of this screen, and options_ with
  // it, while the callback runs.
  if (auto done = options_.onClose) done();
}

void overlay_game_pause::SetButtonAnimationForTutorial(const std::string& name) {
  std::shared_ptr<FW_Button> target;
  if (name == "Equip_Button") target = buttons_[Equipment];
  else if (name == "Resume_Button") target = buttons_[Resume];
  // A name other than the two above leaves target null and starts nothing.
  if (target) startTutorialPulse(scope_, target, tutorialPulseBig(), tutorialPulseSmall());
}

void overlay_game_pause::CancelButtonAnimationForTutorial() {
  stopTutorialPulses(ui_);
  // Which button was pulsing is not remembered, so both possible targets go back to full size.
  for (auto b : {Equipment, Resume})
    if (buttons_[b]) buttons_[b]->xScale = buttons_[b]->yScale = 1;
}

// Later calls return at once. The scope closes first, so its timers cannot reach buttons that are
// being torn down. onClose is not called from here: only hide() reports a resume.
void overlay_game_pause::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (moveList_) moveList_->clean();
  moveList_.reset();
  if (settings_) settings_->clean();
  settings_.reset();
  for (auto& b : buttons_)
    if (b) b->clean();
  ui_.touch->removeListener(shieldListener_);
  removeSelf();
}

}  // namespace controls
