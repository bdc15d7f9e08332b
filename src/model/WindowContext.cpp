#include "model/WindowContext.h"

#include "model/BusSettings.h"

TWindowContext::~TWindowContext() = default;

quint32 TWindowContext::CurrentTypeCode() const {
    return CurrentDevice ? CurrentDevice->TypeCode : 0xFFFF;
}

QString TWindowContext::CurrentDeviceName() const {
    if (!CurrentDevice)
        return {};
    const QString model = CurrentDevice->ModelName.isEmpty() ? ModelNameOf(quint16(CurrentDevice->TypeCode))
                                                             : CurrentDevice->ModelName;
    return model + QLatin1Char(' ') + HexAddressText(CurrentDevice->Address);
}
