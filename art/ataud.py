# A coffin of the sword game's graveyard, "Ataud": a cartoon coffin 1.7 units long, standing in the game's axes
# (its foot on y = 0, the front facing +z): the six-sided box in warm wood with a dark inside and a pink pillow,
# and its lid with a golden cross, as a node of its own so the game can leave it shut or swing it open.
#
#   blender -b -t 1 --factory-startup --python art/ataud.py -- art/models/ataud.glb
#
# Nodes: Caja (AtaudMadera, AtaudInterior, AtaudAlmohada) and Tapa (AtaudTapa, AtaudCruzV, AtaudCruzH), the lid
# resting on the front of the box, its pivot at the box's front face.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import bpy  # noqa: E402
import qvart as q  # noqa: E402
from heroine_parts.wear import Part, ellipsoid, extrude, placer  # noqa: E402

OUT = q.output_path()
q.reset()

M = {name: q.material(name, colour) for name, colour in {
    "AtaudMadera": q.srgb(150, 96, 80),
    "AtaudInterior": q.srgb(60, 36, 72),
    "AtaudAlmohada": q.srgb(255, 190, 214),
    "AtaudTapa": q.srgb(176, 114, 92),
    "AtaudCruz": q.srgb(255, 204, 100),
}.items()}

W, H, D = 0.8, 1.7, 0.42


def outline(w, h, y0=0.0):
    return [(-0.35 * w, y0), (0.35 * w, y0), (0.5 * w, y0 + 0.7 * h), (0.3 * w, y0 + h), (-0.3 * w, y0 + h),
            (-0.5 * w, y0 + 0.7 * h)]


def node(name, at=(0.0, 0.0, 0.0)):
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    o.location = q.to_blender(at)
    return o


def piece(name, material, parent, build):
    p = Part(1)
    build(p)
    o = q.mesh_object(name, p.b, [M[material]])
    o.parent = parent
    return o


caja = node("Caja")
piece("AtaudMadera", "AtaudMadera", caja, lambda p: extrude(p, 0, outline(W, H), D, placer()))
# The inside shows as a dark panel just in front of the box, with the pillow at the head.
inner = [(x * 0.8, 0.08 + y * 0.88) for x, y in outline(W, H)]
piece("AtaudInterior", "AtaudInterior", caja, lambda p: extrude(p, 0, inner, 0.01, placer((0, 0, D * 0.5 + 0.004))))
piece("AtaudAlmohada", "AtaudAlmohada", caja, lambda p: ellipsoid(p, 0, (0.17, 0.08, 0.05), placer((0, 1.42, D * 0.5 + 0.04)), 16, 10))

FRONT = (0.0, 0.0, D * 0.5)
tapa = node("Tapa", FRONT)
piece("AtaudTapa", "AtaudTapa", tapa, lambda p: extrude(p, 0, outline(W * 1.06, H * 1.02, -0.015), 0.06, placer((0, 0, 0.03))))
piece("AtaudCruzV", "AtaudCruz", tapa, lambda p: extrude(p, 0, [(-0.045, 0), (0.045, 0), (0.045, 0.56), (-0.045, 0.56)], 0.03, placer((0, 0.82, 0.07))))
piece("AtaudCruzH", "AtaudCruz", tapa, lambda p: extrude(p, 0, [(-0.17, -0.045), (0.17, -0.045), (0.17, 0.045), (-0.17, 0.045)], 0.03, placer((0, 1.2, 0.07))))

q.export(OUT)
