/*
 * Wraps the designer form of a server profile: each getter returns a field's current text and each
 * setter fills that field. The combo boxes are set either by item text or by index. The dialog
 * owns the form object and deletes it when it is destroyed.
 */
#include "profiles/addserverdialog.h"
#include "ui_addserverdialog.h"

AddServerDialog::AddServerDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AddServerDialog)
{
    ui->setupUi(this);
}

AddServerDialog::~AddServerDialog()
{
    delete ui;
}

QString AddServerDialog::GetServer() const
{
    return ui->LServerEdit->text();
}
void AddServerDialog::SetServer(QString text)
{
    ui->LServerEdit->setText(text);
}
QString AddServerDialog::GetPort() const
{
    return ui->PortlineEdit->text();
}
void AddServerDialog::SetPort(QString text)
{
    ui->PortlineEdit->setText(text);
}
QString AddServerDialog::GetUserName() const
{
    return ui->LNameEdit->text();
}
void AddServerDialog::SetUserName(QString text)
{
    ui->LNameEdit->setText(text);
}
QString AddServerDialog::GetUserPassword() const
{
    return ui->LPasswdEdit->text();
}
void AddServerDialog::SetUserPassword(QString text)
{
    ui->LPasswdEdit->setText(text);
}
QString AddServerDialog::GetDomain() const
{
    return ui->DomainEdit->text();
}
void AddServerDialog::SetDomain(QString text)
{
    ui->DomainEdit->setText(text);
}
QString AddServerDialog::GetResolution() const
{
    return ui->rescomboBox->currentText();
}
QString AddServerDialog::Getdepth() const
{
    return ui->depthcomboBox->currentText();
}

// Moves the selection through the items in turn and stops on the first one whose text equals text.
// With items A, B, C and text X the box ends on C; an empty box is left as it is.
static void selectFirstEqual(QComboBox *box, const QString &text)
{
    for (int i = 0; i < box->count(); ++i) {
        box->setCurrentIndex(i);
        if (box->itemText(i) == text)
            return;
    }
}

void AddServerDialog::SetResolution(QString text)
{
    selectFirstEqual(ui->rescomboBox, text);
}
void AddServerDialog::Setdepth(QString text)
{
    selectFirstEqual(ui->depthcomboBox, text);
}
void AddServerDialog::setrescomboBoxindex(int index)
{
    ui->rescomboBox->setCurrentIndex(index);
}
void AddServerDialog::setdepthcomboBoxindex(int index)
{
    ui->depthcomboBox->setCurrentIndex(index);
}
