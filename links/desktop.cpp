#include "desktop.h"

#include <QApplication>
#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

std::function<void()> &beeper()
{
    static std::function<void()> f;
    return f;
}
} // namespace

bool OpenAddress(const QUrl &address)
{
    return opener() ? opener()(address) : QDesktopServices::openUrl(address);
}

void Beep()
{
    if (beeper())
        beeper()();
    else
        QApplication::beep();
}

void SetAddressOpener(std::function<bool(const QUrl &)> f) { opener() = std::move(f); }

void SetBeeper(std::function<void()> f) { beeper() = std::move(f); }
