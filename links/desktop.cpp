#include "desktop.h"

#include <QApplication>
#include <QDesktopServices>

namespace {
std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> f;
    return f;
}

std::function<void()> &beeper()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void OpenAddress(const QUrl &address)
{
    if (opener())
        opener()(address);
    else
        QDesktopServices::openUrl(address);
}

void Beep()
{
    if (beeper())
        beeper()();
    else
        QApplication::beep();
}

void SetAddressOpener(std::function<void(const QUrl &)> f) { opener() = std::move(f); }

void SetBeeper(std::function<void()> f) { beeper() = std::move(f); }
