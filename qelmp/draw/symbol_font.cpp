/*
 * Turns symbol font bytes into Unicode characters and supplies the font to draw them in. The two
 * belong together: the characters are Unicode Greek, so they need the text face and not a font
 * with a symbol encoding.
 */
#include "qelmp/draw/symbol_font.h"

#include <QChar>

#include "qelmp/draw/drawing_state.h"

namespace qel {

QString symbolFontChar(char c) {
  // Indexed by the distance from 'A', in the order of the Latin keys and not of the Greek
  // alphabet: 'C' is entry 2, the letter chi.
  static constexpr char16_t kUpper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
                                          0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
                                          0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
  static constexpr char16_t kLower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
                                          0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
                                          0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
  // Where char is signed, bytes such as 0xA5 are negative and would miss their cases below.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return QString(QChar(kUpper[u - 'A']));
  if (u >= 'a' && u <= 'z') return QString(QChar(kLower[u - 'a']));
  switch (u) {
    case '*': return QString(QChar(0x2217));
    case '-': return QString(QChar(0x2212));
    case '~': return QString(QChar(0x223C));
    case 0xA5: return QString(QChar(0x221E));
    case 0xB4: return QString(QChar(0x00D7));
    case 0xB8: return QString(QChar(0x00F7));
    default: return QString::fromLatin1(&c, 1);
  }
}

QFont fontOfSymbols(const QFont& symbolFont) {
  QFont f = symbolFont;
  // Just the family changes; size, weight and slant stay those of the symbol font.
  f.setFamily(QString::fromLatin1(mFS.textFace));
  return f;
}

}  // namespace qel
