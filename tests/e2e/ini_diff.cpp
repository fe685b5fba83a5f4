// A differential test of our INI engine (src/settings/ini.cpp) against the
// platform's own profile functions: a Windows console program that makes many
// INI files from a seed and runs each through both.
//
//   ini_diff.exe [seed] [cases] [--verbose] [--also KIND]...
//       defaults: seed 20240601, 300 cases; --also makes a kind of text that is
//       left out by default (see kExtras), or all of them
//
// For every file it compares, key by key, what IniLookup and
// GetPrivateProfileStringA read (present keys, the same names in other letter
// case, absent keys and sections); then it applies the same few writes through
// IniUpdate and WritePrivateProfileStringA, each to its own copy, and compares
// what each then reads back. The files hold what a settings file written by
// hand or by the program can hold: sections and keys in any letter case and
// with blanks around them, duplicates of both, values with quotation marks
// (balanced, unbalanced, single, with blanks outside), GBK double-byte text
// (also with a second byte that looks like "[", "]", "\" or a letter), "=" and
// ";" inside values, blank, comment and junk lines, CR LF, LF or CR line ends
// (also mixed), and lines longer than the 10240-byte buffer the settings are
// read into.
//
// Prints one "FAIL" line per difference (with the file, for the first few)
// and a last line "ok ..." or "FAIL ..."; the exit code is the number of
// cases with a difference (capped at 100). Under Wine it needs the Chinese
// code page (LC_ALL=zh_CN.UTF-8): the GBK text goes through the system's
// code page on the platform's side.
//
// What the generator leaves out on purpose, and why, is written where it
// would otherwise be made (see "Not generated").
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "settings/ini.h"

