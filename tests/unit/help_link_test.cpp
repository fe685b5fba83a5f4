#include "app/help_link.h"

#include <gtest/gtest.h>

#include "fakes/fakes.h"

namespace keypad {
namespace {

using testing::Journal;
using testing::RecordingLinkOpener;

// The link's handler is whatever the user registered; it must never get the
// keypad's raised rights by being started from the keypad.
TEST(OpenLinkAsDesktopUser, AnElevatedProgramLeavesTheLinkToTheDesktopsShell) {
  const std::string url = "tencent://Message/?menu=yes&exe=&uin=1";
  struct Case {
    const char* what;
    bool elevated;
    Journal journal;
  } cases[] = {
      {"elevated: the shell opens it, whatever comes of that", true, {"desktop shell " + url}},
      {"not elevated: the program's own rights are the user's", false, {"here " + url}},
  };
  for (const auto& c : cases) {
    Journal journal;
    RecordingLinkOpener opener(journal);
    opener.elevated = c.elevated;
    OpenLinkAsDesktopUser(opener, url);
    EXPECT_EQ(journal, c.journal) << c.what;
  }
}

}  // namespace
}  // namespace keypad
