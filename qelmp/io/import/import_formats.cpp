/*
 * Ties the commands of the Import menu to their file dialogs and import code through one constant
 * table. importFormatOf finds the entry whose file or list command has the given id. That entry
 * supplies the dialog's caption and filter and a function that starts the matching import on a
 * CollectionImport, with the chosen path, a work station and the same id. A new format needs a new
 * entry here and a driver in CollectionImport.
 */
#include "qelmp/io/import/import_formats.h"

#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"

namespace qel {

namespace {

// Drivers whose result the menu does not use.
template <auto Driver>
void importFromMenu(CollectionImport& run, const std::string& path, RStation& work, int menuId) {
  (run.*Driver)(path, 1, work, menuId);
}

// An empty {} marks a command the format lacks and leaves its id at 0. Where a format has both
// commands, one function serves them, and the id passed on is what tells a single file from a
// list. importFromMenu wraps a member function, fixed at compile time, as the plain function
// pointer the entry holds; the lambdas capture nothing and so convert to the same pointer type. In
// the filters, blanks separate patterns and ;; separates the choices offered; extensions stand in
// both letter cases, which matters on file systems that distinguish them.
constexpr ImportFormat kImportFormats[] = {
    {{cmd::ImportWoa94File, "Select WOA94 Data File ...", "WOA94 Data Files (*.ol *.OL);;All Files (*.* *)"},
     {cmd::ImportWoa94List, "Select WOA94 File List ...", "WOA94 File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoa94>},
    {{cmd::ImportWodFile, "Select World Ocean Database File ...", "WOD Data Files (*.gz *.GZ);;All Files (*.* *)"},
     {cmd::ImportWodList, "Select World Ocean Database File List ...",
      "WOD File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWod>},
    {{cmd::ImportSd2File, "Select SD2 Data File ...", "SD2 Data Files (*.sd2 *.SD2);;All Files (*.* *)"},
     {cmd::ImportSd2List, "Select SD2 File List ...", "SD2 File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importNodcSd2>},
    {{cmd::ImportWhpBottleFile, "Select WHP Bottle File (exchange format) ...",
      "WHP Bottle Files (*.csv *.CSV);;All Files (*.* *)"},
     {cmd::ImportWhpBottleList, "Select WHP Bottle File List ...",
      "WHP Bottle File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWhpBottle>},
    {{cmd::ImportWhpCtdFile, "Select WOCE CTD File ...", "WHP CTD Files (*.zip *.ZIP);;All Files (*.* *)"},
     {cmd::ImportWhpCtdList, "Select WHP CTD File List ...", "WHP CTD File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWhpCtd>},
    {{cmd::ImportWoceCurrentMeterFile, "Select WOCE CM File ...", "WOCE CM Files (*.zip *.ZIP);;All Files (*.* *)"},
     {cmd::ImportWoceCurrentMeterList, "Select WOCE CM File List ...",
      "WOCE CM File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoceCurrentMeter>},
    {{cmd::ImportWoceSeaLevelFastFile, "Select WOCE SL-fast File ...",
      "WOCE SL-fast Files (*.nc *.NC);;All Files (*.* *)"},
     {cmd::ImportWoceSeaLevelFastList, "Select WOCE SL-fast File List ...",
      "WOCE SL-fast File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoceSeaLevelFast>},
    {{cmd::ImportWoceSeaLevelDelayedFile, "Select WOCE SL-delayed File ...",
      "WOCE SL-delayed Files (*.zip *.ZIP);;All Files (*.* *)"},
     {cmd::ImportWoceSeaLevelDelayedList, "Select WOCE SL-delayed File List ...",
      "WOCE SL-delayed File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoceSeaLevelDelayed>},
    {{cmd::ImportWoceSvpFile, "Select WOCE SVP File ...", "WOCE SVP Files (*.zip *.ZIP);;All Files (*.* *)"},
     {cmd::ImportWoceSvpList, "Select SVP File List ...", "SVP File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoceSvp>},
    {{cmd::ImportWoceSubsurfaceFloatFile, "Select WOCE Float File ...",
      "WOCE Float Files (*.zip *.ZIP);;All Files (*.* *)"},
     {cmd::ImportWoceSubsurfaceFloatList, "Select WOCE Float File List ...",
      "WOCE Float File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoceSubsurfaceFloats>},
    {{cmd::ImportWoceAdcpFile, "Select WOCE ADCP File ...", "WOCE ADCP Files (*.nc *.NC);;All Files (*.* *)"},
     {cmd::ImportWoceAdcpList, "Select WOCE ADCP File List ...",
      "WOCE ADCP File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoceAdcp>},
    {{cmd::ImportWoceProfilingFloatFile, "Select WOCE Profiling Float File ...",
      "WOCE Profiling Float Files (*.gz *.GZ);;All Files (*.* *)"},
     {cmd::ImportWoceProfilingFloatList, "Select WOCE Profiling Float File List ...",
      "WOCE Profiling Float File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoceProfilingFloats>},
    {{cmd::ImportWoceUotFile, "Select WOCE UOT File ...", "WOCE UOT Files (*.tgz *.TGZ);;All Files (*.* *)"},
     {cmd::ImportWoceUotList, "Select UOT File List ...", "UOT File Lists (*.lst *.LST);;All Files (*.* *)"},
     importFromMenu<&CollectionImport::importWoceUot>},
    {{cmd::ImportJoaSpreadsheet, "Select JOA SpreadSheet File ...",
      "JOA SpreadSheet Files (*.jos *.JOS);;All Files (*.* *)"},
     {},
     importFromMenu<&CollectionImport::importJoaSpreadsheet>},
    // A list command of JOA spreadsheets has its file dialog, but nothing imports such a list.
    {{},
     {cmd::ImportJoaFileList, "Select JOA File List ...", "JOA File Lists (*.lst *.LST);;All Files (*.* *)"},
     nullptr},
    {{cmd::ImportSpreadsheet, "Select SpreadSheet Data File ...",
      "QEL SpreadSheet Files (*.txt *.TXT);;All Files (*.* *)"},
     {},
     [](CollectionImport& run, const std::string& path, RStation& work, int) {
       // The two ones are flags, interactive and then prepare. The id is dropped here and in the
       // two entries below, as these formats have a file command only.
       run.importSpreadsheet(path, 1, 1, work);
     }},
    {{cmd::ImportQ3xListing, "Select .q3x Data File ...", "QEL3.0 Data Files (*.q3x *.Q3X);;All Files (*.* *)"},
     {},
     [](CollectionImport& run, const std::string& path, RStation& work, int) { run.importQ3xListing(path, work); }},
    {{cmd::ImportQ4xListing, "Select .q4x Import Data File ...", "QEL4.x List Files (*.q4x *.Q4X);;All Files (*.* *)"},
     {},
     [](CollectionImport& run, const std::string& path, RStation& work, int) { run.importQ4xListing(path, 1, work); }},
};

}  // namespace

// The first entry that matches wins, so an id must not occur in two entries. The result points
// into the constant table: it stays valid throughout the program and is not to be freed. Its
// import pointer can be null, as for cmd::ImportJoaFileList, so it has to be tested before a call.
const ImportFormat* importFormatOf(int menuId) {
  // Absent commands have id 0 as well: without this test 0 would match the JOA spreadsheet entry,
  // the first with an empty half.
  if (menuId == 0) return nullptr;
  // For example, cmd::ImportWodList matches neither half of the WOA94 entry but the list half of
  // the next, and so yields the same entry as cmd::ImportWodFile.
  for (const ImportFormat& format : kImportFormats)
    if (format.file.id == menuId || format.list.id == menuId) return &format;
  return nullptr;
}

}  // namespace qel
