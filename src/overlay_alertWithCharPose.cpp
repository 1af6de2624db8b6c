/*
 * Builds the wide-panel alert that shows a character's pose beside a column of text, and the two
 * helpers that load and place such a pose. Creation keeps a fixed order: the skeleton's begin,
 * then panel and pose, then measuring so that title and message fit above the button row, then
 * labels and buttons, and finish last. Each button takes its 1-based label position, or "close",
 * through the skeleton's close sequence to the listener. A character without a pose only leaves
 * the picture out.
 */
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
  // Both tables must know the character: one gives the file number, the other the size. FW_addPose
  // relies on this check when it reads the second table with at(), which would throw on a missing
  // key.
  if (i == index.end() || m == modal.end()) {
    engine::logLine("overlay_alertWithCharPose", "no pose picture for " + character);
    return nullptr;
  }
  auto img = d::Image::create(*ui.textures, "Images/Char_Ending/big_" + std::to_string(i->second) + ".png",
                              m->second.W, m->second.H);
  // Anchored at its top left, so the roster's offsets count from the corner to the picture's edge,
  // not to its centre.
  img->anchorX = img->anchorY = 0;
  return img;
}

std::shared_ptr<d::Image> FW_addPose(const FW_UIContext& ui, const std::string& character, d::Group& parent,
                                     double cornerX, double cornerY, bool fromRight) {
  auto img = FW_posePicture(ui, character);
  if (!img) return nullptr;
  const auto& m = character_data::AVATAR_MODAL().at(character);  // present: the picture was made from it
  // Mirrored, the right edge is what stands m.X inside the corner: with cornerX 346.5 and an X of
  // 10 it lands at 336.5.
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
// Labels match exactly, including case; a label not listed here, other than "GET MOVE", gets a
// gold button with its text.
constexpr SpecialButton kSpecial[] = {
    {"I LOVE IT", "Images/Menu/button_iloveit.png", "Images/Menu/button_iloveitClick.png"},
    {"MORE CREDITS", "Images/Shop/button_moreCredits.png", "Images/Shop/button_moreCreditsClick.png"},
    {"SEND A SNAP", "Images/Game/button_SendSnap.png", "Images/Game/button_SendSnapOn.png"},
    {"FREE SPECIAL MOVE", "Images/Menu/button_freespecialmove.png", "Images/Menu/button_freespecialmoveClick.png"},
};

}  // namespace

