# The heroine's hair: a full cap over the scalp that always shows (PeloBase), six pieces the hair styles
# combine and two fringes. Pieces, in the order the style table uses them:
#   0 long back fall to the hips        1 shoulder-length back and sides    2 long locks over the shoulders
#   3 short layered cut                 4 rounded bob with a blunt fringe   5 twin tails with side-swept bangs
# Long hair is 0 + 1 + 2, medium is 1 alone, short is 3, the bob is 4 and the tails are 5; 4 and 5 bring their
# own fringe, the others wear Flequillo0 (front bangs) and Flequillo1 (locks framing the cheeks).
#
# Hair uvs run across a lock in u and along it in v, the root at the top (v = 1), as the hair textures expect.
import math

import qvart as q
from heroine_parts.body import HEAD, HEAD_CENTRE as C, HEAD_RADII as R, hairline, head_surface

def scalp(lon, lat, lift):
    return q.add(C, q.mul(q.hadamard(q.direction(lon, lat), R), lift))


def around(lon, radius, y):
    a = math.radians(lon)
    return q.add(C, (math.sin(a) * radius, y, math.cos(a) * radius))


def cap(b, slot, edge, lift, inner_lift=None, segments=64, rows=12, swell=None):
    """A cap from the crown down to edge(lon) at every longitude, so its rim is a smooth curve in close-up (no
    staircase of grid cells). With `inner_lift`, a second, inward-facing layer closes it from below."""
    for layer in ((lift, False),) + (((inner_lift, True),) if inner_lift else ()):
        scale, inward = layer
        first = b.count()
        for r in range(rows + 1):
            t = r / rows  # 0 at the crown, 1 at the rim
            for s in range(segments + 1):
                lon = -180.0 + 360.0 * s / segments
                lat = 90.0 + (edge(lon) - 90.0) * t
                k = scale * (1.0 + (swell(lon, t) if swell else 0.0))
                # On the skull's own shape, lifted: the cap hugs the narrower back of the head and the nape.
                on_skull = head_surface(q.direction(lon, min(lat, 89.9)))
                b.vertex(q.add(C, q.mul(q.sub(on_skull, C), k)), ((s / segments) * 6.0, 1.0 - 0.62 * t),
                         (0.85, 0.85, 0.85, 1.0) if inward else (1, 1, 1, 1))
        at = lambda r, s: first + r * (segments + 1) + s
        for r in range(rows):
            for s in range(segments):
                # Longitude grows towards +x; rows go down: (r, s) -> (r+1, s) -> (r+1, s+1) faces outward.
                if inward:
                    b.quad(slot, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s))
                else:
                    b.quad(slot, at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1))


def on_head(lon, lat, lift):
    """A point over the skull's own shape (narrower at the back and the nape than the scalp's ellipsoid)."""
    return q.add(C, q.mul(q.sub(head_surface(q.direction(lon, max(-89.0, min(lat, 89.9)))), C), lift))


def base():
    b = q.Builder()
    # A little fullness at the crown and the back, so the cap reads as hair over a skull. One outward layer: the
    # skull fills the cap's rim from inside, so nothing shows into it.
    cap(b, 0, hairline, 1.045, swell=lambda lon, t: 0.025 * math.sin(math.pi * t) * (0.5 + 0.5 * abs(lon) / 180.0))
    # Short layered tips behind the ears and over the nape, on the round of the head above the cap's rim, where
    # it curves in to the neck; high enough behind the ears that none hangs below the jaw seen from the front.
    for i in range(13):
        lon = 100.0 + 160.0 * i / 12.0
        top = -46.0 + 42.0 * abs(180.0 - lon) / 80.0  # -4 degrees behind the ears, -46 at the back
        q.strand(b, 0, [on_head(lon, top, 1.06), on_head(lon, top - 14.0, 1.09), on_head(lon + 3.0, top - 25.0, 1.075)],
                 C, 0.09, 0.024, widest=0.35, tip_power=0.8, samples=6)
    return b


def front_bangs():
    b = q.Builder()
    tips = [26, 15, 20, 10, 17, 9, 17, 10, 20, 15, 26]
    for i in range(11):
        lon = -70.0 + 14.0 * i
        q.strand(b, 0, [scalp(lon * 0.4, 84, 1.05), scalp(lon * 0.85, 62, 1.075), scalp(lon, 38, 1.095),
                        scalp(lon * 1.04, tips[i], 1.085)], C, 0.088, 0.028, widest=0.35, tip_power=0.75, samples=7)
    return b


def side_locks():
    b = q.Builder()
    for side in (-1.0, 1.0):
        q.strand(b, 0, [scalp(side * 68, 58, 1.06), scalp(side * 78, 16, 1.1), q.add(C, (side * 0.27, -0.13, 0.1)),
                        q.add(C, (side * 0.225, -0.31, 0.115))], C, 0.075, 0.026, samples=7)
        q.strand(b, 0, [scalp(side * 56, 62, 1.06), scalp(side * 62, 22, 1.1), q.add(C, (side * 0.235, -0.05, 0.17)),
                        q.add(C, (side * 0.205, -0.17, 0.18))], C, 0.06, 0.022, samples=7)
    return b


