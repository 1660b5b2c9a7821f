// Every broker URL, composed from fields of the input (one per line: port, agent page, user,
// secret, domain, application id, server id, desktop id) and parsed as the client sends it. No
// value adds a query parameter or a fragment, and the frame's parameters keep their order. Agent
// pages and ports that the client refuses before it composes a URL are skipped.
#include "broker/requesturls.h"
#include "fuzz/fuzzinput.h"

#include <QUrlQuery>

static void checkUrl(const QString &text, const QStringList &keys)
{
    const QUrl url = brokerUrl(text);
    FUZZ_CHECK(!url.hasFragment());
    QStringList found;
    for (const auto &item : QUrlQuery(url).queryItems(QUrl::FullyEncoded))
        found << item.first;
    FUZZ_CHECK(found == keys);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList fields = QString::fromUtf8(fuzzBytes(data, size)).split(QLatin1Char('\n'));
    while (fields.size() < 8)
        fields << QString();
    BrokerLogin login {QStringLiteral("http://127.0.0.1"), fields.at(0), fields.at(1), fields.at(2),
        fields.at(3), fields.at(4)};
    const QString &appId = fields.at(5);
    if (!isPortNumber(login.port) || !isPlainAgentPage(login.agentPage))
        return 0;

    const QStringList start
        = {QStringLiteral("CMD"), QStringLiteral("Language"), QStringLiteral("User"), QStringLiteral("PWD")};
    const QStringList auth = {QStringLiteral("AuthFlag"), QStringLiteral("AuthType")};
    const QString domain = QStringLiteral("Domain");
    checkUrl(appListUrlDesktop(login),
        start + QStringList {domain} + auth + QStringList {QStringLiteral("Policy")});
    checkUrl(appListUrlApplication(login), start + auth + QStringList {QStringLiteral("Policy")});
    const QStringList computer
        = {QStringLiteral("AppID"), QStringLiteral("Computer"), QStringLiteral("Finger")};
    checkUrl(
        launchUrlDesktop(login, appId), start + QStringList {domain, QStringLiteral("Auth_Flag")} + computer);
    checkUrl(launchUrlApplication(login, appId), start + auth + computer);
    checkUrl(powerOperateUrl(login, fields.at(6), fields.at(7), QStringLiteral("1")),
        start + QStringList {domain} + auth
            + QStringList {
                QStringLiteral("SvrId"), QStringLiteral("DesktopId"), QStringLiteral("Operation")});
    FUZZ_CHECK(!brokerUrl(probeUrl(login.address, login.port)).hasQuery());
    return 0;
}
