#pragma once

#include <QTransform>

// An entity's extrusion direction (codes 210, 220, 230), the normal of the
// plane its own coordinates lie in. The plane's axes follow the arbitrary
// axis rule; a tilted plane is seen from above, projected onto the plan view.
struct Extrusion
{
    double x = 0; // code 210
    double y = 0; // code 220
    double z = 1; // code 230

    /// Takes the value of code 210, 220 or 230; other codes change nothing.
    void take(int code, double value);

    /// True when the normal points down within the arbitrary axis rule's 1/64: the entity's own
    /// x runs the other way from the drawing's.
    bool mirrors() const;

    /// The plane's x and y axes in the drawing, by the arbitrary axis rule (each a unit vector, x, y, z).
    void axes(double ax[3], double ay[3]) const;

    /// The map from the plane's coordinates, at `elevation` along the normal (drawing units), to the plan
    /// view: identity for a normal straight up or no normal at all.
    QTransform toPlanView(double elevation = 0) const;
};
