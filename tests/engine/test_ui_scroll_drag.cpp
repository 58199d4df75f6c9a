// The one drag of the pointer: who gets it, that nothing else starts one meanwhile, that it always ends, and a
// dragged object that stops blocking raycasts so the drop reaches what lies under it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "test_ui_layout_fixture.h"

namespace engine {
namespace {

// Logs "<name>.<event>" for the drag events; optionally follows the pointer and lets raycasts through while
// dragged, as a card in a hand does.
class Draggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                  public IDropHandler {
 public:
  Draggable(std::vector<std::string>& log, bool seeThroughWhileDragged)
      : log_(log), seeThrough_(seeThroughWhileDragged) {}
  void OnBeginDrag(PointerEventData&) override {
    Log("beginDrag");
    if (seeThrough_) gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = false;
  }
  void OnDrag(PointerEventData& e) override {
    transform()->set_position({e.position.x, static_cast<float>(Screen::height()) - e.position.y, 0});
  }
  void OnEndDrag(PointerEventData&) override {
    Log("endDrag");
    if (seeThrough_) gameObject()->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  }
  void OnDrop(PointerEventData& e) override {
    Log("drop");
    droppedFrom = e.pointerDrag;
  }
  Ref<GameObject> droppedFrom;

 private:
  void Log(const std::string& what) { log_.push_back(gameObject()->name() + "." + what); }
  std::vector<std::string>& log_;
  bool seeThrough_;
};

class DragTest : public testing::LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    MakeEventSystem();
  }
  GameObject* MakeDraggable(const std::string& name, Vector2 position, bool seeThrough = false) {
    GameObject* go = MakeUi(name, canvas, {200, 200}, position);
    go->AddComponent<Image>();
    go->AddComponent<CanvasGroup>();
    go->AddComponent<Draggable>(log, seeThrough);
    return go;
  }
  // Presses on `go` and moves 40 pixels to the right, holding the button.
  void StartDragging(GameObject* go) {
    events->SimulatePointer(CentreOf(go), true);
    events->SimulatePointer(CentreOf(go) + Vector2{40, 0}, true);
    StepPointer();
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

  std::vector<std::string> log;  // outlives the runtime's teardown
};

TEST_F(DragTest, WhileOneObjectIsDraggedNoOtherDragBeginsAndTheDropGoesToWhatIsUnderThePointer) {
  GameObject* a = MakeDraggable("a", {-400, 0});
  GameObject* b = MakeDraggable("b", {400, 0});
  StartDragging(a);
  EXPECT_EQ(events->draggedObject(), a);
  // a follows the pointer onto b; b, drawn after a, stays on top and is what the pointer hits.
  events->SimulatePointer(CentreOf(b), true);
  events->SimulatePointer(CentreOf(b) + Vector2{30, 30}, true);
  events->SimulatePointer(CentreOf(b) + Vector2{30, 30}, false);
  StepPointer();
  EXPECT_EQ(Count("b.beginDrag"), 0) << "the press belongs to a";
  EXPECT_EQ(Count("a.endDrag"), 1);
  EXPECT_EQ(Count("b.drop"), 1);
  EXPECT_EQ(b->GetComponent<Draggable>()->droppedFrom, a);
  EXPECT_EQ(events->draggedObject(), nullptr);

  StartDragging(b);
  EXPECT_EQ(events->draggedObject(), b) << "the next press drags what it hits";
}

TEST_F(DragTest, ADraggedObjectThatStopsBlockingRaycastsLetsTheDropReachTheTargetUnderIt) {
  for (const bool seeThrough : {true, false}) {
    log.clear();
    GameObject* target = MakeDraggable("target", {400, 0});
    GameObject* card = MakeDraggable("card", {-400, 0}, seeThrough);  // drawn over the target
    StartDragging(card);
    events->SimulatePointer(CentreOf(target), true);
    events->SimulatePointer(CentreOf(target), false);
    StepPointer();
    EXPECT_EQ(Count("target.drop"), seeThrough ? 1 : 0) << "see-through " << seeThrough;
    EXPECT_EQ(Count("card.drop"), seeThrough ? 0 : 1) << "a card that still blocks is hit itself";
    EXPECT_TRUE(card->GetComponent<CanvasGroup>()->blocksRaycasts) << "blocking again after the drop";
    target->SetActive(false);
    card->SetActive(false);
  }
}

TEST_F(DragTest, ADragWhoseReleaseNeverCameEndsWhenTheMouseTakesOverWithItsButtonUp) {
  GameObject* card = MakeDraggable("card", {0, 0});
  StartDragging(card);
  ASSERT_EQ(events->draggedObject(), card);
  Input::BeginFrame();
  Input::FeedMouseMove({100, 100});
  Step();
  EXPECT_EQ(Count("card.endDrag"), 1);
  EXPECT_EQ(events->draggedObject(), nullptr);

  StartDragging(card);
  EXPECT_EQ(Count("card.beginDrag"), 2) << "a new drag can begin";
}

TEST_F(DragTest, DisablingTheEventSystemMidDragEndsTheDragWithoutADrop) {
  GameObject* card = MakeDraggable("card", {0, 0});
  StartDragging(card);
  events->set_enabled(false);
  EXPECT_EQ(log, (std::vector<std::string>{"card.beginDrag", "card.endDrag"}));
  EXPECT_EQ(events->draggedObject(), nullptr);
}

}  // namespace
}  // namespace engine
