#include "app/firstpaintlog.h"
#include "app/mainwindow.h"
#include "app/startchecks.h"
#include "app/uilanguage.h"
#include "platform/instanceguard.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

// The interface speaks Chinese on a Chinese system and English everywhere else.
static void loadTranslation(QApplication &application)
{
    if (wantsEnglish(QLocale::system()))
        installEnglishTranslation(&application);
}

// The client works from the folder that holds its bundle. Opened from the Finder, a bundle starts
// in "/", so there it moves to that folder itself; elsewhere the launcher has already gone there.
static void enterBundleFolder()
{
#ifdef Q_OS_MACOS
    if (QDir::currentPath() == QLatin1String("/"))
        QDir::setCurrent(QCoreApplication::applicationDirPath() + QLatin1String("/../../.."));
#endif
}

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
    enterBundleFolder();
    loadTranslation(application);
    InstanceGuard guard;
    if (!passStartChecks(&guard))
        return 0;
    MainWindow window;
    comeForwardOnRequest(&guard, &window);
    new FirstPaintLog(&window);
    window.show();
    return application.exec();
}
