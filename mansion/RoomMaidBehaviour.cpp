/*
 * Runs a maid's life in her room as a set of frame routines, each with its own handle, so that one
 * can be stopped without the others. Start gathers the figure and the shared scene objects, then
 * hands over to the specialty choice, which ends in either a specialty or wandering. Wander fills
 * nodes from the pathfinder and WalkPath walks them, while the lines run beside it on their own
 * timer. The Hang and Put events interrupt this: the first stops both wandering and the specialty,
 * the second starts wandering again. Each movement step also refreshes the sorting order, because
 * depth follows her y.
 */
#include "mansion/RoomMaidBehaviour.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/BattleVoiceManager.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "client/state/MyInfo.h"
#include "client/state/MySkins.h"
#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

engine::Vector3 RoomMaidBehaviour::position() const { return transform()->position(); }

void RoomMaidBehaviour::Play(std::string_view state) {
  if (engine::Animator* a = animator.Get()) a->Play(state);
}

// The order matters: the renderers are collected before SetSortingLayer writes to them, and
// FetchShared runs before ChooseSpecialty, which asks the room manager for furniture and may start
// a walk. References that are already set are kept.
void RoomMaidBehaviour::Start() {
  if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  if (engine::Animator* a = animator.Get()) {
    engine::Result<engine::Ref<engine::AnimatorController>> controller =
        UnitAnimatorControllers::Find(CONTROLLER);
    if (controller) {
      a->SetController(controller.value().Get());
    } else {
      engine::Log::Error("RoomMaid: " + controller.errorMessage());
    }
  }
  if (!meshRenderer) {
    engine::Renderer* renderer = nullptr;
    if (engine::Transform* body = transform()->Find("Body"))
      renderer = body->gameObject()->GetComponent<engine::Renderer>();
    if (!renderer) renderer = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    meshRenderer = engine::Ref<engine::Renderer>(renderer);
  }
  // The sprites beside the mesh renderer (poses shown by the animation) sort and face with it.
  figureRenderers_.clear();
  if (engine::Renderer* main = meshRenderer.Get()) {
    figureRenderers_.emplace_back(main);
    // When the main renderer sits directly under the maid, its siblings are her other children
    // rather than parts of a figure, so they are not collected.
    if (engine::Transform* figure = main->transform()->parent(); figure && figure != transform())
      for (int i = 0; i < figure->childCount(); ++i)
        if (auto* other = figure->GetChild(i)->gameObject()->GetComponent<engine::Renderer>();
            other && other != main)
          figureRenderers_.emplace_back(other);
  }
  SetSortingLayer();
  if (!capsuleCollider)
    capsuleCollider =
        engine::Ref<engine::CapsuleCollider2D>(GetComponent<engine::CapsuleCollider2D>());
  Put.Add(this, &RoomMaidBehaviour::OnPut);
  Hang.Add(this, &RoomMaidBehaviour::OnHang);
  Play("NormalIdle");
  SetSkin();
  if (!skeletonAnimation)
    skeletonAnimation = engine::Ref<engine::SkeletonAnimation>(
        gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true));
  FetchShared();
  // Cleared first so that a second run does not double the keys. For maidNameUpper "ROVEZOD", n =
  // 2 gives "MANSIONROVEZOD_MENT_2".
  speechKeys.clear();
  for (int n = 1; n <= 3; ++n)
    speechKeys.push_back("MANSION" + maidNameUpper + "_MENT_" + std::to_string(n));
  ChooseSpecialty();
}

// Having no skin data or wearing no skin is a normal case and quietly keeps the template's
// skeleton. A worn skin without usable skeleton data, or a maid without a skeleton figure, is
// logged and also leaves her as she was. The figure is looked up here because Start fills
// skeletonAnimation after this call.
void RoomMaidBehaviour::SetSkin() {
  const Client::MySkins* skins = Client::MyInfo::MySkins.get();
  if (!skins) return;
  std::optional<std::string> skin =
      skins->GetSkinTypeMaidIsWearing("MAID_" + maidNameUpper + "_NAME");
  if (!skin) return;
  SkinPackDataModel* pack = skins->GetSkinPackDataModel(*skin);
  auto* data =
      pack ? dynamic_cast<engine::SkeletonDataAsset*>(pack->skeletonDataAsset.Get()) : nullptr;
  auto* figure = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true);
  if (!data || !figure) {
    engine::Log::Error("RoomMaid " + gameObject()->name() + ": no figure for the skin " + *skin);
    return;
  }
  figure->SetSkeletonData(data);
}

