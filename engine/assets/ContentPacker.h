#pragma once
// ContentPacker: turns a content folder into an asset archive (AssetArchive.h). The build runs it
// through the vestrel_pack tool: each folder content/bundles/<name>/ becomes the bundle file
// <streaming assets>/AssetBundles/<name>, and content/resources/ becomes the archive embedded in
// the executable.
//
// What each file becomes, by its extension:
//   .png                     Sprite             .wav .ogg .flac   AudioClip
//   .ttf .otf .ttc           Font               .txt .csv .tsv .bytes   TextAsset
//   .json  by its content:   {"roots": [...]}                         SceneAsset (scene file)
//                            {"components": ...} or {"children": ...}  GameObject (template)
//                            {"type": "Unit", "fields": {...}}         data asset of that type
//                            anything else                             TextAsset (JSON records)
// Asset names: in a bundle, the file's name without its last extension ("Rovezod.json.txt" is
// the text asset "Rovezod.json"); in the resources, the path below the folder without the
// extension ("TextAssets/Units/MAID_ROVEZOD"). A JSON asset's own "name", when it has one, must
// be that name. Names must be unique ignoring ASCII case; the archive order is the order of the
// paths, so content authors decide "bundle order" by file names. Hidden files are skipped.
//
// Everything is checked as it is packed: JSON syntax (with line and column), names, kinds.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetArchive.h"
#include "engine/core/Result.h"

namespace engine {

class ContentPacker {
 public:
  enum class Mode { Bundle, Resources };

  // Packs `folder` into an archive whose manifest carries `name` (a bundle's name; empty for the
  // resources). Every problem found is listed in the error, one per line.
  static Result<AssetArchiveWriter> Pack(const std::filesystem::path& folder, Mode mode,
                                         const std::string& name);

  // The asset type a file becomes (by extension and, for JSON, content); an error for a file of
  // no known kind.
  static Result<std::string> TypeOf(const std::filesystem::path& file, const std::string& bytes);

  // The C++ source that embeds `archivePath` into a program (an assembler .incbin) and installs
  // it as the resources at start-up. It mentions a hash of `archiveBytes`, so it changes, and
  // is recompiled, exactly when the archive does.
  static std::string EmbedSource(const std::filesystem::path& archivePath,
                                 const std::vector<uint8_t>& archiveBytes);

  // Writes `bytes` to `path` unless the file already holds exactly them (so the build's
  // timestamps only move when content does).
  static Result<void> WriteIfChanged(const std::filesystem::path& path, std::string_view bytes);
};

}  // namespace engine
