// A user's own map layer file shown on the station map of the real main
// window: the file lies in a coastline set of the installation, is added
// to a layer set through the map's display options and their composer, and
// every record of it is drawn, those after a record without points too.
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPoint>
#include <QPushButton>
#include <QRgb>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/map/dialogs/composemaplayersdlg.h"
#include "qelmp/views/map/dialogs/mapdoptdlg.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/map_pixels.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPostTopographySet = 6;
constexpr int kLayerColour = 12;

struct UserLayerRecord {
  int32_t n, m;
  std::vector<float> lonLat;
};

// The bytes of a layer file, little-endian as this machine writes them.
std::string userLayerFile(const std::vector<UserLayerRecord>& records) {
  std::string bytes;
  const auto put = [&](const void* v) { bytes.append(static_cast<const char*>(v), 4); };
  for (const UserLayerRecord& r : records) {
    put(&r.n);
    put(&r.m);
    for (float v : r.lonLat) put(&v);
  }
  return bytes;
}

// The build's installation with one more coastline set, "User/", which
// holds the world coastline and the user's layer file among its overlays.
class UserLayerFileTest : public UserWindowTest {
 protected:
  std::string installTree() override {
    const std::string tree = root.file("qel/");
    fs::create_directories(tree + "coast/User/overlays");
    for (const fs::directory_entry& e : fs::directory_iterator(kP16CInstallTree)) {
      const std::string name = e.path().filename().string();
      if (name != "coast") fs::create_directory_symlink(e.path(), tree + name);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(kP16CInstallTree + "coast"))
      fs::create_directory_symlink(e.path(), tree + "coast/" + e.path().filename().string());
    fs::create_symlink(kP16CInstallTree + "coast/GlobLR/World.cdt", tree + "coast/User/World.cdt");
    layerPath = tree + "coast/User/overlays/three.cdt";
    return tree;
  }

  // Configuration > Window Properties > Map; on the Layers tab the set
  // "User/" and its post-Topography set composed: the file added, filled in
  // the layer colour without outline; OK in both dialogs.
  void addLayerFile(const std::string& name) {
    prompter.onDialog([](QDialog& d) {
      auto& options = dynamic_cast<mapdoptDlg&>(d);
      return execScripted(options, [&options] {
        QTabBar* tabs = options.TabWidget->tabBar();
        const int layersTab = options.TabWidget->indexOf(options.MapDOLayers);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(layersTab).center());
        ASSERT_EQ(options.TabWidget->currentIndex(), layersTab);
        const int set = options.SeriesCombo->findText("User/");
        ASSERT_GE(set, 0);
        options.SeriesCombo->setCurrentIndex(set);
        clickRow(*options.LayerSetList, kPostTopographySet);
        clickWidget(*options.ComposeButton);
        clickWidget(*options.OKButton);
      });
    });
    prompter.onDialog([name](QDialog& d) {
      auto& composer = dynamic_cast<composemaplayersDlg&>(d);
      return execScripted(composer, [&composer, name] {
        const int row = rowStarting(*composer.ListBox2, name);
        ASSERT_GE(row, 0);
        clickRow(*composer.ListBox2, row);
        composer.ComboBox3->setCurrentIndex(1);                 // no outline
        composer.ComboBox4->setCurrentIndex(kLayerColour + 2);  // filled in the layer colour
        clickWidget(*composer.PushButton4);
        clickWidget(*composer.PushButton2);
      });
    });
    ASSERT_NO_FATAL_FAILURE(showMainWindow(*window));
    ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::WinPr), kCmdWindowProperties}));
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
  }

  std::string layerPath;
};

// The second record holds no points. The third, a closed triangle, is
// filled; the first, an open line of three points, is not. Both lie in the
// western part of the map's domain, mostly in open water.
TEST_F(UserLayerFileTest, EveryRecordOfAUserLayerFileIsDrawnAfterOneWithoutPoints) {
  openP16C("layers");
  const MapSettings& m = viewModel().map;
  const float lonSpan = m.lonMax - m.lonMin, latSpan = m.latMax - m.latMin;
  // A closed triangle with its corners at fractions of the domain, stored
  // east of 0..360 as layer files are.
  const auto triangle = [&](float west, float east, float south, float north) {
    std::vector<float> p;
    for (const auto& [x, y] : {std::pair{west, south}, {east, south}, {east, north}, {west, south}}) {
      float lon = m.lonMin + x * lonSpan;
      if (lon < 0.0f) lon += 360.0f;
      p.push_back(lon);
      p.push_back(m.latMin + y * latSpan);
    }
    return p;
  };
  const std::vector<float> line = triangle(0.05f, 0.2f, 0.1f, 0.3f);
  const std::vector<float> third = triangle(0.05f, 0.2f, 0.55f, 0.65f);
  writeFile(layerPath, userLayerFile({{3, 3, {line.begin(), line.begin() + 6}}, {0, 0, {}}, {4, 4, third}}));
  // Points well inside the triangle, as the projection puts them on the
  // map: a graticule line, a station dot or a coast may cover a few.
  std::vector<QPoint> inside;
  for (int a = 1; a <= 8; ++a)
    for (int b = 1; a + b <= 9; ++b) {
      const float wa = a / 10.0f, wb = b / 10.0f, wc = 1.0f - wa - wb;
      inside.push_back(mapPixel(wa * third[0] + wb * third[2] + wc * third[4],
                                wa * third[1] + wb * third[3] + wc * third[5]));
    }
  const QRgb layer = paletteColour(kLayerColour);
  const auto inLayerColour = [&](const QImage& image) {
    int n = 0;
    for (const QPoint& p : inside) n += image.pixel(p) == layer ? 1 : 0;
    return n;
  };
  const int points = static_cast<int>(inside.size());
  ASSERT_LE(inLayerColour(grabCanvas()), points / 10);

  ASSERT_NO_FATAL_FAILURE(addLayerFile("three"));
  ASSERT_EQ(m.layerCount[kPostTopographySet], 1);
  EXPECT_STREQ(viewModel().layerSets.layers[kPostTopographySet][0].fileName, "three.cdt");
  EXPECT_GE(inLayerColour(grabCanvas()), points * 8 / 10) << "the record after the one without points";
}

}  // namespace
}  // namespace qel::test