// Searches just for the references that are still empty. Any of them may stay empty afterwards, so
// the users test them: CellToWorld and Wander have fallbacks, and SpeechRoutine logs and gives up
// without its template.
void RoomMaidBehaviour::FetchShared() {
  if (!voiceManager)
    voiceManager = engine::Ref<BattleVoiceManager>(engine::FindObjectOfType<BattleVoiceManager>());
  if (!speechBubbleTemplate && LoadedData::unitBundle &&
      LoadedData::unitBundle->Contains(SPEECH_BUBBLE))
    if (auto found = LoadedData::unitBundle->LoadAsset<engine::GameObject>(SPEECH_BUBBLE); found)
      speechBubbleTemplate = engine::Ref<engine::GameObject>(found.value());
  if (!pathfinder) pathfinder = engine::Ref<PathFinder>(engine::FindObjectOfType<PathFinder>());
  if (!roomManager) roomManager = engine::Ref<RoomManager>(RoomManager::Find());
}

// Both kinds of contact set the same flag, which WalkPath clears when it reacts. Several contacts
// before that check therefore skip one waypoint, not several.
void RoomMaidBehaviour::OnCollisionEnter2D(const engine::Collision2D&) { collided = true; }
void RoomMaidBehaviour::OnTriggerEnter2D(engine::Collider2D*) { collided = true; }

void RoomMaidBehaviour::LookAt(float x) {
  // An x equal to her own counts as right.
  const float scaleX = position().x > x ? -1.0f : 1.0f;
  if (engine::SkeletonAnimation* figure = skeletonAnimation.Get())
    figure->skeleton().scaleX = scaleX;
  // The sprites mirror, and so do their places beside her (a watering can in front of her).
  for (const engine::Ref<engine::Renderer>& renderer : figureRenderers_) {
    auto* sprite = dynamic_cast<engine::SpriteRenderer*>(renderer.Get());
    if (!sprite) continue;
    sprite->SetFlipX(scaleX < 0);
    // A sprite on the maid's own object has her place in the room as its local position, so
    // mirroring that would move the maid herself.
    if (sprite->gameObject() == gameObject()) continue;
    engine::Vector3 local = sprite->transform()->localPosition();
    // The sign is set from the absolute value, not toggled, because walking calls this every
    // frame: 0.8 becomes -0.8 facing left and stays there on the next call.
    local.x = std::abs(local.x) * scaleX;
    sprite->transform()->SetLocalPosition(local);
  }
}

void RoomMaidBehaviour::SetFigureOrder(int order) {
  // The main renderer is set directly as well, so the order reaches it even while figureRenderers_
  // is empty.
  if (engine::Renderer* main = meshRenderer.Get()) main->SetSortingOrder(order);
  for (const engine::Ref<engine::Renderer>& renderer : figureRenderers_)
    if (engine::Renderer* r = renderer.Get()) r->SetSortingOrder(order);
}

void RoomMaidBehaviour::SetSortingLayer() {
  // A lower y gives a higher order, so a maid nearer the bottom is drawn over one behind her: y =
  // 1.25 gives -125 and y = 0.5 gives -50. The factor 100 keeps differences of a hundredth of a
  // unit apart before the cast drops the fraction.
  SetFigureOrder(-static_cast<int>(position().y * 100.0f));
}

