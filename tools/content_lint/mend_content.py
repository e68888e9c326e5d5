#!/usr/bin/env python3
"""Gives the templates what the content lint asks for, and can be run again after a merge.

- An Image with neither a sprite nor a colour gets one: a tap catcher (a button of the whole
  window, or one the table below names) becomes a transparent hit area (a colour of alpha 0:
  drawn as nothing, still hit); the others get the sprite or colour of the table below.
- A Text of no size (14 px, too small to read at 1080 x 1920) gets a size from its box: half the
  box's height, 16 to 48 px, 36 px in a box for paragraphs, with best fit down to 16 px so a long
  text stays in its box; a button's label and a title are centred.

- A button that the window's code shows only in some of its states, and that overlaps another
  where it stands, starts hidden (the code shows it when it is wanted).

The files keep their formatting: the fields are written into the text where the component
stands. Usage: tools/content_lint/mend_content.py [assets dir]  (default: assets next to tools/).
"""
import json
import os
import re
import sys

# Dim layers in the palette's night blue.
DIM = {"color": {"r": 0.149, "g": 0.173, "b": 0.314, "a": 0.7}}
HIT_AREA = {"color": {"r": 1, "g": 1, "b": 1, "a": 0}}


def sliced(sprite):
    return {"sprite": {"asset": sprite}, "type": 1}


# (template file, object name) -> fields for an Image the generic rule does not settle.
IMAGES = {
    ("UIAddStep.template.json", "Mask_Y"): DIM,
    ("UIAddStep.template.json", "MaskLeft"): DIM,
    ("UIAddStep.template.json", "MaskRight"): DIM,
    ("UIGameTop.template.json", "MaskUp"): DIM,
    ("UIGameTop.template.json", "MaskBottom"): DIM,
    ("UIGameTop.template.json", "MaskLeft"): DIM,
    ("UIGameTop.template.json", "MaskRight"): DIM,
    ("UIGameTop.template.json", "StepBg"): sliced("ui_panel_inner"),  # as the goals plate beside it
    ("UIGameTop.template.json", "GoldTrans"): {"sprite": {"asset": "icon_coin"}, "preserveAspect": True},
    ("UIGetMoreHeart.template.json", "LoadingView"): DIM,
    ("UINewItem.template.json", "Mask"): DIM,
    ("UINotice.template.json", "ImageBG"): {"color": {"r": 0.149, "g": 0.173, "b": 0.314, "a": 0.85}},
    ("UIMail.template.json", "UnderBtn"): HIT_AREA,
    ("UIPreGameTips.template.json", "Panel"): sliced("ui_panel"),
    ("UIPreGameTips.template.json", "ButtonLeft"): sliced("ui_button_blue"),
    ("UIPreGameTips.template.json", "ButtonRight"): sliced("ui_button_green"),
    ("UIPreGameTips.template.json", "ButtonCenter"): sliced("ui_button_green"),
}
# (template file, object name) of buttons the code shows in some states only: they start hidden.
STARTS_HIDDEN = {
    ("UIPreGameTips.template.json", "ButtonCenter"),
    ("UIMessageBox.template.json", "ButtonCenter"),
    ("UIAcceptRoom.template.json", "AcceptBtn"),
}
# Names of tap catchers whatever their size.
CATCHERS = {"UnderBtn", "ButtonMask", "Mask_Setting", "ButtonQuickEnd", "ButtonQuickClose"}
# The buttons of the test windows.
TEST_BUTTON = sliced("ui_button_green")
# Windows whose text sizes another change of layout sets.
TEXT_LEFT_ALONE = {"UILoading.template.json", "UILogin.template.json", "start.scene.json", "UIBuild.template.json",
                   "HUDVertical.template.json", "UIStage.template.json"}

SCREEN = (1080.0, 1920.0)


def vec(rect, key, default):
    v = rect.get(key) if isinstance(rect, dict) else None
    if not isinstance(v, dict):
        return default
    return (float(v.get("x", default[0])), float(v.get("y", default[1])))


def size_in(obj, parent_size):
    rect = obj.get("rect")
    if not isinstance(rect, dict):
        return parent_size
    amin = vec(rect, "anchorMin", (0.5, 0.5))
    amax = vec(rect, "anchorMax", (0.5, 0.5))
    delta = vec(rect, "sizeDelta", (100.0, 100.0))
    return ((amax[0] - amin[0]) * parent_size[0] + delta[0], (amax[1] - amin[1]) * parent_size[1] + delta[1])


def components_in_order(doc):
    """Every (component, object, parent object, object's size) in file order."""
    out = []

    def walk(obj, parent, parent_size):
        if not isinstance(obj, dict):
            return
        size = size_in(obj, parent_size)
        for c in obj.get("components", []) or []:
            if isinstance(c, dict):
                out.append((c, obj, parent, size))
        for child in obj.get("children", []) or []:
            walk(child, obj, size)

    if isinstance(doc.get("objects"), list):
        for o in doc["objects"]:
            walk(o, None, SCREEN)
    else:
        walk(doc, None, SCREEN)
    return out


def has(obj, type_name):
    return any(isinstance(c, dict) and c.get("type") == type_name for c in obj.get("components", []) or [])


