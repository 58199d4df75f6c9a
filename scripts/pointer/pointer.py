#!/usr/bin/env python3
"""Drives the game's window with the real pointer (xdotool), aiming by the UI map the game keeps with --ui-map.

The map (one tab-separated line per control: kind, name, path, caption, state, x, y, width, height, hit; see
engine/ui/ui_locator.h) says where every control of the screen is, so a script names what it wants and never
guesses a position:

    pointer.py --map ui.tsv wait-scene "Main Screen"
    pointer.py --map ui.tsv click --caption "Normal"
    pointer.py --map ui.tsv drag "ShopCards/ShopCard[0]/Body/Widget" --to MyCards
    pointer.py --map ui.tsv type InitialLayer 5 --clear
    pointer.py --map ui.tsv list

A target is a name (the object's name, or the end of its path: "Shop/Refresh", "ShopCard[1]/Body/Widget"), a
caption (--caption: the whole caption or one of its " | " parts; --caption-has: a part of it), a kind (--kind),
the object it lies under (--inside: a window's name) and the n-th of the matches (--index, from 0, in drawing
order). Unless --covered is given, only a control that a press at its centre would reach counts (hit 1), and its
rectangle must hold still for a moment (a panel sliding in is not clicked mid-way). Every wait fails after
--timeout seconds with the map's current lines on stderr.

The window is the one titled "Brawnel", of --pid when given (two games on one display), on $DISPLAY. Each press
is held long enough for a slow frame to see it (--hold seconds).
"""

import argparse
import subprocess
import sys
import time
from dataclasses import dataclass
from typing import List, Optional


@dataclass
class Element:
    kind: str
    name: str
    path: str
    caption: str
    state: str
    x: int
    y: int
    w: int
    h: int
    hit: bool

    @property
    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def line(self):
        return "\t".join([self.kind, self.name, self.path, self.caption, self.state,
                          str(self.x), str(self.y), str(self.w), str(self.h), "1" if self.hit else "0"])


@dataclass
class UiMap:
    version: int
    scene: str
    screen: tuple
    elements: List[Element]


