# The items she can wear, each a named part hidden until the room shows it: three glasses (Gafas1..3), four hats
# (Sombrero1..4), the hair ribbon Lazo, the bolero Chaquet, the bow Arco on her back, the sword at rest at her
# hip (Espada) and in her hand (Espada2), the cat ears Orejas, the mouth mask Mascara and the bio mask MascaraBio.
# Each is modelled round its socket (the empties of body.py) and rides the socket's bone; the game hangs it
# under the socket by name (Blender's exporter drops children of bone-parented objects).
import math

import qvart as q
from heroine_parts.body import HEAD, HEAD_CENTRE, on_face

# item -> (socket, its bone)
SOCKETS = {
    "SocketGafas": ("Head", q.add(HEAD_CENTRE, (0.0, -0.035, 0.3))),
    "SocketSombrero": ("Head", q.add(HEAD_CENTRE, (0.0, 0.3, -0.01))),
    "SocketLazo": ("Head", q.add(HEAD_CENTRE, (0.19, 0.22, -0.06))),
    "SocketOrejas": ("Head", q.add(HEAD_CENTRE, (0.0, 0.28, -0.02))),
    "SocketMascara": ("Head", q.add(HEAD_CENTRE, (0.0, -0.12, 0.28))),
    "SocketCadera": ("Hips", (-0.2, 0.56, 0.04)),
    "SocketManoR": ("HandR", (0.122, 0.545, 0.006)),
    "SocketEspalda": ("Spine", (0.0, 0.78, -0.12)),
    "SocketChaqueta": ("Spine", (0.0, 0.73, 0.0)),
}


# ---- placing parts: the game's place(position, Euler degrees applied Z, X, Y, scale) ----

def rotate(p, euler):
    x, y, z = p
    ex, ey, ez = (math.radians(a) for a in euler)
    x, y = x * math.cos(ez) - y * math.sin(ez), x * math.sin(ez) + y * math.cos(ez)
    y, z = y * math.cos(ex) - z * math.sin(ex), y * math.sin(ex) + z * math.cos(ex)
    x, z = x * math.cos(ey) + z * math.sin(ey), -x * math.sin(ey) + z * math.cos(ey)
    return (x, y, z)


def placer(pos=(0, 0, 0), euler=(0, 0, 0), scale=(1, 1, 1)):
    return lambda p: q.add(rotate(q.hadamard(p, scale), euler), pos)


class Part:
    """Triangles of one item by slot, each added facing away from a point inside its piece."""

    def __init__(self, slots=1):
        self.b = q.Builder(slots)

    def add(self, slot, points, tris, inside, where, uvs=None):
        """inside: a point, or a function of the triangle's index giving one."""
        at = [where(p) for p in points]
        centre_of = (lambda t: where(inside(t))) if callable(inside) else (lambda t, c=where(inside): c)
        first = self.b.count()
        for i, p in enumerate(at):
            self.b.vertex(p, uvs[i] if uvs else (0.5, 0.5))
        for t, (i, j, k) in enumerate(tris):
            centre = centre_of(t)
            a, c, d = at[i], at[j], at[k]
            n = q.cross(q.sub(c, a), q.sub(d, a))
            mid = q.mul(q.add(q.add(a, c), d), 1.0 / 3.0)
            if q.dot(n, q.sub(mid, centre)) < 0.0:
                j, k = k, j
            self.b.triangle(slot, first + i, first + j, first + k)


def ring_points(radius, y, segments, z_scale=1.0):
    return [(math.sin(2 * math.pi * s / segments) * radius, y, math.cos(2 * math.pi * s / segments) * radius * z_scale)
            for s in range(segments)]


