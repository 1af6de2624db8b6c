/*
 * Builds the whole burst hidden, then plays it back frame by frame. create() draws each piece's
 * picture, tilt and steps at random; show() moves gone_ from -1 to 0, which is what lets Update()
 * run. Update() then shifts the pieces and counts those that have left until the count reaches the
 * number of pieces. clean() can come at any point and turns later calls of show() and Update()
 * into no-ops.
 */
#include "career/stone_cracks_effect.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "image_sheets/sheet_drawing.h"

namespace d = engine::display;

namespace {
const engine::TaggedLog kLog("stone_cracks_effect");
}

std::shared_ptr<stone_cracks_effect> stone_cracks_effect::create(const FW_UIContext& ui, Params p) {
  auto e = std::shared_ptr<stone_cracks_effect>(new stone_cracks_effect());
  e->ui_ = ui;
  e->scope_.bind(ui.timers, ui.transitions);
  const FW_Constants::Evaluated fallbackScreen;
  const auto& screen = ui.hub ? ui.hub->constants : fallbackScreen;
  e->left_ = screen.ScreenLeftX;
  e->right_ = screen.ScreenRightX;
  e->bottom_ = screen.ScreenBottomY;
  const double x0 = p.x.value_or(screen.ScreenCenterX), y0 = p.y.value_or(screen.ScreenCenterY);
  if (!p.onFinishedAnimation) p.onFinishedAnimation = [] { kLog("onFinishedAnimation"); };
  e->params_ = std::move(p);
  e->isVisible = false;

  // Without the hub's stream the seed is fixed, so every such burst draws the same numbers.
  engine::Random fallback(1);
  engine::Random& random = ui.hub && ui.hub->platform.cosmeticRandom ? *ui.hub->platform.cosmeticRandom : fallback;
  image_sheets::OpenedAtlas atlas;
  if (ui.atlases && ui.textures) atlas = image_sheets::openAtlas(*ui.atlases, *ui.textures, "image_sheets.effect_data");
  e->pieces_.reserve(FW_Constants::MAX_CRACKS);
  for (int i = 0; i < FW_Constants::MAX_CRACKS; ++i) {
    Piece piece;
    const bool big = random.random(2) == 1;
    piece.image = atlas ? atlas.image(big ? "fx_debris1" : "fx_debris2") : nullptr;
    // One missing picture drops all the pieces. show() still works then: 0 pieces gone already
    // equals 0 pieces, so the first Update() ends the burst and calls onFinishedAnimation.
    if (!piece.image) {
      kLog("the debris pictures are missing; the burst is empty");
      e->pieces_.clear();
      break;
    }
    piece.image->rotation = static_cast<double>(random.random(0, 50));
    piece.across = static_cast<double>(random.random(0, 10)) * (random.random(2) == 1 ? 1 : -1);
    piece.vertical = -static_cast<double>(random.random(15, 40));
    piece.spin = static_cast<double>(random.random(4) * 5);
    piece.halfWidth = piece.image->width() / 2;
    piece.halfHeight = piece.image->height() / 2;
    piece.image->x = x0;
    piece.image->y = y0;
    piece.image->isVisible = false;
    e->insert(piece.image);
    e->pieces_.push_back(std::move(piece));
  }
  return e;
}

stone_cracks_effect::~stone_cracks_effect() = default;

void stone_cracks_effect::show() {
  if (cleaned_ || fired()) return;
  isVisible = true;
  for (auto& p : pieces_) p.image->isVisible = true;
  gone_ = 0;
}

void stone_cracks_effect::Update() {
  if (cleaned_ || !fired() || finished_) return;
  for (auto& p : pieces_) {
    auto& img = *p.image;
    if (!img.isVisible) continue;
    img.x += p.across;
    img.y += p.vertical;
    // A piece starting at -15 rises 15 + 14 + ... + 1 = 120 points and is back at its starting
    // height after 31 frames.
    p.vertical += 1;
    img.rotation += p.spin;
    if (img.x + p.halfWidth < left_ || img.x - p.halfWidth > right_ || img.y - p.halfHeight > bottom_) {
      img.isVisible = false;
      ++gone_;
    }
  }
  if (gone_ < static_cast<int>(pieces_.size())) return;
  // Set before the callback runs, so a call of Update() from inside it returns at once.
  finished_ = true;
  removeAll();
  isVisible = false;
  // The local copy keeps the function alive even if the callback releases this effect.
  auto done = params_.onFinishedAnimation;
  done();
}

void stone_cracks_effect::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  // Leaving the parent may drop the last other reference; this one holds the object until clean()
  // returns.
  auto keep = shared_from_this();
  scope_.clean();
  removeAll();
  removeSelf();
}
