#pragma once

#include <QUrl>

#include <functional>

// The two calls that leave the program for the desktop: opening an address
// in the user's browser and sounding the default beep. Tests replace them.

/// Opens `address` with the desktop's default handler (the browser for http/https); false when none
/// took it. Never fails visibly.
bool OpenAddress(const QUrl &address);

/// Sounds the platform's default beep.
void Beep();

/// Replaces what OpenAddress does; an empty function restores the desktop call. For tests.
void SetAddressOpener(std::function<bool(const QUrl &)> opener);

/// Replaces what Beep does; an empty function restores the platform beep. For tests.
void SetBeeper(std::function<void()> beeper);
