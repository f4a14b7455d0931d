// The dialogs the collection store asks its derived-variable questions
// with, and the folders their definitions come from.
#include <string>

#include "qelmp/collection/dialogs/add_derived_variable.h"
#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {

void RAppWindow::installDerivedVariableDialogs() {
  static IdentifyVariableQuestions questions;
  setVariableQuestions(&questions);
  setHelpTopicOpener([](const std::string& topic) { showHelpTopic(topic); });
  setDerivedVariableFolders({session_.paths.includeDir, getMacroPath(session_.paths, ""), getReferencePath(session_.paths)});
}

}  // namespace qel
