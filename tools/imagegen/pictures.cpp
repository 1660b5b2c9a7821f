/*
 * Draws every picture of the client into an in-memory QImage, one function per picture, using the
 * shared palette and the brand shapes. Each function starts from a canvas made by blankImage,
 * paints on it with a local QPainter and returns the image, leaving the file format to the caller.
 * Small helpers draw the pieces that recur: the round icon backing, a stylised desktop window, the
 * centred wordmark and the amber rule. The badge is reduced to one-bit alpha after drawing, and
 * the spinner comes back as a list of frames.
 */
#include "pictures.h"

#include "brand.h"
#include "palette.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

// Transparent by default so icons keep clear corners; the banners, the cover and the spinner
// frames pass an opaque colour instead.
QImage blankImage(int width, int height, const QColor &fill = Qt::transparent)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The colour is taken by value, so the palette constant passed in stays as it is.
QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The round backing of the small menu icons: teal at the top, deep blue at the bottom.
void drawIconDisc(QPainter &painter, const QRectF &disc)
{
    QLinearGradient fill(disc.topLeft(), disc.bottomLeft());
    fill.setColorAt(0.0, Palette::teal);
    fill.setColorAt(1.0, Palette::deepBlue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
}

// A window of a remote desktop reduced to its outline and a tinted title bar.
void drawScreen(QPainter &painter, const QRectF &frame, const QColor &fill, const QColor &edge)
{
    // Corner radius and title bar scale with the frame height: a 100 px high frame gets radius 9
    // and a bar ending 17 px below its top.
    const qreal radius = frame.height() * 0.09;
    QPainterPath outline;
    outline.addRoundedRect(frame, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(outline);

    const qreal bar = frame.top() + frame.height() * 0.17;
    painter.save();
    // Clipping to the rounded outline keeps the square bar inside the rounded top corners; restore
    // removes the clip again before the edge is stroked.
    painter.setClipPath(outline);
    // The bar takes a third of the edge's alpha, so an edge alpha of 40 gives a bar of 13.
    painter.fillRect(QRectF(frame.topLeft(), QPointF(frame.right(), bar)), withAlpha(edge, edge.alpha() / 3));
    painter.restore();

    // At least one pixel wide, so small frames still get a visible edge: a 31 px frame would
    // otherwise get 0.775.
    painter.setPen(QPen(edge, qMax(1.0, frame.height() * 0.025)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.drawLine(QPointF(frame.left(), bar), QPointF(frame.right(), bar));
}

// The wordmark centred horizontally on centreX with its baseline on baseline.
void drawWordmark(QPainter &painter, qreal xHeight, qreal centreX, qreal baseline, const QBrush &brush)
{
    const QPainterPath word = wordmarkShape(xHeight);
    // Only the width is needed because the wordmark's ink starts at x = 0, so left is where its
    // left edge lands.
    const qreal left = centreX - word.boundingRect().width() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(word.translated(left, baseline));
}

void drawAccentRule(QPainter &painter, const QPointF &centre, qreal width, qreal height)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accent);
    // A corner radius of half the height makes both ends fully round.
    painter.drawRoundedRect(
        QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height), height / 2, height / 2);
}

} // namespace

QImage logoPicture()
{
    QImage image = blankImage(124, 124);
    QPainter painter(&image);
    // The 118 px tile leaves a 3 px transparent margin on every side of the 124 px canvas.
    drawBrandTile(painter, QRectF(3, 3, 118, 118));
    return image;
}

