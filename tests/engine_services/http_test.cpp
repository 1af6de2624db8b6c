// The curl client against a loopback server: every outcome reaches its callback, inside poll().
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/net/fake_http.h"
#include "engine/net/http.h"
#include "loopback_server.h"
#include "support/test_support.h"

using namespace engine::net;
using testsupport::LoopbackServer;

namespace testsupport {
int closedLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}
}  // namespace testsupport

namespace {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.server();
    s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "yes");
      res.set_content("hello " + req.get_header_value("X-Test") + " " + req.get_param_value("q"), "text/plain");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    };
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Delete("/echo", echo);
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content(R"({"error":{"code":404,"message":"Person not found"}})", "application/json");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.hold();
      res.set_content("late", "text/plain");
    });
    s.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("\x89PNG\r\n\x1a\n\0\1\2", 11), "image/png");
    });
    // Announces 20 bytes, sends 2, closes: a body that parses but is not the whole answer.
    s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(20, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) sink.write("{}", 2);
        return offset == 0;
      });
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello?q=redirected"); });
    for (int status : {301, 302, 303, 307, 308})
      s.Post("/moved" + std::to_string(status), [status](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/echo", status);
      });
    // A body without end (chunked, no length), and one whose length is announced.
    s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("image/png", [](size_t, httplib::DataSink& sink) {
        static const std::string chunk(64 << 10, 'z');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    s.Get("/twomegabytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(2 << 20, 'y'), "application/octet-stream");
    });
    server.start();
  }

  // Polls until the answer arrives (or a generous real-time limit passes).
  HttpResponse run(const HttpRequest& req) {
    std::optional<HttpResponse> got;
    client->request(req, [&](const HttpResponse& r) { got = r; });
    pollUntil([&] { return got.has_value(); });
    EXPECT_TRUE(got.has_value()) << req.url;
    return got.value_or(HttpResponse{});
  }

  template <class F>
  void pollUntil(F done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
      client->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  LoopbackServer server;
  std::unique_ptr<HttpClient> client = makeCurlHttpClient();
};

TEST_F(HttpTest, GetWithHeadersAndQuery) {
  HttpRequest req;
  req.url = server.url("/hello?q=a%20b");
  req.headers["X-Test"] = "value";
  auto r = run(req);
  EXPECT_FALSE(r.isError) << r.errorMessage;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello value a b");
  EXPECT_EQ(r.headers["x-reply"], "yes");
  EXPECT_EQ(r.headers["content-type"], "text/plain");
  EXPECT_EQ(client->openCount(), 0u);
}

TEST_F(HttpTest, MethodsSendTheirBody) {
  const std::string big(100000, 'x');  // past the size where curl would wait for 100-continue
  for (const char* method : {"POST", "PUT", "DELETE"}) {
    for (const std::string& body : {std::string(R"({"user_id":"G:1","score":5})"), big}) {
      HttpRequest req;
      req.method = method;
      req.url = server.url("/echo");
      req.headers["Content-Type"] = "application/json";
      req.body = body;
      auto r = run(req);
      EXPECT_FALSE(r.isError) << method << " " << r.errorMessage;
      EXPECT_EQ(r.status, 201);
      EXPECT_EQ(r.body, std::string(method) + "|application/json|" + body) << method;
    }
  }
}

// A request follows redirects only when it asks to, and then keeps its method and body.
TEST_F(HttpTest, RedirectsAreFollowedOnlyWhenAskedAndKeepTheMethod) {
  HttpRequest req;
  req.url = server.url("/moved");
  auto notFollowed = run(req);
  EXPECT_TRUE(notFollowed.isError);
  EXPECT_FALSE(notFollowed.transportFailed);
  EXPECT_EQ(notFollowed.status, 302);
  req.maxRedirects = 2;
  auto followed = run(req);
  EXPECT_FALSE(followed.isError) << followed.errorMessage;
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "hello  redirected");

  for (int status : {301, 302, 303, 307, 308}) {
    HttpRequest post;
    post.method = "POST";
    post.url = server.url("/moved" + std::to_string(status));
    post.headers["Content-Type"] = "application/json";
    post.body = R"({"user_id":"G:1"})";
    auto stays = run(post);
    EXPECT_TRUE(stays.isError) << status;
    EXPECT_EQ(stays.status, status);
    post.maxRedirects = 2;
    auto moved = run(post);
    EXPECT_EQ(moved.status, 201) << status;
    EXPECT_EQ(moved.body, R"(POST|application/json|{"user_id":"G:1"})") << status;
  }
}

