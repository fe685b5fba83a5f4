// The names and numbers that several programs must agree on: the keypad, the
// skin engine it loads (which dresses the label by its class) and the test
// programs that find its windows and controls from outside. Each is written
// here once; change one and every program that meets it follows.
//
// Only names by which one program finds another's windows live here; what a
// test expects to see (a caption, a size, a pace) it writes down itself, so
// that it can still catch the program getting one wrong.
//
// Portable on purpose (no <windows.h>): wide strings and plain numbers.
#pragma once

namespace keypad {

// ---- window classes ---------------------------------------------------------

constexpr wchar_t kMainClass[] = L"MirevakKeypad";
// The invisible tool window that owns the main window, so it gets no taskbar button.
constexpr wchar_t kOwnerClass[] = L"MirevakOwner";
// The skin label; the engine paints a window of this class whole from the skin.
constexpr wchar_t kLabelClass[] = L"MirevakLabel";
// The target line along the keypad's bottom edge, which the engine paints as
// a label; while the keys are pinned it carries the property below (any
// non-null value) and is painted in a colour of its own.
constexpr wchar_t kTargetLineClass[] = L"MirevakTargetLine";
constexpr wchar_t kPinnedProperty[] = L"MirevakPinned";
constexpr wchar_t kEditorClass[] = L"MirevakButtonEditor";
// On the keypad's main window: the DPI its controls are laid out at (the
// monitor's times the keypad's size), which the engine paints them at.
constexpr wchar_t kScaleProperty[] = L"MirevakScale";

// ---- the main window's controls and tray icon -----------------------------------

// A control's id is this plus its index in the edition table.
constexpr int kFirstControlId = 1000;
// The tray icon's id and its callback message (WM_APP + 100; WM_APP is 0x8000).
constexpr unsigned int kTrayId = 100;
constexpr unsigned int kTrayMessage = 0x8000 + 100;

// ---- the code button editor's controls ------------------------------------------

enum EditorControlId {
  kEditorNameLabel = 101,
  kEditorNameBox = 102,
  kEditorCodeLabel = 103,
  kEditorCodeBox = 104,
};

}  // namespace keypad
