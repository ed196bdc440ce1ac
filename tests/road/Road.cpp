#include "tests/road/Road.h"

#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "client/net/Request.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "devserver/SeedAccount.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace road {
namespace {

// Both the engine's fixed step and the divisor in Seconds, so the two agree: half a second is 30
// frames.
constexpr float FRAME = 1.0f / 60.0f;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr uint32_t ROAD_SEED = 20261228;
// Searched for as a part of each log line by ExpectClean, so the key named in the line does not
// matter.
constexpr std::string_view MISSING_TEXT = "에 해당하는 키가 없습니다";

// The SDL renderer offscreen, drawing only the frames that are saved: the road runs thousands of
// frames and looks at a few dozen, and the software renderer under the sanitizers is the slowest
// part of a frame. Every frame's draw list is still built by the render system.
class ShotBackend : public engine::RenderBackend {
 public:
  explicit ShotBackend(std::unique_ptr<engine::SdlRenderBackend> sdl) : sdl_(std::move(sdl)) {}
  const char* name() const override { return sdl_->name(); }
  int width() const override { return sdl_->width(); }
  int height() const override { return sdl_->height(); }
  void Resize(int width, int height, bool fullscreen) override {
    sdl_->Resize(width, height, fullscreen);
  }
  // The flag drops before drawing, so one request draws one frame and the following lists are
  // discarded again.
  void Submit(const engine::DrawList& list) override {
    if (!capture_) return;
    capture_ = false;
    sdl_->Submit(list);
  }
  // Arms this wrapper as well as the SDL backend: without the flag the next Submit would return
  // early and the picture would not be drawn.
  void RequestCapture(std::string path) override {
    capture_ = true;
    sdl_->RequestCapture(std::move(path));
  }
  engine::Result<void> lastCaptureResult() const override { return sdl_->lastCaptureResult(); }
  // Lets ResizeWindow reach the SDL window behind the wrapper.
  engine::SdlRenderBackend& sdl() { return *sdl_; }

 private:
  std::unique_ptr<engine::SdlRenderBackend> sdl_;
  bool capture_ = false;
};

std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* p = object.parent(); p; p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// Whether a canvas group above the object hides it.
bool Hidden(const engine::GameObject& object) {
  // The walk starts at the object itself, so its own group counts as well as those of its parents.
  // One group at or near zero is enough.
  for (const engine::GameObject* p = &object; p; p = p->parent()) {
    auto* group = p->GetComponent<engine::CanvasGroup>();
    if (group && group->alpha() <= 0.01f) return true;
  }
  return false;
}

// Each item starts on a new line, the first too, so the list can follow a message directly; an
// empty list adds nothing.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += "\n  " + item;
  return out;
}

}  // namespace

// ---- boxes

engine::GameObject* RecordingBoxes::ShowAlertBox(const std::string& key, Action action) {
  // Noted before the real box is made, then passed on unchanged, so the player still gets a
  // working box and ExpectClean can read the record later.
  boxes.push_back({"alert", "", key});
  return TemplateAlertBoxCreator::ShowAlertBox(key, std::move(action));
}
engine::GameObject* RecordingBoxes::ShowErrorAlertBox(const std::string& code,
                                                      const std::string& key, Action action) {
  // The kind "error" is what ExpectClean fails on unless allowErrorBoxes is set; the code is kept
  // for its message.
  boxes.push_back({"error", code, key});
  return TemplateAlertBoxCreator::ShowErrorAlertBox(code, key, std::move(action));
}
engine::GameObject* RecordingBoxes::ShowDialogBox(const std::string& key, Action yes, Action no) {
  boxes.push_back({"dialog", "", key});
  return TemplateAlertBoxCreator::ShowDialogBox(key, std::move(yes), std::move(no));
}
engine::GameObject* RecordingBoxes::ShowBanAlertBox(uint32_t days, const std::string& reason) {
  // The days go into the code field as text, so a ban fits the same record as the other boxes.
  boxes.push_back({"ban", std::to_string(days), reason});
  return TemplateAlertBoxCreator::ShowBanAlertBox(days, reason);
}

