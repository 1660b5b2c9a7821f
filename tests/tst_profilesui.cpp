// The server profiles as the user meets them: the server combo box and the login form it fills,
// the remembered credentials, the settings dialog and its profile form, and the store they write.

#include "mainwindowinspector.h"
#include "testenv.h"

#include "app/mainwindow.h"
#include "profiles/addserverdialog.h"
#include "profiles/serverinfo.h"
#include "profiles/serverstore.h"
#include "profiles/settingdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Drives the main window, its settings dialog and the add and update profile forms through QtTest
// clicks, and checks three views against each other: the window's login form and server combo box,
// the dialog's table, and the INI store read back with QSettings. Each run gets its own
// TestEnvironment from init and writes its profiles before startWindow builds the window, because
// the window reads the store while it is being built. Cleanup destroys the window, flushes
// deferred deletions and only then drops the environment. The helpers in the anonymous namespace
// turn every view into a QStringList in profile field order, so one QCOMPARE checks a whole
// profile, and openForm finds each newly opened form by comparing the dialog's children before and
// after a button press.
Q_DECLARE_METATYPE(ServerInfo)

namespace {

// Upper bound in milliseconds for each QTRY wait that depends on the broker simulator answering
// over the network; checks that need no network use QTRY's default timeout instead.
constexpr int networkWaitMs = 10000;

// Builds a ServerInfo from its eight string fields in the order the store and the login form list
// them: server, port, user name, password, domain, resolution, depth and the save flag, which the
// helpers below treat as set only when it reads "yes".
ServerInfo profile(const QString &server, const QString &port, const QString &user, const QString &password,
    const QString &domain, const QString &resolution, const QString &depth, const QString &save)
{
    return ServerInfo {server, port, user, password, domain, resolution, depth, save};
}

// Shared profiles that all keep their credentials and have distinct server:port labels, so a
// mix-up between them shows in any label or group comparison.
const ServerInfo profileA = profile(QStringLiteral("10.0.0.5"), QStringLiteral("80"), QStringLiteral("alice"),
    QStringLiteral("Secret1"), QStringLiteral("corp"), QStringLiteral("1024x768"), QStringLiteral("24"),
    QStringLiteral("yes"));
// A scheme in the server field, an empty domain and a non-ASCII password, so labels, empty values
// and UTF-8 handling are exercised by one profile.
const ServerInfo profileB = profile(QStringLiteral("http://broker.example"), QStringLiteral("8080"),
    QStringLiteral("bob"), QStringLiteral("pässwört"), QString(), QStringLiteral("800x600"),
    QStringLiteral("16"), QStringLiteral("yes"));
// The usual profile typed into an add form; profileD below is the second added profile where a
// test needs two.
const ServerInfo profileC = profile(QStringLiteral("10.0.0.7"), QStringLiteral("81"), QStringLiteral("carol"),
    QStringLiteral("Zugang§1"), QStringLiteral("c"), QStringLiteral("800x600"), QStringLiteral("16"),
    QStringLiteral("yes"));
const ServerInfo profileD = profile(QStringLiteral("10.0.0.8"), QStringLiteral("82"), QStringLiteral("dave"),
    QStringLiteral("pw-d"), QStringLiteral("d"), QStringLiteral("1024x768"), QStringLiteral("24"),
    QStringLiteral("yes"));

// Returns a copy with one field replaced through a pointer to member, leaving the argument
// untouched; calls nest to change several fields, e.g. with(with(profileC,
// &ServerInfo::saveNamePwd, "no"), &ServerInfo::domain, "forgetful") gives profileC with the flag
// cleared and another domain.
ServerInfo with(ServerInfo info, QString ServerInfo::*field, const QString &value)
{
    info.*field = value;
    return info;
}

// Looks up a descendant by object name at any depth, as findChild does by default; when nothing
// matches, it logs the name and returns null, so a renamed widget is named in the test log before
// the caller touches the result.
template<typename Widget> Widget *child(const QObject *parent, const char *name)
{
    auto *found = parent->findChild<Widget *>(QLatin1String(name));
    if (!found)
        qWarning("no widget named %s", name);
    return found;
}

// The login form as the window holds it, hidden fields included, in the order of a profile.
QStringList loginForm(const MainWindow &w)
{
    // Reads the eight values in the same order as formFor and maps the save box to "checked" or
    // "unchecked", so the two lists compare directly; the window's domain field is named
    // domainEdit, unlike the profile form's DomainEdit.
    return {child<QLineEdit>(&w, "LServerEdit")->text(), child<QLineEdit>(&w, "PortlineEdit")->text(),
        child<QLineEdit>(&w, "LNameEdit")->text(), child<QLineEdit>(&w, "LPasswdEdit")->text(),
        child<QLineEdit>(&w, "domainEdit")->text(), child<QComboBox>(&w, "rescomboBox")->currentText(),
        child<QComboBox>(&w, "depthcomboBox")->currentText(),
        child<QCheckBox>(&w, "checkBox")->isChecked() ? QStringLiteral("checked")
                                                      : QStringLiteral("unchecked")};
}

// What the form shows for a profile whose resolution and depth are among the items.
QStringList formFor(const ServerInfo &info)
{
    const bool keeps = info.saveNamePwd == QLatin1String("yes");
    return {info.server, info.port, keeps ? info.userName : QString(), keeps ? info.userPassword : QString(),
        info.domain, info.resolution, info.depth,
        keeps ? QStringLiteral("checked") : QStringLiteral("unchecked")};
}

QStringList comboLabels(const MainWindow &w)
{
    QStringList labels;
    // Only the item texts are read, in item order; any data attached to the items is not looked
    // at.
    const QComboBox *box = child<QComboBox>(&w, "ServercomboBox");
    for (int i = 0; i < box->count(); ++i)
        labels << box->itemText(i);
    return labels;
}

QStringList labelsOf(const QList<ServerInfo> &profiles)
{
    QStringList labels;
    for (const ServerInfo &info : profiles)
        labels << info.server + QLatin1Char(':') + info.port;
    return labels;
}

QByteArray storeBytes()
{
    QFile file(serverStorePath());
    // An absent or unreadable store, or a directory at its path, yields an empty array, so
    // before-and-after comparisons also work when a test wrote no store at all.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString storedValue(const QString &key)
{
    // A new QSettings per call reads the file as the window last wrote it; a missing key reads as
    // an empty string.
    const QSettings store(serverStorePath(), QSettings::IniFormat);
    return store.value(key).toString();
}

// One stored group as the file holds it, keys in the order of a profile.
QStringList storedGroup(int index)
{
    const QSettings store(serverStorePath(), QSettings::IniFormat);
    QStringList values;
    // The keys keep the store's own spelling, with depth and savenamepwd in lower case, and each
    // group is named Server followed by its index, e.g. Server2/Port.
    for (const char *key :
        {"Server", "Port", "UserName", "UserPassword", "Domain", "Resolution", "depth", "savenamepwd"})
        values << store.value(QStringLiteral("Server%1/").arg(index) + QLatin1String(key)).toString();
    return values;
}

// What a group must hold for a profile: the password as Base64 of its UTF-8 bytes, empty stays empty.
QStringList groupFor(const ServerInfo &info)
{
    // Base64 of an empty UTF-8 array is empty, so a profile without a password expects an empty
    // UserPassword value; every other field is expected verbatim.
    return {info.server, info.port, info.userName, QString::fromLatin1(info.userPassword.toUtf8().toBase64()),
        info.domain, info.resolution, info.depth, info.saveNamePwd};
}

QStringList storedLabels()
{
    QStringList labels;
    // Goes by the count the store declares rather than by the groups present, so a group beyond
    // Count is not listed and a missing Count gives an empty list.
    const int count = storedValue(QStringLiteral("ServerCount/Count")).toInt();
    for (int i = 0; i < count; ++i) {
        const QStringList group = storedGroup(i);
        labels << group.at(0) + QLatin1Char(':') + group.at(1);
    }
    return labels;
}

QStringList tableLabels(const QTableWidget *table)
{
    QStringList labels;
    for (int row = 0; row < table->rowCount(); ++row)
        labels << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
    return labels;
}

int selectedRow(const QTableWidget *table)
{
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    // Uses the row of the first selected item; -1 means nothing is selected, which the tests
    // expect right after the dialog opens and after an update.
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void fillForm(AddServerDialog *form, const ServerInfo &info)
{
    child<QLineEdit>(form, "LServerEdit")->setText(info.server);
    child<QLineEdit>(form, "PortlineEdit")->setText(info.port);
    child<QLineEdit>(form, "LNameEdit")->setText(info.userName);
    child<QLineEdit>(form, "LPasswdEdit")->setText(info.userPassword);
    child<QLineEdit>(form, "DomainEdit")->setText(info.domain);
    auto *resolution = child<QComboBox>(form, "rescomboBox");
    // findText returns -1 for a text that is not an item, and index -1 leaves the combo box
    // without a current item, so an unknown resolution or depth reads back empty; rows that type a
    // profile therefore pick values the form offers.
    resolution->setCurrentIndex(resolution->findText(info.resolution));
    auto *depth = child<QComboBox>(form, "depthcomboBox");
    depth->setCurrentIndex(depth->findText(info.depth));
}

// The seven fields of a profile in the order of the profile form.
QStringList fieldsOf(const ServerInfo &info)
{
    // The save flag is not part of this list, matching formFields, which reads only these seven
    // fields from the form.
    return {
        info.server, info.port, info.userName, info.userPassword, info.domain, info.resolution, info.depth};
}

// Reads the seven fields of a profile form back in the order of fieldsOf, taking the current text
// of both combo boxes.
QStringList formFields(const AddServerDialog *form)
{
    return {child<QLineEdit>(form, "LServerEdit")->text(), child<QLineEdit>(form, "PortlineEdit")->text(),
        child<QLineEdit>(form, "LNameEdit")->text(), child<QLineEdit>(form, "LPasswdEdit")->text(),
        child<QLineEdit>(form, "DomainEdit")->text(), child<QComboBox>(form, "rescomboBox")->currentText(),
        child<QComboBox>(form, "depthcomboBox")->currentText()};
}

void pressFormButton(AddServerDialog *form, QDialogButtonBox::StandardButton which)
{
    // The button is looked up by its standard role, so the click reaches whichever button the box
    // shows for OK or Cancel.
    QTest::mouseClick(child<QDialogButtonBox>(form, "buttonBox")->button(which), Qt::LeftButton);
}

} // namespace

// Each private slot is a QtTest case; QtTest runs a _data slot first to build its rows and then
// the case once per row, with init before and cleanup after every run.
class TestProfilesUi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpFillsTheFormWithTheFirstProfile_data();
    void startUpFillsTheFormWithTheFirstProfile();
    void choosingAnEntryFillsTheForm_data();
    void choosingAnEntryFillsTheForm();
    void loginTabRefillsFromTheFile_data();
    void loginTabRefillsFromTheFile();

    void addRejectsIncompleteForms_data();
    void addRejectsIncompleteForms();
    void addSavesAndReloadsTheWindow();
    void editKeepsTheFlagAndSavesTheForm_data();
    void editKeepsTheFlagAndSavesTheForm();
    void deleteRemovesTheSelectedProfile_data();
    void deleteRemovesTheSelectedProfile();
    void updateAndDeleteNeedASelection_data();
    void updateAndDeleteNeedASelection();
    void unwritableStoreWarnsAndKeepsTheChange_data();
    void unwritableStoreWarnsAndKeepsTheChange();
    void eachFormActsOnItself_data();
    void eachFormActsOnItself();

    void tickingTheBoxRemembersTheChosenProfile();
    void tickingTheBoxFollowsTheFormAndDuplicates();
    void tickingTheBoxNeedsNameAndPassword_data();
    void tickingTheBoxNeedsNameAndPassword();
    void loginRemembersOrForgets_data();
    void loginRemembersOrForgets();

    void formKeepsItsTarget_data();
    void formKeepsItsTarget();
    void formChecksServerAndPort_data();
    void formChecksServerAndPort();
    void dialogKeepsWhatTheWindowRemembered_data();
    void dialogKeepsWhatTheWindowRemembered();
    void unchangedLoginWritesNothing();
    void everySaveDropsForgottenCredentials_data();
    void everySaveDropsForgottenCredentials();
    void damagedStoreDoesNotStopStartUp_data();
    void damagedStoreDoesNotStopStartUp();

    void enterLogsIn_data();
    void enterLogsIn();
    void startsOnTheLastUsedProfile();
    void autoLoginBoxIsKeptPerProfile();
    void logsInByItselfWhenTheStoreSaysSo_data();
    void logsInByItselfWhenTheStoreSaysSo();
    void extraKeysSurviveTheDialog_data();
    void extraKeysSurviveTheDialog();

private:
    // Builds and shows a new window owned by the fixture; the store must already hold the test's
    // profiles, because the window reads it while being built.
    MainWindow &startWindow();
    // Clicks the window's settings button and returns the first SettingDialog under the window, or
    // null when none was opened.
    SettingDialog *openSettings();
    AddServerDialog *openForm(SettingDialog *dialog, const char *button);

    // Made in init for every run and dropped last in cleanup, after every widget of that run is
    // gone.
    std::unique_ptr<TestEnvironment> env;
    // Owns the window under test; startWindow replaces it, and cleanup resets it before the
    // environment is dropped.
    std::unique_ptr<MainWindow> window;
};

void TestProfilesUi::init()
{
    // Each run gets its own TestEnvironment object, made before any window exists.
    env = std::make_unique<TestEnvironment>();
}

void TestProfilesUi::cleanup()
{
    // The window goes first, so it holds no widget when the environment is dropped.
    window.reset();
    // Runs the deletions queued with deleteLater now, so no dialog or form from this run outlives
    // it into the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    env.reset();
}

MainWindow &TestProfilesUi::startWindow()
{
    // make_unique builds the new window before the assignment destroys any earlier one, so for a
    // moment both exist.
    window = std::make_unique<MainWindow>();
    window->show();
    return *window;
}

SettingDialog *TestProfilesUi::openSettings()
{
    QTest::mouseClick(child<QToolButton>(window.get(), "set_Button"), Qt::LeftButton);
    return window->findChild<SettingDialog *>();
}

// Presses Add or Update and returns the form that press opened.
AddServerDialog *TestProfilesUi::openForm(SettingDialog *dialog, const char *button)
{
    // Snapshot of the forms already open, since a dialog may hold several at once, as in
    // eachFormActsOnItself.
    const QList<AddServerDialog *> before = dialog->findChildren<AddServerDialog *>();
    QTest::mouseClick(child<QToolButton>(dialog, button), Qt::LeftButton);
    const QList<AddServerDialog *> after = dialog->findChildren<AddServerDialog *>();
    // The first form absent from the snapshot is the one this press opened.
    for (AddServerDialog *form : after) {
        if (!before.contains(form))
            return form;
    }
    // Null when the press opened no form, as when Update is pressed without a selection.
    return nullptr;
}

void TestProfilesUi::startUpFillsTheFormWithTheFirstProfile_data()
{
    QTest::addColumn<QList<ServerInfo>>("profiles");
    QTest::addColumn<QStringList>("form");

    // Clears the flag and changes the domain, so the domain shows which profile the form holds
    // while its name and password stay empty.
    const ServerInfo forgets = with(with(profileC, &ServerInfo::saveNamePwd, QStringLiteral("no")),
        &ServerInfo::domain, QStringLiteral("forgetful"));
    QTest::newRow("A then B") << QList<ServerInfo> {profileA, profileB} << formFor(profileA);
    QTest::newRow("exactly one") << QList<ServerInfo> {profileB} << formFor(profileB);
    QTest::newRow("first one forgets credentials the file holds")
        << QList<ServerInfo> {forgets, profileA} << formFor(forgets);
    // With no profiles the combo box is empty and the form falls back to blank text, the first
    // resolution and depth items 600x480 and 8, and an unticked box.
    QTest::newRow("none") << QList<ServerInfo> {}
                          << QStringList {"", "", "", "", "", "600x480", "8", "unchecked"};
}

void TestProfilesUi::startUpFillsTheFormWithTheFirstProfile()
{
    QFETCH(QList<ServerInfo>, profiles);
    QFETCH(QStringList, form);
    // For "none" no store is written, so storeBytes reads empty both before and after the start.
    if (!profiles.isEmpty())
        writeProfiles(profiles);
    const QByteArray before = storeBytes();

    MainWindow &w = startWindow();
    QCOMPARE(comboLabels(w), labelsOf(profiles));
    // An empty combo box has current index -1; otherwise the first entry is chosen.
    QCOMPARE(child<QComboBox>(&w, "ServercomboBox")->currentIndex(), profiles.isEmpty() ? -1 : 0);
    QCOMPARE(loginForm(w), form);
    // Starting reads the store and writes nothing.
    QCOMPARE(storeBytes(), before);
}

void TestProfilesUi::choosingAnEntryFillsTheForm_data()
{
    QTest::addColumn<ServerInfo>("chosen");
    QTest::addColumn<QStringList>("form");

    // The store keeps a name and a password for this profile, but the flag says no, so the form
    // must blank them.
    const ServerInfo forgets = with(profileC, &ServerInfo::saveNamePwd, QStringLiteral("no"));
    QTest::newRow("forgets credentials although the file holds them")
        << forgets << QStringList {"10.0.0.7", "81", "", "", "c", "800x600", "16", "unchecked"};
    // A password mixing several scripts and a character outside the Basic Multilingual Plane must
    // come back unchanged from the Base64 of its UTF-8 bytes.
    const ServerInfo nonAscii = with(profileC, &ServerInfo::userPassword, QStringLiteral("密码Пароль€😀"));
    QTest::newRow("remembers a non-ASCII password") << nonAscii << formFor(nonAscii);
    // Neither value is among the login form's items, so both combo boxes fall back to their first
    // items while the text fields keep the profile.
    const ServerInfo unknown = with(with(profileC, &ServerInfo::resolution, QStringLiteral("1280x1024")),
        &ServerInfo::depth, QStringLiteral("32"));
    QTest::newRow("unknown resolution and depth fall back to the first items")
        << unknown << QStringList {"10.0.0.7", "81", "carol", "Zugang§1", "c", "600x480", "8", "checked"};
}

void TestProfilesUi::choosingAnEntryFillsTheForm()
{
    QFETCH(ServerInfo, chosen);
    QFETCH(QStringList, form);
    // The tested profile is second, so choosing it is a real change of entry away from the first.
    writeProfiles({profileA, chosen});
    const QByteArray before = storeBytes();

    MainWindow &w = startWindow();
    QCOMPARE(loginForm(w), formFor(profileA));
    // Setting the index from code emits the same change signal as a user's choice, so the window
    // fills the form through its usual path.
    child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(1);
    QCOMPARE(loginForm(w), form);
    // Going back proves the form is refilled from the first profile rather than left with the
    // second one's values.
    child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(0);
    QCOMPARE(loginForm(w), formFor(profileA));
    // Filling the save box from a profile is not the user ticking it: the store is left alone.
    QCOMPARE(storeBytes(), before);
}

void TestProfilesUi::loginTabRefillsFromTheFile_data()
{
    QTest::addColumn<ServerInfo>("changed");

    QTest::newRow("another non-ASCII password and domain")
        << with(with(profileA, &ServerInfo::userPassword, QStringLiteral("新しい密码ü")), &ServerInfo::domain,
               QStringLiteral("corp2"));
    QTest::newRow("password emptied, credentials still kept")
        << with(profileA, &ServerInfo::userPassword, QString());
    QTest::newRow("credentials forgotten") << with(profileA, &ServerInfo::saveNamePwd, QStringLiteral("no"));
    // 700 copies of one character from the U+0800 to U+FFFF range, which UTF-8 stores in three
    // bytes each: 700 × 3 = 2100 bytes before Base64.
    QTest::newRow("password of 2100 bytes")
        << with(profileA, &ServerInfo::userPassword, QString(700, QChar(0x5BC6)));
}

void TestProfilesUi::loginTabRefillsFromTheFile()
{
    QFETCH(ServerInfo, changed);
    // A non-ASCII starting password, so the refill must replace it rather than leave it in place.
    const ServerInfo first = with(profileA, &ServerInfo::userPassword, QStringLiteral("пароль密码"));
    writeProfiles({first, profileB});
    MainWindow &w = startWindow();
    QCOMPARE(loginForm(w), formFor(first));

    // Another copy of the client rewrites the store; the window's own list does not know.
    writeProfiles({changed, profileB, profileC});
    MessageBoxAnswerer answerer;
    auto *tabs = child<QTabWidget>(&w, "tabWidget");
    // QTabWidget emits no change for the index it already shows, so the test leaves the login tab
    // and returns to it to trigger the refill.
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    QCOMPARE(tabs->currentIndex(), 0);
    // The form matches the rewritten first group, whether the flag now blanks the credentials, the
    // password is empty or it is 2100 bytes long.
    QCOMPARE(loginForm(w), formFor(changed));
    // Only the form follows the file; the combo box keeps the list it loaded.
    QCOMPARE(comboLabels(w), labelsOf({first, profileB}));
}

void TestProfilesUi::addRejectsIncompleteForms_data()
{
    QTest::addColumn<ServerInfo>("typed");
    QTest::addColumn<QString>("warning");

    // Resolution and depth are set to items the profile form offers, so fillForm can select them
    // and formFields compares equal to fieldsOf.
    const ServerInfo base = with(with(profileC, &ServerInfo::resolution, QStringLiteral("600x480")),
        &ServerInfo::depth, QStringLiteral("8"));
    // Each row empties one field and sometimes one after it; only the first empty field in the
    // order server, port, user name, password is reported, e.g. the port row also lacks a user
    // name yet gets the port warning.
    QTest::newRow("no server") << with(with(base, &ServerInfo::server, QString()), &ServerInfo::userPassword,
        QString()) << QStringLiteral("服务器地址不能为空！！！");
    QTest::newRow("no port, the later fields empty too") << with(with(base, &ServerInfo::port, QString()),
        &ServerInfo::userName, QString()) << QStringLiteral("端口号不能为空！！！");
    QTest::newRow("no user name and no password") << with(with(base, &ServerInfo::userName, QString()),
        &ServerInfo::userPassword, QString()) << QStringLiteral("用户名不能为空！！！");
    QTest::newRow("no password") << with(base, &ServerInfo::userPassword, QString())
                                 << QStringLiteral("密码不能为空！！！");
}

void TestProfilesUi::addRejectsIncompleteForms()
{
    QFETCH(ServerInfo, typed);
    QFETCH(QString, warning);
    writeProfiles({profileA});
    const QByteArray before = storeBytes();
    MainWindow &w = startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");

    // QPointer turns null when the form is deleted, which is how the tests tell that OK closed it.
    QPointer<AddServerDialog> form = openForm(dialog, "add_Button_set");
    QVERIFY(form);
    QVERIFY(form->isVisible());
    fillForm(form, typed);
    MessageBoxAnswerer answerer;
    pressFormButton(form, QDialogButtonBox::Ok);

    // Exactly one warning box, titled warning, with the text for the first empty field.
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("warning"));
    QCOMPARE(answerer.boxes.first().text, warning);
    // Runs queued deletions now, so a form that had been closed and scheduled for deletion would
    // already be null at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    // The typed values stay in the form, empty fields included.
    QCOMPARE(formFields(form), fieldsOf(typed));
    // The rejected OK writes nothing and adds nothing to the table or to the combo box.
    QCOMPARE(storeBytes(), before);
    QCOMPARE(tableLabels(table), labelsOf({profileA}));
    QCOMPARE(comboLabels(w), labelsOf({profileA}));

