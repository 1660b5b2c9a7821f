/*
 * Implements the profile window and the save-failure warning that other windows share. The dialog
 * keeps its own copy of the list loaded from the store and shows each profile by its label in a
 * one-column table. It opens AddServerDialog forms for adding or editing, and records a FormTarget
 * in forms for each one as it opens. When a form is accepted, GetServerInfo validates it, applies
 * the result to serverList, rebuilds the table and calls finishForm, which saves, emits
 * senttoupdate and schedules the form for deletion; a rejected form is simply dropped. Deleting
 * goes through findProfiles, rebuildTable, writeinifile and senttoupdate in that order.
 */
#include "profiles/settingdialog.h"

#include "broker/requesturls.h"
#include "ui_settingdialog.h"

#include "app/logging.h"
#include "broker/requesturls.h"
#include "profiles/addserverdialog.h"
#include "profiles/serverstore.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>

// The reason a save failed, in the words of the user's language.
static QString saveFailureText(StoreSaveError error, const QString &path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (error) {
    case StoreSaveError::FolderNotWritable:
        // This error names the folder, not the file, because no new file could be created beside
        // the store.
        return QCoreApplication::translate("SettingDialog", "文件夹 %1 不能写入")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    case StoreSaveError::FileReadOnly:
        return QCoreApplication::translate("SettingDialog", "文件 %1 是只读的").arg(file);
    // None and WriteFailed leave the switch and get the generic write-failure text below.
    case StoreSaveError::None:
    case StoreSaveError::WriteFailed:
        break;
    }
    return QCoreApplication::translate("SettingDialog", "文件 %1 写入失败").arg(file);
}

bool saveServerListOrWarn(QWidget *parent, const QList<ServerInfo> &list)
{
    StoreSaveError error = StoreSaveError::None;
    if (saveServerStore(list, &error))
        return true;
    // The message names serverStorePath(), the path saveServerStore uses when none is passed.
    QMessageBox::warning(parent, QCoreApplication::translate("SettingDialog", "warning"),
        QCoreApplication::translate("SettingDialog", "服务器设置无法保存：%1")
            .arg(saveFailureText(error, serverStorePath())));
    return false;
}

SettingDialog::SettingDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SettingDialog)
{
    ui->setupUi(this);
    addServerDlg = nullptr;
    inittableWidget();
}

SettingDialog::~SettingDialog()
{
    delete ui;
}

void SettingDialog::inittableWidget()
{
    serverList.clear();
    QTableWidget *table = ui->ServertableWidget_set;
    // Cells are read-only and selection covers one whole row, which selectedLabel and the buttons
    // rely on.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setColumnCount(1);
    table->setColumnWidth(0, 220);
    table->setGeometry(10, 50, 211, 292);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    serverList = loadServerStore();
    rebuildTable();
}

void SettingDialog::rebuildTable()
{
    QTableWidget *table = ui->ServertableWidget_set;
    // clear() also removes the header labels, so they are set again here. The selection is cleared
    // so that each caller chooses which row to select afterwards.
    table->clear();
    table->setHorizontalHeaderLabels({tr("服务器集群")});
    table->setRowCount(serverList.size());
    const QIcon icon(QDir::currentPath() + QStringLiteral("/diduvivodaderur.app/Contents/MacOS/server.png"));
    for (int i = 0; i < serverList.size(); ++i)
        table->setItem(i, 0, new QTableWidgetItem(icon, profileLabel(serverList.at(i))));
    table->clearSelection();
}

void SettingDialog::writeinifile()
{
    saveServerListOrWarn(this, serverList);
}

void SettingDialog::reloadStore()
{
    // currentRow can point at a row with nothing selected, so the row is kept only while items are
    // selected. It is selected again only if the reloaded list still has that row.
    const int row
        = ui->ServertableWidget_set->selectedItems().isEmpty() ? -1 : ui->ServertableWidget_set->currentRow();
    serverList = loadServerStore();
    rebuildTable();
    if (row >= 0 && row < serverList.size())
        ui->ServertableWidget_set->selectRow(row);
}

