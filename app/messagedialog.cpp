#include "app/messagedialog.h"
#include "ui_messagedialog.h"

MessageDialog::MessageDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MessageDialog)
{
    ui->setupUi(this);
    ui->progressBar->setValue(0);
}

MessageDialog::~MessageDialog()
{
    delete ui;
}

void MessageDialog::setmessagelabel(QString text)
{
    ui->label->setText(text);
}

void MessageDialog::setprogressBarval(int value)
{
    ui->progressBar->setValue(value);
}
