#pragma once
// PostScript rendered by Ghostscript for the drawing tests.
#include <QImage>
#include <string>

namespace qel::test {

// Whether Ghostscript can be run.
bool ghostscriptAvailable();
// Ghostscript's picture of a PostScript file on an A4 page at dpi (null when
// gs failed, for instance on an error in the PostScript).
QImage renderPostScript(const std::string& path, int dpi);

}  // namespace qel::test
