// The main window as it starts (geometry, widgets, menu, focus order, status bar), its menu's
// dialogs, and the small dialogs of the application shell.

#include "mainwindowinspector.h"
#include "testenv.h"

#include "app/aboutdialog.h"
#include "app/mainwindow.h"
#include "app/messagedialog.h"
#include "app/showtextdialog.h"
#include "profiles/settingdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Takes the list by value and sorts that copy, so name lists compare equal whatever order
// findChildren or the literal lists give them in.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The named direct children of a tab page, split by whether the user can see them on that page.
QStringList childNames(QWidget *page, bool visible)
{
    QStringList names;
    // Only direct children are looked at, so widgets nested inside another widget on the page are
    // in neither list.
    const QList<QWidget *> children = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // Unnamed children are skipped. isVisibleTo(page) judges visibility relative to the page,
        // so the split is the same whether or not the window has been shown.
        if (!child->objectName().isEmpty() && child->isVisibleTo(page) == visible)
            names << child->objectName();
    }
    return sorted(names);
}

QAction *action(MainWindow &w, const char *name)
{
    // Searches every action under the window by object name and gives null when none matches.
    // Callers that call trigger() on the result directly rely on the name existing.
    return w.findChild<QAction *>(QLatin1String(name));
}

// The dialogs of one class that are alive right now, whoever their parent is.
template<typename Dialog> QList<Dialog *> liveDialogs()
{
    QList<Dialog *> found;
    // allWidgets() holds parented and top-level widgets alike, so a dialog is counted wherever it
    // hangs in the object tree.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *dialog = qobject_cast<Dialog *>(widget))
            found << dialog;
    }
    return found;
}

} // namespace

// Every slot gets a window built fresh in init() and destroyed in cleanup(), so dialogs and
// settings from one test never reach the next.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsFixedAtLowerRight();
    void loginTabShowsExactlyItsWidgets();
    void applicationTabHidesBackAndPowerButtons();
    void titleTabsAndStatusBar();
    void menuActionsInOrder();
    void focusChainFollowsTheFormOrder();
    void aboutDialogLifeCycle();
    void settingsDialogIsSharedByMenuAndButton_data();
    void settingsDialogIsSharedByMenuAndButton();
    void helpDoesNothing();
    void aboutTextLines();
    void waitDialogProperties();
    void waitDialogLanguageChangeEmptiesLabels();
    void progressDialogStartsEmpty();

private:
    // The environment outlives the window: it is created before it in init() and reset after it in
    // cleanup().
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<MainWindow> window;
};

void TestMainWindow::init()
{
    // The environment is created first so the window is constructed inside it.
    env = std::make_unique<TestEnvironment>();
    window = std::make_unique<MainWindow>();
}

void TestMainWindow::cleanup()
{
    // The window goes first, while the environment it was built in still exists.
    window.reset();
    // Dialogs handed to deleteLater() go before the next test looks for live ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    env.reset();
}

void TestMainWindow::startsFixedAtLowerRight()
{
    MainWindow &w = *window;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // A 20-pixel margin from the right and bottom of the available area. With an available
    // 1920x1040, for example, the expected corner is (1920-338-20, 1040-659-20) = (1562, 361).
    const QPoint expected(available.width() - 338 - 20, available.height() - 659 - 20);
    QCOMPARE(w.pos(), expected);
    QCOMPARE(w.size(), QSize(338, 659));
    QCOMPARE(w.minimumSize(), QSize(338, 659));
    QCOMPARE(w.maximumSize(), QSize(338, 659));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(500, 800);
    QCOMPARE(w.size(), QSize(338, 659));
}

void TestMainWindow::loginTabShowsExactlyItsWidgets()
{
    MainWindow &w = *window;
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    QWidget *tab = w.findChild<QWidget *>(QStringLiteral("tab"));
    QVERIFY(tab);
    // The login page is the current tab when the window starts.
    QCOMPARE(tabs->currentWidget(), tab);

    QCOMPARE(childNames(tab, true),
        sorted({"label_pic", "label_12", "ServercomboBox", "set_Button", "label", "LNameEdit", "label_2",
            "LPasswdEdit", "domainlabel", "domainEdit", "checkBox", "checkBox_auto", "OK_Button"}));
    // The server-editing widgets exist on the login page but start hidden, and the server address
    // field also starts disabled.
    QCOMPARE(childNames(tab, false),
        sorted(
            {"ServertableWidget", "add_Button", "update_Button", "delete_Button", "rescomboBox", "reslabel",
                "depthcomboBox", "depthlabel", "line", "LServerEdit", "PortlineEdit", "label_3", "label_4"}));
    QVERIFY(!w.findChild<QLineEdit *>(QStringLiteral("LServerEdit"))->isEnabled());
    // The password field masks its input.
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("LPasswdEdit"))->echoMode(), QLineEdit::Password);
}

