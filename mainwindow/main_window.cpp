#include "main_window.h"

#include "conversion_error.h"
#include "design_line.h"
#include "design_units.h"
#include "desktop.h"
#include "link_label.h"
#include "main_window_rules.h"
#include "numbers.h"
#include "pan_geometry.h"
#include "picture_file.h"
#include "property_store.h"
#include "render_drawing.h"
#include "scroll_bar.h"
#include "site.h"
#include "splash_window.h"
#include "swatch.h"
#include "wait_cursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <vector>

namespace {
const QString MessageTitle = QStringLiteral("Vantorel");

bool isLeftButton(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dialogs(Dialogs::standard())
{
    setWindowTitle(QString::fromLatin1(MainWindowCaption));
    setFixedSize(MainWindowSize());
    setFont(MainWindowFont());
    createControls();
    createLines();
    setTabOrder();
    connectControls();
    createShortcuts();
    // A DXF file dropped anywhere on the window opens.
    setAcceptDrops(true);
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    for (const ControlDesign &design : MainWindowControls()) {
        QWidget *container = design.container ? findChild<QWidget *>(QLatin1String(design.container)) : this;
        QWidget *control = createControl(design, container);
        control->setObjectName(QLatin1String(design.name));
        // A link's size follows its caption; only its corner is designed.
        if (design.kind == ControlKind::Link)
            control->setGeometry(QRect(DesignRect(design).topLeft(), QSize()));
        else
            control->setGeometry(DesignRect(design));
        if (design.toolTip)
            control->setToolTip(QString::fromLatin1(design.toolTip));
        control->setVisible(design.visible);
    }
    auto named = [this](const char *name) { return findChild<QWidget *>(QLatin1String(name)); };
    m_openButton = qobject_cast<QPushButton *>(named("openButton"));
    m_saveButton = qobject_cast<QPushButton *>(named("saveButton"));
    m_helpButton = qobject_cast<QPushButton *>(named("helpButton"));
    m_aboutButton = qobject_cast<QPushButton *>(named("aboutButton"));
    m_applyButton = qobject_cast<QPushButton *>(named("applyButton"));
    m_lineColorLabel = qobject_cast<QLabel *>(named("lineColorLabel"));
    m_backColorLabel = qobject_cast<QLabel *>(named("backColorLabel"));
    m_multiplierBox = qobject_cast<QLineEdit *>(named("multiplierBox"));
    m_drawWidthBox = qobject_cast<QLineEdit *>(named("drawWidthBox"));
    m_marginBox = qobject_cast<QLineEdit *>(named("marginBox"));
    m_lineColorSwatch = qobject_cast<Swatch *>(named("lineColorSwatch"));
    m_backColorSwatch = qobject_cast<Swatch *>(named("backColorSwatch"));
    m_drawingFrame = qobject_cast<QGroupBox *>(named("drawingFrame"));
    m_viewport = qobject_cast<QFrame *>(named("viewport"));
    m_canvasView = qobject_cast<CanvasView *>(named("canvasView"));
    m_horizontalBar = qobject_cast<QScrollBar *>(named("horizontalBar"));
    m_verticalBar = qobject_cast<QScrollBar *>(named("verticalBar"));
    m_closedHandHolder = named("closedHandHolder");
    m_openHandHolder = named("openHandHolder");
    m_newsLink = qobject_cast<LinkLabel *>(named("newsLink"));

    // The frame's caption stands in the highlight colour.
    QPalette palette = m_drawingFrame->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    m_drawingFrame->setPalette(palette);

    m_openHandHolder->setCursor(HandCursor(CanvasView::Hand::Open));
    m_closedHandHolder->setCursor(HandCursor(CanvasView::Hand::Closed));
    m_horizontalBar->setPageStep(int(ViewportWidth));
    m_verticalBar->setPageStep(int(ViewportHeight));
    for (QScrollBar *scrollBar : {m_horizontalBar, m_verticalBar}) {
        // The keyboard reaches the bars through Tab; a click on one leaves the focus where it is.
        scrollBar->setFocusPolicy(Qt::TabFocus);
        scrollBar->setRange(0, 1);
        scrollBar->setSingleStep(ScrollArrowStep);
    }
}

QWidget *MainWindow::createControl(const ControlDesign &design, QWidget *container)
{
    const QString text = design.text ? QString::fromLatin1(design.text) : QString();
    switch (design.kind) {
    case ControlKind::Button:
        return new QPushButton(text, container);
    case ControlKind::Label: {
        auto *label = new QLabel(text, container);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        return label;
    }
    case ControlKind::TextBox:
        return new QLineEdit(text, container);
    case ControlKind::Swatch:
        return new Swatch(container);
    case ControlKind::Frame:
        return new QGroupBox(text, container);
    case ControlKind::Viewport: {
        auto *frame = new QFrame(container);
        frame->setFrameShape(QFrame::NoFrame);
        return frame;
    }
    case ControlKind::Canvas:
        return new CanvasView(*m_canvas, container);
    case ControlKind::HScrollBar:
        return new ScrollBar(Qt::Horizontal, container);
    case ControlKind::VScrollBar:
        return new ScrollBar(Qt::Vertical, container);
    case ControlKind::Link: {
        // The news link keeps its designed font; its caption comes at start-up.
        PropertyStore store;
        store.write(QStringLiteral("Font"), DesignFont(QStringLiteral("MS Sans Serif"), 8.25), container->font());
        return LinkLabel::create(container, QString::fromLatin1(design.name), store, design.left, design.top);
    }
    case ControlKind::CursorHolder:
        break;
    }
    return new QWidget(container);
}

void MainWindow::createLines()
{
    for (const LineDesign &design : MainWindowLines()) {
        QWidget *container = findChild<QWidget *>(QLatin1String(design.container));
        // Lines lie beneath the controls, as drawings on their container.
        AddDesignLine(container, QLine(design.x1, design.y1, design.x2, design.y2),
                      container->palette().color(design.color))
            ->lower();
    }
}

void MainWindow::setTabOrder()
{
    std::vector<std::pair<int, QWidget *>> order;
    for (const ControlDesign &design : MainWindowControls()) {
        QWidget *control = findChild<QWidget *>(QLatin1String(design.name));
        if (control->focusPolicy() & Qt::TabFocus)
            order.emplace_back(design.tabIndex, control);
    }
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

void MainWindow::connectControls()
{
    connect(m_openButton, &QPushButton::clicked, this, &MainWindow::open);
    connect(m_saveButton, &QPushButton::clicked, this, &MainWindow::save);
    connect(m_applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(m_helpButton, &QPushButton::clicked, this, [] { OpenHelpPage(); });
    connect(m_aboutButton, &QPushButton::clicked, this, [this] { ShowAboutBox(this, m_about); });
    connect(m_newsLink, &LinkLabel::clicked, this, [this] { OpenNewsLink(m_newsTarget); });
    // Enter runs Apply with the text as it stands: the box keeps the focus, so nothing is rounded first.
    for (QLineEdit *box : {m_multiplierBox, m_drawWidthBox, m_marginBox})
        connect(box, &QLineEdit::returnPressed, this, [this] { apply(); });
    for (QObject *watched : {static_cast<QObject *>(m_drawWidthBox), static_cast<QObject *>(m_marginBox),
                             static_cast<QObject *>(m_lineColorLabel), static_cast<QObject *>(m_backColorLabel)})
        watched->installEventFilter(this);
    connect(m_lineColorSwatch, &Swatch::clicked, this, [this] { chooseColor(m_lineColorSwatch); });
    connect(m_backColorSwatch, &Swatch::clicked, this, [this] { chooseColor(m_backColorSwatch); });
    // Tracking is on, so a thumb being dragged moves the canvas as it goes.
    connect(m_horizontalBar, &QScrollBar::valueChanged, this, &MainWindow::followHorizontalBar);
    connect(m_verticalBar, &QScrollBar::valueChanged, this, &MainWindow::followVerticalBar);
    connect(m_canvasView, &CanvasView::pressed, this, &MainWindow::pressCanvas);
    connect(m_canvasView, &CanvasView::released, this, &MainWindow::releaseCanvas);
    connect(m_canvasView, &CanvasView::moved, this, &MainWindow::dragCanvas);
    connect(m_canvasView, &CanvasView::wheelTurned, this, &MainWindow::turnWheel);
    connect(m_canvasView, &CanvasView::doubleClicked, this, &MainWindow::fitToView);
}

void MainWindow::createShortcuts()
{
    // The buttons' own shortcuts press them visibly, as a click would.
    m_openButton->setShortcut(QKeySequence::Open);
    m_saveButton->setShortcut(QKeySequence::Save);
    m_helpButton->setShortcut(QKeySequence::HelpContents);
    // Enter on a focused button presses it, as Space does.
    for (QPushButton *button : {m_openButton, m_saveButton, m_helpButton, m_aboutButton, m_applyButton})
        button->setAutoDefault(true);
    auto *fit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    connect(fit, &QShortcut::activated, this, &MainWindow::fitToView);
}

void MainWindow::load()
{
    m_splash = new SplashWindow(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place = m_splash->rect();
        place.moveCenter(screen->availableGeometry().center());
        m_splash->move(place.topLeft());
    }
    m_splash->show();
    QCoreApplication::processEvents();

    m_state.MaxX = m_canvas->width();
    m_state.MaxY = m_canvas->height();
    m_lineColorSwatch->setFillColor(0xFFFFFF);
    m_backColorSwatch->setFillColor(0x000000);
    m_canvas->setBackColor(m_backColorSwatch->fillColor());
    m_canvas->setForeColor(m_lineColorSwatch->fillColor());
    m_canvas->setDrawWidth(1);
    m_canvasView->showCanvas();

    // It may wait for a download while the splash window stays on screen.
    LoadNewsLink(this, m_newsLink, m_newsTarget, m_news);

    m_splash->hide();
}

void MainWindow::setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }

void MainWindow::setNewsSource(NewsSource source) { m_news = std::move(source); }

DrawingSettings MainWindow::settings() const
{
    return DrawingSettings{
        .multiplier = m_multiplierBox->text(),
        .drawWidth = m_drawWidthBox->text(),
        .margin = m_marginBox->text(),
        .lineColor = m_lineColorSwatch->fillColor(),
        .backColor = m_backColorSwatch->fillColor(),
    };
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, with every other window of it.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
    QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_drawWidthBox || watched == m_marginBox) {
        if (event->type() == QEvent::FocusOut) {
            // A context menu or another window taking over is no leaving of the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                roundSetting(static_cast<QLineEdit *>(watched));
        }
    } else if (watched == m_lineColorLabel || watched == m_backColorLabel) {
        if (event->type() == QEvent::MouseButtonPress && isLeftButton(event))
            return true;
        if (event->type() == QEvent::MouseButtonRelease && isLeftButton(event)) {
            const auto *label = static_cast<QLabel *>(watched);
            if (label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                chooseColor(label == m_lineColorLabel ? m_lineColorSwatch : m_backColorSwatch);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedDrawing(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = DroppedDrawing(*event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended, so that the program it came from is not kept waiting.
    QMetaObject::invokeMethod(this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}

// The open command: choose a DXF file and convert it from scratch.
void MainWindow::open()
{
    const ConversionState before = m_state;
    m_state.DxfFileName.clear();
    const QString chosen = m_dialogs.openFileName(this, QStringLiteral("Vantorel, select a DXF drawing"),
                                                  QStringLiteral("DXF files only (*.dxf)"), m_lastFolder);
    if (chosen.isEmpty())
        return;
    openDrawing(chosen, before);
}

void MainWindow::openFile(const QString &path) { openDrawing(path, m_state); }

// Converts `path` afresh. Cancelled, the window goes back to `before`; failed, the file stays open with
// the extent of a new drawing on a cleared canvas, so that Apply can try it with other settings.
void MainWindow::openDrawing(const QString &path, const ConversionState &before)
{
    m_lastFolder = QFileInfo(path).absolutePath();
    ConversionRun run(m_state, settings(), std::make_unique<RasterCanvas>());
    PrepareNewDrawing(run.state, *run.canvas, path);
    const ConversionRun::Outcome outcome = convert(run, [this, &path] {
        PrepareNewDrawing(m_state, *m_canvas, path);
        applyViewport(HeadlessViewport());
        m_canvasView->showCanvas();
        showFileName();
    });
    if (outcome == ConversionRun::Outcome::Cancelled)
        m_state = before;
    else
        showFileName();
}

// The save command: write the canvas to a BMP file, once a conversion has run.
void MainWindow::save()
{
    if (m_state.DrawingReady == 0) {
        Beep();
        return;
    }
    QString path;
    for (;;) {
        const QString chosen = m_dialogs.saveFileName(this, QStringLiteral("Vantorel, save"),
                                                      QStringLiteral("As BMP files only (*.bmp)"), m_lastFolder);
        if (chosen.isEmpty())
            return;
        path = BmpFileName(chosen);
        // Asked here, about the name with ".bmp" added; No goes back to the choice of a name.
        if (!QFileInfo::exists(path) ||
            m_dialogs.confirm(this, MessageTitle,
                              tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName())))
            break;
    }
    m_lastFolder = QFileInfo(path).absolutePath();
    try {
        const WaitCursor wait;
        SavePicture(m_canvas->image(), path);
    } catch (const ConversionError &error) {
        m_dialogs.warn(this, MessageTitle, tr("The picture was not saved.\n\n%1").arg(error.message()));
    }
}


// True when the drawing was converted again; a failure or a cancel leaves the window as it was.
// `failed` runs before a failure is told.
bool MainWindow::apply(const std::function<void()> &failed)
{
    if (m_state.DxfFileName.isEmpty()) {
        // No drawing: the canvas is only cleared.
        m_canvas->clear();
        m_canvasView->showCanvas();
        return false;
    }
    // A canvas of the same size, as a cleared one: the margin is a share of it, and the extent
    // that the driver adds to it is kept, so a re-applied canvas never shrinks.
    auto canvas = std::make_unique<RasterCanvas>();
    canvas->setWidth(m_canvas->width());
    canvas->setHeight(m_canvas->height());
    ConversionRun run(m_state, settings(), std::move(canvas));
    return convert(run, failed) == ConversionRun::Outcome::Converted;
}

// Converts the open drawing afresh at the multiplier that shows it whole in the view.
void MainWindow::fitToView()
{
    if (m_state.DxfFileName.isEmpty())
        return;
    ConversionRun run(m_state, settings(), std::make_unique<RasterCanvas>());
    run.fitToViewport();
    if (convert(run) != ConversionRun::Outcome::Converted)
        return;
    m_multiplierBox->setText(run.settings.multiplier);
    // The drawing stands from the canvas's left edge up from its bottom edge.
    m_horizontalBar->setValue(0);
    m_verticalBar->setValue(m_verticalBar->maximum());
}

// Ctrl+wheel: a multiplier `notches` steps larger or smaller, applied, with the drawing's point at
// `at` (twips from the canvas's corner) kept under the pointer.
void MainWindow::zoom(int notches, QPointF at)
{
    const QString typed = m_multiplierBox->text();
    double before = 0;
    if (m_state.DxfFileName.isEmpty() || !ParseSettingNumber(typed, before) || !(before > 0))
        return;
    m_multiplierBox->setText(MultiplierText(ZoomedMultiplier(before, notches)));
    double after = 0;
    ParseSettingNumber(m_multiplierBox->text(), after);
    const float height = m_canvas->height();
    const int h = m_horizontalBar->value(), v = m_verticalBar->value();
    const auto restore = [this, &typed] { m_multiplierBox->setText(typed); };
    if (!apply(restore)) {
        restore();
        return;
    }
    // x grows from the canvas's left edge; y is flipped about its bottom edge.
    const double ratio = after / before;
    m_horizontalBar->setValue(AnchoredScrollValue(h, at.x(), at.x() * ratio, m_horizontalBar->maximum()));
    m_verticalBar->setValue(
        AnchoredScrollValue(v, at.y(), double(m_canvas->height()) - (double(height) - at.y()) * ratio, m_verticalBar->maximum()));
}

void MainWindow::showFileName()
{
    m_canvasView->setToolTip(m_state.DxfFileName);
    setWindowTitle(tr("%1 - %2").arg(QFileInfo(m_state.DxfFileName).fileName(), QString::fromLatin1(MainWindowCaption)));
}

ConversionRun::Outcome MainWindow::convert(ConversionRun &run, const std::function<void()> &failed)
{
    // The worker's viewport starts where the window's stands, so that it ends as the window's would.
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        run.viewport.setScrollMaximum(o, bar(o)->maximum());
        run.viewport.setScrollValue(o, bar(o)->value());
    }
    run.viewport.setCanvasLeft(canvasLeft());
    run.viewport.setCanvasTop(canvasTop());
    const ConversionRun::Outcome outcome = run.run(this);
    switch (outcome) {
    case ConversionRun::Outcome::Converted:
        takeOver(run);
        break;
    case ConversionRun::Outcome::Failed:
        if (failed)
            failed();
        m_dialogs.warn(this, MessageTitle, tr("The drawing could not be converted.\n\n%1").arg(run.failure));
        break;
    case ConversionRun::Outcome::Cancelled:
        break;
    }
    return outcome;
}

void MainWindow::takeOver(ConversionRun &run)
{
    m_state = run.state;
    // The view moves to the new canvas before the old one goes.
    m_canvasView->setCanvas(*run.canvas);
    m_canvas = std::move(run.canvas);
    applyViewport(run.viewport);
}

void MainWindow::applyViewport(const HeadlessViewport &viewport)
{
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        const HeadlessViewport::Bar &b = o == Qt::Horizontal ? viewport.horizontal() : viewport.vertical();
        if (b.enabled)
            setScrollEnabled(o, true);
        setScrollMaximum(o, b.maximum);
        setScrollValue(o, b.value);
    }
    // The driver may leave the canvas where no bar value would: set its place as it left it.
    setCanvasLeft(viewport.canvasLeft());
    setCanvasTop(viewport.canvasTop());
    setCanvasPointer(viewport.pointer());
}

void MainWindow::roundSetting(QLineEdit *box) { box->setText(RoundedSettingText(box->text())); }

void MainWindow::chooseColor(Swatch *swatch)
{
    if (const std::optional<QColor> chosen = m_dialogs.chooseColor(this))
        swatch->setFillColor(ToRgb(*chosen));
}

QScrollBar *MainWindow::bar(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? m_horizontalBar : m_verticalBar;
}

float MainWindow::canvasLeft() const { return m_canvasView->left(); }

float MainWindow::canvasTop() const { return m_canvasView->top(); }

void MainWindow::setCanvasLeft(float twips) { m_canvasView->setLeft(twips); }

void MainWindow::setCanvasTop(float twips) { m_canvasView->setTop(twips); }

void MainWindow::setCanvasPointer(Pointer pointer)
{
    if (pointer == Pointer::OpenHand)
        m_canvasView->setHand(CanvasView::Hand::Open);
    m_canvasView->setCustomPointer(pointer == Pointer::OpenHand);
}

void MainWindow::setScrollEnabled(Qt::Orientation orientation, bool enabled) { bar(orientation)->setEnabled(enabled); }

void MainWindow::setScrollMaximum(Qt::Orientation orientation, int maximum)
{
    // Lowering the maximum below the value brings the value down, and valueChanged moves the canvas.
    bar(orientation)->setMaximum(std::max(0, maximum));
}

void MainWindow::setScrollValue(Qt::Orientation orientation, int value) { bar(orientation)->setValue(value); }

void MainWindow::followHorizontalBar(int value) { setCanvasLeft(CanvasEdgeForBar(value)); }

void MainWindow::followVerticalBar(int value) { setCanvasTop(CanvasEdgeForBar(value)); }

void MainWindow::pressCanvas() { m_canvasView->setHand(CanvasView::Hand::Closed); }

void MainWindow::releaseCanvas() { m_canvasView->setHand(CanvasView::Hand::Open); }

// The drag step: while the closed hand holds the canvas, every sixth movement scrolls
// by ten times that movement's own displacement.
void MainWindow::dragCanvas(float x, float y)
{
    if (!m_canvasView->grabbed())
        return;
    const double dx = DragDisplacement(m_lastDragX, x);
    const double dy = DragDisplacement(m_lastDragY, y);
    ++m_moveCount;
    if (m_moveCount > MovesPerScrollStep && !m_panBusy) {
        m_panBusy = true;
        m_verticalBar->setValue(StepScrollValue(m_verticalBar->value(), dy, m_verticalBar->maximum()));
        m_horizontalBar->setValue(StepScrollValue(m_horizontalBar->value(), dx, m_horizontalBar->maximum()));
        m_moveCount = 0;
        // The moved canvas repaints and queued input is handled; a movement handled
        // meanwhile only counts and records, as m_panBusy is still set.
        QCoreApplication::processEvents();
        m_panBusy = false;
    }
    m_lastDragX = RecordedPosition(x);
    m_lastDragY = RecordedPosition(y);
}

// The wheel scrolls the drawing, across with Shift; with Ctrl it zooms about the pointer.
void MainWindow::turnWheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPointF at)
{
    if (modifiers & Qt::ControlModifier) {
        // A fine wheel turns in parts of a notch; each whole notch zooms once.
        m_zoomTurn += angleDelta.y();
        const int notches = m_zoomTurn / WheelNotch;
        m_zoomTurn -= notches * WheelNotch;
        if (notches != 0)
            zoom(notches, at);
        return;
    }
    if ((modifiers & Qt::ShiftModifier) && angleDelta.x() == 0)
        angleDelta = QPoint(angleDelta.y(), 0);
    if (angleDelta.x() != 0)
        m_horizontalBar->setValue(WheelScrollValue(m_horizontalBar->value(), angleDelta.x(), m_horizontalBar->maximum()));
    if (angleDelta.y() != 0)
        m_verticalBar->setValue(WheelScrollValue(m_verticalBar->value(), angleDelta.y(), m_verticalBar->maximum()));
}
