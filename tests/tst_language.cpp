// The interface's languages: Chinese texts render with an installed font, the English translation
// is chosen for every system language but Chinese, and with it no user text is left in Chinese.

#include "app/aboutdialog.h"
#include "app/mainwindow.h"
#include "app/messagedialog.h"
#include "app/showtextdialog.h"
#include "app/uilanguage.h"
#include "launch/winsowdialog.h"
#include "mainwindowinspector.h"
#include "profiles/addserverdialog.h"
#include "profiles/serverinfo.h"
#include "profiles/settingdialog.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextLayout>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

// Chinese characters and the full-width punctuation that goes with them.
bool hasChinese(const QString &text)
{
    // Tests UTF-16 code units, so the range 0x2e80..0xfaff also takes in kana, Hangul and
    // surrogate halves: any character outside the Basic Multilingual Plane counts as Chinese here.
    for (const QChar c : text) {
        if (c.unicode() >= 0x2e80 && c.unicode() < 0xfb00)
            return true;
        // Full-width and half-width forms, which hold the full-width punctuation.
        if (c.unicode() >= 0xff00 && c.unicode() <= 0xffef)
            return true;
    }
    return false;
}

// Every text a user can read in the window or dialog root: titles, labels, buttons, tabs, menus,
// combo items, table headers and tool tips, each as "object: text".
QStringList userTexts(QWidget *root)
{
    QStringList texts;
    // Empty texts are skipped, and each entry carries the object name so a failure says where the
    // text sits.
    const auto add = [&texts](const QObject *object, const QString &text) {
        if (!text.isEmpty())
            texts << object->objectName() + QStringLiteral(": ") + text;
    };
    // The root contributes only its title; its own tool tip is not collected.
    add(root, root->windowTitle());
    // `findChildren` searches recursively, so widgets inside nested layouts, pages and child
    // dialogs are all covered.
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        add(widget, widget->toolTip());
        if (widget->isWindow())
            add(widget, widget->windowTitle());
        // Each widget falls into at most one of these cases, tried in this order.
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            add(label, label->text());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            add(button, button->text());
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, tabs->tabText(i));
        } else if (auto *menu = qobject_cast<QMenu *>(widget)) {
            add(menu, menu->title());
            // Submenus are children of the menu too, so they are reached by the same recursive
            // search.
            const QList<QAction *> actions = menu->actions();
            for (const QAction *action : actions)
                add(menu, action->text());
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                add(combo, combo->itemText(i));
        } else if (auto *table = qobject_cast<QTableWidget *>(widget)) {
            // Only horizontal headers are read, and only where a header item is set.
            for (int i = 0; i < table->columnCount(); ++i) {
                if (const QTableWidgetItem *header = table->horizontalHeaderItem(i))
                    add(table, header->text());
            }
        }
    }
    return texts;
}

QStringList chineseTexts(QWidget *root)
{
    QStringList found;
    const QStringList texts = userTexts(root);
    for (const QString &text : texts) {
        if (hasChinese(text))
            found << text;
    }
    return found;
}

// Whether every character of text gets a real glyph (not the empty box) in font, after the font
// fallback that drawing the text would use.
bool rendersFully(const QString &text, const QFont &font)
{
    // Laying the text out on one line runs the same font fallback that drawing would, splitting
    // the glyphs into one run per font used.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    int glyphs = 0;
    for (const QGlyphRun &run : runs) {
        const QVector<quint32> indexes = run.glyphIndexes();
        for (quint32 index : indexes) {
            // Glyph index 0 is the font's missing-glyph box, so a single one fails the whole text.
            if (index == 0)
                return false;
        }
        glyphs += indexes.size();
    }
    // Empty text yields no glyphs and counts as not rendered, so an empty label fails too.
    return glyphs > 0;
}

