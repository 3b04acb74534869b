#include "main_window.h"

#include "aci_palette.h"
#include "conversion_error.h"
#include "design_line.h"
#include "design_units.h"
#include "desktop.h"
#include "link_label.h"
#include "manual_window.h"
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
#include <QSettings>
#include <QDir>
#include <QDockWidget>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
const QString MessageTitle = QStringLiteral("Vantorel");

bool isLeftButton(const QEvent *event)
{
    return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dialogs(Dialogs::standard())
{
    setWindowTitle(QString::fromLatin1(MainWindowCaption));
    setFont(MainWindowFont());
    // The designed area is the window's default and smallest size; the status bar lies below it.
    m_designArea = new QWidget(this);
    m_designArea->setObjectName(QStringLiteral("designArea"));
    m_designArea->setMinimumSize(MainWindowSize());
    m_designArea->installEventFilter(this);
    setCentralWidget(m_designArea);
    createControls();
    createLines();
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(m_statusBar);
    m_pictureControls = new PictureControls(m_statusBar);
    m_statusBar->addPermanentWidget(m_pictureControls);
    createLayersPanel();
    resize(minimumSizeHint());
    followSize();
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
        QWidget *container = design.container ? findChild<QWidget *>(QLatin1String(design.container)) : m_designArea;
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
        control->setProperty("designRect", control->geometry());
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
        QWidget *line = AddDesignLine(container, QLine(design.x1, design.y1, design.x2, design.y2),
                                      container->palette().color(design.color));
        line->lower();
        line->setProperty("designRect", line->geometry());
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
    // The settings beyond the design follow the designed controls.
    QWidget *last = order.back().second;
    for (QWidget *control : m_pictureControls->focusOrder()) {
        QWidget::setTabOrder(last, control);
        last = control;
    }
}

void MainWindow::connectControls()
{
    connect(m_openButton, &QPushButton::clicked, this, &MainWindow::open);
    connect(m_saveButton, &QPushButton::clicked, this, &MainWindow::save);
    connect(m_applyButton, &QPushButton::clicked, this, [this] { apply(); });
    connect(m_helpButton, &QPushButton::clicked, this, [this] { ShowHelp(this, m_manual); });
    connect(m_aboutButton, &QPushButton::clicked, this, [this] { ShowAboutBox(this, m_about); });
    connect(m_newsLink, &LinkLabel::clicked, this, [this] { OpenNewsLink(m_newsTarget); });
    // Enter runs Apply with the text as it stands: the box keeps the focus, so nothing is rounded first.
    for (QLineEdit *box : {m_multiplierBox, m_drawWidthBox, m_marginBox})
        connect(box, &QLineEdit::returnPressed, this, [this] { apply(); });
    for (QObject *watched : {static_cast<QObject *>(m_drawWidthBox), static_cast<QObject *>(m_marginBox),
                             static_cast<QObject *>(m_lineColorLabel), static_cast<QObject *>(m_backColorLabel)})
        watched->installEventFilter(this);
    connect(m_pictureControls->dpiBox(), &QLineEdit::returnPressed, this, [this] { apply(); });
    connect(m_multiplierBox, &QLineEdit::textEdited, this, &MainWindow::followMultiplier);
    connect(m_pictureControls->dpiBox(), &QLineEdit::textEdited, this, &MainWindow::followDpi);
    connect(m_pictureControls, &PictureControls::switched, this, &MainWindow::switchPicture);
    connect(m_pictureControls, &PictureControls::layoutChosen, this, &MainWindow::chooseLayout);
    connect(m_lineColorSwatch, &Swatch::clicked, this, [this] { chooseColor(m_lineColorSwatch); });
    connect(m_backColorSwatch, &Swatch::clicked, this, [this] { chooseColor(m_backColorSwatch); });
    // Tracking is on, so a thumb being dragged moves the canvas as it goes.
    connect(m_horizontalBar, &QScrollBar::valueChanged, this, &MainWindow::followHorizontalBar);
    connect(m_verticalBar, &QScrollBar::valueChanged, this, &MainWindow::followVerticalBar);
    connect(m_canvasView, &CanvasView::pressed, this, &MainWindow::pressCanvas);
    connect(m_canvasView, &CanvasView::released, this, &MainWindow::releaseCanvas);
    connect(m_canvasView, &CanvasView::moved, this, &MainWindow::dragCanvas);
    connect(m_canvasView, &CanvasView::moved, this, &MainWindow::showPointer);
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
    // Ctrl+Plus also without Shift, where plus shares its key with equals.
    for (const QKeySequence &keys : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)}) {
        auto *in = new QShortcut(keys, this);
        connect(in, &QShortcut::activated, this, [this] { zoomAboutCentre(1); });
    }
    auto *out = new QShortcut(QKeySequence::ZoomOut, this);
    connect(out, &QShortcut::activated, this, [this] { zoomAboutCentre(-1); });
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
    recall();
    m_canvas->setBackColor(m_backColorSwatch->fillColor());
    m_canvas->setForeColor(m_lineColorSwatch->fillColor());
    m_canvas->setDrawWidth(1);
    m_canvasView->showCanvas();

    // The news comes when it comes: a silent network delays nothing.
    FetchNewsLink(m_newsLink, m_news, [this](const QString &target) { m_newsTarget = target; });
    showPictureSize();

    m_splash->hide();
}

