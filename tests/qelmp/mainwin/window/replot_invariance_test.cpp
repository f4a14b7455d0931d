// Every command that changes the view leaves the canvas as a replot of the
// whole state from scratch draws it. Each row runs one command on a fresh
// copy of the public P16C section in the real main window, grabs the canvas
// as the screen shows it, then draws the same state again from a cleared
// canvas (the map in a full pass, every window of the view mode) and grabs
// again: the two images are equal pixel for pixel, and every data window of
// the view mode has its frame. Both images come from the same drawing
// code, so they are compared without a tolerance.
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QTest>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/interactive.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/defisovardlg.h"
#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/collection/dialogs/selcriteriadlg.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/views/dialogs/dopt1.h"
#include "qelmp/views/dialogs/dopt3.h"
#include "qelmp/views/dialogs/selaxvar.h"
#include "qelmp/views/dialogs/setaxrange.h"
#include "qelmp/views/dialogs/setseccharDlg.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/map/dialogs/composemaplayersdlg.h"
#include "qelmp/views/map/dialogs/mapdoptdlg.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/map_pixels.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kTemperature = 2, kOxygen = 4;

class ReplotInvarianceTest : public P16CWindowTest {
 protected:
  // One command after the other on one copy of the section; a row marked
  // fresh starts on a new copy. The prepared state is not compared.
  struct Row {
    std::string name;
    std::function<void()> command;
    std::function<void()> prepare = nullptr;
    bool fresh = false;
  };

