# Shared helpers of the model scripts, run inside Blender (bpy). Geometry is written in the game's own axes
# (+y up, a figure facing +z with her left at -x), so numbers read the same here as in the game's code;
# `to_blender` turns them into Blender's (z up, front -y) when a mesh is made, and the glTF exporter and the
# game's loader bring them back.
#
# A triangle (a, b, c) written here faces the way the game's meshes do (see engine/render/mesh.h): its front
# is the side cross(b - a, c - a) points to, in the game's axes.
import math
import os
import sys

import bpy
from mathutils import Matrix, Vector


def output_path():
    """The .glb to write: the first argument after '--'."""
    argv = sys.argv
    if "--" not in argv or argv.index("--") + 1 >= len(argv):
        raise SystemExit("usage: blender -b -t 1 --factory-startup --python SCRIPT -- OUT.glb")
    return os.path.abspath(argv[argv.index("--") + 1])


def to_blender(p):
    x, y, z = p
    return Vector((-x, -z, y))


def reset():
    for o in list(bpy.data.objects):
        bpy.data.objects.remove(o, do_unlink=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.armatures, bpy.data.actions):
        for b in list(block):
            block.remove(b)


# ---- small vector maths in plain tuples (the game's axes) ----

def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, k): return (a[0] * k, a[1] * k, a[2] * k)
def hadamard(a, b): return (a[0] * b[0], a[1] * b[1], a[2] * b[2])
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def length(a): return math.sqrt(dot(a, a))


def normalize(a):
    n = length(a)
    return (0.0, 1.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


def mix(a, b, t): return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def direction(lon, lat):
    """Longitude round y from +z towards +x, latitude up from the equator, in degrees."""
    cl = math.cos(math.radians(lat))
    return (math.sin(math.radians(lon)) * cl, math.sin(math.radians(lat)), math.cos(math.radians(lon)) * cl)


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def srgb(r, g, b, a=255):
    return (r / 255.0, g / 255.0, b / 255.0, a / 255.0)


# ---- meshes ----

class Builder:
    """Vertices with uvs and colours, triangles by material slot, as the game's MeshBuilder has them."""

    def __init__(self, slots=1):
        self.positions, self.uvs, self.colours = [], [], []
        self.faces = []  # (a, b, c, slot)
        self.slots = slots

    def vertex(self, p, uv=(0.0, 0.0), colour=(1.0, 1.0, 1.0, 1.0)):
        self.positions.append(tuple(p))
        self.uvs.append(tuple(uv))
        self.colours.append(tuple(colour))
        return len(self.positions) - 1

    def triangle(self, slot, a, b, c):
        self.faces.append((a, b, c, slot))

    def quad(self, slot, a, b, c, d):
        self.triangle(slot, a, b, c)
        self.triangle(slot, a, c, d)

    def count(self):
        return len(self.positions)


def sphere_grid(b, slot, surface, segments, rings, keep=None, colour=(1, 1, 1, 1), inward=False):
    """A grid over a closed surface given as surface(direction): u round, v from the bottom up."""
    first = b.count()
    for r in range(rings + 1):
        v = r / rings
        lat = max(-89.95, min(89.95, -90.0 + 180.0 * v))
        for s in range(segments + 1):
            u = s / segments
            b.vertex(surface(direction((u - 0.5) * 360.0, lat)), (u, v), colour)
    at = lambda r, s: first + r * (segments + 1) + s
    for r in range(rings):
        for s in range(segments):
            lon = ((s + 0.5) / segments - 0.5) * 360.0
            lat = -90.0 + 180.0 * (r + 0.5) / rings
            if keep and not keep(lon, lat):
                continue
            if inward:
                b.quad(slot, at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1))
            else:
                b.quad(slot, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s))


