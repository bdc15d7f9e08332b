// The texts of the file manager and of the converter configurators. Columns: English, Russian,
// Ukrainian, German, Spanish, French. "Стоп" and "Ошибка открытия файла!" are the devices' own words
// and stand so in every language.
#include "localization/FileMgrLanguage.h"

namespace {

using T = TFileMgrLanguage;

// clang-format off
const TFileMgrLanguageLocalization::TRow kRows[] = {
    {&T::Caption, {"File manager", "Файловый менеджер", "Файловий менеджер", "Dateimanager", "Gestor de archivos", "Gestionnaire de fichiers"}},
    {&T::DeviceSide, {"Device", "Устройство", "Пристрій", "Gerät", "Dispositivo", "Appareil"}},
    {&T::ComputerSide, {"Computer", "Компьютер", "Комп'ютер", "Computer", "Ordenador", "Ordinateur"}},
    {&T::OutputDataFile, {"Output data file", "Файл выходных данных", "Файл вихідних даних", "Ausgabedatei", "Archivo de datos de salida", "Fichier de données de sortie"}},
    {&T::InputDataFile, {"Input data file", "Файл входных данных", "Файл вхідних даних", "Eingabedatei", "Archivo de datos de entrada", "Fichier de données d'entrée"}},
    {&T::NoFile, {"No file specified", "Файл не указан", "Файл не вказано", "Keine Datei angegeben", "Ningún archivo indicado", "Aucun fichier indiqué"}},
    {&T::Hex, {"HEX", "HEX", "HEX", "HEX", "HEX", "HEX"}},
    {&T::Text, {"TEXT", "ТЕКСТ", "ТЕКСТ", "TEXT", "TEXTO", "TEXTE"}},
    {&T::ChooseDeviceFile, {"Choose a file of the device", "Выбрать файл устройства", "Вибрати файл пристрою", "Datei des Geräts wählen", "Elegir un archivo del dispositivo", "Choisir un fichier de l'appareil"}},
    {&T::ChooseComputerFileToWrite, {"Choose the computer file to write", "Выбрать файл компьютера для записи", "Вибрати файл комп'ютера для запису", "Zu schreibende Datei wählen", "Elegir el archivo del ordenador a escribir", "Choisir le fichier à écrire"}},
    {&T::ChooseComputerFileToRead, {"Choose the computer file to send", "Выбрать файл компьютера для передачи", "Вибрати файл комп'ютера для передавання", "Zu sendende Datei wählen", "Elegir el archivo del ordenador a enviar", "Choisir le fichier à envoyer"}},
    {&T::CopyToComputer, {"Copy device → computer", "Копировать устройство → компьютер", "Копіювати пристрій → комп'ютер", "Kopieren Gerät → Computer", "Copiar dispositivo → ordenador", "Copier appareil → ordinateur"}},
    {&T::CopyToDevice, {"Copy computer → device", "Копировать компьютер → устройство", "Копіювати комп'ютер → пристрій", "Kopieren Computer → Gerät", "Copiar ordenador → dispositivo", "Copier ordinateur → appareil"}},
    {&T::SelectCaption, {"File selection", "Выбор файла", "Вибір файлу", "Dateiauswahl", "Selección de archivo", "Sélection du fichier"}},
    {&T::ColId, {"id", "id", "id", "id", "id", "id"}},
    {&T::ColFile, {"File", "Файл", "Файл", "Datei", "Archivo", "Fichier"}},
    {&T::ColSize, {"Size", "Размер", "Розмір", "Größe", "Tamaño", "Taille"}},
    {&T::ColInfo, {"Info", "Инфо", "Інфо", "Info", "Info", "Info"}},
    {&T::CopyCaption, {"File transfer", "Передача файла", "Передавання файлу", "Dateiübertragung", "Transferencia de archivo", "Transfert de fichier"}},
    {&T::Stop, {"Стоп", "Стоп", "Стоп", "Стоп", "Стоп", "Стоп"}},
    {&T::LoaderCaption, {"Processing...", "Обработка...", "Обробка...", "Verarbeitung...", "Procesando...", "Traitement..."}},
    {&T::MsgSelectOutput, {"Select output data file on device side", "Выберите файл выходных данных на стороне устройства", "Виберіть файл вихідних даних на боці пристрою", "Ausgabedatei auf der Geräteseite wählen", "Seleccione el archivo de salida en el lado del dispositivo", "Choisissez le fichier de sortie côté appareil"}},
    {&T::MsgSelectInput, {"Select input data file", "Выберите файл входных данных", "Виберіть файл вхідних даних", "Eingabedatei wählen", "Seleccione el archivo de datos de entrada", "Choisissez le fichier de données d'entrée"}},
    {&T::MsgSelectSource, {"Select file-source", "Выберите файл-источник", "Виберіть файл-джерело", "Quelldatei wählen", "Seleccione el archivo de origen", "Choisissez le fichier source"}},
    {&T::MsgErrorOpening, {"Error opening file", "Ошибка открытия файла", "Помилка відкриття файлу", "Fehler beim Öffnen der Datei", "Error al abrir el archivo", "Erreur d'ouverture du fichier"}},
    {&T::MsgErrorOpeningForWriting, {"Ошибка открытия файла!", "Ошибка открытия файла!", "Ошибка открытия файла!", "Ошибка открытия файла!", "Ошибка открытия файла!", "Ошибка открытия файла!"}},
    {&T::MsgErrorClosing, {"Error closing file", "Ошибка закрытия файла", "Помилка закриття файлу", "Fehler beim Schließen der Datei", "Error al cerrar el archivo", "Erreur de fermeture du fichier"}},
    {&T::MsgChunkFailed, {"The transfer failed at byte %1 of %2", "Передача прервана на байте %1 из %2", "Передавання перервано на байті %1 з %2", "Die Übertragung brach bei Byte %1 von %2 ab", "La transferencia falló en el byte %1 de %2", "Le transfert a échoué à l'octet %1 sur %2"}},
    {&T::MsgDeviceStatus, {"device status %1", "состояние устройства %1", "стан пристрою %1", "Gerätestatus %1", "estado del dispositivo %1", "état de l'appareil %1"}},
    {&T::MsgShort, {"The device sent %1 of %2 bytes and fell silent", "Устройство передало %1 из %2 байт и замолчало", "Пристрій передав %1 з %2 байтів і замовк", "Das Gerät sandte %1 von %2 Bytes und verstummte", "El dispositivo envió %1 de %2 bytes y dejó de responder", "L'appareil a envoyé %1 octets sur %2 puis s'est tu"}},
    {&T::MsgStopped, {"The transfer was stopped at byte %1", "Передача остановлена на байте %1", "Передавання зупинено на байті %1", "Die Übertragung wurde bei Byte %1 angehalten", "La transferencia se detuvo en el byte %1", "Le transfert a été arrêté à l'octet %1"}},
    {&T::MsgTimedOut, {"The device sent nothing for %1 s: the read ended after %2 bytes", "Устройство ничего не передало за %1 с: чтение закончено после %2 байт", "Пристрій нічого не передав за %1 с: читання закінчено після %2 байтів", "Das Gerät sandte %1 s lang nichts: das Lesen endete nach %2 Bytes", "El dispositivo no envió nada durante %1 s: la lectura terminó tras %2 bytes", "L'appareil n'a rien envoyé pendant %1 s : la lecture s'est arrêtée après %2 octets"}},
    {&T::MsgKept, {"The %1 bytes read are saved in %2", "Прочитанные %1 байт сохранены в %2", "Прочитані %1 байтів збережено в %2", "Die %1 gelesenen Bytes sind in %2 gespeichert", "Los %1 bytes leídos se guardaron en %2", "Les %1 octets lus sont enregistrés dans %2"}},
    {&T::MsgWritten, {"%1 bytes written to the device file %2", "В файл устройства %2 записано байт: %1", "У файл пристрою %2 записано байтів: %1", "%1 Bytes in die Gerätedatei %2 geschrieben", "%1 bytes escritos en el archivo del dispositivo %2", "%1 octets écrits dans le fichier %2 de l'appareil"}},
    {&T::MsgComputerFile, {"Cannot use the file %1: %2", "Невозможно использовать файл %1: %2", "Неможливо використати файл %1: %2", "Die Datei %1 ist nicht verwendbar: %2", "No se puede usar el archivo %1: %2", "Impossible d'utiliser le fichier %1 : %2"}},
    {&T::MsgDone, {"%1 bytes transferred", "Передано байт: %1", "Передано байтів: %1", "%1 Bytes übertragen", "%1 bytes transferidos", "%1 octets transférés"}},
    {&T::MsgListFailed, {"The device's file list could not be read", "Не удалось прочитать список файлов устройства", "Не вдалося прочитати список файлів пристрою", "Die Dateiliste des Geräts ist nicht lesbar", "No se pudo leer la lista de archivos del dispositivo", "La liste des fichiers de l'appareil est illisible"}},
    {&T::ProgressKnown, {"%1 of %2 bytes, %3 B/s, %4 s left", "%1 из %2 байт, %3 Б/с, осталось %4 с", "%1 з %2 байтів, %3 Б/с, залишилось %4 с", "%1 von %2 Bytes, %3 B/s, noch %4 s", "%1 de %2 bytes, %3 B/s, quedan %4 s", "%1 sur %2 octets, %3 o/s, encore %4 s"}},
    {&T::ProgressUnknown, {"%1 bytes, %2 B/s", "%1 байт, %2 Б/с", "%1 байтів, %2 Б/с", "%1 Bytes, %2 B/s", "%1 bytes, %2 B/s", "%1 octets, %2 o/s"}},
    {&T::AllFiles, {"All files (*)", "Все файлы (*)", "Усі файли (*)", "Alle Dateien (*)", "Todos los archivos (*)", "Tous les fichiers (*)"}},
};

using C = TConvCfgLanguage;

const TConvCfgLanguageLocalization::TRow kConvRows[] = {
    {&C::DeviceBaudRate, {"Device baud rate", "Скорость устройства", "Швидкість пристрою", "Baudrate des Geräts", "Velocidad del dispositivo", "Débit de l'appareil"}},
    {&C::CodeSent, {"Code %1 (%2) sent to the %3 converter; it does not answer.", "Код %1 (%2) отправлен преобразователю %3; он не отвечает.", "Код %1 (%2) надіслано перетворювачу %3; він не відповідає.", "Code %1 (%2) an den Umsetzer %3 gesendet; er antwortet nicht.", "Código %1 (%2) enviado al convertidor %3; no responde.", "Code %1 (%2) envoyé au convertisseur %3 ; il ne répond pas."}},
    {&C::CodeNotSent, {"The code was not sent: %1", "Код не отправлен: %1", "Код не надіслано: %1", "Der Code wurde nicht gesendet: %1", "El código no se envió: %1", "Le code n'a pas été envoyé : %1"}},
    {&C::NoConnection, {"no open connection", "нет открытого подключения", "немає відкритого підключення", "keine offene Verbindung", "no hay ninguna conexión abierta", "aucune connexion ouverte"}},
    {&C::LineRefused, {"the line did not take the byte", "линия не приняла байт", "лінія не прийняла байт", "die Leitung hat das Byte nicht angenommen", "la línea no aceptó el byte", "la ligne n'a pas accepté l'octet"}},
    {&C::Apply, {"Apply", "Применить", "Застосувати", "Übernehmen", "Aplicar", "Appliquer"}},
};
// clang-format on

} // namespace

DVV_DEFINE_TEXT_FIELDS(TFileMgrLanguage, DVV_FILE_MGR_TEXTS(DVV_TEXT_FIELD))
DVV_DEFINE_TEXT_FIELDS(TConvCfgLanguage, DVV_CONV_CFG_TEXTS(DVV_TEXT_FIELD))

TFileMgrLanguageLocalization& FileMgrLanguage() {
    static TFileMgrLanguageLocalization table(kRows);
    return table;
}

TConvCfgLanguageLocalization& ConvCfgLanguage() {
    static TConvCfgLanguageLocalization table(kConvRows);
    return table;
}

std::vector<TTableReport> CheckFileMgrLanguageTables() {
    return {CheckLanguageTable("FileMgr", FileMgrLanguage()),
            CheckLanguageTable("ConvCfg", ConvCfgLanguage())};
}
