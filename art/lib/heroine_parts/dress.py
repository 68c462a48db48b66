# What she wears: the bodice (Vestido) with a frilled collar and a chest ribbon, puffed sleeves with cuffs, the
# skirt (Falda, with its Enagua frill) over bloomers, knee socks and round-toed shoes. Each part rides one bone
# rigidly; the dress uvs run round in u and from the hem (0) to the top (1) in v, as the dress textures expect.
import math

import bmesh
import bpy

import qvart as q
from heroine_parts.body import HEAD


def ruffled(profile, segments, folds, depth, z_scale=1.0, two_sided=True):
    b = q.Builder()
    q.lathe(b, 0, profile, segments, z_scale=z_scale, folds=folds, depth=depth, two_sided=two_sided)
    return b


# Profiles (radius, height) from the top down, in the game's axes.
# The bodice, from the waist up to the shoulders, slightly flattened front to back.
BODICE = [(r, HEAD["Spine"][1] + y) for r, y in [(0.05, 0.37), (0.066, 0.35), (0.094, 0.3), (0.104, 0.23), (0.106, 0.14),
                                                  (0.097, 0.05), (0.1, 0.0)]]
BODICE_DEPTH = 0.8
BLOOMERS = [(r, HEAD["Hips"][1] + y) for r, y in [(0.1, 0.11), (0.112, 0.02), (0.108, -0.04), (0.075, -0.075)]]
SOCK = [(0.042, 0.235), (0.04, 0.2), (0.036, 0.12), (0.032, 0.07), (0.033, 0.04)]
# The shoe: an ellipsoid's centre (beside the knee's x) and radii.
SHOE_CENTRE, SHOE_RADII = (0.0, 0.03, 0.022), (0.046, 0.032, 0.07)


def bodice():
    b = q.Builder()
    q.lathe(b, 0, BODICE, 32, z_scale=BODICE_DEPTH)
    return b


def collar():
    y0 = HEAD["Spine"][1]
    return ruffled([(0.05, y0 + 0.36), (0.06, y0 + 0.345), (0.084, y0 + 0.325), (0.1, y0 + 0.298)], 64, 16, 0.06, 0.86)


def chest_ribbon(at):
    b = q.Builder()
    for side in (-1.0, 1.0):
        q.ellipsoid(b, 0, q.add(at, (side * 0.03, 0.004, 0)), (0.032, 0.02, 0.012), 8, 5)
        q.ellipsoid(b, 0, q.add(at, (side * 0.016, -0.032, -0.002)), (0.01, 0.03, 0.008), 6, 4)
    q.ellipsoid(b, 0, q.add(at, (0, 0, 0.004)), (0.013, 0.013, 0.012), 6, 4)
    return b


def sleeve(centre):
    b = q.Builder()
    # A puffed sleeve: a lathe about the arm, gathered at the top and at the cuff.
    q.lathe(b, 0, [(0.03, centre[1] + 0.03), (0.055, centre[1] + 0.015), (0.062, centre[1] - 0.02),
                   (0.052, centre[1] - 0.05), (0.036, centre[1] - 0.062)], 24)
    return [(p[0] + centre[0], p[1], p[2] + centre[2]) for p in b.positions], b


def offset(b, by):
    b.positions = [q.add(p, by) for p in b.positions]
    return b


def cuff(centre):
    b = q.Builder()
    # Mostly under the sleeve's puff: a few pixels of it show.
    q.lathe(b, 0, [(0.036, centre[1] + 0.006), (0.043, centre[1]), (0.036, centre[1] - 0.006)], 12)
    return offset(b, (centre[0], 0, centre[2]))


def skirt():
    y0 = HEAD["Hips"][1]
    # An A-line: close at the waist, so her hands show beside it, flaring towards the hem.
    return ruffled([(0.1, y0 + 0.115), (0.128, y0 + 0.06), (0.17, y0 - 0.02), (0.235, y0 - 0.13), (0.262, y0 - 0.175)],
                   72, 10, 0.07, 0.92)


def frill():
    y0 = HEAD["Hips"][1]
    return ruffled([(0.244, y0 - 0.12), (0.263, y0 - 0.197)], 144, 26, 0.04, 0.92)


def bloomers():
    b = q.Builder()
    q.lathe(b, 0, BLOOMERS, 28)
    return b


def sock(x):
    b = q.Builder()
    q.lathe(b, 0, SOCK, 20)
    return offset(b, (x, 0, 0))


def shoe(x):
    b = q.Builder()
    # Small on screen in every scene: a coarse ellipsoid and strap are as round there.
    q.ellipsoid(b, 0, q.add(SHOE_CENTRE, (x, 0, 0)), SHOE_RADII, 12, 8)
    # The strap over the instep.
    q.lathe(b, 0, [(0.034, 0.058), (0.036, 0.052), (0.034, 0.046)], 12)
    b.positions[-(3 * 13):] = [q.add(p, (x, 0, 0.012)) for p in b.positions[-(3 * 13):]]
    return b


