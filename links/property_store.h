#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The saved properties of one control instance, as a window keeps them to
// create the control again. A value equal to its default is left out, so a
// store holds only what differs from the defaults.
class PropertyStore
{
public:
    /// Returns the value stored under `key`, or `defaultValue` when the key is absent. Never fails.
    QVariant read(const QString &key, const QVariant &defaultValue) const;

    /// Stores `value` under `key`, or removes the key when `value` equals `defaultValue`. Never fails.
    void write(const QString &key, const QVariant &value, const QVariant &defaultValue);

    /// Returns whether `key` holds a stored value. Never fails.
    bool contains(const QString &key) const;

    /// Returns the stored keys in alphabetical order. Never fails.
    QStringList keys() const;

private:
    QVariantMap values_;
};
