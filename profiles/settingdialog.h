#pragma once

#include "profiles/serverinfo.h"

#include <QDialog>
#include <QHash>
#include <QList>

class AddServerDialog;

namespace Ui {
class SettingDialog;
}

// Saves a profile list to the store; when it cannot be written, tells the user why in the words of
// the user's language (the list in memory keeps the change, the file keeps what it held). Returns
// whether the save succeeded.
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
    // Reads the store again after the main window has saved it, keeping the selected row.
    void reloadStore();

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
    // What an open profile form was opened for; fixed when it opens, whatever is selected later.
    struct FormTarget
    {
        int mode = 0; // 0 adds a profile, 1 edits the one that label names
        QString label;
        ServerInfo opened; // the profile an accepted edit replaces, as it was when the form opened
        ServerInfo shown; // what the form showed when it opened
    };

    void rebuildTable();
    void openServerForm(int mode);
    QString selectedLabel() const;
    void finishForm(AddServerDialog *form);
    ServerInfo profileFromForm(const AddServerDialog *form) const;
    const char *formProblem(const AddServerDialog *form, bool editing) const;

    Ui::SettingDialog *ui;
    int editMode = 0;
    QString selectedServer;
    AddServerDialog *addServerDlg = nullptr;
    ServerInfo curServer;
    QList<ServerInfo> serverList;
    QHash<const AddServerDialog *, FormTarget> forms;
};
