#include "broker/logmask.h"

#include <QRegularExpression>

static const QString mask = QStringLiteral("****");

QString maskedUrl(const QString &url)
{
    static const QRegularExpression password(QStringLiteral("([?&]PWD=)[^&]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString masked = url;
    return masked.replace(password, QStringLiteral("\\1") + mask);
}

QByteArray maskedReplyBody(const QByteArray &body)
{
    static const QRegularExpression credential(
        QStringLiteral("^(\\s*(Login_user|Login_password|Login_domain|UserPassword)\\s*=).*$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(body);
    return text.replace(credential, QStringLiteral("\\1") + mask).toLatin1();
}

QStringList maskedArguments(const QStringList &arguments)
{
    static const QRegularExpression shellPassword(QStringLiteral("( /P:)\\S*"));
    QStringList masked;
    bool nextIsPassword = false;
    for (const QString &argument : arguments) {
        if (nextIsPassword) {
            masked.append(mask);
            nextIsPassword = false;
        } else if (argument == QLatin1String("-p")) {
            masked.append(argument);
            nextIsPassword = true;
        } else if (argument.startsWith(QLatin1String("/p:"))) {
            masked.append(QStringLiteral("/p:") + mask);
        } else if (argument.startsWith(QLatin1String("/shell:"))) {
            QString shell = argument;
            masked.append(shell.replace(shellPassword, QStringLiteral("\\1") + mask));
        } else {
            masked.append(argument);
        }
    }
    return masked;
}
