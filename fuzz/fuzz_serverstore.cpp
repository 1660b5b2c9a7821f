// The profile store as another user of the shared folder may leave it: loaded, every label looked
// up, and the profiles saved and loaded again unchanged. Inputs are large and each has a time-out,
// so a Count that makes the loader work far beyond the file is a finding.
#include "fuzz/fuzzinput.h"
#include "profiles/serverstore.h"

#include <QFileInfo>

static bool sameProfile(const ServerInfo &a, const ServerInfo &b)
{
    return a.server == b.server && a.port == b.port && a.userName == b.userName
        && a.userPassword == b.userPassword && a.domain == b.domain && a.resolution == b.resolution
        && a.depth == b.depth && a.saveNamePwd == b.saveNamePwd;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzInputFile(data, size, "Serverset.conf");
    const QList<ServerInfo> list = loadServerStore(path);
    for (const ServerInfo &info : list) {
        for (int index : findProfiles(list, profileLabel(info)))
            FUZZ_CHECK(index >= 0 && index < list.size());
    }

    // Saving is slow (a new file each time): round trips for lists of a usual size only.
    if (list.size() > 16)
        return 0;
    const QString savedPath = QFileInfo(path).absolutePath() + QLatin1String("/saved.conf");
    QString error;
    FUZZ_CHECK(saveServerStore(list, &error, savedPath));
    const QList<ServerInfo> again = loadServerStore(savedPath);
    FUZZ_CHECK(again.size() == list.size());
    for (int i = 0; i < list.size(); ++i)
        FUZZ_CHECK(sameProfile(again.at(i), list.at(i)));
    return 0;
}
