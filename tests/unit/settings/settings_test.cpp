#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/numbers.h"
#include "settings/profile_settings.h"
#include "settings/run_directory.h"

namespace keypad {
namespace {

// One key, as the handlers' several-key writes store it; true when stored.
bool WriteOne(Settings& settings, const std::string& section, const std::string& key,
              const std::string& value) {
  return settings.WriteSettings(section, {{key, value}}) == FileError::kNone;
}

using std::string;

// SN.ini in memory. `replace_fails` makes every replacement fail as a full disk or a
// read-only file would; `unreadable` makes the file exist but refuse to be read. Each
// version of the bytes has its own stamp, as a file on a disk has.
class MemoryFile : public SettingsFile {
 public:
  bool Lock() override {
    ++locks;
    if (lock_refused) return false;
    ++held;
    return true;
  }
  void Unlock() override { --held; }
  Contents Load(const Stamp* known) override {
    ++loads;
    if (held == 0) ++unlocked;
    if (unreadable) return {State::kUnreadable, "", {}, FileError::kInUse};
    if (!bytes) return {State::kAbsent, "", {}, FileError::kNone};
    if (*bytes != stamped_bytes_) {  // changed since the last look, by anyone
      stamped_bytes_ = *bytes;
      ++version_;
    }
    Stamp stamp;
    stamp.generation = version_;
    if (known && *known == stamp) return {State::kUnchanged, "", {}, FileError::kNone};
    ++full_loads;
    return {State::kPresent, *bytes, stamp, FileError::kNone};
  }
  FileError Replace(const string& content) override {
    ++replaces;
    if (held == 0) ++unlocked;
    if (replace_fails) return FileError::kDiskFull;
    bytes = content;
    return FileError::kNone;
  }

  std::optional<string> bytes;
  bool replace_fails = false, unreadable = false, lock_refused = false;
  int loads = 0, full_loads = 0, replaces = 0, locks = 0, held = 0;
  int unlocked = 0;  // loads and replaces made without the lock

 private:
  string stamped_bytes_;
  std::uint64_t version_ = 0;
};

const string kZiDingYi = "\xD7\xD4\xB6\xA8\xD2\xE5";

TEST(ProfileSettings, ReadsTheStoredValueOrTheDefault) {
  struct Case {
    const char* what;
    std::optional<string> file;
    bool unreadable;
    string result;
  } cases[] = {
      {"no file", std::nullopt, false, "2"},
      {"empty file", "", false, "2"},
      {"unreadable file", "[card]\r\nling=0\r\n", true, "2"},
      {"stored", "[card]\r\nling=0\r\n", false, "0"},
      {"stored empty", "[card]\r\nling=\r\n", false, ""},
      {"stored as 2 by hand", "[card]\r\nling=2\r\n", false, "2"},
      {"other text", "[card]\r\nling=yes\r\n", false, "yes"},
      {"blanks dropped", "[card]\r\nling = 1 \r\n", false, "1"},
      {"names in other case", "[Card]\r\nLING=1\r\n", false, "1"},
  };
  for (const auto& c : cases) {
    MemoryFile file;
    file.bytes = c.file;
    file.unreadable = c.unreadable;
    ProfileSettings settings(file);
    EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), c.result) << c.what;
    // The same "2" from an absent key and from a file that cannot be read:
    // only the second says so, and why.
    EXPECT_EQ(settings.ReadStored("card", {{"ling", "2"}}).unreadable,
              c.unreadable ? FileError::kInUse : FileError::kNone)
        << c.what;
    EXPECT_EQ(file.replaces, 0) << c.what;
  }
}

// The first start in an empty folder, then one change of each kind, then a second
// start that reads back what the first one stored.
TEST(ProfileSettings, FirstStartAndChangesGiveTheExampleFile) {
  MemoryFile file;
  ProfileSettings settings(file);
  EXPECT_EQ(settings.ReadSetting("card", "pifu", "28"), "28");
  EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), "2");
  EXPECT_TRUE(WriteOne(settings, "card", "ling", "1"));
  EXPECT_EQ(file.bytes, string("[card]\r\nling=1\r\n"));
  EXPECT_EQ(settings.ReadSetting("BT", "bt10", kZiDingYi), kZiDingYi);
  EXPECT_EQ(settings.ReadSetting("BT", "bt11", ""), "");
  EXPECT_EQ(file.bytes, string("[card]\r\nling=1\r\n"));  // reads never write

  EXPECT_TRUE(WriteOne(settings, "card", "pifu", NumberToText(12)));
  EXPECT_TRUE(WriteOne(settings, "BT", "bt10", "\xC6\xBD\xB0\xB2"));
  EXPECT_TRUE(WriteOne(settings, "BT", "bt11", "000001"));
  EXPECT_TRUE(WriteOne(settings, "card", "ling", "0"));
  EXPECT_EQ(file.bytes,
            string("[card]\r\nling=0\r\npifu=12\r\n[BT]\r\nbt10=\xC6\xBD\xB0\xB2\r\nbt11=000001\r\n"));

  ProfileSettings next_start(file);
  EXPECT_EQ(TextToNumber(next_start.ReadSetting("card", "pifu", "28")), 12);
  EXPECT_EQ(next_start.ReadSetting("card", "ling", "2"), "0");
  EXPECT_EQ(next_start.ReadSetting("BT", "bt10", kZiDingYi), "\xC6\xBD\xB0\xB2");
  EXPECT_EQ(next_start.ReadSetting("BT", "bt11", ""), "000001");
  EXPECT_EQ(next_start.ReadSetting("BT", "bt110", kZiDingYi), kZiDingYi);
}

