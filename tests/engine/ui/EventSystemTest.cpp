/*
 * Checks how pointer input becomes enter, exit, press, click and drag events on nested widgets,
 * and which pointers count as being over a widget. An icon lies inside a panel, and a watcher on
 * both writes the events it receives to one shared log, prefixed with the object's name. Tests
 * move the pointer to known screen points and compare the log, including its order.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// The log is static and outlives a single test, so the set-up has to clear it.
std::vector<std::string>& Events() {
  static std::vector<std::string> log;
  return log;
}

// Notes every pointer event it receives, like a tooltip or a drag source in game code.
class Watcher : public Behaviour,
                public IPointerEnterHandler,
                public IPointerExitHandler,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  VESTREL_OBJECT(Watcher, Behaviour)
 public:
  void Note(const char* what) { Events().push_back(gameObject()->name() + "." + what); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end"); }
};
VESTREL_TYPE(Watcher) {}

using Lines = std::vector<std::string>;

class EventSystemTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = UiFactory::CreateCanvas("Room", 0);
  Image* panel = UiFactory::CreateImage(canvas, "Panel", {}, {300, 300});
  // With the panel centred at (400, 300), it spans x 250 to 550 and the icon x 425 to 475. The
  // coordinates in the tests rely on these ranges.
  Image* icon = UiFactory::CreateImage(panel->gameObject(), "Icon", {50, 0}, {50, 50});
  void SetUp() override {
    Events().clear();
    panel->gameObject()->AddComponent<Watcher>();
    icon->gameObject()->AddComponent<Watcher>();
  }
};

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredChain) {
  MoveTo({400 - 100, 300});
  EXPECT_EQ(Events(), Lines{"Panel.enter"});
  Events().clear();
  MoveTo({450, 300});
  EXPECT_EQ(Events(), Lines{"Icon.enter"}) << "the panel is still hovered through its child";
  Events().clear();
  MoveTo({10, 10});
  // Leaving both at once reports the child before its parent.
  EXPECT_EQ(Events(), (Lines{"Icon.exit", "Panel.exit"}));
}

TEST_F(EventSystemTest, PressAndDragGoToTheNearestHandlers) {
  MoveTo({430, 300});
  Press({430, 300});
  MoveTo({435, 300});  // within the drag threshold: nothing
  // Now 20 units from the press, beyond the threshold. This one move raises both the begin and the
  // first drag event, and the next move raises the second.
  MoveTo({450, 300});
  MoveTo({460, 300});
  Release({460, 300});
  Lines seen;
  for (const std::string& e : Events())
    if (e.rfind("Icon.", 0) == 0) seen.push_back(e);
  EXPECT_EQ(seen, (Lines{"Icon.enter", "Icon.down", "Icon.begin", "Icon.drag", "Icon.drag",
                         "Icon.up", "Icon.click", "Icon.end"}))
      << "the object that took the press also took the drag, so the release still clicks";
}

TEST_F(EventSystemTest, PointerOverAWidgetIsAskedPerPointer) {
  MoveTo({400, 300});
  EXPECT_TRUE(events.IsPointerOverGameObject());
  EXPECT_TRUE(events.IsPointerOverGameObject(0)) << "the mouse stands for touch 0 on the desktop";
  // Queries use a finger's position among the current touches, not its id: id 9 becomes pointer 0
  // and id 10 becomes pointer 1. Pointer 5 does not exist and counts as over nothing.
  input.InjectTouchDown(9, {10, 10});
  input.InjectTouchDown(10, {400, 300});
  engine.Step();
  EXPECT_FALSE(events.IsPointerOverGameObject(0)) << "a real finger 0 now, over nothing";
  EXPECT_TRUE(events.IsPointerOverGameObject(1));
  EXPECT_FALSE(events.IsPointerOverGameObject(5));
  MoveTo({10, 10});
  // Index -1 asks about the mouse, which has just moved off the panel while finger 1 stays on it.
  EXPECT_FALSE(events.IsPointerOverGameObject(-1));
  canvas->SetActive(false);
  // The finger has not moved, so a frame is needed to notice that the widget under it is gone.
  engine.Step();
  EXPECT_FALSE(events.IsPointerOverGameObject(1)) << "nothing left to be over";
}

TEST_F(EventSystemTest, AHandlerThatDestroysItselfMidEventIsSafe) {
  class SelfDestroying : public Behaviour, public IPointerDownHandler {
   public:
    void OnPointerDown(PointerEventData&) override { Destroy(gameObject()); }
  };
  Image* bomb = UiFactory::CreateImage(canvas, "Bomb", {-100, 0}, {40, 40});
  bomb->gameObject()->AddComponent<SelfDestroying>();
  // The bomb's centre is at 400 - 100 = 300. Its object is destroyed on the press, so the release
  // half of the click has to cope with a target that is going away.
  Click({300, 300});
  engine.Step();
  // Looked up by path, since the bomb pointer must not be used after the destruction.
  EXPECT_EQ(GameObject::Find("Room/Bomb"), nullptr);
}

}  // namespace
}  // namespace engine
