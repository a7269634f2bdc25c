#pragma once
// The statics of the game class, each written once.
//
// Every static of AppZEBKROX is one entry in the list of its area (defaultpkg/statics/,
// one file per area), in declaration order:
//
//     X(type, name)                  declared; keeps the zero or null of program load
//     X(type, name, initial value)   declared, and assigned by the class initialiser
//     RUN(statement)                 run by the class initialiser at this point
//
// From the lists come the declarations in the class, the definitions, each area's
// initialiser __clinit_<Area> (the assignments and RUN statements in list order;
// AppZEBKROX::__clinit runs the areas in the order of KROX_STATIC_AREAS) and the
// finaliser's release of every reference static. To add a static, add its line at its
// place in its area's list; nothing else is needed, and the finaliser releases it.
//
// Types are written with the class's aliases (Ref<T>, Array<T>, String, Image ...).
// An initial value is an expression evaluated inside the class initialiser, so other
// statics and the class's constants are in scope by name. Besides plain values:
//
//     u"text"                        a new String
//     newArray(n)                    a new array of n zeros (or nulls)
//     newRows(n, m)                  a new array of n new arrays of m zeros
//     arrayOf(a, b, ...)             a new array of these values in the element type
//     rowsOf(arrayOf(...), ...)      a new array of such arrays, rows of any length
//     pieces(p, tint(p, rgb), ...)   a TexturePieceList: (piece, tint) pairs, -1 = none
//     newString(u"text")             a new String, for use inside an expression
//
// The lists are macros: comments inside them are /* */, never //.

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "com/velmora/memory/ArrayReference.h"
#include "com/velmora/memory/Reference.h"
#include "java/lang/String.h"

#include "defaultpkg/statics/ArenaLights.h"
#include "defaultpkg/statics/CawCatalogues.h"
#include "defaultpkg/statics/CawEditor.h"
#include "defaultpkg/statics/CawSlots.h"
#include "defaultpkg/statics/Fame.h"
#include "defaultpkg/statics/Framework.h"
#include "defaultpkg/statics/Input.h"
#include "defaultpkg/statics/Links.h"
#include "defaultpkg/statics/Loader.h"
#include "defaultpkg/statics/Match.h"
#include "defaultpkg/statics/MatchHud.h"
#include "defaultpkg/statics/Menus.h"
#include "defaultpkg/statics/Models.h"
#include "defaultpkg/statics/Roster.h"
#include "defaultpkg/statics/ViewHandler.h"

// The areas in declaration order: AREA(name, list).
#define KROX_STATIC_AREAS(AREA)                                                                              \
    AREA(Framework, KROX_STATICS_FRAMEWORK)                                                                  \
    AREA(Loader, KROX_STATICS_LOADER)                                                                        \
    AREA(Input, KROX_STATICS_INPUT)                                                                          \
    AREA(ViewHandler, KROX_STATICS_VIEW_HANDLER)                                                             \
    AREA(Models, KROX_STATICS_MODELS)                                                                        \
    AREA(Match, KROX_STATICS_MATCH)                                                                          \
    AREA(CawSlots, KROX_STATICS_CAW_SLOTS)                                                                   \
    AREA(ArenaLights, KROX_STATICS_ARENA_LIGHTS)                                                             \
    AREA(Fame, KROX_STATICS_FAME)                                                                            \
    AREA(CawCatalogues, KROX_STATICS_CAW_CATALOGUES)                                                         \
    AREA(Roster, KROX_STATICS_ROSTER)                                                                        \
    AREA(CawEditor, KROX_STATICS_CAW_EDITOR)                                                                 \
    AREA(Links, KROX_STATICS_LINKS)                                                                          \
    AREA(MatchHud, KROX_STATICS_MATCH_HUD)                                                                   \
    AREA(Menus, KROX_STATICS_MENUS)

// Every list in declaration order, for code that visits all statics (the tests).
#define KROX_ALL_STATICS(X, RUN)                                                                             \
    KROX_STATICS_FRAMEWORK(X, RUN)                                                                           \
    KROX_STATICS_LOADER(X, RUN)                                                                              \
    KROX_STATICS_INPUT(X, RUN)                                                                               \
    KROX_STATICS_VIEW_HANDLER(X, RUN)                                                                        \
    KROX_STATICS_MODELS(X, RUN)                                                                              \
    KROX_STATICS_MATCH(X, RUN)                                                                               \
    KROX_STATICS_CAW_SLOTS(X, RUN)                                                                           \
    KROX_STATICS_ARENA_LIGHTS(X, RUN)                                                                        \
    KROX_STATICS_FAME(X, RUN)                                                                                \
    KROX_STATICS_CAW_CATALOGUES(X, RUN)                                                                      \
    KROX_STATICS_ROSTER(X, RUN)                                                                              \
    KROX_STATICS_CAW_EDITOR(X, RUN)                                                                          \
    KROX_STATICS_LINKS(X, RUN)                                                                               \
    KROX_STATICS_MATCH_HUD(X, RUN)                                                                           \
    KROX_STATICS_MENUS(X, RUN)