// An answer past its cap fails, in memory or into a file, and leaves no file behind.
TEST_F(HttpTest, AnswersPastTheirCapFailAndLeaveNoFile) {
  auto dir = testsupport::freshDir();
  struct Case {
    const char* path;
    int64_t maxBytes;
    bool toFile;
  };
  const Case cases[] = {
      {"/endless", 1 << 20, true},   {"/endless", 1 << 20, false},      {"/twomegabytes", 1 << 20, true},
      {"/twomegabytes", 1 << 20, false}, {"/endless", 0, true},  // the client's own ceiling
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.toFile ? " into a file" : " in memory") + " cap " + std::to_string(c.maxBytes));
    HttpRequest req;
    req.url = server.url(c.path);
    req.maxBytes = c.maxBytes;
    if (c.toFile) req.downloadPath = (dir / "capped.png").string();
    auto r = run(req);
    EXPECT_TRUE(r.isError);
    EXPECT_TRUE(r.transportFailed);
    EXPECT_EQ(r.errorMessage, "answer too large");
    EXPECT_LE(int64_t(r.body.size()), c.maxBytes > 0 ? c.maxBytes : kMaxAnswerBytes);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "neither the file nor its part is left";
  }
  // Within its cap an answer arrives whole.
  HttpRequest fits;
  fits.url = server.url("/twomegabytes");
  fits.maxBytes = 2 << 20;
  auto r = run(fits);
  EXPECT_FALSE(r.isError) << r.errorMessage;
  EXPECT_EQ(r.body.size(), size_t(2 << 20));
}

TEST_F(HttpTest, ErrorStatusKeepsItsBody) {
  HttpRequest req;
  req.url = server.url("/missing");
  auto r = run(req);
  EXPECT_TRUE(r.isError);
  EXPECT_EQ(r.status, 404);
  EXPECT_FALSE(r.timedOut);
  EXPECT_FALSE(r.cancelled);
  EXPECT_FALSE(r.transportFailed);
  EXPECT_EQ(r.body, R"({"error":{"code":404,"message":"Person not found"}})");
}

TEST_F(HttpTest, AnswerCutShortIsATransportFailure) {
  HttpRequest req;
  req.url = server.url("/cut");
  auto r = run(req);
  EXPECT_TRUE(r.isError);
  EXPECT_TRUE(r.transportFailed);
  EXPECT_EQ(r.status, 200);  // what arrived before the cut
  EXPECT_FALSE(r.timedOut);
}

TEST_F(HttpTest, RefusedConnectionAndTimeOutAreErrorRecords) {
  HttpRequest refused;
  refused.url = "http://127.0.0.1:" + std::to_string(testsupport::closedLoopbackPort()) + "/";
  auto r = run(refused);
  EXPECT_TRUE(r.isError);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.timedOut);
  EXPECT_TRUE(r.transportFailed);
  EXPECT_FALSE(r.errorMessage.empty());

  HttpRequest slow;
  slow.url = server.url("/slow");
  slow.timeoutMs = 200;
  auto t = run(slow);
  EXPECT_TRUE(t.isError);
  EXPECT_TRUE(t.timedOut);
  EXPECT_TRUE(t.transportFailed);
  EXPECT_EQ(t.status, 0);
}

TEST_F(HttpTest, CancelReportsOnceOnTheNextPoll) {
  HttpRequest slow;
  slow.url = server.url("/slow");
  int calls = 0;
  HttpResponse got;
  RequestId id = client->request(slow, [&](const HttpResponse& r) { ++calls, got = r; });
  ASSERT_NE(id, 0u);
  for (int i = 0; i < 20; ++i) client->poll();  // let it connect and wait
  EXPECT_EQ(client->openCount(), 1u);
  EXPECT_TRUE(client->cancel(id));
  EXPECT_EQ(calls, 0);  // never inside cancel()
  EXPECT_FALSE(client->cancel(id));
  EXPECT_EQ(client->openCount(), 0u);
  client->poll();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(got.cancelled);
  EXPECT_TRUE(got.isError);
  for (int i = 0; i < 5; ++i) client->poll();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(client->cancel(424242));
}

