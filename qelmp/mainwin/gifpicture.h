#pragma once
// Picture files in the GIF format, written with the library's GIF writer:
// the colour table is the library's, each pixel its nearest loaded entry.
#include <QImage>
#include <string>

namespace qel {

// Writes image to file; an existing file is replaced only by a complete one.
// false when the image is empty or larger than the format's 65535 pixels a
// side, or the file cannot be written.
bool writeGifPicture(const QImage& image, const std::string& file);

}  // namespace qel
