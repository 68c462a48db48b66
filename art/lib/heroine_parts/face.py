# The face's features, laid on the skin: big eyes with lashes and a mouth in one mesh ("Face", four material
# slots: left eye, right eye, lashes, mouth, with the anger mark the glare brings out) whose shape keys close, smile, glare, droop and widen the eyes and
# shape the mouth's vowels; the brows ("Cejas") with their own keys; the blush ("Sonrojo") the clips fade in.
#
# Features are described in the face's plane and projected onto the skin, so every shape stays on the face.
# Eye space: x from the inner corner (-1) to the outer one (+1), y from the bottom (-1) to the top (+1).
# The key order is the game's (FaceShapes in heroine_model.h): the vowels sit at 6..10.
import math

import qvart as q
from heroine_parts.body import HEAD, on_face

FACE_KEYS = ["eye_close", "eye_smile", "eye_angry", "eye_sad", "eye_wide", "mouth_smile", "mouth_a", "mouth_i",
             "mouth_u", "mouth_e", "mouth_o", "mouth_frown", "eye_wink_r"]
BROW_KEYS = ["brow_angry", "brow_sad", "brow_up"]

EYE_CENTRE = (0.105, -0.035)
EYE_HALF = (0.058, 0.068)
MOUTH_CENTRE = (0.0, -0.168)
BROW_CENTRE = (0.103, 0.078)
EYE_GRID = 10
LASH_STEPS = 18
MOUTH_RING = 28

MOUTH_DARK = q.srgb(150, 52, 66)
TONGUE = q.srgb(238, 120, 130)


def eye_top(x):
    return math.sqrt(max(1.0 - x * x, 0.0))


def fold_onto(curve):
    """Folds the eye onto a curve: the white and iris vanish into it, the lash keeps its thickness above it."""
    def f(e):
        top = eye_top(max(-1.0, min(1.0, e[0])))
        above = e[1] - top
        return (e[0], curve(e[0]) + (above if above > 0.0 else 0.05))
    return f


def same(e):
    return e


EYES = {
    "eye_close": fold_onto(lambda x: -0.42 - 0.14 * (1.0 - x * x)),
    "eye_smile": fold_onto(lambda x: -0.1 + 0.36 * (1.0 - x * x)),
    # A glare: the top of the eye cut down hard towards the inner corner, the bottom lifted a little.
    "eye_angry": lambda e: (e[0], e[1] - 0.75 * max(0.0, e[1] + 0.25) * (1.0 - e[0]) * 0.5 + 0.12 * max(0.0, -e[1])),
    "eye_sad": lambda e: (e[0], e[1] - 0.45 * max(0.0, e[1] + 0.3) * (1.0 + e[0]) * 0.5 + 0.06 * (1.0 - e[0]) * 0.5),
    "eye_wide": lambda e: (e[0] * 1.12, e[1] * 1.14),
}

# Mouths: half width, how far the top and bottom lips open, and how much the corners rise (a frown: below 0).
MOUTH_REST = (0.026, 0.002, 0.004, 0.008)
MOUTHS = {
    "mouth_smile": (0.042, 0.004, 0.022, 0.017),
    "mouth_a": (0.032, 0.012, 0.042, 0.004),
    "mouth_i": (0.043, 0.006, 0.013, 0.008),
    "mouth_u": (0.015, 0.01, 0.015, 0.0),
    "mouth_e": (0.037, 0.009, 0.024, 0.003),
    "mouth_o": (0.023, 0.018, 0.03, 0.0),
    "mouth_frown": (0.032, 0.005, 0.008, -0.018),
}


def eye_point(side, e, lift):
    return on_face(EYE_CENTRE[0] * side + side * e[0] * EYE_HALF[0], EYE_CENTRE[1] + e[1] * EYE_HALF[1], lift)


def face_tri(b, slot, i, j, k):
    """A triangle facing out of the face (+z), whatever order the points came in."""
    p = b.positions
    n = q.cross(q.sub(p[j], p[i]), q.sub(p[k], p[i]))
    if n[2] < 0.0:
        j, k = k, j
    b.triangle(slot, i, j, k)


def eye_grid(b, slot, side, m):
    first = b.count()
    for j in range(EYE_GRID + 1):
        for i in range(EYE_GRID + 1):
            a, c = -1.0 + 2.0 * i / EYE_GRID, -1.0 + 2.0 * j / EYE_GRID
            disc = (a * math.sqrt(1.0 - c * c * 0.5), c * math.sqrt(1.0 - a * a * 0.5))
            e = (side * disc[0], disc[1])
            uv = (0.5 + 0.5 * (e[0] if side < 0 else -e[0]), 0.5 + 0.5 * disc[1])
            b.vertex(eye_point(side, m(e), 0.004), uv)
    at = lambda i, j: first + j * (EYE_GRID + 1) + i
    for j in range(EYE_GRID):
        for i in range(EYE_GRID):
            face_tri(b, slot, at(i, j), at(i + 1, j), at(i + 1, j + 1))
            face_tri(b, slot, at(i, j), at(i + 1, j + 1), at(i, j + 1))


