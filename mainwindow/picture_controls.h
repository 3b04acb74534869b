#pragma once

#include "drawing_settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The row of settings beyond the designed ones, at the right of the status bar: the layout drawn (where
// the drawing has sheets), the dpi that stands for the multiplier, the drawing's own colours, linetypes
// and lineweights.
class PictureControls : public QWidget
{
    Q_OBJECT

public:
    // What the check boxes and the lineweights choice say, as a picture was drawn with them.
    struct Switches
    {
        bool drawingColors = false;
        bool linetypes = true;
        DrawingSettings::LineWeights lineWeights = DrawingSettings::LineWeights::Auto;
        bool operator==(const Switches &) const = default;
    };

    explicit PictureControls(QWidget *parent = nullptr);

    Switches switches() const;
    /// Sets the boxes without telling switched().
    void setSwitches(const Switches &switches);

    QLineEdit *dpiBox() const { return m_dpiBox; }

    /// Offers `names` (Model first, then the sheets) and shows Model; the chooser shows only where there
    /// is a sheet to choose. Does not tell layoutChosen().
    void setLayouts(const QStringList &names);
    /// The layout chosen: empty for Model.
    QString layout() const;
    /// Shows `name` chosen (empty: Model) without telling layoutChosen().
    void setLayout(const QString &name);
    /// The controls in keyboard order.
    QList<QWidget *> focusOrder() const;

    /// The lineweights choice as the memory keeps it: "auto", "on" or "off".
    static QString lineWeightsName(DrawingSettings::LineWeights weights);
    /// The choice `name` names; Auto for anything else.
    static DrawingSettings::LineWeights lineWeightsNamed(const QString &name);

signals:
    /// A check box or the lineweights choice was changed by the user.
    void switched();
    /// Another layout was chosen by the user.
    void layoutChosen();

private:
    QComboBox *m_layouts = nullptr;
    QLabel *m_dpiLabel = nullptr;
    QLineEdit *m_dpiBox = nullptr;
    QCheckBox *m_drawingColors = nullptr;
    QCheckBox *m_linetypes = nullptr;
    QComboBox *m_lineWeights = nullptr;
};
