#include "settings/ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

namespace keypad {
namespace {

using std::nullopt;
using std::optional;
using std::string;

// Byte strings with NULs in them.
string Bytes(const char* s, size_t n) {
  return string(s, n);
}

// GBK bytes are written as escapes, so the cases show the exact bytes of the file.
const string kZiDingYi = "\xD7\xD4\xB6\xA8\xD2\xE5";  // the default button name
const string kBom = "\xEF\xBB\xBF";

string Junk(size_t size, uint32_t seed);

TEST(IniLookup, FindsWhatIsStoredAndNothingElse) {
  struct Case {
    const char* what;
    string file, section, key;
    optional<string> value;
  } cases[] = {
      {"no file", "", "card", "ling", nullopt},
      {"present", "[card]\r\nling=1\r\n", "card", "ling", "1"},
      {"empty value is present", "[card]\r\nling=\r\n", "card", "ling", ""},
      {"blank value is present and empty", "[card]\r\nling= \t \r\n", "card", "ling", ""},
      {"absent key", "[card]\r\nling=1\r\n", "card", "pifu", nullopt},
      {"absent section", "[card]\r\nling=1\r\n", "BT", "ling", nullopt},
      {"section case", "[CARD]\r\nling=1\r\n", "card", "ling", "1"},
      {"key case", "[card]\r\nPiFu=12\r\n", "card", "pifu", "12"},
      {"asked in other case", "[card]\r\npifu=12\r\n", "Card", "PIFU", "12"},
      {"blanks around everything", "  [ card ]\t\r\n\t pifu \t=  1 2 \t\r\n", "card", "pifu", "1 2"},
      {"text after the bracket", "[card] ; main\r\nling=1\r\n", "card", "ling", "1"},
      {"value holds =", "[BT]\r\nbt10=a=b=\r\n", "BT", "bt10", "a=b="},
      {"quotes around the value go", "[BT]\r\nbt10=\"x\"\r\n", "BT", "bt10", "x"},
      {"GBK value", "[BT]\r\nbt10=" + kZiDingYi + "\r\n", "BT", "bt10", kZiDingYi},
      {"first duplicate key", "[c]\r\nk=1\r\nk=2\r\n", "c", "k", "1"},
      {"first duplicate section only", "[c]\r\nx=1\r\n[c]\r\nk=2\r\n", "c", "k", nullopt},
      {"key in a later section", "[a]\r\nk=1\r\n[b]\r\nj=2\r\n", "b", "k", nullopt},
      {"key before any section", "ling=1\r\n[card]\r\n", "card", "ling", nullopt},
      {"LF only", "[c]\nk=1\n", "c", "k", "1"},
      {"lone CR", "[c]\rk=1\rj=2", "c", "j", "2"},
      {"mixed breaks", "[a]\r\nx=1\n[c]\rk=3\r\n", "c", "k", "3"},
      {"no final newline", "[c]\r\nk=1", "c", "k", "1"},
      {"line without =", "[c]\r\nk\r\n", "c", "k", nullopt},
      {"line without = before the key", "[c]\r\nk\r\nk=2\r\n", "c", "k", "2"},
      {"comment is a key of its own", "[c]\r\n;k=1\r\n", "c", "k", nullopt},
      {"unclosed bracket opens no section", "[c]\r\n[d\r\nk=1\r\n", "c", "k", "1"},
      {"unclosed bracket is no key", "[c]\r\n[k=1\r\n", "c", "[k", nullopt},
      {"UTF-8 BOM before the first section", kBom + "[card]\r\nling=0\r\n", "card", "ling", "0"},
      {"NUL inside a value", Bytes("[c]\r\nk=a\0b\r\n", 11), "c", "k", Bytes("a\0b", 3)},
      // bt11 is the code of the first button; the eleventh uses bt110 and bt111.
      {"bt11 is not bt110", "[BT]\r\nbt110=x\r\n", "BT", "bt11", nullopt},
      {"bt110 is not bt11", "[BT]\r\nbt11=600000\r\n", "BT", "bt110", nullopt},
      {"no slot key", "[BT]\r\nbt10=a\r\nbt11=1\r\n", "BT", "bt1", nullopt},
      // A "]" (0x5D) and a letter (0x61) can be the second byte of a GBK character.
      {"] as a trail byte", "[\x81]]\r\nk=1\r\n", "\x81]", "k", "1"},
      {"trail byte is not case folded", "[\x81\x61]\r\nk=1\r\n", "\x81\x41", "k", nullopt},
      {"trail byte matches itself", "[\x81\x61]\r\nk=1\r\n", "\x81\x61", "k", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniLookup(c.file, c.section, c.key), c.value) << c.what;
    EXPECT_EQ(IniIndex(c.file).Lookup(c.section, c.key), c.value) << "index: " << c.what;
  }
}

// One index answers every lookup as IniLookup does over the whole file: keys
// of several sections, the first of duplicates, names in any case, GBK names,
// junk around them.
TEST(IniIndex, AnswersEveryLookupAsIniLookup) {
  const string files[] = {
      "[card]\r\nling=0\r\npifu=3\r\n[BT]\r\nbt10=" + kZiDingYi + "\r\nbt11=600036\r\nbt110=x\r\n",
      "k=before\r\n[c]\r\nk=1\r\nK=2\r\n[d]\r\nk=3\r\n[C]\r\nk=4\r\nj=5\r\n[d]\r\nj=6\r\n",
      "[\x81\x61]\r\nk=1\r\n[\x81\x41]\r\nk=2\r\n[\x81]]\r\n\x81\x61=3\r\n\x81\x41=4\r\n",
      kBom + "[card]\nling=1\r[BT]\r\n bt10 = a b \n",
      "[c]\r\n" + Junk(8192, 4) + "\r\n[BT]\r\nbt10=z\r\n" + Junk(8192, 5),
      Junk(65536, 6),
  };
  const string names[] = {"card", "CARD", "BT",   "bt",   "c",     "C",        "d",        "k",     "K", "j",
                          "ling", "pifu", "bt10", "bt11", "bt110", "\x81\x61", "\x81\x41", "\x81]", "",  "x"};
  for (size_t f = 0; f < std::size(files); ++f) {
    const IniIndex index(files[f]);
    for (const string& section : names) {
      for (const string& key : names) {
        EXPECT_EQ(index.Lookup(section, key), IniLookup(files[f], section, key))
            << "file " << f << ", [" << section << "] " << key;
      }
    }
  }
}

// A value in a pair of quotation marks reads without them, as through
// GetPrivateProfileStringA: double or single marks, the same one at both ends
// of the value (after its blanks are gone), one pair only; anything else is
// kept as it is. (tests/e2e/ini_diff.cpp compares many more with the platform.)
TEST(IniLookup, DropsOnePairOfQuotationMarksAsTheProfileFunctionsDo) {
  const string kPingAn = "\xC6\xBD\xB0\xB2";  // 平安
  struct Case {
    string stored, read;
  } cases[] = {
      {"\"" + kPingAn + "\"", kPingAn},
      {"'x'", "x"},
      {"\"\"", ""},
      {"''", ""},
      {"  \"x\"\t", "x"},                          // blanks outside the marks go first
      {"\" x \"", " x "},                          // blanks inside them stay
      {"\"a\"b\"", "a\"b"},                        // only the marks at the two ends
      {"\"\"x\"\"", "\"x\""},                      // one pair only
      {"\"'x'\"", "'x'"},                          //
      {"\"\"\"", "\""},                            //
      {"\"=\"", "="},                              //
      {"\"", "\""},                                // a lone mark stays
      {"'", "'"},                                  //
      {"\"x'", "\"x'"},                            // different marks stay
      {"'x\"", "'x\""},                            //
      {"\"x", "\"x"},                              // unbalanced ones stay
      {"x\"", "x\""},                              //
      {"\"x\" y", "\"x\" y"},                      // text after the closing mark
      {"y \"x\"", "y \"x\""},                      // text before the opening mark
      {"\xA1\xB0x\xA1\xB1", "\xA1\xB0x\xA1\xB1"},  // GBK quotation marks are text
      {"\"\x81\"", "\x81"},                        // half a character inside
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniLookup("[BT]\r\nbt10=" + c.stored + "\r\n", "BT", "bt10"), optional<string>(c.read))
        << c.stored;
  }
}

TEST(IniUpdate, ChangesOnlyWhatItMust) {
  struct Case {
    const char* what;
    string file, section, key, value, result;
  } cases[] = {
      {"first start", "", "card", "ling", "1", "[card]\r\nling=1\r\n"},
      {"in place", "[card]\r\nling=0\r\npifu=3\r\n", "card", "ling", "1", "[card]\r\nling=1\r\npifu=3\r\n"},
      {"in place keeps spelling, blanks, break", "[Card]\n  LING =  0  \n", "card", "ling", "1",
       "[Card]\n  LING =  1  \n"},
      {"longer value in place", "[c]\r\nk=1\r\nz=9\r\n", "c", "k", "12345", "[c]\r\nk=12345\r\nz=9\r\n"},
      {"empty value keeps the key", "[card]\r\nling=1\r\n", "card", "ling", "", "[card]\r\nling=\r\n"},
      {"into an empty value", "[card]\r\nling=\r\n", "card", "ling", "0", "[card]\r\nling=0\r\n"},
      {"new key after the last key, blank lines stay", "[card]\r\nling=1\r\n\r\n[BT]\r\nbt10=a\r\n", "card",
       "pifu", "12", "[card]\r\nling=1\r\npifu=12\r\n\r\n[BT]\r\nbt10=a\r\n"},
      {"new key after the last key, other lines stay", "[c]\r\nk=1\r\n; note\r\n", "c", "j", "2",
       "[c]\r\nk=1\r\nj=2\r\n; note\r\n"},
      {"new key into a section without keys", "[card]\r\n\r\n[BT]\r\n", "card", "ling", "1",
       "[card]\r\nling=1\r\n\r\n[BT]\r\n"},
      {"new key in LF file", "[c]\nk=1\n", "c", "j", "2", "[c]\nk=1\nj=2\r\n"},
      {"new key after lone CR", "[c]\rk=1\rx", "c", "j", "2", "[c]\rk=1\rj=2\r\nx"},
      {"new key, no final newline", "[card]\r\nling=1", "card", "pifu", "12",
       "[card]\r\nling=1\r\npifu=12\r\n"},
      {"new key, section line is the last", "[card]", "card", "ling", "1", "[card]\r\nling=1\r\n"},
      {"new section at the end", "[card]\r\nling=1\r\n\r\n", "BT", "bt10", "a",
       "[card]\r\nling=1\r\n\r\n[BT]\r\nbt10=a\r\n"},
      {"new section, no final newline", "x", "card", "ling", "1", "x\r\n[card]\r\nling=1\r\n"},
      {"key before any section is left", "ling=5\r\n", "card", "ling", "1", "ling=5\r\n[card]\r\nling=1\r\n"},
      {"first of duplicate sections", "[c]\r\n[c]\r\nk=1\r\n", "c", "k", "2", "[c]\r\nk=2\r\n[c]\r\nk=1\r\n"},
      {"first of duplicate keys", "[c]\r\nk=1\r\nk=1\r\n", "c", "k", "2", "[c]\r\nk=2\r\nk=1\r\n"},
      {"section in other case", "[CARD]\r\n", "card", "ling", "1", "[CARD]\r\nling=1\r\n"},
      {"BOM alone", kBom, "card", "ling", "1", kBom + "[card]\r\nling=1\r\n"},
      {"BOM kept", kBom + "[card]\r\nling=0\r\n", "card", "ling", "1", kBom + "[card]\r\nling=1\r\n"},
      {"value stored without blanks", "", "c", "k", " \t a b \t", "[c]\r\nk=a b\r\n"},
      {"value cut at a line break", "", "c", "k", "a\r\n[x]\r\ny=1", "[c]\r\nk=a\r\n"},
      {"value cut at a lone LF", "", "c", "k", "a\nb", "[c]\r\nk=a\r\n"},
      {"GBK kept", "", "BT", "bt10", kZiDingYi, "[BT]\r\nbt10=" + kZiDingYi + "\r\n"},
      {"bt110 leaves bt11", "[BT]\r\nbt11=600000\r\n", "BT", "bt110", "x",
       "[BT]\r\nbt11=600000\r\nbt110=x\r\n"},
      {"NUL kept", Bytes("[c]\r\nj=\0\r\n", 10), "c", "k", Bytes("\0", 1),
       Bytes("[c]\r\nj=\0\r\nk=\0\r\n", 15)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniUpdate(c.file, c.section, c.key, c.value), optional<string>(c.result)) << c.what;
  }
}

TEST(IniUpdate, RefusesNamesThatWouldNotReadBack) {
  struct Case {
    string section, key;
  } cases[] = {
      {"ca\r\nrd", "ling"}, {"card", "li\nng"}, {"ca]rd", "ling"},  {" card", "ling"},
      {"card ", "ling"},    {"card", " ling"},  {"card", "ling\t"}, {"card", "li=ng"},
      {"card", "[ling"},    {"card", "[x]"},    {"\x81", "ling"},  // the "]" after it would be read as its
                                                                   // second byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IniUpdate("[card]\r\nling=1\r\n", c.section, c.key, "0"), nullopt) << c.section << "/" << c.key;
  }
  // Names that look odd but read back as themselves.
  EXPECT_EQ(IniUpdate("", "\x81]", "k", "1"), optional<string>("[\x81]]\r\nk=1\r\n"));
  EXPECT_EQ(IniUpdate("", "a[b", "k]", "1"), optional<string>("[a[b]\r\nk]=1\r\n"));
}

TEST(IniLookup, CutsLongValuesAt10239Bytes) {
  struct Case {
    string value;
    size_t length;
  } cases[] = {
      {string(10239, 'x'), 10239},
      {string(10240, 'x'), 10239},
      {string(1 << 20, 'x'), 10239},
      {string(10237, 'x') + kZiDingYi, 10239},  // ends inside the second character
      {string(10238, 'x') + kZiDingYi, 10238},  // not in the middle of a character
  };
  for (const auto& c : cases) {
    const string file = "[BT]\r\nbt10=" + c.value + "\r\n";
    const auto got = IniLookup(file, "BT", "bt10");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.value.substr(0, c.length)) << c.value.size();
  }
  // In quotation marks: the marks go first, then the text inside is cut.
  for (size_t inside : {10238u, 10239u, 10240u, 20000u}) {
    const string file = "[BT]\r\nbt10=\"" + string(inside, 'q') + "\"\r\n";
    EXPECT_EQ(IniLookup(file, "BT", "bt10"), optional<string>(string(std::min<size_t>(inside, 10239), 'q')))
        << inside;
  }
}

