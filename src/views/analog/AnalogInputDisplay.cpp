#include "views/analog/AnalogInputDisplay.h"

#include "model/Helper.h"

#include <cmath>

void TAiMeasuring::Start(bool FloatFormat) {
    FMeasuring = true;
    FBlinking = FloatFormat;
}

void TAiMeasuring::Stop() {
    FMeasuring = false;
    FBlinking = false;
    FLed = false;
    FMarker = false;
}

void TAiMeasuring::Reading(float Value, float LedLow, float LedHigh) {
    FZone = ZoneOf(Value, LedLow, LedHigh);
    FMarker = true;
}

void TAiMeasuring::BlinkTick() {
    if (!FBlinking)
        return;
    switch (FZone) {
    case dzBelow:
        FLed = false;
        break;
    case dzWithin:
        FLed = true;
        break;
    case dzAbove:
        FLed = !FLed;
        break;
    }
}

void TAiMeasuring::Reset() {
    Stop();
    FZone = dzBelow;
}

TDisplayZone ZoneOf(float Value, float Low, float High) {
    if (Value < Low)
        return dzBelow;
    if (Value > High)
        return dzAbove;
    return dzWithin;
}

TAiFlagsView FlagsViewOf(quint32 Flags, quint32 TypeCode, const TAiChannelSupport& Support) {
    TAiFlagsView v;
    const TAnalogInputFlags f = TAnalogInputFlags::Decode(Flags);
    const bool polynomial = f.Polynomial;
    const bool thermo = f.ThermoCompensation;
    v.Polynomial = polynomial ? slOn : slOff;
    v.PolynomialMarker = polynomial;
    v.ThermoCompensation = thermo ? slOn : slOff;
    v.ThermoCompensationMarker = thermo;
    v.ResultFormatIndex = f.ResultFormat == TAnalogInputFlags::rfOther ? -1 : int(f.ResultFormat);
    v.ByteSequenceIndex = f.ByteSequence;
    v.InputSwitchVisible = TAnalogInputFlags::HasInputSwitch(TypeCode);
    v.InputOn = f.InputOn();
    // Only the twelve-channel model is ever probed; the others keep what they were opened with.
    if (TypeCode == kProbedTypeCode) {
        if (!Support.PolynomialSupported) {
            v.Polynomial = slUnsupported;
            v.PolynomialMarker = false;
            v.PolynomialLegend = false;
            v.PolynomialEnabled = false;
        }
        v.LedLimitsEnabled = Support.LedLimitsSupported;
    }
    return v;
}

QString StateText(TAiStateLook Look) {
    switch (Look) {
    case slOn:
        return QStringLiteral("1");
    case slOff:
        return QStringLiteral("0");
    case slUnsupported:
        break;
    }
    return QStringLiteral("X");
}

quint32 WithResultFormat(quint32 Flags, int Index) {
    if (Index < 0 || Index > 2)
        return Flags;
    TAnalogInputFlags f = TAnalogInputFlags::Decode(Flags);
    f.ResultFormat = quint8(Index);
    return f.Encode();
}

quint32 WithByteSequence(quint32 Flags, int Index) {
    if (Index < 0 || Index > 3)
        return Flags;
    TAnalogInputFlags f = TAnalogInputFlags::Decode(Flags);
    f.ByteSequence = quint8(Index);
    return f.Encode();
}

quint32 WithInputSwitch(quint32 Flags, bool On) {
    TAnalogInputFlags f = TAnalogInputFlags::Decode(Flags);
    f.SetInputOn(On);
    return f.Encode();
}

QString CutoffText(float Cutoff) {
    if (Cutoff == 0)
        return {};
    return FloatToText(QStringLiteral("0.00"), Cutoff);
}

QString ResultText(float Value, bool Integer) {
    if (Integer && std::isfinite(Value))
        return FloatToText(QStringLiteral("0"), std::round(double(Value)));
    return FloatToText(QStringLiteral("0.00000"), Value);
}

QString TemperatureText(float Celsius) {
    return FloatToText(QStringLiteral("0.0"), Celsius);
}

QString LimitText(const QString& Format, float Value) {
    return FloatToText(ShownMask(Format), Value);
}
