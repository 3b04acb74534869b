#pragma once

#include <QTransform>

/// `a` then `b` (a * b), for affine maps: the plain product, without QTransform's checks of each operand's
/// type, which cost more than the product in loops over many glyphs. Projective parts are ignored.
inline QTransform AffineProduct(const QTransform &a, const QTransform &b)
{
    return QTransform(a.m11() * b.m11() + a.m12() * b.m21(), a.m11() * b.m12() + a.m12() * b.m22(),
                      a.m21() * b.m11() + a.m22() * b.m21(), a.m21() * b.m12() + a.m22() * b.m22(),
                      a.dx() * b.m11() + a.dy() * b.m21() + b.dx(), a.dx() * b.m12() + a.dy() * b.m22() + b.dy());
}
