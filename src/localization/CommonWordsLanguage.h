#pragma once

#include "localization/LanguageTables.h"

#include <vector>

// The words every window shares: its buttons, how it names a device and a channel, and what the
// channel-window kit says when an exchange fails or a setting goes back to the device's value.
// clang-format off
#define DVV_COMMON_WORDS(X)                                                                                       \
    X(Ok) X(Apply) X(Cancel) X(Close) X(Start) X(Stop) X(Yes) X(No) X(Save) X(Default) X(Change) X(Browse)         \
    X(Module) X(Channel) X(DeviceAddress) X(BaudRate) X(Ms)                                                       \
    X(NoAnswer) X(Refused) X(ShownAgain) X(Written) X(WrittenFailed) X(NotOpened) X(LineBusy)
// clang-format on

struct TCommonWordsLanguage : TAppLocalization {
    using TAppLocalization::TAppLocalization;
    DVV_COMMON_WORDS(DVV_TEXT_DECLARE)
    static const std::vector<std::pair<const char*, QString TCommonWordsLanguage::*>>& Fields();
};
using TCommonWordsLocalization = TLanguageLocalization<TCommonWordsLanguage>;
TCommonWordsLocalization& CommonWordsLanguage();
// The shared words in the current language.
const TCommonWordsLanguage& Words();

TTableReport CheckCommonWordsLanguageTable();
