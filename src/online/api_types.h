#pragma once
// The records a web API call is made of: the caller's payload and options (ApiCallParams),
// the decoded answer (ApiAnswer) and its error (ApiError).
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace online {

// One payload field: text, whole number, real number or flag. Built from literals without
// surprises ("abc" is text, 4 is a whole number, never a flag).
class ApiValue {
 public:
  using Storage = std::variant<std::string, int64_t, double, bool>;

  ApiValue() : v_(std::string()) {}
  ApiValue(const char* s) : v_(std::string(s ? s : "")) {}
  ApiValue(std::string s) : v_(std::move(s)) {}
  ApiValue(std::string_view s) : v_(std::string(s)) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  ApiValue(T n) : v_(int64_t(n)) {}
  ApiValue(double d) : v_(d) {}
  ApiValue(bool b) : v_(b) {}

  bool isText() const { return std::holds_alternative<std::string>(v_); }
  const Storage& storage() const { return v_; }
  // The value as the signing text and the form encoding write it.
  std::string text() const;

  bool operator==(const ApiValue&) const = default;

 private:
  Storage v_;
};

using ApiPayload = std::map<std::string, ApiValue>;

// A call number from the server is trusted only up to here: far above any real count, and
// the numbers derived from it still fit the 32-bit integers a server may keep.
inline constexpr int64_t kMaxCallCount = 2'000'000'000;

struct ApiError {
  int64_t code = 0;
  std::string message;
  // Only when the server refuses the call number, and only a whole number from 0 to
  // kMaxCallCount: anything else from the server is left out.
  std::optional<int64_t> call_count;
};

// The answer body decoded from JSON, handed over unchanged, plus its error when it has one.
class ApiAnswer {
 public:
  ApiAnswer();  // an empty object
  explicit ApiAnswer(const nlohmann::json& body);
  // The answer the client makes itself for a failed transport or a lost connection.
  static ApiAnswer networkError();

  const nlohmann::json& body() const { return *body_; }
  std::optional<ApiError> error;

 private:
  std::shared_ptr<const nlohmann::json> body_;
};

using ApiCallId = uint64_t;  // 0 is never a call
using ApiOnFinish = std::function<void(const ApiAnswer&)>;

// One call: payload fields plus the options the endpoint functions set. The options live
// beside the payload rather than in it, so the same record can be sent again unchanged.
struct ApiCallParams {
  ApiPayload payload;

  std::string api_url;               // path below the base address, such as "users/"
  std::string call_type = "GET";     // HTTP method
  bool add_SKS = true;               // number and sign the call
  bool activity_indicator = true;    // show the shared activity indicator while open
  std::string func_name = "api_call";
  ApiOnFinish onFinish;              // empty: the outcome is only logged
  double timeout = 7;                // seconds
  int64_t max_answer_bytes = 0;      // a longer answer fails the call; 0: the HTTP client's ceiling
};

}  // namespace online
