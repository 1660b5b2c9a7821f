// Room for translated texts: the forms are laid out for the Chinese texts, at fixed places, and
// longer words would be cut off. Only a translated window moves anything; a Chinese one keeps
// the form exactly as it is.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include <algorithm>

// A label sits right-aligned just left of its field and grows to the left as far as it needs.
static void fitBeforeField(QLabel *label, const QWidget *field)
{
    const QRect place = label->geometry();
    const int right = field->x() - 6;
    const int left = std::max(0, std::min(place.x(), right - label->sizeHint().width()));
    label->setGeometry(left, place.y(), right - left, place.height());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

static bool tooNarrow(const QWidget *widget)
{
    return widget->sizeHint().width() > widget->width();
}

void MainWindow::fitTranslatedTexts()
{
    if (ui->tabWidget->tabText(0) == QStringLiteral("登陆"))
        return;

    fitBeforeField(ui->label, ui->LNameEdit);
    fitBeforeField(ui->label_2, ui->LPasswdEdit);
    fitBeforeField(ui->domainlabel, ui->domainEdit);
    if (tooNarrow(ui->label_12))
        ui->label_12->resize(ui->label_12->sizeHint().width(), ui->label_12->height());

    // The two check boxes of one row take a row each.
    if (tooNarrow(ui->checkBox) || tooNarrow(ui->checkBox_auto)) {
        const QRect row = ui->checkBox->geometry();
        ui->checkBox->setGeometry(row.x(), row.y() - row.height() / 2 - 1,
            std::max(row.width(), ui->checkBox->sizeHint().width()), row.height());
        ui->checkBox_auto->setGeometry(row.x(), row.y() + row.height() / 2 + 1,
            std::max(ui->checkBox_auto->width(), ui->checkBox_auto->sizeHint().width()), row.height());
    }

    // The five power buttons: three above two, each row across the list's width; the list and
    // the back button move up by a row to make room.
    QToolButton *const power[]
        = {ui->poweronButton, ui->poweroffButton, ui->restartButton, ui->hunguptoolButton, ui->resumeButton};
    if (std::any_of(std::begin(power), std::end(power), tooNarrow)) {
        const QRect lastRow = ui->poweronButton->geometry();
        const int step = lastRow.height() + 2;
        const int left = lastRow.x();
        const int width = ui->listWidget->geometry().right() + 1 - left;
        for (int i = 0; i < 5; ++i) {
            const bool upper = i < 3;
            const int columns = upper ? 3 : 2;
            const int column = upper ? i : i - 3;
            const int x = left + column * width / columns;
            const int nextX = left + (column + 1) * width / columns;
            power[i]->setGeometry(x, lastRow.y() - (upper ? step : 0), nextX - x, lastRow.height());
        }
        ui->BackButton->move(ui->BackButton->x(), ui->BackButton->y() - step);
        QRect list = ui->listWidget->geometry();
        list.setBottom(list.bottom() - step);
        ui->listWidget->setGeometry(list);
    }
    if (tooNarrow(ui->BackButton))
        ui->BackButton->resize(ui->BackButton->sizeHint().width(), ui->BackButton->height());
}