  void runRows(const std::vector<Row>& rows) {
    int copies = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      if (row.fresh || copies == 0) {
        window->closeAppFile(true);
        openP16C("p16c" + std::to_string(++copies));
      }
      if (row.prepare) row.prepare();
      row.command();
      EXPECT_EQ(prompter.unusedAnswers(), 0u) << "every question and dialog came";
      EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
      const QImage shown = grabCanvas();
      expectWindowFramesDrawn(shown);
      const QImage fresh = replotFromScratch();
      expectSameImage(shown, fresh, row.name);
      if (HasFatalFailure()) return;
    }
  }

  // On a difference both images and the differing pixels are kept in the
  // build directory for a look.
  static void expectSameImage(const QImage& shown, const QImage& fresh, const std::string& name) {
    ASSERT_EQ(shown.size(), fresh.size());
    int differing = 0;
    QRect where;
    QImage difference(shown.size(), QImage::Format_RGB32);
    difference.fill(Qt::white);
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != fresh.pixel(x, y)) {
          ++differing;
          where |= QRect(x, y, 1, 1);
          difference.setPixel(x, y, qRgb(255, 0, 0));
        }
    if (differing == 0) return;
    const std::string stem = "replot-" + name;
    shown.save(QString::fromStdString(stem + "-command.png"));
    fresh.save(QString::fromStdString(stem + "-replot.png"));
    difference.save(QString::fromStdString(stem + "-difference.png"));
    ADD_FAILURE() << differing << " pixels differ from a replot from scratch, within (" << where.left() << ", "
                  << where.top() << ") - (" << where.right() << ", " << where.bottom() << ")";
  }

  // --- the steps the rows are made of ------------------------------------------

  // A command with the canvas tool it starts driven by steps.
  void dispatchScripted(int id, std::vector<std::function<void()>> steps) {
    CanvasScript script(std::move(steps));
    dispatch(id);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.timedOut());
  }
  // Zoom over window n: a box from a quarter to three quarters of the
  // window, accepted with Enter.
  void zoomInto(int n) {
    const int* box = viewModel().window(window->session().runStatus.viewMode(), n).pixelBox;
    zoomInto(n, QPoint(box[0] + (box[2] - box[0]) / 4, box[1] + (box[3] - box[1]) * 3 / 4),
             QPoint(box[0] + (box[2] - box[0]) * 3 / 4, box[1] + (box[3] - box[1]) / 4));
  }
  // Zoom of the map round the stations.
  void zoomIntoMap() { zoomInto(0, mapPixel(-170.0f, -25.0f), mapPixel(-130.0f, 25.0f)); }
  // The band's bottom-left corner dragged to from, its top-right one to to.
  void zoomInto(int n, QPoint from, QPoint to) {
    pointAt(n);
    dispatchScripted(cmd::Zoom, zoomBandSteps(window->canvas(), window.data(), from, to));
  }
  void over(int n, int id) {
    pointAt(n);
    dispatch(id);
  }
  // Selection criteria with latitudes between south and north only.
  void latitudeBand(float south, float north) {
    prompter.onDialog([=](QDialog& d) {
      auto& dialog = dynamic_cast<selcriteriaDlg&>(d);
      dialog.latMinEdit->setText(QString::number(south));
      dialog.latMaxEdit->setText(QString::number(north));
      dialog.buttonOk->click();
      return 1;
    });
    dispatch(cmd::EditSelectionCriteria);
  }
  // Derived Variables: the choice "Station Number" added, or the first
  // derived variable deleted.
  void derivedVariables(bool add) {
    prompter.onDialog([add](QDialog& d) {
      auto& dialog = dynamic_cast<defdrvvarDlg&>(d);
      if (add) {
        for (int row = 0; row < dialog.Choices->count(); ++row)
          if (dialog.Choices->item(row)->text() == "Station Number") dialog.Choices->setCurrentRow(row);
        dialog.AddButton->click();
      } else {
        dialog.Defined->setCurrentRow(0);
        dialog.DeleteButton->click();
      }
      dialog.OKButton->click();
      return dialog.result();
    });
    dispatch(cmd::DerivedVariables);
  }
  // Iso-Surface Variables: oxygen on depth 500 added, or the first user
  // variable deleted.
  void isoSurfaceVariables(bool add) {
    prompter.onDialog([add](QDialog& d) {
      auto& dialog = dynamic_cast<defisovarDlg&>(d);
      if (add) {
        dialog.ComboBox1->setCurrentIndex(kOxygen - 1);
        dialog.ComboBox2->setCurrentIndex(0);
        dialog.LineEdit1->setText("500");
        dialog.PushButton8->click();
      } else {
        dialog.ListBox1->item(0)->setSelected(true);
        dialog.PushButton4->click();
      }
      dialog.PushButton1->click();
      return dialog.result();
    });
    dispatch(cmd::IsoSurfaceVariables);
  }
  // The temperature of the current sample of the current station raised by
  // five degrees in Edit Data.
  void editTemperature() {
    // The field of the text strip under the pointer.
    window->pointer().hoverKey = kTextStripHover;
    window->pointer().hoverVariable = kTemperature;
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<editdataDlg&>(d);
      dialog.RadioButton1->click();
      dialog.LineEdit1->setText(QString::number(dialog.LineEdit1->text().toDouble() + 5.0));
      dialog.PushButton1->click();
      return 1;
    });
    dispatch(cmd::EditData);
  }
  // Edit Header: the current station moved by the given degrees.
  void moveCurrentStation(float dLon, float dLat) {
    const StationHeader h = window->session().currentStation.station().header;
    editPosition(h.lon + dLon - (h.lon > 180.0f ? 360.0f : 0.0f), h.lat + dLat);
  }
  // Save Configuration As name.cfg; its path.
  std::string saveConfiguration(const std::string& name) {
    const std::string path = root.file(name + ".cfg");
    prompter.chooseFileResult(path);
    dispatch(cmd::SaveConfigurationAs);
    return path;
  }
  void selectAxisVariable(int n, int id, int variable) {
    prompter.onDialog([variable](QDialog& d) {
      auto& dialog = dynamic_cast<selaxvarDlg&>(d);
      dialog.ListBox1->setCurrentRow(variable);
      dialog.PushButton1->click();
      return 1;
    });
    over(n, id);
  }
  // Map options, Layers tab: the bathymetry set of the map's data set
  // composed with the layer file name added.
  void composeBathymetry(const QString& name) {
    prompter.onDialog([](QDialog& d) {
      auto& dialog = dynamic_cast<mapdoptDlg&>(d);
      dialog.LayerSetList->setCurrentRow(kLayerKindBathymetry);
      dialog.processSetsList();
      dialog.ComposeButton->click();
      dialog.OKButton->click();
      return dialog.result();
    });
    prompter.onDialog([name](QDialog& d) {
      auto& composer = dynamic_cast<composemaplayersDlg&>(d);
      const QList<QListWidgetItem*> files = composer.ListBox2->findItems(name, Qt::MatchExactly);
      EXPECT_EQ(files.size(), 1) << "the installed layer file";
      if (!files.isEmpty()) files.front()->setSelected(true);
      composer.PushButton4->click();
      composer.PushButton2->click();
      return composer.result();
    });
    dispatch(cmd::WindowProperties);
  }
  void setRanges(int n, const char* xMin, const char* xMax) {
    prompter.onDialog([=](QDialog& d) {
      auto& dialog = dynamic_cast<setaxrangeDlg&>(d);
      dialog.LineEdit1->setText(xMin);
      dialog.LineEdit2->setText(xMax);
      dialog.PushButton1->click();
      return 1;
    });
    over(n, cmd::SetRanges);
  }
};

