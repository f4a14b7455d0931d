#pragma once
// Direct writes into the image a painter draws on: marks drawn by the
// hundred thousand cost far less as pixel stores than as painter calls.
#include <QRect>

class QImage;
class QPainter;

namespace qel {

// The RGB image under p when p draws on one without a transform and clips
// to at most one rectangle (clip receives it, within the image); null when
// the painter must draw itself.
QImage* directImageTarget(QPainter* p, QRect& clip);

}  // namespace qel
