#include "engine/assets/ContentPacker.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Kind {
  const char* extension;
  const char* type;
  bool compress;
};

// Media that are compressed already are stored as they are; so are fonts, which the catalogue
// reads whole at start-up, where inflating a CJK font costs more than its bytes save.
constexpr Kind KINDS[] = {
    {".png", "Sprite", false},     {".wav", "AudioClip", true},   {".ogg", "AudioClip", false},
    {".flac", "AudioClip", false}, {".ttf", "Font", false},       {".otf", "Font", false},
    {".ttc", "Font", false},       {".txt", "TextAsset", true},   {".csv", "TextAsset", true},
    {".tsv", "TextAsset", true},   {".bytes", "TextAsset", true}, {".json", nullptr, true},
};

const Kind* KindOf(const fs::path& file) {
  const std::string extension = AsciiLower(file.extension().string());
  for (const Kind& kind : KINDS)
    if (extension == kind.extension) return &kind;
  return nullptr;
}

Result<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(Str("cannot read ", path.string()));
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// "units/Rovezod.json" -> "Rovezod" in a bundle, "units/Rovezod" in the resources.
std::string AssetNameOf(const fs::path& relative, ContentPacker::Mode mode) {
  if (mode == ContentPacker::Mode::Bundle) return relative.stem().string();
  return (relative.parent_path() / relative.stem()).generic_string();
}

std::string JsonTypeOf(const Json& document) {
  if (!document.is_object()) return "TextAsset";
  if (auto roots = document.find("roots"); roots != document.end() && roots->is_array())
    return "SceneAsset";
  if (document.contains("components") || document.contains("children")) return "GameObject";
  auto type = document.find("type");
  auto fields = document.find("fields");
  if (type != document.end() && type->is_string() && !type->get_ref<const std::string&>().empty() &&
      (fields == document.end() || fields->is_object()))
    return type->get<std::string>();
  return "TextAsset";
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

}  // namespace

Result<std::string> ContentPacker::TypeOf(const fs::path& file, const std::string& bytes) {
  const Kind* kind = KindOf(file);
  if (!kind)
    return Fail(Str(file.string(), ": no asset kind for files ending in \"",
                    file.extension().string(), "\""));
  if (kind->type) return std::string(kind->type);
  Result<Json> document = ParseJson(bytes, file.string());
  if (!document) return document.error();
  return JsonTypeOf(document.value());
}

Result<AssetArchiveWriter> ContentPacker::Pack(const fs::path& folder, Mode mode,
                                               const std::string& name) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Fail(Str(folder.string(), ": no such folder"));
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string leaf = it->path().filename().string();
    if (!leaf.empty() && leaf[0] == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // Lexically: a file that is a link (a system font linked into a bundle folder) keeps the name
    // and place of the link, not of its target.
    if (it->is_regular_file()) files.push_back(it->path().lexically_relative(folder));
  }
  if (ec) return Fail(Str(folder.string(), ": ", ec.message()));
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.generic_string() < b.generic_string();
  });

  AssetArchiveWriter writer(name);
  std::vector<std::string> problems;
  std::map<std::string, std::string> seen;  // lower-case asset name -> file
  for (const fs::path& relative : files) {
    const fs::path path = folder / relative;
    Result<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
      problems.push_back(bytes.errorMessage());
      continue;
    }
    Result<std::string> type = TypeOf(path, bytes.value());
    if (!type) {
      problems.push_back(type.errorMessage());
      continue;
    }
    const std::string assetName = AssetNameOf(relative, mode);
    if (KindOf(path)->type == nullptr && type.value() != "TextAsset" &&
        type.value() != "SceneAsset") {
      const Json document = Json::parse(bytes.value(), nullptr, false);
      auto own = document.find("name");
      if (own != document.end() &&
          (!own->is_string() || own->get_ref<const std::string&>() != relative.stem().string())) {
        problems.push_back(Str(path.string(), ": its \"name\" is ", own->dump(),
                               " but the file makes it ", relative.stem().string(),
                               "; make them agree"));
        continue;
      }
    }
    const std::string key = AsciiLower(assetName);
    if (auto [it, added] = seen.emplace(key, path.string()); !added) {
      problems.push_back(
          Str(path.string(), ": the asset name ", assetName, " is already used by ", it->second));
      continue;
    }
    // Scene files are stored without their layout whitespace (most of their bytes): the client
    // parses them while the player waits, and the document is the same.
    if (type.value() == "SceneAsset") {
      const Json document = Json::parse(bytes.value(), nullptr, false);
      try {
        if (!document.is_discarded()) bytes = document.dump();
      } catch (const Json::exception&) {
        // Text that is not UTF-8 is kept as written (the loader reports it).
      }
    }
    const bool compress = KindOf(path)->compress;
    Result<void> added = writer.Add(assetName, type.value(), bytes.value(), compress,
                                    "assets/" + relative.generic_string());
    if (!added) problems.push_back(Str(path.string(), ": ", added.errorMessage()));
  }
  if (!problems.empty()) {
    std::string all;
    for (const std::string& p : problems) all += (all.empty() ? "" : "\n") + p;
    return Fail(all);
  }
  return writer;
}

std::string ContentPacker::EmbedSource(const fs::path& archivePath,
                                       const std::vector<uint8_t>& archiveBytes) {
  std::string quoted;
  // Two levels of quoting: the assembler's string inside a C++ string literal.
  for (char c : fs::absolute(archivePath).string()) {
    if (c == '\\')
      quoted += "\\\\\\\\";
    else if (c == '"')
      quoted += "\\\\\\\"";
    else
      quoted += c;
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(archiveBytes)));
  return Str(
      "// Generated by vestrel_pack: the compiled-in resources. Do not edit.\n"
      "// Archive: ",
      archiveBytes.size(), " bytes, hash ", hash,
      "\n"
      "#include <cstddef>\n\n"
      "#include \"engine/assets/Resources.h\"\n\n"
      "__asm__(\".section .rodata\\n\"\n"
      "        \".balign 16\\n\"\n"
      "        \".global vestrel_resources_begin\\n\"\n"
      "        \".hidden vestrel_resources_begin\\n\"\n"
      "        \"vestrel_resources_begin:\\n\"\n"
      "        \".incbin \\\"",
      quoted,
      "\\\"\\n\"\n"
      "        \".global vestrel_resources_end\\n\"\n"
      "        \".hidden vestrel_resources_end\\n\"\n"
      "        \"vestrel_resources_end:\\n\"\n"
      "        \".previous\\n\");\n\n"
      "extern \"C\" const unsigned char vestrel_resources_begin[];\n"
      "extern \"C\" const unsigned char vestrel_resources_end[];\n\n"
      "namespace {\n"
      "[[maybe_unused]] const bool installed = (engine::Resources::InstallEmbedded(\n"
      "    vestrel_resources_begin,\n"
      "    static_cast<size_t>(vestrel_resources_end - vestrel_resources_begin)), true);\n"
      "}  // namespace\n");
}

Result<void> ContentPacker::WriteIfChanged(const fs::path& path, std::string_view bytes) {
  if (Result<std::string> old = ReadWholeFile(path); old && old.value() == bytes) return Ok();
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path temporary = path.string() + ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return Fail(Str("cannot write ", temporary.string()));
  }
  fs::rename(temporary, path, ec);
  if (ec)
    return Fail(Str("cannot move ", temporary.string(), " to ", path.string(), ": ", ec.message()));
  return Ok();
}

}  // namespace engine
