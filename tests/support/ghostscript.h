#pragma once
// Ghostscript's picture of a PostScript file, for the tests of what the
// program writes as PostScript.
#include <QImage>
#include <string>

namespace qel::test {

// Whether Ghostscript can be run.
bool ghostscriptAvailable();
// Ghostscript's picture of a PostScript file on an A4 page at dpi (null when
// gs failed, for instance on an error in the PostScript).
QImage renderPostScript(const std::string& path, int dpi);

}  // namespace qel::test
