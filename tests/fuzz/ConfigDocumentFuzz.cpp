// A configuration document as "Load configuration…" and `restore` take it from a file: whatever the
// file holds, reading it either refuses it with a reason or gives a document that writes itself out
// and reads back unchanged; and comparing it with an emulated device of the chosen model writes no
// setting, while restoring it for real leaves nothing different that it reported as written.
//
// Input: byte 0 picks the emulated model (the low 4 bits index the models below) and, with bit 7,
// restores the document for real after the comparison; the rest is the file.
#include "FakeClock.h"
#include "config/ConfigDocument.h"
#include "config/ConfigEngine.h"
#include "emulator/VirtualDeviceManager.h"
#include "model/ModuleFactory.h"
#include "model/ZUVOModule.h"
#include "support/FakeAccessPoint.h"

#include <QByteArray>
#include <QStringList>
#include <cstdlib>
#include <iterator>

namespace {

// Every model the emulator serves with settings a document holds.
constexpr quint32 kTypes[] = {0, 1, 2, 3, 10, 5, 6, 7, 8, 17, 30, 39};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString error;
    QStringList warnings;
    const auto document = TConfigDocument::FromJson(text, error, warnings);
    if (!document) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    // What the program writes it reads back as the same document, without a warning.
    const QByteArray json = document->ToJson();
    QString againError;
    QStringList againWarnings;
    const auto again = TConfigDocument::FromJson(json, againError, againWarnings);
    if (!again || !againWarnings.isEmpty() || again->ToJson() != json)
        std::abort();

    const quint32 type = kTypes[(data[0] & 0x0F) % std::size(kTypes)];
    TVirtualDeviceManager emulator;
    emulator.AddDevices(type, 1);
    emulator.SetProtocol(TVirtualDeviceManager::kProtocolBoth);
    TFakeAccessPoint ap([&](const QByteArray& request, int) {
        QByteArray answer;
        emulator.ServeFrame(reinterpret_cast<const quint8*>(request.constData()), int(request.size()),
                            answer);
        return answer;
    });
    ap.SetTryCount(1);
    ap.SetActive(true);
    auto module = CreateModuleForType(quint16(type)).Module;
    if (!module)
        std::abort();
    module->SetAP(&ap);
    module->SetAddress(1);

    TConfigEngine engine(*module);
    const TRestoreReport compared = engine.Restore(*document, {.DryRun = true});
    if (compared.Written != 0)
        std::abort();
    const bool otherModel = !TConfigEngine::TypeMismatch(*document, quint16(type)).isEmpty();
    if (otherModel && (compared.Ok || !compared.Changes.empty()))
        std::abort();
    if (!(data[0] & 0x80) || otherModel)
        return 0;

    const TRestoreReport restored = engine.Restore(*document, {});
    if (restored.Written > int(restored.Changes.size()))
        std::abort();
    if (!restored.Ok)
        return 0;
    // Every change was written and read back as the document has it: a second comparison finds
    // none of them different.
    const TRestoreReport after = engine.Restore(*document, {.DryRun = true});
    if (!after.Ok)
        std::abort();
    for (const TConfigChange& change : after.Changes)
        for (const TConfigChange& written : restored.Changes)
            if (change.Channel == written.Channel && change.Setting == written.Setting)
                std::abort();
    return 0;
}
