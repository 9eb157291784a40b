#pragma once

#include "desktop.h"

#include <string>

// The boxes the wizard's windows bring up, as the user must read them. Spelled
// out here, not taken from the program, so that a box whose words change fails
// every front end's tests at once.
namespace test {

inline const wizard::Message kQuitBox{"Точно выходим?", "Закрываемся?", wizard::BoxIcon::Question,
                                      wizard::BoxButtons::YesNo};
inline const wizard::Message kNoPathBox{"А кто будет путь к папке с игрой выбирать?", "Алё, гараж!",
                                        wizard::BoxIcon::Question, wizard::BoxButtons::Ok};
inline const wizard::Message kNoVehicleListBox{
    "Не найден необходимый для работы мастера файл carlist_GTA_three.cfg (или carlist_VC.cfg), "
    "который должен находиться в каталоге программы и содержать в себе список всего транспорта "
    "Vice City. Поэтому, чтобы мастер заработал, тебе придётся создать такой файл или "
    "переустановить прогу, а сейчас мастер аварийно закрывается!",
    "А carlist'a-то и нету!", wizard::BoxIcon::Error, wizard::BoxButtons::Ok};

inline const wizard::Message kCloseShopBox{"Закрываем цех?", "Выходим?", wizard::BoxIcon::Question,
                                           wizard::BoxButtons::YesNo};
inline const wizard::Message kNoColourBox{"Не выбран один из цветов!", "А цвет кто будет выбирать?",
                                          wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
inline const wizard::Message kNoShadeBox{"Не выбран один из оттенков!",
                                         "А оттенок кто будет выбирать?", wizard::BoxIcon::Warning,
                                         wizard::BoxButtons::Ok};
inline const wizard::Message kDoneBox{
    "Транспортное средство успешно перекрашено! Запускай игру и смотри, что получилось! :)",
    "Покраска завершена!", wizard::BoxIcon::Information, wizard::BoxButtons::Ok};
inline const wizard::Message kWrongPathBox{
    "Путь к GTA был указан неправильно! Перезапусти мастер и введи правильный путь!",
    "ПУТЬ НЕКОРРЕКТЕН!", wizard::BoxIcon::Error, wizard::BoxButtons::Ok};
inline const wizard::Message kSomethingWrongBox{
    "Приключилась какая-то ошибка! Перезапусти мастер и повтори попытку!", "ЧТО-ТО ПРИКЛЮЧИЛОСЬ!",
    wizard::BoxIcon::Error, wizard::BoxButtons::Ok};

inline const wizard::Message kAnotherRepaintBox{
    "Сейчас в этой папке игры уже идёт другая покраска - наверное, мастер открыт ещё раз. "
    "Дождись, пока она закончится, и попробуй снова. Я ничего не трогал.",
    "Идёт другая покраска!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
inline const wizard::Message kColourFileNotAFileBox{
    "На месте carcols.dat стоит не обычный файл, а что-то другое: папка, канал или устройство. "
    "Такое я не читаю и не переписываю, так что ничего не менял. Загляни в папку data игры!",
    "Это не файл!", wizard::BoxIcon::Error, wizard::BoxButtons::Ok};
inline const wizard::Message kColourFileTooLargeBox{
    "Этот carcols.dat больше 64 МБ, а у игры он весит всего несколько килобайт. Похоже, это "
    "вовсе не тот файл, так что я ничего не менял. Загляни в папку data игры!",
    "Слишком большой файл!", wizard::BoxIcon::Error, wizard::BoxButtons::Ok};

inline const wizard::Message kVehicleListTooLargeBox{
    "Список транспорта Carlist_GTA_three.cfg больше 64 КБ, а в настоящем всего пара сотен "
    "коротких строчек. Похоже, это вовсе не тот файл. Положи на его место настоящий список или "
    "переустанови прогу, а сейчас мастер закрывается!",
    "Список транспорта великоват!", wizard::BoxIcon::Error, wizard::BoxButtons::Ok};

// Something that carpaint did not put there stands at the original's name.
inline wizard::Message keptAsideBox(const std::string& name) {
    return {
        "В папке data на месте carcols_original.dat лежит что-то, что я туда не клал (или что "
        "изменилось с тех пор), так что я его не трогал и возвращать не буду. Оригинал "
        "carcols.dat я сохранил рядом, в файле " +
            name + ": его и вернёт кнопка \"Вернуть родные цвета\".",
        "Оригинал сохранён под другим именем", wizard::BoxIcon::Information,
        wizard::BoxButtons::Ok};
}

// A folder (папка, её), a link (ссылка, её), a pipe or a device (канал или
// устройство, его) at one of carpaint's own names of the data folder.
inline wizard::Message nameTakenBox(const std::string& path, const std::string& what,
                                    const std::string& it, bool lock) {
    return {"На месте \"" + path + "\" стоит " + what + ", а не файл. Это имя нужно мне самому: " +
                (lock ? "пока я меняю carcols.dat, там лежит мой замок, чтобы две покраски не "
                        "мешали друг другу."
                      : "туда я пишу новый carcols.dat, пока он не готов.") +
                " Так что я ничего не менял. Убери " + it + " оттуда и попробуй снова!",
            lock ? "Имя carcols.lock занято!" : "Имя carcols_mod.dat занято!",
            wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
}

// "Свой цвет…" where the colour file has no one col section before its cars.
inline const wizard::Message kNoSectionBox{
    "Свой цвет добавить некуда: в этом carcols.dat нет одного раздела col перед разделом car (его "
    "нет вовсе, он стоит после car или их несколько). Дописывать в такой файл цвета я не берусь, "
    "чтобы не сбить номера остальных - выбери цвет, который в палитре уже есть, или цвет из "
    "списка.",
    "Некуда добавить цвет!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};

}  // namespace test