    // The same form, completed, goes through on the next OK.
    fillForm(form, profileC);
    pressFormButton(form, QDialogButtonBox::Ok);
    // Still one box in total, so the second OK raised no warning.
    QCOMPARE(answerer.boxes.size(), 1);
    // QTRY_VERIFY spins the event loop until the form's deletion has happened.
    QTRY_VERIFY(form.isNull());
    // The added profile is appended as group 1, after the one already stored.
    QCOMPARE(storedLabels(), labelsOf({profileA, profileC}));
    QCOMPARE(storedGroup(1), groupFor(profileC));
}

void TestProfilesUi::addSavesAndReloadsTheWindow()
{
    writeProfiles({profileA, profileB});
    MainWindow &w = startWindow();
    // Another entry is chosen first, so the reload after saving can be seen returning to entry 0.
    child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(1);
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");
    QCOMPARE(dialog->windowTitle(), QStringLiteral("设置"));
    QCOMPARE(tableLabels(table), labelsOf({profileA, profileB}));
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("服务器集群"));
    // The table opens with nothing selected.
    QCOMPARE(selectedRow(table), -1);

    QPointer<AddServerDialog> form = openForm(dialog, "add_Button_set");
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("设置服务器"));
    // An empty form starts on 1024x768 and 24 bits.
    QCOMPARE(formFields(form), QStringList({"", "", "", "", "", "1024x768", "24"}));
    fillForm(form, profileC);
    MessageBoxAnswerer answerer;
    pressFormButton(form, QDialogButtonBox::Ok);
    QTRY_VERIFY(form.isNull());
    // A complete form saves without any message.
    QVERIFY(answerer.boxes.isEmpty());

    QCOMPARE(tableLabels(table), labelsOf({profileA, profileB, profileC}));
    // The new row is selected after adding.
    QCOMPARE(selectedRow(table), 2);
    // Count becomes 3, and groups 0 and 1 are rewritten unchanged around the new group 2.
    QCOMPARE(storedValue(QStringLiteral("ServerCount/Count")), QStringLiteral("3"));
    QCOMPARE(storedGroup(0), groupFor(profileA));
    QCOMPARE(storedGroup(1), groupFor(profileB));
    QCOMPARE(storedGroup(2), groupFor(profileC));
    // Checks the raw file text as well, so the Base64 password appears directly after
    // UserPassword= and is not only what QSettings returns.
    QVERIFY(storeBytes().contains(QByteArray("UserPassword=") + profileC.userPassword.toUtf8().toBase64()));

    // The window reloads: the new entry at the end, the first profile chosen again.
    QCOMPARE(comboLabels(w), labelsOf({profileA, profileB, profileC}));
    QCOMPARE(child<QComboBox>(&w, "ServercomboBox")->currentIndex(), 0);
    QCOMPARE(loginForm(w), formFor(profileA));
    // Both views find their server picture in the bundle folders.
    QVERIFY(!table->item(2, 0)->icon().isNull());
    QVERIFY(!child<QComboBox>(&w, "ServercomboBox")->itemIcon(2).isNull());
    // The store is its owner's alone.
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Masking away the owner bits must leave nothing: group and others may neither read, write nor
    // execute the store.
    QCOMPARE(QFile::permissions(serverStorePath()) & others, QFileDevice::Permissions());
}