namespace {

using std::string;

// The kinds of text the generator leaves out, each for the reason written
// where it would be made ("Not generated"). --also NAME makes that kind too,
// to see how the platform at hand treats it.
enum Extra : unsigned {
  kEdgeBlanks = 1u << 0,
  kCutCharacter = 1u << 1,
  kQuoted10239 = 1u << 2,
  kUnclosedBracket = 1u << 3,
  kNoEquals = 1u << 4,
  kBreakInValue = 1u << 5,
};
const struct {
  const char* name;
  Extra extra;
} kExtras[] = {
    {"edge-blanks", kEdgeBlanks},   {"cut-character", kCutCharacter},
    {"quoted-10239", kQuoted10239}, {"unclosed-bracket", kUnclosedBracket},
    {"no-equals", kNoEquals},       {"break-in-value", kBreakInValue},
};
unsigned g_extras = 0;
bool Also(Extra extra) {
  return (g_extras & extra) != 0;
}

// ---- a generator that is the same on every platform ---------------------------

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // splitmix64
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  bool Percent(int p) { return static_cast<int>(Below(100)) < p; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  std::uint64_t state_;
};

// ---- the pieces of a file -----------------------------------------------------

// Section and key names as the program uses them, and others that a hand-made
// file may hold: GBK ones, one with a second byte that is a "]" (0x5D) or a
// "\" (0x5C), one whose second byte is a letter (not folded: 0x81 0x61 is
// another character than 0x81 0x41), names with a blank inside, and letters
// with a case outside ASCII (full-width "Ab", a Greek capital alpha), which
// Spelling() writes in the other case too: only ASCII letters are matched
// without regard to case, on both sides.
const char* const kSections[] = {
    "card",   "BT",       "s",        "sec tion", "\xC6\xBD\xB0\xB2", "\x81]",
    "\x95\\", "\x81\x61", "\x81\x41", "x[y",      "\xA3\xC1\xA3\xE2", "\xA6\xA1"};
const char* const kKeys[] = {"ling", "pifu",     "bt10",     "bt11",     "bt110", "bt1",    "k",     "a b",
                             ";c",   "\xBC\xFC", "\x81\x61", "\x81\x41", "k]",    "\x81]x", "#hash", "bt111"};

// Valid GBK characters that the code page converts and back unchanged. GBK/3
// (first byte 81..A0, second byte 40..7E or 80..FE) is complete, so any pair
// from it round-trips; it also has every second byte that looks like ASCII.
string GbkCharacter(Random& r) {
  static const char* const kCommon[] = {
      "\xC6\xBD", "\xB0\xB2", "\xD7\xD4", "\xB6\xA8", "\xD2\xE5",  // 平 安 自 定 义
      "\xA3\xB1", "\xA3\xB2", "\xA3\xC1", "\xA3\xE1",              // full-width 1 2 A a
      "\xA1\xB0", "\xA1\xB1",                                      // “ ”
  };
  if (r.Percent(40)) return r.Pick(kCommon);
  const unsigned char lead = static_cast<unsigned char>(0x81 + r.Below(0xA0 - 0x81 + 1));
  unsigned char trail = static_cast<unsigned char>(0x40 + r.Below(0xFE - 0x40 + 1));
  if (trail == 0x7F) trail = 0x5D;  // "]" as a second byte, instead of the one gap
  return string{static_cast<char>(lead), static_cast<char>(trail)};
}

// One token of a value.
string Token(Random& r) {
  switch (r.Below(12)) {
    case 0:
    case 1:
    case 2: {
      string word;
      const std::size_t n = 1 + r.Below(8);
      for (std::size_t i = 0; i < n; ++i) word += "abcdefghXYZ0123456789"[r.Below(21)];
      return word;
    }
    case 3:
    case 4:
      return GbkCharacter(r) + (r.Percent(50) ? GbkCharacter(r) : "");
    case 5:
      return r.Percent(70) ? " " : "\t";
    case 6:
      return "=";
    case 7:
      return r.Percent(50) ? "\"" : "'";
    case 8:
      return r.Pick({";", "#", "[", "]", "\\", ",", "."});
    case 9:
      return "\"" + GbkCharacter(r) + "\"";
    default:
      return std::to_string(r.Below(1000000));
  }
}

// Not generated: the ideographic space (A1 A1), vertical tab, form feed and
// the DOS end-of-file byte 1A at either end of a value. Under Wine the last
// three count as blanks around a value and the first does not; what counts as
// a blank is not documented beyond spaces and tabs, and our engine trims
// those two only. Inside a value they are generated (Token), where neither
// side touches them.
string Value(Random& r) {
  string value;
  const std::size_t tokens = r.Below(8);
  for (std::size_t i = 0; i < tokens; ++i) value += Token(r);
  // Quotation marks around the whole value: balanced double or single ones,
  // a lone or unbalanced one, quotes with blanks outside them, quotes with
  // text after them.
  switch (r.Below(10)) {
    case 0:
    case 1:
      value = "\"" + value + "\"";
      break;
    case 2:
      value = "'" + value + "'";
      break;
    case 3:
      value = r.Pick({"\"", "'"}) + value;
      break;
    case 4:
      value += r.Pick({"\"", "'"});
      break;
    case 5:
      value = r.Pick({" ", "\t", "  "}) + string("\"") + value + "\"" + r.Pick({" ", "\t", ""});
      break;
    case 6:
      value = "\"" + value + "\" " + Token(r);
      break;
    case 7:
      value = r.Pick({"\"", "'", "\"\"", "''", "\"'", "'\""});
      break;
    default:
      break;
  }
  if (Also(kEdgeBlanks) && r.Percent(10)) {
    const string edge = r.Pick({"\xA1\xA1", "\v", "\f", "\x1A"});
    value = edge + value + edge;
  }
  return value;
}

// A value longer than the buffer the settings are read into, or close to it.
//
// Not generated: double-byte characters where a long value is cut. Wine's
// GetPrivateProfileStringA converts the cut Unicode text into a buffer of
// 10239 bytes and, when the last character does not fit, leaves that buffer's
// last byte as it was before the call (memory it never wrote). What Windows
// puts there is not documented either; our engine stops before the character
// (ini_test.cpp holds that rule). So long values are ASCII.
string LongValue(Random& r) {
  const std::size_t sizes[] = {10237, 10238, 10239, 10240, 10241, 10242, 12000, 20000};
  string value(r.Pick(sizes), 'v');
  for (std::size_t i = 0; i < value.size(); i += 1 + r.Below(64)) value[i] = "0123456789 =;xyz"[r.Below(16)];
  if (Also(kCutCharacter)) {
    for (std::size_t i = 10230; i + 1 < value.size() && i < 10250; i += 2)
      value.replace(i, 2, GbkCharacter(r));
  }
  // Quoted, so that the quotes' and the cut's rules meet.
  //
  // Not quoted: a value whose text inside the quotes is exactly 10239 bytes,
  // the most the buffer holds. Its marks are to be dropped and the text fits
  // whole; Wine drops the marks and also the text's last byte (it removes the
  // last byte it copied whenever the text with its closing mark is no longer
  // than the buffer). A text of 10238 bytes inside, or longer than 10239, is
  // generated quoted too.
  if (r.Percent(50) && (value.size() != 10241 || Also(kQuoted10239))) {
    value.front() = '"';
    value.back() = '"';
  }
  return value;
}

// A name as it is spelled in a file or asked for: ASCII letters in either
// case, and so are the full-width and Greek letters of GBK, which must not
// be matched to each other.
string Spelling(Random& r, const string& name) {
  string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < name.size()) {
      const unsigned char trail = static_cast<unsigned char>(name[i + 1]);
      // Full-width Latin (A3) and Greek (A6) letters: capital and small are
      // 0x20 apart in the second byte.
      int other = trail;
      if (c == 0xA3 && trail >= 0xC1 && trail <= 0xDA) other = trail + 0x20;
      if (c == 0xA3 && trail >= 0xE1 && trail <= 0xFA) other = trail - 0x20;
      if (c == 0xA6 && trail >= 0xA1 && trail <= 0xB8) other = trail + 0x20;
      if (c == 0xA6 && trail >= 0xC1 && trail <= 0xD8) other = trail - 0x20;
      out += name[i];
      out += static_cast<char>(r.Percent(50) ? other : trail);
      ++i;
    } else if (std::isalpha(c) && r.Percent(30)) {
      out += static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

string Blanks(Random& r) {
  return r.Percent(75) ? "" : r.Pick({" ", "\t", "  ", " \t"});
}

struct File {
  string bytes;
  std::vector<std::pair<string, string>> names;  // every section and key it holds
};

File MakeFile(Random& r) {
  File f;
  const char* const kEnds[] = {"\r\n", "\n", "\r"};
  // CR LF, LF or CR alone, CR LF and LF mixed, or all three mixed.
  const int style = static_cast<int>(r.Below(5));
  auto end = [&]() -> string { return style >= 3 ? kEnds[r.Below(style == 3 ? 2 : 3)] : kEnds[style]; };

  string section;  // the section the key lines go into ("" before the first)
  const std::size_t lines = r.Below(24);
  for (std::size_t i = 0; i < lines; ++i) {
    string line;
    const std::size_t kind = r.Below(20);
    if (kind < 4) {
      // A section line, blanks around its name and text after it allowed;
      // repeating one makes a duplicate section.
      section = r.Pick(kSections);
      const string inside = Blanks(r);
      line =
          Blanks(r) + "[" + inside + Spelling(r, section) + inside + "]" + (r.Percent(15) ? " ; note" : "");
    } else if (kind < 15) {
      const string key = r.Pick(kKeys);
      const string value = r.Percent(3) ? LongValue(r) : Value(r);
      line = Blanks(r) + Spelling(r, key) + Blanks(r) + "=" + value;
      f.names.push_back({section, key});
    } else if (kind < 17) {
      line = Blanks(r);
    } else if (kind < 18) {
      line = "; " + Value(r);
    } else if (kind == 18 && Also(kUnclosedBracket)) {
      const string key = r.Pick(kKeys);
      line = "[" + key + "=" + Value(r);
      f.names.push_back({section, "[" + key});
    } else if (kind == 19 && Also(kNoEquals)) {
      const string key = r.Pick(kKeys);
      line = key;
      f.names.push_back({section, key});
    } else {
      // Junk without "=" that is no name of a key.
      line = r.Pick({"-----", "some notes", "\xC6\xBD\xB0\xB2 \xD7\xD4", "[", "]"});
    }
    // Not generated: a line that starts with "[" and has no "]" but has a
    // "=", and a line without "=" that holds just the name of a key. Wine
    // reads "[k=v" as the key "[k" (the program never asks for a name with a
    // "["); and it reads a line "k" as a key without a value, which reads as
    // absent and hides a line "k=v" after it in the same section. Our engine
    // takes neither line for a key. The documented form of a key line is
    // "key=string"; a file the program wrote never holds such a line.
    f.bytes += line;
    if (i + 1 < lines || r.Percent(80)) f.bytes += end();
  }
  return f;
}

// ---- both engines -------------------------------------------------------------

const char kAbsent[] = "<absent>";

struct Ours {
  string file;
  string Read(const string& section, const string& key) const {
    const std::optional<string> value = keypad::IniLookup(file, section, key);
    return value ? *value : kAbsent;
  }
  bool Write(const string& section, const string& key, const string& value) {
    const std::optional<string> updated = keypad::IniUpdate(file, section, key, value);
    if (updated) file = *updated;
    return updated.has_value();
  }
};

struct Platform {
  string path;
  string Read(const string& section, const string& key) const {
    static char buffer[10240];
    std::memset(buffer, 0x55, sizeof buffer);
    const DWORD n =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), kAbsent, buffer, sizeof buffer, path.c_str());
    return string(buffer, n);
  }
  bool Write(const string& section, const string& key, const string& value) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) != FALSE;
  }
};

