// The words every window shares. Columns: English, Russian, Ukrainian, German, Spanish, French.
#include "localization/CommonWordsLanguage.h"

namespace {

using W = TCommonWordsLanguage;

// clang-format off
const TCommonWordsLocalization::TRow kRows[] = {
    {&W::Ok, {"OK", "OK", "OK", "OK", "Aceptar", "OK"}},
    {&W::Apply, {"Apply", "Применить", "Застосувати", "Übernehmen", "Aplicar", "Appliquer"}},
    {&W::Cancel, {"Cancel", "Отмена", "Скасувати", "Abbrechen", "Cancelar", "Annuler"}},
    {&W::Close, {"Close", "Закрыть", "Закрити", "Schließen", "Cerrar", "Fermer"}},
    {&W::Start, {"Start", "Пуск", "Пуск", "Start", "Iniciar", "Démarrer"}},
    {&W::Stop, {"Stop", "Стоп", "Стоп", "Stopp", "Detener", "Arrêter"}},
    {&W::Yes, {"Yes", "Да", "Так", "Ja", "Sí", "Oui"}},
    {&W::No, {"No", "Нет", "Ні", "Nein", "No", "Non"}},
    {&W::Save, {"Save", "Сохранить", "Зберегти", "Speichern", "Guardar", "Enregistrer"}},
    {&W::Default, {"Default", "По умолчанию", "За замовчуванням", "Standard", "Predeterminado", "Par défaut"}},
    {&W::Change, {"Change", "Изменить", "Змінити", "Ändern", "Cambiar", "Modifier"}},
    {&W::Browse, {"Browse…", "Обзор…", "Огляд…", "Durchsuchen…", "Examinar…", "Parcourir…"}},
    {&W::Module, {"Module", "Модуль", "Модуль", "Modul", "Módulo", "Module"}},
    {&W::Channel, {"Channel", "Канал", "Канал", "Kanal", "Canal", "Canal"}},
    {&W::DeviceAddress, {"Device address", "Адрес устройства", "Адреса пристрою", "Geräteadresse", "Dirección del dispositivo", "Adresse de l'appareil"}},
    {&W::BaudRate, {"Baud rate", "Скорость обмена", "Швидкість обміну", "Baudrate", "Velocidad", "Débit"}},
    {&W::Ms, {"ms", "мс", "мс", "ms", "ms", "ms"}},
    {&W::NoAnswer, {"no answer", "нет ответа", "немає відповіді", "keine Antwort", "sin respuesta", "pas de réponse"}},
    {&W::Refused, {"the device refused the request", "устройство отклонило запрос", "пристрій відхилив запит", "das Gerät hat die Anfrage abgelehnt", "el dispositivo rechazó la petición", "l'appareil a refusé la requête"}},
    {&W::ShownAgain, {"The window shows the device's value again.", "Окно снова показывает значение устройства.", "Вікно знову показує значення пристрою.", "Das Fenster zeigt wieder den Wert des Geräts.", "La ventana vuelve a mostrar el valor del dispositivo.", "La fenêtre affiche de nouveau la valeur de l'appareil."}},
    {&W::Written, {"Written to the device", "Записано в устройство", "Записано в пристрій", "In das Gerät geschrieben", "Escrito en el dispositivo", "Écrit dans l'appareil"}},
    {&W::WrittenFailed, {"The device did not take the new value", "Устройство не приняло новое значение", "Пристрій не прийняв нове значення", "Das Gerät hat den neuen Wert nicht übernommen", "El dispositivo no aceptó el nuevo valor", "L'appareil n'a pas accepté la nouvelle valeur"}},
    {&W::NotOpened, {"The window cannot open", "Окно не может открыться", "Вікно не може відкритися", "Das Fenster kann nicht geöffnet werden", "La ventana no puede abrirse", "La fenêtre ne peut pas s'ouvrir"}},
    {&W::LineBusy, {"The line stayed busy with another exchange; nothing was sent", "Линия осталась занята другим обменом; ничего не отправлено", "Лінія лишалася зайнятою іншим обміном; нічого не надіслано", "Die Leitung blieb mit einem anderen Austausch belegt; nichts wurde gesendet", "La línea siguió ocupada con otro intercambio; no se envió nada", "La ligne est restée occupée par un autre échange ; rien n'a été envoyé"}},
};
// clang-format on

} // namespace

DVV_DEFINE_TEXT_FIELDS(TCommonWordsLanguage, DVV_COMMON_WORDS(DVV_TEXT_FIELD))

TCommonWordsLocalization& CommonWordsLanguage() {
    static TCommonWordsLocalization table(kRows);
    return table;
}

const TCommonWordsLanguage& Words() {
    return CommonWordsLanguage().Texts(CurrentLanguage());
}

TTableReport CheckCommonWordsLanguageTable() {
    return CheckLanguageTable("CommonWords", CommonWordsLanguage());
}
