#pragma once

#include "about_box.h"
#include "canvas_view.h"
#include "conversion_run.h"
#include "conversion_state.h"
#include "dialogs.h"
#include "drawing_settings.h"
#include "main_window_layout.h"
#include "manual_window.h"
#include "news_link.h"
#include "picture_controls.h"
#include "raster_canvas.h"
#include "viewport.h"

#include <QPointer>
#include <QMainWindow>

#include <functional>
#include <memory>

class SplashWindow;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QDockWidget;
class QListWidget;
class QListWidgetItem;
class QSettings;
class LinkLabel;
class Swatch;

// The main window: the open, save and apply commands, the five drawing
// settings, and the viewport in which the canvas is shown and panned. It owns
// the state of the whole run. Conversions run off its thread on copies (see
// ConversionRun); the window takes over their state, canvas and viewport
// results through the Viewport interface, which it serves with its scroll
// bars and canvas.
class MainWindow : public QMainWindow, public Viewport
{
    Q_OBJECT

public:
    /// Builds the window and its controls as designed; nothing is shown yet.
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /// The start-up sequence: shows the splash window, readies the canvas and the settings, starts
    /// the news request in the background, then hides the splash again. Call once, before the window
    /// is first shown; it never waits on the network.
    void load();

    /// Opens the DXF file at `path` as the open command does with a chosen file: for a file named
    /// on the command line or dropped on the window. A failure is told in a warning box.
    void openFile(const QString &path);

    /// Replaces the dialogs (file choice, colour choice, warnings, questions), as tests do.
    void setDialogs(Dialogs dialogs);
    /// Replaces where the start-up news link is fetched from, as tests do; call before load.
    void setNewsSource(NewsSource source);
    /// Where the window remembers its size and last settings between runs: an INI file at `path`, as
    /// tests use; call before load. Without it, the user's own settings of the program.
    void setMemory(const QString &path);
    /// The news link's target, once load has run.
    const QString &newsLinkTarget() const { return m_newsTarget; }

    /// The conversion state of the run: the open file, the extent, DrawingReady.
    const ConversionState &conversionState() const { return m_state; }
    /// The canvas that the view shows.
    const RasterCanvas &canvas() const { return *m_canvas; }
    /// The settings as the controls hold them now.
    DrawingSettings settings() const;
    /// What the status bar says now.
    QString statusText() const;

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
    void open();
    void save();
    void openDrawing(const QString &path, const ConversionState &before);
    bool apply(const std::function<void()> &failed = {});
    bool redrawInPlace();
    void fitToView();
    void zoom(int notches, QPointF at);
    void zoomAboutCentre(int notches);
    void showFileName();
    void showPictureSize();
    void showPointer(float x, float y);
    void showStatus();

    // A conversion: run on copies, taken over when it succeeds; `failed` runs before the warning.
    // `tell` false leaves a failure untold, for the caller to tell its own way.
    ConversionRun::Outcome convert(ConversionRun &run, const std::function<void()> &failed = {}, bool tell = true);
    void takeOver(ConversionRun &run);
    void applyViewport(const HeadlessViewport &viewport);
    void fitBarsToView();
    void createLayersPanel();
    void listLayers();
    void switchLayer(QListWidgetItem *item);
    void followSize();

    // Settings.
    void roundSetting(QLineEdit *box);
    void followMultiplier(const QString &text);
    void followDpi(const QString &text);
    void showScale();
    void switchPicture();
    void chooseLayout();
    void opened(const QStringList &layouts);
    std::unique_ptr<QSettings> openMemory() const;
    void recall();
    void remember() const;
    void chooseColor(Swatch *swatch);

    // Viewport.
    void followHorizontalBar(int value);
    void followVerticalBar(int value);
    void pressCanvas(float x, float y);
    void releaseCanvas();
    void dragCanvas(float x, float y);
    void turnWheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPointF at);

    ConversionState m_state;
    std::unique_ptr<RasterCanvas> m_canvas = std::make_unique<RasterCanvas>();
    Dialogs m_dialogs;
    QString m_lastFolder;  // where the file dialogs start: the folder of the last file opened or saved
    int m_zoomTurn = 0;    // eighths of a degree of Ctrl+wheel not yet a whole notch
    int m_pendingNotches = 0; // notches turned while a zoom was converting, for the next one
    QPointF m_pendingAt;      // where the pointer stood at the last of them
    bool m_converting = false;
    QPointer<ManualWindow> m_manual; // the manual while it is open
    QStatusBar *m_statusBar = nullptr;
    QWidget *m_designArea = nullptr;  // the designed controls, at their designed places
    QDockWidget *m_layersPanel = nullptr;
    QListWidget *m_layerList = nullptr;
    LayerSwitches m_layerSwitches;    // the layers panel's boxes where they differ from the file
    QString m_pictureText; // the picture's size, as the status bar says it
    QString m_pointerText; // the pointer's place in drawing units
    QString m_noteText;    // the last zoom's note, such as the size limit
    NewsSource m_news = NewsSource::standard();
    QPointer<AboutBox> m_about; // the about box while it is open
    PictureControls *m_pictureControls = nullptr;
    bool m_byDpi = false; // the dpi box, typed last, sets the multiplier; else the multiplier box holds
    PictureControls::Switches m_shownSwitches; // as the picture shown was drawn
    QString m_shownLayout;                     // the layout the picture shown is of; empty: Model
    QString m_memoryPath; // empty: the user's own settings

    // The pan state: the pointer at the last movement of a drag (twips), the
    // movements since the last scroll step, and the guard of a step under way.
    qint32 m_lastDragX = 0;
    qint32 m_lastDragY = 0;
    int m_moveCount = 0;
    bool m_panBusy = false;
    bool m_fitToDrawing = false; // since the last fit, pictures hold just the drawing, as --fit makes them

    // The news link's target, set at start-up.
    QString m_newsTarget;

    QPushButton *m_openButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_aboutButton = nullptr;
    QPushButton *m_applyButton = nullptr;
    QLabel *m_lineColorLabel = nullptr;
    QLabel *m_backColorLabel = nullptr;
    QLineEdit *m_multiplierBox = nullptr;
    QLineEdit *m_drawWidthBox = nullptr;
    QLineEdit *m_marginBox = nullptr;
    Swatch *m_lineColorSwatch = nullptr;
    Swatch *m_backColorSwatch = nullptr;
    QGroupBox *m_drawingFrame = nullptr;
    QFrame *m_viewport = nullptr;
    CanvasView *m_canvasView = nullptr;
    QScrollBar *m_horizontalBar = nullptr;
    QScrollBar *m_verticalBar = nullptr;
    QWidget *m_closedHandHolder = nullptr;
    QWidget *m_openHandHolder = nullptr;
    LinkLabel *m_newsLink = nullptr;
    SplashWindow *m_splash = nullptr;
};