def lash(b, slot, side, m):
    """The upper lash: a band over the top of the eye, heavier towards the outer corner, with a flick."""
    first = b.count()
    for k in range(LASH_STEPS + 1):
        t = k / LASH_STEPS
        theta = math.radians(-6.0 + 186.0 * t)
        thick = 0.11 + 0.17 * (1.0 - t) * (1.0 - t)
        d = (math.cos(theta), math.sin(theta))
        b.vertex(eye_point(side, m((d[0] * 0.96, d[1] * 0.96)), 0.0075), (t, 0))
        b.vertex(eye_point(side, m((d[0] * (1 + thick), d[1] * (1 + thick))), 0.0075), (t, 1))
    for k in range(LASH_STEPS):
        a = first + 2 * k
        face_tri(b, slot, a, a + 2, a + 3)
        face_tri(b, slot, a, a + 3, a + 1)
    f0 = b.vertex(eye_point(side, m((0.98, 0.05)), 0.0075))
    f1 = b.vertex(eye_point(side, m((1.38, 0.32)), 0.0075))
    f2 = b.vertex(eye_point(side, m((1.02, 0.42)), 0.0075))
    face_tri(b, slot, f0, f1, f2)
    l0 = b.vertex(eye_point(side, m((0.55, -0.86)), 0.0075))
    l1 = b.vertex(eye_point(side, m((0.92, -0.42)), 0.0075))
    l2 = b.vertex(eye_point(side, m((0.8, -0.62)), 0.0075))
    face_tri(b, slot, l0, l1, l2)


def mouth_point(shape, theta, scale):
    half, top, bottom, smile = shape
    c, s = math.cos(theta), math.sin(theta)
    base = smile * c * c
    opening = (top if s >= 0.0 else bottom) * s
    return (MOUTH_CENTRE[0] + half * c * scale, MOUTH_CENTRE[1] + base + opening * scale + (1.0 - scale) * (top - bottom) * 0.3)


def mouth(b, slot, shape):
    """A filled mouth as a strip between the upper and the lower lip lines, dark with the tongue's colour low in
    the middle. The upper line never passes below the lower one, so no expression folds into slivers."""
    rows = ((0.0, MOUTH_DARK), (0.45, MOUTH_DARK), (0.8, TONGUE), (1.0, MOUTH_DARK))
    first = b.count()
    for k in range(MOUTH_RING + 1):
        u = -1.0 + 2.0 * k / MOUTH_RING
        theta = math.acos(max(-1.0, min(1.0, u)))
        top = mouth_point(shape, theta, 1.0)
        bottom = mouth_point(shape, -theta, 1.0)
        for f, colour in rows:
            # The tongue shows only where the mouth is open wide enough; a closed mouth stays one dark line.
            centre = 1.0 - abs(u)
            c = q.mix(MOUTH_DARK, colour, min(1.0, centre * 2.0)) + (1.0,)
            b.vertex(on_face(top[0] + (bottom[0] - top[0]) * f, top[1] + (bottom[1] - top[1]) * f, 0.0035), (0.5, 0.5), c)
    n = len(rows)
    for k in range(MOUTH_RING):
        for r in range(n - 1):
            a = first + k * n + r
            face_tri(b, slot, a, a + n, a + n + 1)
            face_tri(b, slot, a, a + n + 1, a + 1)


VEIN = q.srgb(226, 44, 70)
# In front of the hair over her right temple, as manga draw it beside the head (the head's centre at 1.28).
VEIN_AT = (0.25, 1.28 + 0.2, 0.21)


