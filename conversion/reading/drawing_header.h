#pragma once

#include <QByteArray>

// What the HEADER section says that the reading of values needs.
struct DrawingHeader
{
    QByteArray version;  // $ACADVER, e.g. "AC1015"; empty when the file has no header
    QByteArray codePage; // $DWGCODEPAGE, e.g. "ANSI_1252"; empty when the file has no header
};
