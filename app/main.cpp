#include "app/mainwindow.h"
#include "app/startchecks.h"
#include "platform/instanceguard.h"

#include <QApplication>

// A later start on the same shared folder brings this window forward.
static void comeForwardOnRequest(InstanceGuard *guard, MainWindow *window)
{
    QObject::connect(guard, &InstanceGuard::activationRequested, window, [window] {
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    InstanceGuard guard;
    if (!passStartChecks(&guard))
        return 0;
    MainWindow window;
    comeForwardOnRequest(&guard, &window);
    window.show();
    return application.exec();
}
