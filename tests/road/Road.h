#pragma once
// The main road's harness: the desktop client in this process, wired as app/main.cpp wires it
// (the frame loop, HTTP, preferences in a file, physics, the silent mixer, input, the event
// system, the game's alert boxes, the SDL renderer offscreen), against a stand-in server on a
// free loopback port. The road drives the client only as a player does: clicks and drags injected
// at the widgets it finds by name, and frames. What the server holds is read from the server
// itself (its own replies and its database), never from the client's caches.
//
//   road::Road road(screensDir);
//   road.StartServer(road::Road::SeededServer());
//   road.StartClient();                         // the start scene, as the client's start opens it
//   ASSERT_TRUE(road.WaitScene("Login"));
//   ASSERT_TRUE(road.Click("LoginCanvas/GuestLoginButton"));
//   road.Shot("login");                         // screens/NN-login.png, and screens/index.html
//   road.ExpectClean("login");                  // no error box, error line, missing text,
//   placeholder
//
// Everything that goes wrong is reported as a test failure with what the screen showed (the
// buttons it offered), so a second pass (one with faults injected by the server) can reuse the
// same steps and check its own boxes instead: `allowErrorBoxes` turns the box check off.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/TemplateAlertBoxCreator.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSystem;
class EventSystem;
class HttpClient;
class InputSystem;
class PhysicsWorld2D;
class RenderSystem;
namespace testing {
class TestEngine;
}
}  // namespace engine

namespace road {

using json = devserver::json;

// The game's alert boxes, recorded as they are shown.
class RecordingBoxes : public Vestrel::TemplateAlertBoxCreator {
 public:
  struct Box {
    std::string kind;  // "alert", "error", "dialog", "ban"
    std::string code;
    std::string message;
  };
  engine::GameObject* ShowAlertBox(const std::string& key, Action action) override;
  engine::GameObject* ShowErrorAlertBox(const std::string& code, const std::string& key,
                                        Action action) override;
  engine::GameObject* ShowDialogBox(const std::string& key, Action yes, Action no) override;
  engine::GameObject* ShowBanAlertBox(uint32_t days, const std::string& reason) override;

  std::vector<Box> boxes;
};

class Road {
 public:
  // Screenshots go to `screensDir` (emptied first).
  explicit Road(std::filesystem::path screensDir);
  ~Road();
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  // ---- the server
  // A fresh stand-in (new accounts start empty) or one whose new accounts get the seed file.
  static devserver::Options FreshServer();
  static devserver::Options SeededServer();
  // Starts a stand-in with `options` (replacing one running) and points the client at it. Unless
  // the options bring a clock, the stand-in keeps the system's time moved on by PassTime.
  void StartServer(devserver::Options options);
  devserver::DevServer& server() { return *server_; }
  // The account of the signed-in player as the server has it now (its game-start reply).
  json ServerSnapshot();
  // The first column of the first row of `sql` on the server's database (`?1` is the player's id).
  std::optional<int64_t> ServerInt(const std::string& sql);
  int64_t PlayerId();

  // ---- the client
  // Opens the start scene, as the client's start does. A new device (`freshDevice`) starts with
  // an empty preferences file; otherwise the file of the last start is kept, as on a phone.
  void StartClient(bool freshDevice = true);
  // The client process ending: every scene and surviving object goes, and the process-wide state
  // (caches, token, catalogue's scene data) is gone with it.
  void StopClient();

  // ---- the frame loop
  // Runs frames (1/60 s each) until `done` holds; false after `realSeconds`.
  bool WaitFor(const std::function<bool()>& done, double realSeconds = 60);
  // The active scene is `name`, its transition over and nothing in flight.
  bool WaitScene(const std::string& name, double realSeconds = 60);
  // A few frames with nothing in flight and no overlay.
  bool Settle(double realSeconds = 30);
  void Frames(int count);
  // Game seconds at 60 frames a second.
  void Seconds(float seconds);
  // The player away for `seconds` (the client left open): the stand-in's clock moves on by as
  // much, and the client's real-time clock with it in one frame (its frame clocks take the clamped
  // frame, as after any long stall).
  void PassTime(double seconds);
  std::string scene() const;
  bool Busy() const;

  // ---- the player's hands
  // The active object at `path` (slash path from a root, or a name), or null.
  static engine::GameObject* Find(std::string_view path);
  // Waits until `path` is active and can take a click, then clicks its centre. False (with a
  // failure naming what the screen offered) when it never could.
  bool Click(std::string_view path, double realSeconds = 20);
  bool ClickObject(engine::GameObject* object);
  // Clicks the first active object under `root` whose name is `name`.
  bool ClickChild(std::string_view root, std::string_view name);
  // Presses at `from`, moves in `steps` frames to `to` and releases there.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 12);
  void ClickAt(engine::Vector2 at);
  // The player resizes the window (what the window manager does when its border is dragged).
  void ResizeWindow(int width, int height);
  // The screen position of an object's centre (widgets), or of its world position (objects seen
  // by the main camera).
  static std::optional<engine::Vector2> ScreenPoint(engine::GameObject* object);
  // The text shown by the Text at `path` (empty when none).
  static std::string TextOf(std::string_view path);
  // The buttons the screen offers now, as paths: what a failure prints.
  static std::vector<std::string> OfferedButtons();
  // Prints the scene, its buttons and its texts (for finding one's way while writing a step).
  void PrintScreen() const;
  // Every active, visible text on screen as (path, text).
  static std::vector<std::pair<std::string, std::string>> VisibleTexts();

  // ---- what is seen
  // Saves the next drawn frame as screens/NN-name.png and rewrites screens/index.html.
  void Shot(const std::string& name);
  // Fails on an error or ban box, a log line at error level, a missing translation, or a missing
  // sprite drawn as a placeholder since the last check; `where` names the step.
  void ExpectClean(const std::string& where);
  // Visible texts that read as translation keys (upper-case words joined by underscores).
  static std::vector<std::string> UntranslatedTexts();
  const std::vector<std::string>& shots() const { return shots_; }
  RecordingBoxes& boxes() { return boxes_; }
  engine::LogCapture& log() { return *log_; }
  bool allowErrorBoxes = false;

  engine::InputSystem& input() { return *input_; }
  engine::testing::TestEngine& engine() { return *engine_; }

 private:
  void WriteIndex();

  std::filesystem::path screensDir_;
  std::filesystem::path home_;
  std::unique_ptr<engine::LogCapture> log_;
  size_t logChecked_ = 0;
  size_t boxesChecked_ = 0;
  std::unique_ptr<engine::testing::TestEngine> engine_;
  std::unique_ptr<engine::HttpClient> http_;
  std::unique_ptr<engine::PhysicsWorld2D> physics_;
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<engine::InputSystem> input_;
  std::unique_ptr<engine::EventSystem> events_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<devserver::DevServer> server_;
  // What PassTime added to the stand-in's clock (read on its threads).
  std::shared_ptr<std::atomic<int64_t>> passedMs_ = std::make_shared<std::atomic<int64_t>>(0);
  RecordingBoxes boxes_;
  std::vector<std::string> shots_;
  std::vector<std::string> placeholdersSeen_;
};

// Peak resident memory of this process so far, in megabytes.
double PeakResidentMegabytes();

}  // namespace road