// The chains run as suites of their own, side by side: each takes minutes.
class ReplotAfterStationCommandsTest : public ReplotInvarianceTest {};
class ReplotAfterScatterCommandsTest : public ReplotInvarianceTest {};
class ReplotAfterDataCommandsTest : public ReplotInvarianceTest {};
class ReplotAfterSectionCommandsTest : public ReplotInvarianceTest {};
class ReplotAfterTemplatesTest : public ReplotInvarianceTest {};

TEST_F(ReplotAfterStationCommandsTest, StationAndMapCommands) {
  runRows({
      {"open", [] {}},
      {"station-2-windows", [this] { useTemplate(cmd::TemplateStation2); }},
      {"station-6-windows", [this] { useTemplate(cmd::TemplateStation6); }},
      {"plot-current-station",
       [this] {
         pointAt(0);
         QTest::keyClick(window.data(), Qt::Key_P);
       }},
      {"station-window-options",
       [this] {
         prompter.onDialog([](QDialog& d) {
           auto& dialog = dynamic_cast<dopt3Dlg&>(d);
           dialog.ComboBox4->setCurrentIndex(0);  // no line
           dialog.PushButton8->click();
           return 1;
         });
         over(1, cmd::DisplayOptions);
       }},
      {"map-zoom", [this] { zoomIntoMap(); }},
      {"map-zoom-out", [this] { over(0, cmd::ZoomOut); }},
      {"full-domain", [this] { over(0, cmd::FullDomain); }},
      {"global-map", [this] { over(0, cmd::GlobalMap); }},
      {"station-criteria", [this] { latitudeBand(-10.0f, 10.0f); }},
      {"edit-header", [this] { moveCurrentStation(3.0f, 2.0f); }},
      {"graphics-layout-accept",
       [this] {
         dispatch(cmd::GraphicsLayout);
         dispatch(cmd::AcceptLayout);
       }},
      {"map-mode", [this] { dispatch(cmd::MapMode); }},
      {"map-options",
       [this] {
         prompter.onDialog([](QDialog& d) {
           auto& dialog = dynamic_cast<mapdoptDlg&>(d);
           dialog.DotColorCombo->setCurrentIndex(5);
           dialog.OKButton->click();
           return dialog.result();
         });
         dispatch(cmd::WindowProperties);
       }},
      {"layer-composer", [this] { composeBathymetry("2000m"); }},
  });
}

// Every layout template shows its windows at once, frames and axes included
// (the SECTION ones once a section is set up).
TEST_F(ReplotAfterTemplatesTest, EveryTemplateDrawsItsWindowsAtOnce) {
  std::vector<Row> rows;
  for (const int id : {cmd::TemplateStation2, cmd::TemplateStation6, cmd::TemplateScatter2, cmd::TemplateScatter6})
    rows.push_back({"template-" + std::to_string(id), [this, id] { useTemplate(id); }});
  rows.push_back({"template-with-section", [this] { sectionMode(); }, [this] { sectionDomain(); }});
  for (const int id : {cmd::TemplateSection2, cmd::TemplateSection5, cmd::TemplateSurface1, cmd::TemplateSurface2,
                       cmd::TemplateSurface4, cmd::TemplateSurface6, cmd::TemplateSurface9, cmd::TemplateSurface12})
    rows.push_back({"template-" + std::to_string(id), [this, id] { useTemplate(id); }});
  runRows(rows);
}

TEST_F(ReplotAfterScatterCommandsTest, ScatterViewCommands) {
  runRows({
      {"scatter-6-windows", [this] { useTemplate(cmd::TemplateScatter6); }},
      {"scatter-2-windows", [this] { useTemplate(cmd::TemplateScatter2); }},
      {"scatter-mode", [this] { dispatch(cmd::ScatterMode); }},
      {"window-zoom", [this] { zoomInto(1); }},
      {"window-zoom-out", [this] { over(1, cmd::ZoomOut); }},
      {"full-range", [this] { over(1, cmd::FullRange); }},
      {"full-range-all",
       [this] {
         window->hitTestCanvas(0, 0);
         dispatch(cmd::FullRange);
       },
       [this] { over(2, cmd::ZoomOut); }},
      {"set-ranges", [this] { setRanges(1, "34", "35"); }},
      {"y-variable", [this] { selectAxisVariable(2, cmd::YVariable, kOxygen); }},
      {"scatter-window-options",
       [this] {
         prompter.onDialog([](QDialog& d) {
           auto& dialog = dynamic_cast<dopt1Dlg&>(d);
           dialog.ComboBox4->setCurrentIndex(6);
           dialog.newColor();
           dialog.PushButton8->click();
           return 1;
         });
         over(1, cmd::DisplayOptions);
       }},
      {"undo", [this] { dispatch(cmd::UndoLastChange); }},
  });
}

