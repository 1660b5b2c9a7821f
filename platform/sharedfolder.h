#pragma once

#include <QString>

// What keeps the client from using its per-user shared folder.
enum class SharedFolderProblem {
    None,
    CannotCreate,
    NotAFolder,
    Link, // a symbolic link: it could lead anywhere, another user's folder included
    OtherOwner, // someone else could read or replace what the client keeps there
};

struct SharedFolderState
{
    QString folder; // the per-user folder, ending with "/"
    SharedFolderProblem problem = SharedFolderProblem::None;
};

// Checks the per-user shared folder, creating it owner-only when it is missing and taking the
// group's and others' rights away from one the user owns. On macOS it is "/Users/Shared/", used as
// it is.
SharedFolderState checkSharedFolder();

// The folder that holds the profile store, the reply files and the icons: the per-user shared
// folder, or, when that cannot be used, a private temporary folder of this run (removed at exit),
// so that nothing goes where it must not and nothing is read from there. Always ends with "/".
QString sharedFolderPath();

// sharedFolderPath() followed by name.
QString sharedFilePath(const QString &name);