def within(profile, p, x=0.0, depth=1.0, margin=0.0):
    """Whether p lies inside a surface of revolution about the vertical through (x, 0), `margin` in from it."""
    ys = [y for _, y in profile]
    if not min(ys) <= p[1] <= max(ys):
        return False
    for (r0, y0), (r1, y1) in zip(profile, profile[1:]):
        if y1 <= p[1] <= y0:
            r = r1 + (r0 - r1) * (p[1] - y1) / max(y0 - y1, 1e-9)
            return math.hypot(p[0] - x, p[2] / depth) < r - margin
    return False


def covered(bone, p):
    """Whether a point of the body that rides `bone` alone lies under the clothes that ride it too, in every pose:
    the bodice over the chest, the bloomers over the hips (the skirt can be taken off), a sock over the shin, a
    shoe over the foot. The bands kept below each opening's rim are what a camera can see down into."""
    if bone == "Spine":
        return 0.6 <= p[1] <= 0.86 and within(BODICE, p, depth=BODICE_DEPTH, margin=0.012)
    if bone == "Hips":
        return 0.45 <= p[1] <= 0.59 and within(BLOOMERS, p, margin=0.012)
    if bone in ("KneeL", "KneeR"):
        x = HEAD[bone][0]
        c = q.add(SHOE_CENTRE, (x, 0, 0))
        in_shoe = sum(((p[i] - c[i]) / SHOE_RADII[i]) ** 2 for i in range(3)) < 0.8 ** 2
        return in_shoe or (0.05 <= p[1] <= 0.18 and within(SOCK, p, x=x, margin=0.003))
    return False


def hide_covered_body(body):
    """Deletes the body's faces that no pose, outfit or camera shows: every corner rides one bone (nearly all its
    weight) and lies under a garment riding that bone too."""
    names = {g.index: g.name for g in body.vertex_groups}
    hidden = set()
    for v in body.data.vertices:
        if not v.groups:
            continue
        g = max(v.groups, key=lambda g: g.weight)
        if g.weight >= 0.98 and covered(names[g.group], q.from_blender(v.co)):
            hidden.add(v.index)
    bm = bmesh.new()
    bm.from_mesh(body.data)
    faces = [f for f in bm.faces if all(v.index in hidden for v in f.verts)]
    bmesh.ops.delete(bm, geom=faces, context="FACES_ONLY")
    bm.to_mesh(body.data)
    bm.free()
    body.data.update()


def build(rig, mats):
    hide_covered_body(bpy.data.objects["Cuerpo"])
    dress, white, ribbon = [mats["Ropa"]], [mats["Enagua"]], [mats["Cinta"]]
    spine, hips = HEAD["Spine"], HEAD["Hips"]
    q.attach(q.mesh_object("Vestido", bodice(), dress, origin=spine), rig, "Spine", spine)
    q.attach(q.mesh_object("Collar", collar(), white, origin=spine), rig, "Spine", spine)
    q.attach(q.mesh_object("Cinta", chest_ribbon((0.0, 0.875, 0.08)), ribbon, origin=spine), rig, "Spine", spine)
    for side, tag in ((-1.0, "L"), (1.0, "R")):
        arm = HEAD["Arm" + tag]
        _, sb = sleeve((0, arm[1] - 0.02, 0))
        q.attach(q.mesh_object("Manga" + tag, offset(sb, (arm[0], 0, 0)), dress, origin=arm), rig, "Arm" + tag, arm)
        q.attach(q.mesh_object("Puno" + tag, cuff((arm[0], arm[1] - 0.078, 0)), white, origin=arm), rig, "Arm" + tag, arm)
        knee = HEAD["Knee" + tag]
        q.attach(q.mesh_object("Calcetin" + tag, sock(knee[0]), [mats["Calcetines"]], origin=knee), rig, "Knee" + tag, knee)
        q.attach(q.mesh_object("Shoe" + tag, shoe(knee[0]), [mats["Zapatos"]], origin=knee), rig, "Knee" + tag, knee)
    q.attach(q.mesh_object("Bombachos", bloomers(), white, origin=hips), rig, "Hips", hips)
    q.attach(q.mesh_object("Falda", skirt(), dress, origin=hips), rig, "Hips", hips)
    enagua = q.mesh_object("Enagua", frill(), white, origin=hips)
    # Blender's exporter drops children of bone-parented objects: the game hangs the frill under the skirt.
    q.attach(enagua, rig, "Hips", hips)
