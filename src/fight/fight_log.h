#pragma once
// The fight's console lines carry the tag "game".
#include <string>

#include "engine/core/log.h"

namespace fight {

inline const engine::TaggedLog& fightLog() {
  static const engine::TaggedLog log("game");
  return log;
}
// A game state's name, for the log.
std::string stateName(int state);

}  // namespace fight
