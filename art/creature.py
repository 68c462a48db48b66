# The companion creature ("bixo"): a soft round little pet one unit tall, in the game's axes (it faces +z, stands
# on y = 0, its right at +x). A plump body with cat ears and a pale tummy, big glossy eyes with two glints,
# eyelids for blinking and sleeping, blushing cheeks, a painted mouth on the face, paddle fins and two feet.
#
#   blender -b -t 1 --factory-startup --python art/creature.py -- art/models/creature.glb
#
# Names the game looks up (game/creature/creature_model.h):
#   Cuerpo                     the animated pivot (the clips move it)
#     Modelo                   the scale node (the game sizes the creature here)
#       Malla                  the body, shape 0: sub-mesh 0 the skin ("PielBixo"), 1 the state overlay ("EstadoBixo"),
#                              2 the cream tummy and inner ears ("Barriga"), 3 the blush ("Rubor")
#       OjoDer, OjoIzq         eye nodes (turned to look at the finger): <eye>Blanco, <eye>Iris (iris and pupil),
#                              <eye>Brillo, <eye>Brillo2
#       ParpadoDer, ParpadoIzq closed eyelids (skin and a lash line)
#       Boca                   the mouth, its texture painted by the game ("BocaBixo")
#       AletaDer, AletaIzq     fins, resting turned back 80 degrees about x (the flap swings them forward)
#       PieDer, PieIzq         feet
#   Formas/Forma1, Formas/Forma2   the other two body shapes (tall bean, wide mochi), meshes only
# The three body shapes share the face's region, so the eyes and mouth sit on each of them; each carries its own
# ears, tummy and blush.
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import bpy  # noqa: E402
import qvart as q  # noqa: E402

OUT = q.output_path()
q.reset()

# ---- materials (the game puts its own on these names; the colours here are for previews) ----

MATS = {
    "PielBixo": (q.srgb(200, 190, 255), False),
    "EstadoBixo": (q.srgb(255, 255, 255, 0), True),
    "OjoBlanco": (q.srgb(255, 255, 255), False),
    "OjoDerIris": (q.srgb(70, 48, 110), False),
    "OjoIzqIris": (q.srgb(70, 48, 110), False),
    "Pupila": (q.srgb(30, 20, 40), False),
    "Brillo": (q.srgb(255, 255, 255), False),
    "Pestana": (q.srgb(70, 40, 60), False),
    "Barriga": (q.srgb(255, 247, 236), False),
    "Rubor": (q.srgb(255, 150, 170, 170), True),
    "BocaBixo": (q.srgb(255, 255, 255), True),
}
M = {name: q.material(name, colour, blend) for name, (colour, blend) in MATS.items()}

# ---- the body's shapes ----

CENTRE_Y = 0.46
DEPTH = 0.44
BOTTOM = 0.46
# (half width, height above the centre)
SHAPES = [(0.50, 0.45), (0.43, 0.55), (0.58, 0.38)]


def body_point(shape, d):
    """The body's surface in direction d from its centre: a plump pear with a soft flat seat."""
    rx, top = SHAPES[shape]
    x, y, z = d
    ry = top if y >= 0.0 else BOTTOM
    widen = 1.0 + 0.07 * max(-y, 0.0) - 0.03 * max(y, 0.0)
    px = rx * x * widen
    pz = DEPTH * z * widen
    # A rounded tummy in front, low.
    pz += 0.035 * max(z, 0.0) ** 2 * math.exp(-((y + 0.35) / 0.35) ** 2)
    py = CENTRE_Y + ry * y
    if py < 0.07:
        py = 0.07 - (0.07 - py) * 0.25
    return (px, py, pz)


def front_point(shape, x, y):
    """The body's surface in front of (x, y)."""
    # The front half's direction whose point lies nearest (x, y) in the xy plane: a coarse search, then a
    # pattern search down to a small step.
    best, best_d = None, 1e9
    for i in range(31):
        lon = -75.0 + 150.0 * i / 30
        for j in range(31):
            lat = -75.0 + 150.0 * j / 30
            p = body_point(shape, q.direction(lon, lat))
            dist = (p[0] - x) ** 2 + (p[1] - y) ** 2
            if dist < best_d:
                best, best_d = (lon, lat), dist
    lon, lat = best
    step = 2.5
    for _ in range(60):
        improved = False
        for dl, dt in ((step, 0), (-step, 0), (0, step), (0, -step)):
            p = body_point(shape, q.direction(lon + dl, lat + dt))
            dist = (p[0] - x) ** 2 + (p[1] - y) ** 2
            if dist < best_d:
                lon, lat, best_d, improved = lon + dl, lat + dt, dist, True
        if not improved:
            step *= 0.5
    return body_point(shape, q.direction(lon, lat))


