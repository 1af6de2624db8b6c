#pragma once
// The watermark on the final-blow pictures that a share posts. The add-in stamps a picture in
// the documents folder in place, so stamping it again at every share would stack the stamps;
// each capture the fight writes is stamped once instead: after a stamp the hub keeps the
// stamped file's digest (hub.stampedPictures), and a picture whose bytes still match it is
// left alone. A new capture has other bytes and is stamped at its first share.
#include <string>

class FW_Globals;
namespace engine {
class Files;
}

namespace share_watermark {

// The two files of the final blow the fight saves after a knock-out.
inline constexpr const char* kFinalHitJpg = "finalHit.jpg";
inline constexpr const char* kFinalHitIgo = "finalHit.igo";

// Stamps `name` (a file of the documents folder) through hub.FWAddINS unless this capture was
// stamped already. Answers whether the add-in was asked; a missing file or add-in asks nothing.
bool stampOnce(FW_Globals& hub, const engine::Files& files, const std::string& name);

}  // namespace share_watermark