void MainWindow::setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }

void MainWindow::setNewsSource(NewsSource source) { m_news = std::move(source); }

void MainWindow::setMemory(const QString &path) { m_memoryPath = path; }

DrawingSettings MainWindow::settings() const
{
    const PictureControls::Switches switches = m_pictureControls->switches();
    return DrawingSettings{
        .multiplier = m_multiplierBox->text(),
        .dpi = m_byDpi ? m_pictureControls->dpiBox()->text() : QString(),
        .drawWidth = m_drawWidthBox->text(),
        .margin = m_marginBox->text(),
        .lineColor = m_lineColorSwatch->fillColor(),
        .backColor = m_backColorSwatch->fillColor(),
        .fit = m_fitToDrawing,
        .drawingColors = switches.drawingColors,
        .linetypes = switches.linetypes,
        .lineWeights = switches.lineWeights,
        .layerSwitches = m_layerSwitches,
        .layout = m_pictureControls->layout(),
    };
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    remember();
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
    if (watched == m_designArea && event->type() == QEvent::Resize)
        followSize();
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
    return QMainWindow::eventFilter(watched, event);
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
    const QString chosen = m_dialogs.openFileName(this, QStringLiteral("Vantorel, select a DXF drawing"),
                                                  QStringLiteral("DXF files only (*.dxf)"), m_lastFolder);
    if (chosen.isEmpty())
        return;
    openDrawing(chosen, before);
}

void MainWindow::openFile(const QString &path) { openDrawing(path, m_state); }

