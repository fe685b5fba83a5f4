#include "settings/file_replace.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace keypad {
namespace {

using std::string;
using std::wstring;
using Kind = FileSteps::Kind;
using State = SettingsFile::State;

// A folder in memory whose every step can be made to fail: the steps are
// numbered as they come, and any of them can fail, or every step from one on
// (a disk that goes away for good). Looking whether a file is there is no step.
//
// Swap works as ReplaceFileW with a backup name: it moves the old file to the
// backup name, then the new one to the file's name, and can stop between the
// two; with `swap_undoes_itself` it then puts the old file back itself.
class FakeFolder : public FileSteps {
 public:
  struct File {
    string bytes;
    bool read_only = false;
  };

  Kind Look(const wstring& path) override {
    auto it = files.find(path);
    if (it == files.end()) return Kind::kMissing;
    return it->second.read_only ? Kind::kReadOnlyFile : Kind::kFile;
  }
  SettingsFile::Contents Read(const wstring& path, const SettingsFile::Stamp*) override {
    if (Fails("read")) return {State::kUnreadable, "", {}, SaveError::kInUse};
    auto it = files.find(path);
    if (it == files.end()) return {State::kAbsent, "", {}, SaveError::kNone};
    return {State::kPresent, it->second.bytes, {}, SaveError::kNone};
  }
  SaveError WriteTemp(const wstring& beside, const string& content, wstring* made) override {
    if (Fails("write temp")) return SaveError::kDiskFull;
    *made = beside + L"." + std::to_wstring(++temps) + L".tmp";
    files[*made] = {content};
    return SaveError::kNone;
  }
  SaveError Swap(const wstring& target, const wstring& replacement, const wstring& backup) override {
    if (Fails("swap: old file aside")) return SaveError::kInUse;
    files[backup] = files.at(target);
    files.erase(target);
    if (Fails("swap: new file in")) {
      if (swap_undoes_itself) {
        files[target] = files.at(backup);
        files.erase(backup);
      }
      return SaveError::kFailed;
    }
    files[target] = files.at(replacement);
    files.erase(replacement);
    return SaveError::kNone;
  }
  SaveError Move(const wstring& from, const wstring& to) override {
    if (Fails("move") || !files.count(from)) return SaveError::kFailed;
    files[to] = files.at(from);
    files.erase(from);
    return SaveError::kNone;
  }
  SaveError Remove(const wstring& path) override {
    if (Fails("remove")) {
      ++removes_failed;
      return SaveError::kDenied;
    }
    files.erase(path);
    return SaveError::kNone;
  }

  std::vector<wstring> Temps() const {
    std::vector<wstring> out;
    for (const auto& [name, file] : files) {
      if (name.size() > 4 && name.compare(name.size() - 4, 4, L".tmp") == 0) out.push_back(name);
    }
    return out;
  }

  std::map<wstring, File> files;
  std::vector<string> steps;  // every step tried, in order
  std::set<int> failing;      // the numbers of the steps that fail
  int fail_from = INT_MAX;    // and every step from this one on
  bool swap_undoes_itself = false;
  int removes_failed = 0;

