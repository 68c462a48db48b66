# Nirelle, the heroine: a chibi girl about 1.6 heads of body under a big head, in the game's axes (she faces +z,
# stands on y = 0, her left at -x). One continuous skinned body (a skin-modifier skeleton under subdivision:
# torso, neck, arms with five-fingered hands, legs), a head with a full hair cap, the face's features with their
# shape keys, the hair pieces the styles combine, the dress, the worn items, and the empties that sockets and
# lip sync use.
#
#   blender -b -t 1 --factory-startup --python art/heroine.py -- art/models/heroine.glb
#
# Every name here is one the game looks up (game/assets/heroine_model.h): bones Hips, Spine, Head, ArmL/R,
# ForearmL/R, HandL/R, LegL/R, KneeL/R; parts Vestido, Falda, Enagua, Bombachos, Cuello, Cinta, Collar,
# MangaL/R, PunoL/R, CalcetinL/R, ShoeL/R, OrejaL/R, Craneo, Face, Cejas, Sonrojo, PeloBase, Peluca0..5,
# Peluca5_Lazos, Flequillo0/1; the worn items of heroine_wear.h; empties Socket*, LipA..LipO; materials Pelo, OjoIzq, OjoDer, Piel, Rostro,
# Cejas, Ropa and the smaller ones the game recolours (Pestanas, Boca, Sonrojo, Calcetines, Zapatos, Enagua,
# Cinta).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import qvart as q  # noqa: E402
from heroine_parts import body, dress, face, hair, wear  # noqa: E402

OUT = q.output_path()
q.reset()

rig = q.armature("nirelle", body.BONES)
mats = {name: q.material(name, colour, blend) for name, (colour, blend) in body.MATERIALS.items()}
body.build(rig, mats)
face.build(rig, mats)
hair.build(rig, mats)
dress.build(rig, mats)
wear.build(rig, mats)
q.export(OUT)
