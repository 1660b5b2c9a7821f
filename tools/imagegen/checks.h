#pragma once

#include <QStringList>

// Loads every picture back from folder the way the client does and returns what is wrong with
// them; an empty list means all is well.
QStringList pictureProblems(const QString &folder);
