/*
 * Shows a fixed-size, always-on-top please-wait box with an animated picture and a text the caller
 * sets, retranslated on a language change.
 */
#include "app/showtextdialog.h"
#include "ui_showtextdialog.h"

#include <QMovie>

ShowTextDialog::ShowTextDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ShowTextDialog)
{
    ui->setupUi(this);
    setFixedSize(280, 115);
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint);
    // A relative path, looked up from the current folder.
    movie = new QMovie(QStringLiteral("images/2.gif"));
    ui->label_img->setMovie(movie);
    movie->start();
}

ShowTextDialog::~ShowTextDialog()
{
    // The movie is created without a parent, so it is freed here.
    delete movie;
    delete ui;
}

void ShowTextDialog::settexttolabel(QString text)
{
    ui->label->setText(text);
}

void ShowTextDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
