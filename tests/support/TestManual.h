#pragma once

#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// A user manual of the test's own in a temporary folder, which the program takes for its manual
// (DVV_MANUAL_DIR) while the object lives. It starts empty: not even a language folder.
class TTestManual {
public:
    TTestManual()
        : FBefore(qgetenv("DVV_MANUAL_DIR")), FHadBefore(qEnvironmentVariableIsSet("DVV_MANUAL_DIR")) {
        qputenv("DVV_MANUAL_DIR", Folder.path().toUtf8());
    }
    ~TTestManual() {
        if (FHadBefore)
            qputenv("DVV_MANUAL_DIR", FBefore);
        else
            qunsetenv("DVV_MANUAL_DIR");
    }
    TTestManual(const TTestManual&) = delete;
    TTestManual& operator=(const TTestManual&) = delete;

    QString Path(const QString& Relative) const {
        return QDir::cleanPath(QDir(Folder.path()).filePath(Relative));
    }
    // Writes a file of the manual ("en/index.md"), making its folders.
    void Write(const QString& Relative, const QString& Text) const {
        QDir().mkpath(QFileInfo(Path(Relative)).absolutePath());
        WriteFileBytes(Path(Relative), Text.toUtf8());
    }

    QTemporaryDir Folder;

private:
    QByteArray FBefore;
    bool FHadBefore;
};
