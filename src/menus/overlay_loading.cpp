#include "menus/overlay_loading.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"

std::shared_ptr<overlay_loading> overlay_loading::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_loading> s(new overlay_loading());
  s->options_ = std::move(options);
  // One tip, the first: the real screen chooses among them.
  std::vector<std::string> lines;
  const auto& tips = FW_Constants::TIPS_TEXT();
  if (!tips.empty()) {
    const auto& tip = tips.front();
    lines.push_back(tip.TITLE);
    std::string text;
    // The icons the real screen draws stand as their names.
    for (const auto& item : tip.MESSAGE)
      text += item.kind == FW_Constants::InstructionItem::Kind::Text ? item.value : " [" + item.value + "]";
    if (!text.empty()) lines.push_back(text);
  }
  s->build(ui, "LOADING", lines, {}, 1.0);
  s->Group::isVisible = false;
  return s;
}

void overlay_loading::show() {
  Group::isVisible = true;
  if (shown_) return;
  shown_ = true;
  scope().performWithDelay(kHandOverMs, [this] {
    if (options_.onLoad) options_.onLoad();
  });
}

void overlay_loading::clean() { cleanStandin(); }
