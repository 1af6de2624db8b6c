// TLS verification stays on: a loopback HTTPS server with a self-signed certificate is refused.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/http.h"

using namespace engine::net;

namespace {

struct SelfSigned {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  SelfSigned() {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    // Valid from now for an hour, so expiry can't be the reason for the refusal.
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

}  // namespace

TEST(Tls, SelfSignedCertificateIsRefused) {
  // Declared before the server, so the key and certificate are freed after it.
  SelfSigned pair;
  ASSERT_NE(pair.key, nullptr);
  httplib::SSLServer server(pair.cert, pair.key);
  ASSERT_TRUE(server.is_valid());
  bool served = false;
  server.Get("/hello", [&](const httplib::Request&, httplib::Response& res) {
    served = true;
    res.set_content("hello", "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  auto client = makeCurlHttpClient();
  std::optional<HttpResponse> got;
  HttpRequest req;
  req.url = "https://127.0.0.1:" + std::to_string(port) + "/hello";
  req.timeoutMs = 5000;
  client->request(req, [&](const HttpResponse& r) { got = r; });
  // Twice the request's own 5 s timeout, which leaves room for a timeout to arrive as a result.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!got && std::chrono::steady_clock::now() < until) {
    client->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stopping and joining come before the assertions: a failed ASSERT returns, and destroying a
  // joinable thread ends the program. After the join, reading served can't race with the handler.
  server.stop();
  t.join();
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->isError);
  EXPECT_EQ(got->status, 0);
  EXPECT_FALSE(served);
  EXPECT_NE(got->errorMessage.find("certificate"), std::string::npos) << got->errorMessage;
}
