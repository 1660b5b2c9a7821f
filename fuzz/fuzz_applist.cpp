// The application-list reply file as the broker may leave it: every folder and entry read, names
// decoded from GBK, icons decoded from hex. Inputs are large (folder groups named many times,
// long APPn runs), so a run also catches work that grows faster than the file.
#include "broker/applist.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzInputFile(data, size, "test2.ini");
    const AppListFile list = readAppListFile(path);
    for (const AppListFolderGroup &folder : list.folders)
        FUZZ_CHECK(folder.group != QLatin1String("DIR_Null") && !folder.group.isEmpty());
    QByteArray icon;
    for (const AppListEntry &entry : list.topLevel + list.folderEntries) {
        FUZZ_CHECK(!entry.group.isEmpty());
        decodeIconHex(entry.iconHex, &icon);
    }
    if (!list.folders.isEmpty())
        readFolderEntries(path, list.folders.first().appListGroup);
    return 0;
}
