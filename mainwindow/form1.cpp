#include "form1.h"

#include "conversion_error.h"
#include "design_line.h"
#include "design_units.h"
#include "desktop.h"
#include "form1_rules.h"
#include "form3.h"
#include "property_store.h"
#include "site.h"
#include "vblink.h"
#include "numbers.h"
#include "pan_geometry.h"
#include "picture_file.h"
#include "render_drawing.h"
#include "scroll_bar.h"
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

Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_dialogs(Dialogs::standard())
{
    setWindowTitle(QString::fromLatin1(Form1Caption));
    setFixedSize(Form1ClientSize());
    setFont(Form1Font());
    createControls();
    createLines();
    setTabOrder();
    connectControls();
    createShortcuts();
    // A DXF file dropped anywhere on the window opens.
    setAcceptDrops(true);
}

Form1::~Form1() = default;

void Form1::createControls()
{
    for (const ControlDesign &design : Form1Controls()) {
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
    Command1 = qobject_cast<QPushButton *>(named("Command1"));
    Command2 = qobject_cast<QPushButton *>(named("Command2"));
    Command3 = qobject_cast<QPushButton *>(named("Command3"));
    Command4 = qobject_cast<QPushButton *>(named("Command4"));
    Command5 = qobject_cast<QPushButton *>(named("Command5"));
    Label4 = qobject_cast<QLabel *>(named("Label4"));
    Label5 = qobject_cast<QLabel *>(named("Label5"));
    Text1 = qobject_cast<QLineEdit *>(named("Text1"));
    Text2 = qobject_cast<QLineEdit *>(named("Text2"));
    Text3 = qobject_cast<QLineEdit *>(named("Text3"));
    Picture2 = qobject_cast<Swatch *>(named("Picture2"));
    Picture3 = qobject_cast<Swatch *>(named("Picture3"));
    Frame3 = qobject_cast<QGroupBox *>(named("Frame3"));
    Frame1 = qobject_cast<QFrame *>(named("Frame1"));
    Picture1 = qobject_cast<CanvasView *>(named("Picture1"));
    HScroll1 = qobject_cast<QScrollBar *>(named("HScroll1"));
    VScroll1 = qobject_cast<QScrollBar *>(named("VScroll1"));
    Picture6 = named("Picture6");
    Picture7 = named("Picture7");
    VBLink1 = qobject_cast<VBLink *>(named("VBLink1"));

    // The frame's caption stands in the highlight colour.
    QPalette palette = Frame3->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    Frame3->setPalette(palette);

    Picture7->setCursor(HandCursor(CanvasView::Hand::Open));
    Picture6->setCursor(HandCursor(CanvasView::Hand::Closed));
    HScroll1->setPageStep(int(ViewportWidth));
    VScroll1->setPageStep(int(ViewportHeight));
    for (QScrollBar *scrollBar : {HScroll1, VScroll1}) {
        // The keyboard reaches the bars through Tab; a click on one leaves the focus where it is.
        scrollBar->setFocusPolicy(Qt::TabFocus);
        scrollBar->setRange(0, 1);
        scrollBar->setSingleStep(ScrollArrowStep);
    }
}

QWidget *Form1::createControl(const ControlDesign &design, QWidget *container)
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
        store.WriteProperty(QStringLiteral("Font"), DesignFont(QStringLiteral("MS Sans Serif"), 8.25), container->font());
        return VBLink::Create(container, QString::fromLatin1(design.name), store, design.left, design.top);
    }
    case ControlKind::CursorHolder:
        break;
    }
    return new QWidget(container);
}

void Form1::createLines()
{
    for (const LineDesign &design : Form1Lines()) {
        QWidget *container = findChild<QWidget *>(QLatin1String(design.container));
        // Lines lie beneath the controls, as drawings on their container.
        AddDesignLine(container, QLine(design.x1, design.y1, design.x2, design.y2),
                      container->palette().color(design.color))
            ->lower();
    }
}

