#include "target/target_line.h"

#include <vector>

#include "other_windows/window_in_front.h"

namespace keypad {

namespace {

const char kArrow[] = "→ ";
const char kPinnedArrow[] = "★钉住→ ";
const char kUntitled[] = "（无标题的窗口）";
const char kNowhere[] = "无处可输，请先点交易软件的输入框";
const char kPinnedClosed[] = "★钉住的窗口已关闭，点此取消";
const char kCodeStopped[] = "代码未输完：另一个窗口到了前面";
const char kPinnedGone[] = "钉住的窗口已关闭，按键未发送";
const char kPinRefused[] = "切不到钉住的窗口，按键未发送";
const char kNowhereNotSent[] = "无处可输，按键未发送";
const char kEllipsis[] = "…";

// The desktop behind every window: keys sent there do nothing a trader wants.
bool IsDesktop(const std::string& class_name) {
  return class_name == "Progman" || class_name == "WorkerW" || class_name == "#32769";
}

// The length of the GB18030 character at `i`: one byte below 0x80, four where
// the second byte is a digit, else two. A lead byte at the very end is one.
size_t CharLength(const std::string& text, size_t i) {
  const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
  if (byte(i) < 0x81 || byte(i) == 0xFF || i + 1 >= text.size()) return 1;
  const unsigned char second = byte(i + 1);
  if (second >= 0x30 && second <= 0x39) return i + 3 < text.size() ? 4 : 1;
  return 2;
}

std::string TitleOf(const WindowInFront& window) {
  return window.title.empty() ? kUntitled : window.title;
}

}  // namespace

bool KeysLandIn(const WindowInFront& window) {
  return window.id != 0 && !window.keypad && !IsDesktop(window.class_name) &&
         !IsShellTrayWindow(window.class_name);
}

std::string FitToWidth(const std::string& prefix, const std::string& title, int width,
                       const MeasureText& measure) {
  const std::string whole = prefix + title;
  if (measure(whole) <= width) return whole;
  // Where each character of the title ends: the longest cut that still fits
  // with "…" after it wins, found by halving (a measure is a call to the system).
  std::vector<size_t> ends;
  for (size_t i = 0; i < title.size(); i += CharLength(title, i)) ends.push_back(i);
  size_t low = 0, high = ends.size();  // ends[low] fits (the empty cut is taken to)
  while (high - low > 1) {
    const size_t mid = (low + high) / 2;
    if (measure(prefix + title.substr(0, ends[mid]) + kEllipsis) <= width) {
      low = mid;
    } else {
      high = mid;
    }
  }
  const std::string cut = prefix + title.substr(0, ends.empty() ? 0 : ends[low]) + kEllipsis;
  return measure(cut) <= width ? cut : prefix;
}

bool TitleChangeNeedsLook(std::uintptr_t window, std::uintptr_t in_front, std::uintptr_t pinned,
                          bool look_asked) {
  if (window == 0 || look_asked) return false;
  return window == in_front || window == pinned;
}

void TargetLine::InFront(const WindowInFront& window) {
  front_ = window;
  if (pinned_.id != 0 && window.id == pinned_.id) {
    pinned_ = window;
    pinned_there_ = true;
  }
}

void TargetLine::PinnedSeen(const WindowInFront& window, bool there) {
  if (pinned_.id == 0 || window.id != pinned_.id) return;
  if (there) pinned_ = window;
  pinned_there_ = there;
}

bool TargetLine::Tap() {
  notice_ = Notice::kNone;
  if (pinned_.id != 0) {
    Unpin();
    return true;
  }
  if (!KeysLandIn(front_)) return false;
  pinned_ = front_;
  pinned_there_ = true;
  return true;
}

void TargetLine::Unpin() {
  pinned_ = WindowInFront();
  pinned_there_ = false;
}

LineLook TargetLine::Look(int width, const MeasureText& measure) const {
  LineLook look;
  look.pinned = pinned_.id != 0;
  std::string prefix, title;
  switch (notice_) {
    case Notice::kCodeStopped:
      prefix = kCodeStopped;
      break;
    case Notice::kPinnedGone:
      prefix = kPinnedGone;
      break;
    case Notice::kPinRefused:
      prefix = kPinRefused;
      break;
    case Notice::kNowhere:
      prefix = kNowhereNotSent;
      break;
    case Notice::kNone:
      if (look.pinned && pinned_there_) {
        prefix = kPinnedArrow;
        title = TitleOf(pinned_);
      } else if (look.pinned) {
        prefix = kPinnedClosed;
      } else if (KeysLandIn(front_)) {
        prefix = kArrow;
        title = TitleOf(front_);
      } else {
        prefix = kNowhere;
      }
      break;
  }
  if (title.empty()) {
    // A notice too long for the line keeps its beginning.
    look.text = FitToWidth(std::string(), prefix, width, measure);
  } else {
    look.text = FitToWidth(prefix, title, width, measure);
  }
  return look;
}

}  // namespace keypad
