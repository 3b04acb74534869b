#pragma once

#include "canvas_view.h"
#include "conversion_run.h"
#include "conversion_state.h"
#include "dialogs.h"
#include "drawing_settings.h"
#include "form1_layout.h"
#include "form2.h"
#include "news_link.h"
#include "raster_canvas.h"
#include "viewport.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class Form3;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class Swatch;

// The main window: the open, save and apply commands, the five drawing
// settings, and the viewport in which the canvas is shown and panned. It owns
// the state of the whole run. Conversions run off its thread on copies (see
// ConversionRun); the window takes over their state, canvas and viewport
// results through the Viewport interface, which it serves with its scroll
// bars and canvas.
class Form1 : public QWidget, public Viewport
{
    Q_OBJECT

public:
    /// Builds the window and its controls as designed; nothing is shown yet.
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    /// The start-up sequence: shows the splash window, readies the canvas and the
    /// settings, then hides the splash again. Call once, before the window is first shown.
    void Form_Load();

    /// Opens the DXF file at `path` as the open command does with a chosen file: for a file named
    /// on the command line or dropped on the window. A failure is told in a warning box.
    void openFile(const QString &path);

    /// Replaces the dialogs (file choice, colour choice, warnings, questions), as tests do.
    void setDialogs(Dialogs dialogs);
    /// Replaces where the start-up news link is fetched from, as tests do; call before Form_Load.
    void setNewsSource(NewsSource source);
    /// The news link's target, once Form_Load has run.
    const QString &newsLinkTarget() const { return LinkUrl; }

    /// The conversion state of the run: the open file, the extent, DrawingReady.
    const ConversionState &conversionState() const { return m_state; }
    /// The canvas behind Picture1.
    const RasterCanvas &canvas() const { return *m_canvas; }
    /// The settings as the controls hold them now.
    DrawingSettings settings() const;

    // The viewport as the conversion sees it; positions in twips.
    float canvasLeft() const override;
    float canvasTop() const override;
    void setCanvasLeft(float twips) override;
    void setCanvasTop(float twips) override;
    void setCanvasPointer(Pointer pointer) override;
    void setScrollEnabled(Qt::Orientation bar, bool enabled) override;
    void setScrollMaximum(Qt::Orientation bar, int maximum) override;
    void setScrollValue(Qt::Orientation bar, int value) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createControls();
    QWidget *createControl(const ControlDesign &design, QWidget *container);
    void createLines();
    void setTabOrder();
    void connectControls();
    void createShortcuts();
    QScrollBar *bar(Qt::Orientation orientation) const;

    // Commands.
    void Command1_Click();
    void Command2_Click();
    void Command5_Click();
    void openDrawing(const QString &path, const ConversionState &before);
    bool apply(const std::function<void()> &failed = {});
    void fitToView();
    void zoom(int notches, QPointF at);
    void showFileName();

    // A conversion: run on copies, taken over when it succeeds; `failed` runs before the warning.
    ConversionRun::Outcome convert(ConversionRun &run, const std::function<void()> &failed = {});
    void takeOver(ConversionRun &run);
    void applyViewport(const HeadlessViewport &viewport);

    // Settings.
    void roundSetting(QLineEdit *box);
    void chooseColor(Swatch *swatch);

    // Viewport.
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);
    void Picture1_MouseDown();
    void Picture1_MouseUp();
    void Picture1_MouseMove(float x, float y);
    void Picture1_Wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPointF at);

    ConversionState m_state;
    std::unique_ptr<RasterCanvas> m_canvas = std::make_unique<RasterCanvas>();
    Dialogs m_dialogs;
    QString m_lastFolder;  // where the file dialogs start: the folder of the last file opened or saved
    int m_zoomTurn = 0;    // eighths of a degree of Ctrl+wheel not yet a whole notch
    NewsSource m_news = NewsSource::standard();
    QPointer<Form2> m_about; // the about box while it is open

    // The pan state: the pointer at the last movement of a drag (twips), the
    // movements since the last scroll step, and the guard of a step under way.
    qint32 LastMouseX = 0;
    qint32 LastMouseY = 0;
    int MoveCount = 0;
    bool PanBusy = false;

    // The news link's target, set at start-up.
    QString LinkUrl;

    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    Swatch *Picture2 = nullptr;
    Swatch *Picture3 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QFrame *Frame1 = nullptr;
    CanvasView *Picture1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QWidget *Picture6 = nullptr;
    QWidget *Picture7 = nullptr;
    VBLink *VBLink1 = nullptr;
    Form3 *m_splash = nullptr;
};
