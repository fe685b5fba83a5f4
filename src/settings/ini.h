// The INI engine behind SN.ini: pure functions over the bytes of the whole file.
//
// Why our own instead of GetPrivateProfileStringA / WritePrivateProfileStringA: the
// profile functions rewrite the file in place (a crash mid-write loses every code
// button) and cannot run in native tests. Here a write only computes the new bytes;
// putting them on disk atomically is the job of a SettingsFile.
//
// The file's format, as read and written here:
// - Lines end in CR LF, LF or a lone CR; a last line without a line break counts.
//   New lines are always written with CR LF.
// - A section line is "[name]" (blanks around it and around the name are allowed,
//   text after the "]" is ignored). Key lines are "key=value"; the value is the text
//   after the first "=", without surrounding blanks (space and tab). Every other line
//   (blank lines, comments, junk, lines without "=") is no key and is kept byte for byte.
// - A value enclosed in a pair of double or single quotation marks is read without
//   them, as the system's profile functions read it ("平安" reads as 平安); only
//   the one pair at its two ends goes, and only when both marks are the same.
// - Names are matched without regard to ASCII case. Texts are GBK: the second byte of a
//   double-byte character is never folded and never taken for a "]".
// - Key lines before the first section belong to no section and are never matched.
// - When a section or a key occurs twice, the first one counts, for reads and writes.
// - A UTF-8 byte-order mark at the start of the file is skipped when reading and kept
//   when writing; no other conversion of the text takes place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keypad {

// A read hands back at most this many bytes of a value: what the program's
// 10240-byte read buffer holds besides its terminating zero. The cut never
// splits a double-byte character, so it may come back one byte shorter.
inline constexpr std::size_t kIniValueLimit = 10239;

// The value of `key` in the first section named `section` as IniValueAsRead gives
// it, also when it is empty; nullopt when the section or the key is absent.
std::optional<std::string> IniLookup(const std::string& file, const std::string& section,
                                     const std::string& key);

// The file read once for many lookups: IniIndex(file).Lookup(s, k) answers
// exactly as IniLookup(file, s, k), without going through the file again. It
// holds the file and 8 bytes per key line a lookup can reach.
class IniIndex {
 public:
  explicit IniIndex(std::string file);
  std::optional<std::string> Lookup(const std::string& section, const std::string& key) const;
  const std::string& file() const { return file_; }

 private:
  struct Entry {
    std::uint32_t hash;  // of the section's and the key's folded names
    std::uint32_t key_line;
  };
  std::string file_;
  std::vector<std::uint32_t> section_lines_;  // the first section of each name, in file order
  std::vector<Entry> entries_;                // their keys, by hash; equal hashes in file order
  bool indexed_ = false;                      // not for a file beyond 32-bit offsets
};

// The file with `key` in `section` set to `value`: an existing key keeps its line and
// only its value bytes change; a new key goes right after the last key line of its
// section (so blank lines that separate sections stay between them); a new section
// goes at the end of the file. The value is stored as IniStoredValue(value).
// nullopt when a name cannot be written so that it reads back as itself (a line
// break, a surrounding blank, a "]" in a section name, a "=" or a leading "[" in a
// key name, a section name ending in half a double-byte character).
std::optional<std::string> IniUpdate(const std::string& file, const std::string& section,
                                     const std::string& key, const std::string& value);

// What a value becomes on its way into a key line: cut at its first CR or LF (a line
// cannot hold more) and without surrounding blanks (a read would drop them anyway).
std::string IniStoredValue(const std::string& value);

// A value as a read returns it, from the text after the "=" without its blanks: a
// pair of the same quotation mark (" or ') at its two ends is dropped, then it is cut
// to at most kIniValueLimit bytes, not ending in half a double-byte character.
std::string IniValueAsRead(const std::string& stored);

}  // namespace keypad
