/*
 * Loads the program's own skin table from the source tree once for the whole suite, and checks
 * every skin in it: numbered 1 to 33 in order, round-tripping through SerializeSkin and ParseSkin,
 * distinct from the others, readable on each surface, showing a press and a pinned line, and skin
 * 28 as the default. The remaining tests feed ParseSkinTable small inline tables. They check the
 * values it fills in where a key is left out, the colours it derives, and the line and skin that
 * each error message names.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "skin_format.h"
#include "skin_paint.h"
#include "skin_table.h"

namespace skin_engine {
namespace {

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void. A failed open or parse is still recorded, and the vector is returned as far as it got.
std::vector<NumberedSkin> LoadProgramSkins() {
  // Opened in binary mode so the parser sees the file's bytes with no line-ending translation.
  // KEYPAD_SOURCE_DIR must expand to a string literal for the concatenation to compile.
  std::ifstream in(KEYPAD_SOURCE_DIR "/src/media/skins.txt", std::ios::binary);
  EXPECT_TRUE(in) << "cannot open skins.txt";
  std::stringstream text;
  text << in.rdbuf();
  std::vector<NumberedSkin> skins;
  std::string error;
  EXPECT_TRUE(ParseSkinTable(text.str(), skins, error)) << error;
  return skins;
}

class ProgramSkins : public ::testing::Test {
 protected:
  // Parsed once before the first test of the suite and deleted after the last. Every test reads
  // the same vector through the const accessor.
  static void SetUpTestSuite() { skins_ = new std::vector<NumberedSkin>(LoadProgramSkins()); }
  static void TearDownTestSuite() { delete skins_; }
  static const std::vector<NumberedSkin>& skins() { return *skins_; }

 private:
  static std::vector<NumberedSkin>* skins_;
};
// Stays null until SetUpTestSuite runs.
std::vector<NumberedSkin>* ProgramSkins::skins_ = nullptr;

TEST_F(ProgramSkins, AreTheNumbersOneToThirtyThree) {
  ASSERT_EQ(skins().size(), 33u);
  // ParseSkinTable returns skins sorted by number (the small table below lists 2 before 1 and
  // still yields 1 first), so this proves the numbers run from 1 to 33 with no gap or duplicate.
  for (int i = 0; i < 33; ++i) EXPECT_EQ(skins()[i].number, i + 1);
}

TEST_F(ProgramSkins, SerializeAsValidSheFiles) {
  for (const auto& s : skins()) {
    std::vector<std::uint8_t> bytes = SerializeSkin(s.skin);
    ASSERT_GE(bytes.size(), 4u);
    // Every serialized skin starts with the four bytes ".SHE". Parsing those bytes back must give
    // a skin equal to the one that was serialized.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), ".SHE") << s.number;
    Skin back;
    EXPECT_TRUE(ParseSkin(bytes.data(), bytes.size(), back) && back == s.skin) << s.number;
  }
}

// Names, background colours, resting face tops and whole palettes must each be unique across the
// table.
TEST_F(ProgramSkins, AreDistinct) {
  std::set<std::string> names;
  std::set<std::uint32_t> backgrounds, faces;
  std::set<std::vector<std::uint8_t>> palettes;
  for (const auto& s : skins()) {
    EXPECT_TRUE(names.insert(s.skin.name).second) << "name of " << s.number;
    EXPECT_TRUE(backgrounds.insert(s.skin.window.background.Rgb()).second) << "background of " << s.number;
    EXPECT_TRUE(faces.insert(s.skin.button.looks[kNormal].face_top.Rgb()).second) << "face of " << s.number;
    Skin unnamed = s.skin;
    // With every name forced to "x", two skins whose bytes differ only in the name collide in the
    // set and fail as the same palette.
    unnamed.name = "x";
    EXPECT_TRUE(palettes.insert(SerializeSkin(unnamed)).second) << "palette of " << s.number;
  }
}

// Every caption on every surface it is drawn on reads at 4.5:1 or better.
TEST_F(ProgramSkins, TextKeepsItsContrastEverywhere) {
  const char* state_names[] = {"normal", "hot", "pressed", "disabled"};
  for (const auto& n : skins()) {
    const Skin& s = n.skin;
    const std::string who = std::to_string(n.number) + " " + s.name + ": ";
    for (int st = 0; st < kButtonStateCount; ++st) {
      const auto state = static_cast<ButtonState>(st);
      // The caption sits on the middle of the face; gradient and gloss vary along it.
      for (double t : {0.2, 0.35, 0.5, 0.65, 0.8}) {
        // Checked for every button state, disabled included, so a dimmed caption must still reach
        // 4.5 against the face behind it.
        EXPECT_GE(ContrastRatio(s.button.looks[state].text, FaceAt(s, state, t)), 4.5)
            << who << "button text, " << state_names[st] << ", at " << t;
      }
    }
    // Plain text pairs must reach 4.5. The check mark on its box and the caret on the edit field
    // are held to 3.0 instead.
    struct Pair {
      const char* what;
      Colour fore, back;
    } pairs[] = {
        {"label text on label", s.label.text, s.label.background},
        {"label text on window", s.label.text, s.window.background},
        {"check box text", s.check.text, s.window.background},
        {"disabled check box text", s.check.disabled_text, s.window.background},
        {"edit text", s.edit.text, s.edit.background},
        {"caption text", s.window.caption_text, s.window.caption},
    };
    for (const auto& p : pairs) EXPECT_GE(ContrastRatio(p.fore, p.back), 4.5) << who << p.what;
    EXPECT_GE(ContrastRatio(s.check.mark, s.check.box), 3.0) << who << "check mark";
    EXPECT_GE(ContrastRatio(s.edit.caret, s.edit.background), 3.0) << who << "caret";
  }
}

// A touch user has no pointer hovering: the press itself must show.
TEST_F(ProgramSkins, PressedFaceStandsOutFromTheRestingFace) {
  for (const auto& n : skins()) {
    // Both faces are sampled at their middle. The pressed face must differ by a ratio of at least
    // 1.5, and its border colour must also change.
    double ratio = ContrastRatio(FaceAt(n.skin, kNormal, 0.5), FaceAt(n.skin, kPressed, 0.5));
    EXPECT_GE(ratio, 1.5) << n.number << " " << n.skin.name;
    EXPECT_NE(n.skin.button.looks[kPressed].border, n.skin.button.looks[kNormal].border) << n.number;
  }
}

// The target line while the keys are pinned has a look of its own: it must
// stand apart from the line's resting look (its chip, or the window behind
// it) at a glance, and read, under every skin.
TEST_F(ProgramSkins, PinnedLineStandsApartFromTheRestingLine) {
  for (const auto& n : skins()) {
    const Skin& s = n.skin;
    std::vector<std::uint32_t> pixels(120 * 22);
    Canvas line{pixels.data(), 120, 22};
    // Paints the label in its pinned look into a 120 by 22 buffer. The pixel at its centre, (60,
    // 11), is taken as the chip colour that the rest of the test compares against.
    PaintLabel(line, s, 96, true);
    const Colour chip = line.At(60, 11);
    EXPECT_GE(ContrastRatio(chip, s.label.background), 3.0) << n.number << " " << s.name;
    EXPECT_GE(ContrastRatio(chip, s.window.background), 3.0) << n.number << " " << s.name;
    EXPECT_GE(ContrastRatio(LabelTextColour(s, true), chip), 4.5) << n.number << " " << s.name;
    EXPECT_NE(LabelTextColour(s, true), LabelTextColour(s, false)) << n.number << " " << s.name;
  }
}

// Index 27 holds skin 28, given the numbering checked above; RestoreSkin falls back to the same
// number when nothing is stored.
TEST_F(ProgramSkins, DefaultSkinIsGraphiteBlue) {
  ASSERT_GE(skins().size(), 28u);
  EXPECT_EQ(skins()[27].skin.name, "Graphite Blue");
}

// Shows the table format: '#' comments and blank lines are skipped, and an entry is "number name:
// key value, ...". A line starting with a space or tab continues the entry above, even after a
// comment line, and a trailing comma is accepted.
const char kSmallTable[] =
    "# comment\n"
    "\n"
    "2 Second: background #101010, face #202020, hot #303030, pressed #404060, border #505050,\n"
    "  text #F0F0F0, accent #80A0FF, ink #E0E0E0, field #000000, caption #0A0A0A,\n"
    "\t radius 3, style gradient gloss shadow\n"
    "  # a comment inside an entry\n"
    "1 First One: background #FFFFFF, face #EEEEEE, hot #DDDDDD, pressed #BBBBBB, border #999999,"
    " text #111111, accent #2255AA, ink #222222, field #FFFFFF, caption #CCCCCC, label #F0F0F0, "
    "style flat,\n";

TEST(SkinTable, ParsesAndDerivesASmallTable) {
  std::vector<NumberedSkin> skins;
  std::string error;
  ASSERT_TRUE(ParseSkinTable(kSmallTable, skins, error)) << error;
  ASSERT_EQ(skins.size(), 2u);

  const Skin& first = skins[0].skin;
  EXPECT_EQ(skins[0].number, 1);
  EXPECT_EQ(first.name, "First One");
  EXPECT_EQ(first.label.background, Colour::FromRgb(0xF0F0F0));
  // The first entry gives no radius key, so the parser fills in 4.
  EXPECT_EQ(first.button.corner_radius, 4);  // the default
  // The "flat" style sets no button flags and gives the face a single colour.
  EXPECT_EQ(first.button.flags, 0);
  EXPECT_EQ(first.button.looks[kNormal].face_top, first.button.looks[kNormal].face_bottom);  // flat
  EXPECT_EQ(first.window.caption_text, Colour::FromRgb(0x141414));  // dark text on a light bar

  const Skin& second = skins[1].skin;
  EXPECT_EQ(second.name, "Second");
  EXPECT_EQ(second.label.background, second.window.background);  // no label key
  EXPECT_EQ(second.button.corner_radius, 3);
  // "gradient" sets no flag of its own; only gloss and shadow show up in flags, while gradient
  // shapes the face colours checked below.
  EXPECT_EQ(second.button.flags, kButtonGloss | kButtonShadow);
  EXPECT_EQ(second.window.caption_text, Colour(255, 255, 255));
  const auto& rest = second.button.looks[kNormal];
  const auto& pressed = second.button.looks[kPressed];
  // Lit from above at rest, from below when pressed.
  EXPECT_GT(RelativeLuminance(rest.face_top), RelativeLuminance(rest.face_bottom));
  EXPECT_LT(RelativeLuminance(pressed.face_top), RelativeLuminance(pressed.face_bottom));
  // The accent colour feeds the hot border and the check mark. Ink becomes the edit text, and
  // field becomes the edit background.
  EXPECT_EQ(second.button.looks[kHot].border, Colour::FromRgb(0x80A0FF));
  EXPECT_EQ(second.check.mark, Colour::FromRgb(0x80A0FF));
  EXPECT_EQ(second.edit.text, Colour::FromRgb(0xE0E0E0));
  EXPECT_EQ(second.edit.background, Colour::FromRgb(0x000000));
}

// Disabled text is derived, not listed in the table: it must differ from the normal text and sit
// on a different face. It also has to read worse than the normal text would on that face, yet
// still reach 4.5.
TEST(SkinTable, DisabledTextIsDimmedButStaysLegible) {
  std::vector<NumberedSkin> skins;
  std::string error;
  ASSERT_TRUE(ParseSkinTable(kSmallTable, skins, error)) << error;
  for (const auto& n : skins) {
    const auto& off = n.skin.button.looks[kDisabled];
    const auto& on = n.skin.button.looks[kNormal];
    EXPECT_NE(off.text, on.text) << n.number;
    EXPECT_NE(off.face_top, on.face_top) << n.number;
    EXPECT_GE(ContrastRatio(off.text, off.face_top), 4.5) << n.number;
    EXPECT_LT(ContrastRatio(off.text, off.face_top), ContrastRatio(on.text, off.face_top)) << n.number;
  }
}

// An accent of #F4F4F4 on a #FFFFFF field would be nearly invisible, so both the check mark and
// the caret are taken from ink instead.
TEST(SkinTable, MarksFallBackToInkWhereTheAccentWouldVanish) {
  // The accent is nearly the field colour: a mark in it could not be seen.
  std::string table =
      "1 Pale: background #FFFFFF, face #EEEEEE, hot #DDDDDD, pressed #BBBBBB, border #999999,"
      " text #111111, accent #F4F4F4, ink #222222, field #FFFFFF, caption #CCCCCC\n";
  std::vector<NumberedSkin> skins;
  std::string error;
  ASSERT_TRUE(ParseSkinTable(table, skins, error)) << error;
  EXPECT_EQ(skins[0].skin.check.mark, Colour::FromRgb(0x222222));
  EXPECT_EQ(skins[0].skin.edit.caret, Colour::FromRgb(0x222222));
}

TEST(SkinTable, FaultsNameTheirLine) {
  const std::string ok =
      "background #FFFFFF, face #EEEEEE, hot #DDDDDD, pressed #BBBBBB, border #999999, text #111111,"
      " accent #2255AA, ink #222222, field #FFFFFF, caption #CCCCCC";
  struct Case {
    std::string table;
    const char* expect;  // part of the message
  } cases[] = {
      {"\n\n1 A: " + ok + ", radius 17\n", "line 3: skin 1: radius"},
      {"1 A: " + ok + ", radius -1\n", "radius"},
      {"1 A: " + ok + ", radius 4 5\n", "radius"},
      {"1 A: " + ok + ", style\n", "empty style"},
      {"1 A: " + ok + ", style round\n", "unknown style 'round'"},
      {"1 A: " + ok + ", colour #000000\n", "unknown key 'colour'"},
      {"1 A: " + ok + ", face #000000\n", "'face' given twice"},
      {"1 A: " + ok.substr(ok.find(',') + 1) + "\n", "'background' is missing"},
      {"1 A: background #FFFFF, " + ok.substr(ok.find(',') + 1) + "\n", "'background' needs"},
      {"1 A: background #GGGGGG, " + ok.substr(ok.find(',') + 1) + "\n", "'background' needs"},
      {"1 A: background FFFFFF0, " + ok.substr(ok.find(',') + 1) + "\n", "'background' needs"},
      {"1 A: background #FFFFFF #000000, " + ok.substr(ok.find(',') + 1) + "\n", "'background' needs"},
      {"1 A: " + ok + "\n1 B: " + ok + "\n", "line 2: skin 1 is also on line 1"},
      {"0 A: " + ok + "\n", "line 1: skin number"},
      {"1000 A: " + ok + "\n", "skin number"},
      {"x A: " + ok + "\n", "skin number"},
      {"1: " + ok + "\n", "a number and a name"},
      {"1 " + std::string(kMaxNameLength + 1, 'n') + ": " + ok + "\n", "skin name"},
      {"1 Na\xB0me: " + ok + "\n", "skin name"},
      {"1 A " + ok + "\n", "line 1: expected"},
      {"  radius 4\n1 A: " + ok + "\n", "line 1: continuation line before the first skin"},
  };
  for (const auto& c : cases) {
    std::vector<NumberedSkin> skins;
    std::string error;
    // ok.substr after the first comma drops the background key, so those cases either omit it or
    // supply their own malformed value.
    EXPECT_FALSE(ParseSkinTable(c.table, skins, error)) << c.table;
    EXPECT_NE(error.find(c.expect), std::string::npos) << "got \"" << error << "\" for " << c.table;
  }
}

TEST(SkinTable, EmptyTableHasNoSkins) {
  // Starting with one element shows that ParseSkinTable clears its output before it fills it.
  std::vector<NumberedSkin> skins(1);
  std::string error;
  EXPECT_TRUE(ParseSkinTable("# nothing here\n\n", skins, error));
  EXPECT_TRUE(skins.empty());
}

}  // namespace
}  // namespace skin_engine
