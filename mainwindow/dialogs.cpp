#include "dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

Dialogs Dialogs::standard()
{
    Dialogs d;
    // No initial name and no default extension: the commands set a title, a filter and where to start.
    d.openFileName = [](QWidget *parent, const QString &title, const QString &filter, const QString &folder) {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    };
    // The dialog would ask about the name as typed, before ".bmp" is added; the save command asks instead.
    d.saveFileName = [](QWidget *parent, const QString &title, const QString &filter, const QString &folder) {
        return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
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
    d.confirm = [](QWidget *parent, const QString &title, const QString &text) {
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
               QMessageBox::Yes;
    };
    d.offer = [](QWidget *parent, const QString &title, const QString &text, const QString &action) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Close, parent);
        QPushButton *take = box.addButton(action, QMessageBox::AcceptRole);
        box.setDefaultButton(take);
        box.exec();
        return box.clickedButton() == take;
    };
    return d;
}