// Converts `path` afresh. Failed or cancelled, the earlier drawing, its picture and the title stay. A
// picture too big at this multiplier may be opened at the largest one that fits, with one button.
void MainWindow::openDrawing(const QString &path, const ConversionState &before)
{
    m_lastFolder = QFileInfo(path).absolutePath();
    // A drawing opens as the settings say, its picture from the origin, whatever the last one was fitted to.
    DrawingSettings opening = settings();
    opening.fit = false;
    opening.layerSwitches.clear();
    opening.layout.clear(); // a drawing opens on its model space
    ConversionRun run(m_state, opening, std::make_unique<RasterCanvas>());
    PrepareNewDrawing(run.state, *run.canvas, path);
    run.listLayoutsAfter();
    const ConversionRun::Outcome outcome = convert(run, {}, false);
    if (outcome == ConversionRun::Outcome::Converted) {
        opened(run.layouts);
        showFileName();
        return;
    }
    m_state = before;
    if (outcome != ConversionRun::Outcome::Failed)
        return;
    const QString message = tr("The drawing could not be converted.\n\n%1").arg(run.failure);
    static const QRegularExpression advice(QStringLiteral("(\\S+) is the largest that fits"));
    const QRegularExpressionMatch largest = advice.match(run.failure);
    if (!largest.hasMatch()) {
        m_dialogs.warn(this, MessageTitle, message);
        return;
    }
    const QString multiplier = largest.captured(1);
    if (!m_dialogs.offer(this, MessageTitle, message, tr("Open at %1").arg(multiplier)))
        return;
    const QString typed = m_multiplierBox->text();
    const bool byDpi = std::exchange(m_byDpi, false);
    m_multiplierBox->setText(multiplier);
    opening.multiplier = multiplier;
    opening.dpi.clear();
    ConversionRun again(m_state, opening, std::make_unique<RasterCanvas>());
    PrepareNewDrawing(again.state, *again.canvas, path);
    again.listLayoutsAfter();
    if (convert(again) == ConversionRun::Outcome::Converted) {
        opened(again.layouts);
        showFileName();
    } else {
        m_multiplierBox->setText(typed);
        m_byDpi = byDpi;
    }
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
        // The dialog proposes the drawing's own name, as a BMP file, in the last folder used.
        const QString proposed = QDir(m_lastFolder).filePath(QFileInfo(m_state.DxfFileName).completeBaseName()
                                                             + QStringLiteral(".bmp"));
        const QString chosen = m_dialogs.saveFileName(
            this, QStringLiteral("Vantorel, save"),
            QStringLiteral("As BMP files only (*.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg);;TIFF (*.tif *.tiff)"), proposed);
        if (chosen.isEmpty())
            return;
        path = PictureFileName(chosen);
        // Asked here, about the name the picture is written to; No goes back to the choice of a name.
        if (!QFileInfo::exists(path) ||
            m_dialogs.confirm(this, MessageTitle,
                              tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName())))
            break;
    }
    m_lastFolder = QFileInfo(path).absolutePath();
    try {
        const WaitCursor wait;
        SavePicture(m_canvas->image(), path, PictureFormatOf(path));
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

void MainWindow::zoomAboutCentre(int notches)
{
    const QPointF centre(m_viewport->width() / 2.0 * TwipsPerScreenPixel - canvasLeft(),
                         m_viewport->height() / 2.0 * TwipsPerScreenPixel - canvasTop());
    zoom(notches, centre);
}

// Converts the open drawing afresh at the multiplier that shows its own extents whole in the view.
void MainWindow::fitToView()
{
    if (m_state.DxfFileName.isEmpty())
        return;
    DrawingSettings fitted = settings();
    fitted.fit = true;
    fitted.dpi.clear();
    ConversionRun run(m_state, fitted, std::make_unique<RasterCanvas>());
    run.fitToViewport(m_viewport->size());
    // The fit chooses the multiplier; the dpi box follows it.
    const bool byDpi = std::exchange(m_byDpi, false);
    if (convert(run) != ConversionRun::Outcome::Converted) {
        m_byDpi = byDpi;
        return;
    }
    m_fitToDrawing = true;
    m_multiplierBox->setText(run.settings.multiplier);
    m_horizontalBar->setValue(0);
    m_verticalBar->setValue(0);
}

// Ctrl+wheel: a multiplier `notches` steps larger or smaller, converted from a fresh extent, with the
// drawing's point at `at` (twips from the canvas's corner) kept under the pointer. Notches turned
// meanwhile add up into one more zoom; a picture too big is said in the status bar.
void MainWindow::zoom(int notches, QPointF at)
{
    if (m_converting) {
        m_pendingNotches += notches;
        m_pendingAt = at;
        return;
    }
    const QString typed = m_multiplierBox->text();
    double before = 0;
    if (m_state.DxfFileName.isEmpty() || !ParseSettingNumber(typed, before) || !(before > 0))
        return;
    // A zoom steps the multiplier; the dpi box follows it.
    const bool byDpi = std::exchange(m_byDpi, false);
    m_multiplierBox->setText(MultiplierText(ZoomedMultiplier(before, notches)));
    double after = 0;
    ParseSettingNumber(m_multiplierBox->text(), after);
    // Where the point stands in the view, and in the drawing (twips from the drawing's origin).
    const QPointF inView(at.x() + canvasLeft(), at.y() + canvasTop());
    const QPointF drawn(at.x() - m_state.ShiftX, double(m_state.CanvasHeight) - m_state.ShiftY - at.y());
    ConversionRun run(m_state, settings(), std::make_unique<RasterCanvas>());
    PrepareNewDrawing(run.state, *run.canvas, m_state.DxfFileName);
    m_noteText.clear();
    if (convert(run, {}, false) != ConversionRun::Outcome::Converted) {
        m_multiplierBox->setText(typed);
        m_byDpi = byDpi;
        // The file is the one shown: the note says only why the zoom stopped.
        const QString prefix = m_state.DxfFileName + QStringLiteral(": ");
        if (!run.failure.isEmpty())
            m_noteText = tr("Zoom stopped: %1").arg(run.failure.startsWith(prefix) ? run.failure.mid(prefix.size()) : run.failure);
        showStatus();
    } else {
        // The point's new place on the canvas, put back where it stood in the view; beyond the picture's
        // edge the view shows background rather than let the point move.
        const double ratio = after / before;
        const double x = drawn.x() * ratio + m_state.ShiftX;
        const double y = double(m_state.CanvasHeight) - m_state.ShiftY - drawn.y() * ratio;
        setCanvasLeft(float(inView.x() - x));
        setCanvasTop(float(inView.y() - y));
        const QSignalBlocker h(m_horizontalBar), v(m_verticalBar);
        m_horizontalBar->setValue(int(std::lround(x - inView.x())));
        m_verticalBar->setValue(int(std::lround(y - inView.y())));
    }
    if (m_pendingNotches != 0) {
        const int more = std::exchange(m_pendingNotches, 0);
        zoom(more, m_pendingAt);
    }
}

void MainWindow::showFileName()
{
    m_canvasView->setToolTip(m_state.DxfFileName);
    setWindowTitle(tr("%1 - %2").arg(QFileInfo(m_state.DxfFileName).fileName(), QString::fromLatin1(MainWindowCaption)));
}

ConversionRun::Outcome MainWindow::convert(ConversionRun &run, const std::function<void()> &failed, bool tell)
{
    // The worker's viewport starts where the window's stands, so that it ends as the window's would.
    for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        run.viewport.setScrollMaximum(o, bar(o)->maximum());
        run.viewport.setScrollValue(o, bar(o)->value());
    }
    run.viewport.setCanvasLeft(canvasLeft());
    run.viewport.setCanvasTop(canvasTop());
    m_converting = true;
    const ConversionRun::Outcome outcome = run.run(this);
    m_converting = false;
    switch (outcome) {
    case ConversionRun::Outcome::Converted:
        takeOver(run);
        break;
    case ConversionRun::Outcome::Failed:
        if (failed)
            failed();
        if (tell)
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
    fitBarsToView();
    m_shownSwitches = {run.settings.drawingColors, run.settings.linetypes, run.settings.lineWeights};
    m_shownLayout = run.settings.layout;
    showScale();
    showPictureSize();
}

// The drawing frame and what it holds grow with the window; an edge in the far half of its container
// follows that container's far edge. The controls above keep their places; the news link keeps its
// distance from the bottom.
void MainWindow::followSize()
{
    const QSize design = MainWindowSize();
    const QSize grown(std::max(0, m_designArea->width() - design.width()),
                      std::max(0, m_designArea->height() - design.height()));
    const auto stretch = [](QWidget *widget, QSize containerDesign, QSize by) {
        const QRect r = widget->property("designRect").toRect();
        const auto far = [](int edge, int extent, int delta) { return edge * 2 > extent ? edge + delta : edge; };
        widget->setGeometry(QRect(QPoint(far(r.left(), containerDesign.width(), by.width()),
                                         far(r.top(), containerDesign.height(), by.height())),
                                  QPoint(far(r.right(), containerDesign.width(), by.width()),
                                         far(r.bottom(), containerDesign.height(), by.height()))));
    };
    const QSize frameDesign = m_drawingFrame->property("designRect").toRect().size();
    stretch(m_drawingFrame, design, grown);
    for (QWidget *child : m_drawingFrame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->property("designRect").isValid())
            stretch(child, frameDesign, grown);
    }
    m_newsLink->move(m_newsLink->property("designRect").toRect().left(),
                     m_newsLink->property("designRect").toRect().top() + grown.height());
    fitBarsToView();
}