// ---- the process

Road::Road(std::filesystem::path screensDir) : screensDir_(std::move(screensDir)) {
  // Everything in the given folder is deleted, so it must hold nothing but an earlier run's
  // pictures.
  std::filesystem::remove_all(screensDir_);
  std::filesystem::create_directories(screensDir_);
  // A home of its own beside its screens: the passes run side by side under ctest.
  home_ = screensDir_.parent_path() / (screensDir_.filename().string() + "-home");
  // For "screens" the home is "screens-home", for "screens-faults" it is "screens-faults-home";
  // wiping it keeps an earlier run's preferences out of this one.
  std::filesystem::remove_all(home_);
  std::filesystem::create_directories(home_ / "data");
  std::filesystem::create_directories(home_ / "config");
  // Set before anything opens the preferences, and overwriting values from the caller's
  // environment; StartClient checks that the store really lies in this folder.
  setenv("VESTREL_DATA_DIR", (home_ / "data").c_str(), 1);
  setenv("VESTREL_CONFIG_DIR", (home_ / "config").c_str(), 1);
  // Capturing begins before the engine exists, so the first ExpectClean also covers the lines
  // logged while the systems are set up.
  log_ = std::make_unique<engine::LogCapture>(true);

  engine_ = std::make_unique<engine::testing::TestEngine>(FRAME);
  // One roll of the dice for every run: the room maids wander, the gacha shows its draws and the
  // battles pick their targets from the shared source, so a failure comes back when run again.
  engine::Random::InitState(ROAD_SEED);
  http_ = std::make_unique<engine::HttpClient>();
  engine_->AddSystem(http_.get());
  // Request is given a plain pointer to a client that this object owns, so the destructor must
  // clear it before http_ goes.
  Vestrel::Client::Utils::Request::SetHttpClient(http_.get());
  physics_ = std::make_unique<engine::PhysicsWorld2D>();
  audio_ = std::make_unique<engine::AudioSystem>(engine::OpenAudioOutput());
  engine_->AddSystem(audio_.get());
  input_ = std::make_unique<engine::InputSystem>();
  events_ = std::make_unique<engine::EventSystem>();
  engine::SceneFile::Install();
  // From here on the client's boxes go through boxes_, a member of this object; the destructor
  // uninstalls it.
  Vestrel::AlertBoxCreator::Install(&boxes_);
  engine::SdlRenderBackend::Settings window;
  window.width = WIDTH;
  window.height = HEIGHT;
  window.software = true;
  auto sdl = engine::SdlRenderBackend::Create(window);
  if (!sdl) {
    // The ASSERT macros return a value expression and cannot be used in a constructor, so the
    // failure is added by hand and render_ stays null.
    ADD_FAILURE() << "no offscreen window: " << sdl.errorMessage();
    return;
  }
  render_ = std::make_unique<engine::RenderSystem>(std::make_unique<ShotBackend>(std::move(*sdl)));
  Vestrel::LoadedData::bundlesPath =
      (std::filesystem::path(VESTREL_BINARY_DIR) / "StreamingAssets" / "AssetBundles").string();
}

Road::~Road() {
  // Goes first, because closing the client still steps frames and waits for requests, which needs
  // the engine, the HTTP client and the server.
  StopClient();
  Vestrel::AlertBoxCreator::Install(nullptr);
  render_.reset();
  events_.reset();
  input_.reset();
  // The engine was given a raw pointer, so a system is taken off its list before it is freed. The
  // HTTP client below follows the same order.
  if (audio_) engine_->RemoveSystem(audio_.get());
  audio_.reset();
  physics_.reset();
  Vestrel::Client::Utils::Request::SetHttpClient(nullptr);
  if (http_) engine_->RemoveSystem(http_.get());
  http_.reset();
  engine::Preferences::SetShared(nullptr);
  if (server_) server_->Stop();
  server_.reset();
  // Settings are shared by the whole process, and the address would otherwise outlive the server
  // it points to.
  engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
  engine::Settings::Global().Unset(engine::build::STORAGE_URL_SETTING);
  engine_.reset();
  log_.reset();
}

