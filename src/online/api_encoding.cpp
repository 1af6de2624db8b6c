/*
 * Turns a call's payload into the text that is sent, logged or hashed. The client adds the
 * signature to the payload before encoding it, so it travels as an ordinary field, in form text
 * for addresses or in JSON for bodies. The functions keep no state.
 */
#include "online/api_encoding.h"

#include <nlohmann/json.hpp>

#include "engine/crypto/sha1.h"
#include "engine/json/json.h"

namespace online {

std::string escapeFormText(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Bytes are read as unsigned so that the shift below gives a table index from 0 to 15; UTF-8 is
  // escaped byte by byte, C3 A9 becoming "%C3%A9".
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "%0D%0A";
    } else if (c == ' ') {
      out += '+';
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string formEncode(const ApiPayload& payload) {
  std::string out;
  for (const auto& [key, value] : payload) {
    if (!out.empty()) out += '&';
    out += escapeFormText(key);
    out += '=';
    // Numbers and flags go out as plain decimal text; only keys and texts are escaped.
    out += value.isText() ? escapeFormText(value.text()) : value.text();
  }
  return out;
}

namespace {

nlohmann::json toJson(const ApiPayload& payload, std::string_view hidden) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& entry : payload) {
    const std::string& key = entry.first;  // not a structured binding: clang 14 cannot capture one
    if (!hidden.empty() && key == hidden) continue;
    // Visiting the stored value keeps its type, so a number stays a number in the JSON.
    std::visit([&](const auto& v) { out[key] = v; }, entry.second.storage());
  }
  return out;
}

}  // namespace

std::string jsonEncode(const ApiPayload& payload) { return engine::json::dump(toJson(payload, {})); }

std::string jsonEncodeWithout(const ApiPayload& payload, std::string_view hidden) {
  return engine::json::dump(toJson(payload, hidden));
}

// The parts are joined without separators: user_id "u1", app "app", key "K" and number 7 give
// "u1appK7". A payload without user_id starts at the app name.
std::string signingText(const ApiPayload& payload, std::string_view appName, std::string_view privateKey,
                        int64_t callNumber) {
  std::string text;
  if (auto it = payload.find("user_id"); it != payload.end()) text = it->second.text();
  text += appName;
  text += privateKey;
  text += std::to_string(callNumber);
  return text;
}

std::string callSignature(const ApiPayload& payload, std::string_view appName, std::string_view privateKey,
                          int64_t callNumber) {
  return engine::crypto::sha1Hex(signingText(payload, appName, privateKey, callNumber));
}

}  // namespace online
