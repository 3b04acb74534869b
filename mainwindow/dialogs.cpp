#include "dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

Dialogs Dialogs::standard()
{
    Dialogs d;
    // No initial name, folder, default extension or options: the commands set only a title and a filter.
    d.openFileName = [](QWidget *parent, const QString &title, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    };
    d.saveFileName = [](QWidget *parent, const QString &title, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, title, QString(), filter);
    };
    d.chooseColor = [](QWidget *parent) -> std::optional<QColor> {
        // An invalid colour is the dialog's cancel; any valid one, black too, is a choice.
        const QColor chosen = QColorDialog::getColor(Qt::white, parent);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    d.warn = [](QWidget *parent, const QString &title, const QString &text) {
        QMessageBox::warning(parent, title, text);
    };
    return d;
}
