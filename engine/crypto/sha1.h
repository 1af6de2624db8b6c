#pragma once
// SHA-1 digests, as the web API's call signatures use them.
#include <string>
#include <string_view>

namespace engine::crypto {

// The digest of data as 40 lower-case hexadecimal digits.
std::string sha1Hex(std::string_view data);

}  // namespace engine::crypto