void TestProfilesUi::editKeepsTheFlagAndSavesTheForm_data()
{
    QTest::addColumn<ServerInfo>("stored");
    QTest::addColumn<QString>("shownResolution");

    QTest::newRow("remembers credentials") << profileA << QStringLiteral("1024x768");
    // Flag and credentials are all cleared, so the form opens with empty name and password fields.
    QTest::newRow("forgets credentials")
        << with(with(with(profileA, &ServerInfo::saveNamePwd, QStringLiteral("no")), &ServerInfo::userName,
                    QString()),
               &ServerInfo::userPassword, QString())
        << QStringLiteral("1024x768");
    // 1280x1024 is not offered by the profile form, which is expected to show 1366x768 instead,
    // and the shown value is what gets saved; the login form instead falls back to its first item.
    QTest::newRow("unknown resolution")
        << with(profileA, &ServerInfo::resolution, QStringLiteral("1280x1024")) << QStringLiteral("1366x768");
}

void TestProfilesUi::editKeepsTheFlagAndSavesTheForm()
{
    QFETCH(ServerInfo, stored);
    QFETCH(QString, shownResolution);
    writeProfiles({stored, profileB});
    MainWindow &w = startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");
    // Update works on the selected row, so row 0 is selected before it is pressed.
    table->selectRow(0);

    QPointer<AddServerDialog> form = openForm(dialog, "update_Button_set");
    QVERIFY(form);
    // The form opens with the stored fields, except that an unknown resolution is replaced by the
    // one the form shows.
    QCOMPARE(formFields(form), fieldsOf(with(stored, &ServerInfo::resolution, shownResolution)));
    // Unlike an add, an update with an empty password, and in one row an empty name too, is
    // expected to save without any warning.
    child<QLineEdit>(form, "LPasswdEdit")->clear();
    child<QLineEdit>(form, "DomainEdit")->setText(QStringLiteral("edited"));
    MessageBoxAnswerer answerer;
    pressFormButton(form, QDialogButtonBox::Ok);
    QTRY_VERIFY(form.isNull());
    QVERIFY(answerer.boxes.isEmpty());

    // The save flag is not in the form, so the expected group keeps the stored flag while taking
    // the cleared password, the edited domain and the shown resolution.
    ServerInfo saved = stored;
    saved.userPassword.clear();
    saved.domain = QStringLiteral("edited");
    saved.resolution = shownResolution;
    QCOMPARE(storedValue(QStringLiteral("ServerCount/Count")), QStringLiteral("2"));
    QCOMPARE(storedGroup(0), groupFor(saved));
    // The empty password gives an empty stored value.
    QCOMPARE(storedValue(QStringLiteral("Server0/UserPassword")), QString());
    QCOMPARE(storedGroup(1), groupFor(profileB));
    QCOMPARE(tableLabels(table), labelsOf({stored, profileB}));
    // The selection is cleared after an update.
    QCOMPARE(selectedRow(table), -1);
    // The window reloads and shows the first profile as saved; with the flag "no", formFor blanks
    // its name and password.
    QCOMPARE(loginForm(w), formFor(saved));
}

