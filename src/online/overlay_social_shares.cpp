/*
 * Draws a row of share buttons and carries a press through to its reward. create() builds the
 * buttons and layOut() places the ones that are switched on. A press goes through ShareTo(), which
 * makes a Run; its start() branches by network, and a share that succeeds ends in OnShareDone(),
 * which grants the prize or says thanks. The row and its runs share one ShareFlags, so a network
 * pays a prize at most once per set of flags. clean() stops the row's own timers and tweens, while
 * a Run keeps its steps in a scope of its own.
 */
#include "online/overlay_social_shares.h"

#include <algorithm>
#include <array>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/weapon_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/system/dialogs.h"
#include "engine/system/files.h"
#include "engine/tween/easing.h"
#include "fighter/character_data.h"
#include "image_sheets/sheet_drawing.h"
#include "online/share_pictures.h"
#include "online/share_watermark.h"
#include "overlay_alert.h"
#include "overlay_alert_freecredit.h"

namespace d = engine::display;
namespace tw = engine::tween;
namespace sp = share_pictures;

namespace {

const engine::TaggedLog kLog("overlay_social_shares");

constexpr int64_t kIndicatorMs = 3000;   // the activity indicator goes off at the latest then
constexpr int64_t kPopupDelayMs = 100;   // the social popup opens this long after the press
constexpr int64_t kInstagramMs = 5000;   // an accepted Instagram post counts as done then
constexpr int64_t kSnapPollMs = 1000;
constexpr int64_t kWaveEveryMs = 3000;
constexpr int64_t kWaveStaggerMs = 250;
constexpr double kSnapGapLess = 15;      // the Snapchat button stands closer to its neighbour
constexpr double kStripButtons = 3;      // the touch strip spans three Facebook buttons

// The Instagram store page the missing-app alert offers.
const engine::StorePageOptions kInstagramStore{"389801252", "com.instagram.android", {"google"}};

// The result indexes sp::kButtons, buttons_ and shown_ alike, since all three keep the same order.
// An unknown network gives the table's size, one past the end, which button() and buttonShown()
// turn into null and false.
size_t slotOf(std::string_view network) {
  for (size_t i = 0; i < sp::kButtons.size(); ++i)
    if (sp::kButtons[i].network == network) return i;
  return sp::kButtons.size();
}

// The search goes on behind the inserted text, so a replacement that contains the token itself is
// not expanded again and the loop ends. An empty token is refused because it would match at every
// position.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void click(const FW_UIContext& ui) {
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui.hub ? ui.hub->audio : nullptr))
    audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
}

}  // namespace

// Points into this struct, so the pointer is good only while the flags live. An unknown network
// gives null, which OnShareDone() treats as a share without a prize.
bool* ShareFlags::field(std::string_view network) {
  if (network == "facebook") return &facebook;
  if (network == "instagram") return &instagram;
  if (network == "twitter") return &twitter;
  if (network == "snapchat") return &snapchat;
  if (network == "android") return &android;
  return nullptr;
}

// One share, from the press to its completion. It lives as long as one of its pending steps
// (timers, the popup's answer) holds it, and keeps the owner's flags as long.
class overlay_social_shares::Run : public std::enable_shared_from_this<Run> {
 public:
  Run(const FW_UIContext& ui, std::string condition, std::string character, int lastOpponent,
           std::shared_ptr<ShareFlags> flags, std::weak_ptr<overlay_social_shares> row)
      : ui_(ui),
        condition_(std::move(condition)),
        character_(std::move(character)),
        lastOpponent_(lastOpponent),
        flags_(std::move(flags)),
        row_(std::move(row)) {
    scope_.bind(ui.timers, ui.transitions);
  }

  // Needs the Run to be owned by a shared_ptr already, as ShareTo() makes it, because the first
  // step calls shared_from_this().
  void start(const std::string& network);
  void OnShareDone(const std::string& network);

