// The client's entry point: bootstrap only.
#include <cstdio>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  engine::Log::Info("vestrel: starting");
  std::printf("vestrel: the client has no window yet; nothing to run\n");
  return 0;
}
