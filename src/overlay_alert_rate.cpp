/*
 * Lays out the rating alert from the top down: the title's fitted height places the row of stars,
 * while the two buttons stay at a fixed height. The title is therefore the only part that gives
 * way when space is short.
 */
#include "overlay_alert_rate.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"

namespace d = engine::display;

std::shared_ptr<overlay_alert_rate> overlay_alert_rate::create(const FW_UIContext& ui, Params p) {
  using namespace pose_layout;
  constexpr double kStarW = 61, kStarH = 58;
  auto a = std::shared_ptr<overlay_alert_rate>(new overlay_alert_rate());
  a->begin(ui, overlay_alertWithCharPose::kKind, true, std::move(p.listener));
  a->addPanel(alert_layout::kWidePanel, alert_layout::kWidePanelW, alert_layout::kWidePanelH);
  const std::string who = p.character.value_or(ui.hub->saveFile.lastChar);
  a->pose_ = FW_addPose(ui, who, *a->content(), kLeft, kTop);
  FW_LabelParams title;
  title.text = p.title;
  title.width = 400;
  title.font = std::string(FW_Constants::DEFAULT_FONT);
  // The stars and a gap must fit between the title and the buttons: a long title shrinks.
  constexpr double kGap = 10;
  // Under the title 88 points are reserved: 20 down to the stars, 58 for the stars and a gap of 10
  // above the buttons.
  title.fontSize = FW_fitWrappedSize(ui, p.title, title.font, 60, 400, kRowY - kButtonH / 2 - kGap - 20 - kStarH - kTitleTop);
  title.align = "center";
  title.color = d::Color{0, 0, 0, 1};
  title.anchorY = 0;
  auto t = a->addLabel(title, kColumnX, kTitleTop);
  const double starsY = kTitleTop + t->text()->height() + 20 + kStarH / 2;
  // i - 2 centres the row on the column: the stars stand at -122, -61, 0, 61 and 122 from
  // kColumnX, edge to edge.
  for (int i = 0; i < 5; ++i)
    a->stars_.push_back(a->addImage("Images/Menu/rating-star.png", kStarW, kStarH, kColumnX + (i - 2) * kStarW, starsY));

  a->addGoldButton("NO, THANKS", kButtonW, kButtonH, -kPairX, kRowY, 1);
  a->addPictureButton("Images/Menu/button_submit.png", "Images/Menu/button_submitClick.png", kButtonW, kButtonH, kPairX,
                      kRowY, 2);
  a->finish();
  return a;
}