void Form1::setTabOrder()
{
    std::vector<std::pair<int, QWidget *>> order;
    for (const ControlDesign &design : Form1Controls()) {
        QWidget *control = findChild<QWidget *>(QLatin1String(design.name));
        if (control->focusPolicy() & Qt::TabFocus)
            order.emplace_back(design.tabIndex, control);
    }
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

void Form1::connectControls()
{
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command3, &QPushButton::clicked, this, [] { OpenHelpPage(); });
    connect(Command4, &QPushButton::clicked, this, [this] { ShowAboutBox(this, m_about); });
    connect(VBLink1, &VBLink::Click, this, [this] { OpenNewsLink(LinkUrl); });
    // Enter runs Apply with the text as it stands: the box keeps the focus, so nothing is rounded first.
    for (QLineEdit *box : {Text1, Text2, Text3})
        connect(box, &QLineEdit::returnPressed, this, &Form1::Command5_Click);
    for (QObject *watched : {static_cast<QObject *>(Text2), static_cast<QObject *>(Text3),
                             static_cast<QObject *>(Label4), static_cast<QObject *>(Label5)})
        watched->installEventFilter(this);
    connect(Picture2, &Swatch::clicked, this, [this] { chooseColor(Picture2); });
    connect(Picture3, &Swatch::clicked, this, [this] { chooseColor(Picture3); });
    // Tracking is on, so a thumb being dragged moves the canvas as it goes.
    connect(HScroll1, &QScrollBar::valueChanged, this, &Form1::HScroll1_Change);
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
    connect(Picture1, &CanvasView::pressed, this, &Form1::Picture1_MouseDown);
    connect(Picture1, &CanvasView::released, this, &Form1::Picture1_MouseUp);
    connect(Picture1, &CanvasView::moved, this, &Form1::Picture1_MouseMove);
    connect(Picture1, &CanvasView::wheelTurned, this, &Form1::Picture1_Wheel);
    connect(Picture1, &CanvasView::doubleClicked, this, &Form1::fitToView);
}

void Form1::createShortcuts()
{
    // The buttons' own shortcuts press them visibly, as a click would.
    Command1->setShortcut(QKeySequence::Open);
    Command2->setShortcut(QKeySequence::Save);
    Command3->setShortcut(QKeySequence::HelpContents);
    // Enter on a focused button presses it, as Space does.
    for (QPushButton *button : {Command1, Command2, Command3, Command4, Command5})
        button->setAutoDefault(true);
    auto *fit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    connect(fit, &QShortcut::activated, this, &Form1::fitToView);
}

void Form1::Form_Load()
{
    m_splash = new Form3(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place = m_splash->rect();
        place.moveCenter(screen->availableGeometry().center());
        m_splash->move(place.topLeft());
    }
    m_splash->show();
    QCoreApplication::processEvents();

    m_state.MaxX = m_canvas->width();
    m_state.MaxY = m_canvas->height();
    Picture2->setFillColor(0xFFFFFF);
    Picture3->setFillColor(0x000000);
    m_canvas->setBackColor(Picture3->fillColor());
    m_canvas->setForeColor(Picture2->fillColor());
    m_canvas->setDrawWidth(1);
    Picture1->showCanvas();

    // It may wait for a download while the splash window stays on screen.
    LoadNewsLink(this, VBLink1, LinkUrl, m_news);

    m_splash->hide();
}

void Form1::setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }

void Form1::setNewsSource(NewsSource source) { m_news = std::move(source); }

