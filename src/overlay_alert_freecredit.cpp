/*
 * Builds two reward alerts on the large panel: one shows a credit amount on a card before a
 * turning burst, the other shows up to two rows of prize pictures with names and counts, or a
 * thank-you line when no prize list is given. Both go from the skeleton's begin through panel,
 * title and content to the bottom buttons and finish. The burst keeps turning because each
 * completed turn starts the next, until the alert is cleaned or the shrink ends and the burst is
 * dropped.
 */
#include "overlay_alert_freecredit.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/weapon_data.h"
#include "engine/tween/transition.h"
#include "utils.h"

namespace d = engine::display;
namespace tw = engine::tween;

namespace {

constexpr int64_t kTurnMs = 10000;

// Gold label buttons along the bottom: one centred; with two or more the first on the left
// and every later one on the right.
void bottomButtons(AlertSkeleton& a, const std::vector<std::string>& labels, double single, double wide, double y,
                   const std::function<void(const std::string&, double, double, double, int)>& add) {
  const double w = labels.size() == 1 ? single : wide;
  // Leaves 16 between the two inner edges: a width of 331.24 puts the centres at -173.62 and
  // 173.62.
  const double side = wide / 2 + 8;
  for (size_t i = 0; i < labels.size(); ++i) {
    const double x = labels.size() == 1 ? 0 : (i == 0 ? -side : side);
    add(labels[i], w, x, y, int(i) + 1);
  }
}

d::Color black() { return {0, 0, 0, 1}; }

}  // namespace

std::shared_ptr<overlay_alert_freecredit> overlay_alert_freecredit::create(const FW_UIContext& ui, Params p) {
  using namespace alert_layout;
  auto a = std::shared_ptr<overlay_alert_freecredit>(new overlay_alert_freecredit());
  a->begin(ui, kKind, true, std::move(p.listener));
  a->addPanel(kLargePanel, kLargePanelW, kLargePanelH);
  const auto font = std::string(FW_Constants::DEFAULT_FONT);
  const double top = -kLargePanelH / 2, bottom = kLargePanelH / 2;

  FW_LabelParams title;
  title.text = p.title;
  title.font = font;
  title.fontSize = FW_fitLineSize(ui, p.title, font, 54, kLargePanelW - 2 * kPanelInset);  // one line
  title.color = black();
  auto titleLabel = a->addLabel(title, 0, top + 60);  // a little higher than the other large-panel titles

  a->burst_ = a->addImage("Images/Game/small_rotato.png", 182 * 3, 169 * 3, 0, 0);
  a->card_ = a->addImage("Images/Game/Card_streetcredit_blank.png", 362, 234, 0, 0);
  FW_LabelParams amount;
  // A negative amount is shown as 0.
  amount.text = utils::DotNumber(std::max(0LL, p.amount));
  amount.font = font;
  amount.fontSize = 65;
  amount.color = d::Color{1, 1, 1, 1};
  a->amount_ = a->addLabel(amount, 0, 30);
  titleLabel->toFront();  // the burst turns behind the title too

  const auto labels = alertLabels(std::move(p.labels));
  const double single = FW_Constants::ALERT_BUTTON_WIDTH * 2 * 0.7;
  // The callback is needed because addGoldButton is protected: a lambda inside this member may
  // call it, the free function may not.
  bottomButtons(*a, labels, single, single * 1.4, bottom - kGoldButtonH / 2,  // bottom edge on the panel's
                [&](const std::string& l, double w, double x, double y, int i) { a->addGoldButton(l, w, kGoldButtonH, x, y, i); });
  // Needs the burst and the id that begin has set, since the turn is tagged with it.
  a->turn();
  a->finish();
  return a;
}

void overlay_alert_freecredit::turn() {
  // Ends the chain when a completion arrives after the burst was dropped or the alert cleaned.
  if (!burst_ || cleaned()) return;
  // Back from 360 to 0, which looks the same, so the next turn joins without a jump.
  burst_->rotation = 0;
  tw::Params t;
  t.props.rotation = 360;
  t.time = kTurnMs;
  t.tag = id;
  t.onComplete = [this] { turn(); };
  scope_.to(burst_, t);
}

void overlay_alert_freecredit::onShrunk() {
  if (!burst_) return;
  // Cancelling comes first because it needs the burst; the reset afterwards makes turn() return at
  // once if it is called again.
  ui_.transitions->cancel(*burst_);  // only the burst's own turn
  burst_->removeSelf();
  burst_.reset();
}

