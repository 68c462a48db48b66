// Where text sits inside its rectangle: nine ways, shared by the immediate-mode GUI and the retained UI.
#pragma once

namespace qv {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// 0 left, 1 centre, 2 right.
inline int horizontalOf(TextAnchor a) { return static_cast<int>(a) % 3; }
// 0 top, 1 middle, 2 bottom.
inline int verticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace qv
