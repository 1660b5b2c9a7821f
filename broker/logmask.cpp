/*
 * Replaces secret values with "****" in three kinds of text before they are logged: broker URLs,
 * INI reply bodies and remote-desktop argument lists. Each uses a static expression or option list
 * that is built once. The key, option or prefix is kept, so the log still shows which value was
 * hidden.
 */
#include "broker/logmask.h"

#include <QRegularExpression>

static const QString mask = QStringLiteral("****");

QString maskedUrl(const QString &url)
{
    static const QRegularExpression password(
        QStringLiteral("([?&]PWD=)[^&]*"), QRegularExpression::CaseInsensitiveOption);
    QString masked = url;
    // "\\1" keeps the captured "?PWD=" or "&PWD=" and masks only the value, up to the next "&".
    // For example, "a?PWD=abc&x=1" becomes "a?PWD=****&x=1".
    return masked.replace(password, QStringLiteral("\\1") + mask);
}

QByteArray maskedReplyBody(const QByteArray &body)
{
    static const QRegularExpression credential(
        QStringLiteral("^(\\s*(Login_user|Login_password|Login_domain|UserPassword)\\s*=).*$"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character and back, so the other bytes pass through unchanged.
    // MultilineOption makes ^ and $ match at each line, so the rest of a credential line is
    // masked.
    QString text = QString::fromLatin1(body);
    return text.replace(credential, QStringLiteral("\\1") + mask).toLatin1();
}

QStringList maskedArguments(const QStringList &arguments)
{
    // rdesktop2 takes the ticket's user, password and domain as the values of -f, -p and -d;
    // MacFreeRDP takes the ticket's user and password after /u: and /p:.
    static const QStringList credentialOptions {
        QStringLiteral("-f"), QStringLiteral("-p"), QStringLiteral("-d")};
    static const QStringList credentialPrefixes {QStringLiteral("/u:"), QStringLiteral("/p:")};
    static const QRegularExpression shellPassword(QStringLiteral("( /P:)\\S*"));
    QStringList masked;
    // Set after -f, -p or -d, so the next argument, the value, is replaced whole. An option at the
    // very end adds no mask.
    bool nextIsCredential = false;
    for (const QString &argument : arguments) {
        const QString prefix = argument.left(3);
        if (nextIsCredential) {
            masked.append(mask);
            nextIsCredential = false;
        } else if (credentialOptions.contains(argument)) {
            masked.append(argument);
            nextIsCredential = true;
        } else if (credentialPrefixes.contains(prefix)) {
            masked.append(prefix + mask);
        } else if (argument.startsWith(QLatin1String("/shell:"))) {
            QString shell = argument;
            // Only the text after " /P:" up to the next whitespace is masked; the rest of the
            // shell argument stays readable.
            masked.append(shell.replace(shellPassword, QStringLiteral("\\1") + mask));
        } else {
            masked.append(argument);
        }
    }
    return masked;
}
