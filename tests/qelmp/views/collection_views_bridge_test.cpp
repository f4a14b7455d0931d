// What the collection store asks of the views, on the public P16C section
// drawn without the main window: a collection opened without a
// configuration shows the default STATION layout drawn, the map's domain is
// the one the map shows, and closing a changed configuration asks to save it.
#include <gtest/gtest.h>

#include "qelmp/collection/collection_views.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/views/support/views_fixture.h"

namespace qel::test {
namespace {

class CollectionViewsBridgeTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    if (IsSkipped()) return;
    openP16C();
  }
};

TEST_F(CollectionViewsBridgeTest, AnOpenedCollectionShowsTheDefaultStationLayout) {
  EXPECT_EQ(views.runStatus().viewMode(), kViewStation);
  const ViewModel& model = viewModel();
  EXPECT_EQ(model.map.painted, 1);
  EXPECT_EQ(model.map.redraw, 0);
  ASSERT_GT(model.windowCounts[kViewStation], 0);
  for (int n = 1; n <= model.windowCounts[kViewStation]; ++n) {
    const WindowSettings& w = model.window(kViewStation, n);
    EXPECT_TRUE(w.valid && w.painted == 1 && w.redraw == 0) << "window " << n;
  }
}

TEST_F(CollectionViewsBridgeTest, TheMapDomainIsTheOneTheMapShows) {
  clampMapDomain(viewModel(), collection, -170.0f, -25.0f, -130.0f, 25.0f);
  const MapDomain domain = collection.views()->mapDomain();
  // The section's longitudes are kept east of Greenwich, 0 to 360.
  EXPECT_FLOAT_EQ(domain.lonMin, 190.0f);
  EXPECT_FLOAT_EQ(domain.lonMax, 230.0f);
  EXPECT_FLOAT_EQ(domain.latMin, -25.0f);
  EXPECT_FLOAT_EQ(domain.latMax, 25.0f);
}

// A closed collection leaves neither changes to save nor iso-surface
// values of its stations behind in the views.
TEST_F(CollectionViewsBridgeTest, ClosingAChangedConfigurationAsksToSaveIt) {
  viewModel().configChange = ConfigChange::Unsaved;
  viewModel().isoSurfaces.values = {1.0f, 2.0f};
  viewModel().isoSurfaces.valid = true;
  prompter.answer("&Cancel");
  EXPECT_EQ(collection.close(false), 0) << "cancelled";
  EXPECT_EQ(prompter.captionCount("Saving Configuration As ..."), 1);
  EXPECT_EQ(collection.isOpen, 1);
  EXPECT_EQ(viewModel().configChange, ConfigChange::Unsaved) << "a cancelled close keeps the changes";
  EXPECT_TRUE(viewModel().isoSurfaces.valid);
  EXPECT_FALSE(viewModel().configuration.empty()) << "the configuration shown stays";
  prompter.answer("&No");
  EXPECT_EQ(collection.close(false), 1);
  EXPECT_EQ(collection.isOpen, 0);
  EXPECT_EQ(viewModel().configChange, ConfigChange::None);
  EXPECT_FALSE(viewModel().isoSurfaces.valid);
  EXPECT_TRUE(viewModel().isoSurfaces.values.empty());
  EXPECT_TRUE(viewModel().configuration.empty()) << "no configuration is shown";
}

}  // namespace
}  // namespace qel::test
