#include "picture_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <iterator>

namespace {
using LineWeights = DrawingSettings::LineWeights;

// In the order the lineweights choice lists them.
constexpr LineWeights WeightChoices[] = {LineWeights::Auto, LineWeights::On, LineWeights::Off};
} // namespace

PictureControls::PictureControls(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pictureControls"));
    // As wide as its controls: the status bar's message takes the rest.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(6);

    m_layouts = new QComboBox(this);
    m_layouts->setObjectName(QStringLiteral("layoutChooser"));
    m_layouts->setToolTip(tr("Model space, or a sheet of the drawing as it is plotted."));
    m_layouts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_layouts->hide();

    m_dpiLabel = new QLabel(tr("dpi"), this);
    m_dpiBox = new QLineEdit(this);
    m_dpiBox->setObjectName(QStringLiteral("dpiBox"));
    m_dpiBox->setFixedWidth(48);
    m_dpiLabel->setBuddy(m_dpiBox);
    const QString dpiTip = tr("Pixels per inch of the drawing: entering it sets the DXF multiplier.");
    m_dpiLabel->setToolTip(dpiTip);
    m_dpiBox->setToolTip(dpiTip);

    m_drawingColors = new QCheckBox(tr("Drawing colours"), this);
    m_drawingColors->setObjectName(QStringLiteral("drawingColorsBox"));
    m_drawingColors->setToolTip(tr("Each entity in the drawing's own colour; colour 7 in the line colour."));

    m_linetypes = new QCheckBox(tr("Linetypes"), this);
    m_linetypes->setObjectName(QStringLiteral("linetypesBox"));
    m_linetypes->setToolTip(tr("Lines dashed and dotted as their linetypes say."));
    m_linetypes->setChecked(true);

    m_lineWeights = new QComboBox(this);
    m_lineWeights->setObjectName(QStringLiteral("lineWeightsChoice"));
    m_lineWeights->addItem(tr("Lineweights as drawn"));
    m_lineWeights->addItem(tr("Lineweights on"));
    m_lineWeights->addItem(tr("Lineweights off"));
    m_lineWeights->setToolTip(tr("Lines as wide as their lineweights: as the drawing shows them, always or never."));

    row->addWidget(m_layouts);
    row->addWidget(m_dpiLabel);
    row->addWidget(m_dpiBox);
    row->addWidget(m_drawingColors);
    row->addWidget(m_linetypes);
    row->addWidget(m_lineWeights);

    // Only the user's changes redraw: setSwitches() blocks these.
    connect(m_drawingColors, &QCheckBox::toggled, this, &PictureControls::switched);
    connect(m_linetypes, &QCheckBox::toggled, this, &PictureControls::switched);
    connect(m_lineWeights, &QComboBox::currentIndexChanged, this, &PictureControls::switched);
    connect(m_layouts, &QComboBox::currentIndexChanged, this, &PictureControls::layoutChosen);
}

void PictureControls::setLayouts(const QStringList &names)
{
    const QSignalBlocker quiet(m_layouts);
    m_layouts->clear();
    m_layouts->addItems(names);
    m_layouts->setCurrentIndex(0);
    m_layouts->setVisible(names.size() > 1);
}

QString PictureControls::layout() const { return m_layouts->currentIndex() > 0 ? m_layouts->currentText() : QString(); }

void PictureControls::setLayout(const QString &name)
{
    const QSignalBlocker quiet(m_layouts);
    m_layouts->setCurrentIndex(name.isEmpty() ? 0 : std::max(0, m_layouts->findText(name)));
}

PictureControls::Switches PictureControls::switches() const
{
    return Switches{
        .drawingColors = m_drawingColors->isChecked(),
        .linetypes = m_linetypes->isChecked(),
        .lineWeights = WeightChoices[std::max(0, m_lineWeights->currentIndex())],
    };
}

void PictureControls::setSwitches(const Switches &switches)
{
    const QSignalBlocker colors(m_drawingColors), types(m_linetypes), weights(m_lineWeights);
    m_drawingColors->setChecked(switches.drawingColors);
    m_linetypes->setChecked(switches.linetypes);
    for (int i = 0; i < int(std::size(WeightChoices)); ++i) {
        if (WeightChoices[i] == switches.lineWeights)
            m_lineWeights->setCurrentIndex(i);
    }
}

QList<QWidget *> PictureControls::focusOrder() const
{
    return {m_layouts, m_dpiBox, m_drawingColors, m_linetypes, m_lineWeights};
}

QString PictureControls::lineWeightsName(LineWeights weights)
{
    switch (weights) {
    case LineWeights::On: return QStringLiteral("on");
    case LineWeights::Off: return QStringLiteral("off");
    case LineWeights::Auto: break;
    }
    return QStringLiteral("auto");
}

LineWeights PictureControls::lineWeightsNamed(const QString &name)
{
    if (name == QLatin1String("on"))
        return LineWeights::On;
    if (name == QLatin1String("off"))
        return LineWeights::Off;
    return LineWeights::Auto;
}
