#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtGlobal>

#include <map>

class TCustomVirtualChannel;
class TVirtualDeviceManager;

// What an emulated input of the demo bus shows at a moment: each analog input a slow sine within
// the range it is set to, each discrete input a contact that closes and opens now and then. Index
// tells the inputs apart, so they do not all move alike.
float DemoAnalogInput(quint16 RangeCode, int Index, qint64 ElapsedMs);
float DemoContactInput(int Index, qint64 ElapsedMs);

// Keeps the demo bus looking alive: every tick it gives every emulated analog and discrete input its
// demo value. An input the generator holds is left alone while it does; a discrete input someone
// switched (the remote contact) stays as they left it until the devices are replaced.
class TDemoSignals : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 200;
    explicit TDemoSignals(TVirtualDeviceManager& Manager, QObject* Parent = nullptr);
    // One tick at ElapsedMs since the start (tests call it directly).
    void Tick(qint64 ElapsedMs);

private:
    TVirtualDeviceManager& FManager;
    QTimer FTimer;
    QElapsedTimer FClock;
    quint32 FGeneration = 0;
    // The value each input was last given here; an input whose value differs was set by another.
    std::map<const TCustomVirtualChannel*, float> FGiven;
};
