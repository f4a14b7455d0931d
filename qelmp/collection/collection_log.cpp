// The collection log (.log): one line per action that changed the collection.
#include "qelmp/collection/collection_log.h"

#include <cerrno>
#include <cstdio>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "bromlet/rounding.h"
#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

std::string formatLogTime(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  // Entry 12 of szMonth stands in for a month outside 0 to 11, so the table needs 13 entries.
  const int month = (t.tm_mon >= 0 && t.tm_mon < 12) ? t.tm_mon : 12;
  return platform::cformat("%s/%02d/%04d %02d:%02d:%02d", bromlet::szMonth[month], t.tm_mday, t.tm_year + 1900,
                           t.tm_hour, t.tm_min, t.tm_sec);
}

// Opens and closes the log for each line. A failure is shown to the user together with the lost
// text, so callers such as logEdit can ignore the result.
bool RCollection::appendLog(const std::string& text) {
  const std::string line = formatLogTime(std::time(nullptr)) + "> " + host_.userName() + ":" +
                           host_.computerName() + " " + text + "\n";
  const std::string path = paths.basePath + ".log";
  bool ok = fileStep("append", path);
  if (ok) {
    std::FILE* f = platform::openRegularStream(path, "a");
    ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Buffered text may reach the disk only at fclose, so a full disk can first show here; the
    // stream is closed even after a short write.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) noteFileFailure("append", path, errno);
  }
  if (!ok)
    platform::showMessage(platform::MessageIcon::Warning, paths.basePath,
                          describeFileFailure(lastFileFailure()) + ".\n\nThe collection log lacks the line\n\n" + text);
  return ok;
}

void RCollection::logEdit(RStation* station, DataEditRecord edit) {
  // Kind 0 means nothing was edited; 1 is a changed value, and every other kind is logged as a
  // changed quality flag.
  if (edit.kind == 0 || !station) return;
  const char* keyword = edit.kind == 1 ? "EDITDATA " : "EDITFLAGS";
  const StationHeader& h = station->header;
  std::string text = platform::cformat("%s  <%s %s %s>\t", keyword, h.cruise, h.station, h.type);
  // An index outside the variable list falls back to slot 0, which keeps the label lookup inside
  // the array.
  const int v = (edit.variable >= 0 && edit.variable < kVariableSlots) ? edit.variable : 0;
  const char* label = variables().vars[v].plainLabel;
  // Sample -1 stands for an edit of several samples: they share no single old value, so ".." takes
  // its place and only the new one is logged.
  if (edit.sample == -1) {
    text += platform::cformat("(multiple)\t%s:\t..\t-> ", label);
    text += edit.kind == 1 ? platform::cformat("%g", edit.newValue) : platform::cformat("%d", edit.newFlag);
  } else {
    // Variable 1 at the edited sample tells the reader which sample it was, rounded to that
    // variable's own number of decimals.
    const float depth = station->getValue(1, edit.sample, bromlet::xmiss);
    text += platform::cformat("(%g)\t%s:\t", bromlet::roundf(depth, variables().vars[1].decimals), label);
    text += edit.kind == 1 ? platform::cformat("%g\t-> %g", edit.oldValue, edit.newValue)
                           : platform::cformat("%d\t-> %d", edit.oldFlag, edit.newFlag);
  }
  appendLog(text);
}

}  // namespace qel
