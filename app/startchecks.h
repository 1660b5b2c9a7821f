#pragma once

class InstanceGuard;

// The checks of a start, before the main window opens. A shared folder that cannot be used is
// named to the user, and the client starts without it (no profiles, nothing kept). When another
// client already uses the folder, the user is told so, that client is asked to come forward, and
// the result is false: this start must end without writing anything.
bool passStartChecks(InstanceGuard *guard);
