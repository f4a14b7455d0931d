/*
 * Shows the gazetteer settings, lists the databases in the gazetteer folder and writes the choices
 * back on OK. Choosing a database goes through newDataBase, which refills the type list and clears
 * the name filter; the constructor therefore calls it before it restores the stored filters.
 * DlgParamBlock.index carries whether the gazetteer is shown, both in and out, so processOK reads
 * it before overwriting it.
 */
#include "qelmp/views/map/dialogs/setgazetteerdlg.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bromlet/gazetteer.h"
#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/qt_paths.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/map/gazetteer_types.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr int kLastMarkerColour = 31;
constexpr char kDatabaseExtension[] = ".gzt";

std::string lowered(const QString& text) {
  std::string s = platform::fromQString(text);
  bromlet::mystrlwr(s.data());
  return s;
}

}  // namespace

setgazetteerDlg::setgazetteerDlg(ViewModel& model, const MapDialogFolders& folders, QWidget* parent)
    : setgazetteer(parent), model_(model), folders_(folders) {
  DlgParamBlock.result = 0;
  GazetteerSettings& g = model_.gazetteer;
  const bromlet::Gazetteer& loaded = currentGazetteer();
  // A gazetteer already loaded decides the name in the settings, so that the list preselects the
  // database really in use.
  if (loaded.path[0] != '\0') {
    char dir[bromlet::kPathCapacity] = {}, file[bromlet::kPathCapacity] = {};
    bromlet::dcmpnam(loaded.path, dir, file);
    storeTextIfDiffers(g.gazetteerName, sizeof g.gazetteerName, file);
  }
  // The order is fixed: newDataBase needs the selection made by fillDatabases, and it resets the
  // type and name fields that are filled below.
  fillDatabases();
  newDataBase();
  if (g.typeFilter[0] == '\0') std::snprintf(g.typeFilter, sizeof g.typeFilter, "%s", kAnyGazetteerType);
  const int type = ComboBox2->findText(platform::toQString(g.typeFilter), Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A stored type that this database lacks is not found, and the first type stays selected.
  if (type >= 0) ComboBox2->setCurrentIndex(type);
  LineEdit1->setText(platform::toQString(g.nameFilter));
  LineEdit2->setText(platform::toQString(platform::cformat("%g", g.markerSize)));
  const std::string palette = paletteFileIn(folders_.paletteDir, model_.map.palette);
  fillColorCombo(ComboBox3, palette.c_str(), 0, kLastMarkerColour, 0, 0, 0, g.markerColor);
}

// "none", then the databases of the gazetteer folder whose names fit the
// settings; the one in use selected unless the gazetteer is off.
void setgazetteerDlg::fillDatabases() {
  const std::string current = std::filesystem::path(model_.gazetteer.gazetteerName).stem().string();
  QDir folder(platform::pathToQString(folders_.gazetteerDir));
  const QStringList files = folder.entryList(QStringList{QString("*") + kDatabaseExtension},
                                             QDir::Files | QDir::Readable | QDir::CaseSensitive,
                                             QDir::Name | QDir::IgnoreCase);
  ComboBox1->clear();
  ComboBox1->addItem("none");
  int selected = 0;
  for (const QString& file : files) {
    // The setting must hold the file name and its terminating zero, so a name as long as the
    // buffer is already too long and is left out.
    if (static_cast<size_t>(file.size()) >= sizeof(GazetteerSettings::gazetteerName)) continue;
    const std::string entry = std::filesystem::path(platform::pathFromQString(file)).stem().string();
    ComboBox1->addItem(platform::toQString(entry));
    if (entry == current) selected = ComboBox1->count() - 1;
  }
  // While the gazetteer is off, "none" is selected even if the stored database was found.
  ComboBox1->setCurrentIndex(DlgParamBlock.index == 0 ? 0 : selected);
}

// The types of the database chosen; a database other than the loaded one is
// read for them alone.
void setgazetteerDlg::newDataBase() {
  const std::string path = folders_.gazetteerDir + platform::fromQString(ComboBox1->currentText()) + kDatabaseExtension;
  const bromlet::Gazetteer& loaded = currentGazetteer();
  bromlet::Gazetteer other;
  const bool isLoaded = path == loaded.path;
  // Read into a local gazetteer, so the one in use keeps its places while the user merely looks
  // through the list.
  if (!isLoaded) bromlet::GazetteerLoad(path.c_str(), &other);
  const std::vector<std::string> types = gazetteerTypeList(isLoaded ? loaded : other);
  ComboBox2->clear();
  for (const std::string& type : types) ComboBox2->addItem(platform::toQString(type));
  ComboBox2->setCurrentIndex(0);
  LineEdit1->clear();
  // Frees the local one; the loaded gazetteer is left untouched.
  bromlet::GazetteerFree(&other);
}

void setgazetteerDlg::processOK() {
  GazetteerSettings& g = model_.gazetteer;
  const bool wasShown = DlgParamBlock.index != 0;
  const bool none = ComboBox1->currentIndex() <= 0;
  bool databaseChanged = false;
  // "none" switches the gazetteer off but keeps the stored name for the next time.
  if (!none)
    databaseChanged = storeTextIfDiffers(g.gazetteerName, sizeof g.gazetteerName,
                                         platform::fromQString(ComboBox1->currentText()) + kDatabaseExtension) != 0;
  DlgParamBlock.index = none ? 0 : 1;
  bool changed = false;
  // The text is compared as shown and lowered just for storing, so an untouched filter is not
  // rewritten. A newly typed "Bay" is stored as "bay".
  if (platform::fromQString(ComboBox2->currentText()) != g.typeFilter)
    changed |= storeTextIfDiffers(g.typeFilter, sizeof g.typeFilter, lowered(ComboBox2->currentText())) != 0;
  if (platform::fromQString(LineEdit1->text()) != g.nameFilter)
    changed |= storeTextIfDiffers(g.nameFilter, sizeof g.nameFilter, lowered(LineEdit1->text())) != 0;
  float size = 0.0f;
  // Text that is no number keeps the old marker size.
  if (platform::csscanf(platform::fromQString(LineEdit2->text()).c_str(), "%g", &size) == 1 && size != g.markerSize) {
    g.markerSize = size;
    changed = true;
  }
  if (ComboBox3->currentIndex() != g.markerColor) {
    g.markerColor = ComboBox3->currentIndex();
    changed = true;
  }
  // A gazetteer that was shown needs a reload after any change or when switched off. One that was
  // hidden needs it just when a database is now chosen: with "none" kept, a new filter is stored
  // but result stays 0.
  const bool reload = wasShown ? databaseChanged || changed || none : !none;
  if (reload) DlgParamBlock.result = 1;
}

}  // namespace qel
