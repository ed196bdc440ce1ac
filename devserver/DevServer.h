#pragma once
// DevServer: the stand-in game server on 127.0.0.1 (cpp-httplib on its own threads, the logic in
// Service). For tests and local play, not a second game server: see the README for what it
// simplifies.
//
//   devserver::DevServer server;                  // in-memory accounts
//   engine::Result<int> port = server.Start();    // a free loopback port
//   Settings::Global().Set("server.url", server.Url());
//
// Listens from Start to Stop (or destruction). Thread-safe: requests are served one at a time.

#include <memory>
#include <string>
#include <thread>

#include "devserver/Service.h"
#include "engine/core/Result.h"

namespace httplib {
class Server;
}

namespace devserver {

class DevServer {
 public:
  explicit DevServer(Options options = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Opens the database and listens on 127.0.0.1 at the options' port (0: a free one). Returns
  // the port.
  engine::Result<int> Start();
  void Stop();

  int port() const { return port_; }
  // "http://127.0.0.1:<port>": the client's server address and storage host alike.
  std::string Url() const;
  Service& service() { return service_; }

 private:
  Service service_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace devserver
