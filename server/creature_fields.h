// The 21 values of a creature upload, in the order the game sends them, and how each is read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace qv {

enum class CreatureFieldKind {
    DeviceId,  // verbatim device identifier, the record's key
    Name,      // URL-encoded typed text
    Colour,    // URL-encoded text
    Integer,   // decimal, absent means 0
    Verbatim,  // echoed as sent
};

struct CreatureField {
    std::string_view key;
    CreatureFieldKind kind;
};

inline constexpr std::size_t creature_field_count = 21;

// The database columns carry the same names in the same order.
inline constexpr std::array<CreatureField, creature_field_count> creature_fields{{
    {"cliente", CreatureFieldKind::DeviceId},  {"nombre", CreatureFieldKind::Name},
    {"nacimiento", CreatureFieldKind::Integer}, {"colorojo", CreatureFieldKind::Colour},
    {"colorpiel", CreatureFieldKind::Colour},  {"sepojos", CreatureFieldKind::Integer},
    {"tamojos", CreatureFieldKind::Integer},   {"aspecto", CreatureFieldKind::Integer},
    {"forma", CreatureFieldKind::Integer},     {"piel", CreatureFieldKind::Integer},
    {"boca", CreatureFieldKind::Integer},      {"estado", CreatureFieldKind::Integer},
    {"suenio", CreatureFieldKind::Integer},    {"suciedad", CreatureFieldKind::Integer},
    {"comida", CreatureFieldKind::Integer},    {"monedas", CreatureFieldKind::Integer},
    {"fondo", CreatureFieldKind::Integer},     {"fondoactual", CreatureFieldKind::Integer},
    {"props", CreatureFieldKind::Integer},     {"propactual", CreatureFieldKind::Integer},
    {"facebookid", CreatureFieldKind::Verbatim},
}};

using CreatureValue = std::variant<std::string, std::int64_t>;
using CreatureRecord = std::array<CreatureValue, creature_field_count>;

}  // namespace qv
