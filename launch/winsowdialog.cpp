/*
 * Shows a small frameless always-on-top window at the lower right of the primary screen, shaped
 * and painted from a bitmap, or as a filled circle when that bitmap is missing. A left press
 * starts a 500 ms timer whose expiry emits senttordp with "TrayIcon"; a double click stops the
 * timer, so only single clicks are reported.
 */
#include "launch/winsowdialog.h"
#include "ui_winsowdialog.h"

#include "app/logging.h"

#include <QBitmap>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

WinsowDialog::WinsowDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::WinsowDialog)
{
    ui->setupUi(this);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Placed with the form's size, before setFixedSize: x is the virtual desktop width minus that
    // width, y the available height minus that height.
    move(screen->virtualGeometry().width() - width(), screen->availableGeometry().height() - height());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    clickTimer = new QTimer(this);
    connect(clickTimer, &QTimer::timeout, this, &WinsowDialog::mouseClick);
    setFixedSize(18, 18);
    imagePath = QDir::currentPath() + QStringLiteral("/diduvivodaderur.app/Contents/MacOS/mytest.bmp");
    qCDebug(lcLaunch) << "floating window image" << imagePath;

    QPixmap pixmap;
    if (pixmap.load(imagePath, nullptr, Qt::ThresholdDither | Qt::AvoidDither)) {
        resize(pixmap.size());
        // The mask cuts the window to the bitmap's opaque pixels.
        setMask(pixmap.mask());
    } else {
        qCWarning(lcLaunch) << "no floating window image at" << imagePath;
    }
    setAutoFillBackground(true);
}

WinsowDialog::~WinsowDialog()
{
    delete ui;
}

void WinsowDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The bitmap is loaded again on every paint.
    const QPixmap pixmap(imagePath);
    if (!pixmap.isNull()) {
        painter.drawPixmap(0, 0, pixmap);
        return;
    }
    // Without its picture the window still shows where to click.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2a, 0x8c, 0x9e));
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

void WinsowDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        clickTimer->start(500);
}

void WinsowDialog::mouseReleaseEvent(QMouseEvent *)
{
}

void WinsowDialog::mouseDoubleClickEvent(QMouseEvent *)
{
    clickTimer->stop();
}

void WinsowDialog::mouseMoveEvent(QMouseEvent *)
{
}

void WinsowDialog::mouseClick()
{
    clickTimer->stop();
    qCDebug(lcLaunch) << "TrayIcon";
    emit senttordp(QStringLiteral("TrayIcon"));
}
