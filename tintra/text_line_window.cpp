/*
 * Formats one palette entry as text and paints it. Each paint reads theEditor.currentEntry and
 * thePalette afresh, so a change shows only after an update of the widget.
 */
#include "tintra/text_line_window.h"

#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "tintra/editor_state.h"
#include "tintra/palette_model.h"

namespace tintra {

std::string entryLineText(int e) {
  // Also keeps e inside the palette arrays; an entry out of range paints as an empty line.
  if (e < 0 || e >= kPaletteCapacity) return {};
  const PaletteModel& p = thePalette;
  return qel::platform::cformat("%d: (%6.3f,%6.3f,%6.3f) / (%d,%d,%d)", e, p.intensity[kRed][e],
                                p.intensity[kGreen][e], p.intensity[kBlue][e], p.byte[kRed][e], p.byte[kGreen][e],
                                p.byte[kBlue][e]);
}

TextLineWindow::TextLineWindow(QWidget* parent) : HostWidget<QWidget>(parent) {
  // Qt no longer erases the background, so paintEvent must fill the whole rectangle before it
  // draws, or old text would show through.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TextLineWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(14);
  painter.setFont(font);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, qel::platform::toQString(entryLineText(theEditor.currentEntry)));
}

}  // namespace tintra