DrawingSettings Form1::settings() const
{
    return DrawingSettings{
        .multiplier = Text1->text(),
        .drawWidth = Text2->text(),
        .margin = Text3->text(),
        .lineColor = Picture2->fillColor(),
        .backColor = Picture3->fillColor(),
    };
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, with every other window of it.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
    QCoreApplication::quit();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text2 || watched == Text3) {
        if (event->type() == QEvent::FocusOut) {
            // A context menu or another window taking over is no leaving of the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                roundSetting(static_cast<QLineEdit *>(watched));
        }
    } else if (watched == Label4 || watched == Label5) {
        if (event->type() == QEvent::MouseButtonPress && isLeftButton(event))
            return true;
        if (event->type() == QEvent::MouseButtonRelease && isLeftButton(event)) {
            const auto *label = static_cast<QLabel *>(watched);
            if (label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                chooseColor(label == Label4 ? Picture2 : Picture3);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedDrawing(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent *event)
{
    const QString path = DroppedDrawing(*event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended, so that the program it came from is not kept waiting.
    QMetaObject::invokeMethod(this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}

// The open command: choose a DXF file and convert it from scratch.
void Form1::Command1_Click()
{
    const ConversionState before = m_state;
    m_state.DxfFileName.clear();
    const QString chosen = m_dialogs.openFileName(this, QStringLiteral("Vantorel, select a DXF drawing"),
                                                  QStringLiteral("DXF files only (*.dxf)"), m_lastFolder);
    if (chosen.isEmpty())
        return;
    openDrawing(chosen, before);
}

void Form1::openFile(const QString &path) { openDrawing(path, m_state); }

// Converts `path` afresh. Cancelled, the window goes back to `before`; failed, the file stays open with
// the extent of a new drawing on a cleared canvas, so that Apply can try it with other settings.
void Form1::openDrawing(const QString &path, const ConversionState &before)
{
    m_lastFolder = QFileInfo(path).absolutePath();
    ConversionRun run(m_state, settings(), std::make_unique<RasterCanvas>());
    PrepareNewDrawing(run.state, *run.canvas, path);
    const ConversionRun::Outcome outcome = convert(run, [this, &path] {
        PrepareNewDrawing(m_state, *m_canvas, path);
        applyViewport(HeadlessViewport());
        Picture1->showCanvas();
        showFileName();
    });
    if (outcome == ConversionRun::Outcome::Cancelled)
        m_state = before;
    else
        showFileName();
}

// The save command: write the canvas to a BMP file, once a conversion has run.
void Form1::Command2_Click()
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

// The apply command: convert the same file again with the settings as they now stand.
void Form1::Command5_Click() { apply(); }

// True when the drawing was converted again; a failure or a cancel leaves the window as it was.
// `failed` runs before a failure is told.
bool Form1::apply(const std::function<void()> &failed)
{
    if (m_state.DxfFileName.isEmpty()) {
        // No drawing: the canvas is only cleared.
        m_canvas->clear();
        Picture1->showCanvas();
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
void Form1::fitToView()
{
    if (m_state.DxfFileName.isEmpty())
        return;
    ConversionRun run(m_state, settings(), std::make_unique<RasterCanvas>());
    run.fitToViewport();
    if (convert(run) != ConversionRun::Outcome::Converted)
        return;
    Text1->setText(run.settings.multiplier);
    // The drawing stands from the canvas's left edge up from its bottom edge.
    HScroll1->setValue(0);
    VScroll1->setValue(VScroll1->maximum());
}

// Ctrl+wheel: a multiplier `notches` steps larger or smaller, applied, with the drawing's point at
// `at` (twips from the canvas's corner) kept under the pointer.
void Form1::zoom(int notches, QPointF at)
{
    const QString typed = Text1->text();
    double before = 0;
    if (m_state.DxfFileName.isEmpty() || !ParseSettingNumber(typed, before) || !(before > 0))
        return;
    Text1->setText(MultiplierText(ZoomedMultiplier(before, notches)));
    double after = 0;
    ParseSettingNumber(Text1->text(), after);
    const float height = m_canvas->height();
    const int h = HScroll1->value(), v = VScroll1->value();
    const auto restore = [this, &typed] { Text1->setText(typed); };
    if (!apply(restore)) {
        restore();
        return;
    }
    // x grows from the canvas's left edge; y is flipped about its bottom edge.
    const double ratio = after / before;
    HScroll1->setValue(AnchoredScrollValue(h, at.x(), at.x() * ratio, HScroll1->maximum()));
    VScroll1->setValue(
        AnchoredScrollValue(v, at.y(), double(m_canvas->height()) - (double(height) - at.y()) * ratio, VScroll1->maximum()));
}

void Form1::showFileName()
{
    Picture1->setToolTip(m_state.DxfFileName);
    setWindowTitle(tr("%1 - %2").arg(QFileInfo(m_state.DxfFileName).fileName(), QString::fromLatin1(Form1Caption)));
}

ConversionRun::Outcome Form1::convert(ConversionRun &run, const std::function<void()> &failed)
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

void Form1::takeOver(ConversionRun &run)
{
    m_state = run.state;
    // The view moves to the new canvas before the old one goes.
    Picture1->setCanvas(*run.canvas);
    m_canvas = std::move(run.canvas);
    applyViewport(run.viewport);
}

void Form1::applyViewport(const HeadlessViewport &viewport)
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

void Form1::roundSetting(QLineEdit *box) { box->setText(RoundedSettingText(box->text())); }

void Form1::chooseColor(Swatch *swatch)
{
    if (const std::optional<QColor> chosen = m_dialogs.chooseColor(this))
        swatch->setFillColor(ToRgb(*chosen));
}

QScrollBar *Form1::bar(Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? HScroll1 : VScroll1;
}

float Form1::canvasLeft() const { return Picture1->left(); }

float Form1::canvasTop() const { return Picture1->top(); }

void Form1::setCanvasLeft(float twips) { Picture1->setLeft(twips); }

void Form1::setCanvasTop(float twips) { Picture1->setTop(twips); }

void Form1::setCanvasPointer(Pointer pointer)
{
    if (pointer == Pointer::OpenHand)
        Picture1->setHand(CanvasView::Hand::Open);
    Picture1->setCustomPointer(pointer == Pointer::OpenHand);
}

void Form1::setScrollEnabled(Qt::Orientation orientation, bool enabled) { bar(orientation)->setEnabled(enabled); }

void Form1::setScrollMaximum(Qt::Orientation orientation, int maximum)
{
    // Lowering the maximum below the value brings the value down, and valueChanged moves the canvas.
    bar(orientation)->setMaximum(std::max(0, maximum));
}

void Form1::setScrollValue(Qt::Orientation orientation, int value) { bar(orientation)->setValue(value); }

void Form1::HScroll1_Change(int value) { setCanvasLeft(CanvasEdgeForBar(value)); }

void Form1::VScroll1_Change(int value) { setCanvasTop(CanvasEdgeForBar(value)); }

void Form1::Picture1_MouseDown() { Picture1->setHand(CanvasView::Hand::Closed); }

void Form1::Picture1_MouseUp() { Picture1->setHand(CanvasView::Hand::Open); }

// The drag step: while the closed hand holds the canvas, every sixth movement scrolls
// by ten times that movement's own displacement.
void Form1::Picture1_MouseMove(float x, float y)
{
    if (!Picture1->grabbed())
        return;
    const double dx = DragDisplacement(LastMouseX, x);
    const double dy = DragDisplacement(LastMouseY, y);
    ++MoveCount;
    if (MoveCount > MovesPerScrollStep && !PanBusy) {
        PanBusy = true;
        VScroll1->setValue(StepScrollValue(VScroll1->value(), dy, VScroll1->maximum()));
        HScroll1->setValue(StepScrollValue(HScroll1->value(), dx, HScroll1->maximum()));
        MoveCount = 0;
        // The moved canvas repaints and queued input is handled; a movement handled
        // meanwhile only counts and records, as PanBusy is still set.
        QCoreApplication::processEvents();
        PanBusy = false;
    }
    LastMouseX = RecordedPosition(x);
    LastMouseY = RecordedPosition(y);
}

// The wheel scrolls the drawing, across with Shift; with Ctrl it zooms about the pointer.
void Form1::Picture1_Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPointF at)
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
        HScroll1->setValue(WheelScrollValue(HScroll1->value(), angleDelta.x(), HScroll1->maximum()));
    if (angleDelta.y() != 0)
        VScroll1->setValue(WheelScrollValue(VScroll1->value(), angleDelta.y(), VScroll1->maximum()));
}
