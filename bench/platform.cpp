// Costs of the platform services on the frame loop: a formula of a translated text, one frame's
// preference writes committed, the per-entry work of the encrypted store (two MD5 digests and one
// AES operation over a short text), its one-time key derivation, and a loopback HTTP round trip
// driven by frame polls.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Expression.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/LoopbackHttpServer.h"

namespace {

using namespace engine;

void BM_ExpressionEvaluate(benchmark::State& state) {
  for (auto _ : state) {
    Result<std::string> text = Expression::EvaluateToText("(12*15+3)/2");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ExpressionEvaluate);

// A frame that changed `range(0)` keys, then its end-of-frame commit (one transaction).
void BM_PreferencesFrameCommit(benchmark::State& state) {
  const auto file =
      std::filesystem::temp_directory_path() / ("vestrel-bench-" + crypto::NewUuid() + ".db");
  {
    auto store = std::move(Preferences::Open(file)).value();
    int round = 0;
    for (auto _ : state) {
      for (int i = 0; i < state.range(0); ++i) store->SetInt("key" + std::to_string(i), ++round);
      store->EndOfFrame();
    }
  }
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(file.string() + suffix, ec);
}
BENCHMARK(BM_PreferencesFrameCommit)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_EncryptedEntryRead(benchmark::State& state) {
  crypto::Bytes key(32, 7), iv(16, 9);
  const std::string value = "0123456789abcdef0123456789abcdef0123456789abcdef";
  std::string stored = crypto::Base64Encode(
      *crypto::Aes256CbcEncrypt(key, iv, crypto::ToBytes(value + *crypto::Md5Hex(value))));
  for (auto _ : state) {
    Result<std::string> hashedKey = crypto::Md5Hex("refreshToken" + std::string(24, 's'));
    Result<crypto::Bytes> sealed = crypto::Base64Decode(stored);
    Result<crypto::Bytes> plain = crypto::Aes256CbcDecrypt(key, iv, *sealed);
    Result<std::string> check = crypto::Md5Hex(crypto::ToText(*plain).substr(0, value.size()));
    benchmark::DoNotOptimize(hashedKey);
    benchmark::DoNotOptimize(check);
  }
}
BENCHMARK(BM_EncryptedEntryRead);

void BM_Pbkdf2Sha1Thousand(benchmark::State& state) {
  const crypto::Bytes salt(8, 3);
  for (auto _ : state) {
    Result<crypto::Bytes> key =
        crypto::Pbkdf2HmacSha1("0123456789abcdef0123456789abcdef01234567", salt, 1000, 48);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_Pbkdf2Sha1Thousand)->Unit(benchmark::kMicrosecond);

// Send, then poll as frames would (without sleeping) until the reply is in.
void BM_LoopbackRoundTrip(benchmark::State& state) {
  testing::LoopbackHttpServer server;
  server.Route("POST", "/api/Quest/Report", testing::ScriptedReply{.body = "{\"ok\":true}"});
  HttpClient client;
  const std::string url = server.Url("/api/Quest/Report");
  for (auto _ : state) {
    auto request = client.Send({.method = HttpMethod::Post, .url = url, .body = "{}"});
    while (!request->IsDone()) client.PollNetwork();
    if (!request->succeeded()) state.SkipWithError(request->error().c_str());
  }
}
BENCHMARK(BM_LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
