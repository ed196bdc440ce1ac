#pragma once
// The iPhone's sign-in with an Apple ID, as the login and account-link screens use it: whether the
// platform supports it, a sign-in that answers with a credential or an error, the credential state
// of a user id, and Update(), which hands over pending answers and is called once per frame by the
// component that owns the sign-in. Answers are only ever delivered from Update().
//
// This machine has no such service: DesktopAppleSignIn is the stand-in (not supported; every
// request answers with an error at the next Update); engine/testing/FakePlatformServices.h has the
// scriptable fake. The instance in use comes from PlatformServices::Apple().

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Crypto.h"

namespace engine {

struct AppleSignInOptions {
  bool requestFullName = true;
  bool requestEmail = true;
  std::string nonce;  // empty: none
  std::string state;  // empty: none
};

// A credential as the platform reports it. Only an Apple ID credential carries the fields below;
// other kinds (a stored password, for one) have isAppleIdCredential false.
struct AppleCredential {
  bool isAppleIdCredential = true;
  std::string userId;
  crypto::Bytes identityToken;       // UTF-8 text as bytes
  crypto::Bytes authorizationCode;   // UTF-8 text as bytes
  std::optional<std::string> email;  // reported on the first sign-in only
  std::optional<std::string> fullName;
};

struct AppleSignInError {
  std::string code;  // the authorization error code's name: "Canceled", "Failed", "Unknown", ...
  std::string description;
};

enum class AppleCredentialState { Revoked, Authorized, NotFound, Transferred };

class AppleSignIn {
 public:
  using CredentialHandler = std::function<void(const AppleCredential&)>;
  using StateHandler = std::function<void(AppleCredentialState)>;
  using ErrorHandler = std::function<void(const AppleSignInError&)>;

  virtual ~AppleSignIn() = default;

  virtual bool IsSupported() const = 0;
  // Delivers the answers that arrived since the last call.
  virtual void Update() = 0;
  // Exactly one of the two handlers runs, from a later Update().
  virtual void SignIn(const AppleSignInOptions& options, CredentialHandler onCredential,
                      ErrorHandler onError) = 0;
  virtual void GetCredentialState(const std::string& userId, StateHandler onState,
                                  ErrorHandler onError) = 0;
};

class DesktopAppleSignIn : public AppleSignIn {
 public:
  bool IsSupported() const override { return false; }
  void Update() override;
  void SignIn(const AppleSignInOptions& options, CredentialHandler onCredential,
              ErrorHandler onError) override;
  void GetCredentialState(const std::string& userId, StateHandler onState,
                          ErrorHandler onError) override;

 private:
  std::deque<ErrorHandler> pendingErrors_;
};

}  // namespace engine
