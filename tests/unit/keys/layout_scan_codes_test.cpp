#include "keys/layout_scan_codes.h"

#include <gtest/gtest.h>

#include <map>

#include "fakes/keyboard_layouts.h"
#include "foundation/virtual_keys.h"

namespace keypad {
namespace {

using testing::FakeKeyboardLayouts;
using testing::kFrench;
using testing::kGerman;
using testing::kUs;

// The key goes out with the scan code of the key it is on in the layout of
// the window in front: Ctrl+Z's Z, and the letters that move between layouts,
// carry that layout's; the digits and Ctrl, which stay, the same in all three.
TEST(LayoutScanCodes, TheKeyCarriesTheScanCodeOfTheLayoutInFront) {
  const struct {
    LayoutId layout;
    int vk;
    int scan;
  } cases[] = {
      {kUs, vk::kZ, 0x2C},       {kGerman, vk::kZ, 0x15},       {kFrench, vk::kZ, 0x11},
      {kUs, 'A', 0x1E},          {kGerman, 'A', 0x1E},          {kFrench, 'A', 0x10},
      {kUs, 'Y', 0x15},          {kGerman, 'Y', 0x2C},          {kFrench, 'Y', 0x15},
      {kUs, 'M', 0x32},          {kFrench, 'M', 0x27},          {kFrench, 'W', 0x2C},
      {kUs, vk::Digit(1), 0x02}, {kGerman, vk::Digit(1), 0x02}, {kFrench, vk::Digit(1), 0x02},
      {kUs, vk::Digit(0), 0x0B}, {kGerman, vk::Digit(0), 0x0B}, {kFrench, vk::Digit(0), 0x0B},
      {kUs, vk::kControl, 0x1D}, {kGerman, vk::kControl, 0x1D}, {kFrench, vk::kControl, 0x1D},
      {kFrench, 0x07, 0},  // on no key of the layout
  };
  for (const auto& c : cases) {
    FakeKeyboardLayouts layouts;
    LayoutScanCodes scans(layouts);
    layouts.in_front = c.layout;
    EXPECT_EQ(scans.ScanCodeInFront(c.vk), c.scan) << std::hex << "layout " << c.layout << ", key " << c.vk;
  }
}

// Windows keeps a layout for each thread, and the key goes to the thread of
// the window in front: that thread's layout gives the scan code, whichever
// layout the keypad's own thread has. Every key here sits on another key in
// the keypad's layout, so a scan code looked up there would differ.
TEST(LayoutScanCodes, TheLayoutIsTheWindowInFrontsThreadsNotTheKeypads) {
  const struct {
    LayoutId keypads;
    LayoutId in_front;
    int vk;
    int scan;
  } cases[] = {
      {kUs, kFrench, vk::kZ, 0x11},  {kUs, kFrench, 'A', 0x10},        {kUs, kFrench, 'Q', 0x1E},
      {kUs, kFrench, 'W', 0x2C},     {kUs, kFrench, 'M', 0x27},        {kFrench, kUs, vk::kZ, 0x2C},
      {kFrench, kUs, 'A', 0x1E},     {kUs, kGerman, vk::kZ, 0x15},     {kGerman, kUs, 'Y', 0x15},
      {kFrench, kGerman, 'Y', 0x2C}, {kGerman, kFrench, vk::kZ, 0x11},
  };
  for (const auto& c : cases) {
    FakeKeyboardLayouts layouts;
    layouts.keypads = c.keypads;
    layouts.in_front = c.in_front;
    ASSERT_NE(FakeKeyboardLayouts().ScanCode(c.vk, c.keypads), c.scan)
        << std::hex << "key " << c.vk << " is on the same key in layout " << c.keypads << ": no case";
    LayoutScanCodes scans(layouts);
    EXPECT_EQ(scans.ScanCodeInFront(c.vk), c.scan) << std::hex << "key " << c.vk << ", the keypad's layout "
                                                   << c.keypads << ", the window in front's " << c.in_front;
  }
}

// While no window is in front the key reaches no program in particular: the
// keypad's own layout serves, until a window is in front again.
TEST(LayoutScanCodes, WithNoWindowInFrontTheKeypadsOwnLayoutServes) {
  FakeKeyboardLayouts layouts;
  layouts.keypads = kFrench;
  layouts.in_front = kGerman;
  LayoutScanCodes scans(layouts);
  layouts.window_in_front = false;
  EXPECT_EQ(scans.ScanCodeInFront(vk::kZ), 0x11);
  layouts.window_in_front = true;
  EXPECT_EQ(scans.ScanCodeInFront(vk::kZ), 0x15);
}

// Ctrl+Z typed into windows of three layouts in turn, one keypad run: each
// Z takes the scan code of the layout in front at that key, also when a
// layout comes back to the front after another.
TEST(LayoutScanCodes, AnotherLayoutInFrontBetweenKeysChangesTheScanCode) {
  FakeKeyboardLayouts layouts;
  LayoutScanCodes scans(layouts);
  const struct {
    LayoutId in_front;
    int z_scan;
  } turns[] = {{kUs, 0x2C}, {kGerman, 0x15}, {kFrench, 0x11}, {kUs, 0x2C}, {kFrench, 0x11}, {kGerman, 0x15}};
  for (const auto& turn : turns) {
    layouts.in_front = turn.in_front;
    EXPECT_EQ(scans.ScanCodeInFront(vk::kControl), 0x1D) << std::hex << turn.in_front;
    EXPECT_EQ(scans.ScanCodeInFront(vk::kZ), turn.z_scan) << std::hex << turn.in_front;
  }
}

// Which layout is in front is asked at every key; each layout's table of all
// 256 keys once, when it is first in front, and never again.
TEST(LayoutScanCodes, EachLayoutsTableIsAskedOfTheSystemOnceWhenFirstInFront) {
  FakeKeyboardLayouts layouts;
  LayoutScanCodes scans(layouts);
  scans.ScanCodeInFront(vk::kZ);
  EXPECT_EQ(layouts.scan_codes_asked, (std::map<LayoutId, int>{{kUs, 256}}));

  int keys = 1;
  for (int round = 0; round < 3; ++round) {
    for (LayoutId layout : {kGerman, kUs, kFrench}) {
      layouts.in_front = layout;
      for (int vk : {vk::kControl, vk::kZ, vk::Digit(7), int{'A'}}) {
        scans.ScanCodeInFront(vk);
        ++keys;
      }
    }
  }
  EXPECT_EQ(layouts.in_front_asked, keys);
  EXPECT_EQ(layouts.scan_codes_asked, (std::map<LayoutId, int>{{kUs, 256}, {kGerman, 256}, {kFrench, 256}}));
}

}  // namespace
}  // namespace keypad
