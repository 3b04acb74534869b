/*
 * Holds a failure's kind, cause and place, with m_what, the text what() returns, rebuilt from
 * message() whenever setPlace or moveDown changes the place.
 */
#include "conversion_error.h"

ConversionError::ConversionError(Kind kind, QString cause)
    : m_kind(kind), m_cause(std::move(cause)), m_what(m_cause.toStdString())
{
}

void ConversionError::setPlace(const QString &file, qint64 line)
{
    // The first place recorded wins, so an outer setPlace never overwrites a file or line set
    // nearer the failure.
    if (m_file.isEmpty())
        m_file = file;
    if (m_line == 0)
        m_line = line;
    m_what = message().toStdString();
}

void ConversionError::moveDown(qint64 lines)
{
    if (m_line > 0) {
        m_line += lines;
        m_what = message().toStdString();
    }
}

QString ConversionError::message() const
{
    if (m_file.isEmpty())
        return m_cause;
    if (m_line > 0)
        return QStringLiteral("%1:%2: %3").arg(m_file).arg(m_line).arg(m_cause);
    return QStringLiteral("%1: %2").arg(m_file, m_cause);
}

const char *ConversionError::what() const noexcept { return m_what.c_str(); }
