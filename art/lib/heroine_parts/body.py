# The heroine's rig, materials, skinned body, head and ears, and the empties worn items and lip sync use.
import math

import qvart as q

# (name, parent, head) in the game's axes. Every bone points up with no roll (see qvart.armature).
BONES = [
    ("Hips", None, (0.0, 0.5, 0.0)),
    ("Spine", "Hips", (0.0, 0.58, 0.0)),
    ("Head", "Spine", (0.0, 0.92, 0.0)),
    ("ArmL", "Spine", (-0.125, 0.86, 0.0)),
    ("ForearmL", "ArmL", (-0.125, 0.72, 0.0)),
    ("HandL", "ForearmL", (-0.125, 0.595, 0.0)),
    ("ArmR", "Spine", (0.125, 0.86, 0.0)),
    ("ForearmR", "ArmR", (0.125, 0.72, 0.0)),
    ("HandR", "ForearmR", (0.125, 0.595, 0.0)),
    ("LegL", "Hips", (-0.058, 0.47, 0.0)),
    ("KneeL", "LegL", (-0.058, 0.25, 0.0)),
    ("LegR", "Hips", (0.058, 0.47, 0.0)),
    ("KneeR", "LegR", (0.058, 0.25, 0.0)),
]
HEAD = dict((n, h) for n, _, h in BONES)

# Base colours; the game gives the main ones its own textures and shaders by these names.
MATERIALS = {
    "Piel": (q.srgb(255, 236, 224), False),
    "Rostro": (q.srgb(255, 236, 224), False),
    "Pelo": (q.srgb(196, 122, 78), False),
    "OjoIzq": (q.srgb(255, 255, 255), False),
    "OjoDer": (q.srgb(255, 255, 255), False),
    "Pestanas": (q.srgb(58, 40, 52), False),
    "Boca": (q.srgb(255, 255, 255), False),
    "Cejas": (q.srgb(150, 96, 80), False),
    "Sonrojo": (q.srgb(255, 160, 170, 0), True),
    "Ropa": (q.srgb(250, 150, 180), False),
    "Enagua": (q.srgb(255, 250, 250), False),
    "Cinta": (q.srgb(235, 80, 110), False),
    "Calcetines": (q.srgb(255, 255, 255), False),
    "Zapatos": (q.srgb(170, 40, 60), False),
}

# The head, in the game's axes: the skull's centre and radii, its surface narrowed towards a soft chin.
HEAD_CENTRE = (0.0, 1.28, 0.0)
HEAD_RADII = (0.305, 0.29, 0.29)


# The hair cap's lower edge: over the forehead a soft curve from the parting down to the temples, then behind
# the ears down over the nape to the neck, so the back and the sides of her head are hair in every style (the
# skull's round underside behind the jaw showed as a grey bowl when she turned away).
def hairline(lon):
    a = abs(lon)
    if a <= 90.0:
        return 30.0 - 40.0 * (a / 90.0) ** 3
    t = min(1.0, (a - 90.0) / 40.0)
    return -10.0 - 66.0 * t * t * (3.0 - 2.0 * t)


def head_surface(d, scale=1.0):
    p = q.hadamard(d, HEAD_RADII)
    x, y, z = p
    if d[1] < 0.0:
        s = (-d[1]) ** 1.3
        front = max(d[2], 0.0)
        x *= 1.0 - 0.54 * s * (0.6 + 0.4 * front)
        z *= 1.0 - (0.22 if d[2] < 0.0 else 0.04) * s
        y *= 1.0 + 0.14 * s * front
    return q.add(HEAD_CENTRE, (x * scale, y * scale, z * scale))


def on_face(fx, fy, lift):
    """The point on the skin in front of (fx, fy) of the face's plane (relative to the centre), lifted."""
    r = HEAD_RADII[1]
    d = q.normalize((fx, fy, math.sqrt(max(r * r - fx * fx - fy * fy, 1e-4))))
    return q.add(head_surface(d), q.mul(d, lift))


# The body is made and weighted with the arms spread SPREAD degrees out from the shoulders, where each hand is
# far from the hip beside it, then turned down to the rest pose through the weights themselves.
SPREAD = 45.0


def spread(p, side, degrees=SPREAD):
    """A point of an arm turned out (degrees > 0) about its shoulder joint."""
    pivot = HEAD["ArmL" if side < 0 else "ArmR"]
    a = math.radians(degrees * side)
    x, y = p[0] - pivot[0], p[1] - pivot[1]
    return (pivot[0] + x * math.cos(a) - y * math.sin(a), pivot[1] + x * math.sin(a) + y * math.cos(a), p[2])


