#pragma once

#include <QDialog>
#include <QString>

class QTimer;

namespace Ui {
class WinsowDialog;
}

// The small frameless floating window of a running session, at the lower right of the screen.
// A single left click is reported as "TrayIcon", 500 ms after the press; a double click is not.
class WinsowDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WinsowDialog(QWidget *parent = nullptr);
    ~WinsowDialog() override;

signals:
    void senttordp(QString text);

private slots:
    void mouseClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::WinsowDialog *ui;
    QTimer *clickTimer;
    QString imagePath;
};
