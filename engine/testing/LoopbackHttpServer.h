#pragma once
// A scripted HTTP server on 127.0.0.1 for tests (cpp-httplib, on its own threads). Routes map a
// method and a path (without the query) to a reply, fixed or computed; every request is recorded
// when it arrives, before any scripted delay, so a test can tell that the server has it while the
// reply is still held back. Unrouted requests get 404 with the body "no route".
//
//   engine::testing::LoopbackHttpServer server;
//   server.Route("POST", "/api/User/Auth", {.status = 401, .body = "AUTH_ERROR"});
//   client.Send({.method = HttpMethod::Post, .url = server.Url("/api/User/Auth")});
//   ... step frames ...
//   EXPECT_EQ(server.LastRequest().body, "{}");
//
// TLS mode serves https with a freshly generated self-signed certificate for "localhost", which a
// client that checks certificates must refuse. The server listens from construction to
// destruction; a delayed reply is cut short when the server stops. Thread-safe.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace engine::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
  std::string method;
  std::string path;    // without the query
  std::string target;  // path and query as sent ("/api/Game/CheckUpdate?osName=Android")
  std::string body;
  HeaderList headers;
  bool HasHeader(std::string_view name) const;
  // The first header of that name (any letter case), or empty.
  std::string Header(std::string_view name) const;
};

struct ScriptedReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  HeaderList headers;
  double delaySeconds = 0;  // held back this long after the request arrived
};

class LoopbackHttpServer {
 public:
  enum class Transport { Plain, TlsSelfSigned };
  using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

  explicit LoopbackHttpServer(Transport transport = Transport::Plain);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // False when the server could not start (startError() says why).
  bool running() const { return port_ > 0; }
  const std::string& startError() const { return startError_; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" (or https) followed by `pathAndQuery`.
  std::string Url(std::string_view pathAndQuery = "/") const;

  void Route(std::string method, std::string path, ScriptedReply reply);
  void Route(std::string method, std::string path, Handler handler);

  std::vector<RecordedRequest> Requests() const;
  size_t RequestCount() const;
  // The most recent request; an empty record when none arrived.
  RecordedRequest LastRequest() const;
  // Waits (real time) until `count` requests have arrived; false on time-out.
  bool WaitForRequests(size_t count, double timeoutSeconds) const;
  void ClearRequests();

 private:
  ScriptedReply Answer(const RecordedRequest& request);
  void Hold(double seconds);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  bool tls_ = false;
  std::string startError_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::pair<std::string, std::string>, Handler> routes_;
  std::vector<RecordedRequest> requests_;
  bool stopping_ = false;
};

}  // namespace engine::testing
