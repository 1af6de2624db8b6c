#pragma once
// What a fighter's skeleton file must hold for the fighter to work: every animation its
// states play, the bones and slots the code touches, the attachments it shows by name, the
// skins, and the named events each animation must fire. The stand-in generator writes
// skeletons from this contract and the checker holds every file against it.
#include <map>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"

namespace skeleton_contract {

struct RequiredEvent {
  std::string name;
  std::vector<int> ints;  // one entry per firing, in time order; its int value
};

struct Contract {
  std::string characterId;
  bool simple = false;  // the menu showcase's skeleton
  std::vector<std::string> animations;
  std::vector<std::string> bones;
  std::map<std::string, std::vector<std::string>> slotAttachments;  // slot -> attachment names it must offer
  std::vector<std::string> skins;
  std::map<std::string, std::vector<RequiredEvent>> events;  // animation -> events it fires
  std::vector<std::string> bodyPartAttachments;              // must show in the setup pose (after the first skin)
};

// Every character that is ever built as a fighter: the selectable ones and the team members.
const std::vector<std::string>& fighterSkeletonIds();
// The file of a character's skeleton, relative to the resource folder.
std::string skeletonPath(const std::string& characterId, bool simple);
std::string characterFolder(const std::string& characterId);

Contract fighterContract(const std::string& characterId, bool simple);

// Minimum frames between two "hit" events of one animation, so the hit test's cooldown
// never swallows one of them.
inline constexpr int kMinFramesBetweenHits = 7;

// Every way `data` breaks `contract`, one readable line each; empty when it holds.
std::vector<std::string> check(const engine::skeleton::SkeletonData& data, const Contract& contract);

}  // namespace skeleton_contract
