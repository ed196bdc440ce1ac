// vestrel_devserver: the local stand-in of the game server, for local play and manual tests.
//
//   vestrel_devserver --port 0 --print-port      # a free port, printed as the first line
//   VESTREL_SERVER_URL=http://127.0.0.1:<port> VESTREL_STORAGE_URL=http://127.0.0.1:<port> vestrel
//
// Runs until interrupted (SIGINT or SIGTERM).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/catalogue/LoadedData.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"

namespace {

void PrintUsage() {
  std::printf(
      "usage: vestrel_devserver [--port N] [--print-port] [--db FILE] [--maintenance]\n"
      "                         [--seed-account | --seed FILE]\n"
      "  --port N       listen on 127.0.0.1:N (default 0: a free port)\n"
      "  --print-port   print only the port, as the first line of the output\n"
      "  --db FILE      keep the accounts in this SQLite file (default: in memory)\n"
      "  --maintenance  announce maintenance in the flag file\n"
      "  --seed-account new accounts start well stocked, from the sample content's seed\n"
      "  --seed FILE    the same, from this seed file\n");
}

bool ParsePort(const char* text, int& port) {
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (!*text || *end || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  devserver::Options options;
  bool printPort = false;
  std::string seedPath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      if (!ParsePort(argv[++i], options.port)) {
        std::fprintf(stderr, "vestrel_devserver: bad port %s\n", argv[i]);
        return 2;
      }
    } else if (arg == "--print-port") {
      printPort = true;
    } else if (arg == "--db" && i + 1 < argc) {
      options.databasePath = argv[++i];
    } else if (arg == "--maintenance") {
      options.maintenance = true;
    } else if (arg == "--seed-account") {
      seedPath = devserver::DefaultSeedAccountPath();
    } else if (arg == "--seed" && i + 1 < argc) {
      seedPath = argv[++i];
    } else if (arg == "--help") {
      PrintUsage();
      return 0;
    } else {
      PrintUsage();
      return 2;
    }
  }

  if (!seedPath.empty()) {
    engine::Result<devserver::json> seed = devserver::ReadSeedAccount(seedPath);
    if (!seed) {
      std::fprintf(stderr, "vestrel_devserver: %s\n", seed.errorMessage().c_str());
      return 2;
    }
    options.seedAccount = std::move(seed.value());
  }

  // Block the stop signals before the server's threads start, so only sigwait sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // The battle logs are scored against the static data the client carries.
  Vestrel::LoadedData::LoadBattleInspector();
  devserver::DevServer server(options);
  engine::Result<int> port = server.Start();
  if (!port) {
    std::fprintf(stderr, "%s\n", port.errorMessage().c_str());
    return 1;
  }
  if (printPort)
    std::printf("%d\n", *port);
  else
    std::printf("vestrel_devserver: listening on %s\n", server.Url().c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
