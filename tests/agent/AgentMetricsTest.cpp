#include "agent/AgentMetrics.h"
#include "agent/AgentConfig.h"
#include "agent/MetricsFetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

// The metrics as Prometheus reads them: fetched over HTTP from the listener and checked by
// Prometheus's own promtool.

namespace {

TAgentValue ChannelValue(const QString& Line, int Address, const QString& Channel, double Value,
                         const QString& Unit) {
    TAgentValue V;
    V.Line = Line;
    V.Address = Address;
    V.Channel = Channel;
    V.Value = Value;
    V.Unit = Unit;
    V.Time = QDateTime::currentDateTimeUtc();
    return V;
}

// A small plant: two lines, one with an awkward name, devices that answer, time out and fail checks.
void FeedPlant(TAgentMetrics& Metrics) {
    const QString A = QStringLiteral("hall-a");
    const QString B = QStringLiteral("press \"B\"\\2");
    Metrics.LineState(A, true, {});
    Metrics.LineState(B, false, QStringLiteral("no such port"));
    TAgentDevice Device;
    Device.Line = A;
    Device.Address = 5;
    Device.Model = QStringLiteral("KVD-AIK-BUS");
    Metrics.DeviceFound(Device);
    Metrics.DeviceState(A, 5, true);
    Metrics.DeviceState(A, 9, false);
    Metrics.Exchange(A, 5, TAgentExchange::Answer, 1, 0.8);   // <= 1 ms
    Metrics.Exchange(A, 5, TAgentExchange::Answer, 1, 4.0);   // <= 5 ms
    Metrics.Exchange(A, 5, TAgentExchange::Answer, 2, 150.0); // <= 200 ms, one retry
    Metrics.Exchange(A, 5, TAgentExchange::Answer, 1, 2500);  // beyond every bucket but +Inf
    Metrics.Exchange(A, 5, TAgentExchange::CrcError, 2, 0);
    Metrics.Exchange(A, 9, TAgentExchange::Timeout, 3, 0);
    Metrics.Value(ChannelValue(A, 5, QStringLiteral("ai1"), 12.5, QStringLiteral("mA")));
    Metrics.Value(ChannelValue(A, 5, QStringLiteral("ai1"), 12.75, QStringLiteral("mA")));
    Metrics.Value(ChannelValue(A, 5, QStringLiteral("t5"), std::nan(""), QStringLiteral("°C")));
    Metrics.Value(ChannelValue(A, 5, QStringLiteral("do4"), 1, QString()));
}

TEST(AgentMetrics, ServedOnMetricsInTheFormatPromtoolAccepts) {
    TAgentMetrics Metrics;
    FeedPlant(Metrics);
    Metrics.MqttStatus = [](bool& Connected, quint64& Lost) {
        Connected = true;
        Lost = 17;
    };
    Metrics.SetDatabaseUp(false);
    QString Error;
    ASSERT_TRUE(Metrics.Listen(QStringLiteral("127.0.0.1:0"), Error)) << Error.toStdString();

    const THttpAnswer Answer = Get(Metrics.ServerPort(), QStringLiteral("/metrics"));
    ASSERT_EQ(Answer.Status, 200);
    EXPECT_TRUE(Answer.ContentType.startsWith("text/plain; version=0.0.4")) << Answer.ContentType.constData();
    const auto [Code, Said] = PromtoolCheck(Answer.Body);
    EXPECT_EQ(Code, 0) << Said.constData() << "\n" << Answer.Body.constData();
    EXPECT_TRUE(Said.trimmed().isEmpty()) << Said.constData();

    const QByteArray Device = R"({line="hall-a",address="5",model="KVD-AIK-BUS"})";
    const QList<QByteArray> Lines = Answer.Body.split('\n');
    auto Has = [&](const QByteArray& Line) {
        EXPECT_TRUE(Lines.contains(Line)) << Line.constData() << "\nin\n" << Answer.Body.constData();
    };
    Has("dvv_requests_total" + Device + " 5");
    Has("dvv_answers_total" + Device + " 4");
    Has("dvv_crc_errors_total" + Device + " 1");
    Has("dvv_retries_total" + Device + " 2");
    Has(R"(dvv_timeouts_total{line="hall-a",address="9",model=""} 1)");
    Has(R"(dvv_retries_total{line="hall-a",address="9",model=""} 2)");
    // Cumulative buckets, the slow answer only in +Inf.
    Has(R"(dvv_answer_seconds_bucket{line="hall-a",address="5",model="KVD-AIK-BUS",le="0.001"} 1)");
    Has(R"(dvv_answer_seconds_bucket{line="hall-a",address="5",model="KVD-AIK-BUS",le="0.002"} 1)");
    Has(R"(dvv_answer_seconds_bucket{line="hall-a",address="5",model="KVD-AIK-BUS",le="0.005"} 2)");
    Has(R"(dvv_answer_seconds_bucket{line="hall-a",address="5",model="KVD-AIK-BUS",le="0.2"} 3)");
    Has(R"(dvv_answer_seconds_bucket{line="hall-a",address="5",model="KVD-AIK-BUS",le="1"} 3)");
    Has(R"(dvv_answer_seconds_bucket{line="hall-a",address="5",model="KVD-AIK-BUS",le="+Inf"} 4)");
    Has("dvv_answer_seconds_count" + Device + " 4");
    Has("dvv_answer_seconds_sum" + Device + " 2.6548");
    Has("dvv_device_up" + Device + " 1");
    Has(R"(dvv_device_up{line="hall-a",address="9",model=""} 0)");
    Has(R"(dvv_line_open{line="hall-a"} 1)");
    Has(R"(dvv_line_open{line="press \"B\"\\2"} 0)");
    Has(R"(dvv_channel_value{line="hall-a",address="5",channel="ai1",unit="mA"} 12.75)");
    Has(R"(dvv_channel_value{line="hall-a",address="5",channel="t5",unit="°C"} NaN)");
    Has(R"(dvv_channel_value{line="hall-a",address="5",channel="do4",unit=""} 1)");
    Has("dvv_mqtt_connected 1");
    Has("dvv_mqtt_lost_total 17");
    Has("dvv_database_up 0");
}

