#pragma once

#include <QDialog>

namespace Ui {
class AboutDialog;
}

// The about box of the menu.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::AboutDialog *ui;
};
