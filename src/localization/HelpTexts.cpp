// The texts of the help window. Columns: English, Russian, Ukrainian, German, Spanish, French.
#include "localization/HelpLanguage.h"

namespace {

using H = THelpLanguage;

// clang-format off
const THelpLanguageLocalization::TRow kRows[] = {
    {&H::Caption, {"Help", "Справка", "Довідка", "Hilfe", "Ayuda", "Aide"}},
    {&H::Back, {"Back", "Назад", "Назад", "Zurück", "Atrás", "Précédent"}},
    {&H::Forward, {"Forward", "Вперед", "Вперед", "Vorwärts", "Adelante", "Suivant"}},
    {&H::Contents, {"Contents", "Содержание", "Зміст", "Inhalt", "Contenido", "Sommaire"}},
    {&H::Find, {"Find in the page (Ctrl+F)", "Найти на странице (Ctrl+F)", "Знайти на сторінці (Ctrl+F)", "Auf der Seite suchen (Strg+F)", "Buscar en la página (Ctrl+F)", "Rechercher dans la page (Ctrl+F)"}},
    {&H::FindNext, {"Find next (Enter)", "Найти далее (Enter)", "Знайти далі (Enter)", "Weitersuchen (Eingabe)", "Buscar siguiente (Intro)", "Suivant (Entrée)"}},
    {&H::FindPrevious, {"Find previous (Shift+Enter)", "Найти ранее (Shift+Enter)", "Знайти раніше (Shift+Enter)", "Rückwärts suchen (Umschalt+Eingabe)", "Buscar anterior (Mayús+Intro)", "Précédent (Maj+Entrée)"}},
    {&H::NotFound, {"Not found", "Не найдено", "Не знайдено", "Nicht gefunden", "No encontrado", "Introuvable"}},
    {&H::MsgNoManual, {"The user manual was not found. Looked in:\n%1", "Руководство пользователя не найдено. Искали в:\n%1", "Посібник користувача не знайдено. Шукали в:\n%1", "Das Benutzerhandbuch wurde nicht gefunden. Gesucht in:\n%1", "No se encontró el manual del usuario. Se buscó en:\n%1", "Le manuel de l'utilisateur est introuvable. Recherché dans :\n%1"}},
    {&H::MsgNoPage, {"The help page \"%1\" was not found. Looked for:\n%2", "Страница справки \"%1\" не найдена. Искали:\n%2", "Сторінку довідки \"%1\" не знайдено. Шукали:\n%2", "Die Hilfeseite \"%1\" wurde nicht gefunden. Gesucht:\n%2", "No se encontró la página de ayuda \"%1\". Se buscó:\n%2", "La page d'aide « %1 » est introuvable. Recherché :\n%2"}},
};
// clang-format on

} // namespace

DVV_DEFINE_TEXT_FIELDS(THelpLanguage, DVV_HELP_TEXTS(DVV_TEXT_FIELD))

THelpLanguageLocalization& HelpLanguage() {
    static THelpLanguageLocalization table(kRows);
    return table;
}

TTableReport CheckHelpLanguageTable() {
    return CheckLanguageTable("Help", HelpLanguage());
}
