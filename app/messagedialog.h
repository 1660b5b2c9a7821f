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

private:
    Ui::MessageDialog *ui;
};
