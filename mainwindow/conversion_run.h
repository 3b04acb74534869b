#pragma once

#include "conversion_progress.h"
#include "conversion_state.h"
#include "drawing_settings.h"
#include "raster_canvas.h"
#include "viewport.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QWidget;

// One conversion, run off the window's thread on copies: a copy of the window's
// conversion state, a canvas of its own and a viewport without widgets. The
// window takes them over when the conversion succeeds and drops them otherwise,
// so that a failed or cancelled conversion leaves its picture, extent and
// scroll bars as they were. The driver is the same RenderDrawing that the
// converter calls.
class ConversionRun
{
public:
    enum class Outcome { Converted, Failed, Cancelled };

    /// A conversion of `state`'s file with `settings` onto `canvas`, which must not be shared.
    ConversionRun(const ConversionState &state, const DrawingSettings &settings, std::unique_ptr<RasterCanvas> canvas);

    /// Runs the conversion in a worker thread and waits for its end while the window's events go
    /// on, except its user input, which is dropped. After half a second a progress dialog over
    /// `window` shows how far it is and offers Cancel. Never throws: the outcome says how it ended.
    Outcome run(QWidget *window);

    /// Before run(): measure the drawing first and convert it afresh, as the open command does, at
    /// the multiplier that fits its picture into `view` pixels; `settings.multiplier` then holds that
    /// multiplier, cut to three significant digits.
    void fitToViewport(QSize view)
    {
        m_fit = true;
        m_measuring = true;
        m_view = view;
    }

    /// Before run(): after converting, read the drawing's layouts too (Model, then its sheets) into
    /// `layouts`, on the conversion's thread; where they cannot be read, Model alone.
    void listLayoutsAfter() { m_listLayouts = true; }

    ConversionState state;                // the driver's state, updated as it goes
    DrawingSettings settings;             // as the conversion read them
    std::unique_ptr<RasterCanvas> canvas; // the picture
    HeadlessViewport viewport;            // the bars, the canvas's place and pointer, as the driver left them
    QString failure;                      // what went wrong, for the user: file, line and cause
    QStringList layouts;                  // with listLayoutsAfter(), the drawing's layouts

private:
    void work();
    void listLayouts();
    double fraction() const;

    ConversionProgress m_progress;
    std::atomic<bool> m_measuring{false}; // fitting, and still in its measuring pass
    bool m_fit = false;
    bool m_listLayouts = false;
    std::atomic<bool> m_listing{false}; // listing the layouts, after the conversion
    QSize m_view;
    Outcome m_outcome = Outcome::Failed;
};
