#pragma once
// The belt strip: a fighter's career in one line. Three belt slots (bronze, silver, gold),
// each belt coloured once won and grey until then; beside the belt now fought for, a medal and
// the medals of the current ladder as a fraction of 12; "x2", "x3", ... once gold is being
// fought for again; and under the row a bar over all three belts.
//
// Update(lastOpponent, endingTotal) redraws it from those two career values alone; a position
// outside 1..12 or a negative belt count draws the nearest valid state. Until the first Update
// every part of every slot shows. It animates nothing.
#include <array>
#include <memory>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

class progress_indicator : public engine::display::Group {
 public:
  struct Params {};  // nothing is read from it
  static std::shared_ptr<progress_indicator> create(const FW_UIContext& ui, Params params);
  static std::shared_ptr<progress_indicator> create(const FW_UIContext& ui) { return create(ui, Params()); }

  void Update(int lastOpponent, int endingTotal);
  void clean();

  struct Slot {
    std::shared_ptr<engine::display::Group> group;
    std::shared_ptr<engine::display::Image> medal;
    std::shared_ptr<engine::display::Group> fraction;
    std::shared_ptr<engine::display::Text> won;  // the fraction's upper number
    std::shared_ptr<engine::display::Image> belt, greyBelt;
    std::shared_ptr<engine::display::Text> name;
  };
  const std::array<Slot, 3>& slots() const { return slots_; }
  const std::shared_ptr<engine::display::Text>& extraCount() const { return extra_; }
  const std::shared_ptr<engine::display::Image>& barFill() const { return fill_; }
  // The bar's fill in percent, as last drawn.
  double fillPercent() const { return percent_; }

  // The strip's measures: the row is centred on the origin, the bar below it.
  static constexpr double kBarY = 52;

 protected:
  progress_indicator() = default;

 private:
  FW_UIContext ui_;
  std::array<Slot, 3> slots_;
  std::shared_ptr<engine::display::Group> bar_;
  std::shared_ptr<engine::display::Image> fill_;
  std::shared_ptr<engine::display::Text> extra_;
  double percent_ = 100;
  bool cleaned_ = false;
  engine::OwnerScope scope_;
};