TEST(IniUpdate, WhatIsWrittenReadsBack) {
  const string files[] = {
      "",
      "[card]\r\nling=0\r\npifu=3\r\n[BT]\r\nbt10=a\r\n",
      "junk\n[card]\rling = 7 \n\n[bt]\r\n",
  };
  const string values[] = {"",  "0",   "  spaced  out  ", kZiDingYi, "a\rb", string(20000, 'v'),
                           "=", "[x]", "\"quoted\"",      "'x'",     "\"",   " \"a\" "};
  for (const auto& file : files) {
    for (const auto& value : values) {
      for (const char* section : {"card", "BT"}) {
        const auto updated = IniUpdate(file, section, "ling", value);
        ASSERT_TRUE(updated.has_value());
        EXPECT_EQ(IniLookup(*updated, section, "ling"), IniValueAsRead(IniStoredValue(value)));
        // Writing the same again changes nothing.
        EXPECT_EQ(IniUpdate(*updated, section, "ling", value), updated);
      }
    }
  }
}

// The example of a settings file after the first start, one change of skin, one code
// button set up and the sound switched off.
TEST(IniUpdate, BuildsTheExampleFileByteForByte) {
  string file;
  const struct {
    const char *section, *key;
    string value;
  } writes[] = {
      {"card", "ling", "1"},  // the first start
      {"card", "pifu", "12"},   {"BT", "bt10", kZiDingYi + "A"},
      {"BT", "bt11", "600000"}, {"card", "ling", "0"},
  };
  for (const auto& w : writes) file = IniUpdate(file, w.section, w.key, w.value).value();
  EXPECT_EQ(file, "[card]\r\nling=0\r\npifu=12\r\n[BT]\r\nbt10=" + kZiDingYi + "A\r\nbt11=600000\r\n");
}

