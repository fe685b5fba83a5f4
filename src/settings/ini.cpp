#include "settings/ini.h"

#include <algorithm>
#include <climits>
#include <utility>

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
bool SameName(const std::string& s, size_t begin, size_t end, const char* name, size_t name_size) {
  if (end - begin != name_size) return false;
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
bool SameName(const std::string& s, size_t begin, size_t end, const std::string& name) {
  return SameName(s, begin, end, name.data(), name.size());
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

// The line that starts at `begin`, parsed.
Parsed ParseAt(const std::string& f, size_t begin) {
  Line line;
  NextLine(f, begin, &line);
  return Parse(f, line);
}

// A name's hash as SameName sees it: single-byte letters folded, both bytes of
// a double-byte character as they are. Names that SameName finds equal are cut
// into characters alike (folding touches no lead byte and keeps a trail byte
// one), so they hash alike.
constexpr std::uint64_t kHashStart = 14695981039346656037ULL;
std::uint64_t HashName(const std::string& s, size_t begin, size_t end, std::uint64_t h = kHashStart) {
  for (size_t i = begin; i < end;) {
    const size_t n = CharLength(s, i, end);
    for (size_t j = i; j < i + n; ++j) {
      h ^= static_cast<unsigned char>(n == 1 ? FoldAscii(s[j]) : s[j]);
      h *= 1099511628211ULL;
    }
    i += n;
  }
  return h;
}

std::uint32_t Fold32(std::uint64_t h) {
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::uint64_t HashPair(std::uint64_t section_hash, const std::string& s, size_t begin, size_t end) {
  // Any collision is settled by comparing the names; the mix only spreads them.
  return HashName(s, begin, end, (section_hash ^ 0x1F) * 1099511628211ULL);
}

}  // namespace

IniIndex::IniIndex(std::string file) : file_(std::move(file)) {
  if (file_.size() > UINT32_MAX) return;  // Lookup then goes through the file
  // One pass over the lines, then a few sorts of small records: a hostile file
  // of a million keys or sections costs no allocation per line.
  struct Section {
    std::uint32_t hash;
    std::uint32_t line;
  };
  std::vector<Section> sections;  // every section line, in the order of the file
  std::uint64_t section_hash = 0;
  Line line;
  for (size_t at = 0; NextLine(file_, at, &line); at = line.next) {
    const Parsed p = Parse(file_, line);
    if (p.kind == Kind::kSection) {
      section_hash = HashName(file_, p.name_begin, p.name_end);
      sections.push_back({Fold32(section_hash), static_cast<std::uint32_t>(line.begin)});
    } else if (p.kind == Kind::kKey && !sections.empty()) {  // keys before any section count nowhere
      entries_.push_back({Fold32(HashPair(section_hash, file_, p.name_begin, p.name_end)),
                          static_cast<std::uint32_t>(line.begin)});
    }
  }

  // Only the first section of a name is ever read: find the later ones, among
  // equal hashes (a hash of its own needs no comparing).
  std::vector<Section> by_hash = sections;
  std::sort(by_hash.begin(), by_hash.end(), [](const Section& a, const Section& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.line < b.line;
  });
  std::vector<Parsed> names;  // the distinct names of one hash so far
  for (size_t i = 0; i < by_hash.size();) {
    size_t end = i + 1;
    while (end < by_hash.size() && by_hash[end].hash == by_hash[i].hash) ++end;
    if (end - i == 1) {
      section_lines_.push_back(by_hash[i++].line);
      continue;
    }
    names.clear();
    for (; i < end; ++i) {
      const Parsed p = ParseAt(file_, by_hash[i].line);
      bool seen = false;
      for (size_t n = 0; n < names.size() && !seen; ++n) {
        seen = SameName(file_, p.name_begin, p.name_end, file_.data() + names[n].name_begin,
                        names[n].name_end - names[n].name_begin);
      }
      if (!seen) {
        section_lines_.push_back(by_hash[i].line);
        names.push_back(p);
      }
    }
  }
  std::vector<Section>().swap(by_hash);
  std::sort(section_lines_.begin(), section_lines_.end());

  // Keep the keys of first sections; all three lists are in the order of the file.
  size_t kept = 0, section = 0, first = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    while (section + 1 < sections.size() && sections[section + 1].line < entries_[i].key_line) ++section;
    while (first < section_lines_.size() && section_lines_[first] < sections[section].line) ++first;
    if (first < section_lines_.size() && section_lines_[first] == sections[section].line) {
      entries_[kept++] = entries_[i];
    }
  }
  entries_.resize(kept);
  entries_.shrink_to_fit();
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.key_line < b.key_line;
  });
  indexed_ = true;
}

std::optional<std::string> IniIndex::Lookup(const std::string& section, const std::string& key) const {
  if (!indexed_) return IniLookup(file_, section, key);
  const std::uint32_t h = Fold32(HashPair(HashName(section, 0, section.size()), key, 0, key.size()));
  auto it = std::lower_bound(entries_.begin(), entries_.end(), h,
                             [](const Entry& e, std::uint32_t value) { return e.hash < value; });
  // Equal hashes in file order: the first real match is the key's first line.
  for (; it != entries_.end() && it->hash == h; ++it) {
    const Parsed k = ParseAt(file_, it->key_line);
    if (!SameName(file_, k.name_begin, k.name_end, key)) continue;
    // The key's section: the nearest first section above it.
    const auto above = std::upper_bound(section_lines_.begin(), section_lines_.end(), it->key_line);
    const Parsed s = ParseAt(file_, *(above - 1));
    if (!SameName(file_, s.name_begin, s.name_end, section)) continue;
    return IniValueAsRead(file_.substr(k.value_begin, k.value_end - k.value_begin));
  }
  return std::nullopt;
}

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
