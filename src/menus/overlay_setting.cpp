/*
 * Builds the settings board once, in create(), and keeps no copy of the switches: slotOf() reads
 * the hub's live record, setSlot() writes it, and placeTick() moves the tick to the slot that
 * slotOf() then gives. Touch handlers hold weak references to the panel, while the fades and the
 * delayed mail run through scope_, so clean() can stop them. The caller inserts the panel and
 * calls show(); the close button leads to hide(), whose fade ends in onClose.
 */
#include "menus/overlay_setting.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/system/dialogs.h"
#include "menus/menu_common.h"
#include "menus/overlay_credits.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = menu_pictures;

namespace {

const engine::TaggedLog kLog("overlay_setting");
const std::string kTag = "overlay_setting";

// Positions from the board's centre.
constexpr double kRowY[] = {-80, 98, 172};
constexpr double kSlotX[] = {-75, 55};
constexpr double kTrackX[] = {-115, 135};
constexpr double kTrackY = 0;
// A slot's touch area runs from 60 points left of the slot's centre to 20 points right of it.
constexpr double kAreaW = 80, kAreaH = 40, kAreaLeft = 60;
constexpr double kFrameInset = 24;  // the board picture's frame, inside its edge

engine::Dialogs* dialogsOf(const FW_UIContext& ui) {
  auto* rt = ui.hub ? ui.hub->platform.runtime : nullptr;
  return rt ? rt->dialogs.get() : nullptr;
}

}  // namespace

// The order matters: entry 0 pairs with kTrackX[0], with audioSelected 1 in refreshTracks() and
// with the first address in openStore(). Swapping the two entries alone would send each store
// button to the other performer's page.
const std::array<overlay_setting::Track, 2>& overlay_setting::tracks() {
  static const std::array<Track, 2> t{{{"Volkard", "", pics::kTrackPictureBases[0]},
                                       {"Tinwyre Lads", "", pics::kTrackPictureBases[1]}}};
  return t;
}

std::shared_ptr<overlay_setting> overlay_setting::create(const FW_UIContext& ui, Options o) {
  // The panel must already be owned by a shared_ptr when build() runs, because build() calls
  // shared_from_this(). The constructor is protected, hence new instead of make_shared.
  std::shared_ptr<overlay_setting> s(new overlay_setting());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  if (!o.onClose) o.onClose = [] { kLog("onClose"); };
  s->options_ = std::move(o);
  s->build();
  s->isVisible = false;
  return s;
}

int overlay_setting::slotOf(Row row) const {
  const auto& r = ui_.hub->saveFile;
  switch (row) {
    // Any non-zero SFX or BGM counts as on; only an exact 0 gives slot 1.
    case SoundEffects: return r.SFX == 0 ? 1 : 2;
    case Music: return r.BGM == 0 ? 1 : 2;
    case Vibration: return r.vibrate ? 2 : 1;
  }
  return 2;
}

void overlay_setting::build() {
  const auto& k = ui_.hub->constants;
  std::weak_ptr<overlay_setting> weak = std::static_pointer_cast<overlay_setting>(shared_from_this());
  // Turns a member function into a touch handler. It captures a weak pointer because the panel
  // owns its buttons: a strong one stored in a button would form a cycle and the panel would never
  // be freed.
  auto on = [weak](void (overlay_setting::*fn)()) {
    return [weak, fn](const engine::input::TouchEvent&) {
      if (auto self = weak.lock()) ((*self).*fn)();
    };
  };

  // 1. The dimmer over the whole screen.
  listeners_.push_back(0);
  // The entry just pushed gives the shield a place for its listener id, so clean() removes it
  // together with the slots' ids.
  veil_ = menus::screenShield(ui_, 0.01, listeners_.back());
  insert(veil_);

  // 2. The board; its picture carries the rows' labels.
  board_ = d::Group::create();
  board_->x = k.ScreenCenterX;
  board_->y = k.ScreenCenterY;
  board_->insert(menus::picture(ui_, pics::kSettingsBoard));
  insert(board_);
  const double halfW = pics::kSettingsBoard.w / 2, halfH = pics::kSettingsBoard.h / 2;

  // 3. The rows, 4. the tracks.
  for (Row row : {SoundEffects, Music, Vibration}) buildRow(row, kRowY[row]);
  for (size_t t = 0; t < tracks().size(); ++t) buildTrack(t, kTrackX[t]);

  // 5. Close, 70 points in from the board's top-left corner.
  close_ = menus::pictureButton(ui_, "buttonClose", pics::kClose, pics::kCloseOn, on(&overlay_setting::pressClose));
  if (close_) {
    close_->isBackControl = true;  // Escape and the Back key press it
    close_->x = -halfW + 70;
    close_->y = -halfH + 70;
    board_->insert(close_);
  }

  // 6. CREDITS, 120 points in from the right edge, level with close.
  FW_ButtonParams cp;
  cp.id = "buttonCredits";
  cp.defaultFile = pics::kCreditsButton.file;
  cp.width = pics::kCreditsButton.w;
  cp.height = pics::kCreditsButton.h;
  cp.onPress = on(&overlay_setting::pressCredits);
  if ((credits_ = FW_Button::create(ui_, cp))) {
    credits_->x = halfW - 120;
    credits_->y = -halfH + 70;
    board_->insert(credits_);
  }

  // 7. HELP under CREDITS, 70 points above the bottom edge.
  FW_ButtonParams hp;
  hp.id = "buttonHelp";
  hp.defaultFile = pics::kHelpButton.file;
  hp.width = pics::kHelpButton.w;
  hp.height = pics::kHelpButton.h;
  hp.label = "HELP";
  hp.fontSize = 36;
  const auto c = FW_Constants::TEXT_BUTTON_COIN_COLOR;
  hp.labelColor = {c.r, c.g, c.b, 1};
  hp.useShadow = true;
  hp.shadowPosition = {-1, 2};
  hp.onPress = on(&overlay_setting::pressHelp);
  if ((help_ = FW_Button::create(ui_, hp))) {
    help_->x = halfW - 120;
    help_->y = halfH - 70;
    board_->insert(help_);
  }

  // 8. Every tick on its slot, every value written back unchanged.
  for (Row row : {SoundEffects, Music, Vibration}) setSlot(row, slotOf(row));
}

