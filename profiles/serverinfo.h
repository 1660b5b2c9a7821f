#pragma once

#include <QString>

// One server profile.
struct ServerInfo
{
    QString server; // broker host as typed; may carry "http://"
    QString port; // port text
    QString userName; // remembered user name, empty unless saveNamePwd is "yes"
    QString userPassword; // remembered password (plain in memory, Base64 on disk)
    QString domain;
    QString resolution; // "600x480", "800x600", "1024x768" or "1366x768"
    QString depth; // "8", "16" or "24"
    QString saveNamePwd; // "yes" or "no"
    // Kept under keys of their own, which other copies of the client ignore.
    bool autoLogin = false; // the client logs in to this profile by itself when it starts
    bool lastUsed = false; // the profile of the last login whose list arrived

    bool operator==(const ServerInfo &other) const
    {
        return server == other.server && port == other.port && userName == other.userName
            && userPassword == other.userPassword && domain == other.domain && resolution == other.resolution
            && depth == other.depth && saveNamePwd == other.saveNamePwd && autoLogin == other.autoLogin
            && lastUsed == other.lastUsed;
    }
    bool operator!=(const ServerInfo &other) const { return !(*this == other); }
};
