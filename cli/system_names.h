#pragma once

#include <QByteArray>
#include <QString>

// File names and arguments are bytes to the system, and need not be UTF-8 (a name
// written under a Latin-1 locale holds bytes such as 0xE9). The converter keeps them
// as text that turns back into the very same bytes: valid UTF-8 as its characters,
// every other byte as a lone surrogate U+DC80..U+DCFF, which no valid UTF-8 gives.

/// The text of `bytes`, turning back into them through SystemBytes().
QString SystemText(const QByteArray &bytes);

/// The bytes that `text` stands for: UTF-8, and each lone surrogate of SystemText() its byte.
QByteArray SystemBytes(const QString &text);

/// True when Qt's own file functions (QFile::encodeName) reach the same bytes as SystemBytes(),
/// so that `name` can be handed to them.
bool QtReachesName(const QString &name);
