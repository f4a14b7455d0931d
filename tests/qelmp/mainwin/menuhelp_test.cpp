// The status-bar help sentences of the menu items.
#include "qelmp/mainwin/menuhelp.h"
#include "qelmp/mainwin/menutable.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

TEST(MenuHelp, SentencesVerbatim) {
  struct Case {
    MenuCommandId id;
    const char* text;
  };
  const Case cases[] = {
      {40001, "Creates a new QEL collection."},
      {40004, "Opens a remote netCDF file on a DODS server (Internet connection required)."},
      {40008, "Opens specified QEL collection or netCDF file."},
      {40010, "Opens specified QEL collection or netCDF file."},
      {40015, "Opens specified QEL collection or netCDF file."},
      {40016, "Exits QEL."},
      {40226, "Use a predefined layout template."},
      {40228, "Use a predefined layout template."},
      {40250, "Changes properties of selected window."},
      {40253, "Changes properties of selected window."},
      {40270, "Changes properties of selected window."},
      {40306, "Imports new data from NODC's WOA94 (multiple files)."},
      {40701, "Switches to STATION mode. allows: geneneral property/property plots of one or more stations."},
      {40930, "Selects new current station by specifying the internal sequence number."},
      {40999, "Redraws current or all window(s)."},
  };
  for (const Case& c : cases) EXPECT_STREQ(menuHelpText(c.id), c.text) << c.id;
}

TEST(MenuHelp, ItemsWithoutHelp) {
  // The layout menu's own items, the unused template id, a gap among the
  // imports, the id after the window range, and no id at all.
  for (MenuCommandId id : {40922, 40923, 40924, 40946, 40947, 40227, 40312, 40271, 0, -1})
    EXPECT_STREQ(menuHelpText(id), "No help available on this item.") << id;
}

TEST(MenuHelp, CoversOneHundredSixtySevenIds) {
  int covered = 0;
  for (MenuCommandId id = 40000; id < 41000; ++id)
    if (std::string(menuHelpText(id)) != kNoMenuHelp) ++covered;
  EXPECT_EQ(covered, 167);
}

}  // namespace
}  // namespace qel
