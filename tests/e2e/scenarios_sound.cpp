// The click sound. With an audio server of its own (sound, sound-off) each
// fixed key plays the click once, quick clicks overlap, and with the switch
// off no audio device is even looked at.
//
// And on audio devices that do not play in real time. However long the keypad
// is clicked, its playings must stay few, its threads and memory stay flat,
// and every key must still go out, in order:
//  - clicks-null-device: ALSA's null device, the audio device of every
//    scenario without an audio server of its own. It hands its blocks back
//    at once, so every playing ends.
//  - clicks-stalled-device: a device that never finishes (the runner's pipe
//    that nobody reads). Every call on it waits for good, so the playings
//    that reached it never end: the limit on playings alive at once is all
//    that keeps the keypad's size bounded.
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "helpers.h"

namespace e2e {
namespace {

// What the keypad costs the system at one moment.
struct Footprint {
  bool ok = false;
  int threads = 0;            // Windows threads, as Toolhelp lists them
  double working_set_mb = 0;  // resident
  double private_mb = 0;      // resident and the process's own: no mapped files
};

// Under Wine another process's private bytes read as 0, so they come from the
// Linux side (RssAnon in /proc/<pid>/status); the working set Wine reports is
// the Linux resident size.
double StatusMb(const std::string& status, const char* field) {
  const std::string key = std::string("\n") + field + ":";
  const size_t at = status.find(key);
  return at == std::string::npos ? -1 : std::strtod(status.c_str() + at + key.size(), nullptr) / 1024.0;
}

Footprint Measure(const probe::Process& keypad, const std::wstring& linux_pid) {
  Footprint f;
  f.threads = probe::ThreadCount(keypad.id);
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(keypad.handle, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return f;
  }
  f.working_set_mb = counters.WorkingSetSize / (1024.0 * 1024.0);
  f.private_mb = counters.PrivateUsage / (1024.0 * 1024.0);
  if (!linux_pid.empty()) {
    std::string status;
    f.private_mb = probe::ReadWholeFile(L"Z:\\proc\\" + linux_pid + L"\\status", &status)
                       ? StatusMb("\n" + status, "RssAnon")
                       : -1;
  }
  f.ok = f.threads > 0 && f.working_set_mb > 0 && f.private_mb > 0;
  return f;
}

std::string Text(const Footprint& f) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%d threads, working set %.1f MB, private %.1f MB", f.threads,
                f.working_set_mb, f.private_mb);
  return f.ok ? buffer : std::string("unreadable (") + buffer + ")";
}

// Waits until the playings started so far have ended: the thread count back
// at `threads` or below, for at most `ms`.
Footprint Settled(const probe::Process& keypad, const std::wstring& linux_pid, int threads, DWORD ms) {
  probe::WaitUntil([&] { return probe::ThreadCount(keypad.id) <= threads; }, ms);
  Sleep(300);  // let the freed memory show
  return Measure(keypad, linux_pid);
}

// Every event of a '7' clicked `clicks` times, in order: press, release, ...
bool AllSevens(const std::vector<probe::KeyEvent>& seen, size_t clicks, std::string* why) {
  if (seen.size() != 2 * clicks) {
    *why = std::to_string(seen.size()) + " events for " + std::to_string(clicks) + " clicks";
    return false;
  }
  for (size_t i = 0; i < seen.size(); ++i) {
    const bool want_up = i % 2 == 1;
    if (seen[i].vk != '7' || seen[i].up() != want_up) {
      *why = "event " + std::to_string(i) + ": " + probe::Describe({seen[i]});
      return false;
    }
  }
  return true;
}

// The number of playings the keypad keeps alive at once, and how long a
// playing on a stalled device may live: its own length (115 ms), the wait
// before the reset, and the grace after it (about 2.7 s together). The
// settling waits below give it more than twice that.
constexpr int kPlayingsAtOnce = 8;
// Threads one playing brings: its worker, and the one Wine's audio driver runs
// for each open stream.
constexpr int kThreadsPerPlaying = 2;
constexpr DWORD kSettleMs = 8000;
constexpr size_t kClicks = 1000;
// Headroom over the settled start for threads: Wine starts a few of its own
// for the audio device on first use and may keep them.
constexpr int kThreadSlack = 3;
// Memory: a playing stuck on its device holds its thread, its stack and the
// driver's stream, about 1 MB, so a leak of them would add about 1 GB over
// 1,000 clicks; even a leaked buffer of the click's 2.5 kB would add 2.5 MB.
// Where the playings end, 8 MB leaves room for the heap's and Wine's own
// growth while catching any per-click leak above 8 kB. Where they cannot end,
// the eight stuck ones add their own (measured: 12 MB) on top.
constexpr double kMemorySlackMb = 8;
constexpr double kStuckPlayingsMb = 16;

