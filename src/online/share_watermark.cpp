/*
 * Compares the SHA-1 digest of a picture's bytes with the one the hub keeps under its name, and
 * calls the add-in only when they differ.
 */
#include "online/share_watermark.h"

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/crypto/sha1.h"
#include "engine/system/files.h"

namespace share_watermark {

namespace {
const engine::TaggedLog kLog("share_watermark");

std::optional<std::string> digestOf(const engine::Files& files, const std::string& name) {
  auto bytes = files.read(name, engine::Folder::Documents);
  if (!bytes) return std::nullopt;
  return engine::crypto::sha1Hex(*bytes);
}
}  // namespace

bool stampOnce(FW_Globals& hub, const engine::Files& files, const std::string& name) {
  if (!hub.FWAddINS) return false;
  auto before = digestOf(files, name);
  if (!before) {
    kLog("no picture", name, "to stamp");
    return false;
  }
  auto it = hub.stampedPictures.find(name);
  // Only an equal digest skips the stamp. A name whose file was overwritten since passes on, and
  // its entry is then replaced, so the map keeps one digest per name.
  if (it != hub.stampedPictures.end() && it->second == *before) return false;
  hub.FWAddINS->addWatermark(name);
  // What the add-in left (the same bytes when it stamps nothing) counts as this capture stamped.
  hub.stampedPictures[name] = digestOf(files, name).value_or(*before);
  return true;
}

}  // namespace share_watermark