def read_map(path) -> Optional[UiMap]:
    """The map as the game last wrote it, or None while there is none (the game writes it whole, by rename)."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    version, scene, screen, elements = 0, "", (0, 0), []
    for line in lines:
        cells = line.split("\t")
        if cells[0] == "version":
            version = int(cells[1])
        elif cells[0] == "scene":
            scene = cells[1]
        elif cells[0] == "screen":
            screen = (int(cells[1]), int(cells[2]))
        elif len(cells) == 10:
            kind, name, path_, caption, state = (("" if c == "-" else c) for c in cells[:5])
            x, y, w, h = (int(c) for c in cells[5:9])
            elements.append(Element(kind, name, path_, caption, state, x, y, w, h, cells[9] == "1"))
    return UiMap(version, scene, screen, elements)


@dataclass
class Target:
    name: Optional[str] = None
    caption: Optional[str] = None
    caption_has: Optional[str] = None
    kind: Optional[str] = None
    index: int = 0
    covered: bool = False  # a control under something else counts too
    inside: Optional[str] = None  # the name of an object on the control's path ("Upload_Windows")

    def describe(self):
        parts = [f"name {self.name!r}" if self.name else "",
                 f"caption {self.caption!r}" if self.caption else "",
                 f"caption with {self.caption_has!r}" if self.caption_has else "",
                 f"kind {self.kind}" if self.kind else "",
                 f"inside {self.inside!r}" if self.inside else "",
                 f"index {self.index}" if self.index else ""]
        return ", ".join(p for p in parts if p) or "any control"

    def matches(self, e: Element) -> bool:
        if self.name and not (e.name == self.name or e.path == self.name or e.path.endswith("/" + self.name)):
            return False
        if self.caption and self.caption != e.caption and self.caption not in e.caption.split(" | "):
            return False
        if self.caption_has and self.caption_has not in e.caption:
            return False
        if self.kind and e.kind != self.kind:
            return False
        if self.inside and self.inside not in e.path.split("/")[:-1]:
            return False
        return self.covered or e.hit

    def find(self, ui: Optional[UiMap]) -> Optional[Element]:
        found = [e for e in ui.elements if self.matches(e)] if ui else []
        return found[self.index] if self.index < len(found) else None


class PointerError(Exception):
    pass


class Pointer:
    def __init__(self, map_path, pid=None, timeout=30.0, hold=0.25, settle=0.3):
        self.map_path = map_path
        self.pid = pid
        self.timeout = timeout
        self.hold = hold
        self.settle = settle
        self._window = None

    # --- reading the map -------------------------------------------------------------------------------------
    def map(self) -> Optional[UiMap]:
        return read_map(self.map_path)

    def _fail(self, what):
        ui = self.map()
        shown = "\n".join(e.line() for e in ui.elements) if ui else "(no map written)"
        scene = ui.scene if ui else "-"
        raise PointerError(f"{what} within {self.timeout:g} s; scene {scene!r}, controls:\n{shown}")

    def wait_until(self, test, what, timeout=None):
        """Polls the map until test(map) gives something other than None/False, and returns that."""
        end = time.monotonic() + (self.timeout if timeout is None else timeout)
        while True:
            ui = self.map()
            result = test(ui) if ui else None
            if result:
                return result
            if time.monotonic() > end:
                self._fail(f"no {what}")
            time.sleep(0.05)

    def wait_scene(self, scene, timeout=None):
        return self.wait_until(lambda ui: ui if ui.scene == scene else None, f"scene {scene!r}", timeout)

    def wait(self, target: Target, timeout=None) -> Element:
        """The target once it is there and its rectangle has held still for `settle` seconds."""
        end = time.monotonic() + (self.timeout if timeout is None else timeout)
        seen, since = None, 0.0
        while True:
            e = target.find(self.map())
            now = time.monotonic()
            if e and seen and (e.x, e.y, e.w, e.h) == (seen.x, seen.y, seen.w, seen.h):
                if now - since >= self.settle:
                    return e
            else:
                seen, since = e, now
            if now > end:
                self._fail(target.describe())
            time.sleep(0.05)

    def wait_gone(self, target: Target, timeout=None):
        self.wait_until(lambda ui: target.find(ui) is None, f"end of {target.describe()}", timeout)

    # --- the pointer and the keyboard ------------------------------------------------------------------------
    def window(self):
        if self._window is None:
            # --all: a window must match every condition (xdotool takes any one of them by default), so that
            # with several games on one display the one of this process is found.
            args = ["xdotool", "search", "--sync", "--all", "--onlyvisible"]
            if self.pid:
                args += ["--pid", str(self.pid)]
            args += ["--name", "^Brawnel$"]
            out = subprocess.run(args, capture_output=True, text=True, timeout=self.timeout)
            ids = out.stdout.split()
            if not ids:
                raise PointerError("no game window" + (f" of process {self.pid}" if self.pid else ""))
            self._window = ids[0]
        return self._window

    def _xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True)

    def move(self, x, y):
        self._xdo("mousemove", "--window", self.window(), x, y)

    def press_at(self, x, y):
        self.move(x, y)
        time.sleep(self.hold)
        self._xdo("mousedown", 1)
        time.sleep(self.hold)
        self._xdo("mouseup", 1)
        time.sleep(self.hold)

    def drag_between(self, start, stop, steps=12):
        (x0, y0), (x1, y1) = start, stop
        self.move(x0, y0)
        time.sleep(self.hold)
        self._xdo("mousedown", 1)
        time.sleep(self.hold)
        for step in range(1, steps + 1):
            self.move(x0 + (x1 - x0) * step // steps, y0 + (y1 - y0) * step // steps)
            time.sleep(0.05)
        time.sleep(self.hold)
        self._xdo("mouseup", 1)
        time.sleep(self.hold)

    def click(self, target: Target, timeout=None) -> Element:
        e = self.wait(target, timeout)
        self.press_at(*e.centre)
        return e

    def drag(self, target: Target, to: Target, timeout=None) -> Element:
        e = self.wait(target, timeout)
        goal = self.wait(to, timeout)
        self.drag_between(e.centre, goal.centre)
        return e

    def key(self, *names):
        for name in names:
            self._xdo("key", "--window", self.window(), name)
            time.sleep(0.1)

    def type_into(self, target: Target, text, clear=False, submit=False, timeout=None):
        """Clicks an input field, waits until it has the keyboard, and types (after erasing its text)."""
        field = self.click(target, timeout)
        focused = Target(name=field.path, kind="input", covered=True)
        e = self.wait_until(lambda ui: next((x for x in ui.elements if focused.matches(x) and x.state == "focus"),
                                            None), f"keyboard for {field.path}", timeout)
        if clear and e.caption:
            self.key("End")
            for _ in e.caption:
                self._xdo("key", "--window", self.window(), "BackSpace")
                time.sleep(0.03)
        self._xdo("type", "--window", self.window(), "--delay", 80, text)
        time.sleep(self.hold)
        if submit:
            self.key("Return")

    def screenshot(self, path):
        """The game's window as a PNG (xwd and ImageMagick's convert)."""
        shot = subprocess.run(["xwd", "-id", self.window(), "-silent"], check=True, capture_output=True).stdout
        subprocess.run(["convert", "xwd:-", "png:" + str(path)], input=shot, check=True)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--map", required=True, help="the file the game writes with --ui-map")
    parser.add_argument("--pid", type=int, help="the game's process, when several windows share the display")
    parser.add_argument("--timeout", type=float, default=30.0, help="seconds a wait may take")
    parser.add_argument("--hold", type=float, default=0.25, help="seconds each pointer step is held")
    # The timeout may follow the command too ("click Start --timeout 60").
    late = argparse.ArgumentParser(add_help=False)
    late.add_argument("--timeout", type=float, default=argparse.SUPPRESS, help="seconds a wait may take")
    sub = parser.add_subparsers(dest="command", required=True)

    def add(name, help):
        return sub.add_parser(name, help=help, parents=[late])

    def targeted(name, help_text):
        p = add(name, help_text)
        p.add_argument("name", nargs="?", help="object name or the end of its path")
        p.add_argument("--caption")
        p.add_argument("--caption-has")
        p.add_argument("--kind")
        p.add_argument("--inside", help="the name of an object the control lies under (a window)")
        p.add_argument("--index", type=int, default=0)
        p.add_argument("--covered", action="store_true", help="accept a control under something else")
        return p

    targeted("wait", "wait for a control; prints its line")
    targeted("gone", "wait until no such control is there")
    targeted("click", "press and release the pointer at a control's centre")
    drag = targeted("drag", "drag a control onto another (--to, a name or the end of a path)")
    drag.add_argument("--to", required=True)
    typing = targeted("type", "click an input field and type into it")
    typing.add_argument("text")
    typing.add_argument("--clear", action="store_true", help="erase its text first")
    typing.add_argument("--submit", action="store_true", help="press Return after")
    key = add("key", help="press keys (xdotool key names: Escape, Return)")
    key.add_argument("keys", nargs="+")
    scene = add("wait-scene", help="wait until the scene is the active one")
    scene.add_argument("scene")
    add("list", help="print the current map's controls")
    shot = add("shot", help="save a screenshot (PNG)")
    shot.add_argument("file")
    args = parser.parse_args(argv)

    pointer = Pointer(args.map, args.pid, args.timeout, args.hold)
    target = None
    if hasattr(args, "caption"):
        # "type" takes its field by name alone; a text cannot be the caption it is about to change.
        target = Target(args.name, args.caption, args.caption_has, args.kind, args.index, args.covered, args.inside)
    try:
        if args.command == "wait":
            print(pointer.wait(target).line())
        elif args.command == "gone":
            pointer.wait_gone(target)
        elif args.command == "click":
            print(pointer.click(target).line())
        elif args.command == "drag":
            print(pointer.drag(target, Target(args.to, covered=True)).line())
        elif args.command == "type":
            pointer.type_into(target, args.text, args.clear, args.submit)
        elif args.command == "key":
            pointer.key(*args.keys)
        elif args.command == "wait-scene":
            pointer.wait_scene(args.scene)
        elif args.command == "list":
            ui = pointer.map()
            if ui:
                print(f"scene {ui.scene} (version {ui.version}, screen {ui.screen[0]}x{ui.screen[1]})")
                for e in ui.elements:
                    print(e.line())
        elif args.command == "shot":
            pointer.screenshot(args.file)
    except PointerError as error:
        print(f"pointer: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
