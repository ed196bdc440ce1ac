#pragma once
// Push messaging: subscribing the device to a topic, and the device-token event, which may fire
// more than once (a renewed token fires again). Listeners are called in the order added, on the
// frame loop; they stay registered until removed, and removing one from inside a call is safe.
//
// This machine has no push service: DesktopPushMessaging records subscriptions and never delivers a
// token; engine/testing/FakePlatformServices.h has the scriptable fake. The instance in use comes
// from PlatformServices::Push().

#include <functional>
#include <string>
#include <vector>

namespace engine {

class PushMessaging {
 public:
  using TokenListener = std::function<void(const std::string& token)>;

  virtual ~PushMessaging() = default;

  virtual void Subscribe(const std::string& topic) = 0;

  // Returns an id for RemoveTokenListener (never 0).
  int AddTokenListener(TokenListener listener);
  void RemoveTokenListener(int id);
  size_t TokenListenerCount() const;

 protected:
  // Calls every listener registered when the delivery began.
  void DeliverToken(const std::string& token);

 private:
  struct Entry {
    int id;
    TokenListener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

class DesktopPushMessaging : public PushMessaging {
 public:
  void Subscribe(const std::string& topic) override;
  const std::vector<std::string>& topics() const { return topics_; }

 private:
  std::vector<std::string> topics_;
};

}  // namespace engine
