#pragma once
// The balance button: the street-credit icon and the player's balance ("10,000") on the coin
// button. The menu's top bar, the equipment screen, the results screen and the street-credit
// screen show one; the owner decides what a press opens.
//
// The label shows what was last put into it; it does not follow `coins` by itself: owners call
// SetLabel after every change of the balance they make or learn of (SetLabelManual shows
// another amount, such as the balance before a prize flies in, and leaves the label where it
// stands). A negative amount shows as 0. The press is FW_Button's without a pressed picture:
// button and label pop from 0.8 back to 1 in 100 ms, then onPressed(this) is called.
#include <cstdint>
#include <functional>
#include <memory>

#include "FW_Button.h"
#include "engine/core/owner_scope.h"

class button_streetcred : public engine::display::Group {
 public:
  struct Params {
    std::function<void(button_streetcred&)> onPressed{};  // none: nothing happens
  };
  // Null (logged) when the coin button's picture is missing.
  static std::shared_ptr<button_streetcred> create(const FW_UIContext& ui, Params params);
  static std::shared_ptr<button_streetcred> create(const FW_UIContext& ui) { return create(ui, Params()); }
  ~button_streetcred() override;

  void SetLabel();
  void SetLabelManual(int64_t amount);
  void SetEnabled(bool enabled);
  void clean();

  // Parts, for owners and tests.
  const std::shared_ptr<FW_Button>& button() const { return button_; }
  const std::shared_ptr<engine::display::Group>& labelGroup() const { return label_; }
  const std::shared_ptr<engine::display::Text>& balanceText() const { return text_; }

 protected:
  button_streetcred() = default;

 private:
  void write(int64_t amount);

  FW_UIContext ui_;
  Params params_;
  std::shared_ptr<FW_Button> button_;
  std::shared_ptr<engine::display::Group> label_;
  std::shared_ptr<engine::display::Image> icon_;
  std::shared_ptr<engine::display::Text> text_, shadow_;
  bool cleaned_ = false;
  engine::OwnerScope scope_;
};
