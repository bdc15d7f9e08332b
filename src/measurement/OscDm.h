#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

class QObject;
struct TDeviceProps;

// One chosen channel of an experiment. Lists own their profiles and copy them whole.
struct TChannelProfile {
    static constexpr int kMaxLabel = 60;

    // The found device the channel belongs to; none for a channel read back from a file.
    TDeviceProps* Device = nullptr;
    QString Label;
    qint32 ChannelIndex = 0;
    float Slope = 1.0f;
    float Offset = 0.0f;
    bool Visible = false;
    // Added to the values when they are drawn, never to what is stored.
    float DisplayOffset = 0.0f;
    // The series that draws the channel; the plot owns it.
    QObject* Curve = nullptr;
    // The last value read, unscaled.
    float Value = 0.0f;
    quint32 RangeCode = 0;
    // Of this run's samples handed on: those the device answered, and those it did not (a file has
    // no mark for a missing sample, so those hold the last value read, 0 before the first).
    qint64 Answered = 0;
    qint64 Unanswered = 0;
    // Samples were taken and not one was answered.
    bool NeverAnswered() const { return Unanswered > 0 && Answered == 0; }

    // The bus address of the device; 0 without one.
    quint8 Address() const;
};

// "KVD-AIK-BUS 0x05.1": the device's name, its address and the 1-based channel number, cut to what a
// file's label holds.
QString ProfileLabel(const QString& DeviceName, quint8 Address, int ChannelIndex);

// The chosen channels of an experiment, in display order.
class TChannelProfileList {
public:
    TChannelProfileList() = default;
    TChannelProfileList(const TChannelProfileList& Other) { Assign(Other); }
    TChannelProfileList& operator=(const TChannelProfileList& Other) {
        if (this != &Other)
            Assign(Other);
        return *this;
    }

    int Count() const { return int(FItems.size()); }
    // Nothing out of range.
    TChannelProfile* ProfileAt(int Index) const;
    // A new profile with slope 1 and offset 0, appended.
    TChannelProfile* AddProfile();
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    // The first profile of that device address and channel index.
    TChannelProfile* Find(quint8 Address, int ChannelIndex) const;
    bool Contains(quint8 Address, int ChannelIndex) const { return Find(Address, ChannelIndex) != nullptr; }
    // Copies every profile whole; the curves stay those of the source until the plot makes its own.
    void Assign(const TChannelProfileList& Other);
    // Zeroes every profile's answered and unanswered counts, for a new run.
    void ResetCounts();
    // Some profile missed samples of this run.
    bool AnyUnanswered() const;

private:
    std::vector<std::unique_ptr<TChannelProfile>> FItems;
};

// The settings of an experiment, alive for the whole run.
class TOscDm {
public:
    static constexpr quint32 kMinFrequency = 1;
    // The measurer's timer does not tick faster than every 10 ms.
    static constexpr quint32 kMaxFrequency = 100;
    // What a file's header holds.
    static constexpr int kMaxChannels = 100;

    quint32 SamplingFrequency = 2;
    TChannelProfileList ChannelProfiles;
    QString FileName;
    bool StartAtTime = false;
    QDateTime StartTime;
    bool StopAtTime = false;
    QDateTime StopTime;
};

// One reading: when (days since 30 December 1899 in local time, the fraction the time of day) and
// the value.
struct TSample {
    double Time = 0;
    float Value = 0;
    // The device did not answer: Value is a stand-in. Only the running measurement knows this; a file
    // does not keep it.
    bool Missing = false;
};

// Day-count date-times as files store them, in local time.
double DateTimeToDays(const QDateTime& Value);
QDateTime DaysToDateTime(double Days);
// The local wall-clock time of a day count in milliseconds since 1970-01-01 00:00, read as if it
// were UTC (no zone applied); nothing for a count that is no time.
std::optional<qint64> DaysToWallMs(double Days);

class TDevicePropsList;
class TDeviceRegister;

// A channel the experiment can record: every analog input (catalogue kinds 9 and 11, the latter the
// eight-channel module's) a found device has.
struct TChannelCandidate {
    TDeviceProps* Device = nullptr;
    int ChannelIndex = 0;
};
std::vector<TChannelCandidate> AnalogInputCandidates(const TDevicePropsList& Devices,
                                                     const TDeviceRegister& Register);