# The body's skeleton for the Skin modifier: points, edges and (across, depth) radii, arms spread.
def skeleton():
    pts, radii, edges = [], [], []

    def point(p, r, parent=None, arm=0.0):
        pts.append(spread(p, arm) if arm else p)
        radii.append(r if isinstance(r, tuple) else (r, r))
        if parent is not None:
            edges.append((parent, len(pts) - 1))
        return len(pts) - 1

    pelvis = point((0.0, 0.5, 0.0), (0.074, 0.06))
    waist = point((0.0, 0.61, 0.0), (0.06, 0.05), pelvis)
    chest = point((0.0, 0.74, 0.0), (0.068, 0.055), waist)
    neck0 = point((0.0, 0.855, 0.0), (0.05, 0.045), chest)
    neck1 = point((0.0, 0.95, 0.005), 0.037, neck0)
    point((0.0, 1.06, 0.0), 0.05, neck1)  # inside the skull
    for side in (-1.0, 1.0):
        sh = point((side * 0.085, 0.852, 0.0), 0.038, neck0)
        top = point((side * 0.125, 0.846, 0.0), 0.034, sh, side)
        elbow = point((side * 0.125, 0.72, 0.0), 0.029, top, side)
        wrist = point((side * 0.125, 0.597, 0.004), 0.023, elbow, side)
        palm = point((side * 0.125, 0.56, 0.004), 0.026, wrist, side)
        # Four fingers side by side (the palm faces her thigh), a little curled inward, and a thumb in front.
        for k, dz in enumerate((-0.016, -0.0054, 0.0054, 0.016)):
            tip_len = (0.03, 0.036, 0.034, 0.027)[k]
            knuckle = point((side * 0.125, 0.532, 0.004 + dz), 0.0082, palm, side)
            mid = point((side * 0.121, 0.532 - tip_len * 0.55, 0.004 + dz * 1.05), 0.0075, knuckle, side)
            point((side * 0.114, 0.532 - tip_len, 0.004 + dz * 1.1), 0.0066, mid, side)
        thumb0 = point((side * 0.118, 0.568, 0.024), 0.0088, palm, side)
        point((side * 0.109, 0.546, 0.037), 0.0072, thumb0, side)
    for side in (-1.0, 1.0):
        hip = point((side * 0.06, 0.47, 0.0), 0.05, pelvis)
        knee = point((side * 0.058, 0.25, 0.0), 0.038, hip)
        ankle = point((side * 0.058, 0.065, 0.0), 0.029, knee)
        point((side * 0.058, 0.035, 0.045), 0.026, ankle)  # the foot, inside the shoe
    return pts, edges, radii


# The body's triangles once the hands are thinned (about 1,360 of its 2,570 were the hands').
HAND_TRIANGLES = 1700


def in_hand(p):
    """Whether a point of the spread body lies past either wrist (a little past it, so the seam is untouched)."""
    for side in (-1.0, 1.0):
        wrist = spread((side * 0.125, 0.597, 0.004), side)
        elbow = spread((side * 0.125, 0.72, 0.0), side)
        down = q.normalize(q.sub(wrist, elbow))
        if q.dot(q.sub(p, wrist), down) > 0.012:
            return True
    return False


def weights_segments():
    """(bone, a, b, radius): each bone's segments and the body's thickness there, arms spread."""
    s = [("Hips", (0, 0.42, 0), (0, 0.58, 0), 0.07)]
    s += [("Spine", (0, 0.58, 0), (0, 0.9, 0), 0.065)]
    s += [("Head", (0, 0.935, 0), (0, 1.1, 0), 0.037)]
    for side, tag in ((-1.0, "L"), (1.0, "R")):
        s += [("Spine", (0, 0.852, 0), (side * 0.085, 0.852, 0), 0.038)]
        s += [("Hips", (0, 0.5, 0), (side * 0.06, 0.47, 0), 0.05)]
        s += [("Arm" + tag, spread((side * 0.125, 0.846, 0), side), spread((side * 0.125, 0.725, 0), side), 0.032)]
        s += [("Forearm" + tag, spread((side * 0.125, 0.715, 0), side), spread((side * 0.125, 0.6, 0.004), side), 0.026)]
        s += [("Hand" + tag, spread((side * 0.125, 0.59, 0.004), side), spread((side * 0.117, 0.49, 0.004), side), 0.034)]
        s += [("Hand" + tag, spread((side * 0.125, 0.568, 0.004), side), spread((side * 0.109, 0.546, 0.037), side), 0.016)]
        s += [("Leg" + tag, (side * 0.06, 0.47, 0), (side * 0.058, 0.255, 0), 0.045)]
        s += [("Knee" + tag, (side * 0.058, 0.245, 0), (side * 0.058, 0.035, 0.045), 0.032)]
    return s


