// The floor of the start-up benchmark: a plain Qt widgets program showing a main window of the
// client's size with a menu bar and a tab widget of two tabs, and nothing else. It writes the same
// line as the client once its window has painted; the watcher is written out here rather than
// shared, so that the floor links Qt alone.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>

Q_LOGGING_CATEGORY(lcFloor, "velmar.app", QtInfoMsg)

namespace {

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { qCDebug(lcFloor) << "main window painted"; });
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("set"));
    menu->addAction(QStringLiteral("setting"));
    menu->addAction(QStringLiteral("about"));
    menu->addAction(QStringLiteral("help"));
    auto *tabs = new QTabWidget(&window);
    tabs->addTab(new QLabel(QStringLiteral("login")), QStringLiteral("login"));
    tabs->addTab(new QLabel(QStringLiteral("list")), QStringLiteral("list"));
    window.setCentralWidget(tabs);
    window.setFixedSize(338, 659);
    new FirstPaint(&window);
    window.show();
    return application.exec();
}
