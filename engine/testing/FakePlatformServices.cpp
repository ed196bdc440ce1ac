#include "engine/testing/FakePlatformServices.h"

#include "engine/core/Log.h"

namespace engine::testing {

void FakeGoogleSignIn::Configure(const GoogleSignInOptions& o) {
  ++configureCalls;
  options = o;
}

void FakeGoogleSignIn::SignIn(std::function<void(bool success)> done) {
  ++signInCalls;
  waiting_.push_back(std::move(done));
  // Answers the oldest waiting request, which is an earlier one if some are still open.
  if (answerImmediately) AnswerSignIn();
}

bool FakeGoogleSignIn::AnswerSignIn() {
  if (waiting_.empty()) return false;
  // The request leaves the queue and signedIn is set before the callback runs, so the callback
  // sees the new state and may call SignIn again. A failed answer leaves signedIn as it was.
  std::function<void(bool)> done = std::move(waiting_.front());
  waiting_.pop_front();
  if (nextSignInSucceeds) signedIn = true;
  if (done) done(nextSignInSucceeds);
  return true;
}

void FakeAppleSignIn::SignIn(const AppleSignInOptions& options, CredentialHandler onCredential,
                             ErrorHandler onError) {
  signInRequests.push_back(options);
  openSignIns_.push_back({std::move(onCredential), std::move(onError)});
}

void FakeAppleSignIn::GetCredentialState(const std::string& userId, StateHandler onState,
                                         ErrorHandler onError) {
  credentialStateQueries.push_back(userId);
  openStateQueries_.push_back({std::move(onState), std::move(onError)});
}

// Takes the oldest open sign-in. True means the answer is queued, not delivered: the callback runs
// in the next Update. The lambda holds copies, so the caller's credential need not live that long.
bool FakeAppleSignIn::CompleteSignIn(const AppleCredential& credential) {
  if (openSignIns_.empty()) return false;
  OpenSignIn open = std::move(openSignIns_.front());
  openSignIns_.pop_front();
  answers_.push_back([open, credential] {
    if (open.onCredential) open.onCredential(credential);
  });
  return true;
}

bool FakeAppleSignIn::FailSignIn(const AppleSignInError& error) {
  if (openSignIns_.empty()) return false;
  OpenSignIn open = std::move(openSignIns_.front());
  openSignIns_.pop_front();
  // Successes and failures of sign-ins and state queries share one queue, so they arrive in the
  // order the test gave them.
  answers_.push_back([open, error] {
    if (open.onError) open.onError(error);
  });
  return true;
}

bool FakeAppleSignIn::CompleteCredentialState(AppleCredentialState state) {
  if (openStateQueries_.empty()) return false;
  OpenStateQuery open = std::move(openStateQueries_.front());
  openStateQueries_.pop_front();
  answers_.push_back([open, state] {
    if (open.onState) open.onState(state);
  });
  return true;
}

bool FakeAppleSignIn::FailCredentialState(const AppleSignInError& error) {
  if (openStateQueries_.empty()) return false;
  OpenStateQuery open = std::move(openStateQueries_.front());
  openStateQueries_.pop_front();
  answers_.push_back([open, error] {
    if (open.onError) open.onError(error);
  });
  return true;
}

void FakeAppleSignIn::Update() {
  ++updateCalls;
  std::deque<std::function<void()>> now;
  // Swapping first means an answer queued by a callback waits for the next Update, and the loop
  // never walks a queue that is changing.
  now.swap(answers_);
  for (auto& answer : now) answer();
}

Result<std::string> FakeTextCipher::Encrypt(std::string_view text) {
  // Recorded before the failure check, so failed calls are listed too.
  encrypted.emplace_back(text);
  if (fail) return Fail("fake cipher: encrypt failed");
  return "enc(" + std::string(text) + ")";
}

Result<std::string> FakeTextCipher::Decrypt(std::string_view text) {
  decrypted.emplace_back(text);
  if (fail || !text.starts_with("enc(") || !text.ends_with(")"))
    return Fail("fake cipher: decrypt failed");
  // Strips the four characters of "enc(" and the final ")": "enc(abc)" has 8 characters, so 3 are
  // taken from position 4, giving "abc".
  return std::string(text.substr(4, text.size() - 5));
}

FakePlatformScope::FakePlatformScope() {
  auto google = std::make_unique<FakeGoogleSignIn>();
  auto apple = std::make_unique<FakeAppleSignIn>();
  auto push = std::make_unique<FakePushMessaging>();
  auto cipher = std::make_unique<FakeTextCipher>();
  // The pointers are taken before the moves below empty the owners.
  google_ = google.get();
  apple_ = apple.get();
  push_ = push.get();
  cipher_ = cipher.get();
  PlatformServices::SetGoogle(std::move(google));
  PlatformServices::SetApple(std::move(apple));
  PlatformServices::SetPush(std::move(push));
  PlatformServices::SetCipher(std::move(cipher));
}

// The constructor saved no earlier services, so the end of the scope sets the desktop ones.
FakePlatformScope::~FakePlatformScope() { PlatformServices::ResetToDesktop(); }

}  // namespace engine::testing
