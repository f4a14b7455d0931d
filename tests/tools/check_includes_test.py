#!/usr/bin/env python3
"""The include check on small trees it is given: a file that uses a name of
ours, or refers to a Qt class, which only another header of ours brings it
is refused; the same file with its own include or declaration passes.

  check_includes_test.py <tools/check_includes.py> <Qt include folder>
"""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER, QT_HEADERS = sys.argv[1], sys.argv[2]

# A library folder (lib/) of three headers; each case adds a file of app/.
LIBRARY = {
    "lib/shape.h": """
        #pragma once
        namespace demo {
        struct Shape {
          int sides = 0;
        };
        int area(const Shape& shape);
        constexpr int kMostSides = 12;
        enum Corner { kSharp, kRound };
        #define DEMO_SIDES(shape) ((shape).sides)
        }  // namespace demo
        """,
    "lib/canvas.h": """
        #pragma once
        #include "lib/shape.h"
        class QString;
        namespace demo {
        class Canvas {
         public:
          void draw(const Shape& shape);
          void caption(const QString& text);
          int area(int scale);
        };
        }  // namespace demo
        """,
    "lib/labels.h": """
        #pragma once
        class QString;
        namespace demo {
        void label(const QString& text);
        }  // namespace demo
        """,
}


def check(files):
    """The check's errors on the library and the given files, one per line."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**LIBRARY, **files}.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text).lstrip())
        run = subprocess.run([sys.executable, CHECKER, "--qt-include-dir", QT_HEADERS, root, "lib", "app"],
                             capture_output=True, text=True)
        errors = [line for line in run.stderr.splitlines() if line.startswith(("lib/", "app/"))]
        if run.returncode != 0 and not errors:
            raise AssertionError("the check failed without naming a file:\n" + run.stderr)
        return errors


class ProjectNames(unittest.TestCase):
    def test_names_another_header_brings_are_refused(self):
        uses = """
            #include "lib/canvas.h"
            int corners(demo::Canvas& canvas) {
              demo::Shape square;
              square.sides = demo::kMostSides / 3;
              canvas.draw(square);
              return demo::area(square) + DEMO_SIDES(square) + demo::kRound;
            }
            """
        errors = check({"app/paint.cpp": uses})
        for name in ("Shape", "kMostSides", "area", "DEMO_SIDES", "kRound"):
            self.assertIn(f'uses {name}: include "lib/shape.h"', "\n".join(errors), errors)
        self.assertEqual(check({"app/paint.cpp": '#include "lib/shape.h"\n' + textwrap.dedent(uses)}), [])

    def test_a_header_is_judged_as_a_source(self):
        errors = check({"app/panel.h": """
            #pragma once
            #include "lib/canvas.h"
            struct Panel {
              demo::Shape frame;
            };
            """})
        self.assertEqual(len(errors), 1, errors)
        self.assertIn('app/panel.h:4: uses Shape: include "lib/shape.h"', errors[0])

    def test_members_and_other_classes_names_are_not_the_free_names(self):
        # Canvas::area and a local named like a function of ours are no uses of them.
        self.assertEqual(check({"app/frame.cpp": """
            #include "lib/canvas.h"
            int framed(demo::Canvas& canvas, demo::Canvas* other) {
              const int area = canvas.area(2) + other->area(3);
              return area;
            }
            """}), [])

    def test_a_source_may_leave_to_its_header_what_the_header_includes(self):
        self.assertEqual(check({
            "app/board.h": '#pragma once\n#include "lib/shape.h"\nint board(const demo::Shape& shape);\n',
            "app/board.cpp": '#include "app/board.h"\nint board(const demo::Shape& shape) { return shape.sides; }\n',
        }), [])

    def test_a_class_only_referred_to_may_be_declared_instead(self):
        errors = check({"app/outline.h": """
            #pragma once
            namespace demo {
            struct Shape;
            }
            int outline(const demo::Shape& shape);
            """})
        self.assertEqual(errors, [])
        errors = check({"app/outline.cpp": """
            #include "lib/canvas.h"
            int outline(const demo::Shape& shape) { return shape.sides; }
            """})
        self.assertIn('uses Shape: include "lib/shape.h"', "\n".join(errors))


    def test_a_source_going_through_a_pointer_its_header_holds_needs_the_class(self):
        header = '#pragma once\nnamespace demo {\nstruct Shape;\n}\nstruct Tool {\n  int sides() const;\n  demo::Shape* shape_;\n};\n'
        errors = check({"app/tool.h": header,
                        "app/tool.cpp": '#include "app/tool.h"\nint Tool::sides() const { return shape_->sides; }\n'})
        self.assertIn('app/tool.cpp:2: uses Shape through shape_', "\n".join(errors))
        self.assertEqual(check({"app/tool.h": header, "app/tool.cpp": '#include "app/tool.h"\n\n#include "lib/shape.h"\n'
                                'int Tool::sides() const { return shape_->sides; }\n'}), [])

    def test_a_call_that_hands_out_a_declared_class_needs_the_class(self):
        # As a view change going on from the views' undo list: views.viewUndo().pop().
        board = '#pragma once\nnamespace demo {\nstruct Shape;\nstruct Board {\n  Shape& shape();\n};\n}\n'
        use = 'int sides(demo::Board& board) { return board.shape().sides; }\n'
        errors = check({"app/board.h": board, "app/count.cpp": '#include "app/board.h"\n' + use})
        self.assertIn("app/count.cpp:2: uses Shape through shape()", "\n".join(errors))
        self.assertEqual(check({"app/board.h": board,
                                "app/count.cpp": '#include "app/board.h"\n#include "lib/shape.h"\n' + use}), [])


class QtReferences(unittest.TestCase):
    def test_a_declaration_only_another_header_of_ours_reaches_is_refused(self):
        # app/title.h includes lib/labels.h, which includes nothing that declares
        # QString: app/caption.h reaches lib/canvas.h's declaration only through it.
        errors = check({
            "app/title.h": '#pragma once\n#include "lib/labels.h"\n',
            "app/caption.h": '#pragma once\n#include "app/title.h"\nvoid caption(const QString& text);\n',
        })
        self.assertIn("app/caption.h:3: uses QString: include <QString>", "\n".join(errors))
        self.assertEqual(check({"app/caption.h": '#pragma once\n#include "lib/labels.h"\n'
                                                 'void caption(const QString& text);\n'}), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
