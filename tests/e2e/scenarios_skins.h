// What the skin scenarios and the two-builds scenario share: the skin label,
// the engine's file beside the exe, the process's loaded modules, and the
// pixels a skin paints on the screen.
#pragma once

#include <windows.h>

#include <string>

#include "driver.h"

namespace e2e {
namespace skins {

// The engine's file in the keypad's folder.
constexpr wchar_t kEngineFile[] = L"run\\SkinH_EL.dll";

// "皮肤" and the number, as the label shows it.
std::wstring LabelFor(int number);
std::wstring LabelText(const Run& run);

// The engine DLL as the build made it: the bytes both programs embed.
std::string BuiltEngineBytes();

// What a rewrite of a file would change.
struct FileState {
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  ULONGLONG written = 0;  // last-write time
  std::string bytes;
  bool operator==(const FileState& other) const {
    return attributes == other.attributes && written == other.written && bytes == other.bytes;
  }
};
FileState StateOf(const wchar_t* path);
std::string Describe(const FileState& state);
// Gives the file a last-write time in the past, so that a rewrite shows.
bool BackdateFile(const wchar_t* path);

// Whether the process runs the engine from kEngineFile; `from` gets the path
// it runs it from (empty if it has none loaded).
bool RunsEngineFromFile(DWORD process_id, std::string* from = nullptr);

// Screen pixels once the window's last paint has reached the screen.
COLORREF PixelAt(HWND window, POINT screen);
// The main window's background in the gap right of its first control.
COLORREF BackgroundPixel(const Run& run);
// A button's face: a quarter of its width in, half its height down (clear of
// its border and its centred caption).
COLORREF FacePixel(HWND button);
// The plain system look: the main window's class background.
COLORREF PlainBackground();
// The window background skin `number` defines, read from the skin file the
// build made (engine/FORMAT.md); CLR_INVALID if it cannot be read.
COLORREF SkinBackground(int number);
std::string ColourText(COLORREF colour);

// The extended height shows the skin arrows and the label in both builds.
bool ShowExtendedHeight(Run& run);

}  // namespace skins
}  // namespace e2e
