#include "app/messagedialog.h"
#include "ui_messagedialog.h"

#include <QScreen>

MessageDialog::MessageDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::MessageDialog)
{
    ui->setupUi(this);
    ui->progressBar->setValue(0);
    // Narrower than the main window, which sits in a corner of the screen: the box fits over it.
    setFixedSize(310, sizeHint().height());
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
    // Beside the bar, not inside it, where the bar's fill would run through it.
    ui->percentLabel->setText(ui->progressBar->text());
}

void MessageDialog::placeOver(const QWidget *window)
{
    const QRect over = window->frameGeometry();
    QRect box(QPoint(), frameGeometry().size());
    box.moveCenter(over.center());
    if (const QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        box.moveRight(qMin(box.right(), area.right()));
        box.moveBottom(qMin(box.bottom(), area.bottom()));
        box.moveLeft(qMax(box.left(), area.left()));
        box.moveTop(qMax(box.top(), area.top()));
    }
    move(box.topLeft());
}
