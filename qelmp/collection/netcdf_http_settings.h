#pragma once
// Remote (OPeNDAP "http://") netCDF access must never wait for ever: the
// netCDF library is started with time-outs for connecting and for each
// request. They go through the library's own run-time settings (the keys
// HTTP.CONNECTTIMEOUT and HTTP.TIMEOUT of its ".ncrc" files), which it reads
// once, when it starts; the user's own settings files are kept, and a time-out
// they set wins over ours.
#include <string>
#include <vector>

namespace qel {

struct NetCdfHttpTimeouts {
  int connectSeconds = 20;   // to reach the server
  int requestSeconds = 120;  // for a whole answer (a header, or one station's values)
};

// The library's settings files as it would read them: the file NCRCENV_RC
// names when set, else ".ncrc", ".daprc" and ".dodsrc" of the home folder
// (NCRCENV_HOME, else HOME) and then of the current folder.
std::vector<std::string> netCdfUserSettingsFiles();

// The settings the library is started with: the text of the user's files
// in their order, then each time-out of defaults that none of them sets for
// every server. effective receives the time-outs that apply to every server.
std::string netCdfSettingsText(const std::vector<std::string>& userFiles, const NetCdfHttpTimeouts& defaults,
                               NetCdfHttpTimeouts& effective);

// Starts the netCDF library with those settings (written for a moment into
// a file of tempDir); must come before any other netCDF call of the process.
// false when the library could not be started so.
bool startNetCdfLibrary(const std::string& tempDir, const NetCdfHttpTimeouts& defaults = {});

// The time-outs in effect once startNetCdfLibrary ran (before: none, 0).
NetCdfHttpTimeouts netCdfHttpTimeouts();

}  // namespace qel