 private:
  FW_Globals& hub() const { return *ui_.hub; }
  // Looks up the text for the condition in the table of tableOf, then fills in its tokens. The
  // table's name can differ from the network's own, as ShareText() does for android.
  std::string filled(std::string_view tableOf) const {
    return overlay_social_shares::FillShareText(
        hub(), overlay_social_shares::ShareText(hub(), tableOf, condition_, character_), character_, lastOpponent_);
  }
  void indicator(bool on) const {
    if (ui_.dialogs) ui_.dialogs->setActivityIndicator(on);
  }
  void cannotSend(const std::string& network) const {
    overlay_alert::create(ui_, "Cannot send " + network + " message.",
                          "Please setup your " + network + " account or check your network connection.", {"OK"});
  }
  void openPopup(const std::string& network, const std::string& service, std::string_view textOf);
  // Hands the prize alert to the row, so the row's clean() closes it too. When the row is gone or
  // cleaned, the alert is left to stand alone.
  void keep(const std::shared_ptr<AlertSkeleton>& alert) const {
    if (auto row = row_.lock(); row && !row->cleaned()) row->prizeAlert_ = alert;
  }

  FW_UIContext ui_;
  std::string condition_, character_;
  int lastOpponent_;
  std::shared_ptr<ShareFlags> flags_;
  // Weak, so a share still waiting for its timer or popup does not keep a closed row alive. It
  // also avoids a cycle, since the row's Snapchat poll holds the Run.
  std::weak_ptr<overlay_social_shares> row_;
  // Apart from the row's scope: cleaning the row does not cancel the indicator timer, the popup
  // delay or Instagram's completion, so a share already under way can still pay.
  engine::OwnerScope scope_;  // the share's own steps
};

void overlay_social_shares::Run::start(const std::string& network) {
  auto self = shared_from_this();
  indicator(true);
  // The final blow is stamped once per capture, and only when it is what the share posts.
  if (condition_ == "gameover" && ui_.files) {
    share_watermark::stampOnce(hub(), *ui_.files, share_watermark::kFinalHitJpg);
    share_watermark::stampOnce(hub(), *ui_.files, share_watermark::kFinalHitIgo);
  }
  // A backstop for the paths that do not switch the indicator off themselves. Its callback also
  // holds the Run for these three seconds, even if nothing else does.
  scope_.performWithDelay(kIndicatorMs, [self] { self->indicator(false); });

  if (network == "instagram") {
    auto& addIn = hub().FWAddINS;
    if (!addIn || !addIn->isInstagramInstalled()) {
      std::weak_ptr<engine::Dialogs> dialogs = ui_.dialogs;
      overlay_alert::create(ui_, "Instagram missing", "You must have Instagram in order to share this photo",
                            {"OK", "GET IT!"}, [dialogs](const AlertEvent& e) {
                              // Buttons count from 1: "OK" is 1 and "GET IT!" is 2. An event whose
                              // index holds the string alternative compares unequal and is ignored
                              // as well.
                              if (e.index != std::variant<int, std::string>{2}) return;
                              if (auto d = dialogs.lock()) d->showStorePage(kInstagramStore);
                            });
      return;
    }
    hub().saveFile.IG_SHARE = 1;
    const auto posted = addIn->postToInstagram(overlay_social_shares::SharePicture(ui_, condition_, character_, network),
                                               filled("instagram"));
    // A refused post is no share: it pays nothing and says so.
    if (!posted.ok) {
      kLog("Instagram refused the post:", posted.error);
      indicator(false);
      cannotSend(network);
      return;
    }
    // Here the post's acceptance is the only answer used, so a timer stands in for completion. It
    // fires two seconds after the indicator has gone off (5000 against 3000 ms).
    scope_.performWithDelay(kInstagramMs, [self] { self->OnShareDone("instagram"); });
    return;
  }
  if (network == "snapchat") {
    if (hub().FWAddINS) hub().FWAddINS->sendSnapChat();
    // The poll runs in the row's scope, not in this Run's, so a Snapchat share is completed only
    // while the row is still open.
    if (auto row = row_.lock(); row && !row->cleaned()) row->startSnapPoll(self);
    return;
  }
  if (network == "twitter" || network == "facebook") {
    // Asked before the delayed popup, so a network without an account or connection gets the alert
    // at once. The android branch below names no service and skips this question.
    if (!ui_.dialogs || !ui_.dialogs->canShowPopup("social", network)) {
      indicator(false);
      cannotSend(network);
      return;
    }
    scope_.performWithDelay(kPopupDelayMs, [self, network] { self->openPopup(network, network, network); });
    return;
  }
  if (network == "android") {
    scope_.performWithDelay(kPopupDelayMs, [self] { self->openPopup("android", "", "android"); });
    return;
  }
  kLog("no network called", network);
  indicator(false);
}