def front_z(shape, x, y):
    return front_point(shape, x, y)[2]


def ear(b, shape, side):
    """A soft cat ear rising from the top of the head, turned out a little, its inside cream (slot 2)."""
    base_dir = q.direction(side * 36.0, 50.0 if shape != 2 else 46.0)
    base = body_point(shape, base_dir)
    base = q.sub(base, q.mul(base_dir, 0.04))
    up = q.normalize(q.add(q.mul(base_dir, 0.6), (side * 0.22, 1.0, 0.02)))
    across = q.normalize(q.cross(up, (0.0, 0.0, 1.0)))
    depth = q.normalize(q.cross(across, up))
    length, half_w, half_d = 0.2, 0.125, 0.065
    rings, sides = 6, 10

    def ring_point(t, a, inner=False):
        # A rounded tip: the width falls as a quarter circle over the last part.
        k = 1.0 if t < 0.55 else math.sqrt(max(0.0, 1.0 - ((t - 0.55) / 0.45) ** 2))
        k *= 1.0 - 0.35 * t
        centre = q.add(base, q.add(q.mul(up, length * t), q.mul(depth, -0.02 * t * t)))
        x = math.cos(a) * (0.68 if inner else 1.0)
        # The inside lies on the ear's front surface, just off it.
        d = math.sqrt(max(0.0, 1.0 - x * x)) * half_d * k + 0.003 if inner else math.sin(a) * half_d * k
        return q.add(centre, q.add(q.mul(across, x * half_w * k), q.mul(depth, d)))

    first = b.count()
    for r in range(rings + 1):
        t = r / rings
        for s in range(sides + 1):
            b.vertex(ring_point(t, 2.0 * math.pi * s / sides), (s / sides, 0.9 + 0.1 * t))
    at = lambda r, s: first + r * (sides + 1) + s
    for r in range(rings):
        for s in range(sides):
            b.quad(0, at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1))
    # The inside: a smaller leaf laid on the ear's front.
    first = b.count()
    n = 6
    for r in range(rings + 1):
        t = 0.12 + 0.72 * r / rings
        for c in range(n + 1):
            a = math.pi * (0.2 + 0.6 * c / n)
            b.vertex(ring_point(t, a, inner=True), (c / n, t))
    at = lambda r, c: first + r * (n + 1) + c
    for r in range(rings):
        for c in range(n):
            b.quad(2, at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c + 1))


def patch(b, slot, shape, centre, half, lift, rings=4, sides=18):
    """An oval laid on the body's front over (x, y) +- half, lifted off the skin: tummy and cheeks."""
    first = b.count()
    b.vertex(q.add(front_point(shape, centre[0], centre[1]), (0.0, 0.0, lift)), (0.5, 0.5))
    for r in range(1, rings + 1):
        k = r / rings
        for s in range(sides):
            a = 2.0 * math.pi * s / sides
            x, y = centre[0] + half[0] * k * math.cos(a), centre[1] + half[1] * k * math.sin(a)
            b.vertex(q.add(front_point(shape, x, y), (0.0, 0.0, lift)), (0.5 + 0.5 * k * math.cos(a), 0.5 + 0.5 * k * math.sin(a)))
    ring = lambda r, s: first + 1 + (r - 1) * sides + (s % sides)
    for s in range(sides):
        b.triangle(slot, first, ring(1, s), ring(1, s + 1))  # facing +z
    for r in range(1, rings):
        for s in range(sides):
            b.quad(slot, ring(r, s), ring(r + 1, s), ring(r + 1, s + 1), ring(r, s + 1))


