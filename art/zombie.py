# The sword game's zombie: a round, goofy, pale-green fellow a child would laugh at rather than fear, 1.45 units
# tall, in the game's axes (it faces +z, stands on y = 0, its left at -x). A big head with odd googly eyes, a
# stitched grin, rosy cheeks and a sprout with a leaf; a patched purple shirt on a barrel body; arms held straight
# out in front with mitten hands; stubby blue legs and big soft feet.
#
#   blender -b -t 1 --factory-startup --python art/zombie.py -- art/models/zombie.glb
#
# Names the game looks up (game/scenes/locomotion_scene.cpp): the node tree its clips move,
#   Cuerpo                the body's pivot at the hips (y 0.55): sways, lunges, spins
#     Tronco, Parche, Cinturon
#     Cabeza              the head's pivot: wobbles and squashes when hit
#       Craneo, OjoL, OjoR, PupilaL, PupilaR, Boca, Puntada0..3, MejillaL, MejillaR, Venda, Brote, Hoja
#     BrazoL, BrazoR      shoulder pivots (the arm points along +z): BrazoLManga, BrazoLPiel, BrazoLMano (and R);
#                         the game hangs the weapon's trigger on BrazoRMano
#   PiernaL, PiernaR      hip pivots: <leg>Pantalon, <leg>Pie
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import bpy  # noqa: E402
import qvart as q  # noqa: E402
from heroine_parts.wear import Part, cylinder, ellipsoid, extrude, lathe_solid, placer, torus  # noqa: E402

OUT = q.output_path()
q.reset()

M = {name: q.material(name, colour) for name, colour in {
    "ZombiePiel": q.srgb(150, 222, 140),
    "ZombieCamisa": q.srgb(160, 120, 222),
    "ZombieParche": q.srgb(252, 214, 112),
    "ZombiePantalon": q.srgb(92, 112, 186),
    "ZombieCinturon": q.srgb(120, 84, 70),
    "ZombieOjo": q.srgb(255, 255, 255),
    "ZombiePupila": q.srgb(28, 28, 44),
    "ZombieBoca": q.srgb(64, 96, 70),
    "ZombieMejilla": q.srgb(255, 160, 170),
    "ZombieVenda": q.srgb(250, 244, 226),
    "ZombieBrote": q.srgb(96, 170, 80),
}.items()}


def empty(name, parent=None, at=(0.0, 0.0, 0.0), parent_at=(0.0, 0.0, 0.0)):
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    o.parent = parent
    o.location = q.to_blender(q.sub(at, parent_at))
    return o


def piece(name, material, parent, parent_at, build):
    """A mesh under `parent` whose points `build(part)` writes relative to the parent's pivot."""
    p = Part(1)
    build(p)
    o = q.mesh_object(name, p.b, [M[material]])
    o.parent = parent
    o.location = q.to_blender((0.0, 0.0, 0.0))
    return o


def along_z(pos=(0, 0, 0)):
    return placer(pos, (90, 0, 0))  # +y of a lathe turned to +z


# ---- the body ----

HIPS = (0.0, 0.55, 0.0)
cuerpo = empty("Cuerpo", None, HIPS)
piece("Tronco", "ZombieCamisa", cuerpo, HIPS, lambda p: lathe_solid(
    p, 0, [(1e-6, 0.56), (0.16, 0.53), (0.27, 0.4), (0.31, 0.2), (0.32, 0.02), (0.3, -0.12), (1e-6, -0.16)], 24,
    placer()))
piece("Parche", "ZombieParche", cuerpo, HIPS, lambda p: extrude(
    p, 0, [(-0.07, -0.06), (0.07, -0.07), (0.08, 0.06), (-0.06, 0.07)], 0.02, placer((0.13, 0.16, 0.295), (0, 12, 10))))
piece("Cinturon", "ZombieCinturon", cuerpo, HIPS, lambda p: torus(p, 0, 0.305, 0.03, 28, 8, placer((0, -0.04, 0))))

# ---- the head ----