enum class Device { kNull, kStalled };

void ClicksOn(Run& run, Device device) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  c.Expect(Checked(run.Control("选择框1")), "the sound is on at the first start");
  HWND seven = run.Control("按钮9");
  std::string why;
  const std::string exe_name = probe::Utf8(run.exe.substr(run.exe.find_last_of(L"\\/") + 1));
  const std::wstring linux_pid = probe::UnderWine() ? probe::LinuxPidOf(exe_name, &why) : L"";
  c.Expect(!probe::UnderWine() || !linux_pid.empty(), "the keypad's Linux process is found", why);

  // A first round opens the device and starts whatever threads Wine keeps for
  // it; what the keypad holds once those playings ended is the start line.
  const Footprint fresh = Measure(run.keypad, linux_pid);
  c.Note("after start-up: " + Text(fresh));
  for (int i = 0; i < 5; ++i) Click(seven);
  Footprint base = Settled(run.keypad, linux_pid, fresh.threads + kThreadSlack, kSettleMs);
  c.Expect(base.ok, "the keypad's threads and memory can be read", Text(base));
  c.Note("after the first clicks: " + Text(base));
  const bool stalled = device == Device::kStalled;
  // On the stalled device some of the first playings may be stuck already:
  // count from a keypad without them.
  if (!stalled) {
    c.Expect(base.threads <= fresh.threads + kThreadSlack, "the first playings end",
             Text(base) + " against " + Text(fresh));
  }
  const int start_threads = std::min(base.threads, fresh.threads + kThreadSlack);

  recorder.Clear();
  int most_threads = 0;
  for (size_t i = 0; i < kClicks; ++i) {
    Click(seven);
    if (i % 25 == 0) {
      const int threads = probe::ThreadCount(run.keypad.id);
      if (threads > most_threads) most_threads = threads;
    }
  }
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(2 * kClicks, 10000, 200);
  c.Expect(AllSevens(seen, kClicks, &why),
           std::to_string(kClicks) + " clicks: every press and release of 7 arrives, in order", why);
  c.Note("most threads while clicking: " + std::to_string(most_threads));
  const int most_allowed = start_threads + kThreadsPerPlaying * kPlayingsAtOnce + kThreadSlack;
  c.Expect(most_threads <= most_allowed,
           "no more than " + std::to_string(kPlayingsAtOnce) + " playings alive at once",
           std::to_string(most_threads) + " threads, " + std::to_string(start_threads) + " at the start");

  // On the stalled device the playings that reached it stay, but no more of
  // them than the limit lets live.
  const int threads_left = stalled ? most_allowed : start_threads;
  const double memory_slack = kMemorySlackMb + (stalled ? kStuckPlayingsMb : 0);
  const std::string flat = "(within " + std::to_string(static_cast<int>(memory_slack)) + " MB)";
  const Footprint after = Settled(run.keypad, linux_pid, threads_left, kSettleMs);
  c.Note("after " + std::to_string(kClicks) + " clicks: " + Text(after));
  c.Expect(after.ok && after.threads <= threads_left,
           stalled ? "the stuck playings are no more than the limit"
                   : "every playing has ended: the thread count is back",
           Text(after) + " against " + Text(base));
  c.Expect(after.ok && after.working_set_mb <= base.working_set_mb + memory_slack,
           "the working set stays flat " + flat, Text(after) + " against " + Text(base));
  c.Expect(after.ok && after.private_mb <= base.private_mb + memory_slack,
           "the private bytes stay flat " + flat, Text(after) + " against " + Text(base));

  // Still a working keypad: a key types, and closing ends it cleanly even with
  // playings stuck on their device.
  ExpectKeyWorks(run, recorder, "after the clicks");
  ExpectClosesCleanly(run);
  recorder.Stop();
}

void ScenarioClicksNullDevice(Run& run) {
  ClicksOn(run, Device::kNull);
}

void ScenarioClicksStalledDevice(Run& run) {
  ClicksOn(run, Device::kStalled);
}

// ---- with an audio server of its own
// ------------------------------------------------------------------------

// Playings seen by the audio server since the last mark: streams opened, and
// the most open at the same time.
struct Audio {
  bool ok = false;
  int streams = 0;
  int peak = 0;
};

void MarkAudio(Run& run) {
  std::string reply = probe::AskHost("audio-mark");
  run.checks.Expect(reply.rfind("ok", 0) == 0, "the audio server is watched", reply);
}

Audio AudioSinceMark() {
  Sleep(800);  // the click lasts about 115 ms; give the server time to report its end
  std::string reply = probe::AskHost("audio-count");
  Audio audio;
  audio.ok = std::sscanf(reply.c_str(), "ok streams=%d peak=%d", &audio.streams, &audio.peak) == 2;
  return audio;
}

