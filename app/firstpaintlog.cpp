#include "app/firstpaintlog.h"

#include "app/logging.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FirstPaintLog::FirstPaintLog(QWidget *window)
    : QObject(window)
{
    window->installEventFilter(this);
}

bool FirstPaintLog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // The window's paint event opens the repaint of all its children; the line comes once
        // that repaint has been flushed to the screen.
        QTimer::singleShot(0, this, [] { qCDebug(lcApp) << "main window painted"; });
    }
    return false;
}