def shoulder_hair():
    b = q.Builder()
    for i in range(17):
        lon = 95.0 + 170.0 * i / 16.0
        q.strand(b, 0, [scalp(lon, 72, 1.04), scalp(lon, 34, 1.1), scalp(lon, -10, 1.15), around(lon, 0.31, -0.25),
                        around(lon, 0.28, -0.39)], C, 0.115, 0.036, widest=0.5, tip_power=0.6)
    return b


def long_back():
    b = q.Builder()
    for i in range(9):
        lon = 128.0 + 104.0 * i / 8.0
        q.strand(b, 0, [around(lon, 0.25, -0.18), around(lon, 0.3, -0.45), around(lon, 0.32, -0.7),
                        around(lon, 0.28, -0.93)], C, 0.13, 0.04, widest=0.4, tip_power=0.7, samples=7)
    return b


def front_long():
    b = q.Builder()
    for side in (-1.0, 1.0):
        for lon in (100.0, 114.0):
            k = 0.0 if lon == 100.0 else 0.03
            q.strand(b, 0, [scalp(side * lon, 2, 1.12), q.add(C, (side * (0.25 + k), -0.33, 0.04 - k)),
                            q.add(C, (side * (0.215 + k), -0.56, 0.075 - k)), q.add(C, (side * (0.2 + k), -0.73, 0.05 - k))],
                     C, 0.068, 0.028, samples=7)
    return b


def short_cut():
    b = q.Builder()
    for i in range(19):
        lon = 52.0 + 256.0 * i / 18.0
        drop = -0.2 if abs(math.remainder(lon, 360.0)) > 120.0 else -0.13
        q.strand(b, 0, [scalp(lon, 76, 1.04), scalp(lon, 30, 1.1), scalp(lon, -12, 1.13), around(lon, 0.335, drop)],
                 C, 0.1, 0.03, tip_power=0.8, samples=7)
    return b


def bob_edge(lon):
    # A blunt fringe over the brows, falling smoothly to the jaw line at the sides and the back.
    a = abs(lon)
    t = max(0.0, min(1.0, (a - 48.0) / 26.0))
    t = t * t * (3 - 2 * t)
    return 16.0 + (-42.0 - 16.0) * t


def bob():
    b = q.Builder()
    cap(b, 0, bob_edge, 1.1, 1.08, segments=72, rows=14)
    for side in (-1.0, 1.0):
        q.strand(b, 0, [scalp(side * 66, 20, 1.1), q.add(C, (side * 0.28, -0.12, 0.1)), q.add(C, (side * 0.255, -0.3, 0.08))],
                 C, 0.085, 0.03, end_scale=0.85)
    return b


def twin_tails():
    b = q.Builder()
    for i in range(6):
        q.strand(b, 0, [scalp(-42.0 + 9.0 * i, 78, 1.05), scalp(-36.0 + 19.0 * i, 46, 1.09),
                        scalp(-30.0 + 22.0 * i, 15.0 + 5.0 * (i % 2), 1.085)], C, 0.09, 0.028, widest=0.4)
    for side in (-1.0, 1.0):
        for k in range(3):
            dz, dy = -0.04 + 0.04 * k, 0.02 * (k - 1)
            q.strand(b, 0, [scalp(side * 95, 45, 1.06), q.add(C, (side * 0.39, 0.1 + dy, -0.05 + dz)),
                            q.add(C, (side * 0.47, -0.16 + dy, -0.06 + dz)), q.add(C, (side * 0.4, -0.46, -0.03 + dz)),
                            q.add(C, (side * (0.34 + 0.02 * k), -0.64 + 0.04 * k, dz))],
                     C, 0.16, 0.08, root_scale=0.3, widest=0.3, tip_power=0.75)
    return b


def ties():
    b = q.Builder()
    for side in (-1.0, 1.0):
        q.ellipsoid(b, 0, scalp(side * 95, 45, 1.08), (0.035, 0.035, 0.035), 12, 8)
    return b


def build(rig, mats):
    head = HEAD["Head"]
    hair = [mats["Pelo"]]
    pieces = [("PeloBase", base()), ("Peluca0", long_back()), ("Peluca1", shoulder_hair()), ("Peluca2", front_long()),
              ("Peluca3", short_cut()), ("Peluca4", bob()), ("Peluca5", twin_tails()), ("Flequillo0", front_bangs()),
              ("Flequillo1", side_locks())]
    made = {}
    for name, builder in pieces:
        made[name] = q.attach(q.mesh_object(name, builder, hair, origin=head), rig, "Head", head)
    lazos = q.mesh_object("Peluca5_Lazos", ties(), [mats["Cinta"]], origin=head)
    # Blender's exporter drops children of bone-parented objects: the game hangs the ties under the tails.
    q.attach(lazos, rig, "Head", head)
