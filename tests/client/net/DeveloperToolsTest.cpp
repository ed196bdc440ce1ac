// The two developer test components: the plain GET against the API host (a reply of any status is
// logged as received, no reply as an error) and the text cipher's round trip of the test sentence.
#include <gtest/gtest.h>

#include "client/devtools/EncryptionTest.h"
#include "client/devtools/RequestTest.h"
#include "client/net/Config.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/client/net/NetTestSupport.h"

namespace Vestrel::Client::Testing {
namespace {

static_assert(Config::DEVELOPER_TOOLS, "the tests are built with the developer tools");

class DeveloperToolsTest : public NetTest {};

TEST_F(DeveloperToolsTest, TheTestGetLogsAnyReplyAsReceivedAndNoReplyAsAnError) {
  devserver::DevServer server;
  engine::Result<int> port = server.Start();
  ASSERT_TRUE(port.ok()) << port.errorMessage();
  PointAt(server.Url());
  auto* tool = engine::GameObject::Create("Tools")->AddComponent<RequestTest>();
  {
    engine::LogCapture log;
    tool->onTest();  // the stand-in server has no such page: an error status is still a reply
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Received: "); }));
    EXPECT_FALSE(log.Contains("Error While Sending: "));
  }
  server.Stop();
  {
    engine::LogCapture log;
    tool->onTest();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Error While Sending: "); }));
    EXPECT_FALSE(log.Contains("Received: "));
  }
}

TEST_F(DeveloperToolsTest, TheCipherTestGetsItsSentenceBackAndPercentEncodingRoundTrips) {
  auto* tool = engine::GameObject::Create("Tools")->AddComponent<EncryptionTest>();
  engine::LogCapture log;
  EXPECT_EQ(tool->EncryptTest(), EncryptionTest::TEST_SENTENCE);
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].text.substr(0, 9), "%EC%95%84");  // the UTF-8 bytes, escaped
  EXPECT_NE(log.lines()[1].text, log.lines()[0].text);
  EXPECT_EQ(log.lines()[2].text, EncryptionTest::TEST_SENTENCE);

  EXPECT_EQ(EncryptionTest::EscapeDataString("a b/c~-_.?"), "a%20b%2Fc~-_.%3F");
  EXPECT_EQ(EncryptionTest::UnescapeDataString("a%20b%2fc%zz%4"), "a b/c%zz%4");
}

}  // namespace
}  // namespace Vestrel::Client::Testing
