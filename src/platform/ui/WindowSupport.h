#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// How a window talks to the user besides its own controls: a message, a yes/no question, a file
// name, a dialog run modally. Each goes through its hook when one is assigned (tests answer there),
// else through the usual box or dialog.
using TMessageHook = std::function<void(const QString& Text)>;
using TQuestionHook = std::function<bool(const QString& Text)>;
using TFileNameHook = std::function<QString(bool Save, const QString& Suggested)>;
using TRunDialogHook = std::function<int(QDialog& Dialog)>;

void ShowMessage(QWidget* Parent, const TMessageHook& Hook, const QString& Text);
// The same for news that is not a warning (what was written): an information box.
void ShowInformation(QWidget* Parent, const TMessageHook& Hook, const QString& Text);
// True for "Yes".
bool AskQuestion(QWidget* Parent, const TQuestionHook& Hook, const QString& Text);
// The file the user chose (empty: none). Filter as QFileDialog takes it.
QString AskFileName(QWidget* Parent, const TFileNameHook& Hook, bool Save, const QString& Suggested,
                    const QString& Filter);
int RunDialog(const TRunDialogHook& Hook, QDialog& Dialog);

// Runs Dialog modally over the windows it stands on and returns its result: its parent, the
// parent's own parents and their other windows wait, while a window of its own (the traffic window,
// which has no parent) stays usable. A dialog without a parent stands on nothing and blocks the whole
// program. RunDialog runs dialogs this way too.
int ExecModal(QDialog& Dialog);

// The text colour of a label (or a button) while it is enabled; disabled it greys as usual.
void SetTextColour(QWidget* Widget, const QColor& Colour);
// Back to the style's own colour.
void ResetTextColour(QWidget* Widget);

// The busy cursor for the lifetime of the object.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