void TestMainWindow::applicationTabHidesBackAndPowerButtons()
{
    QWidget *page = window->findChild<QWidget *>(QStringLiteral("tab_2"));
    QVERIFY(page);
    // Of the application page only the list and its two labels show at start; the back and power
    // buttons exist but are hidden.
    QCOMPARE(childNames(page, true), sorted({"listWidget", "AppListlabel", "label_10"}));
    QCOMPARE(childNames(page, false),
        sorted({"BackButton", "poweronButton", "poweroffButton", "restartButton", "hunguptoolButton",
            "resumeButton", "brokerLabel"}));
}

void TestMainWindow::titleTabsAndStatusBar()
{
    MainWindow &w = *window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmar虚拟化系统"));
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("登陆"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("应用列表"));
    QCOMPARE(w.findChild<QToolButton *>(QStringLiteral("OK_Button"))->text(), QStringLiteral("登    陆"));
    QCOMPARE(w.findChild<QCheckBox *>(QStringLiteral("checkBox"))->text(), QStringLiteral("保存用户名密码"));
    QVERIFY(!w.findChild<QCheckBox *>(QStringLiteral("checkBox"))->isChecked());
    QVERIFY(!w.findChild<QToolButton *>(QStringLiteral("set_Button"))->icon().isNull());

    // The maker's address stays for good: shown with no time-out, it is still there once the
    // window is up and events have run.
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("www.velmar.example"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Lets any queued events run, so a message replaced or cleared after the window appears would
    // show up in the second check.
    QCoreApplication::processEvents();
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("www.velmar.example"));

    // Browsing the menu passes the entries' (empty) status tips to the window; the address stays.
    QMenuBar *bar = w.menuBar();
    QMenu *menu = w.findChild<QMenu *>(QStringLiteral("menuSetting"));
    // Clicks the centre of the menu's title in the bar, as a user would. QTRY_VERIFY then waits
    // for the popup, because it opens through the event loop.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    // Making the help entry active sends its empty status tip to the window, as hovering would.
    menu->setActiveAction(action(w, "actionHelp"));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("www.velmar.example"));
}

void TestMainWindow::menuActionsInOrder()
{
    MainWindow &w = *window;
    const QList<QAction *> barActions = w.menuBar()->actions();
    // The bar carries exactly one menu, and every action the test uses lives in it.
    QCOMPARE(barActions.size(), 1);
    QMenu *menu = barActions.first()->menu();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("menuSetting"));
    QCOMPARE(menu->title(), QStringLiteral("set"));
    QVERIFY(!menu->icon().isNull());

    const QList<QAction *> actions = menu->actions();
    QStringList names;
    QStringList texts;
    for (QAction *entry : actions) {
        // Separators are recorded as "-" so their positions are compared too. Their text is empty,
        // which the expected texts list reflects.
        names << (entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
        texts << entry->text();
        // Every entry except a separator must carry an icon; the entry's object name is the
        // failure message.
        if (!entry->isSeparator())
            QVERIFY2(!entry->icon().isNull(), qPrintable(entry->objectName()));
    }
    QCOMPARE(names, QStringList({"actionSetting", "-", "actionAbout", "-", "actionHelp"}));
    QCOMPARE(texts, QStringList({"setting", "", "about", "", "help"}));
}

