#include "app/uilanguage.h"

#include "app/logging.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

// The translation is compiled into a static library, whose resources the linker drops unless
// they are registered by name (outside any namespace).
static void initTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

bool wantsEnglish(const QLocale &locale)
{
    return locale.language() != QLocale::Chinese;
}

bool installEnglishTranslation(QCoreApplication *application)
{
    initTranslationResources();
    auto *translator = new QTranslator(application);
    if (!translator->load(QStringLiteral(":/translations/velmar_en.qm"))) {
        qCWarning(lcApp) << "the English translation cannot be loaded; the interface stays in Chinese";
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
