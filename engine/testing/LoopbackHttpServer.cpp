#include "engine/testing/LoopbackHttpServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/TextParse.h"

namespace engine::testing {
namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
  void operator()(X509* cert) const { X509_free(cert); }
};

// A P-256 key and a one-day self-signed certificate for "localhost".
bool MakeSelfSigned(std::unique_ptr<EVP_PKEY, KeyDeleter>& key,
                    std::unique_ptr<X509, CertificateDeleter>& cert) {
  key.reset(EVP_EC_gen("P-256"));
  cert.reset(X509_new());
  if (!key || !cert) return false;
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  return X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
}

}  // namespace

bool RecordedRequest::HasHeader(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (text::EqualsIgnoreCaseAscii(key, name)) return true;
  return false;
}

std::string RecordedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (text::EqualsIgnoreCaseAscii(key, name)) return value;
  return {};
}

LoopbackHttpServer::LoopbackHttpServer(Transport transport)
    : tls_(transport == Transport::TlsSelfSigned) {
  if (tls_) {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key;
    std::unique_ptr<X509, CertificateDeleter> cert;
    if (!MakeSelfSigned(key, cert)) {
      startError_ = "cannot make a self-signed certificate";
      return;
    }
    // The server's TLS context takes its own references to both.
    server_ = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) {
    startError_ = "the server could not be set up";
    return;
  }
  // Headers and body go out in separate writes; without this, a kept-alive connection waits out
  // the peer's delayed acknowledgement (about 40 ms) before the body leaves.
  server_->set_tcp_nodelay(true);
  // Connections stay open for as many requests as the client sends, as a real server's do (the
  // library closes one after five by default, and every new connection costs the client frames).
  server_->set_keep_alive_max_count(100000);
  // One catch-all handler per method; httplib reads the body before calling it.
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest record;
    record.method = req.method;
    record.path = req.path;
    record.target = req.target;
    record.body = req.body;
    for (const auto& [name, value] : req.headers) record.headers.emplace_back(name, value);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(record);
    }
    changed_.notify_all();
    ScriptedReply reply = Answer(record);
    Hold(reply.delaySeconds);
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  server_->Put(".*", handle);
  server_->Patch(".*", handle);
  server_->Delete(".*", handle);
  server_->Options(".*", handle);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    port_ = 0;
    startError_ = "cannot listen on a loopback port";
    return;
  }
  // The socket already listens; the thread only accepts and answers. Wait until its loop runs:
  // httplib's stop() does nothing before that, and the thread would then never end.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  for (int i = 0; i < 5000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackHttpServer::Url(std::string_view pathAndQuery) const {
  return Str(tls_ ? "https" : "http", "://127.0.0.1:", port_, pathAndQuery);
}

void LoopbackHttpServer::Route(std::string method, std::string path, ScriptedReply reply) {
  Route(std::move(method), std::move(path), [reply](const RecordedRequest&) { return reply; });
}

void LoopbackHttpServer::Route(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

ScriptedReply LoopbackHttpServer::Answer(const RecordedRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = routes_.find({request.method, request.path});
    if (it != routes_.end()) handler = it->second;
  }
  if (!handler)
    return ScriptedReply{.status = 404, .body = "no route", .contentType = "text/plain"};
  return handler(request);
}

void LoopbackHttpServer::Hold(double seconds) {
  if (seconds <= 0) return;
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t LoopbackHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

RecordedRequest LoopbackHttpServer::LastRequest() const {
  std::lock_guard lock(mutex_);
  return requests_.empty() ? RecordedRequest{} : requests_.back();
}

bool LoopbackHttpServer::WaitForRequests(size_t count, double timeoutSeconds) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                           [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

}  // namespace engine::testing