def lathe(b, slot, profile, segments, z_scale=1.0, folds=0, depth=0.0, two_sided=False, colour=(1, 1, 1, 1)):
    """A surface of revolution about y through (radius, y) points from the top down; its radius may wave
    `folds` times round, the more towards the bottom. u runs round, v from the bottom (0) to the top (1)."""
    top, bottom = profile[0][1], profile[-1][1]
    span = max(top - bottom, 1e-4)
    for side in range(2 if two_sided else 1):
        inset = 0.0 if side == 0 else 0.003
        first = b.count()
        for (radius, y) in profile:
            along = (top - y) / span
            for s in range(segments + 1):
                a = 2 * math.pi * s / segments
                r = radius * (1.0 + depth * along * math.sin(a * folds)) - inset
                b.vertex((math.sin(a) * r, y, math.cos(a) * r * z_scale), (s / segments, 1.0 - along),
                         colour if side == 0 else (0.8, 0.8, 0.8, 1.0))
        at = lambda i, s: first + i * (segments + 1) + s
        for i in range(len(profile) - 1):
            for s in range(segments):
                if side == 0:
                    b.quad(slot, at(i, s), at(i + 1, s), at(i + 1, s + 1), at(i, s + 1))
                else:
                    b.quad(slot, at(i, s), at(i, s + 1), at(i + 1, s + 1), at(i + 1, s))


def smooth_path(points, per_segment):
    """Catmull-Rom through the control points."""
    if len(points) < 2:
        return list(points)
    out = []
    for i in range(len(points) - 1):
        p1, p2 = points[i], points[i + 1]
        p0 = sub(mul(p1, 2), p2) if i == 0 else points[i - 1]
        p3 = points[i + 2] if i + 2 < len(points) else sub(mul(p2, 2), p1)
        for k in range(per_segment):
            t = k / per_segment
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[c] + (p2[c] - p0[c]) * t + (2 * p0[c] - 5 * p1[c] + 4 * p2[c] - p3[c]) * t2
                                    + (3 * p1[c] - p0[c] - 3 * p2[c] + p3[c]) * t3) for c in range(3)))
    out.append(points[-1])
    return out


