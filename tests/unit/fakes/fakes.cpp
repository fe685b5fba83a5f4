/*
 * Test doubles for the interfaces the keypad program uses: window, key output, settings, message
 * boxes, waits, editor, skin engine, startup marks, key target and library loader. Each one
 * appends a short text line to one shared Journal, so a test can assert the order of everything
 * the program did. Several also keep state a test can preset or inspect, and the `during`
 * callbacks let a test act while a call is in progress. Rig builds every fake over one journal and
 * hands references to them to the keypad under test.
 */
#include "fakes/fakes.h"

#include <stdexcept>

namespace keypad::testing {

FakeWindow::FakeWindow(const Edition& edition, Journal& journal) : edition_(edition), journal_(journal) {
  // Controls are keyed by name, so a repeated name in the edition overwrites the same entry's
  // caption and position.
  for (const auto& c : edition.controls) {
    Control& control = controls[c.name];
    control.caption = c.caption;
    control.left = c.left;
    control.top = c.top;
  }
  size = {edition.width, edition.normal_height};
}

FakeWindow::Control& FakeWindow::At(const std::string& name) {
  auto it = controls.find(name);
  // An unknown name throws an error naming the control instead of silently creating an entry, as
  // operator[] would.
  if (it == controls.end()) throw std::out_of_range("no control " + name);
  return it->second;
}

std::string FakeWindow::Caption(const std::string& control) {
  return At(control).caption;
}
void FakeWindow::SetCaption(const std::string& control, const std::string& text) {
  At(control).caption = text;
  journal_.push_back("caption " + control + "=" + text);
}
std::string FakeWindow::Tag(const std::string& control) {
  return At(control).tag;
}
void FakeWindow::SetTag(const std::string& control, const std::string& text) {
  // Tag changes are stored but not journaled.
  At(control).tag = text;
}
bool FakeWindow::Checked(const std::string& control) {
  return At(control).checked;
}
void FakeWindow::SetChecked(const std::string& control, bool checked) {
  At(control).checked = checked;
  // The journal line records only on or off, not which control.
  journal_.push_back(std::string("check ") + (checked ? "on" : "off"));
}
void FakeWindow::ShowControl(const std::string& control, bool show) {
  At(control).visible = show;
  journal_.push_back((show ? "show " : "hide ") + control);
}
void FakeWindow::MoveControl(const std::string& control, int left, int top) {
  At(control).left = left;
  At(control).top = top;
  journal_.push_back("move " + control + " " + std::to_string(left) + "," + std::to_string(top));
}
void FakeWindow::SetOuterWidth(int width) {
  size.width = width;
  journal_.push_back("width " + std::to_string(width));
}
void FakeWindow::SetOuterHeight(int height) {
  size.height = height;
  journal_.push_back("height " + std::to_string(height));
}
void FakeWindow::SetWindowCaption(const std::string& text) {
  window_caption = text;
  journal_.push_back("window caption " + text);
}
void FakeWindow::AddTrayIcon() {
  journal_.push_back("tray");
}
void FakeWindow::ShowTrayNotice(const std::string& title, const std::string& text) {
  notices.push_back(title + "|" + text);
  journal_.push_back("notice " + title);
}
void FakeWindow::SetKeypadSize(int percent) {
  keypad_size = percent;
  journal_.push_back("size " + std::to_string(percent));
}

void FakeWindow::PlaceForTheFirstTime(const Point* place) {
  // Placing resets the size to the design width and normal height, whatever was set before.
  size = {edition_.width, edition_.normal_height};
  journal_.push_back(place ? "placed " + std::to_string(place->x) + "," + std::to_string(place->y)
                           : std::string("placed at the design place"));
}
void FakeWindow::ShowForTheFirstTime() {
  journal_.push_back("shown");
}

void RecordingKeys::KeyEvent(int vk, bool release) {
  // Presses are journaled as "d" and releases as "u", followed by the key number, for example
  // "d65".
  std::string e = (release ? "u" : "d") + std::to_string(vk);
  events.push_back(e);
  journal_.push_back("key " + e);
}

StoredValues MemorySettings::ReadStored(const std::string& section, const SettingValues& keys) {
  StoredValues stored;
  // unreadable_reads of zero lets every read succeed. A positive count fails that many reads and
  // then stops. A negative value fails every read.
  if (unreadable_reads != 0) {
    stored.unreadable = read_failure;
    if (unreadable_reads > 0) --unreadable_reads;
  }
  for (const auto& [key, fallback] : keys) {
    auto it = values.find(section + "/" + key);
    // When the read fails, every key gets its fallback value, and each key is still journaled as a
    // failed read.
    const bool found = stored.unreadable == FileError::kNone && it != values.end();
    journal_.push_back((stored.unreadable == FileError::kNone ? "read " : "read failed ") + section + "/" +
                       key);
    stored.values.push_back(found ? it->second : fallback);
  }
  return stored;
}

FileError MemorySettings::WriteSettings(const std::string& section, const SettingValues& written) {
  // A write is one journal line listing every pair. On failure the line is still written, but no
  // value is stored.
  std::string line = failure == FileError::kNone ? "write" : "write failed";
  for (const auto& [key, value] : written) {
    line += " " + section + "/" + key + "=" + value;
    if (failure == FileError::kNone) values[section + "/" + key] = value;
  }
  journal_.push_back(line);
  return failure;
}

void FakeMessageBoxes::ShowMessage(const std::string& text, const std::string& title, bool topmost) {
  messages.push_back(title + "|" + text);
  journal_.push_back("message " + title + (topmost ? " topmost" : ""));
  // The callback runs after the message is recorded, as if the box were still open.
  if (during) during();
}

void FakeWait::WaitWithMessages(int ms) {
  // n is this wait's zero-based index, passed to the callback.
  int n = waits++;
  journal_.push_back("wait " + std::to_string(ms));
  if (during) during(n);
}

bool FakeButtonEditor::RunButtonEditor(EditorTexts& texts) {
  // The texts are copied before the user callback may edit them. With no callback the editor
  // reports false.
  opened_with = texts;
  journal_.push_back("editor");
  return user ? user(texts) : false;
}

std::vector<std::uint8_t> FakeSkinEngine::SkinData(int number) {
  // Only the four magic bytes and the number. AttachSkin reads the number back from byte 4.
  return {'.', 'S', 'H', 'E', static_cast<std::uint8_t>(number)};
}

void FakeSkinEngine::AttachSkin(const std::uint8_t* data, std::size_t length) {
  // A null pointer is journaled as attaching no skin.
  journal_.push_back(data ? "attach skin " + std::to_string(data[4]) + " (" + std::to_string(length) + ")"
                          : "attach none");
}

void RecordingStartupMarks::StartupPhaseReached(StartupPhase phase) {
  journal_.push_back("phase " + std::to_string(static_cast<int>(phase)));
}

bool FakeKeyTarget::MakeReady() {
  ++asked;
  // The callback runs before ready is read, so it can change the answer of this very call.
  if (during) during();
  if (!ready) journal_.push_back("not ready");
  return ready;
}

Rig::Rig(const Edition& edition)
    : window(edition, journal),
      keys(journal),
      target(journal),
      settings(journal),
      click(journal),
      boxes(journal),
      wait(journal),
      user_settings(settings, wait, window),
      editor(journal),
      shell(journal),
      skin_engine(journal),
      startup(journal),
      keypad{edition, window, keys,  target,      user_settings, click, boxes,
             wait,    editor, shell, skin_engine, startup,       values} {}

namespace {

std::string Ascii(const std::wstring& text) {
  std::string out;
  // Any character outside ASCII becomes '?', which keeps journal lines plain text.
  for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

bool RecordingLoader::SearchSystemFolderByDefault() {
  journal_.push_back("search system folder by default");
  // The test presets default_search_taken to choose what the call reports.
  return default_search_taken;
}

void RecordingLoader::DropCurrentDirectoryFromSearch() {
  journal_.push_back("drop current directory");
}

LibraryLoader::Module RecordingLoader::Load(const std::wstring& path, Imports imports) {
  journal_.push_back("load " + Ascii(path) +
                     (imports == Imports::kOwnAndSystemFolder ? " own+system" : " altered"));
  // An unknown path yields a null module, and nothing is added to loaded_.
  if (!files.count(path)) return nullptr;
  loaded_.push_back(path);
  // The handle is the path's 1-based position in loaded_, not an address, so it is never null.
  // Find and Free subtract 1 from it. Loading the same path again gives a new handle.
  return reinterpret_cast<Module>(loaded_.size());
}

void* RecordingLoader::Find(Module module, const std::string& entry) {
  // at() throws for a handle that Load never returned.
  const std::wstring& path = loaded_.at(reinterpret_cast<std::size_t>(module) - 1);
  for (const std::string& name : files.at(path)) {
    if (name == entry) {
      names_.push_back(name);
      // Returns a pointer to the copy kept in names_, or null below when the loaded file lists no
      // such entry.
      return &names_.back();
    }
  }
  return nullptr;
}

void RecordingLoader::Free(Module module) {
  // Freeing only journals the path. loaded_ keeps the entry, so the handle's index stays valid.
  journal_.push_back("free " + Ascii(loaded_.at(reinterpret_cast<std::size_t>(module) - 1)));
}

}  // namespace keypad::testing