// Without a room manager the cell indices themselves serve as world coordinates.
engine::Vector3 RoomMaidBehaviour::CellToWorld(PathFinder::Cell cell) const {
  const RoomManager* manager = roomManager.Get();
  return manager ? manager->AnchorWorldPosition({cell.x, cell.y, 0})
                 : engine::Vector3{static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

// The specialty choice.

bool RoomMaidBehaviour::StartSpecialty(std::string_view type, int64_t roomFurnitureId) {
  // The name is matched before anything is stopped, so an unknown type returns false and leaves
  // the current routine running.
  engine::Routine routine;
  if (type == "Rest") {
    routine = Rest(roomFurnitureId);
  } else if (type == "Water") {
    routine = Water(roomFurnitureId);
  } else if (type == "Fall") {
    routine = Fall();
  } else {
    return false;
  }
  StopWandering();
  StopSpecialty();
  // Set after StopSpecialty, which clears it.
  activity_ = std::string(type);
  specialtyRoutine_ = StartRoutine(std::move(routine));
  return true;
}

void RoomMaidBehaviour::ChooseSpecialty() {
  // Works on a copy, so neither the sorting nor the clamping changes the template's list. Each
  // specialty gets its own draw, so the chances build on each other: with 0.2 and 0.5 the first
  // starts in 20% of cases, the second in 0.8 * 0.5 = 40%, and the remaining 40% wander. The
  // stable sort keeps equal frequencies in list order.
  std::vector<RoomSpecialty> sorted = roomSpecialties;
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const RoomSpecialty& a, const RoomSpecialty& b) { return a.frequency < b.frequency; });
  for (RoomSpecialty& specialty : sorted) {
    // Written as a negated range test so that NaN, for which every comparison is false, is caught
    // too. It becomes 0, which no draw can pass.
    if (!(specialty.frequency >= 0 && specialty.frequency <= 1)) {
      engine::Log::Warning(engine::Str("RoomMaid ", gameObject()->name(), ": the frequency ",
                                       specialty.frequency, " of ", specialty.type,
                                       " is outside 0 .. 1"));
      specialty.frequency =
          std::isnan(specialty.frequency) ? 0.0f : std::clamp(specialty.frequency, 0.0f, 1.0f);
    }
    const float r = engine::Random::Range(0.0f, 1.0f);
    if (!(specialty.frequency > r)) continue;
    int64_t id = -1;
    // necessaryInteractivity decides just whether furniture is needed; the search itself goes by
    // type.
    if (!specialty.necessaryInteractivity.empty()) {
      RoomManager* manager = roomManager.Get();
      id = manager ? manager->GetAvailableFurniture(specialty.type) : -1;
      if (id == -1) {
        engine::Log::Debug("-1");
        continue;
      }
    }
    if (StartSpecialty(specialty.type, id)) return;
    engine::Log::Error("RoomMaid " + gameObject()->name() + ": no routine for the specialty \"" +
                       specialty.type + "\"");
  }
  StartWandering();
}

void RoomMaidBehaviour::StopWandering() {
  if (wanderRoutine_) StopRoutine(wanderRoutine_);
  // Emptying the handle is what makes wandering() report false.
  wanderRoutine_ = {};
}

void RoomMaidBehaviour::StopSpecialty() {
  if (specialtyRoutine_) StopRoutine(specialtyRoutine_);
  specialtyRoutine_ = {};
  activity_.clear();
}

void RoomMaidBehaviour::StopActivity() {
  StopSpecialty();
  StopWandering();
}

// Leaves a running specialty alone, so callers must have ended it first, as OnHang does before
// OnPut gets here.
void RoomMaidBehaviour::StartWandering() {
  StopWandering();
  wanderRoutine_ = StartRoutine(Wander());
}

// Walking.

engine::Routine RoomMaidBehaviour::WalkPath(float* timer) {
  // A copy, so that refilling nodes during the walk cannot invalidate the loop.
  const PathFinder::Path path = nodes;
  for (const PathFinder::Cell& node : path) {
    const engine::Vector3 waypoint = CellToWorld(node);
    // A squared distance of 0.5 is about 0.71 units, so she turns towards the next waypoint before
    // reaching the centre of this one.
    while ((waypoint - position()).sqrMagnitude() > ARRIVAL_SQR) {
      if (collided) {
        collided = false;
        // Leaves the inner loop alone, so the walk goes on with the next waypoint.
        break;
      }
      Play("NormalWalk");
      const float step = walkingSpeed * engine::Time::deltaTime();
      transform()->SetPosition(engine::Vector3::MoveTowards(position(), waypoint, step));
      LookAt(waypoint.x);
      SetSortingLayer();
      co_await engine::NextFrame{};
      // Counted after the wait, so the time step belongs to the frame that has just begun.
      if (timer) *timer += engine::Time::deltaTime();
    }
  }
}

