/*
 * Builds the notice in one pass over the large panel: a one-line title, a wrapped message, three
 * captioned pictures from a fixed table and the buttons along the bottom. Positions are measured
 * from the panel's centre, so negative y values lie in its upper half.
 */
#include "overlay_alert_shoplocked.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"

namespace d = engine::display;

std::shared_ptr<overlay_alert_shoplocked> overlay_alert_shoplocked::create(const FW_UIContext& ui, Params p) {
  using namespace alert_layout;
  constexpr double kCaptionY = 95;
  struct Offer {
    const char* caption;
    const char* file;
    double w, h;
  };
  // Caption, picture and size of each offer, from left to right. The loop below runs to a fixed 3,
  // so a further entry also needs a new count and spacing.
  constexpr Offer kOffers[] = {
      {"WEAPONS", "Images/Menu/icon_weapons.png", 112, 119.5},
      {"SPECIAL MOVES", "Images/Menu/icon_equip.png", 109.5, 116},
      {"LIVES", "Images/Menu/icon_lives.png", 81.5, 81.5},
  };
  auto a = std::shared_ptr<overlay_alert_shoplocked>(new overlay_alert_shoplocked());
  a->begin(ui, kKind, false, std::move(p.listener));
  a->addPanel(kLargePanel, kLargePanelW, kLargePanelH);
  const auto font = std::string(FW_Constants::DEFAULT_FONT);
  const double top = -kLargePanelH / 2, bottom = kLargePanelH / 2;

  FW_LabelParams title;
  title.text = p.title;
  title.font = font;
  // One line, as wide as the panel's inside allows.
  title.fontSize = FW_fitLineSize(ui, p.title, font, 54, kLargePanelW - 2 * kPanelInset);
  title.color = d::Color{0, 0, 0, 1};
  a->addLabel(title, 0, top + 70);

  FW_LabelParams message;
  message.text = p.message;
  message.width = 660;
  message.font = font;
  message.fontSize = 35;
  message.align = "center";
  message.color = d::Color{0, 0, 0, 1};
  a->addLabel(message, 0, -120);

  for (int i = 0; i < 3; ++i) {
    const auto& o = kOffers[i];
    // The columns stand at -0.3, 0 and 0.3 of the panel's width; on a panel 800 wide that is -240,
    // 0 and 240.
    const double x = (i - 1) * 0.3 * kLargePanelW;
    FW_LabelParams caption;
    caption.text = o.caption;
    caption.width = 700.0 / 3;
    caption.font = font;
    caption.fontSize = 35;
    caption.align = "center";
    caption.color = d::Color{0, 0, 0, 1};
    caption.anchorY = 0;
    a->addLabel(caption, x, kCaptionY);
    auto icon = a->addImage(o.file, o.w, o.h, x, kCaptionY - 8);
    icon->anchorY = 1;  // just above its caption
    a->icons_.push_back(icon);
  }

  const auto labels = alertLabels(std::move(p.labels));
  const double w = FW_Constants::ALERT_BUTTON_WIDTH * 2;
  // Button indexes start at 1. The y value keeps the buttons' bottom edge kButtonMargin above the
  // panel's edge.
  for (size_t i = 0; i < labels.size(); ++i)
    a->addGoldButton(labels[i], w, kGoldButtonH, double(i) * w, bottom - kGoldButtonH / 2 - kButtonMargin, int(i) + 1);
  a->finish();
  return a;
}
