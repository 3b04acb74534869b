#include "bad_inputs.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {
QByteArray entity(const char *type, const char *marker, const QByteArray &codes)
{
    return QByteArray("0\n") + type + "\n5\n2A\n330\n1F\n100\nAcDbEntity\n8\n0\n100\n" + marker + "\n" + codes;
}

struct Kind
{
    const char *name;
    const char *marker;
    QByteArray body;
};

// One entity of each kind that is drawn, as a CAD program writes it.
std::vector<Kind> kinds()
{
    return {
        {"point", "AcDbPoint", entity("POINT", "AcDbPoint", "10\n5\n20\n3\n30\n0\n")},
        {"line", "AcDbLine", entity("LINE", "AcDbLine", "10\n1\n20\n2\n30\n0\n11\n4\n21\n5\n31\n0\n")},
        {"polyline", "AcDbPolyline", entity("LWPOLYLINE", "AcDbPolyline", "90\n3\n70\n1\n10\n1\n20\n1\n10\n5\n20\n1\n10\n5\n20\n4\n")},
        {"circle", "AcDbCircle", entity("CIRCLE", "AcDbCircle", "10\n5\n20\n5\n30\n0\n40\n2\n")},
        {"arc", "AcDbCircle", entity("ARC", "AcDbCircle", "10\n5\n20\n5\n30\n0\n40\n2\n100\nAcDbArc\n50\n10\n51\n80\n")},
        {"ellipse", "AcDbEllipse", entity("ELLIPSE", "AcDbEllipse", "10\n5\n20\n5\n30\n0\n11\n3\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.28\n")},
    };
}

qint64 lineCount(const QByteArray &text) { return text.count('\n'); }
} // namespace

std::vector<BadInput> BadInputs(const TestFolder &folder)
{
    std::vector<BadInput> rows;
    auto add = [&](const QString &name, const QString &path, const QString &cause, qint64 line) {
        BadInput row;
        row.name = name;
        row.path = path;
        row.cause = cause;
        row.line = line;
        rows.push_back(row);
        return &rows.back();
    };

    add(QStringLiteral("missing"), folder.path(QStringLiteral("missing.dxf")), QStringLiteral("cannot open the file"), 0);
    QDir().mkpath(folder.path(QStringLiteral("folder.dxf")));
    add(QStringLiteral("directory"), folder.path(QStringLiteral("folder.dxf")), QStringLiteral("cannot open the file"), 0);
    if (geteuid() == 0) {
        // Permissions do not stop root; a file whose reading fails does.
        add(QStringLiteral("unreadable"), QStringLiteral("/proc/self/mem"), QStringLiteral("cannot read the file"), 0);
    } else {
        const QString locked = folder.write(QStringLiteral("locked.dxf"), EntitiesDxf(""));
        QFile::setPermissions(locked, QFileDevice::Permissions());
        add(QStringLiteral("unreadable"), locked, QStringLiteral("cannot open the file"), 0);
    }
    add(QStringLiteral("empty"), folder.write(QStringLiteral("empty.dxf"), QByteArray()),
        QStringLiteral("unexpected end of file"), 0);
    add(QStringLiteral("binaryDxf"),
        folder.write(QStringLiteral("binary.dxf"), QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\x02SECTION\0", 32)),
        QStringLiteral("binary DXF"), 0);
    add(QStringLiteral("notText"), folder.write(QStringLiteral("picture.dxf"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
        QStringLiteral("not a text DXF file"), 3);

    const QByteArray head = "0\nSECTION\n2\nENTITIES\n";
    for (const Kind &k : kinds()) {
        // Cut after the marker and the next code: the file ends inside the entity.
        const qsizetype afterMarker = k.body.indexOf(QByteArray("\n") + k.marker + "\n") + qsizetype(qstrlen(k.marker)) + 2;
        const qsizetype afterCode = k.body.indexOf('\n', afterMarker) + 1;
        const QByteArray truncated = head + k.body.left(afterCode);
        add(QStringLiteral("truncated_%1").arg(QLatin1String(k.name)),
            folder.write(QStringLiteral("truncated_%1.dxf").arg(QLatin1String(k.name)), truncated),
            QStringLiteral("unexpected end of file"), lineCount(truncated));
    }

    const QByteArray textX = EntitiesDxf(entity("LINE", "AcDbLine", "10\nleft\n20\n2\n30\n0\n11\n4\n21\n5\n31\n0\n"));
    add(QStringLiteral("textCoordinate"), folder.write(QStringLiteral("text.dxf"), textX), QStringLiteral("\"left\""), 18);
    add(QStringLiteral("nan"), folder.write(QStringLiteral("nan.dxf"), EntitiesDxf(entity("POINT", "AcDbPoint", "10\nnan\n20\n3\n30\n0\n"))),
        QStringLiteral("\"nan\""), 18);
    add(QStringLiteral("inf"), folder.write(QStringLiteral("inf.dxf"), EntitiesDxf(entity("CIRCLE", "AcDbCircle", "10\n1\n20\ninf\n30\n0\n40\n1\n"))),
        QStringLiteral("\"inf\""), -1);
    add(QStringLiteral("hugeLine"), folder.write(QStringLiteral("hugeline.dxf"), EntitiesDxf(entity("LINE", "AcDbLine", "10\n1e308\n20\n2\n11\n4\n21\n5\n0\n"))),
        QStringLiteral("overflow"), -1);
    add(QStringLiteral("hugePoint"), folder.write(QStringLiteral("hugepoint.dxf"), EntitiesDxf(entity("POINT", "AcDbPoint", "10\n1e308\n20\n3\n30\n0\n"))),
        QStringLiteral("beyond any picture size"), 0);

    QByteArray all;
    for (const Kind &k : kinds())
        all += k.body;
    const QString good = folder.write(QStringLiteral("good.dxf"), EntitiesDxf(all));
    struct SettingRow
    {
        const char *name, *multiplier, *width, *margin, *cause;
        qint64 line; // a wrong setting names no line; coordinates that overflow do
    };
    const SettingRow settings[] = {
        {"multiplierHuge", "1e300", "1", "0", "smaller multiplier", -1},
        {"multiplierText", "abc", "1", "0", "the DXF multiplier \"abc\" is not a number", 0},
        {"multiplierZero", "0", "1", "0", "greater than 0", 0},
        {"multiplierNegative", "-1", "1", "0", "greater than 0", 0},
        {"widthZero", "17.8", "0", "0", "draw width 0 is out of range", 0},
        {"widthNegative", "17.8", "-1", "0", "draw width -1 is out of range", 0},
        {"widthTooLarge", "17.8", "32768", "0", "draw width 32768 is out of range", 0},
        {"widthHuge", "17.8", "2.5e9", "0", "is out of range", 0},
        {"marginText", "17.8", "1", "wide", "the margin \"wide\" is not a number", 0},
        {"marginHuge", "17.8", "1", "1e9", "try a smaller multiplier or margin", 0},
    };
    for (const SettingRow &s : settings) {
        BadInput *row = add(QString::fromLatin1(s.name), good, QString::fromLatin1(s.cause), s.line);
        row->multiplier = QString::fromLatin1(s.multiplier);
        row->width = QString::fromLatin1(s.width);
        row->margin = QString::fromLatin1(s.margin);
    }
    return rows;
}