def build_body(rig, mats):
    pts, edges, radii = skeleton()
    # One level of subdivision: at the room's distance a second one only adds triangles a few pixels wide.
    obj = q.skin_skeleton("Cuerpo", pts, edges, radii, levels=1)
    # The fingers are a few pixels wide in every scene but were half the body's triangles: fewer, past the wrist.
    q.decimate(obj, in_hand, HAND_TRIANGLES)
    obj.data.materials.append(mats["Piel"])
    q.set_uvs(obj, lambda p: (0.5 + math.atan2(p[0], p[2]) / (2 * math.pi), p[1] / 1.6))
    q.weight_by_segments(obj, rig, weights_segments())
    # Down to the rest pose: every vertex turned back by its arm bones' share of its weights.
    arm_bones = {g.index: (-1.0 if g.name.endswith("L") else 1.0) for g in obj.vertex_groups
                 if g.name[:-1] in ("Arm", "Forearm", "Hand")}
    for v in obj.data.vertices:
        p = q.from_blender(v.co)
        out = (0.0, 0.0, 0.0)
        total = 0.0
        for g in v.groups:
            side = arm_bones.get(g.group)
            out = q.add(out, q.mul(spread(p, side, -SPREAD) if side else p, g.weight))
            total += g.weight
        v.co = q.to_blender(q.mul(out, 1.0 / max(total, 1e-6)))
    obj.data.update()
    return obj


def flatten_face_normals(obj, b):
    """Bends the face's normals towards the front, as cel-shaded faces are set up: light falls on the whole face
    in one band, out to the jaw and the cheeks' sides, instead of splitting into a grey shade along the jaw and
    down the side of the head. Under the chin the bent normals still lean down, so the outline, pushed out along
    them on screen, keeps to the jaw's outside."""
    me = obj.data
    me.use_auto_smooth = True
    me.auto_smooth_angle = math.pi
    me.calc_normals_split()
    normals = []
    for i, p in enumerate(b.positions):
        d = q.normalize(q.sub(p, HEAD_CENTRE))
        dd = q.normalize((d[0] / HEAD_RADII[0], d[1] / HEAD_RADII[1], d[2] / HEAD_RADII[2]))
        smooth = lambda e0, e1, x: max(0.0, min(1.0, (x - e0) / (e1 - e0))) ** 2 * (3 - 2 * max(0.0, min(1.0, (x - e0) / (e1 - e0))))
        front = smooth(-0.35, 0.05, dd[2]) * (1.0 - smooth(0.45, 0.8, dd[1]))
        target = q.normalize((dd[0] * 0.3, 0.2 + 0.35 * min(dd[1], 0.0), 1.0))
        normals.append(q.normalize(q.mix(dd, target, front * 0.9)))
    me.normals_split_custom_set_from_vertices([tuple(q.to_blender(n)) for n in normals])


def build_head(rig, mats):
    b = q.Builder()
    # The hair cap (PeloBase, drawn in every style) covers the scalp down to the hairline: the skull keeps only
    # what shows below it, with a margin so no gap opens under the cap's rim.
    q.sphere_grid(b, 0, head_surface, 48, 34, keep=lambda lon, lat: lat < hairline(lon) + 12.0)
    skull = q.mesh_object("Craneo", b, [mats["Rostro"]], origin=HEAD["Head"])
    flatten_face_normals(skull, b)
    q.attach(skull, rig, "Head", HEAD["Head"])
    for side, name in ((-1.0, "OrejaL"), (1.0, "OrejaR")):
        # The ears sit wholly under the hair cap, which comes down behind them in every style: a plain, coarse
        # ellipsoid is all they need.
        p = q.sub(head_surface(q.direction(side * 100.0, -4.0)), (side * 0.012, 0, 0))
        e = q.Builder()
        q.ellipsoid(e, 0, p, (0.018, 0.04, 0.028), 6, 4)
        q.attach(q.mesh_object(name, e, [mats["Rostro"]], origin=p), rig, "Head", p)


def build_empties(rig):
    c = HEAD_CENTRE
    q.empty("SocketCadera", rig, "Hips", (-0.2, 0.56, 0.04))
    q.empty("SocketEspalda", rig, "Spine", (0.0, 0.78, -0.12))
    q.empty("SocketChaqueta", rig, "Spine", (0.0, 0.73, 0.0))
    q.empty("SocketManoL", rig, "HandL", (-0.122, 0.545, 0.006))
    q.empty("SocketManoR", rig, "HandR", (0.122, 0.545, 0.006))
    q.empty("SocketSombrero", rig, "Head", q.add(c, (0.0, 0.3, -0.01)))
    q.empty("SocketGafas", rig, "Head", q.add(c, (0.0, -0.035, 0.3)))
    q.empty("SocketLazo", rig, "Head", q.add(c, (0.19, 0.22, -0.06)))
    q.empty("SocketOrejas", rig, "Head", q.add(c, (0.0, 0.28, -0.02)))
    q.empty("SocketMascara", rig, "Head", q.add(c, (0.0, -0.12, 0.28)))
    # The lip-sync nodes: the face clips move each forward by its vowel's weight / 100.
    for v in "AIUEO":
        q.empty("Lip" + v, rig, "Head", c)


def build(rig, mats):
    build_body(rig, mats)
    build_head(rig, mats)
    build_empties(rig)
