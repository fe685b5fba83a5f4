// The INI engine over any file and any names: no crash, a write changes only what
// it must, and the parsed index answers as a lookup through the file. Input: section, key, value, a second
// section and key, each ended by a LF, then the bytes of the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "settings/ini.h"

namespace {

using keypad::IniIndex;
using keypad::IniLookup;
using keypad::IniStoredValue;
using keypad::IniUpdate;
using keypad::IniValueAsRead;
using keypad::kIniValueLimit;

void Check(bool ok) {
  if (!ok) abort();
}

bool SameAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool HasBreak(const std::string& s, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    if (s[i] == '\r' || s[i] == '\n') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string field[5];
  size_t at = 0;
  for (auto& f : field) {
    const size_t end = input.find('\n', at);
    if (end == std::string::npos) return 0;
    f = input.substr(at, end - at);
    at = end + 1;
  }
  const std::string& section = field[0];
  const std::string& key = field[1];
  const std::string& value = field[2];
  const std::string& other_section = field[3];
  const std::string& other_key = field[4];
  const std::string file = input.substr(at);

  const std::optional<std::string> before = IniLookup(file, section, key);
  Check(!before || before->size() <= kIniValueLimit);
  const std::optional<std::string> other_before = IniLookup(file, other_section, other_key);
  const IniIndex index(file);
  Check(index.Lookup(section, key) == before);
  Check(index.Lookup(other_section, other_key) == other_before);

  const std::optional<std::string> updated = IniUpdate(file, section, key, value);
  if (!updated) return 0;  // a name that cannot be stored

  // The value reads back as it was stored, and a second write changes nothing.
  Check(IniLookup(*updated, section, key) == IniValueAsRead(IniStoredValue(value)));
  Check(IniUpdate(*updated, section, key, value) == updated);

  // Any other key keeps its value (names equal but for ASCII case are the same key,
  // unless a GBK second byte makes them differ; those are skipped).
  if (!(SameAscii(section, other_section) && SameAscii(key, other_key))) {
    Check(IniLookup(*updated, other_section, other_key) == other_before);
  }

  // Outside one inserted run of lines, or one value replaced inside its own line,
  // every byte of the old file is still there in its order.
  const std::string& after = *updated;
  size_t front = 0;
  while (front < file.size() && front < after.size() && file[front] == after[front]) ++front;
  size_t back = 0;
  while (back < file.size() - front && back < after.size() - front &&
         file[file.size() - 1 - back] == after[after.size() - 1 - back]) {
    ++back;
  }
  Check(!HasBreak(file, front, file.size() - back));
  return 0;
}
