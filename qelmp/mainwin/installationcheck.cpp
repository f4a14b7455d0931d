/*
 * Tests two things independently, that the program file exists and that the temporary directory
 * can be written, and adds the failures up into one number. Both tests run before a message
 * appears, and the messages do not affect the result.
 */
#include "qelmp/mainwin/installationcheck.h"

#include <QFileInfo>
#include <string>

#include "platform/prompter.h"
#include "qelmp/session/files/apppaths.h"
#include "qelmp/session/files/fileops.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {

int checkInstallation(const std::string& installDir, const std::string& tempDir, bool showMessages,
                      const std::string& caption) {
  // No separator is put between installDir and the program folder's name.
  const std::string program = installDir + programFolderName() + "/" + kMainProgramName;
  const bool programFound = QFileInfo::exists(toQPath(program));
  const bool tempWritable = isDirWritable(tempDir);
  if (showMessages && !programFound)
    platform::showMessage(platform::MessageIcon::Information, caption,
                          "Bad Installation Directory!\n\nQEL executable " + program + " not found!");
  if (showMessages && !tempWritable)
    platform::showMessage(platform::MessageIcon::Information, caption,
                          "Bad temp Directory!\n\nQEL temp directory " + tempDir + " not found or read-only!");
  // The sum tells the cases apart: 0 both good, 1 no program, 2 no writable directory, 1 + 2 = 3
  // both failed.
  return (programFound ? 0 : 1) + (tempWritable ? 0 : kTempDirFailed);
}

}  // namespace qel
