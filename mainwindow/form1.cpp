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
#include "pan_geometry.h"
#include "picture_file.h"
#include "render_drawing.h"
#include "swatch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <new>
#include <vector>

namespace {
const QString MessageTitle = QStringLiteral("Vantorel");

// An arrow step of a scroll bar, twips; a page step is the viewport's extent.
constexpr int ScrollArrowStep = 450;

// The hourglass for as long as the program is busy in one handler.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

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
        return new CanvasView(m_canvas, container);
    case ControlKind::HScrollBar:
        return new QScrollBar(Qt::Horizontal, container);
    case ControlKind::VScrollBar:
        return new QScrollBar(Qt::Vertical, container);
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

    m_state.MaxX = m_canvas.width();
    m_state.MaxY = m_canvas.height();
    Picture2->setFillColor(0xFFFFFF);
    Picture3->setFillColor(0x000000);
    m_canvas.setBackColor(Picture3->fillColor());
    m_canvas.setForeColor(Picture2->fillColor());
    m_canvas.setDrawWidth(1);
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

// The open command: choose a DXF file and convert it from scratch.
void Form1::Command1_Click()
{
    m_state.DxfFileName.clear();
    const QString chosen = m_dialogs.openFileName(this, QStringLiteral("Vantorel, select a DXF drawing"),
                                                  QStringLiteral("DXF files only (*.dxf)"));
    if (chosen.isEmpty())
        return;
    PrepareNewDrawing(m_state, m_canvas, chosen);
    Picture1->setToolTip(m_state.DxfFileName);
    renderDrawing();
}

// The save command: write the canvas to a BMP file, once a conversion has run.
void Form1::Command2_Click()
{
    if (m_state.DrawingReady == 0) {
        Beep();
        return;
    }
    const QString chosen = m_dialogs.saveFileName(this, QStringLiteral("Vantorel, save"),
                                                  QStringLiteral("As BMP files only (*.bmp)"));
    if (chosen.isEmpty())
        return;
    const QString path = BmpFileName(chosen);
    try {
        const WaitCursor wait;
        SavePicture(m_canvas.image(), path);
    } catch (const ConversionError &error) {
        m_dialogs.warn(this, MessageTitle, QStringLiteral("The picture was not saved.\n\n%1").arg(error.message()));
    }
}

// The apply command: convert the same file again with the settings as they now stand.
void Form1::Command5_Click()
{
    m_canvas.clear();
    renderDrawing();
}

void Form1::renderDrawing()
{
    QString failure;
    {
        const WaitCursor wait;
        try {
            RenderDrawing(m_state, settings(), m_canvas, *this);
        } catch (const ConversionError &error) {
            failure = error.message();
        } catch (const std::bad_alloc &) {
            failure = QStringLiteral("%1: there is not enough memory for the picture; try a smaller multiplier")
                          .arg(m_state.DxfFileName);
        }
        // What was drawn so far shows, also after a failure.
        Picture1->showCanvas();
    }
    if (!failure.isEmpty())
        m_dialogs.warn(this, MessageTitle, QStringLiteral("The drawing could not be converted.\n\n%1").arg(failure));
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
