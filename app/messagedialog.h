#pragma once

#include <QDialog>

namespace Ui {
class MessageDialog;
}

// The progress box of a launch on an application broker, driven by the session's messages.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MessageDialog(QWidget *parent = nullptr);
    ~MessageDialog() override;

    void setmessagelabel(QString text);
    void setprogressBarval(int value);

    // Centres the box over window, then moves it as little as it takes to lie inside the
    // available area of window's screen.
    void placeOver(const QWidget *window);

private:
    Ui::MessageDialog *ui;
};
