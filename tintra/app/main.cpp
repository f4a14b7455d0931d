// The palette editor: Tintra [palette file]
#include <QApplication>
#include <QCoreApplication>
#include <clocale>
#include <string>
#include <vector>

#include "platform/gui/qt_prompter.h"
#include "tintra/tintra_program.h"

// Starts Qt and hands the command line, program directory and prompter to runTintra.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Must follow QApplication, whose construction can install the user's locale; number parsing and
  // formatting need the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  const std::vector<std::string> args(argv, argv + argc);
  qel::platform::QtPrompter prompter;
  return tintra::runTintra(tintra::commandLineOf(args),
                           QCoreApplication::applicationDirPath().toLocal8Bit().toStdString(), &prompter);
}