void TestProfilesUi::deleteRemovesTheSelectedProfile_data()
{
    QTest::addColumn<QList<ServerInfo>>("profiles");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<ServerInfo>>("remaining");
    QTest::addColumn<int>("selectedAfter");

    // Same host as profileA on another port, so deletion must go by row rather than by host.
    const ServerInfo port81 = with(profileA, &ServerInfo::port, QStringLiteral("81"));
    // Deleting the last row moves the selection to the new last row, deleting the first keeps row
    // 0 selected, and deleting the only row leaves nothing to select.
    QTest::newRow("last of three") << QList<ServerInfo> {profileA, profileB, profileC} << 2
                                   << QList<ServerInfo> {profileA, profileB} << 1;
    QTest::newRow("first of three") << QList<ServerInfo> {profileA, profileB, profileC} << 0
                                    << QList<ServerInfo> {profileB, profileC} << 0;
    QTest::newRow("only row") << QList<ServerInfo> {profileA} << 0 << QList<ServerInfo> {} << -1;
    QTest::newRow("same host, second port")
        << QList<ServerInfo> {profileA, port81} << 1 << QList<ServerInfo> {profileA} << 0;
    QTest::newRow("same host, first port")
        << QList<ServerInfo> {profileA, port81} << 0 << QList<ServerInfo> {port81} << 0;
}

void TestProfilesUi::deleteRemovesTheSelectedProfile()
{
    QFETCH(QList<ServerInfo>, profiles);
    QFETCH(int, row);
    QFETCH(QList<ServerInfo>, remaining);
    QFETCH(int, selectedAfter);
    writeProfiles(profiles);
    MainWindow &w = startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");
    table->selectRow(row);

    MessageBoxAnswerer answerer;
    QTest::mouseClick(child<QToolButton>(dialog, "delete_Button_set"), Qt::LeftButton);
    // Delete asks for no confirmation.
    QVERIFY(answerer.boxes.isEmpty());
    QCOMPARE(tableLabels(table), labelsOf(remaining));
    QCOMPARE(selectedRow(table), selectedAfter);
    // The remaining profiles are written back as consecutive groups from 0 with Count updated,
    // e.g. deleting row 0 of three stores the old groups 1 and 2 as Server0 and Server1.
    QCOMPARE(storedValue(QStringLiteral("ServerCount/Count")), QString::number(remaining.size()));
    for (int i = 0; i < remaining.size(); ++i)
        QCOMPARE(storedGroup(i), groupFor(remaining.at(i)));
    QCOMPARE(comboLabels(w), labelsOf(remaining));
    // With no profile left only the seven field values are checked; the state of the save box is
    // not fixed for that case.
    if (remaining.isEmpty())
        QCOMPARE(loginForm(w).mid(0, 7), QStringList({"", "", "", "", "", "600x480", "8"}));
    else
        QCOMPARE(loginForm(w), formFor(remaining.first()));
}

void TestProfilesUi::updateAndDeleteNeedASelection_data()
{
    // A QByteArray rather than a QString, because child takes the object name as a char pointer.
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("update") << QByteArray("update_Button_set");
    QTest::newRow("delete") << QByteArray("delete_Button_set");
}

void TestProfilesUi::updateAndDeleteNeedASelection()
{
    QFETCH(QByteArray, button);
    writeProfiles({profileA, profileB});
    const QByteArray before = storeBytes();
    startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");

    MessageBoxAnswerer answerer;
    QTest::mouseClick(child<QToolButton>(dialog, button.constData()), Qt::LeftButton);
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("warning"));
    QCOMPARE(answerer.boxes.first().text, QStringLiteral("必须选择一个选项！！！"));
    // Without a selection no form is opened.
    QVERIFY(dialog->findChildren<AddServerDialog *>().isEmpty());
    QCOMPARE(tableLabels(table), labelsOf({profileA, profileB}));
    QCOMPARE(storeBytes(), before);
}

void TestProfilesUi::unwritableStoreWarnsAndKeepsTheChange_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("reason"); // %1 is the store's path
    // A read-only file and a directory at the store's path give different reasons in the warning.
    QTest::newRow("read-only file") << false << QStringLiteral("文件 %1 是只读的");
    QTest::newRow("directory in the store's place") << true << QStringLiteral("文件 %1 写入失败");
}

void TestProfilesUi::unwritableStoreWarnsAndKeepsTheChange()
{
    QFETCH(bool, directory);
    QFETCH(QString, reason);
    writeProfiles({profileA});
    startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");

    // Permissions alone do not stop root, a directory does; a read-only file is refused on purpose.
    const QString path = serverStorePath();
    const QByteArray before = storeBytes();
    // The file is removed first, so the directory can take its exact path.
    if (directory) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    } else {
        // Leaves only the owner's read bit.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    }

    QPointer<AddServerDialog> form = openForm(dialog, "add_Button_set");
    QVERIFY(form);
    fillForm(form, profileC);
    MessageBoxAnswerer answerer;
    pressFormButton(form, QDialogButtonBox::Ok);
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("warning"));
    // The reason is told in the message's own language, not in the system's English.
    QCOMPARE(answerer.boxes.first().text, QStringLiteral("服务器设置无法保存：") + reason.arg(path));

    // The dialog keeps the new profile; the disk keeps what it held, with no half-written leftovers.
    QCOMPARE(tableLabels(table), labelsOf({profileA, profileC}));
    // The new row is selected just as after a successful add.
    QCOMPARE(selectedRow(table), 1);
    if (directory)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(storeBytes(), before);
    // Lists hidden entries too, so a leftover temporary or backup file next to the store would
    // show; only the store's own name is expected.
    QCOMPARE(QDir(env->sharedFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("Serverset.conf")});

    // Once the store can be written again, the next change saves everything the dialog holds.
    if (directory)
        QVERIFY(QDir().rmdir(path));
    else
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    // The QPointer now tracks the new form.
    form = openForm(dialog, "add_Button_set");
    QVERIFY(form);
    fillForm(form, profileD);
    pressFormButton(form, QDialogButtonBox::Ok);
    QTRY_VERIFY(form.isNull());
    // Still one box: this save raised no new warning.
    QCOMPARE(answerer.boxes.size(), 1);
    // Profile C, whose save failed earlier, is written along with D, because the dialog writes its
    // whole list.
    QCOMPARE(storedLabels(), labelsOf({profileA, profileC, profileD}));
    // The window reloads from the successful save.
    QCOMPARE(comboLabels(*window), labelsOf({profileA, profileC, profileD}));
}