TEST_F(HttpTest, CallbacksMayStartAndCancelRequests) {
  std::vector<std::string> order;
  HttpRequest first;
  first.url = server.url("/hello?q=1");
  RequestId slowId = 0;
  client->request(first, [&](const HttpResponse& r) {
    order.push_back(r.body);
    HttpRequest slow;
    slow.url = server.url("/slow");
    slowId = client->request(slow, [&](const HttpResponse& s) { order.push_back(s.cancelled ? "cancelled" : s.body); });
    HttpRequest second;
    second.url = server.url("/hello?q=2");
    client->request(second, [&](const HttpResponse& s) {
      order.push_back(s.body);
      client->cancel(slowId);
    });
  });
  pollUntil([&] { return order.size() == 3; });
  EXPECT_EQ(order, (std::vector<std::string>{"hello  1", "hello  2", "cancelled"}));
}

TEST_F(HttpTest, RefusedRequestsAnswerOnPollNotBefore) {
  struct Case { std::string method, url, headerValue, name; };
  const Case cases[] = {
      {"GET", "file:///etc/passwd", "", "file scheme"},
      {"GET", "ftp://127.0.0.1/x", "", "ftp scheme"},
      {"GET", "127.0.0.1/hello", "", "no scheme"},
      {"BREW", server.url("/hello"), "", "unknown method"},
      {"GET", server.url("/hello"), "a\r\nX-Injected: 1", "header injection"},
  };
  for (const auto& c : cases) {
    HttpRequest req;
    req.method = c.method;
    req.url = c.url;
    if (!c.headerValue.empty()) req.headers["X-Test"] = c.headerValue;
    std::optional<HttpResponse> got;
    RequestId id = client->request(req, [&](const HttpResponse& r) { got = r; });
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(got) << c.name;
    client->poll();
    ASSERT_TRUE(got) << c.name;
    EXPECT_TRUE(got->isError) << c.name;
    EXPECT_EQ(got->status, 0) << c.name;
  }
}

TEST_F(HttpTest, DownloadIntoAFolder) {
  auto dir = testsupport::freshDir();
  HttpRequest req;
  req.url = server.url("/picture.png");
  req.downloadFolder = dir.string();
  req.downloadName = "sponsor.png";
  auto r = run(req);
  ASSERT_FALSE(r.isError) << r.errorMessage;
  EXPECT_EQ(r.downloadedFile, (dir / "sponsor.png").string());
  EXPECT_EQ(readFile(dir / "sponsor.png"), std::string("\x89PNG\r\n\x1a\n\0\1\2", 11));
  EXPECT_TRUE(r.body.empty());

  // A failed download leaves no file, and an error answer keeps its body.
  req.url = server.url("/missing");
  req.downloadName = "gone.png";
  auto missing = run(req);
  EXPECT_TRUE(missing.isError);
  EXPECT_EQ(missing.status, 404);
  EXPECT_NE(missing.body.find("Person not found"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "gone.png"));

  // Names from outside never reach another folder.
  for (const char* bad : {"../escape.png", "a/b.png", "..", ".", ""}) {
    req.url = server.url("/picture.png");
    req.downloadName = bad;
    auto refused = run(req);
    EXPECT_TRUE(refused.isError) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escape.png"));
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"sponsor.png"});

  // The plain path form works too.
  HttpRequest byPath;
  byPath.url = server.url("/picture.png");
  byPath.downloadPath = (dir / "direct.png").string();
  EXPECT_FALSE(run(byPath).isError);
  EXPECT_EQ(readFile(dir / "direct.png").size(), 11u);
}

TEST_F(HttpTest, ConnectivityProbe) {
  struct Case { std::string host; int port; bool connected; };
  const Case cases[] = {
      {"127.0.0.1", server.port(), true},
      {"127.0.0.1", testsupport::closedLoopbackPort(), false},
      {"127.0.0.1/evil", 80, false},
      {"127.0.0.1", 0, false},
  };
  for (const auto& c : cases) {
    std::optional<bool> got;
    RequestId id = client->probe(c.host, c.port, 2000, [&](bool ok) { got = ok; });
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(got);
    pollUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got) << c.host << ":" << c.port;
    EXPECT_EQ(*got, c.connected) << c.host << ":" << c.port;
  }
  // No address set: nothing is probed and nothing calls back.
  bool called = false;
  EXPECT_EQ(client->probe("", 80, 2000, [&](bool) { called = true; }), 0u);
  client->poll();
  EXPECT_FALSE(called);
}

TEST_F(HttpTest, DestroyingTheClientWithOpenRequestsIsSafe) {
  HttpRequest slow;
  slow.url = server.url("/slow");
  bool called = false;
  client->request(slow, [&](const HttpResponse&) { called = true; });
  client->probe("127.0.0.1", server.port(), 2000, [&](bool) { called = true; });
  client->poll();
  client.reset();
  EXPECT_FALSE(called);
}

}  // namespace