std::shared_ptr<overlay_alert_freeprize> overlay_alert_freeprize::create(const FW_UIContext& ui, Params p) {
  using namespace alert_layout;
  constexpr double kPicW = 119, kPicH = 141, kGap = 70;
  // A name may span 119 + 70 - 12 = 177 while neighbouring centres stand 189 apart, which leaves
  // 12 between two full-width names before scaling.
  constexpr double kNameGap = 6;  // least room between the names of neighbouring prizes
  constexpr double kTwoRowScale = 0.9;
  auto a = std::shared_ptr<overlay_alert_freeprize>(new overlay_alert_freeprize());
  a->begin(ui, kKind, true, std::move(p.listener));
  a->addPanel(kLargePanel, kLargePanelW, kLargePanelH);
  const auto font = std::string(FW_Constants::DEFAULT_FONT);
  const double top = -kLargePanelH / 2, bottom = kLargePanelH / 2;

  std::vector<std::vector<PrizeItem>> rows;
  if (p.prizes) {
    for (size_t i = 0; i < p.prizes->size(); ++i) {
      size_t row = i < 3 ? 0 : 1;
      // Rows are made only when a prize needs them: five prizes give rows of three and two, an
      // empty list gives none. No row is ever empty, so the unsigned row.size() - 1 below cannot
      // wrap.
      if (rows.size() <= row) rows.resize(row + 1);
      rows[row].push_back((*p.prizes)[i]);
    }
  }
  const bool twoRows = rows.size() > 1;

  FW_LabelParams title;
  title.text = p.title;
  title.font = font;
  title.fontSize = FW_fitLineSize(ui, p.title, font, 54, kLargePanelW - 2 * kPanelInset);  // one line
  title.color = black();
  // Two rows push the title up from -208.5 to -278.5.
  a->addLabel(title, 0, top + 110 - (twoRows ? 70 : 0));

  if (!p.prizes) {
    FW_LabelParams thanks;
    thanks.text = "Thanks for sharing!";
    thanks.width = 620;
    thanks.font = font;
    thanks.fontSize = 40;
    thanks.align = "center";
    thanks.color = black();
    a->addLabel(thanks, 0, 0);
  }
  const auto& catalogue = weapon_data::WEAPONS();
  const double scale = twoRows ? kTwoRowScale : 1;
  const double rowHeight = (kPicH + 50) * scale;  // picture plus its name above
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    const double span = row.size() * kPicW + (row.size() - 1) * kGap;
    // Two rows stand one rowHeight (171.9) apart around y = 10, at -75.95 and 95.95.
    const double rowY = twoRows ? (r == 0 ? -rowHeight / 2 + 10 : rowHeight / 2 + 10) : 10;
    std::vector<std::shared_ptr<d::Group>> shown;
    for (size_t i = 0; i < row.size(); ++i) {
      const auto& item = row[i];
      auto g = d::Group::create();
      g->xScale = g->yScale = scale;
      // The group's scale shrinks its children but not its own position, so the position is scaled
      // here: three prizes stand at -189, 0 and 189, or at -170.1, 0 and 170.1 in two rows.
      g->x = (-span / 2 + kPicW / 2 + i * (kPicW + kGap)) * scale;
      g->y = rowY;
      auto pic = d::Image::create(*ui.textures, "Images/WeaponsShop/ItemWeapon_" + std::to_string(item.index) + ".png",
                                  kPicW, kPicH);
      g->insert(pic);
      std::string name;
      // Ids count from 1, so id 3 reads entry 2. An id outside the catalogue is logged and its
      // prize is still shown, with an empty name.
      if (item.index >= 1 && size_t(item.index) <= catalogue.size()) name = catalogue[size_t(item.index) - 1].NAME;
      else engine::logLine(kKind, "no weapon with id " + std::to_string(item.index));
      // A long name shrinks to its picture's share of the row, so neighbours never touch.
      auto nameText = FW_makeText(ui, name, font, FW_fitLineSize(ui, name, font, 30, kPicW + kGap - 2 * kNameGap));
      nameText->fill = black();
      nameText->anchorY = 1;
      nameText->y = -kPicH / 2 - 4;
      g->insert(nameText);
      auto count = FW_makeText(ui, "+ " + std::to_string(item.total), font, 30);
      count->fill = black();
      // Anchored at its bottom right on the picture's corner, so longer counts grow to the left.
      count->anchorX = 1;
      count->anchorY = 1;
      count->x = kPicW / 2;
      count->y = kPicH / 2;
      g->insert(count);
      a->content()->insert(g);
      shown.push_back(g);
    }
    a->rows_.push_back(shown);
  }

  const auto labels = alertLabels(std::move(p.labels));
  const double single = 338 * 0.7;
  // The button centre is at 241.25, or 261.25 with two rows, to clear the lower one.
  bottomButtons(*a, labels, single, 338 * 1.4 * 0.7, bottom - kGoldButtonH / 2 - kButtonMargin + (twoRows ? 20 : 0),
                [&](const std::string& l, double w, double x, double y, int i) { a->addGoldButton(l, w, kGoldButtonH, x, y, i); });
  a->finish();
  return a;
}
