/*
 * Supplies the kids' random member choice and their sprites. A word drawn from MemberBag names the
 * land and run atlases that newKid opens and joins into one sprite with two sequences.
 */
#include "effects/crewline_kids.h"

#include "FW_UIContext.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "image_sheets/sheet_drawing.h"

namespace effects::crewline_kids {

namespace {
const engine::TaggedLog kLog("crewline_kids");
}

std::string MemberBag::draw(engine::Random& random) {
  if (words_.empty()) words_ = image_sheets::crewlineMemberWords();
  // The draw counts from 1, so it is shifted to an index: with seven words, a 7 takes words_[6].
  // The refill above keeps the range from being empty.
  const auto at = static_cast<size_t>(random.random(static_cast<int64_t>(words_.size())) - 1);
  std::string word = words_[at];
  words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(at));
  return word;
}

std::shared_ptr<engine::display::Sprite> newKid(const FW_UIContext& ui, const std::string& word) {
  if (!ui.atlases || !ui.textures) {
    kLog("no atlases to draw the kid", word, "with");
    return nullptr;
  }
  const auto land = image_sheets::openAtlas(*ui.atlases, *ui.textures, image_sheets::crewlineLandModule(word));
  const auto run = image_sheets::openAtlas(*ui.atlases, *ui.textures, image_sheets::crewlineRunModule(word));
  // Every member's atlases list their frames alike, so the first member's sequences serve all.
  const auto* jump = image_sheets::findSequence(image_sheets::crewlineLandModule("drovik"), kJump);
  const auto* running = image_sheets::findSequence(image_sheets::crewlineRunModule("drovik"), kRun);
  // Both atlases and both sequences are needed up front, because the sprite is made with the two
  // sequences together, each tied to its own sheet.
  if (!land || !run || !jump || !running) {
    kLog("the atlases of member", word, "cannot be opened: no kid");
    return nullptr;
  }
  auto kid = engine::display::Sprite::create(
      land.sheet, {image_sheets::toSequenceDef(*jump, land.sheet), image_sheets::toSequenceDef(*running, run.sheet)});
  kid->name = "kid_" + word;
  return kid;
}

}  // namespace effects::crewline_kids