def strand(b, slot, path, centre, width, thickness, root_scale=0.8, widest=0.25, tip_power=0.9, end_scale=0.0,
           sides=6, samples=10, twist=0.0):
    """A flattened tube along a path (a lock of hair): u across, v along from the root (1) to the tip (0), with
    about `samples` rings (at least two a stretch between control points)."""
    pts = smooth_path(path, max(2, samples // max(1, len(path) - 1)))
    n = len(pts)
    first = b.count()
    for i, p in enumerate(pts):
        t = i / (n - 1)
        tangent = normalize(sub(pts[min(i + 1, n - 1)], pts[max(i - 1, 0)]))
        out = sub(p, centre)
        out = normalize(add(sub(out, mul(tangent, dot(out, tangent))), (0, 1e-5, 0)))
        across = normalize(cross(tangent, out))
        if t < widest:
            k = root_scale + (1 - root_scale) * math.sin(t / widest * math.pi * 0.5)
        else:
            f = (t - widest) / max(1 - widest, 1e-3)
            k = end_scale + (1 - end_scale) * max(1 - f, 0.0) ** tip_power
        hw, ht = width * 0.5 * k, thickness * 0.5 * k
        for j in range(sides + 1):
            a = 2 * math.pi * j / sides + twist * t
            b.vertex(add(p, add(mul(across, math.cos(a) * hw), mul(out, math.sin(a) * ht))), (j / sides, 1.0 - t))
    at = lambda i, j: first + i * (sides + 1) + j
    for i in range(n - 1):
        for j in range(sides):
            b.quad(slot, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1))


def ellipsoid(b, slot, centre, radii, segments=16, rings=10, colour=(1, 1, 1, 1)):
    sphere_grid(b, slot, lambda d: add(centre, hadamard(d, radii)), segments, rings, colour=colour)


def material(name, colour, blend=False):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = colour
    bsdf.inputs["Roughness"].default_value = 1.0
    if blend:
        m.blend_method = "BLEND"
        bsdf.inputs["Alpha"].default_value = colour[3]
    return m


def mesh_object(name, builder, materials, shapes=None, origin=(0.0, 0.0, 0.0)):
    """A Blender object from a builder, its vertices given relative to `origin` (where it will be attached);
    `shapes` lists (name, positions) for shape keys, in order."""
    me = bpy.data.meshes.new(name)
    # The axes turn is a mirror: it turns each triangle's front round, so the corners are swapped to keep it.
    me.from_pydata([to_blender(sub(p, origin)) for p in builder.positions], [], [(f[0], f[2], f[1]) for f in builder.faces])
    for m in materials:
        me.materials.append(m)
    uv = me.uv_layers.new(name="UVMap")
    for poly, face in zip(me.polygons, builder.faces):
        poly.material_index = face[3]
        poly.use_smooth = True
        for li in poly.loop_indices:
            uv.data[li].uv = builder.uvs[me.loops[li].vertex_index]
    if any(c != (1.0, 1.0, 1.0, 1.0) for c in builder.colours):
        # Colours per vertex, in linear values (the exporter writes what the attribute holds).
        colours = me.color_attributes.new(name="Col", type="FLOAT_COLOR", domain="POINT")
        for i, c in enumerate(builder.colours):
            colours.data[i].color = (srgb_to_linear(c[0]), srgb_to_linear(c[1]), srgb_to_linear(c[2]), c[3])
        me.color_attributes.active_color = colours
        me.color_attributes.render_color_index = 0
    me.update()
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    if shapes:
        obj.shape_key_add(name="Basis", from_mix=False)
        for shape_name, positions in shapes:
            key = obj.shape_key_add(name=shape_name, from_mix=False)
            for i, p in enumerate(positions):
                key.data[i].co = to_blender(sub(p, origin))
    return obj


# ---- the rig ----

def armature(name, bones):
    """An armature of bones that all point up (+y in the game's axes) with no roll: each bone's rest frame is
    then its parent's, so the game's clips set absolute angles from the rest pose. bones: (name, parent, head)."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bone, parent, head in bones:
        eb = data.edit_bones.new(bone)
        eb.head = to_blender(head)
        eb.tail = to_blender(add(head, (0, 0.04, 0)))
        eb.roll = 0.0
        if parent:
            eb.parent = data.edit_bones[parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


def attach(obj, rig, bone, world=(0.0, 0.0, 0.0)):
    """Parents an object to a bone, rigidly, keeping it where it was modelled (`world` is its origin)."""
    obj.parent = rig
    obj.parent_type = "BONE"
    obj.parent_bone = bone
    bpy.context.view_layer.update()
    obj.matrix_world = Matrix.Translation(to_blender(world))
    bpy.context.view_layer.update()
    return obj


def empty(name, rig, bone, at):
    obj = bpy.data.objects.new(name, None)
    obj.empty_display_size = 0.02
    bpy.context.scene.collection.objects.link(obj)
    return attach(obj, rig, bone, at)


def skin_skeleton(name, points, edges, radii, levels=2):
    """A smooth continuous surface from a vertex skeleton: the Skin modifier gives each edge a tube of the
    vertices' radii (x across, y in depth) and Subdivision Surface rounds it, `levels` times. Returns the evaluated mesh as a
    new object with the modifiers applied."""
    me = bpy.data.meshes.new(name + "_skeleton")
    me.from_pydata([to_blender(p) for p in points], edges, [])
    me.update()
    src = bpy.data.objects.new(name + "_skeleton", me)
    bpy.context.scene.collection.objects.link(src)
    skin = src.modifiers.new("Skin", "SKIN")
    skin.use_smooth_shade = True
    src.modifiers.new("Subdivision", "SUBSURF").levels = levels
    for i, r in enumerate(radii):
        me.skin_vertices[0].data[i].radius = r
    me.skin_vertices[0].data[0].use_root = True
    bpy.context.view_layer.update()
    evaluated = src.evaluated_get(bpy.context.evaluated_depsgraph_get())
    out_mesh = bpy.data.meshes.new_from_object(evaluated)
    out_mesh.name = name
    bpy.data.objects.remove(src, do_unlink=True)
    obj = bpy.data.objects.new(name, out_mesh)
    bpy.context.scene.collection.objects.link(obj)
    for p in out_mesh.polygons:
        p.use_smooth = True
    return obj


def decimate(obj, where, triangles):
    """Collapses edges of an evaluated mesh (no vertex groups yet) down to about `triangles` triangles, only where
    where(point in the game's axes) holds (the rest is kept as it is: its edges cost a thousand times more)."""
    group = obj.vertex_groups.new(name="decimate")
    for v in obj.data.vertices:
        group.add([v.index], 1.0 if where(from_blender(v.co)) else 0.0, "REPLACE")
    mod = obj.modifiers.new("Decimate", "DECIMATE")
    mod.decimate_type = "COLLAPSE"
    mod.use_collapse_triangulate = True
    mod.vertex_group = group.name
    mod.vertex_group_factor = 1000.0
    mod.ratio = triangles / max(1, sum(len(p.vertices) - 2 for p in obj.data.polygons))
    bpy.context.view_layer.update()
    evaluated = obj.evaluated_get(bpy.context.evaluated_depsgraph_get())
    mesh = bpy.data.meshes.new_from_object(evaluated)
    old = obj.data
    obj.modifiers.remove(mod)
    obj.data = mesh
    obj.vertex_groups.clear()  # the new mesh's weights too, so no later group inherits the decimation's
    mesh.name = old.name
    bpy.data.meshes.remove(old)
    for p in mesh.polygons:
        p.use_smooth = True
    return obj


def from_blender(v):
    return (-v.x, v.z, -v.y)


def segment_distance(p, a, b):
    ab = sub(b, a)
    t = max(0.0, min(1.0, dot(sub(p, a), ab) / max(dot(ab, ab), 1e-12)))
    return length(sub(p, add(a, mul(ab, t))))


def weight_by_segments(obj, rig, segments, power=8.0):
    """Skins an object to the rig: each vertex to the two bones whose segments lie nearest, measured in the
    body's thickness there (so a torso's side stays with the spine, not the arm hanging beside it), weighted by
    inverse distance, steeply, so joints blend over a short stretch. segments: (bone, a, b, radius) in the
    game's axes."""
    groups = {}
    for bone, _, _, _ in segments:
        if bone not in groups:
            groups[bone] = obj.vertex_groups.new(name=bone)
    for v in obj.data.vertices:
        p = from_blender(v.co)
        near = sorted((segment_distance(p, a, b) / r, bone) for bone, a, b, r in segments)
        best = {}
        for d, bone in near:
            if bone not in best:
                best[bone] = d
            if len(best) == 2:
                break
        ws = {bone: 1.0 / max(d, 1e-3) ** power for bone, d in best.items()}
        total = sum(ws.values())
        for bone, w in ws.items():
            groups[bone].add([v.index], w / total, "REPLACE")
    obj.parent = rig
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = rig
    return obj


def set_uvs(obj, uv_of):
    """Gives an evaluated mesh uvs from its vertices' positions: uv_of(position in the game's axes)."""
    me = obj.data
    uv = me.uv_layers.new(name="UVMap")
    for poly in me.polygons:
        for li in poly.loop_indices:
            uv.data[li].uv = uv_of(from_blender(me.vertices[me.loops[li].vertex_index].co))


def export(path):
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=False, export_texcoords=True,
        export_normals=True, export_colors=True, export_materials="EXPORT", export_skins=True, export_morph=True,
        export_morph_normal=False, export_animations=False, export_cameras=False, export_lights=False,
        export_extras=False)