// The bars cover what of the canvas the view does not show, at whatever size the view has.
void MainWindow::fitBarsToView()
{
    const QSizeF view = QSizeF(m_viewport->size()) * TwipsPerScreenPixel;
    const float extent[2] = {m_canvas->width(), m_canvas->height()};
    const double shown[2] = {view.width(), view.height()};
    bool larger = false;
    for (int i = 0; i < 2; ++i) {
        const Qt::Orientation o = i == 0 ? Qt::Horizontal : Qt::Vertical;
        const double excess = extent[i] - shown[i];
        if (excess > 0) {
            larger = true;
            setScrollEnabled(o, true);
            setScrollMaximum(o, int(std::lround(excess)));
        } else {
            setScrollMaximum(o, 1);
            setScrollValue(o, 0);
        }
        bar(o)->setPageStep(int(shown[i]));
    }
    m_canvasView->setCustomPointer(larger);
}

// A dockable panel of the drawing's layers, each with its colour and an on/off box.
void MainWindow::createLayersPanel()
{
    m_layersPanel = new QDockWidget(tr("Layers"), this);
    m_layersPanel->setObjectName(QStringLiteral("layersPanel"));
    m_layerList = new QListWidget(m_layersPanel);
    m_layerList->setObjectName(QStringLiteral("layerList"));
    m_layersPanel->setWidget(m_layerList);
    addDockWidget(Qt::RightDockWidgetArea, m_layersPanel);
    // It shows once a drawing with layers is open, so that the window starts at its designed size.
    m_layersPanel->hide();
    connect(m_layerList, &QListWidget::itemChanged, this, &MainWindow::switchLayer);
}

