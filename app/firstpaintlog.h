#pragma once

#include <QObject>

class QWidget;

// Writes one debug line of velmar.app, "main window painted", once the window has painted for the
// first time, so that the time from a start to a painted window can be measured from outside
// (QT_LOGGING_RULES="velmar.app.debug=true"). Goes away with the window, and stops watching
// after the first paint.
class FirstPaintLog : public QObject
{
public:
    explicit FirstPaintLog(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
