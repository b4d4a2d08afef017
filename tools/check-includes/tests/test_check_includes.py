"""The include check on small trees: each case is one include and whether it passes."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import check_includes  # noqa: E402

LAYERS = """
app
game
menu screens
core
engine
backend engine/sdl: app
sdl-headers: engine/sdl
"""


class IncludeOrder(unittest.TestCase):
    def run_check(self, files, debts=()):
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            for folder in ("app", "game", "menu", "screens", "core", "engine/sdl"):
                os.makedirs(os.path.join(src, folder))
            for path, text in files.items():
                with open(os.path.join(src, path), "w") as f:
                    f.write(text)
            layers_path = os.path.join(root, "layers.txt")
            with open(layers_path, "w") as f:
                f.write(LAYERS + "".join(f"{s} -> {h}\n" for s, h in debts))
            return check_includes.check(src, check_includes.read_layers(layers_path))[0]

    def test_each_kind_of_include(self):
        cases = [
            # (file, its include, passes, words of the fault)
            ("game/Scene.cpp", '"menu/Menu.h"', True, ""),
            ("game/Scene.cpp", '"engine/Vec.h"', True, ""),
            ("menu/Menu.cpp", '"menu/Tile.h"', True, ""),
            ("menu/Menu.cpp", '"game/Scene.h"', False, "lies above"),
            ("menu/Menu.cpp", '"screens/Button.h"', False, "neighbours"),
            ("core/Model.cpp", '"menu/Menu.h"', False, "lies above"),
            ("menu/Menu.cpp", '"Local.h"', True, ""),
            ("game/Scene.cpp", '"engine/sdl/Backend.h"', False, "backend"),
            ("app/main.cpp", '"engine/sdl/Backend.h"', True, ""),
            ("engine/sdl/Backend.cpp", '"engine/sdl/Window.h"', True, ""),
            ("engine/sdl/Backend.cpp", "<SDL.h>", True, ""),
            ("game/Scene.cpp", "<SDL.h>", False, "SDL stays inside"),
            ("game/Scene.cpp", "<vector>", True, ""),
        ]
        for path, include, passes, words in cases:
            with self.subTest(path=path, include=include):
                faults = self.run_check({path: f"#include {include}\n"})
                self.assertEqual(not faults, passes, faults)
                if not passes:
                    self.assertIn(words, faults[0])
                    self.assertIn(f"src/{path}:1", faults[0])

    def test_a_listed_debt_passes_and_a_stale_one_fails(self):
        wrong = {"core/Model.cpp": '#include "menu/Menu.h"\n'}
        self.assertEqual(self.run_check(wrong, debts=[("core/Model.cpp", "menu/Menu.h")]), [])
        stale = self.run_check({"core/Model.cpp": "\n"}, debts=[("core/Model.cpp", "menu/Menu.h")])
        self.assertEqual(len(stale), 1)
        self.assertIn("no longer needed", stale[0])

    def test_a_folder_missing_from_the_layers_is_a_fault(self):
        faults = self.run_check({"game/Scene.cpp": '#include "extras/Thing.h"\n'})
        self.assertEqual(faults, [])  # not a folder of src/: an ordinary local include
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src", "extras"))
            os.makedirs(os.path.join(root, "src", "game"))
            with open(os.path.join(root, "src", "game", "Scene.cpp"), "w") as f:
                f.write('#include "extras/Thing.h"\n')
            layers = os.path.join(root, "layers.txt")
            with open(layers, "w") as f:
                f.write(LAYERS)
            faults = check_includes.check(os.path.join(root, "src"),
                                          check_includes.read_layers(layers))[0]
            self.assertIn("not in layers.txt", faults[0])


class ShippedTree(unittest.TestCase):
    def test_the_game_follows_its_layers(self):
        self.assertEqual(check_includes.main([]), 0)


if __name__ == "__main__":
    unittest.main()