void TestProfilesUi::eachFormActsOnItself_data()
{
    QTest::addColumn<bool>("earlierEdits");
    QTest::addColumn<bool>("laterEdits");
    QTest::addColumn<bool>("earlierAccepted");
    QTest::addColumn<QStringList>("stored"); // label and domain of each stored profile

    // Each OK writes only its own form's change: an accepted earlier add leaves C in the list, a
    // cancelled one leaves no trace, and an edit sets the first profile's domain to the word
    // passed for that form; the second profile has no domain, hence the trailing space.
    QTest::newRow("add accepted while a later add is open")
        << false << false << true
        << QStringList {"10.0.0.5:80 corp", "http://broker.example:8080 ", "10.0.0.7:81 c", "10.0.0.8:82 d"};
    QTest::newRow("add cancelled while a later add is open")
        << false << false << false
        << QStringList {"10.0.0.5:80 corp", "http://broker.example:8080 ", "10.0.0.8:82 d"};
    QTest::newRow("add accepted while a later edit is open")
        << false << true << true
        << QStringList {"10.0.0.5:80 later", "http://broker.example:8080 ", "10.0.0.7:81 c"};
    QTest::newRow("edit accepted while a later add is open")
        << true << false << true
        << QStringList {"10.0.0.5:80 earlier", "http://broker.example:8080 ", "10.0.0.8:82 d"};
    // Both forms edit profile 0; the earlier is cancelled, so only the later domain is stored.
    QTest::newRow("edit cancelled while a later edit is open")
        << true << true << false << QStringList {"10.0.0.5:80 later", "http://broker.example:8080 "};
}

void TestProfilesUi::eachFormActsOnItself()
{
    QFETCH(bool, earlierEdits);
    QFETCH(bool, laterEdits);
    QFETCH(bool, earlierAccepted);
    QFETCH(QStringList, stored);
    writeProfiles({profileA, profileB});
    startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");
    MessageBoxAnswerer answerer;

    // An edit needs row 0 selected before Update opens its form.
    auto open = [&](bool edits) {
        if (!edits)
            return openForm(dialog, "add_Button_set");
        table->selectRow(0);
        return openForm(dialog, "update_Button_set");
    };
    // An edit changes the domain of the selected first profile; an add adds a profile of its own.
    auto complete = [&](AddServerDialog *form, bool edits, const ServerInfo &added, const char *domain) {
        if (edits) {
            // An add leaves its new row selected, so row 0 is selected again before an edit's OK;
            // formKeepsItsTarget covers the case where it is not.
            table->selectRow(0);
            child<QLineEdit>(form, "DomainEdit")->setText(QLatin1String(domain));
        } else {
            fillForm(form, added);
        }
        pressFormButton(form, QDialogButtonBox::Ok);
    };

    // Both forms are opened before either is completed, so they are open at the same time.
    QPointer<AddServerDialog> earlier = open(earlierEdits);
    QPointer<AddServerDialog> later = open(laterEdits);
    QVERIFY(earlier && later && earlier != later);

    if (earlierAccepted)
        complete(earlier, earlierEdits, profileC, "earlier");
    else
        pressFormButton(earlier, QDialogButtonBox::Cancel);
    // The earlier form must be gone whether accepted or cancelled, while the later one stays open
    // and visible.
    QTRY_VERIFY(earlier.isNull());
    QVERIFY(later);
    QVERIFY(later->isVisible());

    complete(later, laterEdits, profileD, "later");
    QTRY_VERIFY(later.isNull());
    QVERIFY(answerer.boxes.isEmpty());

    QStringList found;
    const int count = storedValue(QStringLiteral("ServerCount/Count")).toInt();
    for (int i = 0; i < count; ++i) {
        const QStringList group = storedGroup(i);
        found << group.at(0) + QLatin1Char(':') + group.at(1) + QLatin1Char(' ') + group.at(4);
    }
    QCOMPARE(found, stored);
    // The dialog's table holds as many rows as the store holds groups.
    QCOMPARE(table->rowCount(), stored.size());
}

void TestProfilesUi::tickingTheBoxRemembersTheChosenProfile()
{
    // Both profiles start without credentials and with the flag "no", so ticking is the only
    // source of a stored name and password.
    const ServerInfo first = profile(QStringLiteral("10.0.0.5"), QStringLiteral("80"), QString(), QString(),
        QStringLiteral("corp"), QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("no"));
    // The second differs in its server, which has a scheme, and has an empty domain.
    const ServerInfo second = with(
        with(first, &ServerInfo::server, QStringLiteral("http://10.0.0.6")), &ServerInfo::domain, QString());
    writeProfiles({first, second});
    MainWindow &w = startWindow();
    auto *box = child<QCheckBox>(&w, "checkBox");
    QVERIFY(!box->isChecked());

    // The second entry is chosen, so the tick must go to group 1 and leave group 0 alone.
    child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(1);
    child<QLineEdit>(&w, "LNameEdit")->setText(QStringLiteral("bob"));
    // Punctuation in the password must survive the store unchanged.
    child<QLineEdit>(&w, "LPasswdEdit")->setText(QStringLiteral("pässwört&#+%"));
    MessageBoxAnswerer answerer;
    // click() toggles the box and emits the same signals as a user's click.
    box->click();
    QVERIFY(answerer.boxes.isEmpty());
    QVERIFY(box->isChecked());

    ServerInfo remembered = second;
    remembered.userName = QStringLiteral("bob");
    remembered.userPassword = QStringLiteral("pässwört&#+%");
    remembered.saveNamePwd = QStringLiteral("yes");
    // The tick rewrites the store with the same count, changing only the chosen profile's group.
    QCOMPARE(storedValue(QStringLiteral("ServerCount/Count")), QStringLiteral("2"));
    QCOMPARE(storedGroup(0), groupFor(first));
    QCOMPARE(storedGroup(1), groupFor(remembered));

    // The window's own list has the change too: choosing the entry again shows the credentials.
    child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(0);
    QCOMPARE(loginForm(w), formFor(first));
    child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(1);
    QCOMPARE(loginForm(w), formFor(remembered));
}

// With two profiles of one label the form shows the later one, so ticking the box changes that one;
// and once the user has used the box, its text keeps saying what it does as profiles fill it.
void TestProfilesUi::tickingTheBoxFollowsTheFormAndDuplicates()
{
    const ServerInfo earlier = with(profileA, &ServerInfo::saveNamePwd, QStringLiteral("no"));
    const ServerInfo later = with(earlier, &ServerInfo::domain, QStringLiteral("later"));
    const ServerInfo other = with(earlier, &ServerInfo::port, QStringLiteral("8443"));
    writeProfiles({earlier, later, other});
    MainWindow &w = startWindow();
    auto *box = child<QCheckBox>(&w, "checkBox");
    // Before the box is used, it carries the text it starts with.
    QCOMPARE(box->text(), QStringLiteral("保存用户名密码"));
    // The form shows the later duplicate, recognisable by its domain.
    QCOMPARE(child<QLineEdit>(&w, "domainEdit")->text(), QStringLiteral("later"));

    child<QLineEdit>(&w, "LNameEdit")->setText(QStringLiteral("bob"));
    child<QLineEdit>(&w, "LPasswdEdit")->setText(QStringLiteral("pw"));
    MessageBoxAnswerer answerer;
    box->click();
    QVERIFY(answerer.boxes.isEmpty());
    // Only group 1, the later duplicate, gains the flag and the typed name.
    QCOMPARE(storedValue(QStringLiteral("Server0/savenamepwd")), QStringLiteral("no"));
    QCOMPARE(storedValue(QStringLiteral("Server1/savenamepwd")), QStringLiteral("yes"));
    QCOMPARE(storedValue(QStringLiteral("Server1/UserName")), QStringLiteral("bob"));
    // After use, the text switches to saying what the box now does.
    QCOMPARE(box->text(), QStringLiteral("save user name and password"));

    // Entry 2 is the profile on port 8443, whose flag is still no.
    child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(2);
    QVERIFY(!box->isChecked());
    QCOMPARE(box->text(), QStringLiteral("do not save user name and password"));
    // Entry 0 carries the shared label; the form again shows the later duplicate, now saved with
    // credentials, so the box is ticked.
    child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(0);
    QVERIFY(box->isChecked());
    QCOMPARE(box->text(), QStringLiteral("save user name and password"));
}

void TestProfilesUi::tickingTheBoxNeedsNameAndPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no user name") << QString() << QStringLiteral("pw")
                                  << QStringLiteral("User name can not be empty!");
    // The name is checked before the password, so with both empty the name warning comes.
    QTest::newRow("neither") << QString() << QString() << QStringLiteral("User name can not be empty!");
    QTest::newRow("no password") << QStringLiteral("bob") << QString()
                                 << QStringLiteral("Password can not be empty!");
}

void TestProfilesUi::tickingTheBoxNeedsNameAndPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, warning);
    // The only profile forgets credentials, so the box starts unticked.
    writeProfiles({with(profileA, &ServerInfo::saveNamePwd, QStringLiteral("no"))});
    const QByteArray before = storeBytes();
    MainWindow &w = startWindow();
    auto *box = child<QCheckBox>(&w, "checkBox");
    child<QLineEdit>(&w, "LNameEdit")->setText(name);
    child<QLineEdit>(&w, "LPasswdEdit")->setText(password);

    MessageBoxAnswerer answerer;
    box->click();
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("warning"));
    QCOMPARE(answerer.boxes.first().text, warning);
    // The refused tick leaves the box unticked and the store as it was.
    QVERIFY(!box->isChecked());
    QCOMPARE(storeBytes(), before);
}

void TestProfilesUi::loginRemembersOrForgets_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("accepted");
    // Rows cross a ticked or unticked box with a typed password the simulator accepts or refuses.
    QTest::newRow("box ticked: the typed password is remembered") << true << true;
    QTest::newRow("box unticked: the credentials are forgotten") << false << true;
    QTest::newRow("box ticked, password refused: the saved one stays") << true << false;
    QTest::newRow("box unticked, password refused: the saved one stays") << false << false;
}

