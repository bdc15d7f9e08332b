#include "agent/MqttClient.h"

#include <QFile>
#include <mosquitto.h>
#include <mutex>

mosquitto* NewMqttClient(const TAgentMqttConfig& Mqtt, const QByteArray& ClientId, void* Self,
                         QString& Error) {
    static std::once_flag libraryInit;
    std::call_once(libraryInit, [] { mosquitto_lib_init(); });
    mosquitto* NewClient = mosquitto_new(ClientId.constData(), true, Self);
    if (!NewClient) {
        Error = QStringLiteral("MQTT: cannot create the client");
        return nullptr;
    }
    auto Fail = [&](const QString& Text) {
        mosquitto_destroy(NewClient);
        Error = Text;
        return static_cast<mosquitto*>(nullptr);
    };
    // Every message is small and waits for no other: Nagle's delay would only add latency.
    mosquitto_int_option(NewClient, MOSQ_OPT_TCP_NODELAY, 1);

    if (!Mqtt.User.isEmpty()) {
        QByteArray Password;
        if (!Mqtt.PasswordFile.isEmpty()) {
            QFile File(Mqtt.PasswordFile);
            if (!File.open(QIODevice::ReadOnly))
                return Fail(QStringLiteral("MQTT: cannot read the password file %1: %2")
                                .arg(Mqtt.PasswordFile, File.errorString()));
            Password = File.readAll();
            // An editor's closing line break is no part of the password.
            while (Password.endsWith('\n') || Password.endsWith('\r'))
                Password.chop(1);
        }
        const int Rc =
            mosquitto_username_pw_set(NewClient, Mqtt.User.toUtf8().constData(),
                                      Mqtt.PasswordFile.isEmpty() ? nullptr : Password.constData());
        if (Rc != MOSQ_ERR_SUCCESS)
            return Fail(
                QStringLiteral("MQTT: user not accepted: %1").arg(QString::fromUtf8(mosquitto_strerror(Rc))));
    }
    if (Mqtt.Tls) {
        const QByteArray CaFile = Mqtt.CaFile.toUtf8();
        const int Rc =
            mosquitto_tls_set(NewClient, CaFile.isEmpty() ? nullptr : CaFile.constData(),
                              CaFile.isEmpty() ? "/etc/ssl/certs" : nullptr, nullptr, nullptr, nullptr);
        if (Rc != MOSQ_ERR_SUCCESS)
            return Fail(QStringLiteral("MQTT: TLS with CA file '%1' not possible: %2")
                            .arg(Mqtt.CaFile, QString::fromUtf8(mosquitto_strerror(Rc))));
    }
    return NewClient;
}
