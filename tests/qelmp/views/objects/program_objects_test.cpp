// The objects the program places itself: axis and title annotations and
// the unit arrow of a vector window.
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/program_objects.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "tests/qelmp/views/objects/objects_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Places objects through the program's own helpers and reads them back from the table by index.
// The table starts empty, so the objects lie in the order of the calls. What is placed this way
// carries GOPROP_AUTO, and annotations are fixed unless their owner is 2.
TEST_F(ObjectsTest, ProgramAnnotationsAreFixedExceptTheTitle) {
  EXPECT_EQ(addProgramAnnotation(0, 1, -1, "", 0, 12, 0.0f, 1.0f, 1.0f, 1, 0, 0), 0);
  EXPECT_EQ(gobjectTable().count(), 0) << "no empty annotation";
  for (int owner = 0; owner <= 2; ++owner)
    EXPECT_EQ(addProgramAnnotation(owner, 1, -1, "Salinity", 4, 12, 90.0f, 1.5f, 2.5f, 2, owner == 1, owner == 2), 1);
  for (int owner = 0; owner <= 2; ++owner) {
    SCOPED_TRACE(owner);
    const GObject& o = gobjectTable().at(owner);
    const auto& a = std::get<GOAnnotation>(o.body);
    EXPECT_EQ(getGObjectProperty(o, GOPROP_AUTO), 1);
    EXPECT_EQ(a.isFixed, owner == 2 ? 0 : 1);
    EXPECT_EQ(a.iOrder, 1);
    // The last two arguments of the call switch the background (15) and the frame (4) on; switched
    // off, the colour is -1.
    EXPECT_EQ(a.bckgrdColor, owner == 1 ? 15 : -1);
    EXPECT_EQ(a.frameColor, owner == 2 ? 4 : -1);
    EXPECT_STREQ(a.Text, "Salinity");
    EXPECT_EQ(a.iCoordsWin, -1);
    EXPECT_FLOAT_EQ(a.Orientation, 90.0f);
  }
}

TEST_F(ObjectsTest, TheUnitArrowIsLabelledWithScaleAndUnit) {
  HeadlessCollectionHost host(dir.path() + "/");
  auto c = std::make_unique<RCollection>(host, host.currentStation());
  std::strcpy(writableVariables(*c).vars[5].label, "U [cm/s]");
  std::strcpy(writableVariables(*c).vars[6].label, "speed");
  WindowSettings& w = viewModel().window(kViewScatter, 1);
  w.arrowScale = 10.0f;
  w.arrowColor = 5;
  w.arrowXComponent = 5;
  // The unit is what stands in brackets in the label of the variable that arrowXComponent points
  // to: "U [cm/s]" gives "cm/s".
  EXPECT_EQ(unitArrowText(c->variables(), kViewScatter, w), "10 cm/s");
  w.arrowXComponent = 6;
  // "speed" has no brackets, so the unit is empty but the space after the number stays.
  EXPECT_EQ(unitArrowText(c->variables(), kViewScatter, w), "10 ");
  addUnitArrow(c->variables(), kViewScatter, w, 1, 11);
  const GObject& o = gobjectTable().at(0);
  const auto& u = std::get<GOUnitArrow>(o.body);
  EXPECT_EQ(o.type, GO_UNITARROW);
  // The stored colour is two below the window's: 5 becomes 3. A window colour of 1 would give -1
  // and is held at 0, as the second arrow shows.
  EXPECT_EQ(u.arrowColor, 3);
  EXPECT_EQ(u.TextSize, 11);
  EXPECT_EQ(u.BackgroundColor, 7);
  EXPECT_FLOAT_EQ(u.arrowLength, 1.0f);
  EXPECT_EQ(getGObjectProperty(o, GOPROP_AUTO), 1);
  w.arrowColor = 1;
  addUnitArrow(c->variables(), kViewScatter, w, 1, 11);
  EXPECT_EQ(std::get<GOUnitArrow>(gobjectTable().at(1).body).arrowColor, 0) << "colour mapping: at least 0";
}

}  // namespace
}  // namespace qel::test
