/*
 * Builds a mixer's group tree and its named parameters, from code or from JSON, and answers
 * lookups on them. groups_ owns the groups in creation order with the master in front, while the
 * raw parent_ and children_ links give the tree its shape. FromJson fills the tree through
 * AddGroup and then resolves the parameters by path, since they point at groups that must already
 * exist. SetFloat and GetFloat go through FindParameter to the group's own level, so a parameter
 * stores no value and two bound to one group share it.
 */
#include "engine/audio/AudioMixer.h"

#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetLoaders.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Empty segments are dropped, so "/Master//Music/" gives "Master" and "Music", and an empty path
// gives no segments. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

bool ValidGroupName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos;
}

// Reads the optional "volume" member of a group object: a number in decibels.
Result<float> ReadVolume(const Json& group, const std::string& where) {
  auto it = group.find("volume");
  if (it == group.end()) return 0.0f;
  if (!it->is_number()) return Fail(Str("audio mixer: ", where, ": \"volume\" is not a number"));
  float db = it->get<float>();
  // ClampDecibels adjusts db in place, so the level returned is already within range.
  if (!ClampDecibels(db)) return Fail(Str("audio mixer: ", where, ": \"volume\" is not a number"));
  return db;
}

Result<std::string> ReadName(const Json& object, const std::string& where) {
  auto it = object.find("name");
  // Only presence and type are checked here; callers judge the text itself, since group names and
  // parameter names follow different rules.
  if (it == object.end() || !it->is_string())
    return Fail(Str("audio mixer: ", where, ": \"name\" is missing or not text"));
  return it->get<std::string>();
}

}  // namespace

VESTREL_TYPE(AudioMixer) {}

namespace {

// Mixers are assets too: a bundle or the compiled-in resources hand out the mixer of a JSON file
// in the form above, owned by them.
Result<std::unique_ptr<Object>> LoadMixerAsset(std::string name, std::vector<uint8_t> bytes) {
  Result<std::unique_ptr<AudioMixer>> mixer = AudioMixer::FromJson(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!mixer) return mixer.error();
  // The name handed in with the asset replaces any name read from the JSON.
  mixer.value()->SetName(std::move(name));
  return std::unique_ptr<Object>(std::move(mixer.value()));
}

}  // namespace

VESTREL_ASSET_LOADER(AudioMixer, AssetLoader::Bytes(&LoadMixerAsset));

AudioMixer::AudioMixer() {
  UseAssetInstanceId();
  SetName("AudioMixer");
  auto master = std::make_unique<AudioMixerGroup>();
  master->SetName("Master");
  master->mixer_ = this;
  // The master must take the first slot, because master() returns whatever is at the front.
  groups_.push_back(std::move(master));
}

AudioMixer::~AudioMixer() = default;

std::vector<AudioMixerGroup*> AudioMixer::groups() const {
  std::vector<AudioMixerGroup*> out{master()};
  // The loop appends to the list it walks, so the list doubles as the breadth-first queue: Master
  // with children A and B, and A with child C, gives Master, A, B, C. It goes by index because
  // insert may reallocate and invalidate iterators.
  for (size_t i = 0; i < out.size(); ++i)
    out.insert(out.end(), out[i]->children_.begin(), out[i]->children_.end());
  return out;
}

