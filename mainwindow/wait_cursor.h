#pragma once

#include <QApplication>
#include <QCursor>

// The application's busy pointer for as long as one piece of work lasts.
class WaitCursor
{
public:
    /// Shows `shape` over every window of the program until destroyed.
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor) { QApplication::setOverrideCursor(shape); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
