#pragma once

#include <QPainterPath>

class QPainter;
class QRectF;
class QPointF;

// Which background the brand mark sits on decides the colours of its two strokes.
enum class MarkTone { OnDark, OnLight };

// The brand mark: a "V" of two overlapping rounded strokes, drawn into a square box.
void drawBrandMark(QPainter &painter, const QRectF &box, MarkTone tone);

// The mark on its rounded gradient tile, as the application shows itself.
void drawBrandTile(QPainter &painter, const QRectF &box);

// The wordmark "Velmar" as a filled outline: left edge of the ink at x = 0, baseline at y = 0.
QPainterPath wordmarkShape(qreal xHeight);

// A bold eight-toothed gear with a round hole, readable down to 16 pixels and when squashed.
QPainterPath gearShape(const QPointF &centre, qreal radius);
