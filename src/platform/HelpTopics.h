#pragma once

#include <QString>
#include <vector>

// Which page (and section) of the user manual tells about a window: F1 in a window opens the help
// there. One table for the whole program, by the window's class name, so a window needs no code of
// its own for it; a window that is not in the table shows the page of the window it stands on, and
// the contents page stands under all of them.
// A row names a class, or with "#" a widget's object name (a part of a window that another page
// tells about); a widget's object name goes before its class.
struct THelpTopicRow {
    const char* ClassName;
    const char* Topic; // "PAGE.md" or "PAGE.md#slug" (the slug of the English heading)
};
const std::vector<THelpTopicRow>& HelpTopicTable();

// The topic of a class by its exact name ("#name" for an object name); empty when the table has none.
QString HelpTopicOfClass(const QString& ClassName);

// The contents page, where nothing else applies.
inline const QString kHelpContents = QStringLiteral("index.md");