def body_builder(shape):
    """Sub-meshes: 0 the skin, 1 the state overlay (skin and cream a hair larger), 2 cream (tummy, inner ears),
    3 the blush."""
    b = q.Builder(4)
    # About 130 pixels tall in the room: 24 steps round keep its outline within a pixel of round.
    q.sphere_grid(b, 0, lambda d: body_point(shape, d), 24, 16)
    for side in (-1.0, 1.0):
        ear(b, shape, side)
    tummy = (b.count(), 0)
    patch(b, 2, shape, (0.0, 0.25), (0.19, 0.125), 0.002)
    tummy = (tummy[0], b.count())
    for side in (-1.0, 1.0):
        patch(b, 3, shape, (side * 0.268, 0.425), (0.068, 0.04), 0.004, rings=2, sides=12)
    # The state overlay: skin and cream a hair larger, on the second material.
    n = b.count()
    faces = [f for f in b.faces if f[3] in (0, 2)]
    centre = (0.0, CENTRE_Y, 0.0)
    for i in range(n):
        b.vertex(q.add(centre, q.mul(q.sub(b.positions[i], centre), 1.012)), b.uvs[i])
    for f in faces:
        b.triangle(1, f[0] + n, f[1] + n, f[2] + n)
    b.tummy = tummy
    return b


def body(name, shape, parent):
    """The body object, its tummy's normals turned up toward the light: the low front of a round body falls in
    the toon shade, which would turn the cream grey."""
    b = body_builder(shape)
    o = part(name, b, [M["PielBixo"], M["EstadoBixo"], M["Barriga"], M["Rubor"]], parent, (0.0, 0.0, 0.0), (0.0, 0.0, 0.0))
    me = o.data
    me.use_auto_smooth = True
    me.auto_smooth_angle = math.pi
    lit = q.to_blender(q.normalize((0.0, 0.5, 0.86)))
    normals = []
    for v in me.vertices:
        nv = (v.normal.x, v.normal.y, v.normal.z)
        if b.tummy[0] <= v.index < b.tummy[1]:
            nv = q.normalize(q.add(q.mul(nv, 0.3), q.mul(tuple(lit), 0.7)))
        normals.append(nv)
    me.normals_split_custom_set_from_vertices(normals)
    return o


# ---- the scene's nodes ----

def empty(name, parent=None, at=(0.0, 0.0, 0.0), parent_at=(0.0, 0.0, 0.0)):
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    o.parent = parent
    o.location = q.to_blender(q.sub(at, parent_at))
    return o


def part(name, builder, materials, parent, at, parent_at, local=False):
    """A mesh object at `at` under `parent` (which is at `parent_at`); the builder's points are in the model's
    space, or relative to `at` when `local`."""
    o = q.mesh_object(name, builder, materials, origin=(0.0, 0.0, 0.0) if local else at)
    o.parent = parent
    o.location = q.to_blender(q.sub(at, parent_at))
    return o


cuerpo = empty("Cuerpo")
modelo = empty("Modelo", cuerpo)
body("Malla", 0, modelo)

# Eyes: big, a little apart, low on the face as a baby's are.
EYE_X, EYE_Y = 0.168, 0.54
EYE = (0.115, 0.135, 0.07)
eye_z = front_z(0, EYE_X, EYE_Y) - 0.042


def eye(name, side):
    at = (side * EYE_X, EYE_Y, eye_z)
    node = empty(name, modelo, at)
    white = q.Builder(1)
    q.ellipsoid(white, 0, (0, 0, 0), EYE, 14, 8)
    part(name + "Blanco", white, [M["OjoBlanco"]], node, at, at, local=True)
    iris = q.Builder(2)
    front = lambda lon, lat: abs(lon) < 100.0
    # The iris darker at the top, lighter towards the bottom, and the pupil in it.
    q.sphere_grid(iris, 0, lambda d: q.hadamard(d, (0.094, 0.112, 0.05)), 18, 12, keep=front)
    for i, p in enumerate(iris.positions):
        k = 0.55 + 0.45 * min(1.0, max(0.0, (0.09 - p[1]) / 0.17))
        iris.colours[i] = (k, k, k, 1.0)
    shift = (0.0, -0.01, 0.028)
    iris.positions = [q.add(p, shift) for p in iris.positions]
    q.sphere_grid(iris, 1, lambda d: q.add((0.0, -0.004, 0.062), q.hadamard(d, (0.05, 0.062, 0.022))), 12, 8, keep=front)
    part(name + "Iris", iris, [M[name + "Iris"], M["Pupila"]], node, at, at, local=True)
    for suffix, pos, r in (("Brillo", (0.034, 0.042, 0.081), (0.032, 0.034, 0.012)),
                           ("Brillo2", (-0.03, -0.048, 0.078), (0.016, 0.016, 0.008))):
        g = q.Builder(1)
        q.ellipsoid(g, 0, (0, 0, 0), r, 8, 5)
        part(name + suffix, g, [M["Brillo"]], node, q.add(at, pos), at, local=True)
    return at


