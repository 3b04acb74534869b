#include "property_store.h"

QVariant PropertyStore::ReadProperty(const QString &key, const QVariant &defaultValue) const
{
    return values_.value(key, defaultValue);
}

void PropertyStore::WriteProperty(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    if (value == defaultValue)
        values_.remove(key);
    else
        values_.insert(key, value);
}

bool PropertyStore::Contains(const QString &key) const
{
    return values_.contains(key);
}

QStringList PropertyStore::Keys() const
{
    return values_.keys();
}
