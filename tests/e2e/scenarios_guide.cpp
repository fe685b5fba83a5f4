// The pictures of the user guide (docs/使用说明.md), taken of the real keypad
// with a few code buttons set up as a trader would have them: the normal
// arrangement, the compact layout, the extended height, and the button editor
// opened over the keypad. scripts/screenshots runs this and copies the
// pictures into docs/. The checks make sure each picture shows what its
// caption in the guide says.
#include <cstdio>
#include <string>

#include "helpers.h"

namespace e2e {
namespace {

// Four code buttons set up, the others still "自定义"; sound on, skin 28.
std::string GuideSettings() {
  return "[card]\r\nling=1\r\npifu=28\r\n[BT]\r\n"
         "bt10=" +
         Gbk("招商银行") +
         "\r\nbt11=600036\r\n"
         "bt20=" +
         Gbk("贵州茅台") +
         "\r\nbt21=600519\r\n"
         "bt30=" +
         Gbk("平安银行") +
         "\r\nbt31=000001\r\n"
         "bt110=" +
         Gbk("中国平安") +
         "\r\nbt111=601318\r\n"
         "bt40=" +
         Gbk("五粮液") + "\r\nbt41=000858\r\n";
}

RECT Union(const RECT& a, const RECT& b) {
  RECT u;
  UnionRect(&u, &a, &b);
  return u;
}

void Picture(Run& run, const std::string& name, const RECT& r) {
  probe::Settle(run.main);
  Sleep(300);  // let the last paint reach the screen
  char request[200];
  std::snprintf(request, sizeof request, "screenshot %s-guide-%s %ld %ld %ld %ld", run.edition.id,
                name.c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top);
  const std::string reply = probe::AskHost(request);
  run.checks.Expect(reply.rfind("ok", 0) == 0, "the picture " + name + " is saved", reply);
}

int Height(HWND window) {
  const RECT r = probe::WindowRect(window);
  return r.bottom - r.top;
}

void ScenarioGuidePictures(Run& run) {
  auto& c = run.checks;
  if (!c.Expect(WriteBytes(kSettings, GuideSettings()), "SN.ini with four code buttons is written")) return;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  // The target line shows where the keys go: a terminal, as a trader sees it.
  const std::wstring terminal = FromGbk(Gbk("交易终端 - 委托下单"));
  SetWindowTextW(run.target_window, terminal.c_str());
  c.Expect(probe::WaitUntil([&] { return probe::TextOf(TargetLine(run)) == L"→ " + terminal; }, 2000),
           "the target line shows the terminal", Utf8(probe::TextOf(TargetLine(run))));
  c.Expect(probe::TextOf(run.Control("自定义1")) == FromGbk(Gbk("招商银行")), "自定义1 reads 招商银行");
  c.Expect(Height(run.main) == run.edition.normal_height, "the normal height");
  Picture(run, "normal", probe::WindowRect(run.main));

  Click(run.Control("按钮24"));
  c.Expect(probe::TextOf(run.Control("按钮24")) == FromGbk(Gbk("常规▼")),
           "按钮24 reads 常规▼ in the compact layout");
  Picture(run, "compact", probe::WindowRect(run.main));
  Click(run.Control("按钮24"));

  Click(run.Control("扩展功能按钮"));
  c.Expect(Height(run.main) == run.edition.extended_height, "the extended height");
  Picture(run, "extended", probe::WindowRect(run.main));
  Click(run.Control("扩展功能按钮"));

  // The editor as a right click on 自定义1 opens it: over the keypad, with
  // the button's name and code in its boxes.
  PostMessageW(run.Control("自定义1"), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  HWND editor = probe::FindTopLevel(run.keypad.id, L"MirevakButtonEditor", 5000);
  if (!c.Expect(editor != nullptr, "a right click on 自定义1 opens the button editor")) return;
  probe::WaitUntil([&] { return IsWindowVisible(editor) != FALSE; }, 3000);
  probe::Settle(editor);
  Picture(run, "editor", Union(probe::WindowRect(run.main), probe::WindowRect(editor)));
  PostMessageW(editor, WM_CLOSE, 0, 0);
  c.Expect(probe::WaitUntil([&] { return !IsWindow(editor); }, 3000), "the editor closes");
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"guide-pictures", ScenarioGuidePictures, "the user guide's pictures: three arrangements and the editor"},
});

}  // namespace
}  // namespace e2e
