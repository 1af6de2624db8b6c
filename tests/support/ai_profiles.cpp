#include "support/ai_profiles.h"

#include <map>
#include <string>

#include "AI/AI_Types.h"

namespace testsupport {

namespace {
// Taken as the test program starts, before any test has raised a row.
const std::map<std::string, AI_Types::AiProfile> kLoaded = AI_Types::characters();
}  // namespace

void restoreAiProfiles() {
  for (const auto& [id, row] : kLoaded) AI_Types::characters()[id] = row;
}

}  // namespace testsupport
