/*
 * Reads and writes bundle archives through libzip. Each public opener turns its input into a zip
 * source for Open, which checks the zip and then the manifest, filling entries_ in manifest order
 * and byKey_ as a sorted index over it; lookups and reads depend on both staying unchanged
 * afterwards. Whole members are read through ReadMember, which enforces a size limit, while
 * ReadHead streams just a prefix. The writer collects assets in memory, builds the whole zip in a
 * buffer and reads it back, and WriteFile then moves those bytes into place.
 */
#include "engine/assets/AssetArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// libzip turns every entry's DOS time into a time_t with mktime while it reads an archive's
// directory, and glibc's mktime, when TZ is unset, looks at /etc/localtime again on each call under
// one process-wide lock: opening bundles on several threads then queues them behind each other.
// Naming the default zone file (what an unset TZ means) lets glibc read it once. Set before main,
// while the process has one thread; a TZ the user set is kept.
[[maybe_unused]] const bool zoneFileNamed = [] {
  setenv("TZ", ":/etc/localtime", 0);
  return true;
}();

// The text belongs to the error object, so callers take this copy before they finish the error or
// close the file or archive it came from.
std::string ZipErrorText(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text ? text : "unknown archive error";
}

// A fixed member time, so the same content always packs to the same bytes.
constexpr time_t PACKED_TIME = 946684800;  // 2000-01-01 00:00:00 UTC

}  // namespace

// Tests the letter range instead of calling tolower, so the locale cannot change a key:
// "MAID_ROVEZOD" gives "maid_rovezod" everywhere.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Closes the zip without writing anything. This body runs before the members are destroyed, so
// bytes_ is still there while libzip lets go of a source that reads it. zip_ is null when opening
// failed.
AssetArchive::~AssetArchive() {
  if (zip_) zip_discard(zip_);
}

Result<std::unique_ptr<AssetArchive>> AssetArchive::OpenFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports trouble as false instead of throwing; a directory is refused
  // here too.
  if (!std::filesystem::is_regular_file(path, ec))
    return Fail(Str("cannot open the bundle file ", path, ": no such file"));
  zip_error_t error;
  zip_error_init(&error);
  // Start 0 and length -1 cover the file from its beginning to its end.
  zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
  if (!source) {
    std::string text = ZipErrorText(&error);
    zip_error_fini(&error);
    return Fail(Str("cannot open the bundle file ", path, ": ", text));
  }
  zip_error_fini(&error);
  return Open(source, path, {});
}

Result<std::unique_ptr<AssetArchive>> AssetArchive::OpenMemory(std::vector<uint8_t> bytes,
                                                               std::string label) {
  zip_error_t error;
  zip_error_init(&error);
  // The source reads the vector's heap buffer, which moving the vector into the archive keeps.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) return Fail(Str(label, ": cannot read the archive bytes"));
  return Open(source, std::move(label), std::move(bytes));
}

Result<std::unique_ptr<AssetArchive>> AssetArchive::OpenStatic(const void* data, size_t size,
                                                               std::string label) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It is not copied either, so `data` must stay valid
  // until the archive is destroyed.
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  zip_error_fini(&error);
  if (!source) return Fail(Str(label, ": cannot read the archive bytes"));
  return Open(source, std::move(label), {});
}

// Takes over `source`: a successful open hands it to the zip handle, and a failed one frees it
// here, so the openers never free it themselves.
Result<std::unique_ptr<AssetArchive>> AssetArchive::Open(zip_source_t* source, std::string label,
                                                         std::vector<uint8_t> owned) {
  std::unique_ptr<AssetArchive> archive(new AssetArchive());
  archive->label_ = std::move(label);
  // Stored before the zip is opened, so the buffer behind an in-memory source lives exactly as
  // long as the archive object.
  archive->bytes_ = std::move(owned);
  zip_error_t error;
  zip_error_init(&error);
  // ZIP_CHECKCONS makes libzip run extra consistency checks on the archive's structure and refuse
  // it if they fail.
  archive->zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive->zip_) {
    zip_source_free(source);
    std::string text = ZipErrorText(&error);
    zip_error_fini(&error);
    return Fail(Str(archive->label_, ": not a readable bundle archive (", text, ")"));
  }
  zip_error_fini(&error);
  // On a bad manifest the unique_ptr destroys the archive, which also closes the zip and its
  // source.
  if (Result<void> manifest = archive->ReadManifest(); !manifest) return manifest.error();
  return archive;
}

