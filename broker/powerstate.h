#pragma once

#include <QString>

// Enabled state of the five desktop power buttons.
struct PowerButtons
{
    bool powerOn = false;
    bool powerOff = false;
    bool restart = false;
    bool hangUp = false;
    bool resume = false;

    bool operator==(const PowerButtons &other) const
    {
        return powerOn == other.powerOn && powerOff == other.powerOff && restart == other.restart
            && hangUp == other.hangUp && resume == other.resume;
    }
};

// The buttons that fit a desktop power status "1".."5"; false for any other text (the buttons
// then stay as they are).
bool buttonsForStatus(const QString &status, PowerButtons *buttons);

// One of the five power operations, with its texts (translation context "MainWindow").
struct PowerOperation
{
    const char *waitFirst;
    const char *waitSecond;
    bool needsSelection;
    const char *code; // Operation value sent to the broker
    const char *statusAfter; // power status recorded on success
    int waitMs; // time the desktop needs after a success
    PowerButtons afterSuccess;
    const char *failureText;
    const char *successText; // for the status bar; %1 is the desktop
};

enum class PowerOperationKind { PowerOn, PowerOff, Restart, HangUp, Resume };

const PowerOperation &powerOperation(PowerOperationKind kind);

// The DesktopId of a row id: the id without its first three characters, as a decimal number
// (0 when the rest is not a number).
QString desktopIdFor(const QString &selectedId);

// Wait after a successful power operation; a test may shorten it (0 keeps the operation's own).
int powerWaitOverride();
void setPowerWaitOverride(int milliseconds);
