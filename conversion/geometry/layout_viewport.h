#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <vector>

// A VIEWPORT of a layout: a window on the sheet through which model space shows.
struct LayoutViewport
{
    QPointF centre;          // codes 10, 20: the window's centre, paper units
    double width = 0;        // code 40, paper units
    double height = 0;       // code 41, paper units
    QPointF viewCentre;      // codes 12, 22: the model point at the window's centre, drawing units
    double viewHeight = 0;   // code 45: the model height the window shows, drawing units
    double twist = 0;        // code 51: degrees the view is turned, counter-clockwise
    double direction[3] = {0, 0, 1}; // codes 16, 26, 36: the view direction
    int status = 1;          // code 68: 0 off, -1 on but off screen, above 0 on; 0 throughout an inactive sheet
    int id = 0;              // code 69: 1 for the active sheet's overall viewport; 0 throughout an inactive sheet
    bool sheetItself = false; // the sheet's overall viewport: id 1, or the first of a sheet without ids
    qint32 flags = 0;        // code 90
    QByteArray clipBoundary; // code 340: handle of the entity it is clipped to, upper case
    std::vector<QByteArray> frozenLayers; // codes 331, 341: handles of layers frozen in it, upper case

    static constexpr qint32 NonRectangularClip = 0x10000; // flag: clipped to clipBoundary
    static constexpr qint32 Off = 0x20000;                // flag: switched off

    /// The window on the sheet, paper units.
    QRectF frame() const { return {centre.x() - width / 2, centre.y() - height / 2, width, height}; }
    /// True for the layout's overall viewport, which shows the sheet itself.
    bool overall() const { return sheetItself || id == 1; }
    /// Why the viewport shows no model space: "off", "not a plan view", "of no size", "of no view
    /// height" or "of no usable scale"; empty when it shows it.
    const char *hiddenBecause() const;
    /// True when its clip is the entity clipBoundary names rather than its frame.
    bool clipsToBoundary() const { return (flags & NonRectangularClip) && !clipBoundary.isEmpty(); }
    /// Paper units per drawing unit: the height over the view height. Valid only when hiddenBecause() is empty.
    double scale() const { return height / viewHeight; }
    /// Model space to the sheet: P goes to C + s * Rot(-twist)(P - V), s the height over the view height.
    /// Valid only when hiddenBecause() is empty.
    QTransform modelToPaper() const;
};
