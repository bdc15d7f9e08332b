#pragma once

#include "localization/LanguageTables.h"

#include <vector>

// The help window (the user manual) and what F1 says when the manual or a page of it is missing.
// clang-format off
#define DVV_HELP_TEXTS(X)                                                                                        \
    X(Caption) X(Back) X(Forward) X(Contents) X(Find) X(FindNext) X(FindPrevious) X(NotFound)                    \
    X(MsgNoManual) X(MsgNoPage)
// clang-format on

struct THelpLanguage : TAppLocalization {
    using TAppLocalization::TAppLocalization;
    DVV_HELP_TEXTS(DVV_TEXT_DECLARE)
    static const std::vector<std::pair<const char*, QString THelpLanguage::*>>& Fields();
};
using THelpLanguageLocalization = TLanguageLocalization<THelpLanguage>;
THelpLanguageLocalization& HelpLanguage();

TTableReport CheckHelpLanguageTable();
