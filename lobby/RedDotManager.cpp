#include "lobby/RedDotManager.h"

engine::Event<>& RedDotManager::refreshEvent() {
  static engine::Event<> event;
  return event;
}
