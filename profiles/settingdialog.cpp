#include "profiles/settingdialog.h"
#include "ui_settingdialog.h"

#include "app/logging.h"
#include "profiles/addserverdialog.h"
#include "profiles/serverstore.h"

#include <QDir>
#include <QHeaderView>
#include <QMessageBox>

static const char editModeProperty[] = "editMode";

bool saveServerListOrWarn(QWidget *parent, const QList<ServerInfo> &list)
{
    QString reason;
    if (saveServerStore(list, &reason))
        return true;
    QMessageBox::warning(parent, QCoreApplication::translate("SettingDialog", "warning"),
        QCoreApplication::translate("SettingDialog", "服务器设置无法保存：%1").arg(reason));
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

QString SettingDialog::selectedLabel() const
{
    const QList<QTableWidgetItem *> selected = ui->ServertableWidget_set->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void SettingDialog::openServerForm(int mode)
{
    editMode = mode;
    auto *form = new AddServerDialog(this);
    // Each form remembers what it was opened for: an earlier form may be accepted after a later one.
    form->setProperty(editModeProperty, mode);
    addServerDlg = form;
    connect(form, &QDialog::accepted, this, &SettingDialog::GetServerInfo);
    connect(form, &QDialog::rejected, this, &SettingDialog::deletaddserverDlg);
    if (mode == 1) {
        selectedServer = QString(selectedLabel()).remove(QStringLiteral("http://"));
        const QList<int> matches = findProfiles(serverList, selectedLabel());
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
    }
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

void SettingDialog::finishForm(AddServerDialog *form)
{
    if (!saveServerListOrWarn(this, serverList))
        qCWarning(lcProfiles) << "the change stays in this dialog only";
    emit senttoupdate();
    form->deleteLater();
    if (addServerDlg == form)
        addServerDlg = nullptr;
}

void SettingDialog::GetServerInfo()
{
    auto *form = qobject_cast<AddServerDialog *>(sender());
    if (!form)
        return;
    const bool editing = form->property(editModeProperty).toInt() == 1;
    const QString label = selectedLabel();
    if (editing && !ui->ServertableWidget_set->selectedItems().isEmpty()) {
        selectedServer = QString(label).remove(QStringLiteral("http://"));
        const QList<int> matches = findProfiles(serverList, label);
        if (!matches.isEmpty()) {
            const int i = matches.first();
            curServer = profileFromForm(form);
            curServer.saveNamePwd = serverList.at(i).saveNamePwd;
            serverList.removeAt(i);
            serverList.insert(i, curServer);
            rebuildTable();
            finishForm(form);
            return;
        }
    }

    const char *problem = nullptr;
    if (form->GetServer().isEmpty())
        problem = QT_TR_NOOP("服务器地址不能为空！！！");
    else if (form->GetPort().isEmpty())
        problem = QT_TR_NOOP("端口号不能为空！！！");
    else if (form->GetUserName().isEmpty())
        problem = QT_TR_NOOP("用户名不能为空！！！");
    else if (form->GetUserPassword().isEmpty())
        problem = QT_TR_NOOP("密码不能为空！！！");
    if (problem) {
        QMessageBox::warning(form, tr("warning"), tr(problem));
        form->show();
        return;
    }

    curServer = profileFromForm(form);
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
    if (!matches.isEmpty())
        serverList.removeAt(matches.first());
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
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
