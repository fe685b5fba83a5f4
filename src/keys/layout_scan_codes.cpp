#include "keys/layout_scan_codes.h"

namespace keypad {

std::uint8_t LayoutScanCodes::ScanCodeInFront(int vk) {
  return TableOf(LayoutInFront())[static_cast<std::uint8_t>(vk)];
}

// The layout of the thread that will receive the key: the window in front's,
// whichever layout the keypad's own thread has. With no window in front the
// key reaches no program in particular, and the keypad's own layout (thread
// 0) is as good as any.
LayoutId LayoutScanCodes::LayoutInFront() {
  return layouts_.LayoutOf(layouts_.ThreadInFront());
}

const LayoutScanCodes::Table& LayoutScanCodes::TableOf(LayoutId layout) {
  auto found = tables_.find(layout);
  if (found == tables_.end()) found = tables_.emplace(layout, AskedOfTheSystem(layout)).first;
  return found->second;
}

LayoutScanCodes::Table LayoutScanCodes::AskedOfTheSystem(LayoutId layout) {
  Table table{};
  for (int vk = 0; vk < static_cast<int>(table.size()); ++vk) {
    table[static_cast<std::size_t>(vk)] = static_cast<std::uint8_t>(layouts_.ScanCode(vk, layout));
  }
  return table;
}

}  // namespace keypad