// Deterministic junk: every byte value, NULs, stray brackets and "=".
string Junk(size_t size, uint32_t seed) {
  string s(size, '\0');
  for (auto& c : s) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return s;
}

TEST(IniHostileFiles, ReadSafelyAndKeepTheirBytes) {
  struct Case {
    const char* what;
    string file;
  } cases[] = {
      {"binary", Junk(65536, 1)},
      {"binary with a section in it", Junk(4096, 2) + "\r\n[card]\r\n" + Junk(4096, 3)},
      {"NULs", string(1000, '\0')},
      {"1 MiB line without =", string(1 << 20, 'a')},
      {"1 MiB of line breaks", string(1 << 20, '\n')},
      {"1 MiB section name", "[" + string(1 << 20, 'c')},
      {"lines without =", "[card]\r\nling\r\npifu\r\n"},
      {"keys before any section", "ling=0\r\npifu=3\r\n"},
      {"UTF-16", Bytes("\xFF\xFE[\0c\0]\0\r\0\n\0", 12)},
      {"half a GBK character at the end", "[card]\r\nling=1\r\n\xD7"},
  };
  for (const auto& c : cases) {
    (void)IniLookup(c.file, "card", "pifu");
    const auto updated = IniUpdate(c.file, "card", "ling", "1");
    ASSERT_TRUE(updated.has_value()) << c.what;
    EXPECT_EQ(IniLookup(*updated, "card", "ling"), optional<string>("1")) << c.what;
    // Whatever was in the file is still there, in front of or around the new line.
    const size_t inserted = updated->size() - c.file.size();
    size_t same_front = 0;
    while (same_front < c.file.size() && (*updated)[same_front] == c.file[same_front]) ++same_front;
    EXPECT_EQ(updated->compare(same_front + inserted, string::npos, c.file, same_front), 0) << c.what;
  }
  // A 1 MiB value is read back cut.
  const string file = "[card]\r\npifu=" + string(1 << 20, '7');
  EXPECT_EQ(IniLookup(file, "card", "pifu"), optional<string>(string(kIniValueLimit, '7')));
}

}  // namespace
}  // namespace keypad
