/*
 * Serves resources by path from a single AssetStore, which is opened lazily over the compiled-in
 * archive or supplied through UseArchive. Every lookup goes through Store(), which returns the
 * cached store, repeats a cached error, or tries to open the embedded data. The embedded pointer
 * lives in a process-wide static, while the store and the error belong to the EngineContext.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The compiled-in archive is installed at static-initialisation time and stays for the process.
struct EmbeddedArchive {
  const void* data = nullptr;
  size_t size = 0;
};
// A function-local static is constructed on first call, so InstallEmbedded works during static
// initialisation whatever order the source files are initialised in.
EmbeddedArchive& Embedded() {
  static EmbeddedArchive embedded;
  return embedded;
}

// The assets loaded from it (or from an archive that replaced it) belong to the engine.
struct ResourceState {
  std::unique_ptr<AssetStore> store;
  std::string openError;  // why the embedded archive could not be opened, once tried
};
ResourceState& State() { return EngineContext::Get<ResourceState>(); }

// Strips all slashes at both ends but leaves inner ones and letter case alone: "/Units/A/" becomes
// "Units/A", and "//" becomes empty.
std::string Normalize(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace

void Resources::InstallEmbedded(const void* data, size_t size) { Embedded() = {data, size}; }

void Resources::UseArchive(std::unique_ptr<AssetArchive> archive) {
  ResourceState& s = State();
  s.store.reset();
  // Clearing the error matters as much as dropping the store: with a null archive, the next
  // Store() call would otherwise repeat the old failure instead of trying the embedded data again.
  s.openError.clear();
  if (archive)
    s.store = std::make_unique<AssetStore>(std::move(archive), AssetOrigin::Kind::Resources, "");
}

Result<AssetStore*> Resources::Store() {
  ResourceState& s = State();
  if (s.store) return s.store.get();
  // A failed open is remembered, so later calls return the same message without retrying or
  // logging again.
  if (!s.openError.empty()) return Fail(s.openError);
  if (!Embedded().data) {
    s.openError = "this program has no compiled-in resources";
    return Fail(s.openError);
  }
  Result<std::unique_ptr<AssetArchive>> archive =
      AssetArchive::OpenStatic(Embedded().data, Embedded().size, "compiled-in resources");
  if (!archive) {
    s.openError = archive.errorMessage();
    Log::Error(s.openError);
    return Fail(s.openError);
  }
  s.store =
      std::make_unique<AssetStore>(std::move(archive.value()), AssetOrigin::Kind::Resources, "");
  return s.store.get();
}

Result<Object*> Resources::Load(std::string_view path, const TypeInfo& type) {
  Result<AssetStore*> store = Store();
  if (!store) return store.error();
  const std::string normalized = Normalize(path);
  const AssetEntry* entry = store.value()->archive().Find(normalized);
  if (!entry) return Fail(Str("no resource at ", normalized));
  return store.value()->Load(*entry, type);
}

Result<std::vector<Object*>> Resources::LoadAll(std::string_view folder, const TypeInfo& type) {
  Result<AssetStore*> store = Store();
  if (!store) return store.error();
  std::string prefix = AsciiLower(Normalize(folder));
  // The closing slash keeps "Units" from also matching "UnitsOld/A". An empty folder leaves the
  // prefix empty, which matches every entry. The prefix is lowered because entry keys are in lower
  // case.
  if (!prefix.empty()) prefix += '/';
  return store.value()->LoadAll(type, [&](const AssetEntry& entry) {
    return entry.key.compare(0, prefix.size(), prefix) == 0;
  });
}

bool Resources::Exists(std::string_view path) {
  Result<AssetStore*> store = Store();
  return store && store.value()->archive().Find(Normalize(path)) != nullptr;
}

std::vector<std::string> Resources::GetAllPaths() {
  std::vector<std::string> out;
  Result<AssetStore*> store = Store();
  if (!store) return out;
  for (const AssetEntry& entry : store.value()->archive().entries()) out.push_back(entry.key);
  return out;
}

}  // namespace engine
