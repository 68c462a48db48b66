// Sides of a board cell, grid coordinates and the moves between them.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace m3 {

enum class Side : uint8_t { Null = 0, Top, Bottom, Right, Left, TopRight, TopLeft, BottomRight, BottomLeft };

inline constexpr std::array<Side, 4> kStraightSides{Side::Top, Side::Bottom, Side::Right, Side::Left};
inline constexpr std::array<Side, 4> kDiagonalSides{Side::TopRight, Side::TopLeft, Side::BottomRight,
                                                    Side::BottomLeft};
inline constexpr std::array<Side, 8> kAllSides{Side::Top,      Side::Bottom,  Side::Right,       Side::Left,
                                               Side::TopRight, Side::TopLeft, Side::BottomRight, Side::BottomLeft};

constexpr bool isStraight(Side s) { return s >= Side::Top && s <= Side::Left; }
constexpr bool isDiagonal(Side s) { return s >= Side::TopRight; }

constexpr Side mirror(Side s) {
  switch (s) {
    case Side::Top: return Side::Bottom;
    case Side::Bottom: return Side::Top;
    case Side::Right: return Side::Left;
    case Side::Left: return Side::Right;
    case Side::TopRight: return Side::BottomLeft;
    case Side::BottomLeft: return Side::TopRight;
    case Side::TopLeft: return Side::BottomRight;
    case Side::BottomRight: return Side::TopLeft;
    case Side::Null: return Side::Null;
  }
  return Side::Null;
}

// The horizontal part of a diagonal (Right or Left), Null for a straight side.
constexpr Side horizontalPart(Side s) {
  if (s == Side::TopRight || s == Side::BottomRight) return Side::Right;
  if (s == Side::TopLeft || s == Side::BottomLeft) return Side::Left;
  return Side::Null;
}
// The vertical part of a diagonal (Top or Bottom), Null for a straight side.
constexpr Side verticalPart(Side s) {
  if (s == Side::TopRight || s == Side::TopLeft) return Side::Top;
  if (s == Side::BottomRight || s == Side::BottomLeft) return Side::Bottom;
  return Side::Null;
}

struct Coord {
  int x = 0, y = 0;
  friend constexpr bool operator==(Coord, Coord) = default;
  friend constexpr bool operator<(Coord a, Coord b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }
};

constexpr Coord step(Side s) {
  switch (s) {
    case Side::Top: return {0, 1};
    case Side::Bottom: return {0, -1};
    case Side::Right: return {1, 0};
    case Side::Left: return {-1, 0};
    case Side::TopRight: return {1, 1};
    case Side::TopLeft: return {-1, 1};
    case Side::BottomRight: return {1, -1};
    case Side::BottomLeft: return {-1, -1};
    case Side::Null: return {0, 0};
  }
  return {0, 0};
}

constexpr Coord operator+(Coord c, Side s) {
  Coord d = step(s);
  return {c.x + d.x, c.y + d.y};
}

// The straight side that leads from a to its neighbour b, Null when they are not straight neighbours.
constexpr Side sideBetween(Coord a, Coord b) {
  for (Side s : kStraightSides)
    if (a + s == b) return s;
  return Side::Null;
}

// Side names as levels write them ("top", "bottomleft"); Null for anything else.
Side sideFromName(std::string_view name);
const char* sideName(Side s);

}  // namespace m3
