#!/usr/bin/env python3
"""Checks every #include of the project against its CMake target graph.

Reads <build dir>/layers.json, which the configure step writes (see
tenring_stage_headers in cmake/Tenring.cmake): each target's type, its home
folders (the folders of its sources) and its direct links, and the layer
order. A target's files are its sources and the headers of its home folders. For
each include of each file it checks that

  - a project header is named by its path from the repository root, without
    "..", and exists;
  - the header belongs to the file's own target or to a target that target
    links: directly for a library of a layer (a link through an interface
    target that only gathers others counts as direct), through any chain of
    links for the rest (tests, benchmarks, tools);
  - it does not go up a layer, nor across to a platform area that is not
    linked;
  - an outside library's header (SDL, curl, Nettle, SQLite, ...) is
    included only where that library is linked.

And of the links themselves that a layer's target links only its own layer
and the layers below it, and that each platform area links exactly what it
includes: no project link and no known outside library goes unused.

Exit status 0 when all holds, 1 with one line per fault otherwise, 2 when the
build folder has no layers.json.
"""

import argparse
import json
import os
import re
import sys

HEADER_SUFFIXES = (".hpp", ".h", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Which link provides an outside library's headers. Names are those of the
# CMake targets that find_package and pkg_check_modules define.
OUTSIDE = [
    (re.compile(r"^(SDL2/)?SDL\.h$"), ("SDL2::SDL2", "SDL2::SDL2-static")),
    (re.compile(r"^(SDL2/)?SDL_image\.h$"), ("PkgConfig::SDL2_IMAGE", "SDL2_image::SDL2_image")),
    (re.compile(r"^(SDL2/)?SDL_ttf\.h$"), ("PkgConfig::SDL2_TTF", "SDL2_ttf::SDL2_ttf")),
    (re.compile(r"^(SDL2/)?SDL_mixer\.h$"), ("PkgConfig::SDL2_MIXER", "SDL2_mixer::SDL2_mixer")),
    (re.compile(r"^curl/"), ("CURL::libcurl",)),
    (re.compile(r"^nettle/"), ("PkgConfig::NETTLE",)),
    (re.compile(r"^sqlite3\.h$"), ("SQLite::SQLite3",)),
    (re.compile(r"^zlib\.h$"), ("ZLIB::ZLIB",)),
    (re.compile(r"^CLI/"), ("CLI11::CLI11",)),
    (re.compile(r"^gtest/"), ("GTest::gtest", "GTest::gtest_main", "GTest::gmock", "GTest::gmock_main")),
    (re.compile(r"^gmock/"), ("GTest::gmock", "GTest::gmock_main")),
    (re.compile(r"^benchmark/"), ("benchmark::benchmark", "benchmark::benchmark_main")),
    (re.compile(r"^nlohmann/"), ("nlohmann_json::nlohmann_json",)),
    (re.compile(r"^glm/"), ("glm::glm",)),
]
OUTSIDE_LINKS = {name for _, names in OUTSIDE for name in names}


class Graph:
    def __init__(self, manifest):
        self.root = manifest["root"]
        self.layers = manifest["layers"]
        self.targets = manifest["targets"]
        self.owners = {}  # home folder -> targets
        for name, info in self.targets.items():
            for home in info["homes"]:
                self.owners.setdefault(home, []).append(name)

    def files(self, name):
        """The target's sources and the headers of its home folders."""
        info = self.targets[name]
        found = set(info.get("sources", []))
        for home in info["homes"]:
            for entry in os.listdir(os.path.join(self.root, home)):
                if entry.endswith(HEADER_SUFFIXES):
                    found.add(f"{home}/{entry}")
        return sorted(found)

    def project_links(self, name):
        return [link for link in self.targets[name]["links"] if link in self.targets]

    def outside_links(self, name):
        return [link for link in self.targets[name]["links"] if link not in self.targets]

    def is_group(self, name):
        info = self.targets[name]
        return info["type"] == "INTERFACE_LIBRARY" and not info["homes"]

    def direct(self, name):
        """Targets linked directly, looking through gathering interface targets."""
        seen, todo = set(), list(self.project_links(name))
        while todo:
            link = todo.pop()
            if link in seen:
                continue
            seen.add(link)
            if self.is_group(link):
                todo.extend(self.project_links(link))
        return seen

    def closure(self, name):
        seen, todo = set(), list(self.project_links(name))
        while todo:
            link = todo.pop()
            if link not in seen:
                seen.add(link)
                todo.extend(self.project_links(link))
        return seen

    def layer(self, name):
        """Index in the layer order, or None for code outside the layers."""
        info = self.targets[name]
        folders = info["homes"] or [info["folder"]]
        tops = {folder.split("/")[0] for folder in folders}
        if len(tops) == 1:
            top = tops.pop()
            if top in self.layers:
                return self.layers.index(top)
        return None

    def layer_name(self, name):
        index = self.layer(name)
        return self.layers[index] if index is not None else "outside the layers"

    def is_platform_area(self, name):
        return self.layer_name(name) == "platform" and bool(self.targets[name]["homes"])

    def area(self, name):
        home = self.targets[name]["homes"][0]
        return home.split("/", 1)[1] if "/" in home else home

    def reachable(self, name):
        """Targets whose headers the code of `name` may include: those it links
        directly when it belongs to a layer, through any chain otherwise."""
        return self.direct(name) if self.layer(name) is not None else self.closure(name)

    def reachable_outside(self, name):
        """Outside libraries whose headers the code of `name` may include."""
        others = self.reachable(name)
        if self.layer(name) is not None:
            others = {other for other in others if self.is_group(other)}
        found = set(self.outside_links(name))
        for other in others:
            found.update(self.outside_links(other))
        return found


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as handle:
        for number, line in enumerate(handle, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def check(graph):
    faults = []
    root = graph.root
    used = {name: set() for name in graph.targets}  # project links used by includes
    used_outside = {name: set() for name in graph.targets}

    for name in sorted(graph.targets):
        reachable = graph.reachable(name)
        reachable_outside = graph.reachable_outside(name)
        for relative in graph.files(name):
            home = os.path.dirname(relative)
            for number, kind, target in includes_of(os.path.join(root, relative)):
                fault = check_include(graph, name, home, kind, target, reachable, reachable_outside, used,
                                      used_outside)
                if fault:
                    faults.append(f"{relative}:{number}: {fault}")

    for name in sorted(graph.targets):
        own = graph.layer(name)
        if own is not None:
            for link in sorted(graph.direct(name)):
                theirs = graph.layer(link)
                if theirs is None or theirs > own:
                    faults.append(f"{name} ({graph.layer_name(name)}) links {link} ({graph.layer_name(link)}):"
                                  f" a layer links only its own layer and the layers below it")
        if graph.is_platform_area(name):
            for link in sorted(graph.direct(name)):
                if graph.is_group(link) or link in used[name]:
                    continue
                faults.append(f"platform/{graph.area(name)} links {link} but includes none of its headers")
            for link in sorted(set(graph.outside_links(name)) & OUTSIDE_LINKS):
                if link not in used_outside[name]:
                    faults.append(f"platform/{graph.area(name)} links {link} but includes none of its headers")

    faults.extend(check_cycles(graph))
    return faults


def check_include(graph, name, home, kind, target, reachable, reachable_outside, used, used_outside):
    root = graph.root
    in_tree = os.path.isfile(os.path.join(root, target))
    if kind == "<" and not in_tree:
        for pattern, links in OUTSIDE:
            if pattern.search(target):
                have = set(links) & reachable_outside
                if not have:
                    return f"<{target}> needs a link to {links[0]}, which {name} does not have"
                used_outside[name].update(have)
                return None
        return None  # the standard library or the system

    parts = target.split("/")
    if target.startswith("/") or ".." in parts or "." in parts:
        return f'"{target}": name a project header by its path from the repository root'
    if not in_tree:
        if os.path.isfile(os.path.join(root, home, target)):
            return f'"{target}": name a project header by its path from the repository root ("{home}/{target}")'
        return f'"{target}" is not a file of the tree'

    folder = os.path.dirname(target)
    owners = graph.owners.get(folder, [])
    if not owners:
        if os.path.isfile(os.path.join(root, folder, "CMakeLists.txt")):
            return None  # a target this build leaves out (the SDL backend without SDL)
        return f'"{target}" belongs to no target: its folder holds no target\'s sources'
    if name in owners:
        return None
    allowed = [owner for owner in owners if owner in reachable]
    if allowed:
        used[name].update(allowed)
        return None

    owner = owners[0]
    mine, theirs = graph.layer(name), graph.layer(owner)
    if mine is not None and theirs is not None and theirs > mine:
        return (f'"{target}" goes up a layer: {graph.layer_name(name)} ({name}) may not include'
                f" {graph.layer_name(owner)} ({owner})")
    if graph.layer_name(owner) == "platform" and graph.targets[owner]["homes"]:
        return (f'"{target}" reaches across to platform/{graph.area(owner)}, which {name} does not link'
                f" ({owner})")
    return f'"{target}" belongs to {owner}, which {name} does not link'


def check_cycles(graph):
    faults, state = [], {}

    def visit(name, path):
        state[name] = "open"
        for link in sorted(graph.project_links(name)):
            if state.get(link) == "open":
                cycle = path[path.index(link):] + [link] if link in path else [name, link]
                faults.append("link cycle: " + " -> ".join(cycle))
            elif link not in state:
                visit(link, path + [link])
        state[name] = "done"

    for name in sorted(graph.targets):
        if name not in state:
            visit(name, [name])
    return faults


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", help="a configured build folder, e.g. build/default")
    args = parser.parse_args(argv)
    manifest_path = os.path.join(args.build_dir, "layers.json")
    try:
        with open(manifest_path, encoding="utf-8") as handle:
            manifest = json.load(handle)
    except (OSError, ValueError) as error:
        print(f"check_layers: cannot read {manifest_path} ({error}); configure the build first", file=sys.stderr)
        return 2
    faults = check(Graph(manifest))
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