def image_fields(name, obj, size, test_window):
    if (name, obj.get("name")) in IMAGES:
        return IMAGES[(name, obj.get("name"))]
    if test_window and has(obj, "Button"):
        return TEST_BUTTON
    if has(obj, "Button"):
        whole = size[0] >= SCREEN[0] - 0.5 and size[1] >= SCREEN[1] - 0.5
        if whole or obj.get("name") in CATCHERS:
            return HIT_AREA
    return None


def text_fields(obj, parent, size):
    h = size[1]
    px = 36 if h > 150 else max(16, min(48, int(round(h * 0.5))))
    fields = {"fontSize": px, "resizeTextForBestFit": True, "resizeTextMinSize": 16, "resizeTextMaxSize": px}
    label = parent is not None and (has(parent, "Button") or has(parent, "InputField"))
    if label or "Title" in str(obj.get("name")):
        fields["alignment"] = 4
    return fields


def render(value):
    return json.dumps(value, ensure_ascii=False)


def mend(path, text, name, test_window):
    doc = json.loads(text)
    comps = components_in_order(doc)
    wanted = [(c, o, p, s) for (c, o, p, s) in comps if c.get("type") in ("Image", "Text")]
    matches = list(re.finditer(r'"type":\s*"(Image|Text)"', text))
    if len(matches) != len(wanted):
        print(f"{path}: left alone: {len(matches)} Image/Text types in the text, {len(wanted)} components")
        return text, []
    edits = []  # (position in text, the component's match, fields to add)
    notes = []
    for m, (c, obj, parent, size) in zip(matches, wanted):
        if m.group(1) != c.get("type"):
            print(f"{path}: left alone: the components are not in file order")
            return text, []
        fields = c.get("fields") if isinstance(c.get("fields"), dict) else None
        add = None
        if c["type"] == "Image":
            if fields and ("sprite" in fields or "color" in fields):
                continue
            add = image_fields(name, obj, size, test_window)
            if add is None:
                notes.append(f"{path}: no rule for Image {obj.get('name')}")
                continue
        else:
            # Only texts on the screen: a prefab of the board or an effect has no rect at its root.
            on_screen = isinstance(doc.get("rect"), dict) or isinstance(doc.get("objects"), list)
            if name in TEXT_LEFT_ALONE or not on_screen or (fields and "fontSize" in fields):
                continue
            add = text_fields(obj, parent, size)
            if fields:
                add = {k: v for k, v in add.items() if k not in fields}
        if list(c.keys())[0] != "type":
            notes.append(f"{path}: {obj.get('name')}: \"type\" is not the component's first key")
            continue
        edits.append((m, fields is not None, add))
    for m, has_fields, add in reversed(edits):
        line_start = text.rfind("\n", 0, m.start()) + 1
        indent = text[line_start:m.start()]
        if not indent.strip() == "" or indent == "":
            notes.append(f"{path}: a component on one line at {m.start()} left alone")
            continue
        if not has_fields:
            inner = indent + " "
            body = ",\n".join(f"{inner}{render(k)}: {render(v)}" for k, v in add.items())
            text = text[:m.end()] + f',\n{indent}"fields": {{\n{body}\n{indent}}}' + text[m.end():]
        else:
            f = re.compile(r'"fields":\s*\{').search(text, m.end())
            if f is None:
                continue
            close_empty = re.match(r"\s*\}", text[f.end():])
            inner = indent + " "
            body = ",\n".join(f"{inner}{render(k)}: {render(v)}" for k, v in add.items())
            if close_empty:
                text = text[:f.end()] + f"\n{body}\n{indent}" + text[f.end() + close_empty.end() - 1:]
            else:
                nl = text.find("\n", f.end())
                nxt = re.match(r"[ \t]*", text[nl + 1:]).group(0)
                body = ",\n".join(f"{nxt}{render(k)}: {render(v)}" for k, v in add.items())
                text = text[:nl + 1] + body + ",\n" + text[nl + 1:]
    for f, obj_name in STARTS_HIDDEN:
        if f != name:
            continue
        m = re.search(r'\n([ \t]*)"name": "%s",\n' % re.escape(obj_name), text)
        if m is None or text.count('"name": "%s"' % obj_name) != 1:
            notes.append(f"{path}: no single object {obj_name} to start hidden")
            continue
        if not text[m.end():].lstrip().startswith('"active"'):
            text = text[:m.end()] + f'{m.group(1)}"active": false,\n' + text[m.end():]
    json.loads(text)  # still JSON
    return text, notes


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    changed = 0
    notes = []
    for folder, _, files in sorted(os.walk(root)):
        for f in sorted(files):
            if not (f.endswith(".template.json") or f.endswith(".scene.json")):
                continue
            path = os.path.join(folder, f)
            with open(path, encoding="utf-8") as fh:
                text = fh.read()
            test_window = os.path.basename(folder) == "test"
            new, n = mend(path, text, f, test_window)
            notes += n
            if new != text:
                with open(path, "w", encoding="utf-8") as fh:
                    fh.write(new)
                changed += 1
    for n in notes:
        print(n)
    print(f"{changed} files mended")
    return 1 if notes else 0


if __name__ == "__main__":
    sys.exit(main())