def torus(part, slot, ring, tube, segments, sides, where):
    pts, tris = [], []
    for i in range(segments):
        u = 2 * math.pi * i / segments
        for j in range(sides):
            v = 2 * math.pi * j / sides
            n = (math.cos(v) * math.cos(u), math.sin(v), math.cos(v) * math.sin(u))
            pts.append((ring * math.cos(u) + tube * n[0], tube * n[1], ring * math.sin(u) + tube * n[2]))
    for i in range(segments):
        for j in range(sides):
            a, b = i * sides + j, ((i + 1) % segments) * sides + j
            c, d = ((i + 1) % segments) * sides + (j + 1) % sides, i * sides + (j + 1) % sides
            tris += [(a, b, c), (a, c, d)]
    # Each tube triangle faces away from the ring's point at its own angle.
    def ring_point(t):
        u = 2 * math.pi * (t // (sides * 2) + 0.5) / segments
        return (ring * math.cos(u), 0.0, ring * math.sin(u))
    part.add(slot, pts, tris, ring_point, where)


def lathe_solid(part, slot, profile, segments, where, inside=None):
    """A closed surface of revolution about y through (radius, y) points; ends with a radius are capped."""
    pts, tris = [], []
    for r, y in profile:
        pts += ring_points(r, y, segments)
    for i in range(len(profile) - 1):
        for s in range(segments):
            a, b = i * segments + s, i * segments + (s + 1) % segments
            tris += [(a, b, b + segments), (a, b + segments, a + segments)]
    for end in (0, len(profile) - 1):
        if profile[end][0] > 1e-6:
            c = len(pts)
            pts.append((0.0, profile[end][1], 0.0))
            tris += [(c, end * segments + s, end * segments + (s + 1) % segments) for s in range(segments)]
    ys = [y for _, y in profile]
    part.add(slot, pts, tris, inside or (0.0, (max(ys) + min(ys)) * 0.5, 0.0), where)


def cylinder(part, slot, radius, height, segments, where):
    lathe_solid(part, slot, [(radius, height * 0.5), (radius, -height * 0.5)], segments, where)


def cone(part, slot, radius, height, segments, where):
    lathe_solid(part, slot, [(1e-7, height * 0.5), (radius, -height * 0.5)], segments, where, (0.0, -height * 0.25, 0.0))


def extrude(part, slot, outline, depth, where):
    """A flat prism along z from a polygon that is star-shaped about its centroid."""
    n = len(outline)
    cx = sum(p[0] for p in outline) / n
    cy = sum(p[1] for p in outline) / n
    pts, tris = [], []
    for z in (-depth * 0.5, depth * 0.5):
        base = len(pts)
        pts += [(x, y, z) for x, y in outline] + [(cx, cy, z)]
        tris += [(base + n, base + i, base + (i + 1) % n) for i in range(n)]
    for i in range(n):
        a, b = i, (i + 1) % n
        tris += [(a, b, n + 1 + b), (a, n + 1 + b, n + 1 + a)]
    part.add(slot, pts, tris, (cx, cy, 0.0), where)


def ellipsoid(part, slot, radii, where, segments=16, rings=10):
    b = q.Builder()
    q.ellipsoid(b, 0, (0, 0, 0), radii, segments, rings)
    part.add(slot, b.positions, [f[:3] for f in b.faces], (0, 0, 0), where)


# ---- the items ----

def frames(part, slot, radius, tube, square):
    for side in (-1.0, 1.0):
        scale = (1.15, 0.85, 1.0) if square else (1.0, 1.0, 1.0)
        torus(part, slot, radius, tube, 28, 8, placer((side * 0.105, 0, 0), (90, side * 12.0, 0), scale))
        cylinder(part, slot, tube * 0.8, 0.26, 8, placer((side * 0.19, 0.01, -0.12), (90, side * 8.0, 0)))
    cylinder(part, slot, tube * 0.8, 0.07, 8, placer((0, 0.015, 0.012), (0, 0, 90)))


def lenses(part, slot, radius, heart):
    for side in (-1.0, 1.0):
        outline = []
        for k in range(24):
            a = 2 * math.pi * k / 24
            p = (math.cos(a), math.sin(a))
            if heart:
                p = (16 * math.sin(a) ** 3 / 16.0,
                     (13 * math.cos(a) - 5 * math.cos(2 * a) - 2 * math.cos(3 * a) - math.cos(4 * a)) / 16.0)
            outline.append((p[0] * radius, p[1] * radius))
        extrude(part, slot, outline, 0.004, placer((side * 0.105, 0, 0), (0, side * 12.0, 0)))


def glasses(mats):
    lens = mats("Lente", q.srgb(180, 220, 255, 70), blend=True)
    out = []
    p = Part(2)
    frames(p, 0, 0.066, 0.0055, False)
    lenses(p, 1, 0.064, False)
    out.append(("Gafas1", p, [mats("Gafas1", q.srgb(232, 80, 96)), lens]))
    p = Part(2)
    lenses(p, 0, 0.078, True)
    for side in (-1.0, 1.0):
        cylinder(p, 1, 0.004, 0.26, 8, placer((side * 0.19, 0.01, -0.12), (90, side * 8.0, 0)))
    out.append(("Gafas2", p, [mats("Gafas2", q.srgb(255, 90, 150, 190), blend=True), mats("Gafas2_patillas", q.srgb(255, 120, 170))]))
    p = Part(2)
    frames(p, 0, 0.072, 0.009, True)
    lenses(p, 1, 0.07, False)
    out.append(("Gafas3", p, [mats("Gafas3", q.srgb(50, 40, 60)), lens]))
    return [(n, "SocketGafas", part, m) for n, part, m in out]


def hats(mats):
    out = []
    p = Part(2)  # a little top hat worn tipped, with a pink band and a flower
    lathe_solid(p, 0, [(0.0, 0.122), (0.125, 0.12), (0.115, 0.1), (0.12, -0.045), (0.2, -0.05), (0.2, -0.06)], 32,
                placer((0.05, 0, 0), (-6, 0, -16)), (0.0, 0.03, 0.0))
    cylinder(p, 1, 0.119, 0.03, 32, placer((0.044, -0.02, 0), (-6, 0, -16)))
    ellipsoid(p, 1, (0.03, 0.03, 0.015), placer((-0.06, -0.015, 0.08), (-6, 30, -16)))
    out.append(("Sombrero1", p, [mats("Sombrero1", q.srgb(70, 56, 90)), mats("Sombrero1_cinta", q.srgb(255, 150, 180))]))
    p = Part(1)  # a red beret, tipped to one side, with its little stalk
    ellipsoid(p, 0, (0.3, 0.09, 0.3), placer((0.03, -0.03, -0.02), (-6, 0, -12)), 28, 12)
    cylinder(p, 0, 0.012, 0.05, 8, placer((0.01, 0.07, -0.02), (0, 0, -12)))
    out.append(("Sombrero2", p, [mats("Sombrero2", q.srgb(220, 60, 80))]))
    p = Part(2)  # a straw sun hat with a pink band
    lathe_solid(p, 0, [(0.0, 0.08), (0.2, 0.06), (0.26, -0.02), (0.3, -0.1), (0.46, -0.11), (0.5, -0.13)], 36,
                placer((0, 0, 0), (-10, 0, 0)), (0.0, -0.03, 0.0))
    cylinder(p, 1, 0.272, 0.035, 36, placer((0, -0.08, -0.01), (-10, 0, 0)))
    out.append(("Sombrero3", p, [mats("Sombrero3", q.srgb(250, 220, 150)), mats("Sombrero3_cinta", q.srgb(255, 140, 170))]))
    p = Part(2)  # a little golden crown with jewels
    cylinder(p, 0, 0.16, 0.05, 28, placer((0, -0.02, 0.02), (-12, 0, 0)))
    for k in range(7):
        a = 2 * math.pi * k / 7
        at = (math.sin(a) * 0.15, 0.035, math.cos(a) * 0.15 + 0.02)
        cone(p, 0, 0.035, 0.07, 8, placer(at, (-12, 0, 0)))
        ellipsoid(p, 1, (0.016, 0.016, 0.016), placer((at[0] * 1.07, at[1] - 0.05, at[2] * 1.07)), 8, 6)
    out.append(("Sombrero4", p, [mats("Sombrero4", q.srgb(255, 210, 80)), mats("Sombrero4_joyas", q.srgb(120, 200, 255))]))
    return [(n, "SocketSombrero", part, m) for n, part, m in out]


def ribbon_and_ears(mats):
    turned = placer((0, 0, 0), (0, 75, 25))
    p = Part(1)
    for side in (-1.0, 1.0):
        ellipsoid(p, 0, (0.08, 0.05, 0.025), lambda v, s=side: turned(placer((s * 0.07, 0.01, 0), (0, 0, s * 20.0))(v)))
        ellipsoid(p, 0, (0.02, 0.07, 0.015), lambda v, s=side: turned(placer((s * 0.03, -0.07, -0.005), (0, 0, s * 18.0))(v)))
    ellipsoid(p, 0, (0.03, 0.03, 0.028), lambda v: turned(placer((0, 0, 0.006))(v)))
    lazo = ("Lazo", "SocketLazo", p, [mats("Lazo", q.srgb(235, 80, 110))])
    p = Part(2)
    for side in (-1.0, 1.0):
        cone(p, 0, 0.075, 0.15, 4, placer((side * 0.15, 0.02, 0), (0, 45, -side * 24.0), (1, 1, 0.45)))
        cone(p, 1, 0.05, 0.1, 4, placer((side * 0.148, 0.0, 0.018), (0, 45, -side * 24.0), (1, 1, 0.3)))
    ears = ("Orejas", "SocketOrejas", p, [mats("Orejas", q.srgb(90, 70, 80)), mats("Orejas_dentro", q.srgb(255, 170, 190))])
    return [lazo, ears]


def masks(mats):
    socket = SOCKETS["SocketMascara"][1]
    p = Part(2)
    # A cloth patch over the mouth and nose following the face, with loops to the ears.
    n = 8
    pts, tris = [], []
    for j in range(n + 1):
        for i in range(n + 1):
            fx, fy = 0.0 + (-1 + 2 * i / n) * 0.13, -0.16 + (-1 + 2 * j / n) * 0.075
            pts.append(q.sub(on_face(fx, fy, 0.012), socket))
    for j in range(n):
        for i in range(n):
            a = j * (n + 1) + i
            tris += [(a, a + 1, a + n + 2), (a, a + n + 2, a + n + 1)]
    p.add(0, pts, tris, q.sub(HEAD_CENTRE, socket), lambda v: v)
    for side in (-1.0, 1.0):
        torus(p, 1, 0.05, 0.004, 16, 6, placer(q.sub(q.add(HEAD_CENTRE, (side * 0.2, -0.12, 0.1)), socket), (0, 0, 90)))
    mask = ("Mascara", "SocketMascara", p, [mats("Mascara", q.srgb(255, 250, 250)), mats("Mascara_cintas", q.srgb(255, 200, 210))])
    p = Part(2)
    ellipsoid(p, 0, (0.095, 0.07, 0.05), placer((0, -0.05, 0)))
    for side in (-1.0, 1.0):
        cylinder(p, 1, 0.032, 0.04, 16, placer((side * 0.08, -0.075, 0.015), (80, side * 30.0, 0)))
    bio = ("MascaraBio", "SocketMascara", p, [mats("MascaraBio", q.srgb(130, 210, 180)), mats("MascaraBio_filtros", q.srgb(80, 90, 110))])
    return [mask, bio]


def sword(p, where):
    extrude(p, 0, [(-0.022, 0.0), (0.022, 0.0), (0.022, 0.3), (0.0, 0.34), (-0.022, 0.3)], 0.01,
            lambda v: where(placer((0, 0.06, 0))(v)))
    extrude(p, 1, [(-0.07, 0.0), (0.07, 0.0), (0.05, 0.025), (-0.05, 0.025)], 0.024, lambda v: where(placer((0, 0.045, 0))(v)))
    cylinder(p, 2, 0.014, 0.09, 10, where)
    ellipsoid(p, 1, (0.02, 0.02, 0.02), lambda v: where(placer((0, -0.05, 0))(v)), 8, 6)


def weapons(mats):
    def sword_mats():
        return [mats("Espada_hoja", q.srgb(196, 232, 255)), mats("Espada_guarda", q.srgb(255, 200, 90)),
                mats("Espada_puno", q.srgb(170, 90, 130))]
    rest, hand = Part(3), Part(3)
    sword(rest, placer((0, 0, 0), (-20, 0, 160)))
    sword(hand, placer((0, 0, 0), (-80, 0, 0)))
    bow = Part(2)
    path = []
    for k in range(9):
        a = math.radians(-60.0 + 15.0 * k)
        path.append((0.0, math.sin(a) * 0.2, math.cos(a) * 0.08 - 0.06))
    limb = q.Builder()
    q.strand(limb, 0, path, (0, 0, -0.4), 0.016, 0.016, root_scale=0.7, widest=0.5, end_scale=0.6, tip_power=1.0)
    # Slung over the hair, so that long hair does not swallow it.
    slung = placer((0, 0.05, -0.24), (0, 0, -35))
    bow.add(0, limb.positions, [f[:3] for f in limb.faces], (0, 0, -0.4), slung)
    cylinder(bow, 1, 0.002, 0.345, 6, lambda v: slung(placer((0, 0, -0.02))(v)))
    return [("Espada", "SocketCadera", rest, sword_mats()), ("Espada2", "SocketManoR", hand, sword_mats()),
            ("Arco", "SocketEspalda", bow, [mats("Arco", q.srgb(200, 140, 90)), mats("Arco_cuerda", q.srgb(250, 250, 240))])]


def jacket(mats):
    # An open bolero over the shoulders: a shell round the bodice's top with the front left open, and a lining
    # a little inside it so that the opening shows cloth, not the shell's back.
    p = Part(1)
    profile = [(0.07, 0.35), (0.1, 0.33), (0.118, 0.29), (0.12, 0.22), (0.118, 0.15)]
    seg = 36
    for inset, inward in ((0.0, False), (0.004, True)):
        first = p.b.count()
        for r, y in profile:
            for s in range(seg + 1):
                a = math.radians(40.0 + 280.0 * s / seg)
                p.b.vertex((math.sin(a) * (r - inset), y - 0.15, math.cos(a) * (r - inset) * 0.86), (s / seg, y),
                           (0.85, 0.85, 0.85, 1) if inward else (1, 1, 1, 1))
        for i in range(len(profile) - 1):
            for s in range(seg):
                a = first + i * (seg + 1) + s
                c = a + seg + 1
                # Rows go down and longitude grows towards +x: (a, c, c+1) faces out.
                if inward:
                    p.b.quad(0, a, a + 1, c + 1, c)
                else:
                    p.b.quad(0, a, c, c + 1, a + 1)
    return [("Chaquet", "SocketChaqueta", p, [mats("Chaquet", q.srgb(150, 214, 200))])]


def build(rig, mats):
    made = {}

    def material(name, colour, blend=False):
        if name not in made:
            made[name] = q.material(name, colour, blend)
        return made[name]

    for name, socket, part, materials in glasses(material) + hats(material) + ribbon_and_ears(material) + masks(material) + \
            weapons(material) + jacket(material):
        bone, at = SOCKETS[socket]
        # Modelled round the socket: the part's points are offsets from it.
        part.b.positions = [q.add(p, at) for p in part.b.positions]
        obj = q.mesh_object(name, part.b, materials, origin=at)
        q.attach(obj, rig, bone, at)
