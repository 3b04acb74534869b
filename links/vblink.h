#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class PropertyStore;

// A caption shown as a web-style link: blue while unvisited, purple once
// State marks it visited, underlined while the pointer is over it or while
// it holds the focus. It only raises Click; its window decides what a click
// does. It always has exactly the size of its caption.
class VBLink : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int State READ State WRITE SetState)

public:
    /// Text colour while unvisited, 0x00BBGGRR.
    static constexpr quint32 UnvisitedColor = 0xFF0000;
    /// Text colour once visited, 0x00BBGGRR.
    static constexpr quint32 VisitedColor = 0x800080;

    /// Creates a link without caption; its window then runs UserControl_InitProperties
    /// or UserControl_ReadProperties, or uses Create instead. Never fails.
    explicit VBLink(QWidget *container = nullptr);

    /// Creates the link `name` on `container` from `store`, with its top-left
    /// corner at `leftTwips`, `topTwips`, then fits it to its caption. Never fails.
    static VBLink *Create(QWidget *container, const QString &name, const PropertyStore &store, int leftTwips,
                          int topTwips);

    /// Returns a copy of the caption text. Never fails.
    QString Caption() const;
    /// Sets the caption text, then fits the size and repaints. Never fails.
    void SetCaption(const QString &caption);

    /// Returns the drawing font itself: changing it changes what is drawn, but
    /// the size is fitted again only at the next SetCaption or SetFont.
    QFont &Font();
    /// Sets the drawing font, then fits the size and repaints. Never fails.
    void SetFont(const QFont &font);

    /// Returns the state: 0 unvisited, anything else visited. Never fails.
    int State() const;
    /// Sets the state and the matching text colour, then repaints; the size stays. Never fails.
    void SetState(int state);

    /// Returns the current text colour. Never fails.
    QColor ForeColor() const;

    /// Returns whether the caption is currently drawn underlined. Never fails.
    bool Underlined() const;

    /// First placement in a window: the caption becomes the instance's name and the font the container's.
    void UserControl_InitProperties();
    /// Creation from saved properties: "Caption", "Font" and "State", each with its default.
    void UserControl_ReadProperties(const PropertyStore &store);
    /// Saves "Caption", "Font" and "State"; a value equal to its default is not stored.
    void UserControl_WriteProperties(PropertyStore &store) const;
    /// Fits the size to the caption's extent in the current font (pixels here, twips ÷ 15 in the layouts).
    void UserControl_Resize();
    /// Draws the caption at the top-left corner; does nothing while Initializing.
    void UserControl_Paint();
    /// Starts the hover on the first movement and ends it when the pointer is outside; edges count as inside.
    void UserControl_MouseMove();
    /// Eats Enter (code 13, set to 0) and raises Click for it; other codes pass unchanged.
    void UserControl_KeyPress(qint16 &KeyAscii);
    /// Underlines the caption while the link holds the focus.
    void UserControl_EnterFocus();
    /// Removes the underline and ends the hover; a held mouse capture is kept.
    void UserControl_ExitFocus();
    /// Raises Click; the link never changes its own State.
    void UserControl_Click();

    /// The pointer is over the link and the link holds the mouse capture.
    bool Hovering = false;
    /// Set while the properties are initialised or read: fitting and painting then do nothing.
    bool Initializing = false;

signals:
    /// Occurs when user clicks on control.
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString DefaultCaption() const;
    QFont DefaultFont() const;
    void SetUnderline(bool on);
    void Repaint();

    QString caption_;
    int state_ = 0;
    QFont font_;
    QColor foreColor_;
};