// Stops closer than WalkPath, at about 0.32 units, and does not look at collided, so a contact
// does not cut it short.
engine::Routine RoomMaidBehaviour::WalkStraight(engine::Vector3 point) {
  while ((point - position()).sqrMagnitude() > STRAIGHT_ARRIVAL_SQR) {
    Play("NormalWalk");
    LookAt(point.x);
    const float step = walkingSpeed * engine::Time::deltaTime();
    transform()->SetPosition(engine::Vector3::MoveTowards(position(), point, step));
    SetSortingLayer();
    co_await engine::NextFrame{};
  }
}

engine::Routine RoomMaidBehaviour::Wander() {
  float t = 0;
  float R = engine::Random::Range(0.0f, 10.0f);
  RoomManager* manager = roomManager.Get();
  engine::Vector3 destination = manager ? manager->GetRandomPositionInsideRoom() : position();
  LookAt(destination.x);
  // The lines have their own handle and outlive a stopped Wander, so the old routine is ended here
  // before a new one starts; otherwise two would speak in turn.
  if (randomSpeechRoutine_) StopRoutine(randomSpeechRoutine_);
  randomSpeechRoutine_ = StartRoutine(RandomSpeech());
  if (engine::CapsuleCollider2D* capsule = capsuleCollider.Get()) capsule->SetEnabled(true);
  for (engine::Ref<engine::GameObject>& effect : effectInstances)
    if (engine::GameObject* e = effect.Get()) {
      // Hidden before being destroyed, so the effect disappears at once whenever the destruction
      // takes place.
      e->SetActive(false);
      engine::Destroy(e);
    }
  effectInstances.clear();
  while (t < R) {
    t += engine::Time::deltaTime();
    Play("NormalIdle");
    co_await engine::NextFrame{};
  }
  // The timer restarts but R is kept, so the pause after the first walk is what the walk left of
  // it. With R = 6 she idles 6 s, walks for perhaps 4 s and idles 2 s more; a walk longer than R
  // leaves no pause.
  t = 0;
  while (true) {
    nodes.clear();
    if (PathFinder* finder = pathfinder.Get())
      nodes = finder->PathFinding(position(), destination, gameObject());
    co_await WalkPath(&t);
    while (t < R) {
      t += engine::Time::deltaTime();
      Play("NormalIdle");
      co_await engine::NextFrame{};
    }
    // Fetched again because the manager may have gone during the waits above.
    manager = roomManager.Get();
    destination = manager ? manager->GetRandomPositionInsideRoom() : position();
    t = 0;
    R = engine::Random::Range(0.0f, 15.0f);
    // Guarantees a wait in each round: with an empty path and R = 0 neither the walk nor the pause
    // would yield, and the loop would block the frame.
    co_await engine::NextFrame{};
  }
}

// Lines.

engine::Routine RoomMaidBehaviour::RandomSpeech() {
  float R = engine::Random::Range(1.0f, 60.0f);
  float t = 0;
  while (true) {
    if (t >= R) {
      if (!speechKeys.empty())
        Speak(speechKeys[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(speechKeys.size())))]);
      R = engine::Random::Range(1.0f, 60.0f);
      t = 0;
    }
    t += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

void RoomMaidBehaviour::Speak(const std::string& key) {
  // The earlier line's routine would otherwise hide the bubble on its own schedule: with lines at
  // 0 s and 2 s, the second would vanish at 3 s instead of 5 s.
  if (speechRoutine_) StopRoutine(speechRoutine_);
  speechRoutine_ = StartRoutine(SpeechRoutine(key));
}

bool RoomMaidBehaviour::speaking() const {
  const engine::GameObject* bubble = speechBubble.Get();
  return bubble && bubble->activeSelf();
}

