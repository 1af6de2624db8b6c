#pragma once
// The busy cover: a black rectangle over the whole visible screen that swallows every touch,
// with a turning spinner in the middle, shown from creation until clean().
#include <memory>

#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

class FW_Spinner : public engine::display::Group {
 public:
  static std::shared_ptr<FW_Spinner> create(const FW_UIContext& ui, double alpha = 0.5);
  void clean();

  const std::shared_ptr<engine::display::Rect>& cover() const { return cover_; }
  const std::shared_ptr<engine::display::Group>& wheel() const { return wheel_; }

 protected:
  FW_Spinner() = default;

 private:
  void turn();
  FW_UIContext ui_;
  std::shared_ptr<engine::display::Rect> cover_;
  std::shared_ptr<engine::display::Group> wheel_;
  engine::input::TouchRouter::ListenerId listener_ = 0;
  engine::OwnerScope scope_;  // the wheel's turn; last, so it closes first
};