// The checks come before anything is created, so a refused call leaves the tree unchanged. A NaN
// volumeDb does not refuse the group: SetVolume rejects the value and the group stays at 0 dB.
AudioMixerGroup* AudioMixer::AddGroup(AudioMixerGroup* parent, std::string name, float volumeDb) {
  if (!parent || parent->mixer_ != this) {
    Log::Error(Str("audio mixer '", this->name(), "': the parent group is not this mixer's"));
    return nullptr;
  }
  if (!ValidGroupName(name)) {
    Log::Error(Str("audio mixer '", this->name(), "': invalid group name '", name, "'"));
    return nullptr;
  }
  for (const AudioMixerGroup* sibling : parent->children_) {
    if (sibling->name() == name) {
      Log::Error(Str("audio mixer '", this->name(), "': '", parent->path(),
                     "' already has a group '", name, "'"));
      return nullptr;
    }
  }
  auto group = std::make_unique<AudioMixerGroup>();
  group->SetName(std::move(name));
  group->mixer_ = this;
  group->parent_ = parent;
  // The parent link is already set, so a warning from SetVolume can print the full path.
  group->SetVolume(volumeDb);
  parent->children_.push_back(group.get());
  groups_.push_back(std::move(group));
  return groups_.back().get();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<std::string_view> want = SplitPath(subPath);
  std::vector<AudioMixerGroup*> out;
  for (AudioMixerGroup* group : groups()) {
    // Walk up from the group, matching the wanted segments from the last one.
    const AudioMixerGroup* g = group;
    // With "Master/Music" i starts at 2: the group Music lowers it to 1, its parent Master lowers
    // it to 0, and Music is kept. A path longer than the group's own runs out of parents with i
    // still above 0 and fails, while an empty path starts at 0 and keeps the group at once.
    size_t i = want.size();
    while (i > 0 && g && g->name() == want[i - 1]) {
      --i;
      g = g->parent_;
    }
    if (i == 0) out.push_back(group);
  }
  return out;
}

bool AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group) {
  if (name.empty() || FindParameter(name)) {
    Log::Error(Str("audio mixer '", this->name(), "': parameter name '", name,
                   "' is empty or already exposed"));
    return false;
  }
  if (!group || group->mixer_ != this) {
    Log::Error(Str("audio mixer '", this->name(), "': parameter '", name,
                   "' names a group of another mixer"));
    return false;
  }
  parameters_.push_back({std::move(name), group});
  return true;
}

// The result points into parameters_, so exposing another parameter may invalidate it. The match
// is exact, including case.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  const Parameter* p = FindParameter(name);
  if (!p) {
    Log::Warning(Str("audio mixer '", this->name(), "': no exposed parameter '", name, "'"));
    return false;
  }
  return p->group->SetVolume(decibels);
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  if (!p) return std::nullopt;
  return p->group->volume();
}

std::vector<std::string> AudioMixer::exposedParameterNames() const {
  std::vector<std::string> names;
  for (const Parameter& p : parameters_) names.push_back(p.name);
  return names;
}