TEST_F(ReplotAfterDataCommandsTest, ScatterCommandsOnTheCollection) {
  runRows({
      {"scatter-map-zoom-out", [this] { over(0, cmd::ZoomOut); }, [this] { useTemplate(cmd::TemplateScatter2); }},
      {"scatter-station-criteria", [this] { latitudeBand(-5.0f, 15.0f); }},
      {"derived-variable-added", [this] { derivedVariables(true); }},
      {"derived-variable-removed", [this] { derivedVariables(false); },
       [this] { selectAxisVariable(2, cmd::XVariable, window->session().collection.variables().varCount); }},
      {"edit-data", [this] { editTemperature(); }},
      {"scatter-edit-header", [this] { moveCurrentStation(-2.0f, 1.0f); }},
      {"delete-current-station",
       [this] {
         prompter.answer("&Yes");
         dispatch(cmd::DeleteCurrentStation);
       },
       [this] { window->session().currentStation.select(window->session().collection, 10, 0); }},
      {"delete-empty-stations",
       [this] {
         prompter.answer("&Yes");
         dispatch(cmd::DeleteEmptyStations);
       },
       [this] {
         // Station 7 keeps its depths only.
         RCollection& c = window->session().collection;
         StationHeader h;
         int16_t counts[kStationVarSlots] = {};
         ASSERT_EQ(c.readStationHeader(7, &h, counts), 0);
         for (int v = 2; v < kStationVarSlots; ++v) counts[v] = 0;
         h.valueCount = counts[1];
         ASSERT_EQ(c.writeStationHeader(7, &h, counts), 0);
       }},
      {"delete-station-subset",
       [this] {
         prompter.answer("&Yes");
         dispatch(cmd::DeleteStationSubset);
       },
       [this] { latitudeBand(0.0f, 5.0f); }},
      {"general-settings",
       [this] {
         prompter.onDialog([](QDialog& d) {
           dynamic_cast<generalsettingsDlg&>(d).buttonOk->click();
           return 1;
         });
         dispatch(cmd::GeneralSettings);
       }},
      {"load-configuration",
       [this] {
         prompter.chooseFileResult(root.file("scatter.cfg"));
         dispatch(cmd::LoadConfiguration);
       },
       [this] {
         over(1, cmd::ZoomOut);
         saveConfiguration("scatter");
         useTemplate(cmd::TemplateStation6);
       }},
      {"batch-load-configuration",
       [this] {
         writeFile(root.file("load.cmd"), "load_cfg " + root.file("scatter.cfg") + "\n");
         window->executeCommandFile(QString::fromStdString(root.file("load.cmd")));
       },
       [this] { useTemplate(cmd::TemplateStation6); }},
      {"close-and-reopen",
       [this] {
         const std::string file = window->session().collection.paths.basePath + ".var";
         dispatch(cmd::CloseCollection);
         ASSERT_EQ(window->session().collection.openFile(file), 0);
       },
       [this] {
         over(2, cmd::ZoomOut);
         saveConfiguration("reopened");
       }},
  });
}

TEST_F(ReplotAfterSectionCommandsTest, SectionAndSurfaceCommands) {
  runRows({
      {"load-section", [this] { loadSection(); },
       [this] {
         sectionDomain();
         useTemplate(cmd::TemplateSection3);
       }},
      {"section-template", [this] { useTemplate(cmd::TemplateSection5); }},
      {"section-characteristics",
       [this] {
         prompter.onDialog([](QDialog& d) {
           auto& dialog = dynamic_cast<setseccharDlg&>(d);
           dialog.RadioButton3->click();  // Latitude
           dialog.PushButton1->click();
           return 1;
         });
         prompter.answer("&No");  // the changed section is not saved
         dispatch(cmd::SectionCharacteristics);
       }},
      {"section-window-zoom", [this] { zoomInto(1); }},
      {"section-full-range", [this] { over(1, cmd::FullRange); }},
      {"surface-4-windows", [this] { useTemplate(cmd::TemplateSurface4); }, nullptr, true},
      {"iso-surface-variable-added", [this] { isoSurfaceVariables(true); }},
      {"iso-surface-variable-removed", [this] { isoSurfaceVariables(false); },
       [this] { selectAxisVariable(2, cmd::ZVariable, window->session().collection.variables().isoVarCount - 1); }},
      {"surface-map-zoom-out", [this] { over(1, cmd::ZoomOut); }},
      {"surface-12-windows", [this] { useTemplate(cmd::TemplateSurface12); }},
  });
}

}  // namespace
}  // namespace qel::test