// The open drawing's layers as its file lists them, on or off as it says.
void MainWindow::listLayers()
{
    const QSignalBlocker quiet(m_layerList);
    m_layerList->clear();
    for (const LayerRow &row : m_state.Definitions.layers.rows()) {
        auto *item = new QListWidgetItem(QString::fromUtf8(row.name), m_layerList);
        item->setData(Qt::UserRole, row.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(row.layer.hidden() ? Qt::Unchecked : Qt::Checked);
        const Rgb color = row.layer.trueColor >= 0 ? FromTrueColor(quint32(row.layer.trueColor))
                                                   : AciColor(row.layer.color, m_state.LineColor);
        QPixmap swatch(12, 12);
        swatch.fill(ToQColor(color));
        item->setIcon(QIcon(swatch));
    }
    if (m_layerList->count() > 0 && !m_layersPanel->isVisible()) {
        m_layersPanel->show();
        // The window grows by the panel where the screen has room, rather than squeeze the panel to a
        // strip in which no layer's name can be read.
        constexpr int PanelWidth = 180;
        const QScreen *screen = this->screen();
        const bool room = screen && frameGeometry().width() + PanelWidth <= screen->availableGeometry().width();
        if (room && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            resize(width() + PanelWidth, height());
        resizeDocks({m_layersPanel}, {PanelWidth}, Qt::Horizontal);
    }
}

// A box switched: the drawing is converted again with the layer on or off; a failure puts the box back.
void MainWindow::switchLayer(QListWidgetItem *item)
{
    const QByteArray name = item->data(Qt::UserRole).toByteArray().toUpper();
    const LayerSwitches before = m_layerSwitches;
    m_layerSwitches.insert(name, item->checkState() == Qt::Checked);
    if (!redrawInPlace()) {
        m_layerSwitches = before;
        const QSignalBlocker quiet(m_layerList);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void MainWindow::showPictureSize()
{
    const QImage &image = m_canvas->image();
    m_pictureText.clear();
    if (m_state.DrawingReady != 0) {
        const double dpi = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96;
        const double mm = 25.4 / dpi;
        m_pictureText = tr("%1 x %2 pixels, %3 x %4 mm at %5 dpi")
                            .arg(image.width())
                            .arg(image.height())
                            .arg(image.width() * mm, 0, 'f', 1)
                            .arg(image.height() * mm, 0, 'f', 1)
                            .arg(std::lround(dpi));
    }
    showStatus();
}

// The pointer at `x`, `y` (twips from the canvas's corner), in drawing units.
void MainWindow::showPointer(float x, float y)
{
    double multiplier = 0;
    if (m_state.DrawingReady == 0 || !ParseSettingNumber(m_state.DxfMultiplier, multiplier) || !(multiplier > 0)) {
        m_pointerText.clear();
    } else {
        const double unit = multiplier * TwipsPerScreenPixel;
        const double ux = (x - m_state.ShiftX) / unit;
        const double uy = (double(m_state.CanvasHeight) - m_state.ShiftY - y) / unit;
        m_pointerText = tr("x %1  y %2").arg(ux, 0, 'f', 3).arg(uy, 0, 'f', 3);
    }
    showStatus();
}

void MainWindow::showStatus()
{
    m_statusBar->showMessage(statusText());
}

QString MainWindow::statusText() const
{
    QStringList parts;
    for (const QString *part : {&m_pictureText, &m_pointerText, &m_noteText}) {
        if (!part->isEmpty())
            parts << *part;
    }
    return parts.join(QStringLiteral("   |   "));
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

namespace {
// A dpi as its box shows it: four significant digits, whole numbers from 1000 on.
QString DpiText(double dpi)
{
    return dpi >= 1000 ? QString::number(std::round(dpi), 'f', 0) : QString::number(dpi, 'g', 4);
}

// Millimetres of paper per drawing unit at `scale`.
double MillimetresPerUnit(const PictureScale &scale) { return scale.unit.millimetres * scale.plotScale; }
} // namespace

// A multiplier typed: it holds again, and the dpi box says what it makes of the drawing's unit.
void MainWindow::followMultiplier(const QString &text)
{
    m_byDpi = false;
    double multiplier = 0;
    if (m_state.DrawingReady != 0 && ParseSettingNumber(text, multiplier) && multiplier > 0)
        m_pictureControls->dpiBox()->setText(DpiText(multiplier / MillimetresPerUnit(m_state.Scale) * 25.4));
}

// A dpi typed: it sets the multiplier at the next conversion, and, once the drawing's unit is known,
// the multiplier box shows the multiplier it makes, to three digits as a zoom shows it; the conversion
// takes the dpi itself, so that the picture records the dpi typed. An emptied box leaves the multiplier to its own box.
void MainWindow::followDpi(const QString &text)
{
    m_byDpi = !text.trimmed().isEmpty();
    double dpi = 0;
    if (m_byDpi && m_state.DrawingReady != 0 && ParseSettingNumber(text, dpi) && dpi > 0)
        m_multiplierBox->setText(MultiplierText(dpi * MillimetresPerUnit(m_state.Scale) / 25.4));
}

// After a conversion: the box that was not typed in says what the other made, with the drawing's unit
// as the conversion resolved it.
void MainWindow::showScale()
{
    const double perMillimetre = m_state.Scale.pixelsPerMillimetre();
    if (!(perMillimetre > 0))
        return;
    if (m_byDpi) {
        double multiplier = 0;
        if (ParseSettingNumber(m_state.Scale.multiplier, multiplier))
            m_multiplierBox->setText(MultiplierText(multiplier));
    } else {
        m_pictureControls->dpiBox()->setText(DpiText(perMillimetre * 25.4));
    }
}

// A check box or the lineweights choice switched: the open drawing is drawn again at once; a failed or
// cancelled conversion puts the controls back as the picture shown was drawn.
void MainWindow::switchPicture()
{
    if (m_state.DxfFileName.isEmpty())
        return;
    if (!redrawInPlace())
        m_pictureControls->setSwitches(m_shownSwitches);
}

// A drawing just opened: drawn from its origin with the layers as the file has them, and its `layouts`
// offered in the chooser.
void MainWindow::opened(const QStringList &layouts)
{
    m_fitToDrawing = false;
    m_layerSwitches.clear();
    listLayers();
    m_pictureControls->setLayouts(layouts);
}

// Another layout chosen: its sheet (or model space) is drawn from its own origin, as a drawing opens; a
// failed or cancelled conversion puts the chooser back on the layout shown.
void MainWindow::chooseLayout()
{
    if (m_state.DxfFileName.isEmpty())
        return;
    DrawingSettings chosen = settings();
    chosen.fit = false;
    ConversionRun run(m_state, chosen, std::make_unique<RasterCanvas>());
    PrepareNewDrawing(run.state, *run.canvas, m_state.DxfFileName);
    if (convert(run) == ConversionRun::Outcome::Converted)
        m_fitToDrawing = false;
    else
        m_pictureControls->setLayout(m_shownLayout);
}

// Apply, with the view left where it stands: a switch changes how the drawing is drawn, not where one
// looks. The canvas keeps its size, so the place it had is still one it can have.
bool MainWindow::redrawInPlace()
{
    const int across = m_horizontalBar->value();
    const int down = m_verticalBar->value();
    const float left = canvasLeft();
    const float top = canvasTop();
    if (!apply())
        return false;
    const QSignalBlocker h(m_horizontalBar), v(m_verticalBar);
    m_horizontalBar->setValue(across);
    m_verticalBar->setValue(down);
    setCanvasLeft(left);
    setCanvasTop(top);
    return true;
}

std::unique_ptr<QSettings> MainWindow::openMemory() const
{
    if (!m_memoryPath.isEmpty())
        return std::make_unique<QSettings>(m_memoryPath, QSettings::IniFormat);
    return std::make_unique<QSettings>(QStringLiteral("vantorel"), QStringLiteral("vantorel"));
}

// The window's size and the settings as they were when it last closed. A text that is no number is not
// taken, so that a slip made last time does not fail the first conversion.
void MainWindow::recall()
{
    const std::unique_ptr<QSettings> memory = openMemory();
    restoreGeometry(memory->value(QStringLiteral("window/geometry")).toByteArray());
    memory->beginGroup(QStringLiteral("settings"));
    const auto recallNumber = [&](const QString &key, QLineEdit *box) {
        const QString text = memory->value(key).toString();
        if (IsNumericText(text))
            box->setText(text);
        return IsNumericText(text);
    };
    recallNumber(QStringLiteral("multiplier"), m_multiplierBox);
    recallNumber(QStringLiteral("drawWidth"), m_drawWidthBox);
    recallNumber(QStringLiteral("margin"), m_marginBox);
    m_byDpi = recallNumber(QStringLiteral("dpi"), m_pictureControls->dpiBox());
    for (const auto &[key, swatch] : {std::pair{QStringLiteral("lineColor"), m_lineColorSwatch},
                                      std::pair{QStringLiteral("backColor"), m_backColorSwatch}}) {
        const QColor color(memory->value(key).toString());
        if (color.isValid())
            swatch->setFillColor(ToRgb(color));
    }
    PictureControls::Switches switches;
    switches.drawingColors = memory->value(QStringLiteral("drawingColors"), switches.drawingColors).toBool();
    switches.linetypes = memory->value(QStringLiteral("linetypes"), switches.linetypes).toBool();
    switches.lineWeights = PictureControls::lineWeightsNamed(memory->value(QStringLiteral("lineWeights")).toString());
    m_pictureControls->setSwitches(switches);
}

void MainWindow::remember() const
{
    const std::unique_ptr<QSettings> memory = openMemory();
    memory->setValue(QStringLiteral("window/geometry"), saveGeometry());
    memory->beginGroup(QStringLiteral("settings"));
    const auto rememberNumber = [&](const QString &key, const QString &text) {
        if (IsNumericText(text))
            memory->setValue(key, text.trimmed());
    };
    rememberNumber(QStringLiteral("multiplier"), m_multiplierBox->text());
    rememberNumber(QStringLiteral("drawWidth"), m_drawWidthBox->text());
    rememberNumber(QStringLiteral("margin"), m_marginBox->text());
    if (m_byDpi)
        rememberNumber(QStringLiteral("dpi"), m_pictureControls->dpiBox()->text());
    else
        memory->remove(QStringLiteral("dpi"));
    memory->setValue(QStringLiteral("lineColor"), ToQColor(m_lineColorSwatch->fillColor()).name());
    memory->setValue(QStringLiteral("backColor"), ToQColor(m_backColorSwatch->fillColor()).name());
    const PictureControls::Switches switches = m_pictureControls->switches();
    memory->setValue(QStringLiteral("drawingColors"), switches.drawingColors);
    memory->setValue(QStringLiteral("linetypes"), switches.linetypes);
    memory->setValue(QStringLiteral("lineWeights"), PictureControls::lineWeightsName(switches.lineWeights));
}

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

// A new drag starts where the pointer is pressed, not where the last one ended.
void MainWindow::pressCanvas(float x, float y)
{
    m_lastDragX = RecordedPosition(x);
    m_lastDragY = RecordedPosition(y);
    m_canvasView->setHand(CanvasView::Hand::Closed);
}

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
