#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A throwaway PostgreSQL cluster: initdb into a temporary folder, started on a free port of
// 127.0.0.1 and stopped (its folder removed) on destruction. PostgreSQL refuses to run as root, so
// under root the cluster belongs to "nobody" and its programs run through runuser.
class TPgCluster {
public:
    TPgCluster();
    ~TPgCluster();
    TPgCluster(const TPgCluster&) = delete;
    TPgCluster& operator=(const TPgCluster&) = delete;

    // Why the cluster could not be made; empty when it runs. Missing programs leave Skip set.
    const QString& Error() const { return FError; }
    bool Skip() const { return FSkip; }
    quint16 Port() const { return FPort; }
    // A new database; its URL for the inventory.
    QString CreateDatabase(const QString& Name);
    // Stops or starts the server on the same port and data (the database going away and back).
    bool Stop();
    bool Start();

private:
    bool Run(const QString& Program, const QStringList& Args, QString* Output = nullptr);
    std::unique_ptr<QTemporaryDir> FDir;
    QString FBin;
    QString FData;
    QString FError;
    bool FSkip = false;
    bool FRoot = false;
    quint16 FPort = 0;
};