TEST(AgentMetrics, OnlyMetricsIsServedAndPromtoolAcceptsAnEmptyAgent) {
    TAgentMetrics Metrics;
    QString Error;
    ASSERT_TRUE(Metrics.Listen(QStringLiteral("127.0.0.1:0"), Error)) << Error.toStdString();
    for (const QString& Path : {QStringLiteral("/"), QStringLiteral("/metrics/x"),
                                QStringLiteral("/metricsx"), QStringLiteral("/favicon.ico")})
        EXPECT_EQ(Get(Metrics.ServerPort(), Path).Status, 404) << Path.toStdString();
    // Nothing found yet, no MQTT, no database: only headers, still a valid exposition.
    const THttpAnswer Answer = Get(Metrics.ServerPort(), QStringLiteral("/metrics"));
    ASSERT_EQ(Answer.Status, 200);
    EXPECT_FALSE(Answer.Body.contains("dvv_mqtt_connected "));
    EXPECT_EQ(PromtoolCheck(Answer.Body).first, 0) << Answer.Body.constData();
}

TEST(AgentMetrics, ListensOnLocalhostUnlessToldOtherwise) {
    QHostAddress Address;
    quint16 Port = 0;
    QString Error;
    ASSERT_TRUE(TAgentMetrics::ParseListen(TAgentConfig().MetricsListen, Address, Port, Error));
    EXPECT_EQ(Address, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(Port, 9850);
    ASSERT_TRUE(TAgentMetrics::ParseListen(QStringLiteral("9851"), Address, Port, Error));
    EXPECT_EQ(Address, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(Port, 9851);
    ASSERT_TRUE(TAgentMetrics::ParseListen(QStringLiteral("[::1]:9852"), Address, Port, Error));
    EXPECT_EQ(Address, QHostAddress(QHostAddress::LocalHostIPv6));
    ASSERT_TRUE(TAgentMetrics::ParseListen(QStringLiteral("0.0.0.0:9853"), Address, Port, Error));
    EXPECT_EQ(Address, QHostAddress(QHostAddress::AnyIPv4));
    for (const QString& Bad : {QStringLiteral("localhost:x"), QStringLiteral("host.example:9850"),
                               QStringLiteral("127.0.0.1:70000"), QString()})
        EXPECT_FALSE(TAgentMetrics::ParseListen(Bad, Address, Port, Error)) << Bad.toStdString();

    TAgentMetrics Metrics;
    ASSERT_TRUE(Metrics.Listen(QStringLiteral("0"), Error)) << Error.toStdString();
    EXPECT_EQ(Metrics.ServerAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_NE(Metrics.ServerPort(), 0);
    // A port taken is refused with the reason, not served by nobody.
    TAgentMetrics Second;
    EXPECT_FALSE(Second.Listen(QStringLiteral("127.0.0.1:%1").arg(Metrics.ServerPort()), Error));
    EXPECT_TRUE(Error.contains(QString::number(Metrics.ServerPort()))) << Error.toStdString();
}

TEST(AgentMetrics, LinesCountFromTheirOwnThreadsWhileItIsRendered) {
    TAgentMetrics Metrics;
    constexpr int PerLine = 20000;
    std::vector<std::thread> Lines;
    for (int l = 0; l < 4; ++l)
        Lines.emplace_back([&Metrics, l] {
            const QString Name = QStringLiteral("line-%1").arg(l);
            for (int i = 0; i < PerLine; ++i) {
                Metrics.Exchange(Name, 1 + i % 3, i % 5 ? TAgentExchange::Answer : TAgentExchange::Timeout, 1,
                                 3);
                Metrics.Value(ChannelValue(Name, 1 + i % 3, QStringLiteral("ai1"), i, QStringLiteral("V")));
            }
        });
    for (int r = 0; r < 20; ++r)
        EXPECT_FALSE(Metrics.Render().isEmpty());
    for (std::thread& T : Lines)
        T.join();
    const QByteArray Text = Metrics.Render();
    quint64 Requests = 0;
    for (const QByteArray& Line : Text.split('\n'))
        if (Line.startsWith("dvv_requests_total{"))
            Requests += Line.mid(Line.lastIndexOf(' ') + 1).toULongLong();
    EXPECT_EQ(Requests, 4u * PerLine);
}

} // namespace