HEAD = (0.0, 1.22, 0.02)
cabeza = empty("Cabeza", cuerpo, HEAD, HIPS)
local = placer
piece("Craneo", "ZombiePiel", cabeza, HEAD, lambda p: ellipsoid(p, 0, (0.35, 0.31, 0.32), local(), 24, 16))
# Odd eyes: a big one and a small one, pupils looking slightly apart.
piece("OjoL", "ZombieOjo", cabeza, HEAD, lambda p: ellipsoid(p, 0, (0.115, 0.12, 0.06), local((-0.13, 0.05, 0.28)), 16, 10))
piece("OjoR", "ZombieOjo", cabeza, HEAD, lambda p: ellipsoid(p, 0, (0.08, 0.085, 0.05), local((0.14, 0.08, 0.285)), 16, 10))
piece("PupilaL", "ZombiePupila", cabeza, HEAD, lambda p: ellipsoid(p, 0, (0.045, 0.05, 0.02), local((-0.15, 0.03, 0.335)), 12, 8))
piece("PupilaR", "ZombiePupila", cabeza, HEAD, lambda p: ellipsoid(p, 0, (0.035, 0.038, 0.02), local((0.16, 0.1, 0.33)), 12, 8))
# A wide stitched grin: a thin crescent with four stitches across it.
grin = [(math.cos(a) * 0.14, -0.1 - math.sin(a) * 0.05) for a in [math.radians(200 + 14 * k) for k in range(11)]]
grin += [(math.cos(a) * 0.12, -0.1 - math.sin(a) * 0.03) for a in [math.radians(340 - 14 * k) for k in range(11)]]
piece("Boca", "ZombieBoca", cabeza, HEAD, lambda p: extrude(p, 0, grin, 0.02, local((0, 0, 0.305))))
for k in range(4):
    x = -0.09 + 0.06 * k
    piece("Puntada%d" % k, "ZombieBoca", cabeza, HEAD,
          lambda p, x=x: extrude(p, 0, [(-0.008, -0.05), (0.008, -0.05), (0.008, 0.05), (-0.008, 0.05)], 0.015,
                                 local((x, -0.15 + abs(x) * 0.2, 0.3))))
for side, name in ((-1, "MejillaL"), (1, "MejillaR")):
    piece(name, "ZombieMejilla", cabeza, HEAD,
          lambda p, s=side: ellipsoid(p, 0, (0.05, 0.03, 0.02), local((0.22 * s, -0.07, 0.25), (0, 40 * s, 0)), 12, 8))
# A bandage wound round the head at a jaunty tilt, and a sprout with a leaf on top.
piece("Venda", "ZombieVenda", cabeza, HEAD, lambda p: torus(p, 0, 0.315, 0.035, 32, 8, local((0, 0.12, 0), (0, 0, -14))))
piece("Brote", "ZombieBrote", cabeza, HEAD, lambda p: cylinder(p, 0, 0.014, 0.16, 8, local((0.03, 0.36, 0), (0, 0, -12))))
piece("Hoja", "ZombieBrote", cabeza, HEAD, lambda p: ellipsoid(p, 0, (0.07, 0.018, 0.04), local((0.09, 0.44, 0), (0, 0, -25)), 12, 8))

# ---- arms, straight out in front ----

for side, name in ((-1, "BrazoL"), (1, "BrazoR")):
    at = (0.3 * side, HIPS[1] + 0.32, 0.05)
    arm = empty(name, cuerpo, at, HIPS)
    piece(name + "Manga", "ZombieCamisa", arm, at, lambda p: cylinder(p, 0, 0.1, 0.22, 14, along_z((0, 0, 0.08))))
    piece(name + "Piel", "ZombiePiel", arm, at, lambda p: cylinder(p, 0, 0.07, 0.34, 14, along_z((0, 0, 0.3))))
    piece(name + "Mano", "ZombiePiel", arm, at, lambda p: ellipsoid(p, 0, (0.09, 0.08, 0.1), along_z((0, 0, 0.52)), 14, 10))

# ---- legs ----

for side, name in ((-1, "PiernaL"), (1, "PiernaR")):
    at = (0.14 * side, 0.42, 0.0)
    leg = empty(name, None, at)
    piece(name + "Pantalon", "ZombiePantalon", leg, at, lambda p: cylinder(p, 0, 0.11, 0.34, 14, placer((0, -0.17, 0))))
    piece(name + "Pie", "ZombiePiel", leg, at, lambda p: ellipsoid(p, 0, (0.11, 0.07, 0.16), placer((0, -0.36, 0.05)), 14, 10))

q.export(OUT)
