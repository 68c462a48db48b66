# The sword of the sword game, "Espada": a chunky toy-like blade 0.85 units long, in the game's axes, the grip at
# the origin and the blade up along +y, flat in the xy plane. A pale-blue blade with a lighter fuller, a curled
# golden guard with a cyan gem, a pink wrapped grip and a golden pommel.
#
#   blender -b -t 1 --factory-startup --python art/espada.py -- art/models/espada.glb
#
# One root node, EspadaPiezas (the pickup itself is the game's "Espada"), holding the pieces EspadaHoja,
# EspadaFilo, EspadaGuarda, EspadaGema, EspadaPuno, EspadaVendas0..2, EspadaPomo.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import bpy  # noqa: E402
import qvart as q  # noqa: E402
from heroine_parts.wear import Part, cylinder, ellipsoid, extrude, placer, torus  # noqa: E402

OUT = q.output_path()
q.reset()

M = {name: q.material(name, colour) for name, colour in {
    "EspadaHoja": q.srgb(200, 234, 255),
    "EspadaFilo": q.srgb(240, 250, 255),
    "EspadaOro": q.srgb(255, 206, 90),
    "EspadaGema": q.srgb(110, 240, 255),
    "EspadaPuno": q.srgb(226, 110, 160),
    "EspadaVendas": q.srgb(255, 196, 220),
}.items()}

root = bpy.data.objects.new("EspadaPiezas", None)
bpy.context.scene.collection.objects.link(root)


def piece(name, material, build):
    p = Part(1)
    build(p)
    o = q.mesh_object(name, p.b, [M[material]])
    o.parent = root
    return o


piece("EspadaHoja", "EspadaHoja", lambda p: extrude(
    p, 0, [(-0.05, 0.0), (0.05, 0.0), (0.055, 0.5), (0.0, 0.62), (-0.055, 0.5)], 0.025, placer((0, 0.12, 0))))
piece("EspadaFilo", "EspadaFilo", lambda p: extrude(
    p, 0, [(-0.012, 0.0), (0.012, 0.0), (0.012, 0.46), (0.0, 0.5), (-0.012, 0.46)], 0.03, placer((0, 0.15, 0))))
# The guard curls up at both ends.
guard = [(-0.15, 0.03), (-0.11, -0.01), (0.0, -0.025), (0.11, -0.01), (0.15, 0.03), (0.12, 0.045), (0.0, 0.025),
         (-0.12, 0.045)]
piece("EspadaGuarda", "EspadaOro", lambda p: extrude(p, 0, guard, 0.06, placer((0, 0.1, 0))))
piece("EspadaGema", "EspadaGema", lambda p: ellipsoid(p, 0, (0.028, 0.028, 0.02), placer((0, 0.105, 0.032)), 12, 8))
piece("EspadaPuno", "EspadaPuno", lambda p: cylinder(p, 0, 0.026, 0.18, 12, placer((0, 0.0, 0))))
for k in range(3):
    piece("EspadaVendas%d" % k, "EspadaVendas", lambda p, k=k: torus(p, 0, 0.027, 0.008, 14, 6, placer((0, -0.05 + 0.05 * k, 0))))
piece("EspadaPomo", "EspadaOro", lambda p: ellipsoid(p, 0, (0.045, 0.04, 0.045), placer((0, -0.11, 0)), 14, 10))

q.export(OUT)
