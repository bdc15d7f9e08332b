#include "platform/ui/WindowSupport.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace {
QString TitleOf(QWidget* Parent) {
    return Parent ? Parent->windowTitle() : QString();
}
} // namespace

void ShowMessage(QWidget* Parent, const TMessageHook& Hook, const QString& Text) {
    if (Hook) {
        Hook(Text);
        return;
    }
    QMessageBox::warning(Parent, TitleOf(Parent), Text);
}

void ShowInformation(QWidget* Parent, const TMessageHook& Hook, const QString& Text) {
    if (Hook) {
        Hook(Text);
        return;
    }
    QMessageBox::information(Parent, TitleOf(Parent), Text);
}

bool AskQuestion(QWidget* Parent, const TQuestionHook& Hook, const QString& Text) {
    if (Hook)
        return Hook(Text);
    return QMessageBox::question(Parent, TitleOf(Parent), Text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString AskFileName(QWidget* Parent, const TFileNameHook& Hook, bool Save, const QString& Suggested,
                    const QString& Filter) {
    if (Hook)
        return Hook(Save, Suggested);
    return Save ? QFileDialog::getSaveFileName(Parent, TitleOf(Parent), Suggested, Filter)
                : QFileDialog::getOpenFileName(Parent, TitleOf(Parent), Suggested, Filter);
}

int RunDialog(const TRunDialogHook& Hook, QDialog& Dialog) {
    return Hook ? Hook(Dialog) : ExecModal(Dialog);
}

int ExecModal(QDialog& Dialog) {
    // Set while hidden: a shown window keeps the modality it was shown with. exec() keeps a modality
    // set before it and puts the window back to non-modal when it returns, so it is set every time.
    if (!Dialog.isVisible())
        Dialog.setWindowModality(Dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    return Dialog.exec();
}

void SetTextColour(QWidget* Widget, const QColor& Colour) {
    QPalette p = Widget->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, Colour);
        p.setColor(g, QPalette::ButtonText, Colour);
        p.setColor(g, QPalette::Text, Colour);
    }
    Widget->setPalette(p);
}

void ResetTextColour(QWidget* Widget) {
    Widget->setPalette(QPalette());
}

TBusyCursor::TBusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
    QApplication::restoreOverrideCursor();
}
