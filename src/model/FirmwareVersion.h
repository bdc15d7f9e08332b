#pragma once

#include <QString>
#include <QtGlobal>

// The firmware version word (system property 100) as text: "20" + year, month, day, "::i", the
// extra number when it is not 0, "." and the build: A = 16, B = 5, C = 21, D = 1, E = 0 gives
// "2016.05.21::i.1".
QString FirmwareVersionText(quint32 Word);