// Widgets of one page whose text is cut off, that stick out of the page, or that cover another.
QStringList crowded(const QWidget *page, const QList<QWidget *> &texts, const QList<QWidget *> &others)
{
    QStringList problems;
    const QList<QWidget *> all = texts + others;
    for (const QWidget *widget : texts) {
        // A text widget counts as cut off when its size hint is wider than its current width.
        if (widget->sizeHint().width() > widget->width())
            problems << widget->objectName() + QStringLiteral(" cut off");
    }
    for (int i = 0; i < all.size(); ++i) {
        // A page that is not the current one has its final size only in its stack.
        if (!page->parentWidget()->rect().contains(all.at(i)->geometry()))
            problems << all.at(i)->objectName() + QStringLiteral(" outside the page");
        // Starting j at i + 1 checks each pair once; rectangles that only touch at an edge do not
        // intersect.
        for (int j = i + 1; j < all.size(); ++j) {
            if (all.at(i)->geometry().intersects(all.at(j)->geometry()))
                problems << all.at(i)->objectName() + QStringLiteral(" covers ") + all.at(j)->objectName();
        }
    }
    return problems;
}

QLabel *labelOf(QWidget *dialog)
{
    // Returns the first child named "label" found in the recursive search, or null.
    return dialog->findChild<QLabel *>(QStringLiteral("label"));
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void chineseLabelsRender();
    void englishForEveryLanguageButChinese_data();
    void englishForEveryLanguageButChinese();
    void everyTextHasAnEnglishTranslation();

    void init();
    void cleanup();
    void mainWindowInEnglish();
    void dialogsInEnglish();
    void messagesInEnglish();
    void failedConnectionNamesServerAndCause();

private:
    void installEnglish();
    std::unique_ptr<TestEnvironment> env;
};

void TestLanguage::init()
{
    // Each test slot gets a fresh environment, set up before it and destroyed after it.
    env.reset(new TestEnvironment);
}

void TestLanguage::cleanup()
{
    // Relies on every installed translator being a child of the application object; removing and
    // deleting them keeps one test's English from leaking into the next.
    const QList<QTranslator *> translators = qApp->findChildren<QTranslator *>();
    for (QTranslator *translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    env.reset();
}

void TestLanguage::installEnglish()
{
    // A failed check here returns only from this helper; the test is marked failed, but the
    // calling slot carries on.
    QVERIFY(installEnglishTranslation(qApp));
}

// Without a font that has Chinese glyphs, the login form is a row of empty boxes.
void TestLanguage::chineseLabelsRender()
{
    // Stops early with a hint when no font family supports Simplified Chinese, rather than failing
    // on glyph indexes.
    QVERIFY2(!QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty(),
        "no installed font supports Simplified Chinese (tools/install-deps.sh installs one)");
    MainWindow w;
    const auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(rendersFully(tabs->tabText(0), tabs->font()));
    for (const char *name : {"label", "label_2", "label_12", "domainlabel", "checkBox", "OK_Button"}) {
        QWidget *widget = w.findChild<QWidget *>(QLatin1String(name));
        // Reads the "text" property, so labels, the check box and the tool button are all handled
        // alike.
        const QString text = widget->property("text").toString();
        QVERIFY2(hasChinese(text), name);
        QVERIFY2(rendersFully(text, widget->font()), name);
    }
    QVERIFY(rendersFully(w.windowTitle(), w.font()));
}

void TestLanguage::englishForEveryLanguageButChinese_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("english");
    QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << false;
    QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << false;
    QTest::newRow("zh_SG") << QLocale(QLocale::Chinese, QLocale::Singapore) << false;
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << true;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << true;
    QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << true;
    // The C locale also gets English.
    QTest::newRow("C") << QLocale::c() << true;
}

void TestLanguage::englishForEveryLanguageButChinese()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, english);
    QCOMPARE(wantsEnglish(locale), english);
}