void overlay_setting::buildRow(Row row, double y) {
  std::weak_ptr<overlay_setting> weak = std::static_pointer_cast<overlay_setting>(shared_from_this());
  for (int slot = 1; slot <= 2; ++slot) {
    const double x = kSlotX[slot - 1];
    auto pic = menus::picture(ui_, pics::kCheckSlot);
    pic->x = x;
    pic->y = y;
    board_->insert(pic);
    slots_[row][size_t(slot - 1)] = pic;
    auto area = d::Rect::create(kAreaW, kAreaH);
    // For the slot at -75 the area spans -135 to -55, so its centre is -75 - 60 + 40 = -95. The
    // slot at 55 gets -5 to 75, which leaves a gap between the two.
    area->x = x - kAreaLeft + kAreaW / 2;
    area->y = y;
    area->isVisible = false;
    area->isHitTestable = true;
    board_->insert(area);
    areas_[row][size_t(slot - 1)] = area;
    listeners_.push_back(ui_.touch->addListener(area->handle(), [weak, row, slot](const engine::input::TouchEvent& e) {
      auto self = weak.lock();
      if (!self) return false;
      // Only the start of a touch switches the slot; the later phases are still claimed by
      // returning true.
      if (e.phase == engine::input::TouchPhase::Began) self->touchSlot(row, slot);
      return true;
    }));
  }
  ticks_[row] = menus::picture(ui_, pics::kTick);
  // Only the height is set here; the x comes from placeTick() when build() calls setSlot() at its
  // end.
  ticks_[row]->y = y;
  board_->insert(ticks_[row]);
}

void overlay_setting::buildTrack(size_t track, double x) {
  const auto& t = tracks()[track];
  const double s = pics::kTrackPictureSize;
  std::weak_ptr<overlay_setting> weak = std::static_pointer_cast<overlay_setting>(shared_from_this());
  auto pic = d::Image::create(*ui_.textures, std::string(t.picture) + ".png", s, s);
  pic->x = x;
  pic->y = kTrackY;
  board_->insert(pic);
  trackPictures_[track] = pic;
  const double textLeft = x + s / 2 + 10, top = kTrackY - s / 2;
  auto singer = FW_makeText(ui_, std::string(t.SINGER), std::string(FW_Constants::DEFAULT_FONT), 30);
  singer->anchorX = 0;
  singer->anchorY = 0;
  singer->x = textLeft;
  singer->y = top;
  singer->setFillColor(0.2, 0.1, 0.04);
  // A long name shrinks to stay inside the board's frame.
  const double room = pics::kSettingsBoard.w / 2 - kFrameInset - textLeft;
  // Both scales shrink alike to keep the letters' proportions: a name 200 points wide with room
  // for 150 is drawn at 0.75. The left anchor keeps its start at textLeft.
  if (singer->width() > room) singer->xScale = singer->yScale = room / singer->width();
  board_->insert(singer);
  auto title = FW_makeText(ui_, std::string(t.TITLE), std::string(FW_Constants::DEFAULT_FONT), 30);
  title->anchorX = 0;
  title->anchorY = 0;
  title->x = textLeft;
  title->y = top + singer->height();
  title->setFillColor(0.2, 0.1, 0.04);
  board_->insert(title);
  store_[track] = menus::pictureButton(ui_, "buttonStore", pics::kStore, pics::kStoreOn,
                                       [weak, track](const engine::input::TouchEvent&) {
                                         if (auto self = weak.lock()) self->openStore(track);
                                       });
  if (store_[track]) {
    store_[track]->x = textLeft + pics::kStore.w / 2;
    store_[track]->y = kTrackY + s / 2 - 13;
    board_->insert(store_[track]);
  }
}

