#pragma once
// The platform services this machine lacks, behind interfaces: the two phone sign-ins, push
// messaging and the native text cipher. Each accessor gives the instance in use, which is the
// desktop stand-in until something installs another (tests install the fakes of
// engine/testing/FakePlatformServices.h). The registry owns the instances; installing null
// restores the desktop stand-in. For the frame-loop thread.

#include <memory>

#include "engine/platform/AppleSignIn.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/NativeTextCipher.h"
#include "engine/platform/PushMessaging.h"

namespace engine {

class PlatformServices {
 public:
  static GoogleSignIn& Google();
  static AppleSignIn& Apple();
  static PushMessaging& Push();
  static TextCipher& Cipher();

  static void SetGoogle(std::unique_ptr<GoogleSignIn> service);
  static void SetApple(std::unique_ptr<AppleSignIn> service);
  static void SetPush(std::unique_ptr<PushMessaging> service);
  static void SetCipher(std::unique_ptr<TextCipher> service);

  // Puts every desktop stand-in back.
  static void ResetToDesktop();
};

}  // namespace engine