devserver::Options Road::FreshServer() { return {}; }

devserver::Options Road::SeededServer() {
  engine::Result<devserver::Options> options = devserver::SeededOptions();
  // Only reported, not fatal: when the seed cannot be made, the caller still receives default
  // options.
  EXPECT_TRUE(options.ok()) << options.errorMessage();
  return options ? options.value() : devserver::Options{};
}

void Road::StartServer(devserver::Options options) {
  // A second call replaces the running server, so a step can change to another account without
  // building a new Road.
  if (server_) server_->Stop();
  // Options with a clock of their own keep it, and PassTime then does not move that server's time.
  // The default clock holds a copy of the pointer to the passed milliseconds, so later changes
  // reach a server already running.
  if (!options.clock)
    options.clock = [passed = passedMs_] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count() +
             passed->load();
    };
  server_ = std::make_unique<devserver::DevServer>(std::move(options));
  engine::Result<int> port = server_->Start();
  ASSERT_TRUE(port.ok()) << port.errorMessage();
  engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server_->Url());
  engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server_->Url());
}

// Hands the call straight to the server's service, bypassing the client's HTTP client, so no frame
// has to run and Busy is not affected. It needs a running server and the token of a signed-in
// player.
json Road::ServerSnapshot() {
  const auto& token = Vestrel::Client::Utils::Request::accessToken;
  if (!server_ || !token) {
    ADD_FAILURE() << "no server or no signed-in player to ask about";
    return json::object();
  }
  devserver::HttpCall call;
  call.method = "GET";
  call.path = "/api/Game/Start";
  call.authorization = "Bearer " + *token;
  call.host = "127.0.0.1:" + std::to_string(server_->port());
  devserver::Reply reply = server_->service().Handle(call);
  EXPECT_EQ(reply.status, 200) << reply.body;
  // Parsing without exceptions turns a malformed body into a discarded value, which becomes an
  // empty object here.
  json parsed = json::parse(reply.body, nullptr, false);
  return parsed.is_discarded() ? json::object() : parsed;
}

// Gives 0 when the snapshot has no user, as when nobody is signed in.
int64_t Road::PlayerId() {
  json snapshot = ServerSnapshot();
  return snapshot.contains("user") ? snapshot["user"].value("id", int64_t{0}) : 0;
}

// The player's id is the one value bound to the query, so the SQL must take exactly that
// parameter. Empty comes back both for a failed query, which is also reported, and for a query
// that yields no value.
std::optional<int64_t> Road::ServerInt(const std::string& sql) {
  const int64_t id = PlayerId();
  auto value = server_->service().database().QueryInt(sql, {devserver::Value(id)});
  EXPECT_TRUE(value.ok()) << sql << ": " << value.errorMessage();
  return value.ok() ? value.value() : std::nullopt;
}

void Road::StartClient(bool freshDevice) {
  // The store in the data folder, opened by its first use as on the client's start.
  const std::filesystem::path store = home_ / "data" / "preferences.db";
  // Lets go of any earlier store before its files are removed, so that nothing pending is saved
  // into the new device's folder.
  engine::Preferences::SetShared(nullptr);
  if (freshDevice) {
    // SQLite keeps its write-ahead log and shared-memory index beside the database; all three go
    // together, or the leftovers would belong to a store that no longer exists.
    std::filesystem::remove(store);
    std::filesystem::remove(store.string() + "-wal");
    std::filesystem::remove(store.string() + "-shm");
  }
  engine_->AddSystem(&engine::Preferences::Shared());
  EXPECT_EQ(engine::Preferences::Shared().file(), store);
  Vestrel::SceneZeroBehaviour::firstScene = "Title";
  auto loaded = engine::SceneManager::LoadSceneNow(Vestrel::SceneZeroBehaviour::START_SCENE);
  ASSERT_TRUE(loaded.ok()) << loaded.errorMessage();
}