QString SettingDialog::selectedLabel() const
{
    const QList<QTableWidgetItem *> selected = ui->ServertableWidget_set->selectedItems();
    // With single selection in a one-column table there is at most one item, and its text is
    // profileLabel of that row.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void SettingDialog::openServerForm(int mode)
{
    editMode = mode;
    auto *form = new AddServerDialog(this);
    addServerDlg = form;
    connect(form, &QDialog::accepted, this, &SettingDialog::GetServerInfo);
    connect(form, &QDialog::rejected, this, &SettingDialog::deletaddserverDlg);
    FormTarget target;
    target.mode = mode;
    // The form is filled from each profile the label names. With duplicate labels each match
    // overwrites the fields, leaving the last one's values showing.
    if (mode == 1) {
        target.label = selectedLabel();
        selectedServer = QString(target.label).remove(QStringLiteral("http://"));
        const QList<int> matches = findProfiles(serverList, target.label);
        for (int i : matches) {
            const ServerInfo &info = serverList.at(i);
            form->SetServer(info.server);
            form->SetPort(info.port);
            form->SetUserName(info.userName);
            form->SetUserPassword(info.userPassword);
            form->SetDomain(info.domain);
            form->SetResolution(info.resolution);
            form->Setdepth(info.depth);
        }
        if (!matches.isEmpty())
            target.opened = serverList.at(matches.first());
        // shown is read back from the form rather than copied, so editedProfile compares the typed
        // values against exactly what the form displayed; its flags stay false.
        target.shown = profileFromForm(form);
    }
    // Each form keeps its own target: an earlier form may be accepted after a later one, and the
    // user may select another row, or delete one, while a form is open.
    forms.insert(form, target);
    form->show();
}

void SettingDialog::on_add_Button_set_clicked()
{
    openServerForm(0);
}

void SettingDialog::on_update_Button_set_clicked()
{
    if (ui->ServertableWidget_set->selectedItems().isEmpty()) {
        QMessageBox::information(this, tr("warning"), tr("必须选择一个选项！！！"));
        return;
    }
    openServerForm(1);
}

ServerInfo SettingDialog::profileFromForm(const AddServerDialog *form) const
{
    ServerInfo info;
    info.server = form->GetServer();
    info.port = form->GetPort();
    info.userName = form->GetUserName();
    info.userPassword = form->GetUserPassword();
    info.domain = form->GetDomain();
    info.resolution = form->GetResolution();
    info.depth = form->Getdepth();
    return info;
}

// The profile an accepted edit leaves: each field the user changed takes the form's value, and a
// field left as shown keeps the profile's current value, which may have changed since the form
// opened (the main window remembering a password). The flags stay the profile's own.
static ServerInfo editedProfile(
    const ServerInfo &current, const ServerInfo &opened, const ServerInfo &shown, const ServerInfo &typed)
{
    // Worked example: the form opened with password "a" and showed "a", then the main window
    // changed the profile to "b". If the user leaves "a", both tests hold and "b" is kept; if the
    // user types "c", "c" wins.
    ServerInfo result = current;
    for (QString ServerInfo::*field : {&ServerInfo::server, &ServerInfo::port, &ServerInfo::userName,
             &ServerInfo::userPassword, &ServerInfo::domain, &ServerInfo::resolution, &ServerInfo::depth}) {
        const bool untouched = typed.*field == shown.*field;
        const bool changedMeanwhile = current.*field != opened.*field;
        if (!(untouched && changedMeanwhile))
            result.*field = typed.*field;
    }
    return result;
}

void SettingDialog::finishForm(AddServerDialog *form)
{
    // A failed save has already been shown to the user. The list in memory keeps the change, and
    // senttoupdate is still emitted.
    if (!saveServerListOrWarn(this, serverList))
        qCWarning(lcProfiles) << "the change stays in this dialog only";
    emit senttoupdate();
    forms.remove(form);
    // deleteLater is used because this runs inside a slot connected to the form's own accepted
    // signal.
    form->deleteLater();
    if (addServerDlg == form)
        addServerDlg = nullptr;
}

// The first problem of a form's fields, or null. An edit needs a server and a valid port; a new
// profile also needs a user name and a password.
const char *SettingDialog::formProblem(const AddServerDialog *form, bool editing) const
{
    // The checks run in this order and return the first failing text untranslated. QT_TR_NOOP only
    // marks the text, and GetServerInfo translates it with tr.
    if (form->GetServer().trimmed().isEmpty())
        return QT_TR_NOOP("服务器地址不能为空！！！");
    if (form->GetPort().isEmpty())
        return QT_TR_NOOP("端口号不能为空！！！");
    if (!isPortNumber(form->GetPort()))
        return QT_TR_NOOP("端口号必须是1到65535之间的数字！！！");
    if (editing)
        return nullptr;
    if (form->GetUserName().isEmpty())
        return QT_TR_NOOP("用户名不能为空！！！");
    if (form->GetUserPassword().isEmpty())
        return QT_TR_NOOP("密码不能为空！！！");
    return nullptr;
}

void SettingDialog::GetServerInfo()
{
    // sender() identifies the form because several forms may be open at once. A form that is no
    // longer in forms is ignored.
    auto *form = qobject_cast<AddServerDialog *>(sender());
    if (!form || !forms.contains(form))
        return;
    const FormTarget target = forms.value(form);
    // An edit whose profile is gone by now adds the form as a new profile.
    const QList<int> matches = target.mode == 1 ? findProfiles(serverList, target.label) : QList<int>();
    const bool editing = !matches.isEmpty();
    if (const char *problem = formProblem(form, editing)) {
        QMessageBox::warning(form, tr("warning"), tr(problem));
        // The accepted form has already closed. Showing it again lets the user correct the field,
        // and its entry in forms stays.
        form->show();
        return;
    }

    if (editing) {
        selectedServer = QString(target.label).remove(QStringLiteral("http://"));
        const int i = matches.first();
        curServer = editedProfile(serverList.at(i), target.opened, target.shown, profileFromForm(form));
        // Removing and inserting at i keeps the profile's position, so its table row and its
        // ServerN number stay the same.
        serverList.removeAt(i);
        serverList.insert(i, curServer);
        rebuildTable();
        finishForm(form);
        return;
    }

    curServer = profileFromForm(form);
    // A new profile always remembers its credentials, and its flags stay false.
    curServer.saveNamePwd = QStringLiteral("yes");
    serverList.append(curServer);
    rebuildTable();
    ui->ServertableWidget_set->selectRow(serverList.size() - 1);
    finishForm(form);
}

void SettingDialog::deletaddserverDlg()
{
    auto *form = qobject_cast<AddServerDialog *>(sender());
    if (!form)
        return;
    forms.remove(form);
    form->deleteLater();
    if (addServerDlg == form)
        addServerDlg = nullptr;
}

void SettingDialog::on_delete_Button_set_clicked()
{
    QTableWidget *table = ui->ServertableWidget_set;
    if (table->selectedItems().isEmpty()) {
        QMessageBox::information(this, tr("warning"), tr("必须选择一个选项！！！"));
        return;
    }
    const QString label = selectedLabel();
    selectedServer = QString(label).remove(QStringLiteral("http://"));
    const QList<int> matches = findProfiles(serverList, label);
    // Only the first match is removed, so when two profiles share a label one of them stays.
    if (!matches.isEmpty())
        serverList.removeAt(matches.first());
    // The row is read before the rebuild clears the selection. Afterwards that row is selected, or
    // the one above it if the last row was deleted; an emptied list selects nothing.
    const int row = table->currentRow();
    rebuildTable();
    if (row < table->rowCount())
        table->selectRow(row);
    else if (row - 1 >= 0)
        table->selectRow(row - 1);
    writeinifile();
    emit senttoupdate();
}

void SettingDialog::changeEvent(QEvent *event)
{
    // The base handler runs first. On a language change, the generated UI retranslates its texts.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
