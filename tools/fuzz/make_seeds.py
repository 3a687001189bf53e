#!/usr/bin/env python3
"""Writes a seed corpus for asset_files_fuzz into the folder given: each shipped scene, template
and settings asset as a one-chunk input, and a scene of framework helpers with a small template."""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "assets"
MAX_BYTES = 64 * 1024  # the large boards only slow the fuzzer down

HELPERS = r'''{"objects": [
  {"id": "tool", "name": "Tool", "components": [
    {"type": "ObjectSpawnerEditorTool", "builderPattern": "Disc", "Template": {"template": "Crate"},
     "numberOfBallsOfOuterCircle": 8, "radiusDisc": 4, "numberOfCircles": 2}]},
  {"id": "spawner", "name": "Spawner", "components": [
    {"type": "MeshRenderer", "mesh": "Box", "size": [4, 4, 4]},
    {"type": "BoxRandomObjectSpawner", "template": {"template": "Crate"}, "numberOfObjects": 3, "numberOfTrials": 20}]},
  {"id": "grid", "name": "Grid", "components": [{"type": "Grid2D", "bounds": [6, 4], "numberOfRow": 2, "numberOfColumn": 3}]},
  {"id": "box", "name": "Box", "components": [
    {"type": "HollowBox", "width": 3, "depth": 2, "height": 1.5, "wallDepth": 0.1, "createGround": true,
     "walls": [{"object": "w0"}, {"object": "w1"}, {"object": "w2"}, {"object": "w3"}]}],
   "children": [{"id": "w0"}, {"id": "w1"}, {"id": "w2"}, {"id": "w3"}]},
  {"name": "Later", "components": [
    {"type": "DelayedCall", "delay": 0,
     "call": [{"target": "spawner", "component": "BoxRandomObjectSpawner", "operation": "SpawnTemplatesRuntime"},
              {"target": "tool", "component": "ObjectSpawnerEditorTool", "operation": "CreatePattern"},
              {"target": "grid", "component": "Grid2D", "operation": "Fill"}]},
    {"type": "TemplateInstance", "template": {"template": "Crate"}},
    {"type": "ObjectInitializer"}]}
]}'''
CRATE = '{"objects": [{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Box"}]}]}'


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for path in sorted(ROOT.glob("*/*.json")) + [ROOT / "build.json"]:
        relative = path.relative_to(ROOT).as_posix()
        if relative.startswith("remote/") or path.stat().st_size > MAX_BYTES:
            continue
        (out / relative.replace("/", "_")).write_bytes(relative.encode() + b"\n" + path.read_bytes())
    helpers = b"scenes/Helpers.json\n" + HELPERS.encode() + b"\0templates/Crate.json\n" + CRATE.encode()
    (out / "helpers").write_bytes(helpers)


main()
