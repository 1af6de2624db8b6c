// Atlas frame tables: any text either reads into a table the module is built from, or is
// refused; a table read is written back by the writer into text that reads as the same table.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "image_sheets/frame_table.h"
#include "image_sheets/sprite_sheet_data.h"

using namespace image_sheets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto table = parseFrameTable(text, &error);
  if (!table) {
    FUZZ_CHECK(!error.empty(), "a refusal says why");
    return 0;
  }
  SpriteSheetData module(*table);
  FUZZ_CHECK(module.frameCount() == static_cast<int>(table->frames.size()), "every frame in the module");
  for (const auto& e : table->frameIndex) {
    auto position = module.getFrameIndex(e.name);
    if (position) FUZZ_CHECK(module.frameAt(*position) != nullptr, "a named position has its frame");
  }
  FUZZ_CHECK(module.frameAt(0) == nullptr && module.frameAt(module.frameCount() + 1) == nullptr, "nothing outside 1..n");
  (void)table->namesByPosition();
  auto back = parseFrameTable(writeFrameTable(*table), &error);
  FUZZ_CHECK(back.has_value(), "the writer's text reads back");
  FUZZ_CHECK(back->frames == table->frames, "with the same frames");
  FUZZ_CHECK(back->frameIndex.size() == table->frameIndex.size(), "and the same index");
  for (size_t i = 0; i < back->frameIndex.size(); ++i) {
    FUZZ_CHECK(back->frameIndex[i].name == table->frameIndex[i].name, "names kept byte for byte");
    FUZZ_CHECK(back->frameIndex[i].position == table->frameIndex[i].position, "positions kept");
  }
  return 0;
}
