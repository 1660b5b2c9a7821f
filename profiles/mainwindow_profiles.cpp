// The main window's side of the server profiles: the server combo box, the login form it fills,
// and the remembered credentials.

#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/logging.h"
#include "profiles/serverstore.h"
#include "profiles/settingdialog.h"

#include <QDir>
#include <QMessageBox>
#include <QSignalBlocker>

void MainWindow::inittableWidget()
{
    serverList.clear();
    ui->ServercomboBox->clear();
    const QIcon icon(QDir::currentPath() + QStringLiteral("/vuzedu.app/Contents/MacOS/server.png"));
    const QList<ServerInfo> loaded = loadServerStore();
    for (const ServerInfo &info : loaded) {
        curServer = info;
        serverList.append(curServer);
        // The first entry of an empty combo box becomes current and fills the form at once.
        ui->ServercomboBox->addItem(icon, profileLabel(curServer));
    }
    ui->domainEdit->clear();
    ui->LNameEdit->clear();
    ui->LPasswdEdit->clear();
    ui->PortlineEdit->clear();
    ui->LServerEdit->clear();
    ui->depthcomboBox->setCurrentIndex(0);
    ui->rescomboBox->setCurrentIndex(0);
    ui->ServercomboBox->setCurrentIndex(1);
    ui->ServercomboBox->setCurrentIndex(0);
}

void MainWindow::updatelistinfo()
{
    inittableWidget();
}

void MainWindow::on_ServercomboBox_currentIndexChanged(QString label)
{
    const QList<int> matches = findProfiles(serverList, label);
    for (int i : matches)
        fillLoginForm(serverList.at(i));
}

void MainWindow::UpdatetableWidget()
{
    const QString label = ui->ServercomboBox->currentText();
    const QList<ServerInfo> stored = loadServerStore();
    const QList<int> matches = findProfiles(stored, label);
    for (int i : matches)
        fillLoginForm(stored.at(i));
}

// Fills the login form from a profile; with duplicate labels the caller applies every match, so
// the last one stays. Filling the save box is not the user ticking it: its slot stays quiet.
void MainWindow::fillLoginForm(const ServerInfo &info)
{
    ui->LServerEdit->setText(info.server);
    ui->PortlineEdit->setText(info.port);
    ui->LNameEdit->setText(info.userName);
    ui->LPasswdEdit->setText(info.userPassword);
    ui->domainEdit->setText(info.domain);
    {
        const QSignalBlocker blocker(ui->checkBox);
        if (info.saveNamePwd == QLatin1String("yes")) {
            ui->checkBox->setChecked(true);
        } else if (info.saveNamePwd == QLatin1String("no")) {
            ui->checkBox->setChecked(false);
            ui->LNameEdit->clear();
            ui->LPasswdEdit->clear();
        }
    }
    // Once the user has ticked or unticked the box, its text says what it does now.
    if (ui->checkBox->text() != tr("保存用户名密码"))
        ui->checkBox->setText(ui->checkBox->isChecked() ? tr("save user name and password")
                                                        : tr("do not save user name and password"));
    mysetcomboBoxindex(info.resolution, info.depth);
}

static int lastIndexOf(const QComboBox *box, const QString &text)
{
    int found = 0;
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i) == text)
            found = i;
    }
    return found;
}

void MainWindow::mysetcomboBoxindex(QString resolution, QString depth)
{
    const int resolutionIndex = lastIndexOf(ui->rescomboBox, resolution);
    const int depthIndex = lastIndexOf(ui->depthcomboBox, depth);
    ui->depthcomboBox->setCurrentIndex(depthIndex);
    ui->rescomboBox->setCurrentIndex(resolutionIndex);
}

void MainWindow::on_checkBox_stateChanged(int state)
{
    if (state == Qt::Unchecked) {
        ui->checkBox->setText(tr("do not save user name and password"));
        return;
    }
    if (state != Qt::Checked)
        return;
    if (ui->LNameEdit->text().isEmpty()) {
        ui->checkBox->setChecked(false);
        QMessageBox::warning(this, tr("warning"), tr("User name can not be empty!"));
        return;
    }
    if (ui->LPasswdEdit->text().isEmpty()) {
        ui->checkBox->setChecked(false);
        QMessageBox::warning(this, tr("warning"), tr("Password can not be empty!"));
        return;
    }
    ui->checkBox->setText(tr("save user name and password"));
    checksavepwdname(QStringLiteral("yes"));
}

// Remembers ("yes") or forgets ("no") the credentials of the profile chosen in the combo box (the
// one the form shows: the last of several with the same label), in the store and in serverList.
void MainWindow::checksavepwdname(QString flag)
{
    const QList<int> matches = findProfiles(serverList, ui->ServercomboBox->currentText());
    if (matches.isEmpty())
        return;
    ServerInfo &chosen = serverList[matches.last()];
    if (flag == QLatin1String("yes")) {
        chosen.userName = ui->LNameEdit->text();
        chosen.userPassword = ui->LPasswdEdit->text();
        chosen.saveNamePwd = QStringLiteral("yes");
    } else {
        chosen.userName.clear();
        chosen.userPassword.clear();
        chosen.saveNamePwd = QStringLiteral("no");
    }
    // A profile that does not remember credentials keeps none on disk.
    for (ServerInfo &info : serverList) {
        if (info.saveNamePwd == QLatin1String("no")) {
            info.userName.clear();
            info.userPassword.clear();
        }
    }
    writeinifile();
}

void MainWindow::writeinifile()
{
    saveServerListOrWarn(this, serverList);
}
