/*
 * Percent-encodes and decodes URL components, and uses libcurl's URL parser to split a URL into
 * scheme, host and port. The loopback test for a URL goes through the same parse, so text that
 * fails to parse is never loopback. Parsing and decoding report bad input as a failed Result,
 * while encoding accepts any bytes.
 */
#include "engine/net/Url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/TextParse.h"

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct UrlHandleDeleter {
  void operator()(CURLU* h) const { curl_url_cleanup(h); }
};

// One part of a parsed URL, or empty.
std::string GetPart(CURLU* handle, CURLUPart part, unsigned flags = 0) {
  char* value = nullptr;
  // On success curl allocates the string, so it is copied and then released with curl_free. A
  // missing part gives an empty string.
  if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || !value) return {};
  std::string out = value;
  curl_free(value);
  return out;
}

}  // namespace

std::string Url::EncodeComponent(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The byte must be unsigned: a negative char would make `c >> 4` index outside HEX. The two
  // bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 0x0f]);
    }
  }
  return out;
}

Result<std::string> Url::DecodeComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text, so "%4" at the end is an error. "%41" gives 4 * 16 + 1
    // = 65, the letter 'A'.
    int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return Fail(Str("url: malformed percent escape at position ", i));
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

Result<Url::Parts> Url::Parse(std::string_view url) {
  std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
  if (!handle) return Fail("url: out of memory");
  std::string text(url);
  // curl reads a C string and would stop at the zero byte, checking only the front of the text.
  if (text.find('\0') != std::string::npos) return Fail("url: contains a zero byte");
  CURLUcode code = curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0);
  if (code != CURLUE_OK)
    return Fail(Str("url: \"", url, "\" is not a valid URL: ", curl_url_strerror(code)));
  Parts parts;
  parts.scheme = text::ToLowerAscii(GetPart(handle.get(), CURLUPART_SCHEME));
  parts.host = GetPart(handle.get(), CURLUPART_HOST);
  std::string port = GetPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  parts.port = static_cast<int>(text::ParseInteger(port).value_or(0));
  if (parts.host.empty()) return Fail(Str("url: \"", url, "\" has no host"));
  return parts;
}

bool Url::IsLoopbackHost(std::string_view host) {
  std::string name = text::ToLowerAscii(host);
  // One trailing dot marks a fully qualified name, so "localhost." matches too.
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (name == "localhost") return true;
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
    name = name.substr(1, name.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) return v6.s6_addr[12] == 127;
  }
  return false;
}

bool Url::IsLoopbackUrl(std::string_view url) {
  Result<Parts> parts = Parse(url);
  return parts && IsLoopbackHost(parts->host);
}

}  // namespace engine