TEST(Url, Parts) {
  struct Case { std::string url; bool ok; std::string scheme, host; int port; };
  const Case cases[] = {
      {"https://api.example.com/v1/", true, "https", "api.example.com", 443},
      {"HTTP://127.0.0.1:8080/x?y=1", true, "http", "127.0.0.1", 8080},
      {"http://user:pw@host:81", true, "http", "host", 81},
      {"http://[::1]:9000/", true, "http", "::1", 9000},
      {"ftp://host/", false, "", "", 0},
      {"http://:80/", false, "", "", 0},
      {"http://host:99999/", false, "", "", 0},
      {"http://host:8a/", false, "", "", 0},
      {"", false, "", "", 0},
  };
  for (const auto& c : cases) {
    auto p = parseUrl(c.url);
    EXPECT_EQ(p.ok, c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(p.scheme, c.scheme) << c.url;
    EXPECT_EQ(p.host, c.host) << c.url;
    EXPECT_EQ(p.port, c.port) << c.url;
  }
}

TEST(Url, WhichAddressesMayBeCalled) {
  struct Case { const char* url; bool may; };
  const Case cases[] = {
      {"https://api.example.com/v1/", true},
      {"HTTPS://api.example.com", true},
      {"http://127.0.0.1:8080/", true},
      {"http://localhost/", true},
      {"http://[::1]:9000/", true},
      {"http://api.example.com/", false},
      {"http://127.1:8080/", false},  // the same machine by another spelling: not the rule's
      {"http://127.0.0.2/", false},
      {"http://127.0.0.1@api.example.com/", false},
      {"http://api.example.com#@127.0.0.1/", false},
      {"http://localhost.example.com/", false},
      {"ftp://127.0.0.1/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(mayCall(c.url), c.may) << c.url;
}

TEST(Url, LoggedAddressesKeepNoUserPartQueryOrFragment) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://127.0.0.1:9/api?k=TOKEN1", "https://127.0.0.1:9/api"},
      {"https://user:secret@api.example.com/v1/get?x=1#frag", "https://api.example.com/v1/get"},
      {"https://a@b@api.example.com", "https://api.example.com"},
      {"https://api.example.com#@token", "https://api.example.com"},
      {"https://api.example.com/path", "https://api.example.com/path"},
      {"not an address?key=1", "not an address"},
      {"user:pw@host", "(address)"},
  };
  for (const auto& c : cases) EXPECT_EQ(addressForLog(c.url), c.shown) << c.url;
}

TEST(FakeHttp, ScriptedAnswersArriveOnPoll) {
  FakeHttpClient fake;
  HttpResponse settings;
  settings.status = 200;
  settings.body = "{}";
  fake.respond("http://api/settings/", settings);
  HttpResponse refused;
  refused.status = 409;
  refused.body = R"({"error":{"code":409,"call_count":57}})";
  fake.respond("http://api/score/", refused);

  std::vector<std::string> got;
  auto note = [&](const HttpResponse& r) { got.push_back(std::to_string(r.status) + (r.isError ? " error" : " ok") + (r.cancelled ? " cancelled" : "")); };
  HttpRequest a, b, c;
  a.url = "http://api/settings/?";
  b.url = "http://api/score/";
  b.method = "POST";
  c.url = "http://api/leaders/";
  fake.request(a, note);
  fake.request(b, note);
  RequestId open = fake.request(c, note);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(fake.openCount(), 1u);
  fake.poll();
  EXPECT_EQ(got, (std::vector<std::string>{"200 ok", "409 error"}));
  EXPECT_TRUE(fake.cancel(open));
  EXPECT_FALSE(fake.cancel(open));
  fake.poll();
  EXPECT_EQ(got.back(), "0 error cancelled");
  ASSERT_EQ(fake.sent().size(), 3u);
  EXPECT_EQ(fake.sent()[1].request.method, "POST");

  std::optional<bool> probed;
  EXPECT_EQ(fake.probe("", 80, 100, [&](bool ok) { probed = ok; }), 0u);
  fake.probe("api", 80, 100, [&](bool ok) { probed = ok; });  // no result set: never answers
  fake.setProbeResult(false);
  fake.probe("api", 80, 100, [&](bool ok) { probed = ok; });
  fake.poll();
  EXPECT_EQ(probed, false);
  EXPECT_EQ(fake.probes(), 2);
}