// The three names play different parts: network picks the picture, the flag and the event, service
// is what the dialog is asked for (empty for android), and textOf picks the message table.
void overlay_social_shares::Run::openPopup(const std::string& network, const std::string& service, std::string_view textOf) {
  if (!ui_.dialogs) {
    cannotSend(network);
    return;
  }
  engine::SocialPostOptions post;
  post.message = filled(textOf);
  post.image = overlay_social_shares::SharePicture(ui_, condition_, character_, network);
  post.url = hub().socialShareURL;
  auto self = shared_from_this();
  ui_.dialogs->showSocialPopup(service, post, [self, network](const engine::PopupEvent& e) {
    self->indicator(false);
    kLog("popup", e.name, e.type, e.action, e.limitReached ? "limit reached" : "no limit");
    // Any other action, such as closing the popup, ends the share without a prize and leaves the
    // flag unset, so the player can try again.
    if (e.action == "sent") self->OnShareDone(network);
  });
}

// Only a "gameover" share can pay, and only while the network's flag is still false. A repeated
// one gets the same alert without a prize; other conditions get a plain thank-you.
void overlay_social_shares::Run::OnShareDone(const std::string& network) {
  FW_Globals& h = hub();
  h.designEvent("Share:" + condition_ + ":" + network, std::string("none"));
  bool* done = flags_->field(network);
  if (condition_ == "gameover") {
    if (done && !*done) {
      // Used only when the platform supplies no generator; the fixed seed then gives the same draw
      // each time.
      engine::Random fallback(1);
      engine::Random& random = h.platform.random ? *h.platform.random : fallback;
      std::vector<PrizeItem> prize;
      for (int id : weapon_data::RandomAddWeapons(1, "common", random)) prize.push_back({id, 1});
      // Paid and written at once: a weapon earned is never lost to a closed app.
      std::optional<std::vector<PrizeItem>> shown;
      // The alert names a weapon only if addWeapons() accepted it, so the player is not shown
      // something that was not stored.
      if (!prize.empty() && h.addWeapons(prize)) shown = prize;
      keep(overlay_alert_freeprize::create(ui_, {"Boom!", shown, {"OK"}, nullptr, std::nullopt}));
    } else {
      keep(overlay_alert_freeprize::create(ui_, {"Boom!", std::nullopt, {"OK"}, nullptr, std::nullopt}));
    }
  } else {
    overlay_alert::create(ui_, "Sweet!", "Thanks for sharing!", {"OK"});
  }
  // Set after the test above, which needs the earlier value. It is set under any condition, so
  // with a shared list a share made elsewhere also uses up that network's prize.
  if (done) *done = true;
}

// ---- the row ---------------------------------------------------------------------------

