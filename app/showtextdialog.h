#pragma once

#include <QDialog>

class QMovie;

namespace Ui {
class ShowTextDialog;
}

// The always-on-top please-wait box of a login or a power operation, with an animated picture.
class ShowTextDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ShowTextDialog(QWidget *parent = nullptr);
    ~ShowTextDialog() override;

    void settexttolabel(QString text);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::ShowTextDialog *ui;
    QMovie *movie;
};