QImage aboutIcon()
{
    QImage image = blankImage(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawIconDisc(painter, QRectF(1, 1, 30, 30));
    painter.setBrush(Palette::white);
    painter.drawEllipse(QPointF(16, 9.6), 2.2, 2.2);
    painter.setPen(QPen(Palette::white, 3.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 14.6), QPointF(16, 23.0));
    return image;
}

QImage helpIcon()
{
    QImage image = blankImage(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawIconDisc(painter, QRectF(1, 1, 30, 30));

    QPainterPath hook;
    hook.arcMoveTo(QRectF(11.6, 6.4, 8.8, 8.8), 160.0);
    // The arc starts at 160 degrees and sweeps 250 degrees clockwise to 270 degrees, the bottom of
    // the circle at (16, 15.2), from where the line drops straight down to 18.4.
    hook.arcTo(QRectF(11.6, 6.4, 8.8, 8.8), 160.0, -250.0);
    hook.lineTo(16, 18.4);
    painter.setPen(QPen(Palette::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::white);
    painter.drawEllipse(QPointF(16, 23.4), 2.0, 2.0);
    return image;
}

QImage settingsIcon(int size)
{
    QImage image = blankImage(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, size, size);
    fill.setColorAt(0.0, Palette::teal);
    fill.setColorAt(1.0, Palette::deepBlue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A gear radius of 0.47 of the size leaves a margin: at 32 px the radius is 15.04 against a
    // half-width of 16.
    painter.drawPath(gearShape(QPointF(size / 2.0, size / 2.0), size * 0.47));
    return image;
}

QImage serverIcon()
{
    QImage image = blankImage(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 3, 0, 29);
    fill.setColorAt(0.0, Palette::teal);
    fill.setColorAt(1.0, Palette::deepBlue);

    const QColor lights[] = {Palette::accent, Palette::paleTeal};
    // The gradient is set in image coordinates from y 3 to 29, so the upper unit comes out more
    // teal than the lower one; each unit takes its own light colour.
    for (int unit = 0; unit < 2; ++unit) {
        const qreal top = 4.5 + unit * 12.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(3, top, 26, 10.5), 2.6, 2.6);
        painter.setBrush(lights[unit]);
        // The light and the bar sit on the unit's middle, 5.25 being half of its 10.5 px height.
        painter.drawEllipse(QPointF(8.5, top + 5.25), 1.8, 1.8);
        painter.setPen(QPen(withAlpha(Palette::white, 190), 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(14.5, top + 5.25), QPointF(24.5, top + 5.25));
    }
    return image;
}

QImage loginBanner()
{
    QImage image = blankImage(642, 442);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 642, 442);
    sky.setColorAt(0.0, Palette::navy);
    sky.setColorAt(0.55, Palette::deepBlue);
    sky.setColorAt(1.0, Palette::teal);
    // The gradient fills every pixel, so the transparent canvas from blankImage never shows.
    painter.fillRect(image.rect(), sky);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Palette::white, 12));
    painter.drawEllipse(QPointF(590, -30), 250, 250);
    painter.setBrush(withAlpha(Palette::white, 9));
    painter.drawEllipse(QPointF(30, 480), 210, 210);

    // A cascade of desktop windows leaving through the bottom right corner.
    for (int i = 0; i < 3; ++i) {
        // Each window steps 32 px right and 34 px down from (494, 322); the 150x100 frames run
        // past the canvas edge and are cut off there. Later windows get higher alpha and are drawn
        // on top.
        const QRectF frame(494 + i * 32, 322 + i * 34, 150, 100);
        drawScreen(
            painter, frame, withAlpha(Palette::white, 14 + i * 6), withAlpha(Palette::white, 40 + i * 14));
    }

    // The glow is centred on the mark's box horizontally, 246 + 150 / 2 = 321, and the ellipse has
    // the gradient's radius, so it fades out fully at its own edge.
    QRadialGradient glow(QPointF(321, 150), 150);
    glow.setColorAt(0.0, withAlpha(Palette::paleTeal, 60));
    glow.setColorAt(1.0, withAlpha(Palette::paleTeal, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(321, 150), 150, 150);

    drawBrandMark(painter, QRectF(246, 72, 150, 150), MarkTone::OnDark);
    // Mark, wordmark and rule all share x 321, half of the 642 px width.
    drawWordmark(painter, 46, 321, 322, Palette::white);
    drawAccentRule(painter, QPointF(321, 362), 58, 7);
    return image;
}

QImage quietBanner()
{
    QImage image = blankImage(642, 442);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 442);
    sky.setColorAt(0.0, Palette::white);
    sky.setColorAt(1.0, Palette::mist);
    painter.fillRect(image.rect(), sky);

    // Two low, soft hills close the picture at the bottom.
    QPainterPath back;
    back.moveTo(0, 372);
    back.cubicTo(180, 318, 380, 420, 642, 344);
    back.lineTo(642, 442);
    back.lineTo(0, 442);
    back.closeSubpath();
    // Each hill is a cubic curve closed down the right edge and along the bottom; the front hill
    // starts lower and is painted after the back one, covering it where they overlap.
    QPainterPath front;
    front.moveTo(0, 410);
    front.cubicTo(220, 378, 420, 444, 642, 396);
    front.lineTo(642, 442);
    front.lineTo(0, 442);
    front.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Palette::teal, 30));
    painter.drawPath(back);
    painter.setBrush(withAlpha(Palette::deepBlue, 26));
    painter.drawPath(front);

    drawBrandMark(painter, QRectF(251, 58, 140, 140), MarkTone::OnLight);
    // The gradient runs from y 250 to 300 in image coordinates, around the wordmark above its
    // baseline at 296; ink above 250 keeps the plain start colour.
    QLinearGradient ink(0, 250, 0, 300);
    ink.setColorAt(0.0, Palette::deepBlue);
    ink.setColorAt(1.0, Palette::navy);
    drawWordmark(painter, 44, 321, 296, ink);
    drawAccentRule(painter, QPointF(321, 334), 54, 6);
    return image;
}

