/*
 * Hashes a byte string with OpenSSL's one-shot digest call and spells the result in hexadecimal.
 */
#include "engine/crypto/sha1.h"

#include <openssl/evp.h>

#include "engine/core/log.h"

namespace engine::crypto {

std::string sha1Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha1(), nullptr) != 1) {
    TaggedLog("crypto")("SHA-1 digest failed");
    // Callers can tell failure by the empty string.
    return {};
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x0f becomes "0f".
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

}  // namespace engine::crypto