std::shared_ptr<overlay_social_shares> overlay_social_shares::create(const FW_UIContext& ui, Params p) {
  auto r = std::shared_ptr<overlay_social_shares>(new overlay_social_shares());
  r->ui_ = ui;
  r->scope_.bind(ui.timers, ui.transitions);
  FW_Globals& hub = *ui.hub;
  r->character_ = p.character.value_or(hub.saveFile.lastChar);
  // A caller that passes sharedList lets several rows count as one for the prize; without it this
  // row starts with all networks unpaid.
  r->flags_ = p.sharedList ? p.sharedList : std::make_shared<ShareFlags>();
  // Moved only after character and sharedList have been read from p.
  r->params_ = std::move(p);

  const bool android = hub.constants.isAndroid;
  // Must follow the order of sp::kButtons, because layOut() pairs the two by index. On Android one
  // button stands for Facebook and Twitter together and shows if either is on.
  const std::vector<bool> shown{android && (hub.FB_ON == 1 || hub.TW_ON == 1), !android && hub.FB_ON == 1,
                                !android && hub.TW_ON == 1, hub.IG_ON == 1, hub.SNAPCHATHACK_ON == 1};

  // The strip under the buttons takes every touch, so none reaches what lies behind.
  const double gap = r->params_.spaceBetweenButtons;
  const double fbW = sp::kButtons[slotOf("facebook")].normal.w, fbH = sp::kButtons[slotOf("facebook")].normal.h;
  // Three buttons have two gaps between them: with a width of 100 and a gap of 10 the strip is 320
  // wide.
  r->strip_ = d::Rect::create(kStripButtons * fbW + (kStripButtons - 1) * gap, fbH);
  r->strip_->anchorX = 0;
  r->strip_->setFillColor(0, 0, 0);
  r->strip_->alpha = 0.01;
  r->insert(r->strip_);
  r->stripListener_ = ui.touch->addListener(r->strip_->handle(), [](const engine::input::TouchEvent&) { return true; });

  auto atlas = image_sheets::openAtlas(*ui.atlases, *ui.textures, sp::kAtlas);
  for (const auto& b : sp::kButtons) {
    FW_ButtonParams bp;
    bp.id = b.id;
    if (b.frame) {
      if (atlas) {
        bp.sheet = atlas.sheet;
        bp.defaultFrame = atlas.module->getFrameIndex(b.frame);
        // The pressed picture is the frame with the same name plus "On".
        bp.overFrame = atlas.module->getFrameIndex(std::string(b.frame) + "On");
      }
    } else {
      bp.defaultFile = b.normal.file;
      bp.overFile = b.pressed.file;
      bp.width = b.normal.w;
      bp.height = b.normal.h;
    }
    const std::string network(b.network);
    // Captures a plain pointer because the row owns the button; a shared one would make a cycle
    // and the row would never be freed.
    bp.onPress = r->scope_.guard([self = r.get(), network](const engine::input::TouchEvent&) {
      click(self->ui_);
      self->ShareTo(network);
    });
    auto button = FW_Button::create(ui, std::move(bp));
    if (button) r->insert(button);
    // A button that could not be made is stored as null, so later buttons keep their index.
    r->buttons_.push_back(button);
  }
  r->layOut(shown);
  return r;
}

overlay_social_shares::~overlay_social_shares() = default;

// Places the shown buttons from left to right, each centre being the last centre plus both half
// widths and the gap. With widths of 100 and a gap of 10, two buttons centre at 50 and 160 and
// realWidth is 210. A Snapchat button after them gets a gap of 10 - 15 = -5, so it centres at 255
// and realWidth becomes 305.
void overlay_social_shares::layOut(const std::vector<bool>& shown) {
  shown_ = shown;
  const double gap = params_.spaceBetweenButtons;
  std::optional<double> lastCentre;
  double lastHalf = 0;
  realWidth = 0;
  for (size_t i = 0; i < sp::kButtons.size(); ++i) {
    const auto& b = buttons_[i];
    if (!shown_[i] || !b) {
      if (b) b->isVisible = false;
      // Clears the entry of a missing button too, so buttonShown() reports what is really there.
      shown_[i] = false;
      continue;
    }
    const double half = sp::kButtons[i].normal.w / 2;
    const double between = sp::kButtons[i].network == "snapchat" ? gap - kSnapGapLess : gap;
    const double centre = lastCentre ? *lastCentre + lastHalf + half + between : half;
    b->x = centre;
    b->y = 0;
    lastCentre = centre;
    lastHalf = half;
    realWidth = centre + half;
  }
}

