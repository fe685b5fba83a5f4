// The two-monitor display's shared helpers: see monitors.h.
#include "monitors.h"

#include <string>
#include <vector>

#include "helpers.h"

namespace e2e {

Layout LayoutOf(const Run& run) {
  if (run.two_monitors == "left") return Layout{{0, 0, 1280, 1024}, {-1024, 0, 0, 768}, -1};
  return Layout{{0, 0, 1280, 1024}, {1280, 0, 2304, 768}, +1};
}

bool OnTwoMonitors(Run& run) {
  return run.checks.Expect(
      !run.two_monitors.empty(),
      "the runner gives this scenario its two-monitor display (--two-monitors right|left)");
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(handle, &info)) {
    reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
        Monitor{handle, info.rcMonitor, info.rcWork, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return TRUE;
}

}  // namespace

std::vector<Monitor> Monitors() {
  std::vector<Monitor> list;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::string MonitorsText(const std::vector<Monitor>& list) {
  std::string text;
  for (const Monitor& m : list) {
    text += (text.empty() ? "" : "; ") + RectText(m.rect) + (m.primary ? " primary" : "") + ", work area " +
            RectText(m.work);
  }
  return text.empty() ? "none" : text;
}

const Monitor* MonitorAt(const std::vector<Monitor>& list, const RECT& rect) {
  for (const Monitor& m : list) {
    if (EqualRect(&m.rect, &rect)) return &m;
  }
  return nullptr;
}

std::string PointText(POINT p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

bool Ok(const std::string& reply) {
  return reply.rfind("ok", 0) == 0;
}

bool SetSecondMonitor(Run& run, bool on) {
  auto& c = run.checks;
  const char* what = on ? "the second monitor comes back" : "the second monitor goes away";
  const DWORD start = GetTickCount();
  const std::string reply = probe::AskHost(std::string("second-monitor ") + (on ? "on" : "off"));
  if (!c.Expect(Ok(reply), std::string("the runner: ") + what + " in X", reply)) return false;
  const Layout layout = LayoutOf(run);
  const size_t count = on ? 2 : 1;
  std::vector<Monitor> seen;
  const bool changed = probe::WaitUntil(
      [&] {
        seen = Monitors();
        return seen.size() == count && MonitorAt(seen, layout.primary) &&
               (!on || MonitorAt(seen, layout.second));
      },
      10000);
  const bool ok = c.Expect(changed,
                           std::string(what) + ": Wine shows " + std::to_string(count) + " monitor" +
                               (on ? "s" : "") + " within 10 s",
                           MonitorsText(seen));
  c.Note(std::string(what) + ": Wine showed it " + std::to_string(GetTickCount() - start) +
         " ms after the request");
  return ok;
}

const Monitor* MonitorHolding(const std::vector<Monitor>& list, const RECT& window) {
  for (const Monitor& m : list) {
    if (Inside(window, m.work)) return &m;
  }
  return nullptr;
}

RECT WorkAreaAt(const RECT& monitor) {
  const std::vector<Monitor> list = Monitors();
  const Monitor* m = MonitorAt(list, monitor);
  return m ? m->work : RECT{0, 0, 0, 0};
}

bool Following(const Run& run) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(run.main, nullptr), &info) && info.hwndCapture == run.main;
}

std::string Request(const char* request, POINT p) {
  return std::string(request) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

void DragInSteps(Run& run, POINT from, POINT to, const std::string& what) {
  auto& c = run.checks;
  const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
  std::string reply = probe::AskHost(Request("press", from));
  c.Expect(Ok(reply), "the runner presses on " + PointText(from) + " to drag " + what, reply);
  c.Expect(probe::WaitUntil([&] { return Following(run); }, 3000),
           "the keypad follows the pointer after the press (it holds the capture)");
  for (POINT step : {middle, to}) {
    reply = probe::AskHost(Request("move", step));
    c.Expect(Ok(reply), "the runner moves the pressed pointer to " + PointText(step), reply);
    Sleep(100);
  }
  reply = probe::AskHost(Request("release", to));
  c.Expect(Ok(reply), "the runner releases the pointer at " + PointText(to), reply);
  c.Expect(probe::WaitUntil([&] { return !Following(run); }, 3000), "the keypad's move ends at the release");
}

}  // namespace e2e
