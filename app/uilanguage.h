#pragma once

class QCoreApplication;
class QLocale;

// The interface is written in Chinese; every other language gets the English translation.
bool wantsEnglish(const QLocale &locale);

// Installs the compiled-in English translation into application; false (logged) when it cannot
// be loaded, in which case the interface stays in Chinese.
bool installEnglishTranslation(QCoreApplication *application);
