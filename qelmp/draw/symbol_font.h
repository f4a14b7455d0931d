#pragma once
// The symbol font on the canvas: its letters are the Greek alphabet (and a
// few signs), as in the PostScript Symbol encoding, so that the escape "~$"
// writes the same letters on the canvas as on paper.
#include <QFont>
#include <QString>

namespace qel {

// The character a byte stands for in the symbol font.
QString symbolFontChar(char c);
// The font the symbol font's characters are drawn in: the text font's
// Greek letters at the symbol font's size, since fonts that carry a symbol
// encoding of their own draw Unicode Greek as nothing, and others have no
// symbol letters.
QFont fontOfSymbols(const QFont& symbolFont);

}  // namespace qel
