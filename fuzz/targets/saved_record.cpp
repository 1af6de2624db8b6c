// The saved record as start-up reads it: a stored file decoded, loaded over the defaults and
// repaired, in the shape the game relies on and in proportion to its file. Only the reading:
// saving it and reading it back is saved_record_round_trip's, so each input here stays cheap
// and the fuzzer gets to deep records.
#include <cstdint>
#include <string>

#include "saved_record_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietLogs();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The scramble works modulo 255, so bytes 0 and 255 share a code; neither is ever in the
  // JSON text it carries (UTF-8 has no 255, JSON no raw 0), and every other text comes back.
  if (bytes.find_first_of(std::string("\0\xff", 2)) == std::string::npos)
    FUZZ_CHECK(scramble::decode(scramble::encode(bytes)) == bytes, "the scramble gives every text back");
  const std::string file = saved_record_rig::storedFile(data, size);
  const saved_record_rig::Started started(file);
  FUZZ_CHECK(toJsonText(started.record).size() < 100 * file.size() + 200000,
             "the record stays in proportion to its file");
  return 0;
}
