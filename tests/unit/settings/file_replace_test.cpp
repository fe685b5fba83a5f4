#include "settings/file_replace.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
// After every step the folder is checked: the settings file must be there
// whole, old or new, at every moment, as a reader or a kill could see it.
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
    if (Fails("read")) return {State::kUnreadable, "", {}, FileError::kInUse};
    auto it = files.find(path);
    if (it == files.end()) return {State::kAbsent, "", {}, FileError::kNone};
    return {State::kPresent, it->second.bytes, {}, FileError::kNone};
  }
  FileError WriteTemp(const wstring& beside, const string& content, wstring* made) override {
    if (Fails("write temp")) return FileError::kDiskFull;
    *made = beside + L".new-" + std::to_wstring(++temps_);
    files[*made] = {content};
    Seen();
    return FileError::kNone;
  }
  FileError Move(const wstring& from, const wstring& to) override {
    if (Fails("move") || !files.count(from)) return FileError::kInUse;
    files[to] = files.at(from);
    files.erase(from);
    Seen();
    return FileError::kNone;
  }
  FileError Remove(const wstring& path) override {
    if (Fails("remove")) {
      ++removes_failed;
      return FileError::kDenied;
    }
    files.erase(path);
    Seen();
    return FileError::kNone;
  }

  std::map<wstring, File> files;
  std::vector<string> steps;                // every step tried, in order
  std::set<int> failing;                    // the numbers of the steps that fail
  int fail_from = INT_MAX;                  // and every step from this one on
  wstring watched;                          // the settings file
  std::vector<std::optional<string>> seen;  // what it held after each change
  int removes_failed = 0;

 private:
  bool Fails(const char* step) {
    const int n = static_cast<int>(steps.size());
    steps.push_back(step);
    return failing.count(n) || n >= fail_from;
  }
  void Seen() {
    auto it = files.find(watched);
    seen.push_back(it == files.end() ? std::nullopt : std::optional<string>(it->second.bytes));
  }
  int temps_ = 0;
};

const wstring kFile = L"C:\\keypad\\SN.ini";
const string kOld = "[card]\r\nling=1\r\n[BT]\r\nbt10=a\r\nbt11=600036\r\n";
const string kNew = "[card]\r\nling=0\r\n[BT]\r\nbt10=a\r\nbt11=600036\r\n";

std::map<wstring, string> Contents(const FakeFolder& folder) {
  std::map<wstring, string> out;
  for (const auto& [name, file] : folder.files) out[name] = file.bytes;
  return out;
}

TEST(ReplaceSettingsFile, WritesBesideThenRenamesOver) {
  struct Case {
    const char* what;
    std::optional<string> before;
  } cases[] = {{"an old file", kOld}, {"no file", std::nullopt}};
  for (const auto& c : cases) {
    FakeFolder folder;
    if (c.before) folder.files[kFile] = {*c.before};
    EXPECT_EQ(ReplaceSettingsFile(folder, kFile, kNew), FileError::kNone) << c.what;
    EXPECT_EQ(folder.steps, (std::vector<string>{"write temp", "move"})) << c.what;
    EXPECT_EQ(Contents(folder), (std::map<wstring, string>{{kFile, kNew}})) << c.what;
  }
}

TEST(ReplaceSettingsFile, ReadOnlyFileIsLeftAlone) {
  FakeFolder folder;
  folder.files[kFile] = {kOld, true};
  EXPECT_EQ(ReplaceSettingsFile(folder, kFile, kNew), FileError::kReadOnly);
  EXPECT_TRUE(folder.steps.empty());
  EXPECT_EQ(folder.files.at(kFile).bytes, kOld);
}

// Any one or two steps made to fail, or a step and all that follow it: at every
// moment the file holds its old bytes or the new ones (or, with none before,
// nothing or the new ones); at the end it holds the new bytes exactly when the
// replace says so, and the new file is gone unless removing it failed.
TEST(ReplaceSettingsFile, AnyFailingStepsKeepTheOldFileOrTheNew) {
  const std::optional<string> befores[] = {kOld, std::nullopt};
  int runs = 0;
  for (const std::optional<string>& before : befores) {
    const int most = 6;  // more than any replace takes
    std::vector<std::pair<std::set<int>, int>> failures;
    for (int j = 0; j < most; ++j) {
      failures.push_back({{}, j});
      for (int k = j; k < most; ++k) failures.push_back({{j, k}, INT_MAX});
    }
    for (const auto& [failing, from] : failures) {
      FakeFolder folder;
      folder.watched = kFile;
      if (before) folder.files[kFile] = {*before};
      folder.failing = failing;
      folder.fail_from = from;
      const FileError result = ReplaceSettingsFile(folder, kFile, kNew);
      string what = string(before ? "an old file" : "no file") + ", failing:";
      for (int n : failing) what += " " + std::to_string(n);
      if (from != INT_MAX) what += " " + std::to_string(from) + " and on";
      for (const std::optional<string>& moment : folder.seen) {
        EXPECT_TRUE(moment == before || moment == kNew) << what;
      }
      std::map<wstring, string> want;
      if (result == FileError::kNone) {
        want[kFile] = kNew;
      } else if (before) {
        want[kFile] = *before;
      }
      std::map<wstring, string> now = Contents(folder);
      if (folder.removes_failed > 0) now.erase(kFile + L".new-1");
      EXPECT_EQ(now, want) << what;
      ++runs;
    }
  }
  EXPECT_EQ(runs, 2 * (6 + 21));
}

}  // namespace
}  // namespace keypad
