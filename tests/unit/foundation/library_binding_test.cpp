/*
 * Checks how libraries are found and bound, through the RecordingLoader fake, which journals each
 * search change, each load (with its search mode, own+system or altered) and each free. Each test
 * is table-driven: a case sets the loader's fields, the call under test runs against a fresh
 * journal, and the journal must equal the case's list exactly, in order. For binding, a case also
 * says whether a non-null entry must come back. RestrictLibrarySearch needs no files; the two Bind
 * functions are judged by which paths they hand the loader and whether they free a module that
 * lacks the entry.
 */
#include "foundation/library_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fakes.h"

namespace keypad {
namespace {

using testing::Journal;
using testing::RecordingLoader;

// Paths written as the loader's `files` map keys them, so a load succeeds only when the code asks
// for exactly this string.
const std::wstring kExeFolder = L"C:\\Keypad";
const std::wstring kEngine = L"C:\\Keypad\\SkinH_EL.dll";
const std::wstring kWinmm = L"C:\\Windows\\system32\\winmm.dll";

TEST(RestrictLibrarySearch, TheSystemFolderWhereItCanBeHadElseNoCurrentDirectory) {
  struct Case {
    const char* what;
    bool can_restrict, default_search_taken;
    // The whole expected journal: any extra or reordered call fails the case.
    Journal journal;
  } cases[] = {
      {"a system with the search flags", true, true, {"search system folder by default"}},
      {"the call refused", true, false, {"search system folder by default", "drop current directory"}},
      {"an older system", false, true, {"drop current directory"}},
  };
  // Refused or unavailable, the search flags give way to dropping the current directory; taken,
  // nothing more is called.
  for (const auto& c : cases) {
    Journal journal;
    RecordingLoader loader(journal);
    loader.can_restrict = c.can_restrict;
    loader.default_search_taken = c.default_search_taken;
    // Loads nothing, so only search-restriction calls reach the journal.
    RestrictLibrarySearch(loader);
    EXPECT_EQ(journal, c.journal) << c.what;
  }
}

// The skin engine: the file beside the exe or nothing, whatever else the
// system's search would find (the current directory, a PATH folder: the
// bare name in `files` stands for those).
TEST(BindOwnLibrary, TakesTheFileBesideTheExeAndNothingElse) {
  // The one export the engine must have; a case offering "SkinH_Attach" instead shows that a near
  // name does not count.
  const std::vector<std::string> kAttach = {"SkinH_AttachRes"};
  struct Case {
    const char* what;
    std::wstring folder;
    std::map<std::wstring, std::vector<std::string>> files;
    bool can_restrict;
    // Whether the returned entry must be non-null.
    bool bound;
    Journal journal;
  } cases[] = {
      {"beside the exe",
       kExeFolder,
       {{kEngine, kAttach}},
       true,
       true,
       {"load C:\\Keypad\\SkinH_EL.dll own+system"}},
      {"beside the exe, an older system",
       kExeFolder,
       {{kEngine, kAttach}},
       false,
       true,
       {"load C:\\Keypad\\SkinH_EL.dll altered"}},
      {"missing beside the exe, one in the current directory or on PATH",
       kExeFolder,
       {{L"SkinH_EL.dll", kAttach}, {L"C:\\Users\\x\\SkinH_EL.dll", kAttach}},
       true,
       false,
       {"load C:\\Keypad\\SkinH_EL.dll own+system"}},
      {"beside the exe without the entry",
       kExeFolder,
       {{kEngine, {"SkinH_Attach"}}, {L"SkinH_EL.dll", kAttach}},
       true,
       false,
       {"load C:\\Keypad\\SkinH_EL.dll own+system", "free C:\\Keypad\\SkinH_EL.dll"}},
      {"the root of a drive",
       L"C:",
       {{L"C:\\SkinH_EL.dll", kAttach}},
       true,
       true,
       {"load C:\\SkinH_EL.dll own+system"}},
      {"a network share",
       L"\\\\server\\tools",
       {{L"\\\\server\\tools\\SkinH_EL.dll", kAttach}},
       true,
       true,
       {"load \\\\server\\tools\\SkinH_EL.dll own+system"}},
      // No full path to load from: "\SkinH_EL.dll" and "run\SkinH_EL.dll"
      // would go through the current drive and directory.
      {"no folder", L"", {{L"\\SkinH_EL.dll", kAttach}, {L"SkinH_EL.dll", kAttach}}, true, false, {}},
      {"a relative folder", L"run", {{L"run\\SkinH_EL.dll", kAttach}}, true, false, {}},
  };
  // A fresh journal and loader per case, so no module or journal line leaks from one case into the
  // next.
  for (const auto& c : cases) {
    Journal journal;
    RecordingLoader loader(journal);
    loader.files = c.files;
    loader.can_restrict = c.can_restrict;
    // The folder is joined to the name with a backslash: "C:" gives "C:\SkinH_EL.dll",
    // "\\server\tools" gives "\\server\tools\SkinH_EL.dll".
    void* entry = BindOwnLibrary(loader, c.folder, L"SkinH_EL.dll", "SkinH_AttachRes");
    EXPECT_EQ(entry != nullptr, c.bound) << c.what;
    EXPECT_EQ(journal, c.journal) << c.what;
  }
}

// winmm, user32: from the system folder only, never beside the exe or by a
// bare name.
TEST(BindSystemLibrary, TakesTheSystemFoldersCopyAndNothingElse) {
  // Listed in every case that should bind; the "without the entry" case offers only waveOutClose.
  const std::vector<std::string> kWave = {"waveOutOpen"};
  struct Case {
    const char* what;
    std::wstring file;
    std::wstring system_folder;
    std::map<std::wstring, std::vector<std::string>> files;
    bool bound;
    Journal journal;
  } cases[] = {
      {"in the system folder",
       L"winmm.dll",
       L"C:\\Windows\\system32",
       {{kWinmm, kWave}, {L"C:\\Keypad\\winmm.dll", kWave}},
       true,
       {"load C:\\Windows\\system32\\winmm.dll own+system"}},
      {"a name without an extension is a .dll",
       L"winmm",
       L"C:\\Windows\\system32",
       {{kWinmm, kWave}},
       true,
       {"load C:\\Windows\\system32\\winmm.dll own+system"}},
      {"missing from the system folder, planted beside the exe",
       L"winmm.dll",
       L"C:\\Windows\\system32",
       {{L"C:\\Keypad\\winmm.dll", kWave}, {L"winmm.dll", kWave}},
       false,
       {"load C:\\Windows\\system32\\winmm.dll own+system"}},
      {"without the entry",
       L"winmm.dll",
       L"C:\\Windows\\system32",
       {{kWinmm, {"waveOutClose"}}},
       false,
       {"load C:\\Windows\\system32\\winmm.dll own+system", "free C:\\Windows\\system32\\winmm.dll"}},
      {"no system folder known",
       L"winmm.dll",
       L"",
       {{L"\\winmm.dll", kWave}, {L"winmm.dll", kWave}},
       false,
       {}},
  };
  // The exe folder is never given here, so a copy beside the exe can only be reached by a search,
  // which these cases show never happens.
  for (const auto& c : cases) {
    Journal journal;
    RecordingLoader loader(journal);
    loader.files = c.files;
    loader.system_folder = c.system_folder;
    // An empty system folder must load nothing, since "\winmm.dll" would go through the current
    // drive.
    void* entry = BindSystemLibrary(loader, c.file, "waveOutOpen");
    EXPECT_EQ(entry != nullptr, c.bound) << c.what;
    EXPECT_EQ(journal, c.journal) << c.what;
  }
}

// Full means a drive letter followed by a backslash, a UNC share or a "\\?\" prefix; "\x.dll",
// "C:x.dll" and bare names all depend on the current drive or directory.
TEST(IsFullPath, OnlyPathsThatNeedNoSearch) {
  struct Case {
    std::wstring path;
    bool full;
  } cases[] = {
      {L"C:\\Keypad\\SkinH_EL.dll", true},
      {L"c:\\x.dll", true},
      {L"\\\\server\\share\\x.dll", true},
      {L"\\\\?\\C:\\x.dll", true},
      {L"x.dll", false},
      {L"run\\x.dll", false},
      {L"\\x.dll", false},    // the current drive's root
      {L"C:x.dll", false},    // the current directory of drive C
      {L"1:\\x.dll", false},  // no drive letter
      {L"", false},
      {L"\\\\", false},
  };
  // The wide path is narrowed char by char only to label a failure; the test paths are plain
  // ASCII.
  for (const auto& c : cases)
    EXPECT_EQ(IsFullPath(c.path), c.full) << std::string(c.path.begin(), c.path.end());
}

}  // namespace
}  // namespace keypad