void overlay_setting::refreshTracks() {
  // audioSelected counts from 1: with 2, track index 1 gets the Selected picture and index 0 the
  // plain one. A value matching neither leaves both plain.
  const int selected = ui_.hub->saveFile.audioSelected;
  for (size_t t = 0; t < tracks().size(); ++t) {
    auto& old = trackPictures_[t];
    const std::string file = std::string(tracks()[t].picture) + (int(t) + 1 == selected ? "Selected.png" : ".png");
    auto pic = d::Image::create(*ui_.textures, file, pics::kTrackPictureSize, pics::kTrackPictureSize);
    pic->x = old->x;
    pic->y = old->y;
    // Inserted at the old picture's index before that one is removed, so the stacking order stays
    // as it was. The max() keeps an index of -1 from becoming a huge size_t.
    board_->insert(size_t(std::max(0, board_->indexOf(*old))), pic);
    old->removeSelf();
    old = pic;
  }
}

void overlay_setting::touchSlot(Row row, int slot) {
  if (slotOf(row) == slot) return;
  menus::playClick(ui_);  // before the change: turning sound effects off still clicks
  setSlot(row, slot);
}

void overlay_setting::setSlot(Row row, int slot) {
  auto& r = ui_.hub->saveFile;
  switch (row) {
    case SoundEffects: r.SFX = slot - 1; break;
    case Music: r.BGM = slot - 1; break;
    case Vibration: r.vibrate = slot == 2; break;
  }
  placeTick(row);
}

void overlay_setting::placeTick(Row row) {
  const auto& pic = slots_[row][size_t(slotOf(row) - 1)];
  ticks_[row]->x = pic->x;
  ticks_[row]->y = pic->y;
}

void overlay_setting::show() {
  refreshTracks();
  isVisible = true;
  alpha = 1;
  // pressClose() disables the button, so a panel shown again needs it enabled.
  if (close_) close_->SetEnabled(true);
  veil_->alpha = 0.01;
  tw::Params p;
  p.props.alpha = kDimmerAlpha;
  p.time = kFadeMs;
  p.tag = kTag;
  scope_.to(veil_, p);
}

void overlay_setting::hide() {
  tw::Params p;
  p.props.alpha = 0.01;
  p.time = kFadeMs;
  p.tag = kTag;
  p.onComplete = [this] {
    // Runs when the dimmer's fade ends; until then the board stays in view. Hiding comes first
    // because the panel may no longer exist once onClose returns, so nothing may follow that call.
    isVisible = false;
    if (options_.onClose) options_.onClose();  // the owner may clean and free this panel here
  };
  scope_.to(veil_, p);
}

void overlay_setting::pressClose() {
  // The button stays disabled through the fade, so a second press can't start another hide() and
  // call onClose twice.
  if (!close_ || !close_->IsEnabled()) return;
  menus::playClick(ui_);
  close_->SetEnabled(false);
  hide();
}

void overlay_setting::pressCredits() {
  // creditsPanel_ doubles as the open flag: while it is set, another press returns here, and the
  // page's close callback resets it so that CREDITS works again.
  if (creditsPanel_) return;
  menus::playClick(ui_);
  creditsPanel_ = menus::overlay_credits::create(ui_, {[this] {
                                                  if (!creditsPanel_) return;
                                                  creditsPanel_->clean();
                                                  creditsPanel_.reset();
                                                }});
  // Over everything on the screen, not inside the panel.
  if (ui_.root) ui_.root->insert(creditsPanel_);
  else insert(creditsPanel_);
  creditsPanel_->show();
}

void overlay_setting::pressHelp() {
  // No click: the mail composer opens half a second later.
  FW_Globals* hub = ui_.hub;
  // Captures the hub pointer and a copy of the context instead of the panel. The scope owns the
  // timer, so cleaning the panel within the 500 ms drops the mail.
  scope_.performWithDelay(kMailDelayMs, [hub, ui = ui_] {
    engine::MailOptions mail;
    mail.to = {hub->constants.build.SUPPORTEMAIL};
    mail.subject = "I have a question about " + std::string(FW_Constants::APPNAME);
    mail.body = "Tell us about it:";
    if (auto* dialogs = dialogsOf(ui)) dialogs->showMailComposer(mail);
    else kLog("no mail composer on this platform");
  });
}

void overlay_setting::openStore(size_t track) {
  // No click: the browser takes over.
  const auto& b = ui_.hub->constants.build;
  const std::string& url = track == 0 ? b.STORE_PAGE_VOLKARD : b.STORE_PAGE_TINWYRE_LADS;
  auto* dialogs = dialogsOf(ui_);
  if (url.empty() || !dialogs) {
    kLog("no store page for", tracks()[track].SINGER);
    return;
  }
  if (!dialogs->openURL(url)) kLog("the store page of", tracks()[track].SINGER, "is not a web address; not opened");
}

void overlay_setting::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  // The scope stops first, so no fade or timer can call back into parts being taken down.
  // removeSelf() comes last because the parent may hold the final reference to the panel.
  scope_.clean();
  // The credits page may hang under the root, in which case removing this panel would not take it
  // away.
  if (creditsPanel_) creditsPanel_->clean();
  creditsPanel_.reset();
  for (const auto& b : {close_, credits_, help_, store_[0], store_[1]})
    if (b) b->clean();
  for (auto id : listeners_) ui_.touch->removeListener(id);
  removeSelf();
}
