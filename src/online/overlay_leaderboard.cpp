/*
 * Shows the ranking screen: a strip with a worldwide entry and the fighters, and below it the
 * board of the chosen one. selectKey drives a change of board: it cancels the running call, moves
 * the frame, paints from the save's cache and, if asked, fetches. An answer goes through
 * onWorldwide or onLeaders into the cache, and painting reads only that cache, so old rows remain
 * when a call fails. key_ holds the chosen entry, call_ the running request and failed_ whether
 * the current board could not be loaded. create builds the screen hidden, show slides it in,
 * pressBack slides it out, and clean releases it.
 */
#include "online/overlay_leaderboard.h"

#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "career/career_pictures.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"
#include "image_sheets/sheet_drawing.h"
#include "menus/menu_common.h"
#include "online/api_connection.h"
#include "online/leaderboard_layout.h"
#include "overlay_alert.h"
#include "utils.h"

namespace online {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = menu_pictures;
using engine::input::TouchPhase;

namespace {

const engine::TaggedLog kLog("overlay_leaderboard");
constexpr const char* kAtlas = "image_sheets.leaderboards_screen";
constexpr const char* kPrefix = "leaderboards_screen_";

using leaderboard_layout::Column;
constexpr const auto& kWorldwideColumns = leaderboard_layout::kWorldwide;
constexpr const auto& kCharacterColumns = leaderboard_layout::kCharacter;
// Where the parts stand from the screen's top: the title's middle, the strip's top and height.
constexpr double kTitleY = 42, kStripTop = 80, kStripGap = 8, kListGap = 4;
constexpr double kGaugeX = 75, kBoardLeftWithGauge = 150;
constexpr double kBackTop = 10;  // Back's top: its circle clear of the strip's selection frame

// The cached figures are doubles; llround takes halves away from zero, so 2.5 becomes "3". dotted
// rounds the same way before grouping the digits.
std::string whole(double v) { return std::to_string(static_cast<long long>(std::llround(v))); }
std::string dotted(double v) { return utils::DotNumber(static_cast<long long>(std::llround(v))); }

// Both must hold: the save's flag is set and the id is on the controlled list. With the flag off
// nothing is hidden.
bool hiddenByServer(const FW_Globals& hub, const std::string& id) {
  if (!hub.saveFile.hideChar) return false;
  const auto& hidden = character_data::IS_VISIBILITY_CONTROLED_BY_SERVER();
  return std::find(hidden.begin(), hidden.end(), id) != hidden.end();
}

// Fixes how many rows buildBoard makes, and through rows.size() how many entries of an answer are
// stored.
size_t boardRowCount(overlay_leaderboard::Board b) {
  return b == overlay_leaderboard::Board::Worldwide ? character_data::CHARACTER_SELECT_LIST().size()
                                                    : size_t(FW_Constants::PER_CHARACTER_LB_TO_SHOW);
}

}  // namespace

// ---- the cache rules -----------------------------------------------------------------------

void overlay_leaderboard::storeWorldwide(SavedRecord& record, const std::vector<WorldwideEntry>& rows, size_t boardRows) {
  // The cache keeps its length; old names and fame are wiped first, so a shorter answer leaves no
  // old fighters below the new ones.
  auto& cache = record.lastWorldwide;
  for (auto& r : cache) {
    r.NAME.clear();
    r.FAME = 0;
  }
  // The smallest of the three bounds each index: 12 answered rows on a board of 11 with a cache of
  // 10 store 10.
  const size_t n = std::min({boardRows, cache.size(), rows.size()});
  for (size_t i = 0; i < n; ++i) {
    cache[i].NAME = rows[i].name;
    cache[i].FAME = double(rows[i].fame);
    cache[i].PLAYER_COUNT = double(rows[i].player_count);
  }
}

// Rewrites one fighter's cached rows from an answer, with the player's own standing put in if it
// lies below them. Touches only the record, so painting is left to the caller.
void overlay_leaderboard::storeLeaders(SavedRecord& record, const std::string& character, const LeadersAnswer& answer,
                                       size_t boardRows, const std::string& playerID, const std::string& playerName) {
  auto& rows = record.lastLeaderboardLoaded[character];
  // Grows the list to the board's size but never shrinks it; the reference from operator[] also
  // creates the entry on a fighter's first answer.
  rows.resize(std::max(rows.size(), boardRows));
  for (auto& r : rows) {
    r.RANK = 0;
    r.NAME.clear();
    // An empty string, not an absent id. paintCharacter therefore has to rule out an empty player
    // id before comparing.
    r.ID = std::string();
    r.AMOUNT = 0;
    r.BELT = 0;
    r.MEDAL = 0;
  }
  const size_t n = std::min(boardRows, answer.leaders.size());
  for (size_t i = 0; i < n; ++i) {
    const auto& l = answer.leaders[i];
    rows[i].RANK = double(l.rank);
    rows[i].NAME = l.username;
    rows[i].ID = l.user_id;
    rows[i].AMOUNT = double(l.score);
    rows[i].BELT = double(l.belts);
    rows[i].MEDAL = double(l.medals);
  }
  // A player below the rows shown sees their own standing in the last one.
  if (n >= 1 && answer.rank > int64_t(n)) {
    // With 10 leaders and the player ranked 57, the tenth row becomes the player's and that leader
    // is dropped; at rank 10 nothing is replaced. The test for at least one row keeps the index
    // from falling below zero.
    auto& own = rows[n - 1];
    own.RANK = double(answer.rank);
    own.NAME = playerName;
    own.ID = playerID;
    own.AMOUNT = double(answer.score);
    own.BELT = double(answer.belts);
    own.MEDAL = double(answer.medals);
  }
}

// ---- building ----------------------------------------------------------------------------------

std::shared_ptr<overlay_leaderboard> overlay_leaderboard::create(const FW_UIContext& ui, Params params) {
  // The object must be owned by a shared_ptr before build runs, because build takes weak
  // references through shared_from_this. The scope is likewise bound first.
  std::shared_ptr<overlay_leaderboard> s(new overlay_leaderboard());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  // Stands in for callbacks the caller left out: each one then only logs its name.
  auto says = [](const char* what) { return [what] { kLog(what); }; };
  if (!params.onClose) params.onClose = says("onClose");
  if (!params.onAnimationFinish) params.onAnimationFinish = says("onAnimationFinish");
  if (!params.onCloseAnimationFinish) params.onCloseAnimationFinish = says("onCloseAnimationFinish");
  s->params_ = std::move(params);
  s->build();
  s->isVisible = false;
  return s;
}

// One full screen height above the resting place of 0; show starts here and pressBack ends here.
double overlay_leaderboard::hiddenY() const { return -ui_.hub->constants.ScreenHeight; }

const std::shared_ptr<d::Group>& overlay_leaderboard::boardGroup(Board which) const {
  return which == Board::Worldwide ? worldwide_.group : character_.group;
}

// The order matters: buildStrip sets stripY_, which buildBoard reads; the gauge is placed from the
// character board; and selectKey at the end needs all of them.
void overlay_leaderboard::build() {
  const auto& k = ui_.hub->constants;
  std::weak_ptr<overlay_leaderboard> weak = std::static_pointer_cast<overlay_leaderboard>(shared_from_this());

  listeners_.push_back(0);
  shield_ = menus::screenShield(ui_, 0.01, listeners_.back());
  insert(shield_);
  background_ = menus::picture(ui_, pics::kMenuBackground);
  background_->x = k.ScreenCenterX;
  background_->y = k.ScreenCenterY;
  insert(background_);

  buildStrip();
  buildBoard(worldwide_, Board::Worldwide);
  buildBoard(character_, Board::Character);

  gauge_ = fame_gauge::create(ui_);
  gauge_->xScale = gauge_->yScale = kGaugeScale;
  gauge_->x = k.ScreenLeftX + kGaugeX;
  // Its top level with the board's header.
  const double headerTop = character_.group->y - character_.group->child(0)->height() / 2 * kBoardScale;
  // y is the gauge's middle, so half its scaled height is added to bring its top to the header's.
  gauge_->y = headerTop + career_pictures::kGaugeBarSize.h / 2 * kGaugeScale;
  insert(gauge_);

  // The spinner is optional; without its atlas or sequence loading_ stays null and the code that
  // uses it tests for that.
  if (auto atlas = image_sheets::openAtlas(*ui_.atlases, *ui_.textures, kAtlas)) {
    if (const auto* seq = image_sheets::findSequence(kAtlas, "loading")) {
      loading_ = d::Sprite::create(atlas.sheet, {image_sheets::toSequenceDef(*seq)});
      loading_->x = k.ScreenCenterX;
      loading_->y = k.ScreenCenterY;
      loading_->isVisible = false;
      insert(loading_);
    }
  }

  // Captures the screen weakly. The screen holds the button, so a strong pointer here would form a
  // cycle and keep both alive.
  back_ = menus::pictureButton(ui_, "buttonBack", pics::kBack, pics::kBackClick, [weak](const engine::input::TouchEvent&) {
    if (auto self = weak.lock()) self->pressBack();
  });
  if (back_) {
    back_->isBackControl = true;  // Escape and the Back key press it
    back_->x = k.ScreenLeftX + 20 + pics::kBack.w / 2;
    back_->y = k.ScreenTopY + kBackTop + pics::kBack.h / 2;
    insert(back_);
  }

  // The starting character's board, painted from the cache; show() fetches.
  std::string start = params_.char_.value_or(ui_.hub->saveFile.lastChar);
  if (!character_data::isSelectable(start)) {
    kLog("the starting character", character_data::printableId(start), "has no board; the worldwide board is shown");
    start = kWorldwide;
  }
  // Neither animated nor fetched: the screen is still hidden, and the cache gives it rows before
  // the first answer.
  selectKey(start, false, false);
}

void overlay_leaderboard::buildStrip() {
  const auto& k = ui_.hub->constants;
  std::weak_ptr<overlay_leaderboard> weak = std::static_pointer_cast<overlay_leaderboard>(shared_from_this());
  // The factor 1.1 is the bar's yScale below and appears again in buildBoard's stripBottom; the
  // three must stay equal or the board will not sit right under the strip.
  const double h = pics::kAvatarStrip.h * 1.1;
  stripY_ = k.ScreenTopY + kStripTop + h / 2;
  auto bar = menus::picture(ui_, pics::kAvatarStrip);
  bar->yScale = 1.1;
  bar->x = k.ScreenCenterX;
  bar->y = stripY_;
  bar->name = "avatar_container";
  insert(bar);

  // The worldwide entry takes index 0 and the fighters follow in list order, which is why the loop
  // below picks its picture by i == 0.
  std::vector<std::string> keys{kWorldwide};
  for (const auto& id : character_data::CHARACTER_SELECT_LIST()) keys.push_back(id);
  engine::widgets::ScrollViewOptions o;
  o.left = k.ScreenLeftX;
  o.top = stripY_ - h / 2;
  o.width = k.ScreenWidth;
  o.height = h;
  o.scrollWidth = kStripPitch * double(keys.size());
  o.verticalScrollDisabled = true;
  strip_ = engine::widgets::ScrollView::create(*ui_.touch, o);
  insert(strip_);

  auto atlas = image_sheets::openAtlas(*ui_.atlases, *ui_.textures, kAtlas);
  engine::Random fallback(1);
  engine::Random& random = ui_.hub->platform.cosmeticRandom ? *ui_.hub->platform.cosmeticRandom : fallback;
  for (size_t i = 0; i < keys.size(); ++i) {
    Item item{keys[i], d::Group::create()};
    // The middle of the item's slot: with a pitch of 100 the items stand at 50, 150, 250 and so
    // on.
    item.group->x = kStripPitch * (double(i) + 0.5);
    item.group->y = h / 2;
    std::shared_ptr<d::Node> face;
    if (i == 0) face = atlas ? atlas.image(std::string(kPrefix) + "objectPlanetEarth") : nullptr;
    else if (auto avatar = character_data::GetAvatar(keys[i], "small", random)) face = FW_pictureNode(ui_, *avatar);
    // An item without a picture still gets its group and listener, so its place and its index stay
    // valid.
    if (face) {
      face->xScale = face->yScale = kStripItemScale;
      item.group->insert(face);
    }
    strip_->insert(item.group);
    // The index refers to items_, which grows in step with this loop and keeps its order
    // afterwards. The id is kept so that clean can remove the listener.
    listeners_.push_back(ui_.touch->addListener(item.group->handle(), [weak, i](const engine::input::TouchEvent& e) {
      auto self = weak.lock();
      return self && self->onItemTouch(i, e);
    }));
    items_.push_back(std::move(item));
  }
  frame_ = atlas ? atlas.image(std::string(kPrefix) + "buttonSelected") : nullptr;
  // An empty group takes the place of a missing picture, so selectKey can move the frame without a
  // test.
  if (!frame_) frame_ = d::Group::create();
  frame_->xScale = frame_->yScale = kFrameScale * kStripItemScale;
  frame_->y = h / 2;
  strip_->insert(frame_);
}

// Builds one board's header, list, rows and notice, all hidden and with empty texts. The rows are
// made once; painting later only changes their texts and visibility.
void overlay_leaderboard::buildBoard(BoardView& view, Board which) {
  const auto& k = ui_.hub->constants;
  auto atlas = image_sheets::openAtlas(*ui_.atlases, *ui_.textures, kAtlas);
  const bool world = which == Board::Worldwide;
  view.group = d::Group::create();
  view.group->xScale = view.group->yScale = kBoardScale;
  auto header = atlas ? atlas.image(std::string(kPrefix) + (world ? "objectRankCelebrity" : "objectRankUsername")) : nullptr;
  const double headerH = header ? header->height() : 62, headerW = header ? header->width() : 860;
  const double stripBottom = stripY_ + pics::kAvatarStrip.h * 1.1 / 2;
  view.group->y = stripBottom + kStripGap + headerH * kBoardScale / 2;
  // The worldwide board is centred. The character board's left edge is put 150 from the screen's
  // left, leaving room for the gauge centred at 75.
  view.group->x = world ? k.ScreenCenterX : k.ScreenLeftX + kBoardLeftWithGauge + headerW * kBoardScale / 2;
  if (header) view.group->insert(header);

  // The list: as wide as the header, from under it down to the screen's bottom edge, in whole
  // rows, so a row at rest is never cut in half at the edge.
  const double top = headerH / 2 + kListGap;
  const double rowPitch = (atlas ? atlas.image(std::string(kPrefix) + (world ? "objectRankCelebrityTemplate"
                                                                            : "objectRankUsernameTemplate01"))
                                       ->height()
                                 : 52) +
                          kRowGap;
  // The group is scaled, so the screen distance is divided by kBoardScale to get the room in the
  // list's own units.
  const double room = (k.ScreenBottomY - view.group->y) / kBoardScale - top;
  // The last row needs no gap after it, hence the gap added before dividing. With a pitch of 56, a
  // gap of 4 and room for 220, 224 / 56 gives 4 rows and a height of exactly 220; without it only
  // 3 would count. At least one row is kept.
  const double bottom = top + std::max(1.0, std::floor((room + kRowGap) / rowPitch)) * rowPitch - kRowGap;
  engine::widgets::ScrollViewOptions o;
  o.left = -headerW / 2;
  o.top = top;
  o.width = headerW;
  o.height = std::max(1.0, bottom - top);
  o.horizontalScrollDisabled = true;
  view.list = engine::widgets::ScrollView::create(*ui_.touch, o);
  view.group->insert(view.list);

  const std::string rowPicture = std::string(kPrefix) + (world ? "objectRankCelebrityTemplate" : "objectRankUsernameTemplate01");
  const size_t n = boardRowCount(which);
  double y = 0;
  for (size_t i = 0; i < n; ++i) {
    Row row;
    row.group = d::Group::create();
    row.picture = atlas ? atlas.image(rowPicture) : nullptr;
    const double rowH = row.picture ? row.picture->height() : 52;
    // Positions in the list run from its left edge, so half the header's width centres the row.
    row.group->x = headerW / 2;
    row.group->y = y + rowH / 2;
    if (row.picture) row.group->insert(row.picture);
    const size_t columns = world ? std::size(kWorldwideColumns) : std::size(kCharacterColumns);
    for (size_t c = 0; c < columns; ++c) {
      const Column& col = world ? kWorldwideColumns[c] : kCharacterColumns[c];
      auto t = FW_makeText(ui_, "", std::string(FW_Constants::DEFAULT_FONT), kTextSize);
      t->setFillColor(1, 1, 1);
      t->anchorX = col.anchorX;
      t->x = col.x;
      row.group->insert(t);
      // The order of row.texts is the column order; setText and the paint methods address columns
      // by this index.
      row.texts.push_back(t);
    }
    view.list->insert(row.group);
    view.rows.push_back(std::move(row));
    y += rowH + kRowGap;
  }
  view.list->setScrollHeight(y);
  view.notice = FW_makeText(ui_, kUnavailable, std::string(FW_Constants::DEFAULT_FONT), kTextSize, headerW - 80);
  view.notice->setAlign(d::TextAlign::Center);
  view.notice->setFillColor(1, 1, 1);
  // Centres the notice over the first three rows, or over the whole list if that is shorter: a
  // pitch of 56 puts it 84 below the list's top.
  view.notice->y = top + std::min(o.height, 3 * rowPitch) / 2;
  view.notice->isVisible = false;
  view.group->insert(view.notice);
  if (!world) {
    // One marker serves the whole board and is moved into the player's row by paintCharacter, so
    // it has no parent yet. The empty group spares later code a null test.
    selfMarker_ = atlas ? atlas.image(std::string(kPrefix) + "objectRankUsernameTemplate02") : nullptr;
    if (!selfMarker_) selfMarker_ = d::Group::create();
    selfMarker_->isVisible = false;
  }
  view.group->isVisible = false;
  insert(view.group);
}

// ---- selection -------------------------------------------------------------------------------

std::shared_ptr<d::Group> overlay_leaderboard::stripItem(const std::string& key) const {
  for (const auto& i : items_)
    if (i.key == key) return i.group;
  return nullptr;
}

// Makes a key the current one and brings the strip, title, gauge and board in line with it. A key
// with no strip item leaves the frame and strip where they are.
void overlay_leaderboard::selectKey(const std::string& key, bool animated, bool fetchNow) {
  cancelCall();  // an answer for the previous key must not paint over this one
  key_ = key;
  failed_ = false;
  // 1. The frame onto the item, the item to the strip's middle (the strip keeps its ends).
  if (auto item = stripItem(key)) {
    frame_->x = item->x;
    // The scroll that brings the item to the middle: on a screen 480 wide an item at 550 needs 240
    // - 550 = -310.
    const double offset = ui_.hub->constants.ScreenWidth / 2 - item->x;
    if (animated) strip_->scrollToPosition(offset, 0, 100);
    else strip_->scrollToPosition(offset, 0);
  }
  // 2. A fighter's career and title, or the worldwide title.
  const bool world = key == kWorldwide;
  // Only a fighter has a career. It has to be set before updateGauge, which returns at once
  // without one.
  if (world) career_.reset();
  else career_.emplace(*ui_.hub, key);
  if (!world) updateGauge();
  setTitle();
  // 3. The board for the key, 4. painted from the cache, then fetched.
  showBoard(world ? Board::Worldwide : Board::Character);
  paint();
  if (fetchNow) fetch();
}

// Replaces the title, and for a fighter the label beside it. Each may be missing, and then takes
// no width.
void overlay_leaderboard::setTitle() {
  const auto& k = ui_.hub->constants;
  for (auto* n : {&title_, &fameLabel_})
    if (*n) {
      (*n)->removeSelf();
      n->reset();
    }
  auto atlas = image_sheets::openAtlas(*ui_.atlases, *ui_.textures, kAtlas);
  if (key_ == kWorldwide) {
    if (atlas) title_ = atlas.image("title_worldwidefame");
  } else if (auto pic = character_data::GetCharName(key_)) {
    title_ = FW_pictureNode(ui_, *pic);
    if (atlas) fameLabel_ = atlas.image(std::string(kPrefix) + "textFame");
  }
  const double y = k.ScreenTopY + kTitleY;
  double titleW = title_ ? title_->width() : 0, labelW = fameLabel_ ? fameLabel_->width() : 0;
  // Title, gap and label are centred as one block: widths of 200 and 80 with a gap of 12 make 292,
  // so around a centre of 240 the left edge is 94, the title's middle 194 and the label's 346.
  const double gap = fameLabel_ ? 12 : 0, left = k.ScreenCenterX - (titleW + gap + labelW) / 2;
  if (title_) {
    title_->x = left + titleW / 2;
    title_->y = y;
    // Inserted at the strip's own index, which puts it just beneath the strip. The index is looked
    // up again for the label, since this insert moves the strip up by one.
    insert(size_t(indexOf(*strip_)), title_);
  }
  if (fameLabel_) {
    fameLabel_->x = left + titleW + gap + labelW / 2;
    fameLabel_->y = y;
    insert(size_t(indexOf(*strip_)), fameLabel_);
  }
}

void overlay_leaderboard::showBoard(Board which) {
  board_ = which;
  worldwide_.group->isVisible = which == Board::Worldwide;
  character_.group->isVisible = which == Board::Character;
  gauge_->isVisible = which == Board::Character;
}

void overlay_leaderboard::updateGauge() {
  if (!career_) return;
  gauge_->UpdateGauge(key_, career_->GetFame(), career_->GetLastOpponent() - 1, career_->GetEndingTotal());
}

// Runs on each show, so a changed flag takes effect both ways. A hidden fighter keeps its slot;
// the strip does not close up.
void overlay_leaderboard::showStripAvatars() {
  for (const auto& i : items_)
    if (i.key != kWorldwide) i.group->isVisible = !hiddenByServer(*ui_.hub, i.key);
}

// ---- painting ----------------------------------------------------------------------------------

void overlay_leaderboard::setText(Row& row, size_t column, const std::string& text) {
  auto& t = row.texts[column];
  t->setText(text);
  // Tells the boards apart by their number of columns. The two tables must keep different lengths,
  // or character rows would be fitted to the worldwide widths.
  const Column& col = row.texts.size() == kWorldwideColumns.size() ? kWorldwideColumns[column] : kCharacterColumns[column];
  d::setTextFitting(*t, text, kTextSize, kMinTextSize, col.maxWidth);
}

void overlay_leaderboard::paint() {
  if (board_ == Board::Worldwide) paintWorldwide();
  else paintCharacter();
  showNotice();
}

// Decides between the list and the notice. The notice needs both a failed call and a cache with
// nothing to show, so a failure over stored rows passes without a word on the screen.
void overlay_leaderboard::showNotice() {
  BoardView& view = board_ == Board::Worldwide ? worldwide_ : character_;
  // Stored rows of an earlier answer are worth showing; the empty ones the cache starts with
  // are not.
  bool stored = false;
  if (board_ == Board::Worldwide) {
    for (const auto& r : ui_.hub->saveFile.lastWorldwide) stored |= r.FAME != 0 || r.PLAYER_COUNT != 0;
  } else if (auto it = ui_.hub->saveFile.lastLeaderboardLoaded.find(key_); it != ui_.hub->saveFile.lastLeaderboardLoaded.end()) {
    for (const auto& r : it->second) stored |= !r.NAME.empty();
  }
  const bool say = failed_ && !stored;
  // Goes over both boards, so a notice left on the one just hidden is switched off too.
  for (auto* v : {&worldwide_, &character_}) v->notice->isVisible = v == &view && say;
  view.list->isVisible = !say;
}

// Does not repaint: selectKey has already painted the rows from the cache, and only the choice
// between list and notice can have changed.
void overlay_leaderboard::unreachable() {
  failed_ = true;
  showNotice();
}

void overlay_leaderboard::paintWorldwide() {
  // Rows are blanked and hidden first, since fewer may be shown than last time.
  for (auto& row : worldwide_.rows) {
    for (size_t c = 0; c < row.texts.size(); ++c) setText(row, c, "");
    row.group->isVisible = false;
  }
  const auto& cache = ui_.hub->saveFile.lastWorldwide;
  size_t shown = 0;
  for (size_t i = 0; i < cache.size() && shown < worldwide_.rows.size(); ++i) {
    // i counts cache entries and shown counts rows: if the third fighter is hidden, the rows read
    // 1, 2, 4.
    if (hiddenByServer(*ui_.hub, cache[i].NAME)) continue;  // the rows close up; the ranks keep the gap
    auto& row = worldwide_.rows[shown++];
    setText(row, 0, std::to_string(i + 1));
    setText(row, 1, cache[i].NAME);
    setText(row, 2, dotted(cache[i].FAME));
    setText(row, 3, dotted(cache[i].PLAYER_COUNT));
    row.group->isVisible = true;
  }
}

void overlay_leaderboard::paintCharacter() {
  // Taken out of its old row first, so that a board without the player shows no marker.
  selfMarker_->removeSelf();
  selfMarker_->isVisible = false;
  const auto& caches = ui_.hub->saveFile.lastLeaderboardLoaded;
  auto cache = caches.find(key_);
  for (size_t i = 0; i < character_.rows.size(); ++i) {
    auto& row = character_.rows[i];
    for (size_t c = 0; c < row.texts.size(); ++c) setText(row, c, "");
    // Continues instead of stopping, because the remaining rows still have to be blanked. find is
    // used above so that painting adds no empty entry to the save.
    if (cache == caches.end() || i >= cache->second.size()) continue;
    const auto& r = cache->second[i];
    setText(row, 1, r.NAME);
    // A cleared entry stays blank here; otherwise it would read "#0" with zeros beside it.
    if (!r.NAME.empty()) {
      setText(row, 0, "#" + whole(r.RANK));
      setText(row, 2, whole(r.MEDAL));
      setText(row, 3, whole(r.BELT));
      setText(row, 4, dotted(r.AMOUNT));
    }
    // Cleared rows hold an empty id, so without the first test an empty player id would match each
    // of them.
    if (!ui_.hub->playerID.empty() && r.ID && *r.ID == ui_.hub->playerID) {
      selfMarker_->removeSelf();
      row.group->insert(1, selfMarker_);  // over the row's picture, under its texts
      selfMarker_->isVisible = true;
    }
  }
}

// Reads the row back from the marker's parent, since no index is stored; -1 when the player is not
// on the board.
int overlay_leaderboard::selfMarkerRow() const {
  if (!selfMarker_->isVisible) return -1;
  for (size_t i = 0; i < character_.rows.size(); ++i)
    if (selfMarker_->parent() == character_.rows[i].group.get()) return int(i);
  return -1;
}

// Reports each row's own flag and texts; whether the board or its list is itself hidden is not
// taken into account.
std::vector<overlay_leaderboard::ShownRow> overlay_leaderboard::shownRows(Board which) const {
  std::vector<ShownRow> out;
  for (const auto& row : (which == Board::Worldwide ? worldwide_ : character_).rows) {
    ShownRow s;
    s.visible = row.group->isVisible;
    for (const auto& t : row.texts) s.texts.push_back(t->text());
    out.push_back(std::move(s));
  }
  return out;
}

// ---- fetching ----------------------------------------------------------------------------------

void overlay_leaderboard::fetch() {
  // Keeps to one call at a time, so call_ and the spinner belong to a single request.
  cancelCall();
  auto* api = ui_.hub->platform.api;
  // With no connection this counts as a failed load: cached rows stay, or the notice appears if
  // there are none.
  if (!api) {
    unreachable();
    return;
  }
  ApiCallParams p;
  if (key_ == kWorldwide) {
    p.onFinish = scope_.guard([this](const ApiAnswer& a) { onWorldwide(a); });
    if (loading_) {
      loading_->isVisible = true;
      loading_->play();
    }
    call_ = api->get_leaderboards(std::move(p));
    return;
  }
  const int board = charProgressManager::GetLBIndex(key_);
  if (board < 0) return;  // a fighter without a board keeps its cached rows
  p.payload = {{"user_id", ui_.hub->playerID}, {"leaderboard_id", board}};
  // The fighter's key is copied into the callback, so the answer is stored under the fighter it
  // was asked for even if key_ has moved on.
  p.onFinish = scope_.guard([this, character = key_](const ApiAnswer& a) { onLeaders(character, a); });
  if (loading_) {
    loading_->isVisible = true;
    loading_->play();
  }
  call_ = api->get_leaders(std::move(p));
}

// The call is marked finished and the spinner stopped before anything can return early. An answer
// that arrives while the screen is hidden is then dropped without being stored.
void overlay_leaderboard::onWorldwide(const ApiAnswer& answer) {
  call_ = 0;
  stopLoading();
  if (!isVisible) return;
  if (answer.error) {
    kLog("the worldwide board could not be loaded (code", answer.error->code, "); the cached rows stay");
    if (key_ == kWorldwide) unreachable();
    return;
  }
  if (key_ == kWorldwide) failed_ = false;
  // Stored whichever board is now chosen, but painted only if the worldwide one still is.
  storeWorldwide(ui_.hub->saveFile, readLeaderboards(answer), worldwide_.rows.size());
  if (key_ == kWorldwide) paint();
}

// Follows the same order as onWorldwide. The cache is updated for the fighter asked about, while
// failed_ and the rows change only if that fighter is still chosen.
void overlay_leaderboard::onLeaders(const std::string& character, const ApiAnswer& answer) {
  call_ = 0;
  stopLoading();
  if (!isVisible) return;
  if (answer.error) {
    kLog("the board of", character, "could not be loaded (code", answer.error->code, "); the cached rows stay");
    if (key_ == character) unreachable();
    return;
  }
  if (key_ == character) failed_ = false;
  // Stored up to the number of built rows, so the player's own standing falls in a row that is on
  // the board.
  storeLeaders(ui_.hub->saveFile, character, readLeaders(answer), character_.rows.size(), ui_.hub->playerID,
               ui_.hub->playerName);
  if (key_ == character) paint();
}

void overlay_leaderboard::stopLoading() {
  if (!loading_) return;
  loading_->pause();
  loading_->isVisible = false;
}

// Does nothing harmful when no call runs, as 0 means none. Clearing call_ and stopping the spinner
// belong together, because isLoading and the spinner describe the same request.
void overlay_leaderboard::cancelCall() {
  if (call_ && ui_.hub->platform.api) ui_.hub->platform.api->cancel(call_);
  call_ = 0;
  stopLoading();
}

// ---- showing, touches, closing -------------------------------------------------------------------

void overlay_leaderboard::show(const std::optional<std::string>& which) {
  // Undoes the switch-off in pressBack, so a screen shown again can be closed again.
  if (back_) back_->SetEnabled(true);
  isVisible = true;
  shown_ = true;
  y = hiddenY();
  tw::Params down, settle;
  // Slides down 20 past the resting place by 200, then back to 0 by 300; the second tween's delay
  // is the first one's time, so they do not overlap.
  down.props.y = 20;
  down.time = 200;
  down.tag = kTag;
  settle.props.y = 0;
  settle.time = 100;
  settle.delay = down.time;
  settle.tag = kTag;
  settle.onComplete = [this] {
    if (auto done = params_.onAnimationFinish) done();
  };
  scope_.to(shared_from_this(), down);
  scope_.to(shared_from_this(), settle);
  // Only a request for the worldwide board changes the selection here; any other value keeps the
  // current key. selectKey fetches on its own, so each path fetches once.
  if (which && *which == kWorldwide) {
    selectKey(kWorldwide, true, true);
  } else {
    if (key_ != kWorldwide) updateGauge();
    fetch();
  }
  showStripAvatars();
  if (board_ == Board::Worldwide) paintWorldwide();  // the hidden fighters' rows follow the flag too
}

bool overlay_leaderboard::onItemTouch(size_t i, const engine::input::TouchEvent& e) {
  // A sideways move beyond the threshold hands the touch to the strip, which then scrolls instead
  // of selecting. A smaller shift still counts as a tap.
  if (e.phase == TouchPhase::Moved && std::fabs(e.x - e.xStart) > kDragThreshold) {
    strip_->takeFocus(e);
    return true;
  }
  // Selection waits for the finger to lift. Taps on the current item or during a load are
  // swallowed without effect.
  if (e.phase != TouchPhase::Ended || items_[i].key == key_ || isLoading()) return true;
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->playSFX(FW_Audio::SFX_BUTTON_CLICK);
  selectKey(items_[i].key, true, true);
  return true;
}

// Closes in two stages: onClose is called at the press, onCloseAnimationFinish from hide after the
// slide. The button is switched off at once, so a second press cannot start another slide.
void overlay_leaderboard::pressBack() {
  if (!back_ || !back_->IsEnabled()) return;
  menus::playClick(ui_);
  back_->SetEnabled(false);
  if (params_.onClose) params_.onClose();
  tw::Params down, away;
  // A short dip of 20 by 50, then up and out by 150.
  down.props.y = y + 20;
  down.time = 50;
  down.tag = kTag;
  away.props.y = hiddenY();
  away.time = 100;
  away.delay = down.time;
  away.tag = kTag;
  away.onComplete = [this] { hide(); };
  scope_.to(shared_from_this(), down);
  scope_.to(shared_from_this(), away);
}

void overlay_leaderboard::hide() {
  // Cancelled before the owner is told. The callback comes last because no member may be touched
  // after it.
  cancelCall();
  isVisible = false;
  // A copy: the owner's callback cleans and frees this screen.
  if (auto done = params_.onCloseAnimationFinish) done();
}

// Can be called more than once; the flag makes later calls return. The request is cancelled first,
// then the scope's work ends, then the parts and touch listeners go, and the screen leaves its
// parent last.
void overlay_leaderboard::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  cancelCall();
  scope_.clean();
  career_.reset();
  if (gauge_) gauge_->clean();
  if (back_) back_->clean();
  for (auto id : listeners_) ui_.touch->removeListener(id);
  listeners_.clear();
  removeSelf();
}

}  // namespace online
