#include "app/mainwindow.h"
#include "app/uilanguage.h"

#include <QApplication>
#include <QLocale>

// The interface speaks Chinese on a Chinese system and English everywhere else.
static void loadTranslation(QApplication &application)
{
    if (wantsEnglish(QLocale::system()))
        installEnglishTranslation(&application);
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    loadTranslation(application);
    MainWindow window;
    window.show();
    return application.exec();
}