void TestMainWindow::focusChainFollowsTheFormOrder()
{
    // The expected tab order runs across both pages: the login page's fields first, then the
    // application page's list and buttons.
    const QStringList order = {"ServertableWidget", "delete_Button", "LServerEdit", "PortlineEdit",
        "LNameEdit", "LPasswdEdit", "domainEdit", "rescomboBox", "depthcomboBox", "OK_Button", "listWidget",
        "BackButton", "poweronButton", "poweroffButton", "restartButton", "hunguptoolButton", "resumeButton"};
    QWidget *start = window->findChild<QWidget *>(order.first());
    QVERIFY(start);
    // One round of the chain, keeping only the widgets of the form's order.
    QStringList seen {order.first()};
    // Walks nextInFocusChain() once round, until it is back at the start. Unlisted widgets and
    // repeats are ignored, so only the relative order of the listed widgets counts.
    for (QWidget *next = start->nextInFocusChain(); next != start; next = next->nextInFocusChain()) {
        if (order.contains(next->objectName()) && !seen.contains(next->objectName()))
            seen << next->objectName();
    }
    QCOMPARE(seen, order);
}

void TestMainWindow::aboutDialogLifeCycle()
{
    MainWindow &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QAction *about = action(w, "actionAbout");
    QVERIFY(about);

    about->trigger();
    // A QPointer turns null when the dialog is deleted, which the QTRY_VERIFY after the Escape key
    // press waits for.
    QPointer<AboutDialog> first = MainWindowInspector::aboutDialog(w);
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), &w);
    QVERIFY(first->isVisible());
    // Not modal, so the main window stays usable while the box is open.
    QVERIFY(!first->isModal());

    // A second "about" while the box is open brings back the same box.
    about->trigger();
    // The window's own pointer still names the first box, and no second AboutDialog exists
    // anywhere in the application.
    QCOMPARE(MainWindowInspector::aboutDialog(w), first.data());
    QCOMPARE(liveDialogs<AboutDialog>().size(), 1);

    // Escape must delete the box, not just hide it: the QPointer goes null, the window's pointer
    // is cleared, and no AboutDialog stays alive.
    QTest::keyClick(first, Qt::Key_Escape);
    QTRY_VERIFY(first.isNull());
    QVERIFY(!MainWindowInspector::aboutDialog(w));
    QVERIFY(liveDialogs<AboutDialog>().isEmpty());

    // After the old box is gone, the action builds and shows a new one.
    about->trigger();
    QPointer<AboutDialog> second = MainWindowInspector::aboutDialog(w);
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(liveDialogs<AboutDialog>().size(), 1);
}

void TestMainWindow::settingsDialogIsSharedByMenuAndButton_data()
{
    // Each row picks, for the first and the second opening, whether it comes from the menu action
    // (true) or the set button (false).
    QTest::addColumn<bool>("firstFromMenu");
    QTest::addColumn<bool>("secondFromMenu");
    QTest::newRow("button, then menu") << false << true;
    QTest::newRow("menu, then button") << true << false;
    QTest::newRow("button twice") << false << false;
}

void TestMainWindow::settingsDialogIsSharedByMenuAndButton()
{
    QFETCH(bool, firstFromMenu);
    QFETCH(bool, secondFromMenu);
    MainWindow &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *button = w.findChild<QToolButton *>(QStringLiteral("set_Button"));
    QVERIFY(button);
    // Opens the settings dialog either through the menu action or through a real mouse click on
    // the tool button.
    auto open = [&](bool fromMenu) {
        if (fromMenu)
            action(w, "actionSetting")->trigger();
        else
            QTest::mouseClick(button, Qt::LeftButton);
    };

    open(firstFromMenu);
    // Found as a child of the window, so the dialog is parented to it, and it is the same object
    // the window keeps.
    QPointer<SettingDialog> dialog = w.findChild<SettingDialog *>();
    QVERIFY(dialog);
    QCOMPARE(MainWindowInspector::settingDialog(w), dialog.data());
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());

    dialog->hide(); // the user put it away behind the window; it is still open
    // Opening again while the dialog is hidden must show the same instance again, not build a
    // second one.
    open(secondFromMenu);
    QCOMPARE(w.findChildren<SettingDialog *>().size(), 1);
    QCOMPARE(MainWindowInspector::settingDialog(w), dialog.data());
    QVERIFY(dialog->isVisible());

    // Closing deletes it; the next press makes a new one.
    dialog->close();
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(!MainWindowInspector::settingDialog(w));
    // The second way of opening is used again, so each row also checks that this way can build a
    // fresh dialog.
    open(secondFromMenu);
    QCOMPARE(w.findChildren<SettingDialog *>().size(), 1);
    QVERIFY(MainWindowInspector::settingDialog(w));
    QVERIFY(MainWindowInspector::settingDialog(w)->isVisible());
}

