// The creature's genome: two colours and six whole genes (and, for the room creature, a name), their stored
// form under nine keys, the colour text form and the random genome a creature is born with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace qv {
class Random;
class Store;
}  // namespace qv

namespace game {

struct MiAdn {
  glm::vec4 ColorOjo{0.0f, 0.0f, 1.0f, 1.0f};   // eye colour
  glm::vec4 ColorPiel{0.5f, 0.5f, 1.0f, 1.0f};  // skin colour
  int32_t SepOjos = 1;    // eye separation, thousandths of a model unit per eye
  int32_t TamOjo = 95;    // eye size, percent of the rest size
  int32_t Aspecto = 100;  // body width, percent of the rest width
  int32_t Forma = 0;      // index into the body shapes
  int32_t Piel = 0;       // index into the skins
  int32_t Boca = 0;       // index into the mouths
  std::string Nombre;

  // Healthy ranges: a full bath makes a creature sicker for each gene outside its range.
  int genesOutOfRange() const;
};

// Colour text, "any prefix(r, g, b, a)", to a colour. The character just before ")" is not read (text from the
// usual colour formatters has three decimals, so only alpha's last digit goes). Missing parts stay 1, a part
// that is not a number gives 0, and every part is kept to 0..1. Never fails.
glm::vec4 ParseColor(std::string_view text);
// The text form the creature stores: "RGBA(0.500, 0.250, 1.000, 1.000)".
std::string ColorText(glm::vec4 c);

// Reads the stored genome over `adn`: only keys that are present replace a gene, so an empty store leaves the
// record as it was (a creature of zero width would be invisible). `withName` also reads "Nombre".
void LeeAdn(const qv::Store& store, MiAdn& adn, bool withName);
// Writes every gene key that is still absent, from `adn`: the genome drawn at birth is then the one every scene
// and the upload see. Present keys are never overwritten. Returns true when anything was written.
bool GuardaAdnNuevo(qv::Store& store, const MiAdn& adn);
// A random genome, drawn in a fixed order from `random` (the name is left empty).
MiAdn AsignaClases(qv::Random& random);

// A stored index kept inside a list of `count` entries: below 0 gives 0, past the end the last entry.
size_t IndiceEn(int32_t index, size_t count);

}  // namespace game
