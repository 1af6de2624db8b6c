/*
 * Describes a desktop as a DeviceInfo, counts vibration requests and reads the process's memory
 * use from procfs. The default constructor takes its description from desktop(), which gets the
 * device id by hashing the system's machine id file.
 */
#include "engine/system/device.h"

#include <SDL.h>
#include <unistd.h>
#include <openssl/evp.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {
namespace {

const TaggedLog log("device");

// The machine id hashed, so the raw id never leaves this machine; "desktop" without one.
std::string desktopId() {
  std::string raw;
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    if (in) {
      raw.assign(std::istreambuf_iterator<char>(in), {});
      break;
    }
  }
  while (!raw.empty() && (raw.back() == '\n' || raw.back() == ' ')) raw.pop_back();
  if (raw.empty()) return "desktop";
  raw = "starpunch:" + raw;
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!EVP_Digest(raw.data(), raw.size(), md, &len, EVP_sha1(), nullptr)) return "desktop";
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Ten bytes of the digest make an id of 20 hex digits, high half of each byte first: 0xa7 adds
  // "a", then "7".
  for (unsigned int i = 0; i < len && i < 10; ++i) {
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

}  // namespace

DeviceInfo Device::desktop() {
  DeviceInfo d;
  d.platformName = SDL_GetPlatform();
  d.model = "Desktop";
  d.deviceId = desktopId();
  d.targetStore = "none";
  d.environment = "device";
  return d;
}

Device::Device() : info_(desktop()) {}

void Device::vibrate() {
  ++vibrations_;
  log("vibrate");
}

}  // namespace engine

size_t engine::Device::memoryInUse() {
  std::ifstream in("/proc/self/statm");
  size_t pages = 0, resident = 0;
  // The first two fields count pages, total size then resident set; 2560 resident pages of 4096
  // bytes give 10485760.
  if (!(in >> pages >> resident)) return 0;
  const long page = sysconf(_SC_PAGESIZE);
  return resident * size_t(page > 0 ? page : 4096);
}
