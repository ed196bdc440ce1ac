#pragma once
// The Android games-service sign-in, as the login screen uses it: configure it (server auth code,
// ID token, e-mail), make it the active social platform, ask whether the local user is signed in,
// sign in, and read the signed-in user's id, ID token, server auth code and e-mail address.
//
// This machine has no such service: DesktopGoogleSignIn is the stand-in (never signed in, every
// sign-in answers "failed"); engine/testing/FakePlatformServices.h has the scriptable fake. The
// instance in use comes from PlatformServices::Google().

#include <functional>
#include <string>

namespace engine {

struct GoogleSignInOptions {
  bool requestServerAuthCode = true;
  bool forceRefreshAuthCode = false;
  bool requestIdToken = true;
  bool requestEmail = true;
};

class GoogleSignIn {
 public:
  virtual ~GoogleSignIn() = default;

  // Configures and initialises the service.
  virtual void Configure(const GoogleSignInOptions& options) = 0;
  virtual void SetDebugLog(bool enabled) = 0;
  // Makes this service the active social platform.
  virtual void Activate() = 0;

  virtual bool IsSignedIn() const = 0;
  // Signs the local user in. `done(success)` runs exactly once on the frame loop, possibly before
  // SignIn returns; a caller that may be destroyed meanwhile checks its own Ref inside `done`.
  virtual void SignIn(std::function<void(bool success)> done) = 0;

  // The signed-in user's data; empty texts while nobody is signed in.
  virtual std::string UserId() const = 0;
  virtual std::string IdToken() const = 0;
  virtual std::string ServerAuthCode() const = 0;
  virtual std::string Email() const = 0;
};

class DesktopGoogleSignIn : public GoogleSignIn {
 public:
  void Configure(const GoogleSignInOptions& options) override {}
  void SetDebugLog(bool enabled) override {}
  void Activate() override {}
  bool IsSignedIn() const override { return false; }
  void SignIn(std::function<void(bool success)> done) override;
  std::string UserId() const override { return {}; }
  std::string IdToken() const override { return {}; }
  std::string ServerAuthCode() const override { return {}; }
  std::string Email() const override { return {}; }
};

}  // namespace engine
