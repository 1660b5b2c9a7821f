// Draws every picture of the client into a folder, or checks a folder of them.

#include "bmpfile.h"
#include "checks.h"
#include "pictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcImageGen, "velmar.imagegen")

namespace {

// Picks the writer: AlphaBmp goes to writeBmpWithAlpha, Png and Jpeg to QImageWriter.
enum class Encoding { Png, Jpeg, AlphaBmp };

struct Picture
{
    QString name;
    QImage image;
    Encoding encoding;
};

// Logs the path and returns false on failure; only the QImageWriter path can add an error string,
// since writeBmpWithAlpha reports nothing but a bool.
bool writePicture(const QString &path, const QImage &image, Encoding encoding)
{
    if (encoding == Encoding::AlphaBmp) {
        if (writeBmpWithAlpha(image, path))
            return true;
        qCCritical(lcImageGen) << "cannot write" << path;
        return false;
    }
    QImageWriter writer(path, encoding == Encoding::Jpeg ? "jpg" : "png");
    if (encoding == Encoding::Jpeg)
        writer.setQuality(92);
    // JPEG stores no alpha, so the image is flattened to opaque RGB32 first; PNG gets the image as
    // drawn, transparency included.
    const QImage pixels = encoding == Encoding::Jpeg ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (writer.write(pixels))
        return true;
    qCCritical(lcImageGen) << "cannot write" << path << writer.errorString();
    return false;
}

bool writeAll(const QDir &folder, const QDir &frameFolder)
{
    const QVector<Picture> pictures = {
        {QStringLiteral("logo.png"), logoPicture(), Encoding::Png},
        {QStringLiteral("about.png"), aboutIcon(), Encoding::Png},
        {QStringLiteral("bg1.png"), loginBanner(), Encoding::Png},
        {QStringLiteral("bg2.png"), quietBanner(), Encoding::Png},
        {QStringLiteral("bt1.png"), settingsIcon(62), Encoding::Png},
        {QStringLiteral("set.png"), settingsIcon(32), Encoding::Png},
        {QStringLiteral("help.png"), helpIcon(), Encoding::Png},
        {QStringLiteral("server.png"), serverIcon(), Encoding::Png},
        {QStringLiteral("QtVelCover.jpg"), coverBanner(), Encoding::Jpeg},
        {QStringLiteral("myfolder.bmp"), folderIcon(), Encoding::AlphaBmp},
        {QStringLiteral("mytest.bmp"), badgePicture(), Encoding::AlphaBmp},
    };
    bool ok = true;
    // writePicture is on the left of the &&, so it runs for every picture even after a failure,
    // and ok only remembers whether any write failed.
    for (const Picture &picture : pictures)
        ok = writePicture(folder.filePath(picture.name), picture.image, picture.encoding) && ok;

    // Qt has no GIF writer: the frames are assembled into 2.gif outside (make-images.sh).
    const QVector<QImage> frames = spinnerFrames();
    for (int i = 0; i < frames.size(); ++i) {
        // Frame numbers are zero-padded to two digits, so frame 7 is written as frame07.png and
        // the names sort in frame order.
        const QString name = QStringLiteral("frame%1.png").arg(i, 2, 10, QLatin1Char('0'));
        ok = writePicture(frameFolder.filePath(name), frames.at(i), Encoding::Png) && ok;
    }
    qCInfo(lcImageGen) << "wrote" << pictures.size() << "pictures to" << folder.absolutePath() << "and"
                       << frames.size() << "spinner frames to" << frameFolder.absolutePath();
    return ok;
}

} // namespace

// Runs in one of two modes: with --verify it checks the folder and exits 0 when nothing is wrong
// or 1 otherwise; without it, --frames is required, both folders are created and every picture and
// frame is drawn, exiting 0 only if all writes succeed. Exit code 2 marks a wrong command line.
int main(int argc, char *argv[])
{
    // Drawing needs no screen: run offscreen unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this constructor, which is where the platform
    // plugin is chosen.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("imagegen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the pictures of the client."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Folder of the pictures."));
    const QCommandLineOption framesOption(QStringLiteral("frames"),
        QStringLiteral("Folder for the spinner frames (frameNN.png)."), QStringLiteral("folder"));
    const QCommandLineOption verifyOption(
        QStringLiteral("verify"), QStringLiteral("Check the pictures in folder instead of drawing them."));
    parser.addOption(framesOption);
    parser.addOption(verifyOption);
    parser.process(app);

    // showHelp prints the usage and exits the process with code 2, so the code below always has
    // exactly one folder.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString folder = parser.positionalArguments().constFirst();

    // Verify mode needs no frames folder and writes nothing.
    if (parser.isSet(verifyOption)) {
        const QStringList problems = pictureProblems(folder);
        for (const QString &problem : problems)
            qCCritical(lcImageGen).noquote() << problem;
        if (problems.isEmpty())
            qCInfo(lcImageGen) << "all pictures in" << folder << "check out";
        return problems.isEmpty() ? 0 : 1;
    }

    if (!parser.isSet(framesOption)) {
        qCCritical(lcImageGen) << "--frames is needed when drawing";
        return 2;
    }
    const QString frameFolder = parser.value(framesOption);
    // mkpath also succeeds when a folder already exists, so running again into the same folders
    // works.
    if (!QDir().mkpath(folder) || !QDir().mkpath(frameFolder)) {
        qCCritical(lcImageGen) << "cannot create" << folder << "or" << frameFolder;
        return 1;
    }
    // Only a drawing run reaches this point, with both folders in place.
    return writeAll(QDir(folder), QDir(frameFolder)) ? 0 : 1;
}
