// The start-up and the end of the program as a whole, with nothing that needs
// a display, screen pixels, the tray or another process's memory: the smoke
// test the shipped 32-bit programs run under the user-mode emulator, where
// Wine draws nowhere (tests/e2e/scenarios.cmake). By hand on any build:
// tests/e2e/run-scenario standard start-up.
#include <windows.h>

#include <string>

#include "helpers.h"
#include "scenarios_skins.h"

namespace e2e {
namespace {

using skins::BuiltEngineBytes;
using skins::kEngineFile;

// The machine a PE file is built for (IMAGE_FILE_MACHINE_*), 0 if the bytes
// are no PE file.
WORD MachineOf(const std::string& bytes) {
  if (bytes.size() < sizeof(IMAGE_DOS_HEADER)) return 0;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0) return 0;
  const size_t at = static_cast<size_t>(dos->e_lfanew);
  if (bytes.size() < at + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER)) return 0;
  DWORD signature = 0;
  bytes.copy(reinterpret_cast<char*>(&signature), sizeof signature, at);
  if (signature != IMAGE_NT_SIGNATURE) return 0;
  IMAGE_FILE_HEADER header{};
  bytes.copy(reinterpret_cast<char*>(&header), sizeof header, at + sizeof signature);
  return header.Machine;
}

// The machine of the running driver, built in the same tree as the keypad.
WORD MachineOfThisBuild() {
  const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew)->FileHeader.Machine;
}

void ScenarioStartUp(Run& run) {
  auto& c = run.checks;
  c.Expect(FileBytes(kSettings) == "<missing>" && FileBytes(kEngineFile) == "<missing>",
           "the folder starts without SN.ini and SkinH_EL.dll");
  if (!StartKeypad(run)) return;
  wchar_t caption[64] = L"";
  GetWindowTextW(run.main, caption, 64);
  c.Expect(std::wstring(caption) == L"Mirevak3.2", "the main window's caption is Mirevak3.2", Utf8(caption));
  c.Expect(run.Control(run.edition.controls.size() - 1) != nullptr, "the window holds its last control");
  ExpectSettings(run, kSoundOn, "SN.ini is written at the first start");

  const std::string engine = FileBytes(kEngineFile);
  const std::string built = BuiltEngineBytes();
  c.Expect(!built.empty() && engine == built,
           "SkinH_EL.dll is written beside the exe, with the engine's bytes as built",
           std::to_string(engine.size()) + " bytes, built " + std::to_string(built.size()));
  c.Expect(MachineOf(engine) == MachineOfThisBuild(), "the engine is a library for this build's machine",
           probe::Hex(MachineOf(engine)) + ", this build " + probe::Hex(MachineOfThisBuild()));

  const std::string settings = FileBytes(kSettings);
  ExpectClosesCleanly(run);
  c.Expect(FileBytes(kSettings) == settings, "nothing is written to SN.ini at exit",
           Quoted(FileBytes(kSettings)));
}

[[maybe_unused]] const bool kAdded = AddScenarios({
    {"start-up", ScenarioStartUp, "the first start writes SN.ini and the engine, WM_CLOSE ends with 0",
     Runs::kByHand},
});

}  // namespace
}  // namespace e2e
