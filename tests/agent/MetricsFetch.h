#pragma once

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>
#include <utility>

// The metrics as Prometheus reads them: fetched over HTTP and checked by Prometheus's own promtool.

struct THttpAnswer {
    int Status = 0;
    QByteArray ContentType;
    QByteArray Body;
};

inline THttpAnswer Get(quint16 Port, const QString& Path) {
    QNetworkAccessManager Manager;
    QNetworkReply* Reply =
        Manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port).arg(Path))));
    QEventLoop Loop;
    QObject::connect(Reply, &QNetworkReply::finished, &Loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &Loop, &QEventLoop::quit);
    Loop.exec();
    THttpAnswer Answer;
    Answer.Status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    Answer.ContentType = Reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    Answer.Body = Reply->readAll();
    delete Reply;
    return Answer;
}

// promtool check metrics: exit code and what it said.
inline std::pair<int, QByteArray> PromtoolCheck(const QByteArray& Text) {
    QProcess Promtool;
    Promtool.setProcessChannelMode(QProcess::MergedChannels);
    Promtool.start(QStringLiteral("promtool"), {QStringLiteral("check"), QStringLiteral("metrics")});
    Promtool.waitForStarted(10000);
    Promtool.write(Text);
    Promtool.closeWriteChannel();
    Promtool.waitForFinished(30000);
    return {Promtool.exitStatus() == QProcess::NormalExit ? Promtool.exitCode() : -1, Promtool.readAll()};
}
