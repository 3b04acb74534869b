#include "property_store.h"

#include <QFont>

#include <gtest/gtest.h>

TEST(PropertyStore, MissingKeyReadsAsItsDefault)
{
    const PropertyStore store;
    EXPECT_EQ(store.read("State", 7).toInt(), 7);
}

TEST(PropertyStore, ValueEqualToDefaultIsNotStoredAndRemovesAnEarlierValue)
{
    PropertyStore store;
    store.write("State", 3, 0);
    ASSERT_TRUE(store.contains("State"));
    EXPECT_EQ(store.read("State", 0).toInt(), 3);

    store.write("State", 0, 0);
    EXPECT_FALSE(store.contains("State"));
    EXPECT_TRUE(store.keys().isEmpty());
}

TEST(PropertyStore, FontsCompareByEveryAttribute)
{
    QFont font("Tahoma");
    font.setPixelSize(11);
    QFont bold = font;
    bold.setBold(true);

    PropertyStore store;
    store.write("Font", font, font);
    EXPECT_FALSE(store.contains("Font"));
    store.write("Font", bold, font);
    EXPECT_EQ(store.read("Font", font).value<QFont>(), bold);
}
