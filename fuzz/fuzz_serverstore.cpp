// The profile store as another user of the shared folder may leave it: loaded, every label looked
// up, and the profiles saved and loaded again unchanged (but for the user name and password of a
// profile that does not remember them, which a save drops whatever the file held). Inputs are large and each
// has a time-out, so a Count that makes the loader work far beyond the file is a finding.
#include "fuzz/fuzzinput.h"
#include "profiles/serverstore.h"

#include <QFileInfo>

// Whether a profile read back after a save is the profile that was saved, as a save keeps it.
static bool keptBySave(const ServerInfo &before, const ServerInfo &after)
{
    const bool forgets = before.saveNamePwd == QLatin1String("no");
    return after.server == before.server && after.port == before.port
        && after.userName == (forgets ? QString() : before.userName)
        && after.userPassword == (forgets ? QString() : before.userPassword) && after.domain == before.domain
        && after.resolution == before.resolution && after.depth == before.depth
        && after.saveNamePwd == before.saveNamePwd;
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
    StoreSaveError error = StoreSaveError::None;
    FUZZ_CHECK(saveServerStore(list, &error, savedPath));
    const QList<ServerInfo> again = loadServerStore(savedPath);
    FUZZ_CHECK(again.size() == list.size());
    for (int i = 0; i < list.size(); ++i)
        FUZZ_CHECK(keptBySave(list.at(i), again.at(i)));
    return 0;
}
