#pragma once
// The wire format of a call, kept apart from the sending so the server's side (and the
// tests) can share it: the form encoding of a GET payload, the JSON body, the signature.
#include <cstdint>
#include <string>
#include <string_view>

#include "online/api_types.h"

namespace online {

// Escapes a key or text value: LF becomes CR LF, every byte but an ASCII letter, digit or
// space becomes "%XX" (upper-case hex), then every space becomes "+".
std::string escapeFormText(std::string_view text);

// key=value pairs joined by "&", in the payload's key order.
std::string formEncode(const ApiPayload& payload);

// The payload as one JSON object.
std::string jsonEncode(const ApiPayload& payload);

// The payload as one JSON object, with the given field left out (for console lines).
std::string jsonEncodeWithout(const ApiPayload& payload, std::string_view hidden);

// user_id as text, then the app name, the private key and the call number, with nothing
// between them.
std::string signingText(const ApiPayload& payload, std::string_view appName, std::string_view privateKey,
                        int64_t callNumber);

// The signature of a call: the SHA-1 digest of its signing text as 40 lower-case
// hexadecimal digits (the letter case the server's check shares).
std::string callSignature(const ApiPayload& payload, std::string_view appName, std::string_view privateKey,
                          int64_t callNumber);

}  // namespace online
