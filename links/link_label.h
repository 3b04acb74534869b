#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class PropertyStore;

// A caption shown as a web-style link: blue while unvisited, purple once
// its state marks it visited, underlined while the pointer is over it or while
// it holds the focus. It only emits clicked(); its window decides what a click
// does. It always has exactly the size of its caption.
class LinkLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QFont linkFont READ linkFont WRITE setLinkFont)
    Q_PROPERTY(int state READ state WRITE setState)

public:
    /// Text colour while unvisited, 0x00BBGGRR.
    static constexpr quint32 UnvisitedColor = 0xFF0000;
    /// Text colour once visited, 0x00BBGGRR.
    static constexpr quint32 VisitedColor = 0x800080;

    /// Creates a link without caption; its window then runs initProperties
    /// or readProperties, or uses create() instead. Never fails.
    explicit LinkLabel(QWidget *container = nullptr);

    /// Creates the link `name` on `container` from `store`, with its top-left
    /// corner at `leftTwips`, `topTwips`, then fits it to its caption. Never fails.
    static LinkLabel *create(QWidget *container, const QString &name, const PropertyStore &store, int leftTwips,
                             int topTwips);

    /// Returns a copy of the caption text. Never fails.
    QString caption() const;
    /// Sets the caption text, then fits the size and repaints. Never fails.
    void setCaption(const QString &caption);

    /// Returns the drawing font itself: changing it changes what is drawn, but
    /// the size is fitted again only at the next setCaption or setLinkFont.
    QFont &linkFont();
    /// Sets the drawing font, then fits the size and repaints. Never fails.
    void setLinkFont(const QFont &font);

    /// Returns the state: 0 unvisited, anything else visited. Never fails.
    int state() const;
    /// Sets the state and the matching text colour, then repaints; the size stays. Never fails.
    void setState(int state);

    /// Returns the current text colour. Never fails.
    QColor foreColor() const;

    /// Returns whether the caption is currently drawn underlined. Never fails.
    bool underlined() const;

    /// First placement in a window: the caption becomes the instance's name and the font the container's.
    void initProperties();
    /// Creation from saved properties: "Caption", "Font" and "State", each with its default.
    void readProperties(const PropertyStore &store);
    /// Saves "Caption", "Font" and "State"; a value equal to its default is not stored.
    void writeProperties(PropertyStore &store) const;
    /// Fits the size to the caption's extent in the current font (pixels here, twips ÷ 15 in the layouts).
    void fitToCaption();
    /// Draws the caption at the top-left corner; does nothing while initializing.
    void paintCaption();
    /// Starts the hover on the first movement and ends it when the pointer is outside; edges count as inside.
    void trackPointer();
    /// Eats Enter (code 13, set to 0) and emits clicked() for it; other codes pass unchanged.
    void pressKey(qint16 &keyCode);
    /// Underlines the caption while the link holds the focus.
    void enterFocus();
    /// Removes the underline and ends the hover; a held mouse capture is kept.
    void leaveFocus();
    /// Emits clicked(); the link never changes its own state.
    void click();

    /// The pointer is over the link and the link holds the mouse capture.
    bool hovering = false;
    /// Set while the properties are initialised or read: fitting and painting then do nothing.
    bool initializing = false;

signals:
    /// A left click on the link, or Enter while it holds the focus.
    void clicked();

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
    QString defaultCaption() const;
    QFont defaultFont() const;
    void setUnderline(bool on);
    void repaintCaption();

    QString caption_;
    int state_ = 0;
    QFont font_;
    QColor foreColor_;
};
