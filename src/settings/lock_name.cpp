#include "settings/lock_name.h"

#include <algorithm>
#include <cstdint>

namespace keypad {
namespace {

const wchar_t kPrefix[] = L"Local\\MirevakKeypad.";

std::wstring Folded(const std::wstring& path) {
  std::wstring out = path;
  for (wchar_t& c : out) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (c == L'\\') c = L'/';
  }
  return out;
}

// FNV-1a over the UTF-16 code units, two bytes each, so the name is the same
// whatever the width of wchar_t.
std::uint64_t Hash(const std::wstring& text) {
  std::uint64_t h = 14695981039346656037ULL;
  for (wchar_t c : text) {
    const auto unit = static_cast<std::uint32_t>(c);
    for (std::uint32_t byte : {unit & 0xFF, (unit >> 8) & 0xFF}) {
      h ^= byte;
      h *= 1099511628211ULL;
    }
  }
  return h;
}

std::wstring Hex(std::uint64_t value) {
  const wchar_t digits[] = L"0123456789abcdef";
  std::wstring out(16, L'0');
  for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = digits[value & 0xF];
  return out;
}

}  // namespace

std::wstring SharedObjectName(const std::wstring& full_path, const std::wstring& purpose) {
  const std::wstring head = kPrefix + purpose + L":";
  const std::wstring path = Folded(full_path);
  if (head.size() + path.size() <= kObjectNameLimit) return head + path;
  // Distinct paths keep distinct names through the hash; the tail is for people.
  const std::wstring hashed = head + Hex(Hash(path)) + L":";
  const size_t room = kObjectNameLimit > hashed.size() ? kObjectNameLimit - hashed.size() : 0;
  return hashed + path.substr(path.size() - std::min(room, path.size()));
}

}  // namespace keypad
