// Entry point of starpunch. Until the game's own start-up lands, it shows a small scene that
// exercises the platform: pictures, a sprite, text, a tween and a button.
#include <memory>
#include <string>

#include "engine/app/runtime.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/keymap.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/files.h"
#include "engine/tween/easing.h"
#include "engine/tween/transition.h"
#include "engine/widgets/button.h"

namespace {

using namespace engine;
namespace d = engine::display;

// The button's two faces, made at start-up: the stand-in art has no button.
std::string writePlain(const Files& files, const std::string& name, int w, int h, uint32_t argb) {
  d::PixelBuffer px;
  px.width = w;
  px.height = h;
  px.argb.assign(size_t(w) * size_t(h), argb);
  auto path = files.folder(Folder::Temporary) / name;
  d::savePixels(px, path);
  return path.string();
}

class DemoScene : public scene::Scene {
 public:
  explicit DemoScene(app::Runtime& rt) : rt_(rt) {}

  void create(const scene::SceneEvent&) override {
    auto& stage = rt_.stage();

    auto sky = d::Rect::create(960, 640);
    sky->anchorX = sky->anchorY = 0;
    sky->setFillColor(0.10, 0.12, 0.30);
    view->insert(sky);
    auto street = d::Rect::create(960, 160);
    street->anchorX = street->anchorY = 0;
    street->y = 480;
    street->setFillColor(0.25, 0.22, 0.22);
    view->insert(street);

    // Two fighters' stand-ins: a red and a blue body.
    for (int side = 0; side < 2; ++side) {
      auto body = d::Rect::create(90, 200);
      body->cornerRadius = 20;
      body->x = side == 0 ? 250 : 710;
      body->y = 380;
      body->fill = side == 0 ? d::Color{0.85, 0.15, 0.15, 1} : d::Color{0.15, 0.35, 0.90, 1};
      view->insert(body);
      auto head = d::Circle::create(40);
      head->x = body->x;
      head->y = 240;
      head->fill = {0.95, 0.80, 0.65, 1};
      view->insert(head);
    }

    d::TextOptions title;
    title.text = "STARPUNCH ALLEY";
    title.font = "native.systemFontBold";
    title.fontSize = 56;
    auto titleText = d::Text::create(stage.fonts(), title);
    titleText->x = 480;
    titleText->y = 70;
    titleText->fill = {1, 0.85, 0.2, 1};
    view->insert(titleText);

    d::TextOptions hint;
    hint.text = "arrows / WASD move, J K L I strike, Esc pause";
    hint.fontSize = 20;
    auto hintText = d::Text::create(stage.fonts(), hint);
    hintText->x = 480;
    hintText->y = 130;
    view->insert(hintText);

    // Pictures: a panel between the fighters, with the sprite (a turning spark) on it.
    auto panel = d::Image::create(stage.textures(), "Images/Demo/panel.png");
    panel->x = 480;
    panel->y = 390;
    view->insert(panel);
    std::vector<d::SheetFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({i * 32, 0, 32, 32, 0, 0, 0, 0, "spark" + std::to_string(i + 1)});
    auto sheet = d::ImageSheet::load(stage.textures(), "Images/Demo/spark_sheet.png", frames);
    d::SequenceDef seq;
    seq.name = "turn";
    seq.start = 0;
    seq.count = 4;
    seq.time = 400;
    auto spark = d::Sprite::create(sheet, {seq});
    spark->x = 480;
    spark->y = 390;
    spark->xScale = spark->yScale = 2;
    spark->play();
    view->insert(spark);

    // The tween: a ball that swings between the fighters, again and again.
    ball_ = d::Image::create(stage.textures(), "Images/Demo/ball.png");
    ball_->x = 330;
    ball_->y = 260;
    view->insert(ball_);
    swing(630);

    // The button: counts its presses.
    widgets::ButtonOptions b;
    b.id = "demoButton";
    b.defaultFile = writePlain(rt_.files(), "demo_button.png", 220, 70, 0xff20a040);
    b.overFile = writePlain(rt_.files(), "demo_buttonOn.png", 220, 70, 0xff60e080);
    b.onRelease = [this](const widgets::ButtonEvent&) {
      ++presses_;
      label_->setText("PRESSED " + std::to_string(presses_));
    };
    button_ = widgets::Button::create(rt_.touch(), stage.textures(), b);
    button_->x = 480;
    button_->y = 560;
    view->insert(button_);
    d::TextOptions label;
    label.text = "PRESS ME";
    label.font = "native.systemFontBold";
    label.fontSize = 28;
    label_ = d::Text::create(stage.fonts(), label);
    label_->x = 480;
    label_->y = 560;
    view->insert(label_);
    // The keyboard's Punch key presses it too.
    std::weak_ptr<widgets::Button> weak = button_;
    rt_.keys().setControl("punch", [weak]() -> std::optional<input::Point> {
      auto btn = weak.lock();
      if (!btn || !btn->isVisibleInTree()) return std::nullopt;
      auto p = btn->localToContent({0, 0});
      return input::Point{float(p.x), float(p.y)};
    });
  }

  void destroy(const scene::SceneEvent&) override {
    rt_.keys().clearControl("punch");
    rt_.transitions().cancel("demo");
  }

 private:
  void swing(double toX) {
    tween::Params p;
    p.props.x = toX;
    p.time = 1200;
    p.easing = tween::easing::inOutQuad;
    p.tag = "demo";
    p.onComplete = lifetime_.guard([this, toX] { swing(toX > 480 ? 330 : 630); });
    rt_.transitions().to(ball_, p);
  }

  app::Runtime& rt_;
  Lifetime lifetime_;
  std::shared_ptr<d::Image> ball_;
  std::shared_ptr<widgets::Button> button_;
  std::shared_ptr<d::Text> label_;
  int presses_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  return engine::app::run(argc, argv, [](engine::app::Runtime& rt) {
    rt.scenes().registerScene("demo", [&rt] { return std::make_unique<DemoScene>(rt); });
    rt.scenes().gotoScene("demo");
  });
}