std::string AudioText(const Audio& a) {
  return a.ok ? "streams " + std::to_string(a.streams) + ", at once " + std::to_string(a.peak)
              : "no answer from the audio server";
}

void ScenarioSound(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  HWND box = SoundSwitch(run);
  c.Expect(Checked(box), "the sound is on at the first start");
  c.Expect(!HasAudioModules(run.keypad.id), "no audio device is touched before the first click");
  HWND seven = run.Control("按钮9");

  // The first playing also makes Wine look at its devices, which opens
  // streams of its own; count from the second one on.
  Click(seven);
  Audio warm = AudioSinceMark();
  c.Expect(HasAudioModules(run.keypad.id), "a click with the sound on opens the audio device");
  c.Note("first click: " + AudioText(warm));

  MarkAudio(run);
  recorder.Clear();
  Click(seven);
  Audio one = AudioSinceMark();
  c.Expect(one.ok && one.streams == 1, "one click plays the click once", AudioText(one));
  c.Expect(recorder.Events().size() == 2, "and sends its key", probe::Describe(recorder.Events()));

  MarkAudio(run);
  Click(seven);
  Click(seven);
  Audio two = AudioSinceMark();
  c.Expect(two.ok && two.streams == 2 && two.peak == 2, "two quick clicks give two playings that overlap",
           AudioText(two));

  Click(box);
  c.Expect(!Checked(box), "a click on 选择框1 turns the sound off");
  ExpectSettings(run, kSoundOff, "the switch");
  MarkAudio(run);
  recorder.Clear();
  Click(seven);
  Audio off = AudioSinceMark();
  c.Expect(off.ok && off.streams == 0, "with the sound off a key plays nothing", AudioText(off));
  c.Expect(recorder.Events().size() == 2, "but still sends its key", probe::Describe(recorder.Events()));

  Click(box);
  MarkAudio(run);
  Click(seven);
  Audio back = AudioSinceMark();
  c.Expect(back.ok && back.streams == 1, "switched on again, a key plays again", AudioText(back));

  // A key that is not sent is not heard: with the taskbar in front it would
  // land nowhere a trader types, so it does not go out, and the click that
  // would say it went is not played either.
  HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  if (c.Expect(taskbar && probe::MakeForeground(taskbar, 3000), "the taskbar comes to the front")) {
    MarkAudio(run);
    recorder.Clear();
    Click(seven);
    Audio nowhere = AudioSinceMark();
    c.Expect(nowhere.ok && nowhere.streams == 0, "a key with nowhere to go plays nothing",
             AudioText(nowhere));
    c.Expect(recorder.Events().empty(), "and sends nothing", probe::Describe(recorder.Events()));
  }
  recorder.Stop();
}

void ScenarioSoundOff(Run& run) {
  auto& c = run.checks;
  probe::KeyRecorder recorder;
  if (!c.Expect(recorder.Start(), "a low-level keyboard hook is installed")) return;
  c.Expect(WriteBytes(kSettings, kSoundOff), "SN.ini written by hand with the sound off");
  if (!StartTarget(run) || !StartKeypad(run) || !FocusTarget(run)) return;
  c.Expect(!Checked(SoundSwitch(run)), "选择框1 is unchecked");
  ExpectSettings(run, kSoundOff, "start-up leaves the file");
  MarkAudio(run);
  int keys = 0;
  recorder.Clear();
  for (size_t i = 0; i < run.edition.controls.size(); ++i) {
    if (run.edition.controls[i].action != Action::kKey) continue;
    Click(run.Control(i));
    ++keys;
  }
  std::vector<probe::KeyEvent> seen = recorder.WaitFor(static_cast<size_t>(2 * keys), 3000, 60);
  c.Expect(seen.size() == static_cast<size_t>(2 * keys), "every fixed key still types",
           std::to_string(seen.size()) + " events");
  Audio audio = AudioSinceMark();
  c.Expect(audio.ok && audio.streams == 0, "no click is played", AudioText(audio));
  c.Expect(!HasAudioModules(run.keypad.id), "no audio device is even looked at");
  ExpectSettings(run, kSoundOff, "the clicks leave the file");
  ExpectClosesCleanly(run);
  ExpectSettings(run, kSoundOff, "the exit leaves the file");
  recorder.Stop();
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"sound", ScenarioSound, "fixed keys play overlapping clicks, the switch silences them"},
    {"sound-off", ScenarioSoundOff, "SN.ini with the sound off: no audio at all"},
    {"clicks-null-device", ScenarioClicksNullDevice,
     "1,000 clicks with the sound on under ALSA's null device: few playings, flat threads and memory"},
    {"clicks-stalled-device", ScenarioClicksStalledDevice,
     "1,000 clicks with the sound on a device that never finishes: the same, stuck playings capped"},
});

}  // namespace
}  // namespace e2e
