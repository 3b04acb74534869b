#include "main_window_fixture.h"

#include "bad_inputs.h"

#include <QRegularExpression>

namespace {
// The converter's bad-input table, through the window's open command: each row
// ends with a warning that names the file, the line where there is one, and the
// cause; the window goes on, and a good drawing opens afterwards.
TEST_F(MainWindowTest, BadInputsWarnAndTheWindowGoesOn)
{
    for (const BadInput &row : BadInputs(folder)) {
        SCOPED_TRACE(row.name.toStdString());
        control<QLineEdit>("multiplierBox")->setText(row.multiplier);
        control<QLineEdit>("drawWidthBox")->setText(row.width);
        control<QLineEdit>("marginBox")->setText(row.margin);
        warnings.clear();
        open(row.path);
        if (row.converts) {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(this->window.conversionState().DrawingReady, 1);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1);
        const QString place = row.line > 0    ? QRegularExpression::escape(QStringLiteral("%1:%2").arg(row.path).arg(row.line))
                              : row.line == 0 ? QRegularExpression::escape(row.path)
                                              : QRegularExpression::escape(row.path) + QStringLiteral("(:\\d+)?");
        const QRegularExpression expected(QStringLiteral("\\n%1: [^\\n]*%2").arg(place, QRegularExpression::escape(row.cause)));
        EXPECT_TRUE(expected.match(warnings.front()).hasMatch()) << warnings.front().toStdString();
        EXPECT_EQ(this->window.conversionState().DrawingReady, 0);
    }
    control<QLineEdit>("multiplierBox")->setText(QStringLiteral("17.8"));
    control<QLineEdit>("drawWidthBox")->setText(QStringLiteral("1"));
    control<QLineEdit>("marginBox")->setText(QStringLiteral("0"));
    warnings.clear();
    open(writeDxf(QStringLiteral("good.dxf"), LineEntity(1, 1, 20, 10)));
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(window.conversionState().DrawingReady, 1);
}
} // namespace