void Road::StopClient() {
  if (!engine_) return;
  // Gives open requests up to five seconds to finish; the closing goes on even if they do not.
  Settle(5);
  if (engine::Scene* persistent = engine::SceneManager::GetPersistentScene()) {
    std::vector<engine::GameObject*> roots;
    // The pointers are copied out first, so destroying objects cannot disturb the list being
    // walked. Persistent objects outlive a scene change and have to be destroyed by hand.
    for (const auto& root : persistent->rootObjects()) roots.push_back(root.get());
    for (engine::GameObject* root : roots) engine::Destroy(root);
  }
  // Loading an empty scene is what unloads the current one.
  engine::SceneManager::RegisterScene("Off", [](engine::Scene&) { return engine::Ok(); });
  (void)engine::SceneManager::LoadSceneNow("Off");
  engine_->StepFrames(2);
  engine::Preferences::SetShared(nullptr);  // saves what is pending
  Vestrel::Client::MyInfo::Reset();
  Vestrel::Client::Utils::Request::accessToken.reset();
  // A count left above zero would keep Busy true in the next client, and each wait for idleness
  // would run out.
  Vestrel::LoadingCanvasBehaviour::count = 0;
}

// ---- frames

bool Road::Busy() const {
  // Any of these means a press now could be lost or land on an overlay, so Click and WaitScene
  // hold back until all are over.
  if ((http_ && http_->InFlightCount() > 0) || Vestrel::LoadingCanvasBehaviour::count > 0 ||
      Vestrel::ScreenTransition::isTransitioning)
    return true;
  // The scene's cover still opening: it takes the pointer until it is gone.
  engine::GameObject* cover = engine::GameObject::Find("ScreenTransitions/Cover");
  auto* group = cover ? cover->GetComponent<engine::CanvasGroup>() : nullptr;
  return group && cover->activeInHierarchy() && (group->blocksRaycasts() || group->alpha() > 0);
}

