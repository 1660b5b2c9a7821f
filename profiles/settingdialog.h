#pragma once

#include "profiles/serverinfo.h"

#include <QDialog>
#include <QList>

class AddServerDialog;

namespace Ui {
class SettingDialog;
}

// Saves a profile list to the store; when it cannot be written, tells the user (the list in memory
// keeps the change, the file keeps what it held). Returns whether the save succeeded.
bool saveServerListOrWarn(QWidget *parent, const QList<ServerInfo> &list);

// The window in which profiles are added, edited and removed. It keeps its own copy of the
// profile list, saves the store after every change and then emits senttoupdate().
class SettingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingDialog(QWidget *parent = nullptr);
    ~SettingDialog() override;

    void inittableWidget();
    void writeinifile();

signals:
    void senttoupdate();

private slots:
    void on_delete_Button_set_clicked();
    void on_update_Button_set_clicked();
    void on_add_Button_set_clicked();
    void deletaddserverDlg();
    void GetServerInfo();

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuildTable();
    void openServerForm(int mode);
    QString selectedLabel() const;
    void finishForm(AddServerDialog *form);
    ServerInfo profileFromForm(const AddServerDialog *form) const;

    Ui::SettingDialog *ui;
    int editMode = 0;
    QString selectedServer;
    AddServerDialog *addServerDlg = nullptr;
    ServerInfo curServer;
    QList<ServerInfo> serverList;
};
