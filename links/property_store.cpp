/*
 * Keeps one control's saved properties in a map; write drops any key whose value equals the given
 * default, so a later read returns that default again.
 */
#include "property_store.h"

QVariant PropertyStore::read(const QString &key, const QVariant &defaultValue) const
{
    return values_.value(key, defaultValue);
}

void PropertyStore::write(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    if (value == defaultValue)
        values_.remove(key);
    else
        values_.insert(key, value);
}

bool PropertyStore::contains(const QString &key) const
{
    return values_.contains(key);
}

QStringList PropertyStore::keys() const
{
    return values_.keys();
}