void TestMainWindow::helpDoesNothing()
{
    MainWindow &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    MessageBoxAnswerer answerer;
    // Top-level widgets are compared as sets, so only added or removed windows matter, not their
    // order.
    const QWidgetList before = QApplication::topLevelWidgets();
    action(w, "actionHelp")->trigger();
    // Runs queued events, so anything the help action posted would have appeared before the
    // comparison.
    QCoreApplication::processEvents();
    const QWidgetList after = QApplication::topLevelWidgets();
    QCOMPARE(QSet<QWidget *>(after.begin(), after.end()), QSet<QWidget *>(before.begin(), before.end()));
    QVERIFY(w.findChildren<QDialog *>().isEmpty());
    // The answerer's boxes list stays empty, so no message box was recorded while help ran.
    QVERIFY(answerer.boxes.isEmpty());
    QVERIFY(w.isVisible());
    // The tab widget stays on the login page.
    QCOMPARE(w.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 0);
}

void TestMainWindow::aboutTextLines()
{
    // Built on the stack without a parent, away from any main window.
    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("AboutDialog"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(label);
    // The label's text is one string with line breaks: nine lines, of which the first and third
    // are checked exactly.
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(0), QStringLiteral("version:        1.2.0"));
    QCOMPARE(lines.at(2), QStringLiteral("system:        LINUX"));
    QCOMPARE(label->geometry(), QRect(30, 10, 321, 231));
}

void TestMainWindow::waitDialogProperties()
{
    // The wait box is checked on its own: fixed at 280x115, above other windows, and a plain
    // dialog.
    ShowTextDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Message"));
    QCOMPARE(dialog.minimumSize(), QSize(280, 115));
    QCOMPARE(dialog.maximumSize(), QSize(280, 115));
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dialog.windowType(), Qt::Dialog);

    auto *picture = dialog.findChild<QLabel *>(QStringLiteral("label_img"));
    QVERIFY(picture);
    QMovie *movie = picture->movie();
    QVERIFY(movie);
    // The movie is named by a relative path, which QMovie resolves against the current working
    // directory. isValid() and more than one frame show the animation was found and loaded.
    QCOMPARE(movie->fileName(), QStringLiteral("images/2.gif"));
    QVERIFY(movie->isValid());
    QVERIFY(movie->frameCount() > 1);
    // The animation is already running when construction ends, with no call to show().
    QCOMPARE(movie->state(), QMovie::Running);
}

void TestMainWindow::waitDialogLanguageChangeEmptiesLabels()
{
    ShowTextDialog dialog;
    dialog.settexttolabel(QStringLiteral("正在登陆： 10.0.0.5:80"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
    QCOMPARE(label->text(), QStringLiteral("正在登陆： 10.0.0.5:80"));
    // The title is changed first, so the later check proves the language change sets the title
    // again.
    dialog.setWindowTitle(QStringLiteral("elsewhere"));

    QEvent change(QEvent::LanguageChange);
    // Sending LanguageChange directly runs the window's retranslation at once, with no translator
    // installed.
    QCoreApplication::sendEvent(&dialog, &change);
    // Re-applying the form texts overwrites the text set through settexttolabel(), leaving both
    // labels empty.
    QVERIFY(label->text().isEmpty());
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("label_img"))->text().isEmpty());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Message"));
    // The picture keeps running: only texts are re-applied.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label_img"))->movie()->state(), QMovie::Running);
}

void TestMainWindow::progressDialogStartsEmpty()
{
    MessageDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(label && bar);
    // Before any setter is called the label shows "TextLabel" and the bar stands at 0.
    QCOMPARE(label->text(), QStringLiteral("TextLabel"));
    QCOMPARE(bar->value(), 0);

    dialog.setmessagelabel(QStringLiteral("SHELLOK"));
    // The setters write straight through to the label and the bar, as the two comparisons after
    // them show.
    dialog.setprogressBarval(60);
    QCOMPARE(label->text(), QStringLiteral("SHELLOK"));
    QCOMPARE(bar->value(), 60);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
