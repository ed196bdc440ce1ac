// vestrel_pack: packs content folders into asset archives (engine/assets/ContentPacker.h).
//
//   vestrel_pack bundle <folder> <bundle file> <bundle name>
//   vestrel_pack resources <folder> <archive file> <embedding .cpp>
//
// The build runs it for every folder of content/bundles and for content/resources. Outputs are
// rewritten only when their bytes change. Problems are printed one per line; the exit code is 1.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/ContentPacker.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vestrel_pack bundle <folder> <bundle file> <bundle name>\n"
               "       vestrel_pack resources <folder> <archive file> <embedding .cpp>\n");
  return 2;
}

int Report(const engine::Error& error) {
  std::fprintf(stderr, "vestrel_pack: %s\n", error.message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Usage();
  const std::string_view mode = argv[1];
  const std::filesystem::path folder = argv[2];
  const std::filesystem::path output = argv[3];
  if (mode != "bundle" && mode != "resources") return Usage();
  const bool bundle = mode == "bundle";

  engine::Result<engine::AssetArchiveWriter> packed = engine::ContentPacker::Pack(
      folder, bundle ? engine::ContentPacker::Mode::Bundle : engine::ContentPacker::Mode::Resources,
      bundle ? argv[4] : "");
  if (!packed) return Report(packed.error());
  engine::Result<std::vector<uint8_t>> bytes = packed->WriteMemory();
  if (!bytes) return Report(bytes.error());
  const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (engine::Result<void> written = engine::ContentPacker::WriteIfChanged(output, view); !written)
    return Report(written.error());
  if (!bundle) {
    const std::string source = engine::ContentPacker::EmbedSource(output, bytes.value());
    if (engine::Result<void> written = engine::ContentPacker::WriteIfChanged(argv[4], source);
        !written)
      return Report(written.error());
  }
  return 0;
}
