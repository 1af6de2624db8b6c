#pragma once
// `overlay_loading`: the screen that covers the menu's and the fight's building. It shows
// the backdrop, the loading picture and "LOADING" with turning dots; 700 ms after show() it
// lays the sponsored pictures meant for it over the picture (reporting one impression each)
// and brings in a tip: a tutorial tip (in order the first nine times, then drawn), a tip from
// the server or the server's news, with fallbacks when the server sent none. 1500 ms after
// the texts are in it calls onLoad, about 2510 ms after show(). A first loading (the menu's
// first build after start-up) calls onLoad 100 ms after show(). The owner builds inside
// onLoad and cleans the screen there, which stops whatever is still pending.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_router.h"

namespace menus {

class overlay_loading : public engine::display::Group {
 public:
  struct Params {
    engine::Report<void()> onLoad;  // none: a log line
    bool isFirstLoading = false;
    std::string scene;  // "mainmenu" or "gameplay": nothing depends on it
    std::string char_;  // the last character: nothing depends on it
  };
  static constexpr const char* kTag = "overlay_loading";
  static constexpr int64_t kDotsMs = 500, kContentMs = 700, kPauseMs = 10, kFinishMs = 1500, kFirstFinishMs = 100;

  // What a loading shows, as chosen at 700 ms.
  enum class Kind { None, Tutorial, ServerTip, Special };
  struct Content {
    Kind kind = Kind::None;
    std::string title;
    std::string message;                  // server tips and news
    FW_Constants::InstructionLine tip;    // tutorial tips
    int tipNumber = 0;                    // 1-based position in TIPS_TEXT for tutorial tips
  };

  // Hidden when made; the owner inserts it over everything and calls show().
  static std::shared_ptr<overlay_loading> create(const FW_UIContext& ui, Params params);
  void show();
  void clean();

  // Chooses the content from the saved record, the hub's server values and the cosmetic
  // draws, raising the tip counter in the live record for an ordered tutorial tip.
  static Content chooseContent(FW_Globals& hub);

  const Content& content() const { return content_; }
  const std::shared_ptr<engine::display::Text>& loadingText() const { return loading_; }
  const std::shared_ptr<engine::display::Text>& titleLine() const { return title_; }
  const std::shared_ptr<engine::display::Text>& messageText() const { return message_; }
  // The tutorial tip's instruction line, which stands in place of the message line.
  const std::shared_ptr<engine::display::Group>& tipLine() const { return tipLine_; }
  const std::shared_ptr<engine::display::Rect>& titleBand() const { return titleBand_; }
  const std::shared_ptr<engine::display::Rect>& messageBand() const { return messageBand_; }
  const std::shared_ptr<engine::display::Image>& background() const { return background_; }
  const std::shared_ptr<engine::display::Image>& boardPicture() const { return picture_; }
  const std::vector<std::shared_ptr<engine::display::Image>>& sponsoredPictures() const { return sponsored_; }
  bool finished() const { return finished_; }

 protected:
  overlay_loading() = default;

 private:
  void build();
  void stepDots();
  void showContent();
  void showSponsored();
  void bringTextsIn();
  void finish();

  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<engine::display::Image> background_, picture_;
  std::shared_ptr<engine::display::Text> loading_, title_, message_;
  std::shared_ptr<engine::display::Group> tipLine_;
  std::shared_ptr<engine::display::Rect> titleBand_, messageBand_;
  std::vector<std::shared_ptr<engine::display::Image>> sponsored_;
  Content content_;
  int dots_ = 0;
  bool finished_ = false, cleaned_ = false;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace menus
