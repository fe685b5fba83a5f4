// The virtual-key codes the keypad sends, without pulling in <windows.h>.
#pragma once

namespace keypad::vk {

constexpr int kBack = 0x08;
constexpr int kReturn = 0x0D;
constexpr int kControl = 0x11;
constexpr int kEscape = 0x1B;
constexpr int kPrior = 0x21;
constexpr int kNext = 0x22;
constexpr int kLeft = 0x25;
constexpr int kUp = 0x26;
constexpr int kRight = 0x27;
constexpr int kDown = 0x28;
constexpr int kInsert = 0x2D;
constexpr int kDelete = 0x2E;
constexpr int k0 = 0x30;
constexpr int kZ = 0x5A;
constexpr int kDecimal = 0x6E;
constexpr int kF3 = 0x72;
constexpr int kF4 = 0x73;
constexpr int kF5 = 0x74;
constexpr int kF6 = 0x75;
constexpr int kF12 = 0x7B;

// Whether a keyboard sends the key as an extended one: the arrows, INSERT,
// DEL, Page Up and Page Down of the block beside the letters. Without the
// flag, a program that reads more than the virtual-key code (the physical
// key, raw input) sees the numeric pad's keys of the same scan codes.
constexpr bool IsExtended(int key) {
  switch (key) {
    case kPrior:
    case kNext:
    case kLeft:
    case kUp:
    case kRight:
    case kDown:
    case kInsert:
    case kDelete:
      return true;
    default:
      return false;
  }
}

constexpr int Digit(int d) {
  return k0 + d;
}
constexpr int Chord(int key1, int key2) {
  return key1 | key2 << 8;
}

}  // namespace keypad::vk