TEST(ProfileSettings, EmptyNameIsStoredAndBeatsTheDefault) {
  MemoryFile file;
  ProfileSettings settings(file);
  EXPECT_TRUE(WriteOne(settings, "BT", "bt10", ""));
  EXPECT_EQ(file.bytes, string("[BT]\r\nbt10=\r\n"));
  EXPECT_EQ(settings.ReadSetting("BT", "bt10", kZiDingYi), "");
}

TEST(ProfileSettings, EveryCallGoesToTheFile) {
  MemoryFile file;
  ProfileSettings settings(file);
  ASSERT_TRUE(WriteOne(settings, "card", "ling", "1"));
  file.bytes = "[card]\r\nling=0\r\npifu=5\r\n";  // edited by hand while running
  EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), "0");
  ASSERT_TRUE(WriteOne(settings, "card", "ling", "1"));
  EXPECT_EQ(file.bytes, string("[card]\r\nling=1\r\npifu=5\r\n"));  // the hand edit is kept

  file.bytes.reset();  // deleted while running
  EXPECT_EQ(settings.ReadSetting("card", "pifu", "28"), "28");
  ASSERT_TRUE(WriteOne(settings, "card", "ling", "0"));
  EXPECT_EQ(file.bytes, string("[card]\r\nling=0\r\n"));
}

TEST(ProfileSettings, FailedWritesLeaveTheFileAsItWas) {
  const string old = "[card]\r\nling=1\r\npifu=7\r\n[BT]\r\nbt10=a\r\n";
  struct Case {
    const char* what;
    bool replace_fails, unreadable;
    string section, key;
    int replaces;
  } cases[] = {
      {"replacement fails", true, false, "card", "ling", 1},
      // Writing without having read the file would throw away every other setting.
      {"file cannot be read", false, true, "card", "ling", 0},
      {"name cannot be stored", false, false, "card", "li\nng", 0},
  };
  for (const auto& c : cases) {
    MemoryFile file;
    file.bytes = old;
    file.replace_fails = c.replace_fails;
    file.unreadable = c.unreadable;
    ProfileSettings settings(file);
    EXPECT_FALSE(WriteOne(settings, c.section, c.key, "0")) << c.what;
    EXPECT_EQ(file.bytes, old) << c.what;
    EXPECT_EQ(file.replaces, c.replaces) << c.what;
    file.unreadable = false;
    EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), "1") << c.what;
  }

  // With no file at all a failed write leaves no file.
  MemoryFile none;
  none.replace_fails = true;
  ProfileSettings settings(none);
  EXPECT_FALSE(WriteOne(settings, "card", "ling", "1"));
  EXPECT_FALSE(none.bytes.has_value());
  EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), "2");
}

// What the start-up reads, in its order: the skin, the sound switch, then name
// and code of each code button.
std::vector<std::pair<string, string>> StartUpReads() {
  std::vector<std::pair<string, string>> reads = {{"card", "pifu"}, {"card", "ling"}};
  for (int slot : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}) {
    reads.push_back({"BT", "bt" + std::to_string(slot) + "0"});
    reads.push_back({"BT", "bt" + std::to_string(slot) + "1"});
  }
  return reads;
}

