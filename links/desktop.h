#pragma once

#include <QUrl>

#include <functional>

// The two calls that leave the program for the desktop: opening an address
// in the user's browser and sounding the default beep. Tests replace them.

/// Opens `address` with the desktop's default handler (the browser for http/https). Never fails visibly.
void OpenAddress(const QUrl &address);

/// Sounds the platform's default beep.
void Beep();

/// Replaces what OpenAddress does; an empty function restores the desktop call. For tests.
void SetAddressOpener(std::function<void(const QUrl &)> opener);

/// Replaces what Beep does; an empty function restores the platform beep. For tests.
void SetBeeper(std::function<void()> beeper);
