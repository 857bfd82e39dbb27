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
    (re.compile(r"^(SDL2/)?SDL_mixer\.h$"), ("PkgConfig::SDL2_MIXER", "SDL2_mixer::SDL2_mixer", "sdl2_mixer_headers")),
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
    """The targets of one configured build, as layers.json gives them."""

    def __init__(self, manifest):
        self.root = manifest["root"]
        self.layers = manifest["layers"]
        self.targets = manifest["targets"]
        self.owners = {}  # home folder -> the targets that have it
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
        """An interface target without headers of its own, which only gathers
        others (tenring_platform)."""
        info = self.targets[name]
        return info["type"] == "INTERFACE_LIBRARY" and not info["homes"]

    def direct(self, name):
        """The targets linked directly, looking through gathering targets."""
        seen, todo = set(), list(self.project_links(name))
        while todo:
            link = todo.pop()
            if link not in seen:
                seen.add(link)
                if self.is_group(link):
                    todo.extend(self.project_links(link))
        return seen

    def closure(self, name):
        """The targets linked through any chain of links."""
        seen, todo = set(), list(self.project_links(name))
        while todo:
            link = todo.pop()
            if link not in seen:
                seen.add(link)
                todo.extend(self.project_links(link))
        return seen

    def layer(self, name):
        """Index in the layer order of the folder that defines the target, or
        None for code outside the layers (tests, benchmarks, tools)."""
        top = self.targets[name]["folder"].split("/")[0]
        return self.layers.index(top) if top in self.layers else None

    def layer_name(self, name):
        index = self.layer(name)
        return self.layers[index] if index is not None else "outside the layers"

    def area(self, name):
        """"ads" for plat_ads: the folder under platform/, or None for a
        target that is not an engine area."""
        homes = self.targets[name]["homes"]
        if self.layer_name(name) != "platform" or not homes or not homes[0].startswith("platform/"):
            return None
        return homes[0].split("/", 1)[1]

    def reachable(self, name):
        """The targets whose headers the code of `name` may include: those it
        links directly when it belongs to a layer, through any chain
        otherwise."""
        return self.direct(name) if self.layer(name) is not None else self.closure(name)

    def reachable_outside(self, name):
        """The outside libraries whose headers the code of `name` may include."""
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


class Check:
    def __init__(self, graph):
        self.graph = graph
        self.faults = []
        self.used = {name: set() for name in graph.targets}  # links that an include needed
        self.files = 0
        self.includes = 0

    def run(self):
        for name in sorted(self.graph.targets):
            self.check_includes(name)
        for name in sorted(self.graph.targets):
            self.check_links(name)
        self.check_cycles()
        return self.faults

    def check_includes(self, name):
        graph = self.graph
        reachable, reachable_outside = graph.reachable(name), graph.reachable_outside(name)
        for relative in graph.files(name):
            self.files += 1
            for number, kind, path in includes_of(os.path.join(graph.root, relative)):
                self.includes += 1
                if kind == "<" and not os.path.isfile(os.path.join(graph.root, path)):
                    fault = self.outside_include(name, path, reachable_outside)
                else:
                    fault = self.project_include(name, os.path.dirname(relative), path, reachable)
                if fault:
                    self.faults.append(f"{relative}:{number}: {fault}")

    def outside_include(self, name, path, reachable_outside):
        for pattern, links in OUTSIDE:
            if pattern.search(path):
                have = set(links) & reachable_outside
                if not have:
                    return f"<{path}> needs a link to {links[0]}, which {name} does not have"
                self.used[name].update(have)
                return None
        return None  # the standard library or the system

    def project_include(self, name, home, path, reachable):
        graph = self.graph
        parts = path.split("/")
        if path.startswith("/") or ".." in parts or "." in parts:
            return f'"{path}": name a project header by its path from the repository root'
        if not os.path.isfile(os.path.join(graph.root, path)):
            if os.path.isfile(os.path.join(graph.root, home, path)):
                return f'"{path}": name a project header by its path from the repository root ("{home}/{path}")'
            return f'"{path}" is not a file of the tree'

        folder = os.path.dirname(path)
        owners = graph.owners.get(folder, [])
        if not owners:
            if os.path.isfile(os.path.join(graph.root, folder, "CMakeLists.txt")):
                return None  # a target this build leaves out (the SDL backend without SDL)
            return f'"{path}" belongs to no target: its folder holds no target\'s sources'
        if name in owners:
            return None
        allowed = [owner for owner in owners if owner in reachable]
        if allowed:
            self.used[name].update(allowed)
            return None

        owner = owners[0]
        mine, theirs = graph.layer(name), graph.layer(owner)
        if mine is not None and theirs is not None and theirs > mine:
            return (f'"{path}" goes up a layer: {graph.layer_name(name)} ({name}) may not include'
                    f" {graph.layer_name(owner)} ({owner})")
        if graph.area(owner):
            return f'"{path}" reaches across to platform/{graph.area(owner)}, which {name} does not link ({owner})'
        return f'"{path}" belongs to {owner}, which {name} does not link'

    def check_links(self, name):
        graph = self.graph
        own = graph.layer(name)
        if own is None:
            return
        for home in graph.targets[name]["homes"]:
            if home.split("/")[0] != graph.layers[own]:
                self.faults.append(f"{name} ({graph.layers[own]}) compiles sources of {home}: a layer's target"
                                   f" keeps to its own layer")
        for link in sorted(graph.direct(name)):
            theirs = graph.layer(link)
            if theirs is None or theirs > own:
                self.faults.append(f"{name} ({graph.layer_name(name)}) links {link} ({graph.layer_name(link)}):"
                                   f" a layer links only its own layer and the layers below it")
        area = graph.area(name)
        if area:
            unused = [link for link in graph.direct(name) if not graph.is_group(link)]
            unused += [link for link in graph.outside_links(name) if link in OUTSIDE_LINKS]
            for link in sorted(set(unused) - self.used[name]):
                self.faults.append(f"platform/{area} links {link} but includes none of its headers")

    def check_cycles(self):
        graph, state = self.graph, {}

        def visit(name, path):
            state[name] = "open"
            for link in sorted(graph.project_links(name)):
                if state.get(link) == "open":
                    self.faults.append("link cycle: " + " -> ".join(path[path.index(link):] + [link]))
                elif link not in state:
                    visit(link, path + [link])
            state[name] = "done"

        for name in sorted(graph.targets):
            if name not in state:
                visit(name, [name])


def check(graph):
    """The faults of one build's tree, one line each; empty when all holds."""
    return Check(graph).run()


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
    run = Check(Graph(manifest))
    faults = run.run()
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    print(f"check_layers: {run.includes} includes in {run.files} files of {len(run.graph.targets)} targets"
          f" follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