// Another process must never come between a load and the replace built from
// it, nor see the file in the middle of a replace.
TEST(ProfileSettings, EveryLoadAndReplaceHoldsTheLock) {
  MemoryFile file;
  file.bytes = "[card]\r\nling=1\r\n";
  ProfileSettings settings(file);
  settings.ReadSetting("card", "ling", "2");
  EXPECT_TRUE(WriteOne(settings, "card", "pifu", "3"));
  EXPECT_EQ(settings.WriteSettings("BT", {{"bt10", "a"}, {"bt11", "1"}}), FileError::kNone);
  file.bytes.reset();
  settings.ReadSetting("card", "ling", "2");
  EXPECT_TRUE(WriteOne(settings, "card", "ling", "0"));
  EXPECT_EQ(file.unlocked, 0);
  EXPECT_EQ(file.held, 0) << "every lock is given back";
  EXPECT_EQ(file.locks, 5);
  EXPECT_EQ(file.replaces, 3);
}

// A keypad that hangs holding the lock: writes fail (and are reported), reads
// still get the file.
TEST(ProfileSettings, LockNotHadFailsWritesButNotReads) {
  MemoryFile file;
  file.bytes = "[card]\r\nling=0\r\n";
  file.lock_refused = true;
  ProfileSettings settings(file);
  EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), "0");
  EXPECT_EQ(settings.WriteSettings("card", {{"ling", "1"}}), FileError::kInUse);
  EXPECT_EQ(file.replaces, 0);
  EXPECT_EQ(file.bytes, string("[card]\r\nling=0\r\n"));
}

// A start-up makes 26 reads; a large file must be parsed once, not 26 times,
// and again only when it has changed (by the other build, by hand or by us).
TEST(ProfileSettings, ParsesOncePerVersionOfTheFile) {
  MemoryFile file;
  file.bytes = "[card]\r\nling=0\r\npifu=7\r\n[BT]\r\nbt10=a\r\nbt11=600036\r\n" + string(1 << 20, ';');
  ProfileSettings settings(file);
  for (const auto& [section, key] : StartUpReads()) settings.ReadSetting(section, key, "");
  EXPECT_EQ(settings.parses(), 1);
  EXPECT_EQ(file.full_loads, 1);
  EXPECT_EQ(file.loads, 26) << "but each read looks whether the file changed";

  // The other build stores a code button meanwhile: seen at the next read.
  file.bytes = "[card]\r\nling=0\r\npifu=7\r\n[BT]\r\nbt10=b\r\nbt11=000001\r\n";
  EXPECT_EQ(settings.ReadSetting("BT", "bt11", ""), "000001");
  EXPECT_EQ(settings.ReadSetting("BT", "bt10", ""), "b");
  EXPECT_EQ(settings.parses(), 2);

  // Our own write makes a new file too.
  EXPECT_TRUE(WriteOne(settings, "card", "ling", "1"));
  EXPECT_EQ(settings.parses(), 2) << "the write works on what was parsed";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), "1");
  EXPECT_EQ(settings.parses(), 3);

  // Deleted, then written anew by hand.
  file.bytes.reset();
  EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), "2");
  file.bytes = "[card]\r\nling=0\r\n";
  EXPECT_EQ(settings.ReadSetting("card", "ling", "2"), "0");
  EXPECT_EQ(settings.parses(), 4);
}

// Several keys at once (a start-up's 24 code-button values): each value as a
// single read gives it, all from one look at the file under one lock.
TEST(ProfileSettings, SeveralKeysComeFromOneLook) {
  const SettingValues keys = {{"bt10", kZiDingYi}, {"bt11", ""}, {"bt20", kZiDingYi}, {"bt21", "-"}};
  struct Case {
    const char* what;
    std::optional<string> file;
    bool unreadable;
    std::vector<string> values;
  } cases[] = {
      {"no file", std::nullopt, false, {kZiDingYi, "", kZiDingYi, "-"}},
      {"unreadable file", "[BT]\r\nbt10=a\r\n", true, {kZiDingYi, "", kZiDingYi, "-"}},
      {"some stored", "[BT]\r\nbt10=a\r\nbt11=600036\r\nbt21=\r\n", false, {"a", "600036", kZiDingYi, ""}},
      {"other section only", "[card]\r\nbt10=a\r\n", false, {kZiDingYi, "", kZiDingYi, "-"}},
      {"names in other case", "[bt]\r\nBT20=b\r\n", false, {kZiDingYi, "", "b", "-"}},
  };
  for (const auto& c : cases) {
    MemoryFile file;
    file.bytes = c.file;
    file.unreadable = c.unreadable;
    ProfileSettings settings(file);
    EXPECT_EQ(settings.ReadSettings("BT", keys), c.values) << c.what;
    EXPECT_EQ(file.loads, 1) << c.what;
    EXPECT_EQ(file.locks, 1) << c.what;
    EXPECT_EQ(file.unlocked, 0) << c.what;
    EXPECT_EQ(file.held, 0) << c.what;
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(settings.ReadSetting("BT", keys[i].first, keys[i].second), c.values[i]) << c.what;
    }
  }
}