void TestProfilesUi::loginRemembersOrForgets()
{
    QFETCH(bool, ticked);
    QFETCH(bool, accepted);
    const QString typed = QStringLiteral("Neu#2 ü");
    // The simulator is given the credentials to accept; in the refused rows it gets the old
    // password, so the newly typed one fails.
    BrokerSim sim({QStringLiteral("--user"), QStringLiteral("ann"), QStringLiteral("--password"),
        accepted ? typed : QStringLiteral("Old#1")});
    QVERIFY(sim.isRunning());
    // The stored profile points at the simulator and remembers the old password.
    const ServerInfo broker
        = profile(sim.host(), sim.portText(), QStringLiteral("ann"), QStringLiteral("Old#1"), QString(),
            QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes"));
    writeProfiles({broker, profileB});
    const QByteArray before = storeBytes();
    MainWindow &w = startWindow();
    auto *box = child<QCheckBox>(&w, "checkBox");
    // The flag "yes" starts the box ticked.
    QVERIFY(box->isChecked());
    QCOMPARE(loginForm(w), formFor(broker));

    MessageBoxAnswerer answerer;
    child<QLineEdit>(&w, "LPasswdEdit")->setText(typed);
    // Unticking here must not write the store yet, since the store is compared unchanged right
    // after login is pressed.
    if (!ticked) {
        box->click();
        QVERIFY(!box->isChecked());
    }
    QTest::mouseClick(child<QToolButton>(&w, "OK_Button"), Qt::LeftButton);
    // Nothing is kept before the broker has answered.
    QCOMPARE(storeBytes(), before);

    // The login itself goes on with what was typed.
    QTRY_COMPARE_WITH_TIMEOUT(child<QTabWidget>(&w, "tabWidget")->currentIndex(), 1, networkWaitMs);
    QVERIFY(!sim.requests().isEmpty());
    if (!accepted) {
        // A refused login gets an empty list: the store keeps the password that works.
        QTRY_COMPARE_WITH_TIMEOUT(
            answerer.texts(), QStringList {QStringLiteral("没有找到桌面！！！")}, networkWaitMs);
        QCOMPARE(storeBytes(), before);
        return;
    }
    // An accepted login saves without any message.
    QVERIFY(answerer.boxes.isEmpty());
    ServerInfo expected = broker;
    // Ticked: only the password changes; unticked: name and password are cleared and the flag
    // becomes no.
    if (ticked) {
        expected.userPassword = typed;
    } else {
        expected.userName.clear();
        expected.userPassword.clear();
        expected.saveNamePwd = QStringLiteral("no");
    }
    QCOMPARE(storedValue(QStringLiteral("ServerCount/Count")), QStringLiteral("2"));
    QCOMPARE(storedGroup(0), groupFor(expected));
    QCOMPARE(storedGroup(1), groupFor(profileB));
    // LastUsed is set on the group just used and absent from the other.
    QCOMPARE(storedValue(QStringLiteral("Server0/LastUsed")), QStringLiteral("yes"));
    QCOMPARE(storedValue(QStringLiteral("Server1/LastUsed")), QString());
}

void TestProfilesUi::formKeepsItsTarget_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QList<ServerInfo>>("stored");

    // The form targets row 0 and changes its domain, whatever the table does meanwhile.
    const ServerInfo edited = with(profileA, &ServerInfo::domain, QStringLiteral("edited"));
    QTest::newRow("another row selected") << "select" << QList<ServerInfo> {edited, profileB, profileC};
    QTest::newRow("selection cleared") << "clear" << QList<ServerInfo> {edited, profileB, profileC};
    // Deleting row 1 while the form is open removes profileB; the edit still lands on profile A,
    // now followed only by C.
    QTest::newRow("another row deleted") << "delete" << QList<ServerInfo> {edited, profileC};
}

// The form edits the profile it was opened for, whatever the table shows when OK is pressed.
void TestProfilesUi::formKeepsItsTarget()
{
    QFETCH(QString, meanwhile);
    QFETCH(QList<ServerInfo>, stored);
    writeProfiles({profileA, profileB, profileC});
    startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");
    // The form is opened for row 0.
    table->selectRow(0);
    QPointer<AddServerDialog> form = openForm(dialog, "update_Button_set");
    QVERIFY(form);

    MessageBoxAnswerer answerer;
    if (meanwhile == QLatin1String("clear")) {
        table->clearSelection();
    } else {
        // Selecting row 1, and in one row deleting it, happens while the form is still open.
        table->selectRow(1);
        if (meanwhile == QLatin1String("delete"))
            QTest::mouseClick(child<QToolButton>(dialog, "delete_Button_set"), Qt::LeftButton);
    }
    child<QLineEdit>(form, "DomainEdit")->setText(QStringLiteral("edited"));
    pressFormButton(form, QDialogButtonBox::Ok);
    QTRY_VERIFY(form.isNull());
    QVERIFY(answerer.boxes.isEmpty());

    QCOMPARE(storedValue(QStringLiteral("ServerCount/Count")), QString::number(stored.size()));
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(storedGroup(i), groupFor(stored.at(i)));
    QCOMPARE(tableLabels(table), labelsOf(stored));
}

void TestProfilesUi::formChecksServerAndPort_data()
{
    QTest::addColumn<bool>("edits");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("warning");

    // The port must be a number from 1 to 65535; this message is shared by all the invalid-number
    // rows.
    const QString badPort = QStringLiteral("端口号必须是1到65535之间的数字！！！");
    QTest::newRow("edit: port not a number") << true << "10.0.0.5"
                                             << "abc" << badPort;
    // 0 and 65536 sit just outside the accepted range.
    QTest::newRow("edit: port 0") << true << "10.0.0.5"
                                  << "0" << badPort;
    QTest::newRow("edit: port 65536") << true << "10.0.0.5"
                                      << "65536" << badPort;
    QTest::newRow("edit: no port") << true << "10.0.0.5"
                                   << "" << QStringLiteral("端口号不能为空！！！");
    QTest::newRow("edit: no server") << true << ""
                                     << "80" << QStringLiteral("服务器地址不能为空！！！");
    // A server of only spaces counts as empty.
    QTest::newRow("edit: blank server") << true << "  "
                                        << "80" << QStringLiteral("服务器地址不能为空！！！");
    // An add row starts from profileC's fields, so only server and port are invalid.
    QTest::newRow("add: port not a number") << false << "10.0.0.9"
                                            << "80a" << badPort;
}

void TestProfilesUi::formChecksServerAndPort()
{
    QFETCH(bool, edits);
    QFETCH(QString, server);
    QFETCH(QString, port);
    QFETCH(QString, warning);
    writeProfiles({profileA, profileB});
    const QByteArray before = storeBytes();
    startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");
    if (edits)
        table->selectRow(0);
    QPointer<AddServerDialog> form = openForm(dialog, edits ? "update_Button_set" : "add_Button_set");
    QVERIFY(form);
    // An add form starts empty, so the other fields are filled to leave server and port as the
    // only invalid fields.
    if (!edits)
        fillForm(form, profileC);
    child<QLineEdit>(form, "LServerEdit")->setText(server);
    child<QLineEdit>(form, "PortlineEdit")->setText(port);

    MessageBoxAnswerer answerer;
    pressFormButton(form, QDialogButtonBox::Ok);
    // Exactly one box, with the expected text.
    QCOMPARE(answerer.texts(), QStringList {warning});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    // The port stays as typed.
    QCOMPARE(child<QLineEdit>(form, "PortlineEdit")->text(), port);
    QCOMPARE(storeBytes(), before);

    // Corrected, the same form goes through.
    child<QLineEdit>(form, "LServerEdit")->setText(QStringLiteral("10.0.0.9"));
    child<QLineEdit>(form, "PortlineEdit")->setText(QStringLiteral("8443"));
    pressFormButton(form, QDialogButtonBox::Ok);
    QTRY_VERIFY(form.isNull());
    // Still one box in total, so the corrected OK raised no warning.
    QCOMPARE(answerer.boxes.size(), 1);
    // An edit replaces row 0's label with the corrected one; an add appends it after the two
    // stored profiles.
    QCOMPARE(storedLabels(),
        edits ? QStringList({"10.0.0.9:8443", profileLabel(profileB)})
              : QStringList({profileLabel(profileA), profileLabel(profileB), "10.0.0.9:8443"}));
}

void TestProfilesUi::dialogKeepsWhatTheWindowRemembered_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("delete another profile") << "delete";
    QTest::newRow("edit with a form opened before") << "edit before";
    QTest::newRow("edit with a form opened after") << "edit after";
}