// After `update_translations` adds new texts, this names the ones still to translate.
void TestLanguage::everyTextHasAnEnglishTranslation()
{
    // The translation source is XML: each context's name comes before its messages, and each
    // message's source before its translation.
    QFile file(QStringLiteral(TRANSLATION_SOURCE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QStringList untranslated;
    int messages = 0;
    // Stops at the end of the file or at the first invalid token; the error is reported after the
    // loop.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Including child elements reads plural forms held in nested elements as part of the
            // text.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Any type attribute at all marks a message as not finished, as does an empty
            // translation or one still in Chinese.
            if (!type.isEmpty() || text.isEmpty() || hasChinese(text))
                untranslated << context + QStringLiteral(": ") + source;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // More than 100 messages shows that the right file was read; an empty or wrong file would
    // otherwise pass.
    QVERIFY(messages > 100);
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

void TestLanguage::mainWindowInEnglish()
{
    const QFont font = QApplication::font();
    // The guard puts the application font back on any exit, a failed check included.
    const auto restoreFont = qScopeGuard([font] { QApplication::setFont(font); });
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    installEnglish();
    writeProfiles(
        {{QStringLiteral("127.0.0.1"), QStringLiteral("18080"), QStringLiteral("demo"), QStringLiteral("pw"),
            QString(), QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes")}});
    MainWindow w;
    QCOMPARE(chineseTexts(&w), QStringList());
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmar Virtualization"));
    const auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("Log in"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Applications"));
    QCOMPARE(w.findChild<QToolButton *>(QStringLiteral("OK_Button"))->text(), QStringLiteral("Log in"));
    // The power buttons say what each operation does to the desktop.
    QStringList captions;
    // Five captions in the order `powerButtonNames` lists the buttons.
    for (const char *name : powerButtonNames)
        captions << w.findChild<QToolButton *>(QLatin1String(name))->text();
    QCOMPARE(captions, QStringList({"Power on", "Shut down", "Restart", "Force off", "Force restart"}));
    // The form is laid out for the Chinese words; with a desktop's usual font the English ones
    // still fit, and nothing covers anything else.
    w.show();
    const auto find = [&w](const char *name) { return w.findChild<QWidget *>(QLatin1String(name)); };
    const auto named = [&find](std::initializer_list<const char *> names) {
        QList<QWidget *> widgets;
        for (const char *name : names)
            widgets << find(name);
        return widgets;
    };
    const QStringList loginProblems = crowded(find("tab"),
        named({"label_12", "label", "label_2", "domainlabel", "checkBox", "checkBox_auto", "OK_Button"}),
        named({"ServercomboBox", "set_Button", "LNameEdit", "LPasswdEdit", "domainEdit"}));
    QVERIFY2(loginProblems.isEmpty(), qPrintable(loginProblems.join(QStringLiteral(", "))));
    const QStringList listProblems = crowded(find("tab_2"),
        named({"BackButton", "poweronButton", "poweroffButton", "restartButton", "hunguptoolButton",
            "resumeButton"}),
        named({"listWidget", "AppListlabel", "label_10"}));
    QVERIFY2(listProblems.isEmpty(), qPrintable(listProblems.join(QStringLiteral(", "))));

    // The save box keeps its label when ticked and unticked; the tick says which.
    auto *save = w.findChild<QAbstractButton *>(QStringLiteral("checkBox"));
    // Clicking twice ticks and then unticks the box, bringing it back to its starting state.
    save->click();
    QCOMPARE(save->text(), QStringLiteral("Save user name and password"));
    save->click();
    QCOMPARE(save->text(), QStringLiteral("Save user name and password"));
}

// Every dialog names itself in its title and speaks English.
void TestLanguage::dialogsInEnglish()
{
    installEnglish();
    MainWindow w;
    // Each dialog has the window as parent and is deleted with it.
    const std::pair<QWidget *, QString> dialogs[] = {
        {new SettingDialog(&w), QStringLiteral("Settings")},
        {new AddServerDialog(&w), QStringLiteral("Server")},
        {new AboutDialog(&w), QStringLiteral("About")},
        {new ShowTextDialog(&w), QStringLiteral("Please wait")},
        {new MessageDialog(&w), QStringLiteral("Launching")},
        {new WinsowDialog(&w), QStringLiteral("Applications")},
    };
    for (const auto &[dialog, title] : dialogs) {
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(chineseTexts(dialog), QStringList());
    }
    // Index 4 is the launching dialog, index 2 the about dialog.
    QCOMPARE(labelOf(dialogs[4].first)->text(), QStringLiteral("Starting..."));
    QVERIFY(labelOf(dialogs[2].first)->text().startsWith(QStringLiteral("Version:        1.2.0\n")));
}

// Representative flows: a login form without a server, a login that reaches the list, power
// operations without a selection and refused by the broker, the settings dialog without a selection.
void TestLanguage::messagesInEnglish()
{
    installEnglish();
    // The option asks the simulator to answer PowerOperate with HTTP 500, which is what makes the
    // later power-on fail.
    BrokerSim sim({QStringLiteral("--misbehave"), QStringLiteral("http500:PowerOperate")});
    QVERIFY(sim.isRunning());
    // Records each message box and answers it, so modal boxes do not block the flow; the count of
    // recorded boxes marks each step's progress.
    MessageBoxAnswerer answerer;
    {
        // With no profiles the server choice is empty; this window is destroyed at the end of the
        // block, before the logged-in one is built.
        writeProfiles({});
        MainWindow w;
        w.show();
        QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("OK_Button")), Qt::LeftButton);
        QTRY_COMPARE(answerer.boxes.size(), 1);
    }
    writeProfiles({{sim.host(), sim.portText(), QStringLiteral("demo"), QStringLiteral("Demo#2026"),
        QStringLiteral("VELMAR"), QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes")}});
    MainWindow w;
    w.show();
    QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("OK_Button")), Qt::LeftButton);
    QVERIFY(Inspector::waitDialog(w));
    // The wait text is read right after the click, while the login is still under way.
    const QString loginWait = labelOf(Inspector::waitDialog(w))->text();
    QCOMPARE(
        loginWait, QStringLiteral("Logging in to %1:%2\nPlease wait...").arg(sim.host(), sim.portText()));
    const auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QTRY_COMPARE_WITH_TIMEOUT(tabs->currentIndex(), 1, 10000);
    // Reaching the list adds no message box.
    QCOMPARE(answerer.boxes.size(), 1);
    QCOMPARE(chineseTexts(tabs->widget(1)), QStringList());

    // A running desktop's buttons, and no row selected.
    Inspector::judgestatus(w, QStringLiteral("2"));
    QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("poweroffButton")), Qt::LeftButton);
    // A stop request with no row selected must ask for a selection.
    QTRY_COMPARE(answerer.boxes.size(), 2);
    // Power-on needs no selection; the broker refuses it.
    Inspector::judgestatus(w, QStringLiteral("1"));
    QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("poweronButton")), Qt::LeftButton);
    QVERIFY(Inspector::waitDialog(w));
    QCOMPARE(
        labelOf(Inspector::waitDialog(w))->text(), QStringLiteral("Powering on the desktop\nPlease wait..."));
    // The broker's refusal turns into the third message.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 3, 10000);

    w.findChild<QAction *>(QStringLiteral("actionSetting"))->trigger();
    SettingDialog *settings = Inspector::settingDialog(w);
    QVERIFY(settings);
    QCOMPARE(chineseTexts(settings), QStringList());
    settings->findChild<QToolButton *>(QStringLiteral("update_Button_set"))->click();
    // Updating with no server selected gives the fourth message.
    QTRY_COMPARE(answerer.boxes.size(), 4);

    for (const MessageBoxAnswerer::Box &box : qAsConst(answerer.boxes)) {
        QVERIFY2(!hasChinese(box.title) && !hasChinese(box.text), qPrintable(box.text));
        // Every box is titled either Information or Warning.
        QVERIFY2(box.title == QLatin1String("Information") || box.title == QLatin1String("Warning"),
            qPrintable(box.title));
    }
    // The texts come in the order of the steps above.
    QCOMPARE(answerer.texts(),
        QStringList({"Please choose a server first (servers are set up in Settings).",
            "Please select a desktop first.",
            "The desktop cannot be powered on now. Please wait and try again.",
            "Please select a server first."}));
}

void TestLanguage::failedConnectionNamesServerAndCause()
{
    installEnglish();
    BrokerSim sim;
    QVERIFY(sim.isRunning());
    const QString port = sim.portText();
    writeProfiles({{sim.host(), port, QStringLiteral("demo"), QStringLiteral("pw"), QString(),
        QStringLiteral("1024x768"), QStringLiteral("24"), QStringLiteral("yes")}});
    // Stopping the simulator after its port was saved makes the connection to that port get
    // refused.
    sim.stop();
    MainWindow w;
    w.show();
    MessageBoxAnswerer answerer;
    QTest::mouseClick(w.findChild<QToolButton *>(QStringLiteral("OK_Button")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.boxes.size(), 1, 10000);
    QCOMPARE(answerer.boxes.at(0).title, QStringLiteral("Warning"));
    QCOMPARE(answerer.boxes.at(0).text,
        QStringLiteral("Cannot connect to the server. Please choose another server."));
    // The informative text names the server as host:port and the cause of the failure.
    QCOMPARE(answerer.boxes.at(0).informative,
        QStringLiteral("Server: 127.0.0.1:%1\nCause: the connection was refused").arg(port));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
