#include "brand.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QTransform>

namespace {

// Letter geometry in units of the x-height, with the baseline at y = 0 and up being negative.
constexpr qreal strokeWidth = 0.22;
constexpr qreal capHeight = 1.42;
constexpr qreal letterGap = 0.30; // clear space between the ink of neighbouring letters

struct Glyph
{
    QPainterPath centreLine;
    qreal width; // of the centre line; the ink reaches half a stroke further on each side
    qreal kernBefore;
};

QVector<Glyph> wordmarkGlyphs()
{
    QVector<Glyph> glyphs;

    QPainterPath v;
    v.moveTo(0.0, -capHeight);
    v.lineTo(0.52, 0.0);
    v.lineTo(1.04, -capHeight);
    glyphs.append({v, 1.04, 0.0});

    // The open "V" leaves room at the bottom left of the "e": pull it in.
    QPainterPath e;
    e.moveTo(0.02, -0.5);
    e.lineTo(1.0, -0.5);
    e.arcTo(QRectF(0.0, -1.0, 1.0, 1.0), 0.0, 295.0);
    glyphs.append({e, 1.0, 0.16});

    QPainterPath l;
    l.moveTo(0.0, -capHeight);
    l.lineTo(0.0, 0.0);
    glyphs.append({l, 0.0, 0.0});

    QPainterPath m;
    m.moveTo(0.0, 0.0);
    m.lineTo(0.0, -0.58);
    m.arcTo(QRectF(0.0, -1.0, 0.84, 0.84), 180.0, -180.0);
    m.lineTo(0.84, 0.0);
    m.moveTo(0.84, -0.58);
    m.arcTo(QRectF(0.84, -1.0, 0.84, 0.84), 180.0, -180.0);
    m.lineTo(1.68, 0.0);
    glyphs.append({m, 1.68, 0.0});

    QPainterPath a;
    a.addEllipse(QRectF(0.0, -1.0, 1.0, 1.0));
    a.moveTo(1.0, -1.0);
    a.lineTo(1.0, 0.0);
    glyphs.append({a, 1.0, 0.0});

    QPainterPath r;
    r.moveTo(0.0, 0.0);
    r.lineTo(0.0, -0.56);
    r.arcTo(QRectF(0.0, -1.0, 0.88, 0.88), 180.0, -90.0);
    r.lineTo(0.56, -1.0);
    glyphs.append({r, 0.56, 0.0});

    return glyphs;
}

QPainterPath roundedStroke(const QPainterPath &centreLine, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath outline = stroker.createStroke(centreLine);
    // Overlapping strokes of one letter must not cut holes into each other.
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

} // namespace

void drawBrandMark(QPainter &painter, const QRectF &box, MarkTone tone)
{
    const qreal s = qMin(box.width(), box.height());
    const QPointF origin = box.center() - QPointF(s / 2, s / 2);
    auto at = [&](qreal x, qreal y) { return origin + QPointF(x * s, y * s); };

    const QPointF bottom = at(0.50, 0.79);
    const QColor first = tone == MarkTone::OnDark ? Palette::white : Palette::deepBlue;
    QColor second = tone == MarkTone::OnDark ? Palette::paleTeal : Palette::teal;
    // The second stroke is see-through, so where the two cross the mark shows its overlap.
    second.setAlphaF(0.82);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(first, 0.19 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawLine(at(0.23, 0.20), bottom);
    pen.setColor(second);
    painter.setPen(pen);
    painter.drawLine(at(0.77, 0.31), bottom);
    painter.restore();
}

void drawBrandTile(QPainter &painter, const QRectF &box)
{
    const qreal s = qMin(box.width(), box.height());
    const QRectF tile(box.center() - QPointF(s / 2, s / 2), QSizeF(s, s));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0.0, Palette::teal);
    fill.setColorAt(1.0, Palette::navy);
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, 0.23 * s, 0.23 * s);

    // A faint light from the top left gives the tile some depth without a hard gloss edge.
    QRadialGradient light(tile.topLeft() + QPointF(0.25 * s, 0.15 * s), 0.8 * s);
    light.setColorAt(0.0, QColor(255, 255, 255, 46));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(light);
    painter.drawRoundedRect(tile, 0.23 * s, 0.23 * s);
    painter.restore();

    drawBrandMark(painter, tile.adjusted(0.1 * s, 0.1 * s, -0.1 * s, -0.1 * s), MarkTone::OnDark);
}

QPainterPath wordmarkShape(qreal xHeight)
{
    QPainterPath word;
    word.setFillRule(Qt::WindingFill);
    qreal x = strokeWidth / 2;
    bool first = true;
    for (const Glyph &glyph : wordmarkGlyphs()) {
        if (!first)
            x += strokeWidth + letterGap - glyph.kernBefore;
        first = false;
        word.addPath(roundedStroke(glyph.centreLine, strokeWidth).translated(x, 0.0));
        x += glyph.width;
    }
    return QTransform::fromScale(xHeight, xHeight).map(word);
}

QPainterPath gearShape(const QPointF &centre, qreal radius)
{
    QPainterPath gear;
    gear.addEllipse(centre, 0.70 * radius, 0.70 * radius);

    const qreal toothWidth = 0.36 * radius;
    QPainterPath tooth;
    tooth.addRoundedRect(
        QRectF(-toothWidth / 2, -radius, toothWidth, 0.5 * radius), 0.09 * radius, 0.09 * radius);
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(i * 45.0 + 22.5);
        gear = gear.united(turn.map(tooth));
    }

    QPainterPath hole;
    hole.addEllipse(centre, 0.30 * radius, 0.30 * radius);
    return gear.subtracted(hole);
}