QImage coverBanner()
{
    // Opaque white because the cover is saved as JPEG, which has no alpha.
    QImage image = blankImage(287, 63, Palette::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    drawBrandTile(painter, QRectF(9, 9, 45, 45));

    const QPainterPath word = wordmarkShape(14);
    const QRectF ink = word.boundingRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::deepBlue);
    // Placed by its bounding box rather than its baseline: the ink's left edge lands on x 66 and
    // its vertical centre on 31.5, the middle of the 63 px height.
    painter.drawPath(word.translated(66 - ink.left(), 31.5 - ink.center().y()));

    // Desktop windows stepping forward to the right edge, the front one the most distinct.
    for (int i = 0; i < 3; ++i) {
        // The last window spans y 26 to 57, so all of them stay clear of the rule drawn at y 60;
        // edge alpha rises 90, 150, 210 from back to front.
        const QRectF frame(192 + i * 20, 12 + i * 7, 46, 31);
        drawScreen(painter, frame, Palette::mist, withAlpha(Palette::teal, 90 + i * 60));
    }

    QLinearGradient line(0, 0, 287, 0);
    line.setColorAt(0.0, withAlpha(Palette::teal, 0));
    line.setColorAt(0.4, withAlpha(Palette::teal, 150));
    line.setColorAt(1.0, withAlpha(Palette::deepBlue, 200));
    painter.fillRect(QRectF(0, 60, 287, 3), line);
    return image;
}

QImage folderIcon()
{
    QImage image = blankImage(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    painter.setBrush(Palette::deepBlue);
    painter.drawRoundedRect(QRectF(3, 5, 12, 6), 2, 2);
    painter.drawRoundedRect(QRectF(3, 8, 26, 19), 2.5, 2.5);

    QLinearGradient front(0, 12, 0, 27);
    front.setColorAt(0.0, Palette::paleTeal);
    front.setColorAt(1.0, Palette::teal);
    painter.setBrush(front);
    // The front panel starts 4 px below the back (12 against 8), leaving a deepBlue strip visible
    // above it as the folder's back edge.
    painter.drawRoundedRect(QRectF(3, 12, 26, 15), 2.5, 2.5);
    return image;
}

QImage badgePicture()
{
    QImage image = blankImage(18, 18);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawIconDisc(painter, QRectF(0, 0, 18, 18));
        drawBrandMark(painter, QRectF(2.5, 2.8, 13, 13), MarkTone::OnDark);
    }

    // The window cut from this picture has a one-bit edge; give the picture the same edge so
    // no half-transparent rim is left over the window's own background.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Plain ARGB32 is not premultiplied, so the colour channels hold the colour itself and raising
    // alpha to 255 keeps it as drawn.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // Threshold at 128: alpha 127 becomes fully transparent black, and alpha 128 becomes
            // opaque with its colour kept.
            line[x] = qAlpha(pixel) < 128 ? 0u : qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), 255);
        }
    }
    return image;
}

QVector<QImage> spinnerFrames()
{
    constexpr qreal tailSpan = 130.0; // degrees of the arc behind its head
    const QPointF centre(24, 24);
    const QRectF ring(centre - QPointF(16, 16), QSizeF(32, 32));

    QVector<QImage> frames;
    for (int frame = 0; frame < spinnerFrameCount; ++frame) {
        QImage image = blankImage(48, 48, Palette::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);

        painter.setPen(QPen(Palette::mist, 5.0));
        painter.drawEllipse(ring);

        // The head turns clockwise; the tail fades out behind it, counter-clockwise.
        const qreal head = 90.0 - frame * 360.0 / spinnerFrameCount;
        // Stops are fractions of a full counter-clockwise turn from the head: deepBlue at the
        // head, teal by 72 degrees and clear at 130 degrees, where the arc ends. The 0.97 stop
        // lies about 11 degrees clockwise of the head, where the round cap reaches.
        QConicalGradient trail(centre, head);
        trail.setColorAt(0.0, Palette::deepBlue);
        trail.setColorAt(0.2, Palette::teal);
        trail.setColorAt(tailSpan / 360.0, withAlpha(Palette::teal, 0));
        trail.setColorAt(0.9, withAlpha(Palette::deepBlue, 0));
        trail.setColorAt(0.97, Palette::deepBlue); // the rounded cap just ahead of the head
        painter.setPen(QPen(QBrush(trail), 5.0, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, and a positive span runs counter-clockwise, so
        // the arc trails behind the head.
        painter.drawArc(ring, qRound(head * 16), qRound(tailSpan * 16));
        frames.append(image);
    }
    return frames;
}
