#pragma once

#include <QDialog>

namespace Ui {
class AddServerDialog;
}

// The profile form of the settings dialog, for adding and for editing a profile.
class AddServerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddServerDialog(QWidget *parent = nullptr);
    ~AddServerDialog() override;

    QString GetServer() const;
    void SetServer(QString text);
    QString GetPort() const;
    void SetPort(QString text);
    QString GetUserName() const;
    void SetUserName(QString text);
    QString GetUserPassword() const;
    void SetUserPassword(QString text);
    QString GetDomain() const;
    void SetDomain(QString text);
    QString GetResolution() const;
    // Selects the first item equal to text; the last item stays selected when none is.
    void SetResolution(QString text);
    QString Getdepth() const;
    void Setdepth(QString text);
    void setrescomboBoxindex(int index);
    void setdepthcomboBoxindex(int index);

private:
    Ui::AddServerDialog *ui;
};