std::shared_ptr<FW_Button> overlay_social_shares::button(std::string_view network) const {
  const size_t i = slotOf(network);
  return i < buttons_.size() ? buttons_[i] : nullptr;
}

bool overlay_social_shares::buttonShown(std::string_view network) const {
  const size_t i = slotOf(network);
  return i < shown_.size() && shown_[i];
}

void overlay_social_shares::show() {
  if (cleaned()) return;
  // Shrinks the buttons so that the first wave makes them grow into view. The android button is
  // left at full size.
  for (const auto& b : buttons_)
    if (b && b->id != sp::kButtons[slotOf("android")].id) b->xScale = b->yScale = 0.01;
  PlayButtonWave();
  scope_.performInSlot("wave", kWaveEveryMs, [this] { PlayButtonWave(); }, 0);
}

// Starts one button every 250 ms. Of four, the last starts at 750 ms and needs 500 + 1000 ms, so
// the wave ends at 2250 ms, before the next one at 3000. A hidden button still takes its turn,
// which leaves a pause in the wave.
void overlay_social_shares::PlayButtonWave() {
  if (cleaned()) return;
  static constexpr std::array<std::string_view, 4> kElsewhere{"facebook", "twitter", "instagram", "snapchat"};
  static constexpr std::array<std::string_view, 3> kAndroid{"android", "instagram", "snapchat"};
  std::vector<std::string_view> order;
  if (ui_.hub->constants.isAndroid) order.assign(kAndroid.begin(), kAndroid.end());
  else order.assign(kElsewhere.begin(), kElsewhere.end());
  for (size_t i = 0; i < order.size(); ++i) {
    auto b = button(order[i]);
    if (!b) continue;
    // Holds the button by a handle, not by ownership, so a delayed step finds nothing to move once
    // the button is gone.
    auto grow = [this, h = d::NodeHandle(b)] {
      auto node = h.lock();
      if (!node) return;
      tw::Params up, back;
      up.props.xScale = up.props.yScale = 1.5;
      up.time = 500;
      up.easing = tw::easing::inSine;
      up.tag = kTag;
      back.props.xScale = back.props.yScale = 1;
      back.time = 1000;
      back.delay = up.time;  // a chain by delay: back starts where up ended
      back.easing = tw::easing::outBack;
      back.tag = kTag;
      scope_.to(node, up);
      scope_.to(node, back);
    };
    if (i == 0) grow();
    else scope_.performWithDelay(kWaveStaggerMs * int64_t(i), grow);
  }
}

void overlay_social_shares::ShareTo(const std::string& network) {
  if (cleaned()) return;
  auto self = std::static_pointer_cast<overlay_social_shares>(shared_from_this());
  // Each press gets its own Run, but all of them use the row's flags_, so pressing twice does not
  // open a second prize.
  auto run = std::make_shared<Run>(ui_, params_.condition, character_, params_.lastOpponent, flags_, self);
  run->start(network);
}

void overlay_social_shares::startSnapPoll(const std::shared_ptr<Run>& run) {
  // One poll at a time: another press restarts it (in its slot).
  scope_.performInSlot(
      "snapPoll", kSnapPollMs,
      [this, run] {
        FW_Globals& hub = *ui_.hub;
        if (!hub.isSnapChatShare) return;
        scope_.cancelSlot("snapPoll");
        // Lowered before completion, so one signal from Snapchat counts as one share and the next
        // poll does not take it again.
        hub.isSnapChatShare = false;
        run->OnShareDone("snapchat");
      },
      0);
}

void overlay_social_shares::clean() {
  if (cleaned()) return;
  auto keep = shared_from_this();  // the steps below may drop the owner's last hold
  // Goes first, so no wave or poll can run on buttons that are being taken down below.
  scope_.clean();
  if (prizeAlert_ && !prizeAlert_->cleaned()) prizeAlert_->clean();
  prizeAlert_.reset();
  for (const auto& b : buttons_)
    if (b) b->clean();
  if (stripListener_) ui_.touch->removeListener(stripListener_);
  // Zero stands for no listener, as the test above reads it.
  stripListener_ = 0;
  removeSelf();
}

