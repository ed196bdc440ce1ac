#include "devserver/DevServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace devserver {
namespace {

constexpr size_t WORKER_THREADS = 64;

HttpCall ToCall(const httplib::Request& request) {
  HttpCall call;
  call.method = request.method;
  call.path = request.path;
  for (const auto& [key, value] : request.params) call.query.emplace(key, value);
  call.authorization = request.get_header_value("Authorization");
  call.host = request.get_header_value("Host");
  call.body = request.body;
  return call;
}

}  // namespace

DevServer::DevServer(Options options) : service_(std::move(options)) {}

DevServer::~DevServer() { Stop(); }

engine::Result<int> DevServer::Start() {
  if (server_) return engine::Fail("devserver: already started");
  if (auto opened = service_.Open(); !opened) return opened.error();
  server_ = std::make_unique<httplib::Server>();
  auto serve = [this](const httplib::Request& request, httplib::Response& response) {
    Reply reply = service_.Handle(ToCall(request));
    if (reply.drop) {
      // The status line and headers go out, then the connection closes with the body owed: the
      // client sees a transfer that broke off, never a reply.
      engine::Log::Debug(engine::Str("devserver: ", request.method, " ", request.path, " dropped"));
      response.status = 200;
      response.set_content_provider(1, "application/json",
                                    [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
    // The path only: queries may carry identities.
    engine::Log::Debug(
        engine::Str("devserver: ", request.method, " ", request.path, " -> ", reply.status));
  };
  // Small replies leave at once instead of waiting for the peer's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  server_->set_payload_max_length(MAX_BODY_BYTES);
  // Peers that stall (a header sent a byte at a time, a connection left open) give up their
  // worker after the time-out.
  std::chrono::milliseconds timeout(std::max(1, service_.options().readTimeoutMs));
  server_->set_read_timeout(timeout);
  server_->set_keep_alive_timeout(
      std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(timeout).count()));
  // Every kept-alive connection holds a worker: enough of them for a client with several
  // requests in flight next to a test's own connections.
  server_->new_task_queue = [] { return new httplib::ThreadPool(WORKER_THREADS); };
  server_->Get(".*", serve);
  server_->Post(".*", serve);
  server_->Put(".*", serve);
  server_->Delete(".*", serve);
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content("INTERNAL_ERROR", "text/plain");
      });
  const char* host = "127.0.0.1";  // loopback only, whatever the options say
  int wanted = service_.options().port;
  int bound = wanted == 0 ? server_->bind_to_any_port(host)
                          : (server_->bind_to_port(host, wanted) ? wanted : -1);
  if (bound <= 0) {
    server_.reset();
    return engine::Fail(engine::Str("devserver: cannot listen on ", host, ":", wanted));
  }
  port_ = bound;
  thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  // The socket takes connections from here on; wait until the accept loop runs too, so that a
  // Stop right after Start has a loop to end.
  for (int i = 0; i < 500 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return port_;
}

void DevServer::Stop() {
  if (!server_) return;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
  port_ = 0;
}

std::string DevServer::Url() const { return engine::Str("http://127.0.0.1:", port_); }

}  // namespace devserver