// The main window remembers a new password while the settings dialog is open; whatever the dialog
// saves next keeps it.
void TestProfilesUi::dialogKeepsWhatTheWindowRemembered()
{
    QFETCH(QString, then);
    writeProfiles({profileA, profileB});
    MainWindow &w = startWindow();
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");
    QPointer<AddServerDialog> form;
    // In this row the form is opened before the window stores the new password, so it was filled
    // with the old one.
    if (then == QLatin1String("edit before")) {
        table->selectRow(0);
        form = openForm(dialog, "update_Button_set");
        QVERIFY(form);
    }

    MessageBoxAnswerer answerer;
    auto *box = child<QCheckBox>(&w, "checkBox");
    // The box starts ticked for the first profile; unticking, typing a password and ticking again
    // stores the typed password through the window.
    box->click();
    child<QLineEdit>(&w, "LPasswdEdit")->setText(QStringLiteral("Neu#2"));
    box->click();
    const ServerInfo remembered = with(profileA, &ServerInfo::userPassword, QStringLiteral("Neu#2"));
    // The store now holds the new password while the dialog is still open.
    QCOMPARE(storedGroup(0), groupFor(remembered));

    ServerInfo expected = remembered;
    // Deleting the second profile rewrites the store with Count 1, and group 0 must still carry
    // the new password.
    if (then == QLatin1String("delete")) {
        table->selectRow(1);
        QTest::mouseClick(child<QToolButton>(dialog, "delete_Button_set"), Qt::LeftButton);
        QCOMPARE(storedValue(QStringLiteral("ServerCount/Count")), QStringLiteral("1"));
    } else {
        if (!form) {
            table->selectRow(0);
            form = openForm(dialog, "update_Button_set");
            QVERIFY(form);
            // A form opened after the change shows the new password.
            QCOMPARE(formFields(form), fieldsOf(remembered));
        }
        child<QLineEdit>(form, "DomainEdit")->setText(QStringLiteral("edited"));
        pressFormButton(form, QDialogButtonBox::Ok);
        QTRY_VERIFY(form.isNull());
        // Whichever the opening time, the saved group keeps the new password along with the edited
        // domain.
        expected.domain = QStringLiteral("edited");
        // The other profile is left as stored.
        QCOMPARE(storedGroup(1), groupFor(profileB));
    }
    QVERIFY(answerer.boxes.isEmpty());
    QCOMPARE(storedGroup(0), groupFor(expected));
}