// Reads one member whole. The limit is applied twice: to the declared size, before any unpacking,
// and to the bytes that really arrive.
Result<std::string> AssetArchive::ReadMember(uint64_t index, uint64_t limit) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(zip_, index, 0, &stat) != 0) return Fail(ZipErrorText(zip_get_error(zip_)));
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit)
    return Fail(Str("member of ", stat.size, " bytes is larger than the limit of ", limit));
  zip_file_t* file = zip_fopen_index(zip_, index, 0);
  if (!file) return Fail(ZipErrorText(zip_get_error(zip_)));
  std::string out;
  // Read in chunks: the header's size is a hint, not a promise.
  char buffer[64 * 1024];
  for (;;) {
    const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
    if (n < 0) {
      std::string text = ZipErrorText(zip_file_get_error(file));
      zip_fclose(file);
      return Fail(text);
    }
    if (n == 0) break;
    // Tested before appending, so `out` never grows past the limit. With the 16 MiB manifest
    // limit, 256 full chunks of 64 KiB fit exactly and one more byte fails.
    if (out.size() + static_cast<uint64_t>(n) > limit) {
      zip_fclose(file);
      return Fail(Str("member is larger than the limit of ", limit, " bytes"));
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  zip_fclose(file);
  return out;
}

// Checks the manifest and builds the lookup tables. Any failure makes Open fail, so a half-filled
// entries_ is never handed out.
Result<void> AssetArchive::ReadManifest() {
  const zip_int64_t index = zip_name_locate(zip_, MANIFEST, 0);
  if (index < 0) return Fail(Str(label_, ": the archive has no ", MANIFEST));
  Result<std::string> text = ReadMember(static_cast<uint64_t>(index), MAX_MANIFEST_BYTES);
  if (!text) return Fail(Str(label_, ": cannot read ", MANIFEST, ": ", text.errorMessage()));
  const std::string where = Str(label_, " ", MANIFEST);
  Result<Json> json = ParseJson(text.value(), where);
  if (!json) return json.error();
  const Json& manifest = json.value();
  if (!manifest.is_object()) return Fail(where + ": expected an object");
  auto format = manifest.find("format");
  // The type is tested before get, so a format given as the string "1" is refused like a missing
  // one.
  if (format == manifest.end() || !format->is_number_integer() || format->get<int64_t>() != FORMAT)
    return Fail(Str(where, ": unsupported format (this build reads format ", FORMAT, ")"));
  // The name is optional. When it stays empty, AssetBundle::Register uses the file name part of
  // the label instead.
  if (auto name = manifest.find("name"); name != manifest.end() && name->is_string())
    name_ = name->get<std::string>();
  auto assets = manifest.find("assets");
  if (assets == manifest.end() || !assets->is_array())
    return Fail(where + ": expected a list of \"assets\"");

  entries_.reserve(assets->size());
  for (size_t i = 0; i < assets->size(); ++i) {
    const Json& item = (*assets)[i];
    // Gives an empty string for an item that is no object and for a key that is missing or not a
    // string, so the one emptiness test below catches all these cases.
    auto text = [&](const char* key) -> std::string {
      auto it = item.is_object() ? item.find(key) : item.end();
      return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    AssetEntry entry;
    entry.name = text("name");
    entry.type = text("type");
    entry.file = text("file");
    if (entry.name.empty() || entry.type.empty() || entry.file.empty())
      return Fail(Str(where, ": asset ", i, " needs a \"name\", a \"type\" and a \"file\""));
    // Resolving the path now reports a missing file at opening, and later reads go straight to the
    // member by its index.
    const zip_int64_t member = zip_name_locate(zip_, entry.file.c_str(), 0);
    if (member < 0)
      return Fail(Str(where, ": the file ", entry.file, " of asset ", entry.name,
                      " is missing from the archive"));
    entry.zipIndex = static_cast<uint64_t>(member);
    entry.key = AsciiLower(entry.name);
    entries_.push_back(std::move(entry));
  }

  // byKey_ holds indices, so entries_ keeps the bundle order while lookups are sorted. Entries
  // named b, A, c give byKey_ = 1, 0, 2.
  byKey_.resize(entries_.size());
  for (size_t i = 0; i < byKey_.size(); ++i) byKey_[i] = i;
  // Stability keeps equal keys in manifest order, so the error below names the earlier file first.
  std::stable_sort(byKey_.begin(), byKey_.end(),
                   [&](size_t a, size_t b) { return entries_[a].key < entries_[b].key; });
  // Equal keys are neighbours after the sort, so one pass over adjacent pairs finds every
  // duplicate.
  for (size_t i = 1; i < byKey_.size(); ++i) {
    const AssetEntry& a = entries_[byKey_[i - 1]];
    const AssetEntry& b = entries_[byKey_[i]];
    if (a.key == b.key)
      return Fail(Str(where, ": the asset name ", b.name, " is used twice (", a.file, " and ",
                      b.file, ")"));
  }
  return Ok();
}

// Binary search over byKey_. The pointer refers into entries_ and is valid while the archive
// lives.
const AssetEntry* AssetArchive::Find(std::string_view name) const {
  const std::string key = AsciiLower(name);
  auto it =
      std::lower_bound(byKey_.begin(), byKey_.end(), key,
                       [&](size_t index, const std::string& k) { return entries_[index].key < k; });
  // lower_bound gives the first key not less than the wanted one, which may be a different name:
  // "rovezod" would land on "rovezodportrait".
  if (it == byKey_.end() || entries_[*it].key != key) return nullptr;
  return &entries_[*it];
}

Result<std::string> AssetArchive::ReadText(const AssetEntry& entry) const {
  Result<std::string> bytes = ReadMember(entry.zipIndex, MAX_ENTRY_BYTES);
  if (!bytes)
    return Fail(Str(label_, ": cannot read ", entry.file, " (asset ", entry.name,
                    "): ", bytes.errorMessage()));
  return bytes;
}

// Gives every entry a slot, indexed like entries_, and fills those that parse. Calling it again
// discards documents not yet taken.
void AssetArchive::ParseAhead(const std::function<bool(const AssetEntry&)>& isDocument) {
  parsedAhead_.assign(entries_.size(), std::nullopt);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!isDocument(entries_[i])) continue;
    Result<std::string> text = ReadMember(entries_[i].zipIndex, MAX_ENTRY_BYTES);
    // The error is dropped and the slot stays empty; an ordinary read of the entry meets the same
    // problem and can report it with its names.
    if (!text) continue;
    Result<Json> document = ParseJson(text.value());
    if (document) parsedAhead_[i] = std::move(document.value());
  }
}

