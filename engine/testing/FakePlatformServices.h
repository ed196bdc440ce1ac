#pragma once
// Scriptable fakes of the platform services (PlatformServices.h) for tests, and a scope that
// installs all of them and puts the desktop stand-ins back when it ends:
//
//   engine::testing::FakePlatformScope fakes;
//   fakes.google().nextSignInSucceeds = false;
//   fakes.apple().CompleteSignIn(credential);   // delivered at the next Apple().Update()
//   fakes.push().EmitToken("device-token");
//
// The scope owns nothing: the registry owns the fakes, the scope keeps pointers to them for its
// lifetime. Do not replace a service yourself while a scope is active.

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"

namespace engine::testing {

struct GoogleIdentity {
  std::string userId = "google-user-1";
  std::string idToken = "google-id-token";
  std::string serverAuthCode = "google-auth-code";
  std::string email = "player@example.com";
};

class FakeGoogleSignIn : public GoogleSignIn {
 public:
  // Script.
  bool signedIn = false;
  bool nextSignInSucceeds = true;
  bool answerImmediately = true;  // false: SignIn waits for AnswerSignIn()
  GoogleIdentity identity;

  // Record.
  int configureCalls = 0;
  GoogleSignInOptions options;
  bool debugLog = false;
  bool activated = false;
  int signInCalls = 0;

  // Answers the oldest waiting sign-in with nextSignInSucceeds; false when none waits.
  bool AnswerSignIn();
  size_t waitingSignIns() const { return waiting_.size(); }

  void Configure(const GoogleSignInOptions& o) override;
  void SetDebugLog(bool enabled) override { debugLog = enabled; }
  void Activate() override { activated = true; }
  bool IsSignedIn() const override { return signedIn; }
  void SignIn(std::function<void(bool success)> done) override;
  std::string UserId() const override { return signedIn ? identity.userId : ""; }
  std::string IdToken() const override { return signedIn ? identity.idToken : ""; }
  std::string ServerAuthCode() const override { return signedIn ? identity.serverAuthCode : ""; }
  std::string Email() const override { return signedIn ? identity.email : ""; }

 private:
  std::deque<std::function<void(bool)>> waiting_;
};

class FakeAppleSignIn : public AppleSignIn {
 public:
  bool supported = true;

  // Record.
  std::vector<AppleSignInOptions> signInRequests;
  std::vector<std::string> credentialStateQueries;
  int updateCalls = 0;

  // Answer the oldest open request of each kind; the answer is handed over at the next Update().
  // Each returns false when no request of that kind is open.
  bool CompleteSignIn(const AppleCredential& credential);
  bool FailSignIn(const AppleSignInError& error);
  bool CompleteCredentialState(AppleCredentialState state);
  bool FailCredentialState(const AppleSignInError& error);

  bool IsSupported() const override { return supported; }
  void Update() override;
  void SignIn(const AppleSignInOptions& options, CredentialHandler onCredential,
              ErrorHandler onError) override;
  void GetCredentialState(const std::string& userId, StateHandler onState,
                          ErrorHandler onError) override;

 private:
  struct OpenSignIn {
    CredentialHandler onCredential;
    ErrorHandler onError;
  };
  struct OpenStateQuery {
    StateHandler onState;
    ErrorHandler onError;
  };
  std::deque<OpenSignIn> openSignIns_;
  std::deque<OpenStateQuery> openStateQueries_;
  std::deque<std::function<void()>> answers_;
};

class FakePushMessaging : public PushMessaging {
 public:
  std::vector<std::string> topics;

  void Subscribe(const std::string& topic) override { topics.push_back(topic); }
  // Fires the device-token event now, as the service does when it issues or renews a token.
  void EmitToken(const std::string& token) { DeliverToken(token); }
};

// A stand-in cipher whose output shows what went in ("enc(" + text + ")"), and that can be told
// to fail.
class FakeTextCipher : public TextCipher {
 public:
  bool fail = false;
  std::vector<std::string> encrypted;  // inputs, in order
  std::vector<std::string> decrypted;

  Result<std::string> Encrypt(std::string_view text) override;
  Result<std::string> Decrypt(std::string_view text) override;
};

class FakePlatformScope {
 public:
  FakePlatformScope();
  ~FakePlatformScope();
  FakePlatformScope(const FakePlatformScope&) = delete;
  FakePlatformScope& operator=(const FakePlatformScope&) = delete;

  FakeGoogleSignIn& google() { return *google_; }
  FakeAppleSignIn& apple() { return *apple_; }
  FakePushMessaging& push() { return *push_; }
  FakeTextCipher& cipher() { return *cipher_; }

 private:
  FakeGoogleSignIn* google_;
  FakeAppleSignIn* apple_;
  FakePushMessaging* push_;
  FakeTextCipher* cipher_;
};

}  // namespace engine::testing