bool WriteFileBytes(const string& path, const string& bytes) {
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

// ---- reporting ----------------------------------------------------------------

string Quoted(const string& bytes, std::size_t limit = 160) {
  string out = "\"";
  std::size_t shown = 0;
  for (unsigned char ch : bytes) {
    if (shown++ == limit) {
      out += "...(" + std::to_string(bytes.size()) + " bytes)";
      break;
    }
    char hex[8];
    if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20 || ch >= 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

struct Tally {
  bool verbose = false;
  long reads = 0, writes = 0, differences = 0;
  int failed_cases = 0, files_shown = 0;
};

// The names to ask for in one file: each one it holds, spelled as the program
// spells it and in other letter case, and names it does not hold.
std::vector<std::pair<string, string>> Questions(Random& r, const File& f) {
  std::vector<std::pair<string, string>> asked;
  for (const auto& name : f.names) {
    if (name.first.empty()) continue;  // a key before any section
    asked.push_back(name);
    asked.push_back({Spelling(r, name.first), Spelling(r, name.second)});
  }
  for (int i = 0; i < 4; ++i) asked.push_back({r.Pick(kSections), r.Pick(kKeys)});
  asked.push_back({"absent", "ling"});
  return asked;
}

bool Compare(Tally& t, int number, const char* stage, const Ours& ours, const Platform& platform,
             const std::vector<std::pair<string, string>>& asked) {
  bool same = true;
  for (const auto& q : asked) {
    const string a = ours.Read(q.first, q.second), b = platform.Read(q.first, q.second);
    ++t.reads;
    if (a == b) continue;
    ++t.differences;
    same = false;
    std::printf("FAIL case %d, %s: [%s] %s: ours %s, the platform's %s\n", number, stage,
                Quoted(q.first).c_str(), Quoted(q.second).c_str(), Quoted(a).c_str(), Quoted(b).c_str());
  }
  return same;
}

bool RunCase(Tally& t, std::uint64_t seed, int number, const string& folder) {
  Random r(seed ^ (0xA5A5A5A5ull * static_cast<std::uint64_t>(number + 1)));
  const File f = MakeFile(r);
  Ours ours{f.bytes};
  Platform platform{folder + "\\case" + std::to_string(number) + ".ini"};
  if (!WriteFileBytes(platform.path, f.bytes)) {
    std::printf("FAIL case %d: cannot write %s\n", number, platform.path.c_str());
    return false;
  }
  std::vector<std::pair<string, string>> asked = Questions(r, f);
  bool same = Compare(t, number, "read", ours, platform, asked);

  // The same writes on both sides, of names that can be stored (a section or
  // key name with a blank at either end, a "]" in a section name or a "=" in
  // a key name cannot; the pools hold none), then every question again.
  const std::size_t writes = 1 + r.Below(4);
  string done;
  for (std::size_t i = 0; i < writes; ++i) {
    const string section = r.Pick(kSections), key = r.Pick(kKeys);
    string value = r.Percent(5) ? LongValue(r) : Value(r);
    // Not generated: a line break in a value written. Our engine stores the
    // text before the first break (a line cannot hold more); the platform
    // writes the break into the file, and what follows it becomes lines of
    // their own there: a "[x]" in the value starts a section that takes over
    // the keys after it. Not something to copy; the program's values come
    // from single-line edit boxes. (In the files read, line breaks are what
    // they are, and every kind is generated.)
    if (Also(kBreakInValue) && r.Percent(5)) value += r.Pick({"\r\n", "\n"}) + string("[x]\r\ny=1");
    ++t.writes;
    const bool wrote_ours = ours.Write(section, key, value);
    const bool wrote_platform = platform.Write(section, key, value);
    if (!wrote_ours || !wrote_platform) {
      std::printf("FAIL case %d: write [%s] %s refused: ours %d, the platform %d\n", number,
                  Quoted(section).c_str(), Quoted(key).c_str(), wrote_ours, wrote_platform);
      same = false;
    }
    asked.push_back({section, key});
    done += " [" + Quoted(section) + "] " + Quoted(key) + "=" + Quoted(value, 40);
  }
  same = Compare(t, number, "after writing", ours, platform, asked) && same;

  if (!same || t.verbose) {
    if (!same) ++t.failed_cases;
    if (t.verbose || t.files_shown++ < 5) {
      std::printf("     case %d file %s\n     writes%s\n", number, Quoted(f.bytes, 2000).c_str(),
                  done.c_str());
      if (!same) std::printf("     ours after the writes %s\n", Quoted(ours.file, 2000).c_str());
    }
  }
  DeleteFileA(platform.path.c_str());
  return same;
}

int Usage() {
  std::printf("usage: ini_diff.exe [seed] [cases] [--verbose] [--also KIND]...\n  KIND: all");
  for (const auto& e : kExtras) std::printf(", %s", e.name);
  std::printf("\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  Tally t;
  std::uint64_t seed = 20240601;
  long cases = 300;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0) {
      t.verbose = true;
    } else if (std::strcmp(argv[i], "--also") == 0 && i + 1 < argc) {
      ++i;
      const unsigned before = g_extras;
      for (const auto& e : kExtras) {
        if (std::strcmp(argv[i], e.name) == 0 || std::strcmp(argv[i], "all") == 0) g_extras |= e.extra;
      }
      if (g_extras == before) return Usage();
    } else if (positional == 0) {
      seed = std::strtoull(argv[i], nullptr, 10);
      ++positional;
    } else if (positional == 1) {
      cases = std::strtol(argv[i], nullptr, 10);
      ++positional;
    } else {
      return Usage();
    }
  }
  if (GetACP() != 936) {
    std::printf("FAIL the system code page is %u, not 936 (GBK): run with LC_ALL=zh_CN.UTF-8\n", GetACP());
    return 2;
  }
  char folder[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, folder);
  for (long n = 0; n < cases; ++n) RunCase(t, seed, static_cast<int>(n), folder);
  std::printf(
      "%s ini_diff seed %llu: %ld files, %ld reads and %ld writes compared, %ld differences in %d files\n",
      t.differences == 0 && t.failed_cases == 0 ? "ok" : "FAIL", static_cast<unsigned long long>(seed), cases,
      t.reads, t.writes, t.differences, t.failed_cases);
  return t.failed_cases > 100 ? 100 : t.failed_cases;
}