// Generators. The definition takes its type from the declaration, so the lists' class
// aliases need not be in scope outside the class.
#define KROX_DECLARE_STATIC(type, name, ...) static type name;
#define KROX_DEFINE_STATIC(type, name, ...) decltype(AppZEBKROX::name) AppZEBKROX::name{};
#define KROX_ASSIGN_STATIC(type, name, ...)                                                                  \
    __VA_OPT__(::defaultpkg::statics::assignStatic(name, __VA_ARGS__);)
#define KROX_RELEASE_STATIC(type, name, ...) ::defaultpkg::statics::releaseStatic(name);
#define KROX_RUN_STATEMENT(...) __VA_ARGS__;
#define KROX_SKIP_STATEMENT(...)

namespace defaultpkg::statics {

using com::velmora::memory::ArrayReference;
using com::velmora::memory::Reference;

// A counted holder (Reference or ArrayReference): the finaliser releases these.
template <class T>
concept Holder = requires {
    typename T::element_type;
}
&&std::derived_from<T, Reference<typename T::element_type>>;

struct NewArray {
    std::int32_t length;
};
struct NewRows {
    std::int32_t rows;
    std::int32_t columns;
};
struct ArrayValues {
    std::vector<std::int64_t> values;
};
struct ArrayRows {
    std::vector<ArrayValues> rows;
};
struct Tint {
    std::int32_t piece;
    std::int32_t rgb;
};

constexpr NewArray newArray(std::int32_t length) {
    return {length};
}
constexpr NewRows newRows(std::int32_t rows, std::int32_t columns) {
    return {rows, columns};
}
constexpr Tint tint(std::int32_t piece, std::int32_t rgb) {
    return {piece, rgb};
}

// Values are taken as 64-bit so that masks such as 0xF3FFFF0F keep their bits when
// stored into a signed 32-bit element.
template <class... V> ArrayValues arrayOf(V... values) {
    return {{static_cast<std::int64_t>(values)...}};
}
template <class... R> ArrayRows rowsOf(R... rows) {
    return {{std::move(rows)...}};
}

namespace detail {
inline void appendPiece(std::vector<std::int64_t>& list, Tint piece) {
    list.push_back(piece.piece);
    list.push_back(piece.rgb);
}
inline void appendPiece(std::vector<std::int64_t>& list, std::int32_t piece) {
    appendPiece(list, Tint{piece, -1});
}
} // namespace detail

template <class... P> ArrayValues pieces(P... list) {
    ArrayValues result;
    (detail::appendPiece(result.values, list), ...);
    return result;
}

inline Reference<java::lang::String> newString(const char16_t* text) {
    return new java::lang::String(text);
}

// The quarter-wave sine table, 129 entries of 65536 * sin(i * pi / 256) within one
// unit, by a rotation recurrence in 64-bit fixed point with 24 fraction bits.
ArrayReference<std::int32_t> sineTable();

template <class T, class V> void assignStatic(T& target, V&& value) {
    target = std::forward<V>(value);
}

inline void assignStatic(Reference<java::lang::String>& target, const char16_t* text) {
    target = new java::lang::String(text);
}

template <class E> void assignStatic(ArrayReference<E>& target, NewArray array) {
    target = ArrayReference<E>::create(array.length);
}

template <class E> void assignStatic(ArrayReference<ArrayReference<E>>& target, NewRows rows) {
    auto outer = ArrayReference<ArrayReference<E>>::create(rows.rows);
    for (std::int32_t i = 0; i < rows.rows; ++i)
        outer[i] = ArrayReference<E>::create(rows.columns);
    target = outer;
}

template <class E> ArrayReference<E> makeArray(const ArrayValues& values) {
    auto array = ArrayReference<E>::create(static_cast<std::int32_t>(values.values.size()));
    for (std::size_t i = 0; i < values.values.size(); ++i)
        array[static_cast<std::int32_t>(i)] = static_cast<E>(values.values[i]);
    return array;
}

template <class E> void assignStatic(ArrayReference<E>& target, ArrayValues values) {
    target = makeArray<E>(values);
}

// The outer array first, then its rows in order.
template <class E> void assignStatic(ArrayReference<ArrayReference<E>>& target, ArrayRows rows) {
    auto outer = ArrayReference<ArrayReference<E>>::create(static_cast<std::int32_t>(rows.rows.size()));
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        outer[static_cast<std::int32_t>(i)] = makeArray<E>(rows.rows[i]);
    target = outer;
}

template <class T> void releaseStatic(T& target) {
    if constexpr (Holder<T>)
        target = nullptr;
}

} // namespace defaultpkg::statics
