#include "overlay_alert_push_notif_explanation.h"

#include <algorithm>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"

namespace d = engine::display;

std::shared_ptr<overlay_alert_push_notif_explanation> overlay_alert_push_notif_explanation::create(
    const FW_UIContext& ui, Params p) {
  using namespace pose_layout;
  constexpr double kColumn = -150;  // the text column, left of the pose
  constexpr double kMessageTop = kTop + 40;
  constexpr double kNameBelow = 115;
  auto a = std::shared_ptr<overlay_alert_push_notif_explanation>(new overlay_alert_push_notif_explanation());
  a->begin(ui, kKind, true, std::move(p.listener));
  a->addPanel(alert_layout::kWidePanel, alert_layout::kWidePanelW, alert_layout::kWidePanelH);
  const std::string who = p.character.value_or(ui.hub->saveFile.lastChar);
  // Placed from the panel's top right corner.
  a->pose_ = FW_addPose(ui, who, *a->content(), kRight, kTop, true);
  a->addImage("Images/Menu/rewards_image.png", 176, 176, kRight - 130, kBottom - 170);
  const auto font = std::string(FW_Constants::DEFAULT_FONT);

  FW_LabelParams title;
  title.text = p.title;
  title.font = font;
  title.fontSize = 54;
  title.color = d::Color{0, 0, 0, 1};
  a->title_ = a->addLabel(title, 0, kTop + 40);
  a->title_->isVisible = false;

  // The name picture completes the sentence 115 points below the message's centre: the
  // message shrinks (from 50 points) until the name clears it and the buttons below.
  std::shared_ptr<d::Image> name;
  if (auto pic = character_data::GetCharName(who)) name = FW_pictureNode(ui, *pic);
  constexpr double kGap = 8;
  const double nameH = name ? name->height() : 0;
  const double buttonsTop = kRowY - kButtonH / 2;
  double room = 2 * (buttonsTop - kGap - kNameBelow - nameH / 2 - kMessageTop);
  if (name) room = std::min(room, 2 * (kNameBelow - nameH / 2 - kGap));
  FW_LabelParams message;
  message.text = p.message;
  message.width = 350;
  message.font = font;
  message.fontSize = FW_fitWrappedSize(ui, p.message, font, 50, 350, room);
  message.align = "center";
  message.color = d::Color{0, 0, 0, 1};
  message.anchorY = 0;  // the top edge stays put; a longer message grows downwards
  auto m = a->addLabel(message, kColumn, kMessageTop);
  const double messageCentre = kMessageTop + m->text()->height() / 2;
  if (name) {
    a->name_ = name;
    // Centred in the column; a name wider than the column is held inside the panel's frame.
    a->name_->x = std::max(kColumn, kLeft + alert_layout::kPanelInset + a->name_->width() / 2);
    a->name_->y = messageCentre + kNameBelow;
    a->content()->insert(a->name_);
  }

  const auto labels = alertLabels(std::move(p.labels));
  for (size_t i = 0; i < labels.size(); ++i) {
    const double x = labels.size() == 1 ? 0 : (i == 0 ? -kPairX : kPairX);
    if (labels[i] == "ENABLE NOTIF")
      a->addPictureButton("Images/Menu/button_enablenotifs.png", "Images/Menu/button_enablenotifsClick.png", kButtonW,
                          kButtonH, x, kRowY, int(i) + 1);
    else
      a->addGoldButton(labels[i], kButtonW, kButtonH, x, kRowY, int(i) + 1);
  }
  a->finish();
  return a;
}