// ---- the share's data --------------------------------------------------------------------

std::string overlay_social_shares::FillShareText(const FW_Globals& hub, std::string text, const std::string& character,
                                                 int lastOpponent) {
  // Handles of a character missing from the table stay at their defaults, so their tokens are
  // still replaced and do not show up raw in the post.
  if (text.empty()) return text;
  character_data::SocialHandles handles;
  if (auto it = character_data::SOCIAL_HANDLES().find(character); it != character_data::SOCIAL_HANDLES().end())
    handles = it->second;
  replaceAll(text, "@T_ID", handles.TWITTER);
  replaceAll(text, "@IG_ID", handles.INSTAGRAM);
  replaceAll(text, "@FB_ID", handles.FACEBOOK);
  replaceAll(text, "@VN_ID", handles.VINE);
  replaceAll(text, "@YT_ID", handles.YOUTUBE);
  replaceAll(text, "@S_MSG", hub.socialShareURL);
  if (auto it = hub.saveFile.charProgressData.find(character); it != hub.saveFile.charProgressData.end()) {
    const auto& ladder = it->second.opponentList;
    // lastOpponent counts from 1, so 1 reads ladder[0]. Outside 1 to ladder.size() the token is
    // left as it stands, which keeps the index in bounds.
    if (lastOpponent >= 1 && size_t(lastOpponent) <= ladder.size()) replaceAll(text, "@OT_ID", ladder[size_t(lastOpponent - 1)]);
  }
  // The name goes in without spaces: "A B" becomes "AB". The lookups above need the name with its
  // spaces, so only this copy is changed.
  std::string joined = character;
  std::erase(joined, ' ');
  replaceAll(text, "@C_ID", joined);
  return text;
}

std::string overlay_social_shares::ShareText(const FW_Globals& hub, std::string_view network,
                                             const std::string& condition, const std::string& character) {
  // Builds the table's name: "facebook" gives "facebookMessage", and a character with no or an
  // empty bio gives "facebookMessage_non_contract". Android borrows Twitter's tables. A missing
  // table or condition yields an empty text, which FillShareText() passes through.
  std::string table = network == "android" ? "twitter" : std::string(network);
  table += "Message";
  auto bio = character_data::CHAR_BIO().find(character);
  if (bio == character_data::CHAR_BIO().end() || bio->second.empty()) table += "_non_contract";
  const auto* texts = hub.constants.shareTable(table);
  if (!texts) return {};
  auto it = texts->find(condition);
  return it == texts->end() ? std::string() : it->second;
}

std::string overlay_social_shares::SharePicture(const FW_UIContext& ui, const std::string& condition,
                                                const std::string& character, std::string_view network) {
  // Instagram on iOS takes the .igo copy under its relative name; the other cases get a full path
  // when a file system is present.
  const bool iosInstagram = network == "instagram" && ui.hub->constants.isIOS;
  if (condition == "gameover") {
    if (iosInstagram) return share_watermark::kFinalHitIgo;
    // The final blow is captured during play and so lies in Documents, while the character
    // pictures below come with the app in Resources.
    return ui.files ? ui.files->pathFor(share_watermark::kFinalHitJpg, engine::Folder::Documents).string()
                    : std::string(share_watermark::kFinalHitJpg);
  }
  std::string asset;
  if (auto it = character_data::CHARACTER_ASSETS_INDEX().find(character); it != character_data::CHARACTER_ASSETS_INDEX().end())
    asset = std::to_string(it->second);
  if (iosInstagram) return "Images/Share/" + asset + ".igo";
  // An asset index of 12 gives "Images/Share/12.jpg".
  const std::string name = "Images/Share/" + asset + ".jpg";
  return ui.files ? ui.files->pathFor(name, engine::Folder::Resources).string() : name;
}
