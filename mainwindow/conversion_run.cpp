#include "conversion_run.h"

#include "conversion_error.h"
#include "main_window_rules.h"
#include "numbers.h"
#include "pan_geometry.h"
#include "picture_plan.h"
#include "render_drawing.h"
#include "wait_cursor.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <limits>
#include <new>

namespace {
// The dialog shows only for work that the user would notice waiting for.
constexpr int ProgressDelayMs = 500;
constexpr int ProgressPollMs = 100;
constexpr int ProgressSteps = 1000;

// Drops the user's input to one window and its controls while it is busy, so
// that no click or key runs a command afterwards; other windows, such as the
// progress dialog, take theirs as usual.
class InputHold : public QObject
{
public:
    explicit InputHold(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Wheel:
            // Ctrl+wheel goes on, so that notches turned meanwhile add up into the next zoom.
            if (static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier)
                return false;
            return held(watched);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return held(watched);
        default:
            return false;
        }
    }

private:
    // Whether `object` belongs to the held window and not to a window of its own (a dialog).
    bool held(const QObject *object) const
    {
        for (; object; object = object->parent()) {
            if (object == m_window)
                return true;
            if (object->isWidgetType() && static_cast<const QWidget *>(object)->isWindow())
                return false;
        }
        return false;
    }

    QWidget *m_window;
};
} // namespace

ConversionRun::ConversionRun(const ConversionState &state, const DrawingSettings &settings,
                             std::unique_ptr<RasterCanvas> canvas)
    : state(state), settings(settings), canvas(std::move(canvas))
{
}

ConversionRun::Outcome ConversionRun::run(QWidget *window)
{
    const WaitCursor busy(Qt::BusyCursor);
    const InputHold hold(window);

    QProgressDialog dialog(window);
    dialog.setWindowTitle(QStringLiteral("Vantorel"));
    dialog.setLabelText(QObject::tr("Converting %1 ...").arg(QFileInfo(state.DxfFileName).fileName()));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setRange(0, ProgressSteps);
    // Shown by the delay below and never sooner, whatever the dialog estimates for itself.
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &dialog, &QProgressDialog::show);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [this, &dialog] {
        if (const int value = int(fraction() * ProgressSteps); value > dialog.value())
            dialog.setValue(value);
    });
    // The worker stops at its next block, which can take a moment while a large canvas is made:
    // the dialog says so until then, instead of vanishing at once.
    QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, &QProgressDialog::cancel);
    const auto cancel = [this, &dialog, &delay] {
        m_progress.cancelRequested = true;
        delay.stop();
        dialog.setLabelText(QObject::tr("Cancelling ..."));
        if (auto *button = dialog.findChild<QPushButton *>())
            button->setEnabled(false);
        dialog.show(); // Escape hides it
    };
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, cancel);
    QObject::connect(&dialog, &QDialog::rejected, &dialog, cancel);
    delay.start(ProgressDelayMs);
    poll.start(ProgressPollMs);

    QEventLoop loop;
    const std::unique_ptr<QThread> worker(QThread::create([this] { work(); }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The loop also ends when the program quits: the worker stops at its next block.
    if (!worker->isFinished())
        m_progress.cancelRequested = true;
    worker->wait();
    return m_outcome;
}

void ConversionRun::work()
{
    try {
        if (m_fit) {
            const DrawingMeasure measure = MeasureDrawing(state.DxfFileName, settings, &m_progress);
            m_measuring = false;
            const double margin = SettingNumber(settings.margin, "margin");
            if (const double fit = MultiplierToFit(measure, margin, settings.fit, m_view); fit > 0)
                settings.multiplier = MultiplierText(RoundDownSignificant(fit, 3));
            PrepareNewDrawing(state, *canvas, state.DxfFileName);
        }
        RenderDrawing(state, settings, *canvas, viewport, &m_progress);
        canvas->image(); // the last batch of the drawing is finished here, not on the window's thread
        if (m_listLayouts)
            listLayouts();
        m_outcome = Outcome::Converted;
    } catch (const ConversionError &error) {
        m_outcome = error.kind() == ConversionError::Kind::Cancelled ? Outcome::Cancelled : Outcome::Failed;
        failure = error.message();
    } catch (const std::bad_alloc &) {
        m_outcome = Outcome::Failed;
        failure = QObject::tr("%1: there is not enough memory for the picture; try a smaller multiplier")
                      .arg(state.DxfFileName);
    }
}

// The layouts follow the entities, which model space is drawn without: the file is read once more for them.
void ConversionRun::listLayouts()
{
    m_listing = true;
    layouts = {QStringLiteral("Model")};
    try {
        layouts = ListLayouts(state.DxfFileName, &m_progress);
    } catch (const ConversionError &error) {
        // The drawing was read a moment ago: whatever else stops this leaves model space alone on offer.
        if (error.kind() == ConversionError::Kind::Cancelled)
            throw;
    }
}

double ConversionRun::fraction() const
{
    // Fitting reads the file three times: once to measure, twice to convert; listing the layouts once
    // more after converting.
    const double f = m_progress.fraction();
    if (m_listLayouts)
        return m_listing ? (2 + f) / 3 : 2 * f / 3;
    if (!m_fit)
        return f;
    return m_measuring ? f / 3 : (1 + 2 * f) / 3;
}
