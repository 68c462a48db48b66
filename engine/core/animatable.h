// A component whose named float values animation clips may drive: material properties, blend-shape weights.
//
// Property names are the component's own, for example "material._Color.a", "material._MainTex_ST.z" or
// "blendShape.mouth_a". Transform and activation properties are handled by the animation system itself.
#pragma once
#include <optional>
#include <string_view>

namespace qv {

class Animatable {
 public:
  virtual ~Animatable() = default;
  // Sets the value; false when this component has no such property.
  virtual bool setAnimatedValue(std::string_view property, float value) = 0;
  virtual std::optional<float> animatedValue(std::string_view property) const = 0;
};

}  // namespace qv
