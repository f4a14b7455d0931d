/*
 * Joins the arguments into one text and runs the editor from library start-up to the end of the
 * event loop. The text is stored before the window exists, because the queued Open takes it as its
 * file.
 */
#include "tintra/tintra_program.h"

#include <QApplication>
#include <QMetaObject>
#include <memory>

#include "bromlet/lifecycle.h"
#include "platform/gui/qt_prompter.h"
#include "platform/prompter.h"
#include "tintra/editor_state.h"
#include "tintra/tintra_window.h"

namespace tintra {

std::string commandLineOf(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 1; i < args.size(); ++i) {
    if (i > 1) line += ' ';
    line += args[i];
  }
  return line;
}

int runTintra(const std::string& commandLine, const std::string& programDir, qel::platform::QtPrompter* prompter) {
  bromlet::initBromlet(nullptr);
  theEditor.commandLineFile = commandLine;
  auto window = std::make_unique<TintraWindow>(programDir);
  if (prompter) {
    prompter->setParent(window.get());
    qel::platform::setPrompter(prompter);
  }
  window->show();
  // Queued, so the Open and its dialogs run inside the event loop, after show().
  QMetaObject::invokeMethod(window.get(), [w = window.get()] { w->command(kCmdOpen); }, Qt::QueuedConnection);
  const int result = QApplication::exec();
  window.reset();
  if (prompter) qel::platform::setPrompter(nullptr);
  return result;
}

}  // namespace tintra
