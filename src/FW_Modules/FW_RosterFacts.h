#pragma once
#include "FW_Modules/FW_SaveGame.h"

namespace engine {
class Random;
}

// Loads the roster (which draws the default last character) and answers what the saved
// record needs of it and of the weapon catalogue.
RosterFacts loadRosterFacts(engine::Random& random);
