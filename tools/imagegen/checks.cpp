/*
 * Checks a folder of generated pictures by reading them back. Each listed file must decode at
 * exactly its expected size, the spinner GIF must have the expected frame count and loop forever,
 * and the badge bitmap must give a mask that is outside at its corners and inside at its centre,
 * under two different ways of loading it. Each helper collects messages instead of stopping, so
 * one run reports every problem at once.
 */
#include "checks.h"

#include "pictures.h"

#include <QBitmap>
#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace {

struct Expected
{
    const char *name;
    QSize size;
};

// Sizes are compared exactly, and a file missing from this table is not checked at all.
const Expected expectedPictures[] = {
    {"logo.png", {124, 124}},
    {"about.png", {32, 32}},
    {"bg1.png", {642, 442}},
    {"bg2.png", {642, 442}},
    {"bt1.png", {62, 62}},
    {"set.png", {32, 32}},
    {"help.png", {32, 32}},
    {"server.png", {32, 32}},
    {"2.gif", {48, 48}},
    {"QtVelCover.jpg", {287, 63}},
    {"myfolder.bmp", {32, 32}},
    {"mytest.bmp", {18, 18}},
};

QStringList sizeProblems(const QDir &folder)
{
    QStringList problems;
    for (const Expected &expected : expectedPictures) {
        const QString name = QString::fromLatin1(expected.name);
        QImageReader reader(folder.filePath(name));
        const QImage image = reader.read();
        // A null image covers both a missing file and one that cannot be decoded; the reader's
        // error string tells the two apart.
        if (image.isNull())
            problems << name + QStringLiteral(": cannot be read: ") + reader.errorString();
        else if (image.size() != expected.size)
            problems << name + QStringLiteral(": is %1x%2").arg(image.width()).arg(image.height());
    }
    return problems;
}

QStringList spinnerProblems(const QDir &folder)
{
    QStringList problems;
    QImageReader reader(folder.filePath(QStringLiteral("2.gif")));
    if (reader.imageCount() != spinnerFrameCount)
        problems << QStringLiteral("2.gif: has %1 frames").arg(reader.imageCount());
    // QImageReader reports an endlessly looping animation as -1, so any other value means the
    // spinner stops after some rounds.
    if (reader.loopCount() != -1)
        problems << QStringLiteral("2.gif: does not loop forever (loop count %1)").arg(reader.loopCount());
    return problems;
}

// The floating window takes its round shape from this picture's mask.
QStringList badgeMaskProblems(const QString &what, const QPixmap &pixmap)
{
    // A null pixmap ends the check at once, since the mask and pixel tests below would mean
    // nothing on it.
    if (pixmap.isNull())
        return {what + QStringLiteral(": does not load")};
    QStringList problems;
    if (!pixmap.hasAlphaChannel())
        problems << what + QStringLiteral(": has no alpha channel");
    const QBitmap mask = pixmap.mask();
    // Without a mask the pixel tests cannot run, so the problems found so far are returned.
    if (mask.isNull())
        return problems << what + QStringLiteral(": has no mask");
    const QImage bits = mask.toImage();
    // A pixel counts as inside when its bit is set, which QBitmap shows as Qt::color1.
    const auto inside = [&bits](int x, int y) { return bits.pixel(x, y) == QColor(Qt::color1).rgb(); };
    const int last = bits.width() - 1;
    if (inside(0, 0) || inside(last, 0) || inside(0, last) || inside(last, last))
        problems << what + QStringLiteral(": a corner lies inside the mask");
    if (!inside(bits.width() / 2, bits.height() / 2))
        problems << what + QStringLiteral(": the centre lies outside the mask");
    return problems;
}

} // namespace

QStringList pictureProblems(const QString &folder)
{
    const QDir dir(folder);
    QStringList problems = sizeProblems(dir) + spinnerProblems(dir);

    const QString badge = dir.filePath(QStringLiteral("mytest.bmp"));
    problems += badgeMaskProblems(QStringLiteral("mytest.bmp as QPixmap(path)"), QPixmap(badge));
    QPixmap dithered;
    // The same file is loaded a second time with dither flags, so the mask is checked under that
    // way of loading as well.
    dithered.load(badge, nullptr, Qt::ThresholdDither | Qt::AvoidDither);
    problems += badgeMaskProblems(
        QStringLiteral("mytest.bmp loaded with ThresholdDither | AvoidDither"), dithered);
    return problems;
}
