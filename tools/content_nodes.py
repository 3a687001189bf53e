"""Building blocks shared by the scripts that write the game's scene and template files.

Objects are plain dicts in the loader's layout; numbers are rounded so the files stay short and
stable across platforms, and ids are unique within one file.
"""


def r(value):
    """Rounds to 4 decimals; whole numbers are written without a fraction."""
    value = round(value, 4)
    return int(value) if value == int(value) else value


def vec(*values):
    return [r(v) for v in values]


class Ids:
    """Unique object ids within one file, made from the objects' names."""

    def __init__(self):
        self.used = set()

    def make(self, name):
        ident = name.lower().replace(" ", "_").replace(".", "_")
        assert ident not in self.used, ident
        self.used.add(ident)
        return ident


def node(ids, name, position=None, components=None, children=None, **extra):
    """An object with an id from `ids`, its name, any extra keys, then position, components, children."""
    made = {"id": ids.make(name), "name": name}
    made.update(extra)
    if position is not None:
        made["position"] = vec(*position)
    if components:
        made["components"] = components
    if children:
        made["children"] = children
    return made