// A code button's name and code: one load, one replace, both keys or neither.
TEST(ProfileSettings, SeveralKeysGoInOneReplace) {
  MemoryFile file;
  file.bytes = "[card]\r\nling=1\r\n[BT]\r\nbt10=old\r\n";
  ProfileSettings settings(file);
  EXPECT_EQ(settings.WriteSettings("BT", {{"bt10", kZiDingYi}, {"bt11", "600036"}}), FileError::kNone);
  EXPECT_EQ(file.replaces, 1);
  EXPECT_EQ(file.bytes, "[card]\r\nling=1\r\n[BT]\r\nbt10=" + kZiDingYi + "\r\nbt11=600036\r\n");

  // A name that cannot be stored stops the whole write, also the key before it.
  EXPECT_EQ(settings.WriteSettings("BT", {{"bt20", "x"}, {"bt2\n1", "1"}}), FileError::kBadName);
  EXPECT_EQ(file.replaces, 1);
  EXPECT_EQ(settings.ReadSetting("BT", "bt20", "absent"), "absent");
}

TEST(ProfileSettings, SaysWhyAWriteFailed) {
  struct Case {
    const char* what;
    bool unreadable, replace_fails, lock_refused;
    FileError error;
  } cases[] = {
      {"written", false, false, false, FileError::kNone},
      {"file held by another program", true, false, false, FileError::kInUse},
      {"replace fails", false, true, false, FileError::kDiskFull},
      {"lock not had", false, false, true, FileError::kInUse},
  };
  for (const auto& c : cases) {
    MemoryFile file;
    file.bytes = "[card]\r\nling=1\r\n";
    file.unreadable = c.unreadable;
    file.replace_fails = c.replace_fails;
    file.lock_refused = c.lock_refused;
    ProfileSettings settings(file);
    EXPECT_EQ(settings.WriteSettings("card", {{"ling", "0"}}), c.error) << c.what;
  }
}

TEST(TextToNumber, ReadsWhatUsersStore) {
  struct Case {
    string text;
    int number;
  } cases[] = {
      {"12", 12},
      {"\xA3\xB1\xA3\xB2", 12},  // full-width digits
      {"", 0},
      {"abc", 0},
      {"-5", -5},
      {"+8", 8},
      {"\xA3\xAD\xA3\xB5", -5},          // full-width minus and five
      {"\xA1\xA1\xA3\xB1\xA3\xB2", 12},  // ideographic space first
      {"1\xA3\xB2", 12},                 // ASCII and full-width mixed
      {" 7x", 7},
      {"\t 33 ", 33},
      {"0012", 12},
      {"- 5", 0},
      {"x12", 0},
      {"1 2", 1},
      {string("\xD7\xD4") + "12", 0},  // another double-byte character stops the number
      {"\xA3\x41", 0},                 // A3 with a second byte outside the full-width range
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
      {string(5000, '9'), INT_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToNumber(c.text), c.number) << c.text;
}

TEST(NumberToText, PlainDecimal) {
  struct Case {
    int number;
    const char* text;
  } cases[] = {
      {12, "12"}, {0, "0"}, {33, "33"}, {-5, "-5"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToText(c.number), c.text);
    EXPECT_EQ(TextToNumber(c.text), c.number);
  }
}

TEST(RunDirectory, FolderOfTheExecutable) {
  struct Case {
    std::wstring exe, directory, settings;
  } cases[] = {
      {L"C:\\keypad.exe", L"C:", L"C:\\SN.ini"},
      {L"C:\\Tools\\Keypad\\keypad.exe", L"C:\\Tools\\Keypad", L"C:\\Tools\\Keypad\\SN.ini"},
      // U+4E57 is 81 5C in GBK: its second byte is a backslash there, not in wide text.
      {L"D:\\\u4E57\\keypad.exe", L"D:\\\u4E57", L"D:\\\u4E57\\SN.ini"},
      {L"D:\\x\u4E57\\keypad.exe", L"D:\\x\u4E57", L"D:\\x\u4E57\\SN.ini"},
      {L"\\\\?\\C:\\a\\keypad.exe", L"\\\\?\\C:\\a", L"\\\\?\\C:\\a\\SN.ini"},
      {L"\\\\server\\share\\keypad.exe", L"\\\\server\\share", L"\\\\server\\share\\SN.ini"},
      {L"keypad.exe", L"", L"\\SN.ini"},
      {L"", L"", L"\\SN.ini"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryOf(c.exe), c.directory);
    EXPECT_EQ(SettingsPath(DirectoryOf(c.exe)), c.settings);
  }
}

}  // namespace
}  // namespace keypad