// The key is taken by value because the routine outlives the call that started it. The bubble is
// created with the first line, as a child so that it follows her, and is reused afterwards.
engine::Routine RoomMaidBehaviour::SpeechRoutine(std::string key) {
  if (!speechBubble) {
    engine::GameObject* bubbleTemplate = speechBubbleTemplate.Get();
    if (!bubbleTemplate) {
      engine::Log::Error("RoomMaid: no \"SpeechBubble\" template in the unit bundle");
      co_return;
    }
    engine::GameObject* bubble = engine::Instantiate(*bubbleTemplate, transform());
    bubble->transform()->SetLocalPosition({0, speechBubbleHeight, 0});
    speechBubble = engine::Ref<engine::GameObject>(bubble);
    speechText = engine::Ref<engine::Text>(bubble->GetComponentInChildren<engine::Text>(true));
    // Hidden until a text is found, so a key without a term does not show a bare bubble.
    bubble->SetActive(false);
  }
  std::optional<std::string> line = Localizer::KeyToTerm(key);
  if (!line) co_return;
  if (engine::Text* text = speechText.Get()) {
    if (LoadedData::Font) text->SetFont(LoadedData::Font.Get());
    text->SetText(*line);
  }
  if (engine::GameObject* bubble = speechBubble.Get()) bubble->SetActive(true);
  co_await engine::WaitForSeconds(SPEECH_SECONDS);
  if (engine::GameObject* bubble = speechBubble.Get()) bubble->SetActive(false);
}

// Picked up and put down.

engine::Routine RoomMaidBehaviour::KeepSorting() {
  // While she is held no walking step refreshes her depth, so this does. It ends by itself once
  // OnPut clears beingHung.
  while (beingHung) {
    SetSortingLayer();
    co_await engine::NextFrame{};
  }
}

void RoomMaidBehaviour::OnHang() {
  if (MaidVoicePack* pack = voicePack.Get()) {
    const bool first = engine::Random::Range(0, 2) == 0;
    engine::Ref<engine::AudioClip> clip = first ? pack->drag1 : pack->drag2;
    if (BattleVoiceManager* voices = voiceManager.Get(); voices && clip)
      voices->Play(clip, BattleVoiceManager::VoiceType::None);
  }
  StopActivity();
  if (engine::Animator* a = animator.Get()) {
    // Drops a "put" the animator has not yet consumed, which could otherwise end the hanging pose
    // at once; OnPut does the reverse.
    a->ResetTrigger("put");
    a->SetTrigger("hang");
  }
  // Must be true before KeepSorting starts, as its loop ends on the first false.
  beingHung = true;
  if (sortingRoutine_) StopRoutine(sortingRoutine_);
  sortingRoutine_ = StartRoutine(KeepSorting());
}

void RoomMaidBehaviour::OnPut() {
  if (engine::Animator* a = animator.Get()) {
    a->ResetTrigger("hang");
    a->SetTrigger("put");
  }
  beingHung = false;
  // Sorts her at the place where she was let go, without relying on KeepSorting getting another
  // turn.
  SetSortingLayer();
  StartWandering();
}

// Values are registered without a range check, which is why ChooseSpecialty tests frequency
// itself.
VESTREL_TYPE(RoomSpecialty) {
  type.Field("type", &RoomSpecialty::type);
  type.Field("necessaryInteractivity", &RoomSpecialty::necessaryInteractivity);
  type.Field("frequency", &RoomSpecialty::frequency);
}

// Parts that are not registered here, such as animator and capsuleCollider, are looked up by Start
// when empty.
VESTREL_TYPE(RoomMaidBehaviour) {
  type.Field("maidNameUpper", &RoomMaidBehaviour::maidNameUpper);
  type.Field("voicePack", &RoomMaidBehaviour::voicePack);
  type.Field("roomSpecialties", &RoomMaidBehaviour::roomSpecialties);
  type.Field("meshRenderer", &RoomMaidBehaviour::meshRenderer);
  type.Field("speechBubbleHeight", &RoomMaidBehaviour::speechBubbleHeight);
  type.Method("OnHang", &RoomMaidBehaviour::OnHang);
  type.Method("OnPut", &RoomMaidBehaviour::OnPut);
}

}  // namespace Vestrel