std::shared_ptr<overlay_alertWithCharPose> overlay_alertWithCharPose::create(const FW_UIContext& ui, Params p) {
  using namespace pose_layout;
  // The constructor is protected, so std::make_shared could not reach it.
  auto a = std::shared_ptr<overlay_alertWithCharPose>(new overlay_alertWithCharPose());
  a->begin(ui, kKind, true, std::move(p.listener));
  a->addPanel(alert_layout::kWidePanel, alert_layout::kWidePanelW, alert_layout::kWidePanelH);
  const std::string who = p.character.value_or(ui.hub->saveFile.lastChar);
  a->pose_ = FW_addPose(ui, who, *a->content(), kLeft, kTop);
  const auto font = std::string(FW_Constants::DEFAULT_FONT);

  const auto labels = alertLabels(std::move(p.labels));
  // The line under "FREE SPECIAL MOVE" needs room below the row, inside the panel's frame.
  constexpr double kFootnoteSize = 19, kFootnoteGap = 4;
  bool footnote = false;
  for (const auto& l : labels) footnote |= l == "FREE SPECIAL MOVE";
  double rowY = kRowY;
  if (footnote) {
    const double lineH = FW_makeText(ui, "X", font, kFootnoteSize)->height();
    rowY = std::min(rowY, kBottom - alert_layout::kPanelInset - lineH - kFootnoteGap - kButtonH / 2);
  }
  const double buttonsTop = rowY - kButtonH / 2;

  // Title and message share the column above the buttons; a caller's long texts shrink (the
  // title first, down to kSmallestTitle) until the message fits between them.
  constexpr double kTitleSize = 60, kMessageSize = 30, kSmallestTitle = 36, kGap = 10;
  double titleSize = kTitleSize, messageSize = kMessageSize;
  auto heightOf = [&](const std::string& text, double size, double wrap) {
    return text.empty() ? 0.0 : FW_makeText(ui, text, font, size, wrap)->height();
  };
  // First caps the title alone to the column, 330 high with the row at 164, and to words no wider
  // than the 400 wrap; the loop below then makes room for the message.
  titleSize = FW_fitWrappedSize(ui, p.title, font, titleSize, 400, buttonsTop - kTitleTop);
  // Sizes are measured again after each step because wrapping changes with them. The two gaps of
  // 10 keep the message clear of title and buttons, and the lower limits on both sizes guarantee
  // that the loop ends.
  while (heightOf(p.title, titleSize, 400) + heightOf(p.message, messageSize, 350) + 2 * kGap > buttonsTop - kTitleTop) {
    if (titleSize > kSmallestTitle) titleSize -= 2;
    else if (messageSize > 12) messageSize -= 1;
    else break;
  }
  messageSize = FW_fitWrappedSize(ui, p.message, font, messageSize, 350, 1e9);  // no word wider than the column

  FW_LabelParams title;
  title.text = p.title;
  title.width = 400;
  title.font = font;
  title.fontSize = titleSize;
  title.align = "center";
  title.color = d::Color{0, 0, 0, 1};
  title.anchorY = 0;
  auto t = a->addLabel(title, kColumnX, kTitleTop);
  // Taken from the label as built, since the wrapped height depends on the final size.
  const double titleBottom = kTitleTop + t->text()->height();

  for (size_t i = 0; i < labels.size(); ++i) {
    const int index = int(i) + 1;
    const double x = labels.size() == 1 ? 0 : (i == 0 ? -kPairX : kPairX);
    const std::string& label = labels[i];
    if (label == "GET MOVE") {
      std::shared_ptr<FW_Button> b;
      // The hook is optional and may return null; either way the gold button stands in, so the
      // label keeps its position and its index.
      if (ui.buySpecialMoveButton) b = ui.buySpecialMoveButton(ui, who, a->pressFor(index));
      if (b) a->adopt(b, x, rowY);
      else a->addGoldButton(label, kButtonW, kButtonH, x, rowY, index);
      continue;
    }
    const SpecialButton* special = nullptr;
    for (const auto& s : kSpecial)
      if (label == s.label) special = &s;
    if (!special) {
      a->addGoldButton(label, kButtonW, kButtonH, x, rowY, index);
      continue;
    }
    a->addPictureButton(special->file, special->pressed, kButtonW, kButtonH, x, rowY, index);
    if (label == "FREE SPECIAL MOVE") {
      // Centred on the button's top right corner.
      a->badge_ = a->addImage("Images/Menu/badge_plusone.png", 48, 48, x + kButtonW / 2, rowY - kButtonH / 2);
      FW_LabelParams line;
      line.text = "WATCH VIDEO TO GET 1 FREE SPECIAL MOVE";
      line.font = font;
      line.fontSize = kFootnoteSize;
      line.align = "center";
      line.color = d::Color{0, 0, 0, 1};
      line.anchorY = 0;
      auto l = a->addLabel(line, x, rowY + kButtonH / 2 + kFootnoteGap);
      // Under the button, but kept inside the panel when the line is wider than the room to its right.
      l->x = std::min(x, kRight - alert_layout::kPanelInset - l->text()->width() / 2);
    }
  }

  // The message stands halfway between the title's bottom and the buttons' top.
  FW_LabelParams message;
  message.text = p.message;
  message.width = 350;
  message.font = font;
  message.fontSize = messageSize;
  message.align = "center";
  message.color = d::Color{0, 0, 0, 1};
  a->addLabel(message, kColumnX, (titleBottom + buttonsTop) / 2);

  if (p.closeButton) {
    FW_ButtonParams close;
    close.defaultFile = "Images/Menu/buttonClose.png";
    close.overFile = "Images/Menu/buttonCloseOn.png";
    close.width = close.height = 75;
    close.id = "buttonClose";
    // The string index lets a listener tell this button from the labels, whose indices are ints.
    a->close_ = a->addButton(close, kLeft + 20, kTop + 20, std::string("close"));
    if (a->close_) a->close_->isBackControl = true;  // Escape and the Back key press it
  }
  // Comes last because it starts the pop-in, which should show the finished content.
  a->finish();
  return a;
}
