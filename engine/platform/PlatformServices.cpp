#include "engine/platform/PlatformServices.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Registry {
  std::unique_ptr<GoogleSignIn> google;
  std::unique_ptr<AppleSignIn> apple;
  std::unique_ptr<PushMessaging> push;
  std::unique_ptr<TextCipher> cipher;
};

Registry& TheRegistry() { return EngineContext::Get<Registry>(); }

// A returned reference lasts only until the slot is replaced by a setter or by ResetToDesktop, so
// callers should ask again instead of keeping it.
template <typename Service, typename Desktop>
Service& Current(std::unique_ptr<Service>& slot) {
  if (!slot) slot = std::make_unique<Desktop>();
  return *slot;
}

}  // namespace

GoogleSignIn& PlatformServices::Google() {
  return Current<GoogleSignIn, DesktopGoogleSignIn>(TheRegistry().google);
}
AppleSignIn& PlatformServices::Apple() {
  return Current<AppleSignIn, DesktopAppleSignIn>(TheRegistry().apple);
}
PushMessaging& PlatformServices::Push() {
  return Current<PushMessaging, DesktopPushMessaging>(TheRegistry().push);
}
TextCipher& PlatformServices::Cipher() {
  return Current<TextCipher, NativeTextCipher>(TheRegistry().cipher);
}

void PlatformServices::SetGoogle(std::unique_ptr<GoogleSignIn> s) {
  TheRegistry().google = std::move(s);
}
void PlatformServices::SetApple(std::unique_ptr<AppleSignIn> s) {
  TheRegistry().apple = std::move(s);
}
void PlatformServices::SetPush(std::unique_ptr<PushMessaging> s) {
  TheRegistry().push = std::move(s);
}
void PlatformServices::SetCipher(std::unique_ptr<TextCipher> s) {
  TheRegistry().cipher = std::move(s);
}

void PlatformServices::ResetToDesktop() { TheRegistry() = Registry{}; }

// The desktop stand-ins.

void DesktopGoogleSignIn::SignIn(std::function<void(bool success)> done) {
  Log::Info("platform: the games-service sign-in does not exist on this machine; answering failed");
  if (done) done(false);
}

void DesktopAppleSignIn::SignIn(const AppleSignInOptions& options, CredentialHandler onCredential,
                                ErrorHandler onError) {
  // onCredential is dropped, as no credential can arrive; the error waits so that the caller is
  // not called back inside its own request.
  pendingErrors_.push_back(std::move(onError));
}

void DesktopAppleSignIn::GetCredentialState(const std::string& userId, StateHandler onState,
                                            ErrorHandler onError) {
  pendingErrors_.push_back(std::move(onError));
}

void DesktopAppleSignIn::Update() {
  // Handlers may start new requests; those answer at the next Update.
  std::deque<ErrorHandler> answering;
  // Swapping leaves pendingErrors_ empty, so a handler that pushes to it cannot disturb the loop.
  answering.swap(pendingErrors_);
  for (ErrorHandler& handler : answering)
    if (handler) handler({"NotHandled", "Sign in with Apple is not supported on this platform"});
}

int PushMessaging::AddTokenListener(TokenListener listener) {
  // Ids count upwards without reuse, so removing with an old id cannot hit a newer listener.
  int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void PushMessaging::RemoveTokenListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

size_t PushMessaging::TokenListenerCount() const { return listeners_.size(); }

void PushMessaging::DeliverToken(const std::string& token) {
  // Listeners may add or remove listeners while being called, hence the copy. One removed during
  // delivery still gets this token; one added waits for the next.
  std::vector<Entry> snapshot = listeners_;
  for (Entry& entry : snapshot)
    if (entry.listener) entry.listener(token);
}

void DesktopPushMessaging::Subscribe(const std::string& topic) {
  topics_.push_back(topic);
  Log::Info(Str("platform: subscribed to ", topic, " (no push service on this machine)"));
}

}  // namespace engine
