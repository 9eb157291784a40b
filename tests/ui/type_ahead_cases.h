#pragma once

#include "desktop.h"

#include <ostream>
#include <string>
#include <vector>

// What both front ends' tests of the player's input during long work run, each
// through its own toolkit's queue.
namespace test {

// How the input reaches the program: posted to a control, or handed in by
// the system as the keyboard and the mouse hand it.
enum class Way { Posted, System };

struct InputWay {
    const char* name;
    Way way;
    friend void PrintTo(const InputWay& c, std::ostream* os) { *os << c.name; }
};

inline const InputWay kInputWays[] = {
    {"Posted", Way::Posted},
    {"ThroughTheSystem", Way::System},
};

// The box of a rewrite that finds no line for admiral: the paint shop stays
// open after it, so a second Apply would show it again.
inline const wizard::Message kNoAdmiralLineBox{
    "В этом carcols.dat нет строчки для \"admiral\", так что перекрашивать нечего - я ничего не "
    "менял. Может, ты указал папку другой игры?",
    "Нет такого транспорта!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};

// The keys of a list, as each toolkit names them.
enum class ListKey { Down, Up, Return };

// Keys posted to a list in one go, with no turn of the loop between them, as
// they wait in the queue when the player types faster than the program goes.
// The list starts on its first item, Vice City's lists in the paint shop.
struct Burst {
    const char* name;
    const char* list;
    bool open;                  // the list is open: the keys go to it
    std::vector<ListKey> keys;  // Return takes the item of an open list
    std::string typed;          // characters typed after the keys, UTF-8
    const char* endsOn;         // the item picked at the end
    friend void PrintTo(const Burst& c, std::ostream* os) { *os << c.name; }
};

inline std::vector<ListKey> repeated(const std::vector<ListKey>& keys, int times,
                                     const std::vector<ListKey>& tail = {}) {
    std::vector<ListKey> all;
    for (int i = 0; i < times; ++i) {
        all.insert(all.end(), keys.begin(), keys.end());
    }
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

// The arrows, alike on both; each front end adds a name typed into the closed
// vehicle list as its lists take one.
inline std::vector<Burst> arrowBursts() {
    using enum ListKey;
    return {
        // admiral, then 40 further down Vice City's list.
        {"FortyDownsInTheOpenVehicleList", "Combo1", true, repeated({Down}, 40, {Return}), "",
         "idaho"},
        // Down, Down, Up thirteen times and one Down: 14 below the first colour.
        {"DownsAndUpsInTheOpenColourList", "комбо_цвет1", true,
         repeated({Down, Down, Up}, 13, {Down, Return}), "", "Оттенки синего"},
        {"DownsAndUpsInTheClosedColourList", "комбо_цвет1", false,
         repeated({Down, Down, Up}, 13, {Down}), "", "Оттенки синего"},
    };
}

}  // namespace test
