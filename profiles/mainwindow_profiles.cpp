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
#include <QTimer>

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
    ui->checkBox_auto->setChecked(false);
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
    ui->checkBox_auto->setChecked(info.autoLogin);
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
    storeCredentials(ui->ServercomboBox->currentText(), QStringLiteral("yes"), ui->LNameEdit->text(),
        ui->LPasswdEdit->text(), false);
}

// The login hands over what the save box said. The store changes only once the broker has
// accepted the login (rememberLoginCredentials), so a refused password never replaces a good one.
void MainWindow::checksavepwdname(QString flag)
{
    savePwdFlag = flag;
    loginProfile = ui->ServercomboBox->currentText();
}

void MainWindow::rememberLoginCredentials()
{
    const QString label = loginProfile;
    loginProfile.clear();
    // A broker that refuses a login answers with an empty list.
    if (label.isEmpty() || pixList.isEmpty())
        return;
    storeCredentials(label, savePwdFlag, userName, password, true);
}

// Remembers ("yes") or forgets ("no") the credentials of the profile a label names (the one the
// form shows: the last of several with the same label); a login also marks it as last used.
void MainWindow::storeCredentials(
    const QString &label, const QString &flag, const QString &name, const QString &secret, bool loggedIn)
{
    changeProfile(label, [&](QList<ServerInfo> &list, int index) {
        ServerInfo &chosen = list[index];
        if (flag == QLatin1String("yes")) {
            chosen.userName = name;
            chosen.userPassword = secret;
            chosen.saveNamePwd = QStringLiteral("yes");
        } else {
            chosen.userName.clear();
            chosen.userPassword.clear();
            chosen.saveNamePwd = QStringLiteral("no");
        }
        if (loggedIn)
            markLastUsed(list, index);
    });
}

// Applies change to the profile a label names, in serverList and in the store as the file holds it
// now (so that nothing the settings dialog saved meanwhile is undone). The store is written only
// when one of its values changes, and an open settings dialog then reloads what was written.
void MainWindow::changeProfile(
    const QString &label, const std::function<void(QList<ServerInfo> &list, int index)> &change)
{
    const QList<int> inList = findProfiles(serverList, label);
    if (!inList.isEmpty())
        change(serverList, inList.last());
    QList<ServerInfo> stored = loadServerStore();
    const QList<int> inStore = findProfiles(stored, label);
    if (inStore.isEmpty())
        return;
    const QList<ServerInfo> before = stored;
    change(stored, inStore.last());
    if (stored == before)
        return;
    if (saveServerListOrWarn(this, stored) && settingDialog)
        settingDialog->reloadStore();
}

void MainWindow::connectLoginForm()
{
    // Enter in any field of the login form logs in; the button ignores it while a login runs.
    for (QLineEdit *field :
        {ui->LServerEdit, ui->PortlineEdit, ui->LNameEdit, ui->LPasswdEdit, ui->domainEdit})
        connect(field, &QLineEdit::returnPressed, ui->OK_Button, &QAbstractButton::click);
    // Only the user's click counts: filling the box from a profile does not emit clicked().
    connect(ui->checkBox_auto, &QCheckBox::clicked, this, [this](bool checked) {
        changeProfile(ui->ServercomboBox->currentText(),
            [checked](QList<ServerInfo> &list, int index) { list[index].autoLogin = checked; });
    });
}

void MainWindow::startOnLastProfile()
{
    const int start = startProfileIndex(serverList);
    if (start > 0)
        ui->ServercomboBox->setCurrentIndex(start);
    if (start < 0 || !logsInByItself(serverList.at(start)))
        return;
    qCInfo(lcProfiles) << "logging in by itself to" << profileLabel(serverList.at(start));
    // From the event loop, once whoever made the window has it.
    QTimer::singleShot(0, this, [this] { ui->OK_Button->click(); });
}
