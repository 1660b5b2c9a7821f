#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/aboutdialog.h"
#include "app/logging.h"
#include "profiles/settingdialog.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

// The maker's web address, shown for good in the status bar.
static const char makerAddress[] = "www.velmar.example";

// The pictures are compiled into a static library, whose resources the linker drops unless they
// are registered by name.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui((initResources(), new Ui::MainWindow))
{
    ui->setupUi(this);
    refreshAfterPower = 0;
    waitDialog = nullptr;
    settingDialog = nullptr;
    aboutDialog = nullptr;

    ui->ServertableWidget->hide();
    ui->rescomboBox->hide();
    ui->reslabel->hide();
    ui->depthcomboBox->hide();
    ui->depthlabel->hide();
    ui->add_Button->hide();
    ui->delete_Button->hide();
    ui->update_Button->hide();
    ui->line->hide();
    ui->set_Button->setIcon(QIcon(QStringLiteral("images/bt1.png")));

    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::showabout);
    connect(ui->actionHelp, &QAction::triggered, this, &MainWindow::showhelp);
    connect(ui->actionSetting, &QAction::triggered, this, &MainWindow::on_set_Button_clicked);
    connect(&appListLoader, &AppListLoader::ready, this, &MainWindow::addAppListRows);

    initflagvalue();
    myinitinterface();
    connectLoginForm();
    fitTranslatedTexts();
    inittableWidget();
    startOnLastProfile();
    slotStartServer();
    slotStartServer2();
    // The menu's status tips (empty ones too) replace the bar's message; the address comes back
    // whenever the bar is cleared, so that it stays for good.
    connect(ui->statusBar, &QStatusBar::messageChanged, this, [this](const QString &message) {
        if (message.isEmpty())
            ui->statusBar->showMessage(QString::fromLatin1(makerAddress), 0);
    });
    ui->statusBar->showMessage(QString::fromLatin1(makerAddress), 0);
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::initflagvalue()
{
    logonDone = 0;
}

void MainWindow::myinitinterface()
{
    // The lower right corner of the default screen's available area, 20 pixels in; the formula
    // uses the area's size, not its origin.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    move(available.width() - width() - 20, available.height() - height() - 20);

    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(338, 659);

    ui->listWidget->setIconSize(QSize(24, 24));
    // Every row is an icon and one line of text: the view need not measure each row of a long list.
    ui->listWidget->setUniformItemSizes(true);
    ui->listWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->listWidget->setSelectionMode(QAbstractItemView::SingleSelection);

    ui->tabWidget->setCurrentIndex(0);

    ui->BackButton->hide();
    ui->brokerLabel->hide();
    curItem = nullptr;
    setPowerButtonsVisible(false);
    ui->LServerEdit->hide();
    ui->PortlineEdit->hide();
    ui->label_3->hide();
    ui->label_4->hide();
    ui->update_Button->hide();
    ui->LServerEdit->setEnabled(false);
}

void MainWindow::on_tabWidget_currentChanged(int index)
{
    if (index == 0)
        UpdatetableWidget();
    else if (index == 1)
        logonapplistwidget();
    else
        ui->tabWidget->setCurrentIndex(0);
}

// Brings a dialog that is already open to the front; false when there is none.
static bool raiseOpenDialog(QDialog *dialog)
{
    if (!dialog)
        return false;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}

void MainWindow::on_set_Button_clicked()
{
    if (raiseOpenDialog(settingDialog))
        return;
    settingDialog = new SettingDialog(this);
    connect(settingDialog, &QDialog::rejected, this, &MainWindow::deletesettingDlg);
    connect(settingDialog, &SettingDialog::senttoupdate, this, &MainWindow::updatelistinfo);
    settingDialog->show();
}

void MainWindow::showabout()
{
    if (raiseOpenDialog(aboutDialog))
        return;
    aboutDialog = new AboutDialog(this);
    connect(aboutDialog, &QDialog::rejected, this, &MainWindow::deleteaboutDlg);
    aboutDialog->show();
}

void MainWindow::showhelp()
{
}

// Both run inside the dialog's own rejected() signal, so the dialog goes away once it returns.
void MainWindow::deleteaboutDlg()
{
    if (aboutDialog) {
        aboutDialog->deleteLater();
        aboutDialog = nullptr;
    }
}

void MainWindow::deletesettingDlg()
{
    if (settingDialog) {
        settingDialog->deleteLater();
        settingDialog = nullptr;
    }
}
