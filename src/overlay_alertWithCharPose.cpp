#include "overlay_alertWithCharPose.h"

#include <algorithm>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"

namespace d = engine::display;

std::shared_ptr<d::Image> FW_posePicture(const FW_UIContext& ui, const std::string& character) {
  const auto& index = character_data::CHARACTER_ASSETS_INDEX();
  const auto& modal = character_data::AVATAR_MODAL();
  auto i = index.find(character);
  auto m = modal.find(character);
  if (i == index.end() || m == modal.end()) {
    engine::logLine("overlay_alertWithCharPose", "no pose picture for " + character);
    return nullptr;
  }
  auto img = d::Image::create(*ui.textures, "Images/Char_Ending/big_" + std::to_string(i->second) + ".png",
                              m->second.W, m->second.H);
  img->anchorX = img->anchorY = 0;
  return img;
}

std::shared_ptr<d::Image> FW_addPose(const FW_UIContext& ui, const std::string& character, d::Group& parent,
                                     double cornerX, double cornerY, bool fromRight) {
  auto img = FW_posePicture(ui, character);
  if (!img) return nullptr;
  const auto& m = character_data::AVATAR_MODAL().at(character);  // present: the picture was made from it
  if (fromRight) img->anchorX = 1;
  img->x = fromRight ? cornerX - m.X : cornerX + m.X;
  img->y = cornerY + m.Y;
  parent.insert(img);
  return img;
}

namespace {

struct SpecialButton {
  const char* label;
  const char* file;
  const char* pressed;
};
constexpr SpecialButton kSpecial[] = {
    {"I LOVE IT", "Images/Menu/button_iloveit.png", "Images/Menu/button_iloveitClick.png"},
    {"MORE CREDITS", "Images/Shop/button_moreCredits.png", "Images/Shop/button_moreCreditsClick.png"},
    {"SEND A SNAP", "Images/Game/button_SendSnap.png", "Images/Game/button_SendSnapOn.png"},
    {"FREE SPECIAL MOVE", "Images/Menu/button_freespecialmove.png", "Images/Menu/button_freespecialmoveClick.png"},
};

}  // namespace

std::shared_ptr<overlay_alertWithCharPose> overlay_alertWithCharPose::create(const FW_UIContext& ui, Params p) {
  using namespace pose_layout;
  auto a = std::shared_ptr<overlay_alertWithCharPose>(new overlay_alertWithCharPose());
  a->begin(ui, kKind, true, std::move(p.listener));
  a->addPanel(alert_layout::kWidePanel, alert_layout::kWidePanelW, alert_layout::kWidePanelH);
  const std::string who = p.character.value_or(ui.hub->saveFile.lastChar);
  a->pose_ = FW_addPose(ui, who, *a->content(), kLeft, kTop);
  const auto font = std::string(FW_Constants::DEFAULT_FONT);

  FW_LabelParams title;
  title.text = p.title;
  title.width = 400;
  title.font = font;
  title.fontSize = 60;
  title.align = "center";
  title.color = d::Color{0, 0, 0, 1};
  title.anchorY = 0;
  auto t = a->addLabel(title, kColumnX, kTitleTop);
  const double titleBottom = kTitleTop + t->text()->height();

  const auto labels = alertLabels(std::move(p.labels));
  for (size_t i = 0; i < labels.size(); ++i) {
    const int index = int(i) + 1;
    const double x = labels.size() == 1 ? 0 : (i == 0 ? -kPairX : kPairX);
    const std::string& label = labels[i];
    if (label == "GET MOVE") {
      std::shared_ptr<FW_Button> b;
      if (ui.buySpecialMoveButton) b = ui.buySpecialMoveButton(ui, who, a->pressFor(index));
      if (b) a->adopt(b, x, kRowY);
      else a->addGoldButton(label, kButtonW, kButtonH, x, kRowY, index);
      continue;
    }
    const SpecialButton* special = nullptr;
    for (const auto& s : kSpecial)
      if (label == s.label) special = &s;
    if (!special) {
      a->addGoldButton(label, kButtonW, kButtonH, x, kRowY, index);
      continue;
    }
    a->addPictureButton(special->file, special->pressed, kButtonW, kButtonH, x, kRowY, index);
    if (label == "FREE SPECIAL MOVE") {
      a->badge_ = a->addImage("Images/Menu/badge_plusone.png", 48, 48, x + kButtonW / 2, kRowY - kButtonH / 2);
      FW_LabelParams line;
      line.text = "WATCH VIDEO TO GET 1 FREE SPECIAL MOVE";
      line.font = font;
      line.fontSize = 19;
      line.align = "center";
      line.color = d::Color{0, 0, 0, 1};
      line.anchorY = 0;
      auto l = a->addLabel(line, x, kRowY + kButtonH / 2 + 4);
      // Under the button, but kept inside the panel when the line is wider than the room to its right.
      l->x = std::min(x, kRight - 12 - l->text()->width() / 2);
    }
  }

  // The message stands halfway between the title's bottom and the buttons' top.
  FW_LabelParams message;
  message.text = p.message;
  message.width = 350;
  message.font = font;
  message.fontSize = 30;
  message.align = "center";
  message.color = d::Color{0, 0, 0, 1};
  a->addLabel(message, kColumnX, (titleBottom + kRowY - kButtonH / 2) / 2);

  if (p.closeButton) {
    FW_ButtonParams close;
    close.defaultFile = "Images/Menu/buttonClose.png";
    close.overFile = "Images/Menu/buttonCloseOn.png";
    close.width = close.height = 75;
    close.id = "buttonClose";
    a->close_ = a->addButton(close, kLeft + 20, kTop + 20, std::string("close"));
  }
  a->finish();
  return a;
}