bool Road::WaitFor(const std::function<bool()>& done, double realSeconds) {
  // The limit is real time, not frames, because the server's threads answer at their own pace
  // however fast the frames run.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  // The condition is tested before the first step, so one that already holds runs no frame. A
  // timeout returns false without a report; that is left to the caller.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine_->Step();
    // Let the server's threads answer while requests are out.
    if (http_->InFlightCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

bool Road::WaitScene(const std::string& name, double realSeconds) {
  // The right scene and idleness must hold in the same test; Settle afterwards makes sure that the
  // quiet lasts.
  bool ok = WaitFor([&] { return scene() == name && !Busy(); }, realSeconds);
  if (!ok)
    ADD_FAILURE() << "scene \"" << name << "\" never settled; now \"" << scene() << "\", in flight "
                  << http_->InFlightCount() << ", overlay "
                  << Vestrel::LoadingCanvasBehaviour::count
                  << "; buttons:" << Joined(OfferedButtons());
  return ok && Settle();
}

bool Road::Settle(double realSeconds) {
  int quiet = 0;
  // Three idle tests in a row are needed, so a request that starts just after another ends resets
  // the count. Idle, idle, busy, idle, idle, idle counts 1, 2, 0, 1, 2, 3 and ends at the sixth.
  return WaitFor([&] { return (Busy() ? (quiet = 0) : ++quiet) >= 3; }, realSeconds);
}

void Road::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    engine_->Step();
    if (http_->InFlightCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

// The added half rounds to the nearest frame where the cast alone would cut off: one second stays
// 60 even if the division gives 59.99.
void Road::Seconds(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }

void Road::PassTime(double seconds) {
  // Moves the server's clock, and the step below moves the client by the same amount, so timers on
  // both sides agree. An hour adds 3,600,000 ms and is one long step instead of 216,000 frames.
  passedMs_->fetch_add(static_cast<int64_t>(seconds * 1000));
  engine_->Step(static_cast<float>(seconds));
  Frames(2);
}

std::string Road::scene() const { return engine::SceneManager::activeSceneName(); }

// ---- hands

engine::GameObject* Road::Find(std::string_view path) {
  // An object that exists but is inactive, itself or through a parent, counts as not there.
  engine::GameObject* object = engine::GameObject::Find(path);
  return object && object->activeInHierarchy() ? object : nullptr;
}

std::optional<engine::Vector2> Road::ScreenPoint(engine::GameObject* object) {
  if (!object) return std::nullopt;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(object->transform())) {
    // Layout is brought up to date first, or the corners could be those from before the latest
    // change.
    engine::Canvas::UpdateAllCanvases(engine::Screen::width(), engine::Screen::height());
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    auto* canvas = object->GetComponentInParent<engine::Canvas>();
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    engine::Vector2 centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    // On an overlay canvas the corners are already screen positions; on other canvases they are
    // world positions and go through the main camera.
    if (canvas && canvas->renderMode() != engine::Canvas::RenderMode::ScreenSpaceOverlay) {
      engine::Camera* camera = engine::Camera::main();
      if (!camera) return std::nullopt;
      engine::Vector3 p = camera->WorldToScreenPoint({centre.x, centre.y, 0});
      return engine::Vector2(p.x, p.y);
    }
    return centre;
  }
  // Objects without a rectangle are aimed at by their transform's position, as seen by the main
  // camera.
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  engine::Vector3 p = camera->WorldToScreenPoint(object->transform()->position());
  return engine::Vector2(p.x, p.y);
}

void Road::ResizeWindow(int width, int height) {
  auto* backend = render_ ? dynamic_cast<ShotBackend*>(&render_->backend()) : nullptr;
  ASSERT_TRUE(backend && backend->sdl().window()) << "no window to resize";
  // Resized through SDL rather than the backend's Resize, so the client has to notice the change
  // by itself, as when a player drags the window's edge.
  SDL_SetWindowSize(backend->sdl().window(), width, height);
  Frames(2);
}

void Road::ClickAt(engine::Vector2 at) {
  // The click goes to a point, not to an object: whatever covers the button there receives it, as
  // it would for a player.
  input_->InjectClick(at);
  Frames(2);
}

bool Road::ClickObject(engine::GameObject* object) {
  // Neither waits nor asks whether the object can be pressed; Click does that before it comes
  // here.
  std::optional<engine::Vector2> at = ScreenPoint(object);
  if (!at) {
    ADD_FAILURE() << "no screen point for " << (object ? PathOf(*object) : "nothing");
    return false;
  }
  ClickAt(*at);
  return true;
}

bool Road::Click(std::string_view path, double realSeconds) {
  engine::GameObject* object = nullptr;
  bool ready = WaitFor(
      [&] {
        // Looked up again at each test, since a frame may replace the object. No frame runs
        // between the last test and the click, so the pointer is still good.
        object = Find(path);
        if (!object || Busy()) return false;
        auto* button = object->GetComponent<engine::Selectable>();
        // An object without a Selectable may be clicked as soon as it is active and the client
        // idle.
        return !button || button->IsInteractable();
      },
      realSeconds);
  if (!ready) {
    ADD_FAILURE() << "\"" << path << "\" cannot be clicked in scene \"" << scene()
                  << "\"; buttons:" << Joined(OfferedButtons());
    return false;
  }
  return ClickObject(object);
}

bool Road::ClickChild(std::string_view root, std::string_view name) {
  engine::GameObject* top = Find(root);
  engine::GameObject* found = nullptr;
  if (top)
    top->VisitDepthFirst(false, [&](const engine::GameObject& o) {
      if (o.name() == name) found = const_cast<engine::GameObject*>(&o);
      // Returning false ends the walk, so among children of the same name the first in depth-first
      // order is clicked. Unlike Click, this looks only once.
      return found == nullptr;
    });
  if (!found) {
    ADD_FAILURE() << "no \"" << name << "\" under \"" << root
                  << "\"; buttons:" << Joined(OfferedButtons());
    return false;
  }
  return ClickObject(found);
}

void Road::Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
  input_->InjectMouseMove(from);
  input_->InjectMouseButton(0, true, from);
  Frames(2);
  for (int i = 1; i <= steps; ++i) {
    // Runs from 1/steps to exactly 1, so the last move lands on the target before the release:
    // from x 100 to 300 in four steps gives 150, 200, 250, 300.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    input_->InjectMouseMove(
        engine::Vector2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    Frames(1);
  }
  input_->InjectMouseButton(0, false, to);
  Frames(2);
}

std::string Road::TextOf(std::string_view path) {
  engine::GameObject* object = Find(path);
  auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  // An empty string can mean a missing or inactive object, one without a Text, or a Text that is
  // empty.
  return text ? text->text() : std::string();
}

std::vector<std::string> Road::OfferedButtons() {
  std::vector<std::string> out;
  // Takes in all kinds of Selectable, not just buttons; the list mostly serves to show in a
  // failure message what could have been pressed.
  for (engine::Selectable* button : engine::FindObjectsOfType<engine::Selectable>())
    if (button->enabled() && button->IsInteractable() && !Hidden(*button->gameObject()))
      out.push_back(PathOf(*button->gameObject()));
  return out;
}

std::vector<std::pair<std::string, std::string>> Road::VisibleTexts() {
  std::vector<std::pair<std::string, std::string>> out;
  for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
    // Leaves out texts a player could not read: switched off, empty, or all but transparent by
    // their own colour; the group check follows.
    if (!text->enabled() || text->text().empty() || text->color().a <= 0.01f) continue;
    if (Hidden(*text->gameObject())) continue;
    out.emplace_back(PathOf(*text->gameObject()), text->text());
  }
  return out;
}