// A login that changes nothing in the chosen profile leaves the store alone, so a store that cannot
// be written does not warn at every login; a change that cannot be saved says why, in Chinese.
void TestProfilesUi::unchangedLoginWritesNothing()
{
    BrokerSim sim;
    QVERIFY(sim.isRunning());
    ServerInfo broker = profile(sim.host(), sim.portText(), QStringLiteral("ann"), QStringLiteral("pw"),
        QString(), QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes"));
    // Marked as last used, so the window starts on this profile.
    broker.lastUsed = true;
    writeProfiles({profileA, broker});
    // The store stays readable but not writable, so any write attempt would raise a warning.
    QVERIFY(QFile::setPermissions(serverStorePath(), QFile::ReadOwner));
    const QByteArray before = storeBytes();
    MainWindow &w = startWindow();
    QCOMPARE(loginForm(w), formFor(broker));
    auto *tabs = child<QTabWidget>(&w, "tabWidget");
    auto *login = child<QToolButton>(&w, "OK_Button");

    MessageBoxAnswerer answerer;
    QTest::mouseClick(login, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(tabs->currentIndex(), 1, networkWaitMs);
    // Waiting for the login button to be enabled again lets the whole login finish before the
    // store is checked.
    QTRY_VERIFY_WITH_TIMEOUT(login->isEnabled(), networkWaitMs);
    QVERIFY(answerer.boxes.isEmpty());
    // An unchanged profile means no save was tried, hence no box.
    QCOMPARE(storeBytes(), before);

    // Back on the login tab a different password is typed, so the next login changes the profile
    // and must try to save.
    tabs->setCurrentIndex(0);
    child<QLineEdit>(&w, "LPasswdEdit")->setText(QStringLiteral("pw2"));
    QTest::mouseClick(login, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, networkWaitMs);
    QCOMPARE(answerer.boxes.first().title, QStringLiteral("warning"));
    // The reason names the store's path.
    QCOMPARE(answerer.boxes.first().text,
        QStringLiteral("服务器设置无法保存：文件 %1 是只读的").arg(serverStorePath()));
    // The store stays as it was.
    QCOMPARE(storeBytes(), before);
}

void TestProfilesUi::everySaveDropsForgottenCredentials_data()
{
    QTest::addColumn<bool>("fromDialog");
    QTest::newRow("the settings dialog saves") << true;
    QTest::newRow("the main window saves") << false;
}

void TestProfilesUi::everySaveDropsForgottenCredentials()
{
    QFETCH(bool, fromDialog);
    // Written by an older copy: a profile that forgets credentials still holds some.
    const QByteArray stale = "[Server0]\nServer=10.0.0.7\nPort=81\nUserName=carol\nUserPassword=c2VjcmV0\n"
                             "Domain=c\nResolution=800x600\ndepth=16\nsavenamepwd=no\n\n";
    // Two groups written as raw INI text: the second has profileA's values and the flag yes.
    QVERIFY(writeFile(serverStorePath(),
        stale
            + "[Server1]\nServer=10.0.0.5\nPort=80\nUserName=alice\nUserPassword=U2VjcmV0MQ==\n"
              "Domain=corp\nResolution=1024x768\ndepth=24\nsavenamepwd=yes\n\n[ServerCount]\nCount=2\n"));
    MainWindow &w = startWindow();
    MessageBoxAnswerer answerer;
    // Both paths save the whole list.
    if (fromDialog) {
        SettingDialog *dialog = openSettings();
        QVERIFY(dialog);
        QPointer<AddServerDialog> form = openForm(dialog, "add_Button_set");
        QVERIFY(form);
        fillForm(form, profileD);
        pressFormButton(form, QDialogButtonBox::Ok);
        QTRY_VERIFY(form.isNull());
        // The added profile becomes group 2.
        QCOMPARE(storedGroup(2), groupFor(profileD));
    } else {
        // Entry 1 is the second group; unticking, typing and ticking again stores the new password
        // for it.
        child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(1);
        auto *box = child<QCheckBox>(&w, "checkBox");
        box->click();
        child<QLineEdit>(&w, "LPasswdEdit")->setText(QStringLiteral("Neu#2"));
        box->click();
        QCOMPARE(
            storedGroup(1), groupFor(with(profileA, &ServerInfo::userPassword, QStringLiteral("Neu#2"))));
    }
    QVERIFY(answerer.boxes.isEmpty());
    const ServerInfo forgets = profile(QStringLiteral("10.0.0.7"), QStringLiteral("81"), QString(), QString(),
        QStringLiteral("c"), QStringLiteral("800x600"), QStringLiteral("16"), QStringLiteral("no"));
    // After either save, group 0 keeps its fields but loses the name and password that its flag
    // says to forget.
    QCOMPARE(storedGroup(0), groupFor(forgets));
}

void TestProfilesUi::damagedStoreDoesNotStopStartUp_data()
{
    QTest::addColumn<QByteArray>("content");
    // Count is the largest 32-bit int; the start must still come up with an empty combo box.
    QTest::newRow("huge Count") << QByteArray("[ServerCount]\nCount=2147483647\n");
    // Raw bytes given in hex that start-up must tolerate.
    QTest::newRow("binary garbage") << QByteArray::fromHex("00ff5b013d0a80815d0d0a3d436f756e740a");
}

void TestProfilesUi::damagedStoreDoesNotStopStartUp()
{
    QFETCH(QByteArray, content);
    QVERIFY(writeFile(serverStorePath(), content));
    MainWindow &w = startWindow();
    QCOMPARE(comboLabels(w), QStringList());
    // The same default form as when there is no store at all.
    QCOMPARE(loginForm(w), QStringList({"", "", "", "", "", "600x480", "8", "unchecked"}));
    // The damaged file is left as it is until the user saves a profile.
    QCOMPARE(storeBytes(), content);
}

void TestProfilesUi::enterLogsIn_data()
{
    QTest::addColumn<QByteArray>("field");
    // One row per login form field on which Enter is expected to start a login.
    QTest::newRow("user name") << QByteArray("LNameEdit");
    QTest::newRow("password") << QByteArray("LPasswdEdit");
    QTest::newRow("domain") << QByteArray("domainEdit");
}

void TestProfilesUi::enterLogsIn()
{
    QFETCH(QByteArray, field);
    BrokerSim sim;
    QVERIFY(sim.isRunning());
    writeProfiles({profile(sim.host(), sim.portText(), QStringLiteral("ann"), QStringLiteral("pw"), QString(),
        QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes"))});
    MainWindow &w = startWindow();
    auto *edit = child<QLineEdit>(&w, field.constData());
    MessageBoxAnswerer answerer;
    // Return on the main keyboard starts the login, and the keypad Enter follows.
    QTest::keyClick(edit, Qt::Key_Return);
    // A second Enter while the login runs starts no other.
    QTest::keyClick(edit, Qt::Key_Enter);
    QTRY_COMPARE_WITH_TIMEOUT(child<QTabWidget>(&w, "tabWidget")->currentIndex(), 1, networkWaitMs);
    QVERIFY(answerer.boxes.isEmpty());
    // Exactly one request of each kind means the second key started no second login.
    QCOMPARE(sim.requests().filter(QStringLiteral("config.txt")).size(), 1);
    QCOMPARE(sim.requests().filter(QStringLiteral("GETAppList")).size(), 1);
}

void TestProfilesUi::startsOnTheLastUsedProfile()
{
    BrokerSim sim;
    QVERIFY(sim.isRunning());
    // Its resolution and depth differ from the first profile's, so the form shows which profile a
    // start picked.
    const ServerInfo broker = profile(sim.host(), sim.portText(), QStringLiteral("ann"), QStringLiteral("pw"),
        QString(), QStringLiteral("1366x768"), QStringLiteral("16"), QStringLiteral("yes"));
    writeProfiles({profileA, profileB, broker});
    {
        // The inner block only scopes this reference; the window itself stays in the fixture until
        // the next startWindow replaces it.
        MainWindow &w = startWindow();
        QCOMPARE(loginForm(w), formFor(profileA));
        child<QComboBox>(&w, "ServercomboBox")->setCurrentIndex(2);
        QTest::mouseClick(child<QToolButton>(&w, "OK_Button"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(child<QTabWidget>(&w, "tabWidget")->currentIndex(), 1, networkWaitMs);
    }
    // The login marks the group it used as last used.
    QCOMPARE(storedValue(QStringLiteral("Server2/LastUsed")), QStringLiteral("yes"));

    // The next start shows the profile of the last login; other copies see the usual profiles.
    MainWindow &w = startWindow();
    // The second start picks entry 2.
    QCOMPARE(child<QComboBox>(&w, "ServercomboBox")->currentIndex(), 2);
    QCOMPARE(loginForm(w), formFor(broker));
    // Starting does not reorder the store.
    QCOMPARE(storedLabels(), labelsOf({profileA, profileB, broker}));
    // A change in the settings dialog selects the first profile again, as it always did.
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    child<QTableWidget>(dialog, "ServertableWidget_set")->selectRow(0);
    // Deleting row 0 shifts the last-used profile to group 1, and the window reloads onto entry 0.
    QTest::mouseClick(child<QToolButton>(dialog, "delete_Button_set"), Qt::LeftButton);
    QCOMPARE(child<QComboBox>(&w, "ServercomboBox")->currentIndex(), 0);
    // The LastUsed key moves with its profile.
    QCOMPARE(storedValue(QStringLiteral("Server1/LastUsed")), QStringLiteral("yes"));
    // The window is dropped before the next one is built, so the two never exist at the same time
    // here.
    window.reset();
    // A new start again finds the last-used profile, now at index 1.
    QCOMPARE(child<QComboBox>(&startWindow(), "ServercomboBox")->currentIndex(), 1);
}

void TestProfilesUi::autoLoginBoxIsKeptPerProfile()
{
    writeProfiles({profileA, profileB});
    MainWindow &w = startWindow();
    auto *combo = child<QComboBox>(&w, "ServercomboBox");
    auto *automatic = child<QCheckBox>(&w, "checkBox_auto");
    QCOMPARE(automatic->text(), QStringLiteral("自动登陆"));
    // The automatic-login box starts unticked for the first profile.
    QVERIFY(!automatic->isChecked());

    MessageBoxAnswerer answerer;
    combo->setCurrentIndex(1);
    automatic->click();
    // The key is written only into the chosen profile's group; the other group has no such key and
    // reads empty.
    QCOMPARE(storedValue(QStringLiteral("Server1/AutoLogin")), QStringLiteral("yes"));
    QCOMPARE(storedValue(QStringLiteral("Server0/AutoLogin")), QString());
    // Switching entries shows each profile's own state.
    combo->setCurrentIndex(0);
    QVERIFY(!automatic->isChecked());
    combo->setCurrentIndex(1);
    QVERIFY(automatic->isChecked());
    // Returning to the login tab reads the file and shows the same.
    auto *tabs = child<QTabWidget>(&w, "tabWidget");
    // Leaving and returning, since setting the index already shown emits no change.
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    QVERIFY(automatic->isChecked());

    automatic->click();
    // Unticking removes the key rather than writing another value.
    QCOMPARE(storedValue(QStringLiteral("Server1/AutoLogin")), QString());
    // The profile's own fields are untouched by the automatic flag.
    QCOMPARE(storedGroup(1), groupFor(profileB));
    // Over the whole sequence exactly one message box is expected, with this text.
    QCOMPARE(answerer.texts(), QStringList {QStringLiteral("请先登录！！！")});
}

void TestProfilesUi::logsInByItselfWhenTheStoreSaysSo_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("remembers");
    // Only a ticked box together with saved credentials is expected to start a login by itself.
    QTest::newRow("ticked, credentials saved") << true << true;
    QTest::newRow("ticked, no credentials saved") << true << false;
    QTest::newRow("not ticked") << false << true;
}

void TestProfilesUi::logsInByItselfWhenTheStoreSaysSo()
{
    QFETCH(bool, automatic);
    QFETCH(bool, remembers);
    BrokerSim sim;
    QVERIFY(sim.isRunning());
    ServerInfo broker = profile(sim.host(), sim.portText(), QStringLiteral("ann"), QStringLiteral("pw"),
        QString(), QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes"));
    // Without saved credentials the password is emptied and the flag set to no.
    if (!remembers)
        broker = with(with(broker, &ServerInfo::userPassword, QString()), &ServerInfo::saveNamePwd,
            QStringLiteral("no"));
    broker.autoLogin = automatic;
    writeProfiles({profileA, broker});

    MessageBoxAnswerer answerer;
    MainWindow &w = startWindow();
    // The window is built first; the login starts from the event loop.
    QVERIFY(!Inspector::waitDialog(w));
    // The second profile is chosen at start only when it logs in by itself; otherwise the first
    // entry is.
    QCOMPARE(child<QComboBox>(&w, "ServercomboBox")->currentIndex(), automatic && remembers ? 1 : 0);
    QCOMPARE(child<QCheckBox>(&w, "checkBox_auto")->isChecked(), automatic && remembers);
    if (automatic && remembers) {
        QTRY_COMPARE_WITH_TIMEOUT(child<QTabWidget>(&w, "tabWidget")->currentIndex(), 1, networkWaitMs);
        // Two requests reach the simulator for the one automatic login.
        QCOMPARE(sim.requests().size(), 2);
        QCOMPARE(Inspector::serverUrl(w), QStringLiteral("http://") + sim.host());
    } else {
        // A fixed wait, since an absent request cannot be awaited with QTRY; after it nothing may
        // have reached the simulator, and the login button stays enabled.
        QTest::qWait(300);
        QVERIFY(sim.requests().isEmpty());
        QVERIFY(child<QToolButton>(&w, "OK_Button")->isEnabled());
    }
    QVERIFY(answerer.boxes.isEmpty());
}

void TestProfilesUi::extraKeysSurviveTheDialog_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("add a profile") << "add";
    QTest::newRow("edit that profile") << "edit";
    QTest::newRow("delete another profile") << "delete";
}

void TestProfilesUi::extraKeysSurviveTheDialog()
{
    QFETCH(QString, change);
    // Without saved credentials, so that this start does not log in by itself.
    ServerInfo flagged = with(with(with(profileB, &ServerInfo::saveNamePwd, QStringLiteral("no")),
                                  &ServerInfo::userName, QString()),
        &ServerInfo::userPassword, QString());
    // Both extra keys are set on the second profile only.
    flagged.autoLogin = true;
    flagged.lastUsed = true;
    writeProfiles({profileA, flagged});
    startWindow();
    MessageBoxAnswerer answerer;
    SettingDialog *dialog = openSettings();
    QVERIFY(dialog);
    auto *table = child<QTableWidget>(dialog, "ServertableWidget_set");
    // The flagged profile stays at row 1 unless row 0 is deleted, which moves it to row 0.
    int row = 1;
    if (change == QLatin1String("add")) {
        QPointer<AddServerDialog> form = openForm(dialog, "add_Button_set");
        fillForm(form, profileC);
        pressFormButton(form, QDialogButtonBox::Ok);
        QTRY_VERIFY(form.isNull());
    } else if (change == QLatin1String("edit")) {
        table->selectRow(1);
        QPointer<AddServerDialog> form = openForm(dialog, "update_Button_set");
        child<QLineEdit>(form, "DomainEdit")->setText(QStringLiteral("edited"));
        pressFormButton(form, QDialogButtonBox::Ok);
        QTRY_VERIFY(form.isNull());
        QCOMPARE(storedValue(QStringLiteral("Server1/Domain")), QStringLiteral("edited"));
    } else {
        table->selectRow(0);
        QTest::mouseClick(child<QToolButton>(dialog, "delete_Button_set"), Qt::LeftButton);
        row = 0;
    }
    // Server and port identify the flagged profile at its row after the change.
    QCOMPARE(storedGroup(row).mid(0, 2), QStringList({flagged.server, flagged.port}));
    QCOMPARE(storedValue(QStringLiteral("Server%1/AutoLogin").arg(row)), QStringLiteral("yes"));
    QCOMPARE(storedValue(QStringLiteral("Server%1/LastUsed").arg(row)), QStringLiteral("yes"));
    const QByteArray stored = storeBytes();
    // Each key appears once in the file, so the dialog's rewrite neither drops the flags nor
    // copies them to other groups.
    QCOMPARE(stored.count("AutoLogin="), 1);
    QCOMPARE(stored.count("LastUsed="), 1);
    QVERIFY(answerer.boxes.isEmpty());
}

// QTEST_MAIN supplies main, creating the application object the widgets need and running every
// slot; the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProfilesUi)
#include "tst_profilesui.moc"
