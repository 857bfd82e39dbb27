#!/usr/bin/env python3
"""Tests of scripts/check_layers.py on the fixture tree beside this file.

The fixture is configured with the project's own CMake helpers into a
scratch folder, so the check reads a target graph that CMake wrote. Each case
changes one file, reconfigures, and expects the check to name the fault; the
cases the build itself can catch are built as well and must fail to compile.
"""

import contextlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "scripts"))

import check_layers  # noqa: E402

FIXTURE = os.path.join(HERE, "layers_fixture")

# (what, file, text before, text after, fragment of the fault, the build fails too)
BAD = [
    ("an area includes an area it does not link", "platform/ads/ad_sdk.cpp",
     '#include "platform/core/engine.hpp"', '#include "platform/ui/button.hpp"',
     '"platform/ui/button.hpp" reaches across to platform/ui, which plat_ads does not link', True),
    ("a layer includes the layer above it", "core/tq_object.cpp",
     '#include "platform/ads/ad_sdk.hpp"', '#include "data/user_data.hpp"',
     '"data/user_data.hpp" goes up a layer: core (tenring_core) may not include data (tenring_data)', True),
    ("a layer includes the platform only through the layer below", "data/CMakeLists.txt",
     "DEPS tenring_core tenring_platform)", "DEPS tenring_core)",
     '"platform/core/engine.hpp" reaches across to platform/core, which tenring_data does not link', False),
    ("a layer links the layer above it", "core/CMakeLists.txt",
     "DEPS tenring_platform)", "DEPS tenring_platform tenring_data)",
     "tenring_core (core) links tenring_data (data): a layer links only its own layer and the layers below it",
     False),
    ("an area links an area it does not include", "platform/ui/CMakeLists.txt",
     "DEPS plat_core)", "DEPS plat_core plat_ads)",
     "platform/ui links plat_ads but includes none of its headers", False),
    ("an area links an outside library it does not include", "platform/ui/CMakeLists.txt",
     "tenring_library(plat_ui SOURCES button.cpp DEPS plat_core)",
     "find_package(ZLIB REQUIRED)\ntenring_library(plat_ui SOURCES button.cpp DEPS plat_core ZLIB::ZLIB)",
     "platform/ui links ZLIB::ZLIB but includes none of its headers", False),
    ("a layer's target compiles another layer's sources", "data/CMakeLists.txt",
     "SOURCES user_data.cpp", "SOURCES user_data.cpp ../core/tq_object.cpp",
     "tenring_data (data) compiles sources of core: a layer's target keeps to its own layer", False),
    ("a header is reached by a path up the tree", "platform/ads/ad_sdk.cpp",
     '#include "platform/core/engine.hpp"', '#include "../core/engine.hpp"',
     '"../core/engine.hpp": name a project header by its path from the repository root', False),
    ("a header is named from its own folder", "platform/core/engine.cpp",
     '#include "platform/core/engine.hpp"', '#include "engine.hpp"',
     '"engine.hpp": name a project header by its path from the repository root ("platform/core/engine.hpp")',
     False),
    ("a header outside every target's folder", "data/user_data.cpp",
     '#include "platform/core/engine.hpp"', '#include "notes/loose.hpp"',
     '"notes/loose.hpp" belongs to no target', True),
    ("an outside library's header without its link", "data/user_data.cpp",
     '#include "platform/core/engine.hpp"', "#include <zlib.h>",
     "<zlib.h> needs a link to ZLIB::ZLIB, which tenring_data does not have", False),
    ("a header that does not exist", "data/user_data.cpp",
     '#include "platform/core/engine.hpp"', '#include "data/missing.hpp"',
     '"data/missing.hpp" is not a file of the tree', True),
    ("two areas link each other", "platform/core/CMakeLists.txt",
     "SOURCES engine.cpp)", "SOURCES engine.cpp DEPS plat_ui)",
     "link cycle: plat_core -> plat_ui -> plat_core", False),
]


def run(*command, cwd=None):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="check_layers_")
        cls.tree = os.path.join(cls.scratch, "tree")
        cls.build = os.path.join(cls.scratch, "build")
        shutil.copytree(FIXTURE, cls.tree)
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        configure = run("cmake", "-S", cls.tree, "-B", cls.build, *generator,
                        f"-DTENRING_CMAKE_DIR={os.path.join(REPO, 'cmake')}")
        if configure.returncode != 0:
            raise RuntimeError("the fixture does not configure:\n" + configure.stdout)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def configure(self):
        result = run("cmake", self.build)
        self.assertEqual(result.returncode, 0, result.stdout)

    def faults(self):
        self.configure()
        with open(os.path.join(self.build, "layers.json"), encoding="utf-8") as handle:
            return check_layers.check(check_layers.Graph(json.load(handle)))

    def builds(self):
        self.configure()
        return run("cmake", "--build", self.build)

    def test_the_fixture_as_committed_passes_and_builds(self):
        self.assertEqual(self.faults(), [])
        result = self.builds()
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_the_check_reads_the_links_cmake_has(self):
        # The include of the first bad case is fine once the area links what
        # it includes.
        with self.changed("platform/ads/CMakeLists.txt", "DEPS plat_core)", "DEPS plat_core plat_ui)"), \
             self.changed("platform/ads/ad_sdk.cpp", '#include "platform/core/engine.hpp"',
                          '#include "platform/core/engine.hpp"\n#include "platform/ui/button.hpp"'):
            self.assertEqual(self.faults(), [])
            result = self.builds()
            self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_wrong_include_or_link_is_named(self):
        for what, path, before, after, fault, build_fails in BAD:
            with self.subTest(what), self.changed(path, before, after):
                faults = self.faults()
                self.assertTrue(any(fault in line for line in faults), f"{fault!r} not in {faults}")
                if build_fails:
                    result = self.builds()
                    self.assertNotEqual(result.returncode, 0, "the build took the wrong include:\n" + result.stdout)

    def test_the_command_line_gives_the_faults_and_its_status(self):
        self.configure()
        script = os.path.join(REPO, "scripts", "check_layers.py")
        self.assertEqual(run(sys.executable, script, self.build).returncode, 0)
        with self.changed(*BAD[0][1:4]):
            self.configure()
            result = run(sys.executable, script, self.build)
            self.assertEqual(result.returncode, 1)
            self.assertIn("platform/ads/ad_sdk.cpp:3: " + BAD[0][4], result.stdout)
        self.assertEqual(run(sys.executable, script, os.path.join(self.scratch, "nowhere")).returncode, 2)

    @contextlib.contextmanager
    def changed(self, path, before, after):
        """Replaces `before` by `after` in one file of the scratch tree for the
        length of a with block."""
        full = os.path.join(self.tree, path)
        with open(full, encoding="utf-8") as handle:
            original = handle.read()
        self.assertIn(before, original, f"the fixture's {path} has changed")
        with open(full, "w", encoding="utf-8") as handle:
            handle.write(original.replace(before, after, 1))
        try:
            yield
        finally:
            with open(full, "w", encoding="utf-8") as handle:
                handle.write(original)

if __name__ == "__main__":
    unittest.main()