namespace {
// Upper-case words of letters and digits joined by underscores: "SUPPLY_TITLE".
bool LooksLikeKey(const std::string& text) {
  // The first character must be a letter, which also makes the look back at i - 1 below valid,
  // since an underscore can only come later.
  if (text.empty() || text.front() < 'A' || text.front() > 'Z' || text.back() == '_') return false;
  bool underscore = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') {
      if (text[i - 1] == '_') return false;
      underscore = true;
    } else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  // Without an underscore a word such as "OK" is taken for ordinary text. "STAGE_1" passes, "A__B"
  // does not, and Korean text fails at its first byte.
  return underscore;
}
}  // namespace

std::vector<std::string> Road::UntranslatedTexts() {
  std::vector<std::string> out;
  for (const auto& [path, text] : VisibleTexts())
    if (LooksLikeKey(text)) out.push_back(path + ": " + text);
  return out;
}

void Road::PrintScreen() const {
  std::printf("== scene %s\n", scene().c_str());
  for (const std::string& button : OfferedButtons()) std::printf("  button %s\n", button.c_str());
  for (const auto& [path, text] : VisibleTexts())
    std::printf("  text %s = %s\n", path.c_str(), text.c_str());
}

// ---- seen

void Road::Shot(const std::string& name) {
  char number[8];
  // The number follows the order of the shots, at least two digits wide, so the first file is
  // "01-" and the name.
  std::snprintf(number, sizeof number, "%02zu", shots_.size() + 1);
  const std::string file = std::string(number) + "-" + name + ".png";
  // The request only arms the backend; the single frame run next is the one drawn and saved.
  render_->RequestScreenshot((screensDir_ / file).string());
  Frames(1);
  EXPECT_TRUE(render_->backend().lastCaptureResult().ok())
      << file << ": " << render_->backend().lastCaptureResult().errorMessage();
  // What the saved frame drew as stand-ins for missing sprites. Skeleton figures are left out:
  // the engine draws every skeleton (and its ghost trail) as a labelled stand-in (it plays
  // skeleton data, it does not draw it), so they say nothing about missing art.
  const engine::DrawList& list = render_->lastFrame();
  std::map<int32_t, const engine::Component*> sources;
  bool any = false;
  for (const engine::DrawCommand& command : list.commands) any = any || command.placeholder;
  if (any)
    engine::SceneManager::VisitLiveRoots([&](engine::GameObject& root) {
      root.VisitDepthFirst(false, [&](const engine::GameObject& object) {
        for (const auto& component : object.components())
          sources[component->GetInstanceID()] = component.get();
        return true;
      });
      return true;
    });
  for (const engine::DrawCommand& command : list.commands) {
    if (!command.placeholder || command.kind == engine::DrawKind::Text) continue;
    // Commands carry only the id of the component that drew them; an id not found among the live
    // objects is still reported, without a path.
    auto found = sources.find(command.sourceId);
    const engine::Component* source = found == sources.end() ? nullptr : found->second;
    if (source && (dynamic_cast<const engine::SkeletonAnimation*>(source) ||
                   dynamic_cast<const engine::SkeletonGhost*>(source)))
      continue;
    placeholdersSeen_.push_back(
        name + ": " +
        (source ? PathOf(*source->gameObject()) + " (" + source->GetType().name() + ")"
                : std::string("an object gone since")));
  }
  shots_.push_back(file);
  // Rewritten after each shot, so a run that stops early still leaves a page with the pictures so
  // far.
  WriteIndex();
}