eye_r = eye("OjoDer", 1.0)
eye_l = eye("OjoIzq", -1.0)


def lid(name, at, side):
    b = q.Builder(2)
    # Deep enough to cover the iris, the pupil and the glints in front of the eye.
    radii = (EYE[0] * 1.06, EYE[1] * 1.06, 0.1)
    q.sphere_grid(b, 0, lambda d: q.hadamard(d, radii), 14, 10, keep=lambda lon, lat: abs(lon) < 100.0)
    # A closed eye's lash line: a smile-shaped arc across the lid's lower half.
    path = []
    for i in range(9):
        x = -1.0 + 2.0 * i / 8
        px, py = x * radii[0] * 0.86, -0.02 - 0.035 * (1.0 - x * x)
        pz = radii[2] * math.sqrt(max(0.0, 1.0 - (px / radii[0]) ** 2 - (py / radii[1]) ** 2)) + 0.004
        path.append((px, py, pz))
    q.strand(b, 1, path, (0.0, 0.0, -0.3), 0.018, 0.01, root_scale=0.5, widest=0.5, tip_power=1.0, end_scale=0.3,
             sides=6, samples=10)
    return part(name, b, [M["PielBixo"], M["Pestana"]], modelo, q.add(at, (0.0, 0.0, 0.006)), (0.0, 0.0, 0.0), local=True)


lid("ParpadoDer", eye_r, 1.0)
lid("ParpadoIzq", eye_l, -1.0)

# The mouth: a patch that follows the face, its uvs over the whole painted mouth (u = 0 on the creature's right,
# which is the viewer's left).
MOUTH_Y, MOUTH_W, MOUTH_H = 0.40, 0.17, 0.085
mouth_at = (0.0, MOUTH_Y, front_z(0, 0.0, MOUTH_Y) + 0.008)
mb = q.Builder(1)
cols, rows = 8, 4
for r in range(rows + 1):
    for c in range(cols + 1):
        u, v = c / cols, r / rows
        x, y = (0.5 - u) * MOUTH_W, (v - 0.5) * MOUTH_H
        z = front_z(0, x, MOUTH_Y + y) + 0.008
        mb.vertex((x, MOUTH_Y + y, z), (u, v))
for r in range(rows):
    for c in range(cols):
        a = r * (cols + 1) + c
        # Facing +z: from the viewer's side, u runs right to left.
        mb.quad(0, a, a + cols + 1, a + cols + 2, a + 1)
part("Boca", mb, [M["BocaBixo"]], modelo, mouth_at, (0.0, 0.0, 0.0))


def rot_x(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_z(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


FIN_REST = -80.0
for name, side in (("AletaDer", 1.0), ("AletaIzq", -1.0)):
    pivot = (side * 0.44, 0.40, 0.03)
    b = q.Builder(1)
    # A paddle pointing out and a little down, drawn where it rests, then written in the pivot's turned frame.
    q.sphere_grid(b, 0, lambda d: rot_z(q.add((side * 0.12, -0.02, 0.0), q.hadamard(d, (0.145, 0.055, 0.105))), -side * 30.0),
                  10, 6)
    b.positions = [rot_x(p, -FIN_REST) for p in b.positions]
    o = part(name, b, [M["PielBixo"]], modelo, pivot, (0.0, 0.0, 0.0), local=True)
    o.rotation_euler = (math.radians(FIN_REST), 0.0, 0.0)

for name, side in (("PieDer", 1.0), ("PieIzq", -1.0)):
    at = (side * 0.2, 0.055, 0.15)
    b = q.Builder(1)
    q.ellipsoid(b, 0, (0, 0, 0), (0.13, 0.07, 0.16), 10, 6)
    part(name, b, [M["PielBixo"]], modelo, at, (0.0, 0.0, 0.0), local=True)

formas = empty("Formas")
for shape in (1, 2):
    body("Forma%d" % shape, shape, formas)

q.export(OUT)
