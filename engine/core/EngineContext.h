#pragma once
// EngineContext: the process-wide state of the engine and of the game, in one place, so that it is
// made with the engine and goes with it (and a test's engine starts clean).
//
// A subsystem keeps its shared state as a service of the context, one per type, made on first use:
//
//   struct OpenBundles { std::vector<std::unique_ptr<AssetBundle>> list; };
//   auto& open = EngineContext::Get<OpenBundles>().list;
//
// A game class whose face is static fields keeps its fields and hands them to the context, which
// puts them back to the values they had at start-up (in its .cpp, after their definitions):
//
//   VESTREL_ENGINE_STATE(LoadedData::TotalItems, LoadedData::fontBundle);
//
// Lifetime. The context belongs to the outermost engine::Engine: services made before that engine
// exists are adopted by it, and its destructor, after its scenes are gone, calls TearDown(), which
// first puts the static fields back (last registered first) and then destroys the services in
// reverse order of creation. A service that a destructor asks for during the teardown is made
// again and destroyed with the rest, so nothing outlives it. Inner (nested) engines share the
// outer one's context. Without any engine, services live until the process ends (never destroyed,
// like the other process-lifetime tables).
//
// Not in the context, on purpose: registrations made at static initialisation (reflection types,
// asset loaders, the compiled-in resource archive, the static fields' list itself), the object slot
// table (handles stay unique for the whole process), the log sinks and the assert handler (scoped
// by their own guards), and the "current" pointers of systems that their owners make and destroy
// (RenderSystem, InputSystem, AudioSystem, EventSystem).
//
// Frame-loop thread only. Get<T>() is a pointer test after the first call.

#include <cstddef>
#include <functional>
#include <type_traits>

namespace engine {

class EngineContext {
 public:
  // The service of type T, made (default-constructed) on first use.
  template <typename T>
  static T& Get() {
    if (T* made = Slot<T>::instance) return *made;
    T* made = new T();
    Slot<T>::instance = made;
    Adopt(
        made, [](void* p) { delete static_cast<T*>(p); }, [] { Slot<T>::instance = nullptr; });
    return *made;
  }
  // The service of type T if it has been made, else null (makes nothing).
  template <typename T>
  static T* Find() {
    return Slot<T>::instance;
  }

  // Registers static fields to be put back to their present values at every teardown. Returns
  // true so that it can initialise a namespace-scope constant (VESTREL_ENGINE_STATE).
  template <typename... T>
  static bool KeepStatic(T&... fields) {
    (AddReset(MakeReset(fields)), ...);
    return true;
  }

  // Puts the static fields back and destroys every service. The outermost Engine calls it.
  static void TearDown();
  // How many services exist now.
  static size_t serviceCount();

 private:
  template <typename T>
  struct Slot {
    static inline T* instance = nullptr;
  };

  template <typename T>
  static std::function<void()> MakeReset(T& field) {
    if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>)
      return [&field, initial = field] { field = initial; };
    else
      return [&field] { field = T{}; };
  }

  static void Adopt(void* instance, void (*destroy)(void*), void (*forget)());
  static void AddReset(std::function<void()> reset);
};

}  // namespace engine

#define VESTREL_ENGINE_STATE_CAT2(a, b) a##b
#define VESTREL_ENGINE_STATE_CAT(a, b) VESTREL_ENGINE_STATE_CAT2(a, b)
// Hands static fields to the engine context (see above). Use at namespace scope in a .cpp, after
// the fields' definitions.
#define VESTREL_ENGINE_STATE(...)                                                              \
  [[maybe_unused]] static const bool VESTREL_ENGINE_STATE_CAT(vestrelEngineState_, __LINE__) = \
      ::engine::EngineContext::KeepStatic(__VA_ARGS__)