def vein(b, slot, size):
    """The manga anger mark: four bent strokes round a centre, facing forward. At size 0 (every face but the
    angry one) it folds into a point and shows nothing; its triangles face forward once it opens."""
    def at(ang, t, edge, k):
        r = (0.038 - 0.02 * math.sin(math.pi * t)) * k  # the middle of each stroke bends in to the centre
        w = 0.0065 * k * edge
        return (VEIN_AT[0] + math.cos(ang) * (r + w), VEIN_AT[1] + math.sin(ang) * (r + w), VEIN_AT[2])

    for k in range(4):
        a0 = math.radians(45.0 + 90.0 * k)
        strip, full = [], []
        for j in range(4):
            t = j / 3.0
            ang = a0 - math.radians(38.0) + math.radians(76.0) * t
            strip.append((b.vertex(at(ang, t, -1, size), (0.5, 0.5), VEIN), b.vertex(at(ang, t, 1, size), (0.5, 0.5), VEIN)))
            full.append((at(ang, t, -1, 1.0), at(ang, t, 1, 1.0)))
        for j in range(3):
            for (i0, i1, i2), (p0, p1, p2) in (
                    ((strip[j][0], strip[j + 1][0], strip[j + 1][1]), (full[j][0], full[j + 1][0], full[j + 1][1])),
                    ((strip[j][0], strip[j + 1][1], strip[j][1]), (full[j][0], full[j + 1][1], full[j][1]))):
                if q.cross(q.sub(p1, p0), q.sub(p2, p0))[2] < 0.0:
                    i1, i2 = i2, i1
                b.triangle(slot, i0, i1, i2)


def face_geometry(left, right, mouth_shape, anger=0.0):
    b = q.Builder(4)
    eye_grid(b, 0, -1.0, left)
    eye_grid(b, 1, 1.0, right)
    lash(b, 2, -1.0, left)
    lash(b, 2, 1.0, right)
    mouth(b, 3, mouth_shape)
    vein(b, 3, anger)
    return b


def face_pose(key):
    left = right = same
    shape = MOUTH_REST
    anger = 1.0 if key == "eye_angry" else 0.0
    if key in EYES:
        left = right = EYES[key]
    elif key == "eye_wink_r":
        right = EYES["eye_smile"]
    elif key in MOUTHS:
        shape = MOUTHS[key]
    return left, right, shape, anger


def brows(lift):
    """A brow over each eye, thicker at the inner end; brow space x from the inner (-1) to the outer (+1) end."""
    b = q.Builder()
    for side in (-1.0, 1.0):
        first = b.count()
        for k in range(11):
            x = -1.0 + 0.2 * k
            arch = 0.012 * (1.0 - x * x) - 0.006 * x
            half = 0.0078 * (1.1 - 0.55 * (x + 1.0) * 0.5)
            for edge in (-1.0, 1.0):
                fx = side * (BROW_CENTRE[0] + x * 0.044)
                fy = BROW_CENTRE[1] + arch + lift(x) + edge * half
                b.vertex(on_face(fx, fy, 0.006), (0.5 + 0.5 * x, 1.0 if edge > 0 else 0.0))
        for k in range(10):
            a = first + 2 * k
            face_tri(b, 0, a, a + 2, a + 3)
            face_tri(b, 0, a, a + 3, a + 1)
    return b


BROW_LIFT = {
    "": lambda x: 0.0,
    # Angry: the arch straightened, the inner ends pulled well down and the outer ones up; reads at room distance.
    "brow_angry": lambda x: -0.012 * (1.0 - x * x) + 0.026 * x - 0.008,
    "brow_sad": lambda x: -0.014 * x + 0.006,
    "brow_up": lambda x: 0.018,
}


def blush():
    b = q.Builder()
    for side in (-1.0, 1.0):
        c = (side * 0.148, -0.105)
        centre = b.vertex(on_face(c[0], c[1], 0.0025), (0.5, 0.5))
        for k in range(16):
            a = 2 * math.pi * k / 16
            b.vertex(on_face(c[0] + math.cos(a) * 0.04, c[1] + math.sin(a) * 0.021, 0.0025), (0.5, 0.5), (1, 1, 1, 0))
        for k in range(16):
            face_tri(b, 0, centre, centre + 1 + k, centre + 1 + (k + 1) % 16)
    return b


def build(rig, mats):
    rest = face_geometry(same, same, MOUTH_REST)
    shapes = []
    for key in FACE_KEYS:
        shapes.append((key, face_geometry(*face_pose(key)).positions))
    face = q.mesh_object("Face", rest, [mats["OjoIzq"], mats["OjoDer"], mats["Pestanas"], mats["Boca"]], shapes,
                         origin=HEAD["Head"])
    q.attach(face, rig, "Head", HEAD["Head"])
    brow_rest = brows(BROW_LIFT[""])
    cejas = q.mesh_object("Cejas", brow_rest, [mats["Cejas"]], [(k, brows(BROW_LIFT[k]).positions) for k in BROW_KEYS],
                          origin=HEAD["Head"])
    q.attach(cejas, rig, "Head", HEAD["Head"])
    q.attach(q.mesh_object("Sonrojo", blush(), [mats["Sonrojo"]], origin=HEAD["Head"]), rig, "Head", HEAD["Head"])