Result<std::unique_ptr<AudioMixer>> AudioMixer::FromJson(std::string_view text) {
  Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return Fail("audio mixer: the file is not valid JSON");
  if (!root.is_object()) return Fail("audio mixer: the file is not a JSON object");
  // A file without a type is accepted; a type that is not text compares unequal and is refused.
  if (auto type = root.find("type"); type != root.end() && *type != "AudioMixer")
    return Fail("audio mixer: the asset's \"type\" is not \"AudioMixer\"");

  auto mixer = std::make_unique<AudioMixer>();
  if (auto name = root.find("name"); name != root.end()) {
    if (!name->is_string()) return Fail("audio mixer: \"name\" is not text");
    mixer->SetName(name->get<std::string>());
  }
  static const Json EMPTY = Json::object();
  auto fieldsIt = root.find("fields");
  if (fieldsIt != root.end() && !fieldsIt->is_object())
    return Fail("audio mixer: \"fields\" is not an object");
  // Without "fields" the lookups below run on the empty object, so the mixer keeps its default
  // master and has no parameters. Both branches are lvalues, so the reference binds without a
  // copy.
  const Json& fields = fieldsIt != root.end() ? *fieldsIt : EMPTY;

  // The group tree, walked breadth-first with an explicit queue and a depth limit, so a hostile
  // file cannot exhaust the stack.
  if (auto masterIt = fields.find("master"); masterIt != fields.end()) {
    if (!masterIt->is_object()) return Fail("audio mixer: \"master\" is not an object");
    auto masterName = ReadName(*masterIt, "master group");
    if (!masterName) return masterName.error();
    if (!ValidGroupName(*masterName))
      return Fail(Str("audio mixer: invalid group name '", *masterName, "'"));
    mixer->master()->SetName(*masterName);
    auto volume = ReadVolume(*masterIt, *masterName);
    if (!volume) return volume.error();
    mixer->master()->SetVolume(*volume);

    struct Pending {
      const Json* json;
      AudioMixerGroup* group;
      int depth;
    };
    // Entries point into root, which outlives the loop and is not changed by it. The master counts
    // as level 1.
    std::deque<Pending> queue{{&*masterIt, mixer->master(), 1}};
    while (!queue.empty()) {
      Pending item = queue.front();
      queue.pop_front();
      auto children = item.json->find("children");
      if (children == item.json->end()) continue;
      std::string where = item.group->path();
      if (!children->is_array())
        return Fail(Str("audio mixer: ", where, ": \"children\" is not a list"));
      // A group at level 32 may exist but may not have children; an empty list there is still
      // accepted.
      if (!children->empty() && item.depth >= MAX_DEPTH)
        return Fail(Str("audio mixer: groups nest deeper than ", MAX_DEPTH, " levels"));
      for (const Json& child : *children) {
        if (!child.is_object())
          return Fail(Str("audio mixer: ", where, ": a child group is not an object"));
        auto name = ReadName(child, Str("a child of ", where));
        if (!name) return name.error();
        if (!ValidGroupName(*name))
          return Fail(Str("audio mixer: ", where, ": invalid group name '", *name, "'"));
        for (const AudioMixerGroup* sibling : item.group->children())
          if (sibling->name() == *name)
            return Fail(Str("audio mixer: ", where, " has two groups named '", *name, "'"));
        auto volume = ReadVolume(child, where + "/" + *name);
        if (!volume) return volume.error();
        // The parent belongs to this mixer and the name has passed the same checks AddGroup makes,
        // so the group queued next is not null.
        AudioMixerGroup* group = mixer->AddGroup(item.group, *name, *volume);
        queue.push_back({&child, group, item.depth + 1});
      }
    }
  }

  if (auto params = fields.find("exposedParameters"); params != fields.end()) {
    if (!params->is_array()) return Fail("audio mixer: \"exposedParameters\" is not a list");
    for (const Json& p : *params) {
      if (!p.is_object()) return Fail("audio mixer: an exposed parameter is not an object");
      auto name = ReadName(p, "exposed parameter");
      if (!name) return name.error();
      if (name->empty() || mixer->FindParameter(*name))
        return Fail(Str("audio mixer: exposed parameter '", *name, "' is empty or repeated"));
      auto groupIt = p.find("group");
      if (groupIt == p.end() || !groupIt->is_string())
        return Fail(Str("audio mixer: exposed parameter '", *name, "' names no group"));
      std::string path = groupIt->get<std::string>();
      AudioMixerGroup* group = nullptr;
      // Sibling names are distinct, so at most one group has this path. It starts with the
      // master's own name: under a master called "Main" the group is "Main/Music", not
      // "Master/Music".
      for (AudioMixerGroup* g : mixer->groups())
        if (g->path() == path) group = g;
      if (!group)
        return Fail(
            Str("audio mixer: exposed parameter '", *name, "' names no group '", path, "'"));
      mixer->parameters_.push_back({*name, group});
    }
  }
  return mixer;
}

Result<std::unique_ptr<AudioMixer>> AudioMixer::LoadFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Fail(Str("audio mixer: cannot open '", path, "'"));
  std::string text;
  char chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  // The error flag has to be read before fclose, after which the stream may not be used.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return Fail(Str("audio mixer: cannot read '", path, "'"));
  auto mixer = FromJson(text);
  if (!mixer) return Fail(Str(mixer.errorMessage(), " (in '", path, "')"));
  return mixer;
}

}  // namespace engine