void Road::WriteIndex() {
  std::ofstream page(screensDir_ / "index.html");
  page << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>The main road</title>\n"
          "<style>body{font-family:sans-serif;background:#222;color:#eee}"
          "figure{display:inline-block;margin:8px}img{width:640px;border:1px solid #555}"
          "</style>\n<h1>The main road, screen by screen</h1>\n";
  for (const std::string& file : shots_)
    page << "<figure><img src=\"" << file << "\" alt=\"" << file << "\"><figcaption>" << file
         << "</figcaption></figure>\n";
}

void Road::ExpectClean(const std::string& where) {
  const auto& lines = log_->lines();
  // Starts where the previous call ended, so `where` names the stretch of road in which the line
  // appeared, and no line is reported twice.
  for (size_t i = logChecked_; i < lines.size(); ++i) {
    const engine::LogLine& line = lines[i];
    EXPECT_NE(line.level, engine::LogLevel::Error) << where << ": error line: " << line.text;
    EXPECT_EQ(line.text.find(MISSING_TEXT), std::string::npos)
        << where << ": missing translation: " << line.text;
  }
  logChecked_ = lines.size();
  for (size_t i = boxesChecked_; i < boxes_.boxes.size(); ++i) {
    const RecordingBoxes::Box& box = boxes_.boxes[i];
    // The fault pass brings error boxes about on purpose; the checks on log lines, art and texts
    // stay in force there.
    if (!allowErrorBoxes) {
      EXPECT_TRUE(box.kind != "error" && box.kind != "ban")
          << where << ": " << box.kind << " box " << box.code << " " << box.message;
    }
  }
  boxesChecked_ = boxes_.boxes.size();
  EXPECT_TRUE(placeholdersSeen_.empty())
      << where << ": placeholders drawn for missing art:" << Joined(placeholdersSeen_);
  // Cleared once reported, so the next call speaks only of shots taken after this one.
  placeholdersSeen_.clear();
  // Unlike the checks above, this one sees only the screen as it is now, so it has to be called
  // while the screen in question is still up.
  std::vector<std::string> keys = UntranslatedTexts();
  EXPECT_TRUE(keys.empty()) << where << ": texts shown as keys:" << Joined(keys);
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, so 524,288 becomes 512 MB. It is the peak of the whole
  // process, not of one test.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace road
