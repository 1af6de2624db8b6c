/*
 * Writes payload values as text and turns decoded JSON bodies into answers. The ApiAnswer
 * constructor passes the body through readError, which uses wholeNumber for the numeric fields, so
 * a caller finds error already filled beside the body. Malformed error fields fall back to
 * defaults instead of throwing.
 */
#include "online/api_types.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace online {

std::string ApiValue::text() const {
  struct Writer {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int64_t n) const { return std::to_string(n); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(double d) const {
      if (!std::isfinite(d)) return "0";
      // Whole numbers go out as plain digits; others in the shortest fixed form that reads
      // back the same, never with an exponent.
      if (d == std::floor(d) && std::fabs(d) < 9.007199254740992e15) return std::to_string(int64_t(d));
      // The longest fixed forms, near the smallest doubles, take well under 400 characters, so
      // to_chars cannot run out of room here.
      char buf[400];
      auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
      return std::string(buf, r.ptr);
    }
  };
  return std::visit(Writer{}, v_);
}

namespace {

std::optional<int64_t> wholeNumber(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    // Read as int64_t, a larger unsigned number would wrap to a negative one.
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)) return std::nullopt;
    return v.get<int64_t>();
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // Below 2^53 a whole double converts exactly: 1e3 gives 1000, while 2.5 gives nothing.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.007199254740992e15) return int64_t(d);
  }
  return std::nullopt;
}

std::optional<ApiError> readError(const nlohmann::json& body) {
  if (!body.is_object()) return std::nullopt;
  auto it = body.find("error");
  if (it == body.end() || it->is_null()) return std::nullopt;
  ApiError e;
  if (it->is_object()) {
    if (auto c = it->find("code"); c != it->end()) e.code = wholeNumber(*c).value_or(0);
    if (auto m = it->find("message"); m != it->end() && m->is_string()) e.message = m->get<std::string>();
    if (auto n = it->find("call_count"); n != it->end()) {
      auto count = wholeNumber(*n);
      // A count of -1 is dropped, but the error itself still stands.
      if (count && *count >= 0 && *count <= kMaxCallCount) e.call_count = count;
    }
  } else if (it->is_string()) {
    e.message = it->get<std::string>();
  }
  return e;
}

}  // namespace

ApiAnswer::ApiAnswer() : body_(std::make_shared<const nlohmann::json>(nlohmann::json::object())) {}

// Copies of an answer share this one immutable body.
ApiAnswer::ApiAnswer(const nlohmann::json& body)
    : error(readError(body)), body_(std::make_shared<const nlohmann::json>(body)) {}

ApiAnswer ApiAnswer::networkError() {
  return ApiAnswer(nlohmann::json{{"error", {{"code", 500}, {"message", "network error"}}}});
}

}  // namespace online
