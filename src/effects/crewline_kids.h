#pragma once
// What the group fighter's kids share in the fight and in the showcase: the bag of member
// words each owner draws from, and the kid sprite of one member with its two sequences,
// "kidsJump" on the member's land atlas (played once) and "kidsRun" on its run atlas
// (looping). The kid lands when "kidsJump" reports its "ended" phase.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/sprite.h"

struct FW_UIContext;
namespace engine {
class Random;
}

namespace effects::crewline_kids {

inline constexpr const char* kJump = "kidsJump";
inline constexpr const char* kRun = "kidsRun";
// How far a kid drops when it lands.
inline constexpr double kLandingDrop = 100;

// The seven member words. Filled in their stored order whenever it is empty; a draw takes a
// uniformly random word out, so no member comes twice before the bag is refilled.
class MemberBag {
 public:
  std::string draw(engine::Random& random);
  void empty() { words_.clear(); }
  const std::vector<std::string>& words() const { return words_; }

 private:
  std::vector<std::string> words_;
};

// The kid of one member, paused on the first frame of "kidsJump" (call play()); null, with
// one log line, when the member's atlases cannot be opened.
std::shared_ptr<engine::display::Sprite> newKid(const FW_UIContext& ui, const std::string& word);

}  // namespace effects::crewline_kids