 private:
  bool Fails(const char* step) {
    const int n = static_cast<int>(steps.size());
    steps.push_back(step);
    return failing.count(n) || n >= fail_from;
  }
  int temps = 0;
};

const SettingsPaths kPaths = PathsOf(L"C:\\keypad\\SN.ini");
const string kOld = "[card]\r\nling=1\r\n[BT]\r\nbt10=a\r\nbt11=600036\r\n";
const string kNew = "[card]\r\nling=0\r\n[BT]\r\nbt10=a\r\nbt11=600036\r\n";

// What a load finds afterwards, failures switched off.
std::optional<string> Loaded(FakeFolder& folder) {
  folder.failing.clear();
  folder.fail_from = INT_MAX;
  const SettingsFile::Contents c = LoadSettingsFile(folder, kPaths, nullptr);
  if (c.state == State::kAbsent) return std::nullopt;
  EXPECT_EQ(c.state, State::kPresent);
  return c.bytes;
}

TEST(ReplaceSettingsFile, BackupNameIsBesideTheFile) {
  EXPECT_EQ(kPaths.file, L"C:\\keypad\\SN.ini");
  EXPECT_EQ(kPaths.backup, L"C:\\keypad\\SN.ini.replacing");
}

TEST(ReplaceSettingsFile, WithoutFailuresLeavesOnlyTheNewFile) {
  struct Case {
    const char* what;
    std::map<wstring, FakeFolder::File> before;
    std::vector<string> steps;
  } cases[] = {
      {"an old file",
       {{kPaths.file, {kOld}}},
       {"write temp", "swap: old file aside", "swap: new file in", "remove"}},
      {"no file", {}, {"write temp", "move"}},
      // What a failed swap left under the backup name is out of date now.
      {"an old file left under the backup name", {{kPaths.backup, {kOld}}}, {"write temp", "move", "remove"}},
  };
  for (const auto& c : cases) {
    FakeFolder folder;
    folder.files = c.before;
    EXPECT_EQ(ReplaceSettingsFile(folder, kPaths, kNew), SaveError::kNone) << c.what;
    EXPECT_EQ(folder.steps, c.steps) << c.what;
    ASSERT_EQ(folder.files.size(), 1u) << c.what;
    EXPECT_EQ(folder.files.begin()->first, kPaths.file) << c.what;
    EXPECT_EQ(folder.files.begin()->second.bytes, kNew) << c.what;
  }
}

TEST(ReplaceSettingsFile, ReadOnlyFileIsLeftAlone) {
  FakeFolder folder;
  folder.files[kPaths.file] = {kOld, true};
  EXPECT_EQ(ReplaceSettingsFile(folder, kPaths, kNew), SaveError::kReadOnly);
  EXPECT_TRUE(folder.steps.empty());
  EXPECT_EQ(folder.files.at(kPaths.file).bytes, kOld);
}

// The swap stops with the old file under the backup name, and finishing it by
// hand fails too: the old file must come back under its own name, and only
// then may the new one go. Should even that fail, both stay.
TEST(ReplaceSettingsFile, HalfDoneSwapWhoseFinishFailsPutsTheOldFileBack) {
  struct Case {
    const char* what;
    std::set<int> failing;
    std::vector<string> steps;
    std::map<wstring, string> after;
  } cases[] = {
      {"the move back works",
       {2, 3},
       {"write temp", "swap: old file aside", "swap: new file in", "move", "move", "remove"},
       {{kPaths.file, kOld}}},
      {"the move back fails",
       {2, 3, 4},
       {"write temp", "swap: old file aside", "swap: new file in", "move", "move"},
       {{kPaths.backup, kOld}, {kPaths.file + L".1.tmp", kNew}}},
  };
  for (const auto& c : cases) {
    FakeFolder folder;
    folder.files[kPaths.file] = {kOld};
    folder.failing = c.failing;
    EXPECT_EQ(ReplaceSettingsFile(folder, kPaths, kNew), SaveError::kFailed) << c.what;
    EXPECT_EQ(folder.steps, c.steps) << c.what;
    std::map<wstring, string> after;
    for (const auto& [name, file] : folder.files) after[name] = file.bytes;
    EXPECT_EQ(after, c.after) << c.what;
    EXPECT_EQ(Loaded(folder), kOld) << c.what;
  }
}

// Any one or two steps of every replace made to fail, or a step and all that
// follow it: the file then holds the new bytes exactly when the replace says
// so, otherwise the old ones (or nothing, if there were none); and a temporary
// file is left only when it holds the only copy of the change (or could not be
// removed).
TEST(ReplaceSettingsFile, AnyFailingStepsKeepTheOldFileOrTheNew) {
  struct Start {
    const char* what;
    std::map<wstring, FakeFolder::File> files;
    std::optional<string> old;
  } starts[] = {
      {"an old file", {{kPaths.file, {kOld}}}, kOld},
      {"no file", {}, std::nullopt},
      {"an old file under the backup name", {{kPaths.backup, {kOld}}}, kOld},
  };
  int runs = 0;
  for (const Start& start : starts) {
    for (bool undoes : {false, true}) {
      // Failing steps bring recovery steps a clean run never takes; this many
      // covers them all.
      const int most = 10;
      std::vector<std::pair<std::set<int>, int>> failures;
      for (int j = 0; j < most; ++j) {
        failures.push_back({{}, j});
        for (int k = j; k < most; ++k) failures.push_back({{j, k}, INT_MAX});
      }
      for (const auto& [failing, from] : failures) {
        FakeFolder folder;
        folder.files = start.files;
        folder.swap_undoes_itself = undoes;
        folder.failing = failing;
        folder.fail_from = from;
        const SaveError result = ReplaceSettingsFile(folder, kPaths, kNew);
        string what = string(start.what) + (undoes ? ", swap undoes itself" : "") + ", failing:";
        for (int n : failing) what += " " + std::to_string(n);
        if (from != INT_MAX) what += " " + std::to_string(from) + " and on";
        const std::vector<wstring> temps = folder.Temps();
        const bool kept_on_purpose = !folder.files.count(kPaths.file) || folder.removes_failed > 0;
        const std::optional<string> now = Loaded(folder);
        if (result == SaveError::kNone) {
          EXPECT_EQ(now, kNew) << what;
          EXPECT_TRUE(temps.empty() || folder.removes_failed > 0) << what;
        } else {
          EXPECT_EQ(now, start.old) << what;
          EXPECT_TRUE(temps.empty() || kept_on_purpose) << what;
        }
        ++runs;
      }
    }
  }
  EXPECT_EQ(runs, 3 * 2 * (10 + 55));
}

TEST(LoadSettingsFile, FindsTheOldFileUnderTheBackupNameOnlyWhenTheFileIsMissing) {
  struct Case {
    const char* what;
    std::map<wstring, FakeFolder::File> files;
    std::optional<string> loaded;
  } cases[] = {
      {"the file", {{kPaths.file, {kNew}}}, kNew},
      {"the file and a backup left beside it", {{kPaths.file, {kNew}}, {kPaths.backup, {kOld}}}, kNew},
      {"a backup alone", {{kPaths.backup, {kOld}}}, kOld},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    FakeFolder folder;
    folder.files = c.files;
    EXPECT_EQ(Loaded(folder), c.loaded) << c.what;
  }
}

}  // namespace
}  // namespace keypad
