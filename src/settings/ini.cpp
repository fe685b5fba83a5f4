#include "settings/ini.h"

namespace keypad {
namespace {

using std::size_t;

// GBK: a lead byte 0x81..0xFE followed by a trail byte 0x40..0x7E or 0x80..0xFE makes
// one character. CR, LF, blanks and "=" can never be trail bytes; "[" and "]" can.
bool IsLead(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}
bool IsTrail(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

// The length of the character that starts at `i` of [.., end).
size_t CharLength(const std::string& s, size_t i, size_t end) {
  if (IsLead(static_cast<unsigned char>(s[i])) && i + 1 < end &&
      IsTrail(static_cast<unsigned char>(s[i + 1])))
    return 2;
  return 1;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsBreak(char c) {
  return c == '\r' || c == '\n';
}

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names compared without regard to ASCII case; both bytes of a double-byte character
// must match exactly (its second byte may look like a letter).
bool SameName(const std::string& s, size_t begin, size_t end, const std::string& name) {
  if (end - begin != name.size()) return false;
  for (size_t i = begin; i < end;) {
    const size_t n = CharLength(s, i, end);
    const size_t j = i - begin;
    if (n == 2) {
      if (s[i] != name[j] || s[i + 1] != name[j + 1]) return false;
    } else if (FoldAscii(s[i]) != FoldAscii(name[j])) {
      return false;
    }
    i += n;
  }
  return true;
}

const char kBom[] = "\xEF\xBB\xBF";

// One line of the file: its text is [begin, end), its line break [end, next).
struct Line {
  size_t begin = 0, end = 0, next = 0;
};

bool NextLine(const std::string& f, size_t pos, Line* line) {
  if (pos >= f.size()) return false;
  size_t e = pos;
  while (e < f.size() && !IsBreak(f[e])) ++e;
  size_t n = e;
  if (n < f.size()) n += (f[n] == '\r' && n + 1 < f.size() && f[n + 1] == '\n') ? 2 : 1;
  *line = {pos, e, n};
  return true;
}

enum class Kind { kOther, kSection, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  size_t name_begin = 0, name_end = 0;    // the section or key name, without blanks
  size_t value_begin = 0, value_end = 0;  // the value of a key line, without blanks
};

void TrimRange(const std::string& s, size_t* begin, size_t* end) {
  while (*begin < *end && IsBlank(s[*begin])) ++*begin;
  while (*end > *begin && IsBlank(s[*end - 1])) --*end;
}

Parsed Parse(const std::string& f, const Line& line) {
  Parsed p;
  size_t s = line.begin;
  if (s == 0 && f.compare(0, 3, kBom) == 0 && line.end >= 3) s = 3;
  while (s < line.end && IsBlank(f[s])) ++s;
  if (s == line.end) return p;
  if (f[s] == '[') {
    for (size_t i = s + 1; i < line.end; i += CharLength(f, i, line.end)) {
      if (f[i] == ']') {
        p.kind = Kind::kSection;
        p.name_begin = s + 1;
        p.name_end = i;
        TrimRange(f, &p.name_begin, &p.name_end);
        return p;
      }
    }
    return p;  // "[" without its "]": no section, and no key either
  }
  size_t eq = s;
  while (eq < line.end && f[eq] != '=') ++eq;
  if (eq == line.end) return p;
  p.kind = Kind::kKey;
  p.name_begin = s;
  p.name_end = eq;
  TrimRange(f, &p.name_begin, &p.name_end);
  p.value_begin = eq + 1;
  p.value_end = line.end;
  TrimRange(f, &p.value_begin, &p.value_end);
  return p;
}

// Where a section and a key stand in a file.
struct Position {
  bool section_found = false;
  size_t insert_at = 0;             // after the section's last key line (or its section line)
  bool insert_needs_break = false;  // that line is the last one and has no line break
  bool key_found = false;
  size_t value_begin = 0, value_end = 0;
};

Position Find(const std::string& f, const std::string& section, const std::string& key) {
  Position pos;
  Line line;
  for (size_t at = 0; NextLine(f, at, &line); at = line.next) {
    const Parsed p = Parse(f, line);
    if (p.kind == Kind::kSection) {
      if (pos.section_found) break;  // the end of the first matching section
      if (SameName(f, p.name_begin, p.name_end, section)) {
        pos.section_found = true;
        pos.insert_at = line.next;
        pos.insert_needs_break = line.next == line.end;
      }
    } else if (p.kind == Kind::kKey && pos.section_found) {
      if (SameName(f, p.name_begin, p.name_end, key)) {
        pos.key_found = true;
        pos.value_begin = p.value_begin;
        pos.value_end = p.value_end;
        return pos;
      }
      pos.insert_at = line.next;
      pos.insert_needs_break = line.next == line.end;
    }
  }
  return pos;
}

// Whether the line written for a name reads back as exactly that name.
bool SectionNameIsStorable(const std::string& section) {
  const std::string text = "[" + section + "]";
  if (text.find_first_of("\r\n") != std::string::npos) return false;
  Line line;
  NextLine(text, 0, &line);
  const Parsed p = Parse(text, line);
  return p.kind == Kind::kSection && p.name_begin == 1 && p.name_end == text.size() - 1;
}

bool KeyNameIsStorable(const std::string& key) {
  const std::string text = key + "=";
  if (text.find_first_of("\r\n") != std::string::npos) return false;
  Line line;
  NextLine(text, 0, &line);
  const Parsed p = Parse(text, line);
  return p.kind == Kind::kKey && p.name_begin == 0 && p.name_end == key.size();
}

}  // namespace

std::string IniStoredValue(const std::string& value) {
  size_t begin = 0, end = value.find_first_of("\r\n");
  if (end == std::string::npos) end = value.size();
  TrimRange(value, &begin, &end);
  return value.substr(begin, end - begin);
}

std::string IniValueAsRead(const std::string& stored) {
  // Neither mark can be the second byte of a GBK character, so the last byte
  // being one is the last character being one.
  const bool quoted = stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
                      stored.back() == stored.front();
  const std::string value = quoted ? stored.substr(1, stored.size() - 2) : stored;
  if (value.size() <= kIniValueLimit) return value;
  size_t i = 0;
  while (true) {
    const size_t n = CharLength(value, i, value.size());
    if (i + n > kIniValueLimit) break;
    i += n;
  }
  return value.substr(0, i);
}

std::optional<std::string> IniLookup(const std::string& file, const std::string& section,
                                     const std::string& key) {
  const Position pos = Find(file, section, key);
  if (!pos.key_found) return std::nullopt;
  return IniValueAsRead(file.substr(pos.value_begin, pos.value_end - pos.value_begin));
}

std::optional<std::string> IniUpdate(const std::string& file, const std::string& section,
                                     const std::string& key, const std::string& value) {
  if (!SectionNameIsStorable(section) || !KeyNameIsStorable(key)) return std::nullopt;
  const std::string stored = IniStoredValue(value);
  const Position pos = Find(file, section, key);
  std::string out;
  if (pos.key_found) {
    out.reserve(file.size() + stored.size());
    out.append(file, 0, pos.value_begin).append(stored).append(file, pos.value_end);
  } else if (pos.section_found) {
    out.reserve(file.size() + key.size() + stored.size() + 5);
    out.append(file, 0, pos.insert_at);
    if (pos.insert_needs_break) out += "\r\n";
    out.append(key).append("=").append(stored).append("\r\n").append(file, pos.insert_at);
  } else {
    out.reserve(file.size() + section.size() + key.size() + stored.size() + 9);
    out = file;
    if (!out.empty() && out != kBom && !IsBreak(out.back())) out += "\r\n";
    out.append("[").append(section).append("]\r\n");
    out.append(key).append("=").append(stored).append("\r\n");
  }
  return out;
}

}  // namespace keypad