std::optional<Json> AssetArchive::TakeParsed(const AssetEntry& entry) const {
  // The index comes from the entry's address, so `entry` must be the element of entries_ itself,
  // as Find and entries() give it, not a copy. Without a ParseAhead the slot list is empty and
  // every index falls outside it.
  const size_t index = static_cast<size_t>(&entry - entries_.data());
  if (index >= parsedAhead_.size() || !parsedAhead_[index]) return std::nullopt;
  std::optional<Json> document = std::move(parsedAhead_[index]);
  // A moved-from optional still counts as holding a value; without the reset a second call would
  // hand out the emptied document.
  parsedAhead_[index].reset();
  return document;
}

Result<std::vector<uint8_t>> AssetArchive::ReadBytes(const AssetEntry& entry) const {
  Result<std::string> text = ReadText(entry);
  if (!text) return text.error();
  return std::vector<uint8_t>(text->begin(), text->end());
}

Result<std::vector<uint8_t>> AssetArchive::ReadHead(const AssetEntry& entry, size_t count) const {
  const auto failed = [&](const std::string& why) -> Result<std::vector<uint8_t>> {
    return Fail(Str(label_, ": cannot read ", entry.file, " (asset ", entry.name, "): ", why));
  };
  zip_file_t* file = zip_fopen_index(zip_, entry.zipIndex, 0);
  if (!file) return failed(ZipErrorText(zip_get_error(zip_)));
  // Memory use is set by the caller's `count`, not by the member's size, so no limit is checked
  // here.
  std::vector<uint8_t> out(count);
  size_t filled = 0;
  // zip_fread may return fewer bytes than asked for, so it is repeated until `count` is reached or
  // the member ends.
  while (filled < count) {
    const zip_int64_t n = zip_fread(file, out.data() + filled, count - filled);
    if (n < 0) {
      std::string text = ZipErrorText(zip_file_get_error(file));
      zip_fclose(file);
      return failed(text);
    }
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  zip_fclose(file);
  // Cuts off the unfilled tail: asking for 24 bytes of a 10-byte member returns 10.
  out.resize(filled);
  return out;
}

// --- writer ---

Result<void> AssetArchiveWriter::Add(std::string name, std::string type, std::string_view bytes,
                                     bool compress, std::string file) {
  if (name.empty()) return Fail("an asset needs a name");
  if (type.empty()) return Fail(Str("the asset ", name, " needs a type"));
  const std::string key = AsciiLower(name);
  // Compares with listed assets only, by the same lower-case key ReadManifest uses, so a duplicate
  // is refused here instead of when the bundle is opened.
  for (const Pending& p : assets_)
    if (p.listed && AsciiLower(p.name) == key)
      return Fail(Str("the asset name ", name, " is used twice (", p.file, " and ",
                      file.empty() ? "assets/" + name : file, ")"));
  // Must come before the push_back below, which moves `name` away.
  if (file.empty()) file = "assets/" + name;
  assets_.push_back(
      {std::move(name), std::move(type), std::move(file), std::string(bytes), compress, true});
  return Ok();
}

// With listed false the member goes into the zip but not into the generated manifest, so it gets
// no AssetEntry when read back.
void AssetArchiveWriter::AddRawMember(std::string file, std::string bytes) {
  assets_.push_back({{}, {}, std::move(file), std::move(bytes), true, false});
}

std::string AssetArchiveWriter::ManifestText() const {
  if (!manifestOverride_.empty()) return manifestOverride_;
  JsonWriter w(1);
  w.BeginObject();
  w.Key("format");
  w.Int(AssetArchive::FORMAT);
  w.Key("name");
  w.String(name_);
  w.Key("assets");
  w.BeginArray();
  for (const Pending& p : assets_) {
    if (!p.listed) continue;
    w.BeginObject();
    w.Key("name");
    w.String(p.name);
    w.Key("type");
    w.String(p.type);
    w.Key("file");
    w.String(p.file);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return w.Take();
}

Result<std::vector<uint8_t>> AssetArchiveWriter::WriteMemory() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) {
    zip_error_fini(&error);
    return Fail("cannot create an archive buffer");
  }
  // ZIP_TRUNCATE starts from an empty archive, whatever the buffer source holds.
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    std::string text = ZipErrorText(&error);
    zip_error_fini(&error);
    zip_source_free(buffer);
    return Fail("cannot create an archive: " + text);
  }
  zip_error_fini(&error);
  zip_source_keep(buffer);  // read it back after zip_close

  const std::string manifest = ManifestText();
  auto add = [&](const std::string& file, const std::string& bytes, bool compress) -> bool {
    // The archive copies nothing until zip_close, so the bytes must live until then: they do,
    // as members of this writer (the manifest lives in this function's frame).
    zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!data) return false;
    // A successful add passes `data` to the archive; only after a failed one is it still ours to
    // free.
    const zip_int64_t index = zip_file_add(archive, file.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      return false;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), PACKED_TIME, 0);
    return true;
  };
  bool ok = add(AssetArchive::MANIFEST, manifest, true);
  // The short circuit stops adding at the first failure, so the archive's error still describes
  // that one.
  for (const Pending& p : assets_) ok = ok && add(p.file, p.bytes, p.compress);
  if (!ok) {
    std::string text = ZipErrorText(zip_get_error(archive));
    // Two references to the buffer exist by now: zip_discard drops the archive's, and
    // zip_source_free the one kept above.
    zip_discard(archive);
    zip_source_free(buffer);
    return Fail("cannot add to the archive: " + text);
  }
  // Compression and writing happen here. A failed close leaves the archive open, so it still has
  // to be discarded.
  if (zip_close(archive) != 0) {
    std::string text = ZipErrorText(zip_get_error(archive));
    zip_discard(archive);
    zip_source_free(buffer);
    return Fail("cannot write the archive: " + text);
  }

  std::vector<uint8_t> out;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    out.resize(stat.size);
    const zip_int64_t n = zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    // An incomplete read is marked by emptying `out`. That is unambiguous, because a written
    // archive holds at least the manifest and so is never empty.
    if (n < 0 || static_cast<uint64_t>(n) != stat.size) out.clear();
  }
  zip_source_free(buffer);
  if (out.empty()) return Fail("cannot read back the written archive");
  return out;
}

Result<void> AssetArchiveWriter::WriteFile(const std::string& path) const {
  Result<std::vector<uint8_t>> bytes = WriteMemory();
  if (!bytes) return Fail(Str(path, ": ", bytes.errorMessage()));
  std::error_code ec;
  const std::filesystem::path target(path);
  // An error here is not reported on its own: if the directory is missing, writing the temporary
  // file fails below.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temporary = path + ".partial";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()),
              static_cast<std::streamsize>(bytes->size()));
    if (!out) return Fail(Str("cannot write ", temporary));
  }
  // The stream's block has ended, so the file is closed. The temporary lies beside the target,
  // which keeps the rename within one directory, and an existing target is replaced.
  std::filesystem::rename(temporary, target, ec);
  if (ec) return Fail(Str("cannot move ", temporary, " to ", path, ": ", ec.message()));
  return Ok();
}

}  // namespace engine
