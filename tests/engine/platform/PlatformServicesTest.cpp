#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/platform/NativeTextCipher.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Settings.h"
#include "engine/testing/FakePlatformServices.h"

namespace engine {
namespace {

// The library's answers are malloc'd; this frees them (ASan reports a mismatch otherwise).
std::string TakeText(char* text) {
  // A null answer becomes "<null>", so that a refusal can be compared like any text. The copy is
  // made before the memory is freed, and freeing null does nothing.
  std::string out = text ? text : "<null>";
  std::free(text);
  return out;
}

TEST(NativeCipher, DecryptInvertsEncrypt) {
  const std::string texts[] = {
      "",
      "plain ascii",
      // The developer test sends a percent-encoded Korean sentence.
      "%EC%95%84%EC%95%84%20%ED%85%8C%EC%8A%A4%ED%8A%B8%20%EC%9E%85%EB%8B%88%EB%8B%A4",
      "한글 그대로",
      std::string(1000, 'x'),
      "\x01\x7f\xff high and low bytes",
  };
  for (const std::string& text : texts) {
    char* sealed = native_cipher::encrypt(text.c_str());
    ASSERT_NE(sealed, nullptr);
    // strstr finds an empty string at the start of any text, so the empty case searches for a byte
    // the sealed text should not contain instead.
    EXPECT_EQ(std::strstr(sealed, text.empty() ? "\x01" : text.c_str()), nullptr)
        << "the plain text shows through";
    EXPECT_EQ(TakeText(native_cipher::decrypt(sealed)), text);
    // A fresh initialisation vector per call: the same text never encrypts the same way twice.
    char* again = native_cipher::encrypt(text.c_str());
    // The first answer has to stay allocated until this comparison, so both are freed by hand here
    // rather than through TakeText.
    EXPECT_STRNE(sealed, again);
    std::free(again);
    std::free(sealed);
  }
}

TEST(NativeCipher, RefusesWhatItDidNotProduce) {
  std::string sealed = TakeText(native_cipher::encrypt("secret"));
  std::string damaged = sealed;
  // Picks a letter that differs from the one present, so the text is certain to change.
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
  // In turn: nothing, no prefix, a prefix without data, characters outside Base64, valid Base64 of
  // only three bytes, and a real answer with its prefix changed.
  const std::string bad[] = {"", "secret", "1:", "1:!!!!", "1:QUJD", "2:" + sealed.substr(2)};
  for (const std::string& text : bad)
    EXPECT_EQ(TakeText(native_cipher::decrypt(text.c_str())), "<null>") << text;
  // A damaged last block is refused by its padding, except when the damage happens to leave a
  // valid padding (about one time in 256: the format carries no check of its own); it never gives
  // the text back.
  const std::string opened = TakeText(native_cipher::decrypt(damaged.c_str()));
  EXPECT_NE(opened, "secret") << damaged;
  EXPECT_EQ(native_cipher::encrypt(nullptr), nullptr);
  EXPECT_EQ(native_cipher::decrypt(nullptr), nullptr);

  // Another pass phrase cannot read it (refused by the padding but for the same one time in 256).
  Settings::Global().Set("nativeCipher.passphrase", "another phrase");
  EXPECT_NE(TakeText(native_cipher::decrypt(sealed.c_str())), "secret");
  // The settings are global, so the override must not outlive this test. The first text then opens
  // again, which shows that the phrase is looked up at each call and not kept from an earlier one.
  Settings::Global().Unset("nativeCipher.passphrase");
  EXPECT_EQ(TakeText(native_cipher::decrypt(sealed.c_str())), "secret");
}

TEST(NativeCipher, WrapperOwnsTheMemoryAndRefusesEmbeddedZeros) {
  NativeTextCipher cipher;
  Result<std::string> sealed = cipher.Encrypt("hello");
  ASSERT_TRUE(sealed);
  Result<std::string> opened = cipher.Decrypt(*sealed);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, "hello");
  // The C functions read up to the first zero byte and would seal just "a". The wrapper reports an
  // error instead of losing the rest.
  EXPECT_FALSE(cipher.Encrypt(std::string("a\0b", 3)));
  EXPECT_FALSE(cipher.Decrypt("garbage"));
}

TEST(DesktopStandIns, AnswerAsAMachineWithoutTheServices) {
  // Removes whatever services an earlier test may have left installed.
  PlatformServices::ResetToDesktop();
  int googleAnswers = 0;
  PlatformServices::Google().SignIn([&](bool success) {
    EXPECT_FALSE(success);
    ++googleAnswers;
  });
  // Google sign-in has already answered inside the call, unlike the Apple requests below, which
  // are queued.
  EXPECT_EQ(googleAnswers, 1);
  EXPECT_FALSE(PlatformServices::Google().IsSignedIn());
  EXPECT_EQ(PlatformServices::Google().UserId(), "");

  AppleSignIn& apple = PlatformServices::Apple();
  EXPECT_FALSE(apple.IsSupported());
  std::vector<std::string> errors;
  apple.SignIn(
      {}, [](const AppleCredential&) { FAIL() << "no credential on the desktop"; },
      [&](const AppleSignInError& e) { errors.push_back(e.code); });
  apple.GetCredentialState(
      "user", [](AppleCredentialState) { FAIL(); },
      [&](const AppleSignInError& e) { errors.push_back(e.code); });
  EXPECT_TRUE(errors.empty()) << "answers wait for Update";
  apple.Update();
  EXPECT_EQ(errors.size(), 2u);
  // A second Update must not deliver the same two answers again.
  apple.Update();
  EXPECT_EQ(errors.size(), 2u);

  Result<std::string> sealed = PlatformServices::Cipher().Encrypt("x");
  ASSERT_TRUE(sealed);
  EXPECT_EQ(*PlatformServices::Cipher().Decrypt(*sealed), "x");
}

TEST(PushMessaging, TokenEventsReachEveryListenerEachTime) {
  testing::FakePlatformScope fakes;
  PushMessaging& push = PlatformServices::Push();
  EXPECT_EQ(&push, &fakes.push());
  std::vector<std::string> seen;
  int first = push.AddTokenListener([&](const std::string& t) { seen.push_back("a:" + t); });
  // Declared before the listener is added because the lambda needs its own id, which is known only
  // once AddTokenListener returns. It captures the variable by reference and reads it when an
  // event comes.
  int second = 0;
  second = push.AddTokenListener([&](const std::string& t) {
    seen.push_back("b:" + t);
    push.RemoveTokenListener(second);  // removing itself during the event is safe
  });
  push.Subscribe("/topics/notice");
  fakes.push().EmitToken("t1");
  fakes.push().EmitToken("t2");  // a renewed token
  // The first event still reaches both listeners; the second finds only "a", since "b" removed
  // itself.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:t1", "b:t1", "a:t2"}));
  EXPECT_EQ(fakes.push().topics, std::vector<std::string>{"/topics/notice"});
  push.RemoveTokenListener(first);
  push.RemoveTokenListener(12345);  // unknown ids are harmless
  EXPECT_EQ(push.TokenListenerCount(), 0u);
}

TEST(FakePlatformScope, InstallsFakesAndRestoresTheDesktop) {
  {
    testing::FakePlatformScope fakes;
    // Holds the request open until AnswerSignIn is called, so the test can look at the state in
    // between.
    fakes.google().answerImmediately = false;
    std::vector<bool> answers;
    PlatformServices::Google().SignIn([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(fakes.google().AnswerSignIn());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(PlatformServices::Google().UserId(), "google-user-1");

    AppleCredential credential;
    credential.userId = "apple-user";
    std::string got;
    PlatformServices::Apple().SignIn({}, [&](const AppleCredential& c) { got = c.userId; }, {});
    EXPECT_TRUE(fakes.apple().CompleteSignIn(credential));
    EXPECT_FALSE(fakes.apple().CompleteSignIn(credential)) << "only one request was open";
    // Completing the request only queues the answer; the callback runs in the Update that follows.
    EXPECT_EQ(got, "");
    PlatformServices::Apple().Update();
    EXPECT_EQ(got, "apple-user");
  }
  EXPECT_FALSE(PlatformServices::Apple().IsSupported());
  // The cast gives null when the installed service is not the fake, which shows that the end of
  // the scope put the desktop one back.
  EXPECT_EQ(dynamic_cast<testing::FakeGoogleSignIn*>(&PlatformServices::Google()), nullptr);
}

}  // namespace
}  // namespace engine
