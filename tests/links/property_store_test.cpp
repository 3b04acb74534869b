#include "property_store.h"

#include <QFont>

#include <gtest/gtest.h>

TEST(PropertyStore, MissingKeyReadsAsItsDefault)
{
    const PropertyStore store;
    EXPECT_EQ(store.ReadProperty("State", 7).toInt(), 7);
}

TEST(PropertyStore, ValueEqualToDefaultIsNotStoredAndRemovesAnEarlierValue)
{
    PropertyStore store;
    store.WriteProperty("State", 3, 0);
    ASSERT_TRUE(store.Contains("State"));
    EXPECT_EQ(store.ReadProperty("State", 0).toInt(), 3);

    store.WriteProperty("State", 0, 0);
    EXPECT_FALSE(store.Contains("State"));
    EXPECT_TRUE(store.Keys().isEmpty());
}

TEST(PropertyStore, FontsCompareByEveryAttribute)
{
    QFont font("Tahoma");
    font.setPixelSize(11);
    QFont bold = font;
    bold.setBold(true);

    PropertyStore store;
    store.WriteProperty("Font", font, font);
    EXPECT_FALSE(store.Contains("Font"));
    store.WriteProperty("Font", bold, font);
    EXPECT_EQ(store.ReadProperty("Font", font).value<QFont>(), bold);
}
